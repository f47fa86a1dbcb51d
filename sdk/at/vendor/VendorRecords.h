#pragma once
// Records of the vendor network executors that stay inside the SDK: the
// operator display (+ZDON), the network type (+ZPAS), the Icera network state
// (%NWSTATE), the LTE band list (+ZPREFBAND) and the two Icera packet
// context parameter records (%IPDPCFG, %IPDPACT). The signal and cell
// records cross the exported interface (pem/PemVendorNetwork.h).
#include "pem/PemTypes.h"
#include "pem/PemVendorNetwork.h"

PEM_BEGIN_C

#define KV_ZDON_NAME_SIZE 68
#define KV_ZDON_CODE_SIZE 36
#define KV_ZDON_HOME_CODE_SIZE 68

typedef struct _KV_RES_ZDON_T {
    char servingName[KV_ZDON_NAME_SIZE];     // registered network's name
    char servingMcc[KV_ZDON_CODE_SIZE];      // decimal text
    char servingMnc[KV_ZDON_CODE_SIZE];
    char homeName[KV_ZDON_NAME_SIZE];
    char homeMcc[KV_ZDON_HOME_CODE_SIZE];
    char homeMnc[KV_ZDON_HOME_CODE_SIZE];
    char roamStatus[KV_ZDON_CODE_SIZE];      // "ROAM_ON" / "ROAM_OFF"; empty: undetermined
} _KV_RES_ZDON_T;
static_assert(sizeof(_KV_RES_ZDON_T) == 380, "_KV_RES_ZDON_T layout");

#define KV_ZPAS_TEXT_SIZE 68

typedef struct _KV_RES_ZPAS_T {
    char networkType[KV_ZPAS_TEXT_SIZE];   // "UMTS", "LTE", "No service" ...
    char serviceDomain[KV_ZPAS_TEXT_SIZE]; // "CS_ONLY", "PS_ONLY", "CS_PS" ...
} _KV_RES_ZPAS_T;
static_assert(sizeof(_KV_RES_ZPAS_T) == 136, "_KV_RES_ZPAS_T layout");

#define KV_NWSTATE_PLMN_SIZE 100
#define KV_NWSTATE_TECHNOLOGY_SIZE 100
#define KV_NWSTATE_RELEASE_SIZE 200

typedef struct _KV_RES_NWSTATE_T {
    s32 state;                                   // first value, uninterpreted
    char plmn[KV_NWSTATE_PLMN_SIZE];             // MCC (3 digits) then MNC
    char technology[KV_NWSTATE_TECHNOLOGY_SIZE]; // "3G", "2G-EDGE" ...
    char radioRelease[KV_NWSTATE_RELEASE_SIZE];  // "HSDPA-HSUPA", "R99" ...
} _KV_RES_NWSTATE_T;
static_assert(sizeof(_KV_RES_NWSTATE_T) == 404, "_KV_RES_NWSTATE_T layout");

#define KV_PREFBAND_STORED 7
#define KV_PREFBAND_TEXT_SIZE 36

typedef struct _KV_RES_ZPREFBAND_T {
    u32 count; // values in the answer (at most 100); the first seven are stored
    char band[KV_PREFBAND_STORED][KV_PREFBAND_TEXT_SIZE];
} _KV_RES_ZPREFBAND_T;
static_assert(sizeof(_KV_RES_ZPREFBAND_T) == 256, "_KV_RES_ZPREFBAND_T layout");

#define KV_IPDP_TEXT_SIZE 400

// %IPDPCFG=<value1>,<value2>,<value3>,<text1>,<text2>,
typedef struct _KV_IPDPCFG_PARA_T {
    s32 value1;
    s32 value2;
    s32 value3;
    char text1[KV_IPDP_TEXT_SIZE];
    char text2[KV_IPDP_TEXT_SIZE];
} _KV_IPDPCFG_PARA_T;

// %IPDPACT=<value1>,<value2>,<text1>,<text2>,
typedef struct _KV_IPDPACT_PARA_T {
    s32 value1;
    s32 value2;
    char text1[KV_IPDP_TEXT_SIZE];
    char text2[KV_IPDP_TEXT_SIZE];
} _KV_IPDPACT_PARA_T;

PEM_END_C

#ifndef PEM_VENDOR_NETWORK_H
#define PEM_VENDOR_NETWORK_H

/* The vendor signal and cell records that KV_GetZRSSIInfo and KV_GetCellInfo
 * fill: AT+ZRSSI (execute form on WCDMA modems, read form on LTE modems) and
 * AT+ZCELLINFO?. */
#include "pem/PemTypes.h"

PEM_BEGIN_C

/* Which shape the last LTE signal answer had (the kind field). */
enum KvZrssiKind {
    KV_ZRSSI_ONE_VALUE = 0,    /* rssi */
    KV_ZRSSI_TWO_VALUES = 1,   /* rscp, ecio */
    KV_ZRSSI_THREE_VALUES = 2  /* rsrp, lteSecond, sinr */
};

typedef struct _KV_RES_ZRSSI_T {
    s32 rssi;      /* received signal strength, dBm */
    s32 ecio;      /* Ec/Io of the serving WCDMA cell, as the device reports it */
    s32 rscp;      /* RSCP of the serving WCDMA cell, as the device reports it */
    s32 lteSecond; /* second of three LTE values, passed on unchanged */
    s32 rsrp;      /* LTE reference signal received power, dBm */
    s32 sinr;      /* LTE signal to interference and noise ratio, dB */
    s32 kind;      /* KvZrssiKind; set by the LTE read only */
} _KV_RES_ZRSSI_T;

#define KV_CELL_TEXT_SIZE 12

typedef struct _KV_RES_ZCELLINFO_T {
    s32 eci;                          /* E-UTRAN cell identity on LTE */
    s32 pci;                          /* physical cell id on LTE; the cell identity elsewhere */
    char cellText[KV_CELL_TEXT_SIZE]; /* third value, zero-terminated */
    s32 extra;                        /* fourth value, uninterpreted; 0 when absent */
} _KV_RES_ZCELLINFO_T;

#ifdef __cplusplus
static_assert(sizeof(_KV_RES_ZRSSI_T) == 28, "_KV_RES_ZRSSI_T layout");
static_assert(sizeof(_KV_RES_ZCELLINFO_T) == 24, "_KV_RES_ZCELLINFO_T layout");
#endif

PEM_END_C

#endif

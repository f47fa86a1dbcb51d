#pragma once
// Output records of the multi-line answer parsers (messages, phonebook
// entries, operator lists, index lists). Integers are 32-bit, texts
// zero-terminated.
#include "pem/PemCdmaSms.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

#define AT_SMS_LIST_MAX 80
#define AT_PB_LIST_MAX 250
#define AT_COPS_LIST_MAX 100
#define AT_CMGD_LIST_MAX 80

typedef struct AT_SMS_ITEM_T {
    s32 index;
    s32 status;
    char alpha[36];   // at most 32 characters
    s32 length;       // PDU length as the modem reports it
    char pdu[504];    // hexadecimal text
    char trailer[12]; // 8 characters some modems append to the PDU line
} AT_SMS_ITEM_T;
static_assert(sizeof(AT_SMS_ITEM_T) == 564, "AT_SMS_ITEM_T layout");

typedef struct AT_SMS_LIST_T {
    s32 count;
    AT_SMS_ITEM_T items[AT_SMS_LIST_MAX];
} AT_SMS_LIST_T;

typedef struct AT_CCMGR_ITEM_T {
    s32 index;
    char status[15];
    char alpha[37];
    s32 length;
    char pdu[504];
    char trailer[12];
} AT_CCMGR_ITEM_T;
static_assert(sizeof(AT_CCMGR_ITEM_T) == 576, "AT_CCMGR_ITEM_T layout");

typedef struct AT_HCMGL_ITEM_T {
    s32 index;
    s32 status;
} AT_HCMGL_ITEM_T;

typedef struct AT_HCMGL_LIST_T {
    s32 count;
    AT_HCMGL_ITEM_T items[AT_SMS_LIST_MAX];
} AT_HCMGL_LIST_T;

typedef struct AT_PB_ITEM_T {
    s32 index;
    char number[100]; // field kind 0
    s32 type;         // type of address
    char name[128];   // kind 1
    char text2[100];  // kind 2
    char text3[100];  // kind 3
    char text4[130];  // kind 5, e-mail address
    char text5[130];  // kind 4, second name
    s32 coding;
} AT_PB_ITEM_T;
static_assert(sizeof(AT_PB_ITEM_T) == 700, "AT_PB_ITEM_T layout");

typedef struct AT_PB_LIST_T {
    s32 count;
    AT_PB_ITEM_T items[AT_PB_LIST_MAX];
} AT_PB_LIST_T;

typedef struct AT_COPS_ITEM_T {
    s32 status;
    char longName[68];
    char shortName[20];
    char numeric[12];
    s32 act;
} AT_COPS_ITEM_T;
static_assert(sizeof(AT_COPS_ITEM_T) == 108, "AT_COPS_ITEM_T layout");

typedef struct AT_COPS_LIST_T {
    s32 count;
    AT_COPS_ITEM_T items[AT_COPS_LIST_MAX];
} AT_COPS_LIST_T;

typedef struct AT_CMGD_LIST_T {
    s32 count;
    s32 indexes[AT_CMGD_LIST_MAX];
} AT_CMGD_LIST_T;
static_assert(sizeof(AT_CMGD_LIST_T) == 324, "AT_CMGD_LIST_T layout");

PEM_END_C

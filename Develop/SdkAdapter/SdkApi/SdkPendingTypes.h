#pragma once
// Records of SDK families whose public headers are still on their way. Each
// block steps aside as soon as its public header exists, so the records stay
// declared once; the layouts are the exported ones.
#include "pem/PemTypes.h"

#if __has_include("pem/PemSms.h")
#include "pem/PemSms.h"
#else
typedef struct _KV_SMS_STOREBILITY_T {
    char mem1[12];
    s32 used1;
    s32 total1;
    char mem2[12];
    s32 used2;
    s32 total2;
    char mem3[12];
    s32 used3;
    s32 total3;
} _KV_SMS_STOREBILITY_T;

typedef struct _KV_NEW_SMS_INDICATION_T {
    s32 mode;
    s32 mt;
    s32 bm;
    s32 ds;
    s32 bfr;
} _KV_NEW_SMS_INDICATION_T;
#endif
static_assert(sizeof(_KV_SMS_STOREBILITY_T) == 60, "_KV_SMS_STOREBILITY_T layout");
static_assert(sizeof(_KV_NEW_SMS_INDICATION_T) == 20, "_KV_NEW_SMS_INDICATION_T layout");

#if __has_include("pem/PemPhonebook.h")
#include "pem/PemPhonebook.h"
#else
typedef struct _KV_PB_INFO_T {
    s32 used;
    s32 total;
    s32 firstIndex;
    s32 lastIndex;
    u8 isExtended;
    u8 isZcpbm;
    u8 isUsim;
    u8 reserved;
    struct {
        s32 kind;
        s32 maxLength;
    } fields[6];
} _KV_PB_INFO_T;
#endif
static_assert(sizeof(_KV_PB_INFO_T) == 68, "_KV_PB_INFO_T layout");

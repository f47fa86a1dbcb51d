#ifndef PEM_CDMA_SMS_H
#define PEM_CDMA_SMS_H

/* One CDMA message read from the modem (^HCMGR), as KV_GetCdmaSMS returns it. */
#include <wchar.h>

#include "pem/PemTypes.h"

PEM_BEGIN_C

#define KV_CDMA_SMS_MSG_SIZE 504

typedef struct _KV_CDMA_SMS_ITEM_T {
    char strCallerID[100]; /* at most 36 characters */
    char strYear[5];
    char strMonth[5];
    char strDay[5];
    char strHour[5];
    char strMinute[5];
    char strSecond[5];
    s32 dLang;
    s32 dFormat; /* 1 single-byte text, 6 UCS-2 */
    s32 dLength; /* byte length of the body */
    s32 dPrt;
    s32 dPrv;
    s32 dType;
    s32 dStat;
    wchar_t strMsg[KV_CDMA_SMS_MSG_SIZE]; /* zero-terminated */
} _KV_CDMA_SMS_ITEM_T;

#ifdef __cplusplus
static_assert(sizeof(wchar_t) == 4, "wide texts are 32-bit");
static_assert(sizeof(_KV_CDMA_SMS_ITEM_T) == 160 + 4 * KV_CDMA_SMS_MSG_SIZE, "_KV_CDMA_SMS_ITEM_T layout");
#endif

PEM_END_C

#endif

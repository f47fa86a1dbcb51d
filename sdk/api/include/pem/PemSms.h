#ifndef PEM_SMS_H
#define PEM_SMS_H

/* Message store usage and new-message indication settings, as the SMS
   functions of the SDK fill and take them. */
#include "pem/PemTypes.h"

PEM_BEGIN_C

#define KV_SMS_MEM_NAME_SIZE 12

/* The three stores of AT+CPMS: mem1 is read and deleted from, mem2 is
   written and sent from, mem3 receives new messages. */
typedef struct _KV_SMS_STOREBILITY_T {
    char mem1[KV_SMS_MEM_NAME_SIZE];
    s32 used1;
    s32 total1;
    char mem2[KV_SMS_MEM_NAME_SIZE];
    s32 used2;
    s32 total2;
    char mem3[KV_SMS_MEM_NAME_SIZE];
    s32 used3;
    s32 total3;
} _KV_SMS_STOREBILITY_T;

/* The five parameters of AT+CNMI, in command order. */
typedef struct _KV_NEW_SMS_INDICATION_T {
    s32 mode;
    s32 mt;
    s32 bm;
    s32 ds;
    s32 bfr;
} _KV_NEW_SMS_INDICATION_T;

#ifdef __cplusplus
static_assert(sizeof(_KV_SMS_STOREBILITY_T) == 60, "_KV_SMS_STOREBILITY_T layout");
static_assert(sizeof(_KV_NEW_SMS_INDICATION_T) == 20, "_KV_NEW_SMS_INDICATION_T layout");
#endif

PEM_END_C

#endif

#pragma once
// Extended and CDMA phonebook executors: the vendor entries with several
// numbers and texts (+ZCPBR, +ZCPBW) and the CDMA entries (^CPBR, ^CPBW).
//
// Results: PEM_ERROR_SUCCESS on "OK", PEM_ERROR_FALSE otherwise (outputs
// untouched), PEM_ERROR_INVALID_PARAMETER for a missing output or a text that
// may not go into the line (nothing sent). A write whose number and name are
// both empty deletes the entry at index; index -1 then gives PEM_ERROR_FALSE
// without sending.
#include "at/AtParseRecords.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

// An extended entry to write: index 0 lets the device choose the place.
typedef struct _KV_ZCPBW_PARA_T {
    u32 index;
    char number[100];
    u32 type;
    char name[64];
    char text2[100];
    char text3[100];
    char text4[132];
    char text5[64];
} _KV_ZCPBW_PARA_T;

// A CDMA entry to write: index 0 lets the device choose the place.
typedef struct _KV_CDMA_CPBW_PARA_T {
    s32 index;
    char number[128];
    s32 type;
    char name[520];
    s32 coding;
} _KV_CDMA_CPBW_PARA_T;

// Always PEM_ERROR_FALSE: the extended memory command is not supported.
int ZCPBM_Test(void);
// AT+ZCPBR=?: "(<first>-<last>),<len1>,...,<len6>" into values[8] and
// *supported := 1; the final result "not support" sets *supported := 0 and
// gives PEM_ERROR_FALSE; any other failure leaves *supported alone.
int ZCPBR_Test(u8* supported, s32* values);
// AT+ZCPBR=<first>,<last>: the entries.
int ZCPBR_Set(s32 first, s32 last, AT_PB_LIST_T* list);
// AT+ZCPBW=<index>,"<number>",<type>,"<name>","<t2>","<t3>","<t4>","<t5>",
// index and type empty when index is 0; type empty when 0.
int ZCPBW_Set(const _KV_ZCPBW_PARA_T* entry);

// AT^CPBR=?: "(<first>-<last>),<number length>,<name length>" into values[4].
int CDMA_CPBR_Test(s32* values);
// AT^CPBR=<first>,<last>: the entries.
int CDMA_CPBR_Set(s32 first, s32 last, AT_PB_LIST_T* list);
// AT^CPBW=<index>,"<number>",<type>,"<name>",<coding> (6 s).
int CDMA_CPBW_Set(const _KV_CDMA_CPBW_PARA_T* entry);

PEM_END_C

#pragma once
// Vendor and CDMA message executors: where new messages go (+ZSMSD), and the
// CDMA stores (+CCPMS), indications (+CCNMI), reading, listing, deleting and
// writing by PDU (+CCMGR, +CCMGL, +CCMGD, +CCMGW), the message settings
// (^HSMSSS) and the text messages (^HCMGR, ^HCMGL, ^HCMGW, ^HCMGS).
//
// Results: PEM_ERROR_SUCCESS on "OK", PEM_ERROR_FALSE otherwise (outputs
// untouched), PEM_ERROR_INVALID_PARAMETER for a missing output or a text
// that may not go into the line (nothing sent). Prompted blocks are checked
// before anything is written: numbers are digits with an optional '+' (and
// '*', '#'), dates digits, a text body holds no 0x1A or ESC and a UCS-2 body
// fits its field.
#include "at/AtParseRecords.h"
#include "at/exec/Standard_SMS_AtWrapper.h"
#include "at/transport/AtPromptBlocks.h"
#include "pem/PemCdmaSms.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

// Store usage of +CCPMS, three entries in answer order.
typedef struct AT_CPMS_ENTRY_T {
    char mem[KV_SMS_MEM_NAME_SIZE];
    s32 used;
    s32 total;
} AT_CPMS_ENTRY_T;
typedef struct AT_CPMS_RES_T {
    AT_CPMS_ENTRY_T entries[3];
} AT_CPMS_RES_T;
static_assert(sizeof(AT_CPMS_RES_T) == sizeof(_KV_SMS_STOREBILITY_T), "+CCPMS record layout");

// Three memory names of a +CCPMS request.
typedef struct AT_CCPMS_PARA_T {
    char mem1[KV_SMS_MEM_NAME_SIZE];
    char mem2[KV_SMS_MEM_NAME_SIZE];
    char mem3[KV_SMS_MEM_NAME_SIZE];
} AT_CCPMS_PARA_T;

typedef struct AT_CNMI_PARA_T {
    s32 values[5];
} AT_CNMI_PARA_T;

// ^HSMSSS values in command order; the third is the text format (1
// single-byte, 6 UCS-2).
typedef struct AT_HSMSSS_PARA_T {
    s32 values[4];
} AT_HSMSSS_PARA_T;
// The read and test forms store the four answer values through these.
typedef struct AT_HSMSSS_OUT_T {
    s32* values[4];
} AT_HSMSSS_OUT_T;

// AT+ZSMSD=<where> (1 SIM, 2 device) / AT+ZSMSD?.
int ZSMSD_Set(s32 where);
int ZSMSD_Read(s32* where);

int CCPMS_Test(void);
int CCPMS_Read(AT_CPMS_RES_T* result);
// AT+CCPMS="<m1>","<m2>","<m3>" (50 s): names into result, then used and
// total of the first two entries and used of the third.
int CCPMS_Set(AT_CCPMS_PARA_T names, AT_CPMS_RES_T* result);
int CCNMI_Set(AT_CNMI_PARA_T values);
int CCNMI_Read(AT_CNMI_PARA_T* values);
int CCMGD_Set(s32 index, s32 second);
int CCMGR_Set(s32 index, AT_CCMGR_ITEM_T* item);
int CCMGL_Set(s32 status, AT_SMS_LIST_T* list);
// AT+CCMGW=<length>,<status>, then the PDU: the new index and the rest.
int CCMGW_Set(const AT_CMGW_BLOCK_T* block, AT_SMS_PROMPT_RES_T* result);

// AT^HSMSSS=<a>,<b>,<format>,<d> (50 s) / AT^HSMSSS? / AT^HSMSSS=?.
int HSMSSS_Set(AT_HSMSSS_PARA_T values);
int HSMSSS_Read(AT_HSMSSS_OUT_T out);
int HSMSSS_Test(AT_HSMSSS_OUT_T out);
// AT^HCMGR=<index>,<second>: the message.
int HCMGR_Set(s32 index, s32 second, _KV_CDMA_SMS_ITEM_T* item);
// AT^HCMGL=<status>: indexes and statuses.
int HCMGL_Set(s32 status, AT_HCMGL_LIST_T* list);
// The ^HCMGW block, then its body: the new index into *index.
int HCMGW_Set(const AT_HCMGW_BLOCK_T* block, s32* index);
// AT^HCMGS="<number>", then the body: the message reference into
// *reference when not NULL (the send's outcome arrives as ^HCMGSS/^HCMGSF).
int HCMGS_Set(const AT_HCMGS_BLOCK_T* block, s32* reference);

PEM_END_C

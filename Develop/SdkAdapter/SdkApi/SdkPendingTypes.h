/*
 * Gives the adapter plain C records for message storage, phonebook, toolkit, call and date data,
 * together with the callback signatures of those families. For each family __has_include picks
 * either the public header or the local records, at compile time. The static_asserts stand outside
 * the conditional blocks, so they measure whichever definition was picked, and a header with
 * another size stops the build instead of shifting fields at run time. Field order, array lengths
 * and integer widths are therefore fixed; there is no code here that converts between layouts.
 */
#pragma once
// Records of SDK families whose public headers are still on their way. Each
// block steps aside as soon as its public header exists, so the records stay
// declared once; the layouts are the exported ones.
#include "pem/PemTypes.h"

#if __has_include("pem/PemSms.h")
#include "pem/PemSms.h"
#else
// Three equal groups of 12 + 4 + 4 bytes: 3 * 20 gives the asserted 60. Each text is a multiple of
// four long, so the integers follow it without padding.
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
// Four integers (16 bytes), four single bytes and six pairs of 8 bytes: 16 + 4 + 48 = 68.
typedef struct _KV_PB_INFO_T {
    s32 used;
    s32 total;
    s32 firstIndex;
    s32 lastIndex;
    u8 isExtended;
    u8 isZcpbm;
    u8 isUsim;
    // Completes the group of four single bytes, so that fields starts at offset 20 with no hidden
    // padding.
    u8 reserved;
    struct {
        s32 kind;
        s32 maxLength;
    } fields[6];
} _KV_PB_INFO_T;

typedef struct _KV_PB_FIELD_T {
    u32 kind;
    char text[520];
} _KV_PB_FIELD_T;

// Contains a pointer, so its size follows the pointer width and a single asserted number would
// hold for one width only. Copying the record copies the pointer, not the fields; the array must
// outlive each copy that is read.
typedef struct _KV_PB_ENTRY_T {
    u32 index;
    u32 fieldCount;
    _KV_PB_FIELD_T* fields;
    u32 value;
} _KV_PB_ENTRY_T;
#endif
static_assert(sizeof(_KV_PB_INFO_T) == 68, "_KV_PB_INFO_T layout");

#if __has_include("pem/PemToolkit.h")
#include "pem/PemToolkit.h"
#else
typedef struct _AT_STK_TEXT_PARA_T {
    char text[512];
    s32 value;
} _AT_STK_TEXT_PARA_T;

typedef struct _AT_STK_INPUT_PARA_T {
    char text[512];
    s32 value1;
    s32 value2;
    s32 value3;
} _AT_STK_INPUT_PARA_T;

typedef struct _AT_STK_MENU_ITEM_T {
    u32 itemId;
    char itemText[48];
} _AT_STK_MENU_ITEM_T;

// One item takes 4 + 48 = 52 bytes, so the list takes 512 + 4 + 20 * 52 = 1556. A change to
// itemText moves every item after the first.
typedef struct _AT_STK_MENU_LIST_PARA_T {
    char title[512];
    u32 itemCount;
    _AT_STK_MENU_ITEM_T items[20];
} _AT_STK_MENU_LIST_PARA_T;
#endif
static_assert(sizeof(_AT_STK_TEXT_PARA_T) == 516, "_AT_STK_TEXT_PARA_T layout");
static_assert(sizeof(_AT_STK_INPUT_PARA_T) == 524, "_AT_STK_INPUT_PARA_T layout");
static_assert(sizeof(_AT_STK_MENU_LIST_PARA_T) == 1556, "_AT_STK_MENU_LIST_PARA_T layout");

// Callback shapes of the USSD and toolkit families.
typedef void (*KvUssdEventCallbackFn)(u32 enableResponse, u32 dataLen, char* pData, u32 dcs);
typedef void (*KvCatEventCallbackFn)(u32 eventId);

#if __has_include("pem/PemVoice.h")
#include "pem/PemVoice.h"
#else
// One call of AT+CLCC.
typedef struct _KV_CALLSTAT_ITEM_T {
    u32 id;
    u32 direction;
    u32 state;
    u32 mode;
    u32 multiparty;
    char number[20];
    u32 numberType;
    u32 reserved1;
    u32 reserved2;
} _KV_CALLSTAT_ITEM_T;

// A count in front of 20 inline slots of 52 bytes: 4 + 20 * 52 = 1044 bytes, with no separate
// allocation.
typedef struct _KV_RES_CALLSTAT_T {
    u32 count;
    _KV_CALLSTAT_ITEM_T items[20];
} _KV_RES_CALLSTAT_T;

// One answer line of AT+CCFC.
typedef struct _KV_CCFC_ITEM_T {
    u32 status;
    u32 classx;
    char number[28];
    u32 time;
} _KV_CCFC_ITEM_T;

typedef struct _KV_RES_CCFC_T {
    u32 count;
    _KV_CCFC_ITEM_T items[8];
} _KV_RES_CCFC_T;
#endif
static_assert(sizeof(_KV_CCFC_ITEM_T) == 40, "_KV_CCFC_ITEM_T layout");

typedef void (*KvCallCallbackFn)(u32 value);

#if __has_include("pem/PemCodec.h")
#include "pem/PemCodec.h"
#else
// The six 16-bit parts fill 12 bytes, which keeps reserved aligned at offset 12: 12 + 4 + 4 = 20.
typedef struct _KV_RAX_DATE_TIME {
    u16 year;
    u16 month;
    u16 day;
    u16 hour;
    u16 minute;
    u16 second;
    u32 reserved;
    s32 timeZone;
} _KV_RAX_DATE_TIME;

typedef struct LONG_SMS_INFO {
    u32 isConcatenated;
    u32 key;
    s32 storedCount;
    u32 totalCount;
    u32 sequence;
    u32 reference;
} LONG_SMS_INFO;

// An array type: sizeof gives 500, and a pointer to rows advances 500 bytes per step.
typedef char KV_SMS_PDU_ROW[500];
#endif
static_assert(sizeof(_KV_RAX_DATE_TIME) == 20, "_KV_RAX_DATE_TIME layout");
static_assert(sizeof(LONG_SMS_INFO) == 24, "LONG_SMS_INFO layout");

// Callback shapes of the message family.
typedef void (*KvNewSmsCallbackFn)(s32 storage, s32 kind, s32 index);
typedef void (*KvSmsPduCallbackFn)(s32 length, char* pdu);

#ifndef PEM_PHONEBOOK_H
#define PEM_PHONEBOOK_H

/* The SIM phonebook (PemSdk.so, PemVousb.so). KV_InitPhoneBookService learns
 * the book's size and field lengths and reads every entry once into a
 * cache; reads are then served from the cache, while writes and deletes go
 * to the SIM first and change the cache when the modem has said "OK".
 *
 * Texts pass unchanged, in the modem's character set: on the standard
 * command family names are UCS-2 hex (four digits a character), which the
 * codec library's phonebook item functions turn into and out of text.
 *
 * Results are PemErrorCode values (pem/PemErrors.h): 33 not initialised,
 * 9 SIM not ready, 13 a book other than 0 (the SIM book), a NULL record or a
 * text that cannot be written, 34 the book is full, 1 the modem refused. */
#include "pem/PemErrors.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

/* Field kinds of an entry. */
enum KvPbFieldKind {
    KV_PB_NUMBER = 0,
    KV_PB_NAME = 1,
    KV_PB_NUMBER2 = 2,
    KV_PB_NUMBER3 = 3,
    KV_PB_NAME2 = 4,
    KV_PB_EMAIL = 5
};

#if PEM_BUILD_MMS
#define KV_PB_FIELD_TEXT_SIZE 132
#else
#define KV_PB_FIELD_TEXT_SIZE 520
#endif
/* A read returns at most this many entries. */
#define KV_PB_MAX_READ 250

typedef struct _KV_PB_FIELD_T {
    u32 kind; /* KvPbFieldKind */
    char text[KV_PB_FIELD_TEXT_SIZE];
} _KV_PB_FIELD_T;

/* One entry. The caller owns the field array and, on a read, lists the kinds
 * it wants filled. On a write index 0 asks for the first free location. */
typedef struct _KV_PB_ENTRY_T {
    u32 index;
    u32 fieldCount;
    _KV_PB_FIELD_T* pFields;
    u32 extra; /* the caller's value, kept with the entry in the cache */
} _KV_PB_ENTRY_T;

typedef struct _KV_PB_FIELD_LENGTH_T {
    s32 kind;
    s32 maxLength;
} _KV_PB_FIELD_LENGTH_T;

/* The SIM book's parameters. */
typedef struct _KV_PB_INFO_T {
    s32 used;
    s32 total;
    s32 firstIndex;
    s32 lastIndex;
    u8 isExtended; /* the extended command family is offered */
    u8 isZcpbm;    /* always 0 */
    u8 isUsim;     /* the card is a USIM */
    u8 reserved;
    _KV_PB_FIELD_LENGTH_T fields[6]; /* kinds 0 to 5 in order */
} _KV_PB_INFO_T;

PEM_EXPORT s32 KV_InitPhoneBookService(void);
/* KV_InitPhoneBookService in steps, for a caller that keeps its thread free
 * for other work between them: the first call chooses the SIM book, the
 * next ones ask its parameters one exchange with the modem a call, each
 * further call reads one chunk of entries.
 * *pDone turns 1 with the call that finishes the book; the service is
 * initialised then. Results as KV_InitPhoneBookService; 13 without pDone.
 * KV_UninitPhoneBookService ends a stepped read under way. */
PEM_EXPORT s32 KV_InitPhoneBookServiceStep(u32* pDone);
PEM_EXPORT s32 KV_UninitPhoneBookService(void);
PEM_EXPORT s32 KV_GetPhonebookInfo(s32 book, _KV_PB_INFO_T* pInfo);
/* Entries of the stored locations first..last, in order, into the array
 * (one entry per stored location, at most KV_PB_MAX_READ and never more than
 * the range's size). 1 when the range holds no entry (array untouched). */
PEM_EXPORT s32 KV_GetPhonebookEntry(s32 book, u32 firstIndex, u32 lastIndex, _KV_PB_ENTRY_T* pEntries);
PEM_EXPORT s32 KV_SetPhonebookEntry(s32 book, _KV_PB_ENTRY_T* pEntry);
PEM_EXPORT s32 KV_DeletePhonebookEntry(s32 book, s32 index);

PEM_END_C

#ifdef __cplusplus
static_assert(sizeof(_KV_PB_INFO_T) == 68, "_KV_PB_INFO_T layout");
static_assert(sizeof(_KV_PB_FIELD_T) == 4 + KV_PB_FIELD_TEXT_SIZE, "_KV_PB_FIELD_T layout");
#endif

#endif

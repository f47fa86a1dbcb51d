#pragma once
// The phonebook service: the SIM book read once into the occupancy buffer
// at initialisation, entries served from it, writes and deletes sent to the
// SIM first and mirrored in the buffer on "OK".
//
// Every entry point but the life cycle asks KVS_CheckPhonebookInit first
// (33 not initialised, 9 SIM not ready). Calls are serialised by one lock.
#include <chrono>

#include "pem/PemPhonebook.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

// 3 not attached, 7 no device open, 601 initialised, 803 the SIM book
// cannot be selected ([PB_FEATURE] TIMER_CPBS.MAXNUM + 1 tries, 1 s apart).
int KVS_InitPhoneBookService(void);
// The same initialisation in steps, for a caller that keeps its thread free
// between them: the first call chooses the book, the next ones ask its
// parameters one exchange a call (a slow SIM answers each seconds late),
// each further one reads one chunk of entries; *pDone turns 1 with the call
// that finishes the book (the service is initialised then). Results as
// above, 13 without pDone; an uninitialisation ends a stepped read.
int KVS_InitPhoneBookServiceStep(u32* pDone);
// 3 not attached, 33 not initialised; clears the flag, keeps the cache.
int KVS_UninitPhoneBookService(void);
int KVS_GetPhonebookInfo(s32 book, _KV_PB_INFO_T* pInfo);
int KVS_GetPhonebookEntry(s32 book, u32 firstIndex, u32 lastIndex, _KV_PB_ENTRY_T* pEntries);
int KVS_SetPhonebookEntry(s32 book, _KV_PB_ENTRY_T* pEntry);
int KVS_DeletePhonebookEntry(s32 book, s32 index);

PEM_END_C

namespace pem::services::phonebook {

// The pause between two failed selections of the SIM book at initialisation.
void setSelectRetryPause(std::chrono::milliseconds pause);

} // namespace pem::services::phonebook

// Exported phonebook family: each function hands its arguments to the
// service function of the same operation.
#include "pem/PemPhonebook.h"
#include "services/Phonebook_Service.h"

s32 KV_InitPhoneBookService(void) { return KVS_InitPhoneBookService(); }
s32 KV_InitPhoneBookServiceStep(u32* pDone) { return KVS_InitPhoneBookServiceStep(pDone); }
s32 KV_UninitPhoneBookService(void) { return KVS_UninitPhoneBookService(); }
s32 KV_GetPhonebookInfo(s32 book, _KV_PB_INFO_T* pInfo) { return KVS_GetPhonebookInfo(book, pInfo); }
s32 KV_GetPhonebookEntry(s32 book, u32 firstIndex, u32 lastIndex, _KV_PB_ENTRY_T* pEntries)
{
    return KVS_GetPhonebookEntry(book, firstIndex, lastIndex, pEntries);
}
s32 KV_SetPhonebookEntry(s32 book, _KV_PB_ENTRY_T* pEntry) { return KVS_SetPhonebookEntry(book, pEntry); }
s32 KV_DeletePhonebookEntry(s32 book, s32 index) { return KVS_DeletePhonebookEntry(book, index); }

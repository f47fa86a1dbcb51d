// Client API: the phonebook service. Entries do not travel over the
// protocol: the entry functions answer 0 and do nothing.
#include "Public/KV_LOG.h"
#include "multiclient/MClientCall.h"
#include "multiclient/TaskIds.h"
#include "pem/PemErrors.h"
#include "pem/PemMultiClient.h"

using namespace pem::mc;

namespace {

// Sends just the start and stop of the phonebook service to the server and answers the remaining
// calls locally. Those go through this helper, which writes the same two trace entries as a real
// call, the name and the result, but builds no packet. They therefore succeed even when the client
// side is not started, where a sent request would give 804.
s32 nothing(const char* name)
{
    KVLOG_Interface(KVLOG_TYPE_INTERFACE_EX, 4, "FUN:%s", name);
    return KVLOG_RETURN(KVLOG_TYPE_INTERFACE_EX, 4, name, PEM_ERROR_SUCCESS);
}

} // namespace

s32 KVM_InitPhoneBookService(void) { return ClientTask_ProcSimpleCmd("KVM_InitPhoneBookService", REQ_InitPBService); }
s32 KVM_UninitPhoneBookService(void)
{
    return ClientTask_ProcSimpleCmd("KVM_UninitPhoneBookService", REQ_UninitPBService);
}
// The record is not written although the result is 0, so the caller must not read it as an answer.
s32 KVM_GetPhonebookInfo(s32, _KV_PB_INFO_T*) { return nothing("KVM_GetPhonebookInfo"); }
s32 KVM_GetPhonebookEntry(s32, u32, u32, _KV_PB_ENTRY_T*) { return nothing("KVM_GetPhonebookEntry"); }
s32 KVM_SetPhonebookEntry(s32, _KV_PB_ENTRY_T*) { return nothing("KVM_SetPhonebookEntry"); }
s32 KVM_DeletePhonebookEntry(s32, s32) { return nothing("KVM_DeletePhonebookEntry"); }

// GPS functions of the same kind.
s32 KVM_SetTimeInjectEventCallback(KV_TimeInjectEventCallback) { return nothing("KVM_SetTimeInjectEventCallback"); }
// The callback is dropped, so success here does not mean that it will be called.
s32 KVM_SetFileInjectEventCallback(KV_FileInjectEventCallback) { return nothing("KVM_SetFileInjectEventCallback"); }
s32 KVM_InitXTRAService(void) { return nothing("KVM_InitXTRAService"); }
s32 KVM_UninitXTRAService(void) { return nothing("KVM_UninitXTRAService"); }
s32 KVM_ResetGpsData(void) { return nothing("KVM_ResetGpsData"); }
s32 KVM_ForceXTRADownload(void) { return nothing("KVM_ForceXTRADownload"); }
// The three targets keep whatever they held before.
s32 KVM_GetXTRAValidity(u16*, u16*, u16*) { return nothing("KVM_GetXTRAValidity"); }
s32 KVM_SetXTRAAutomaticDownload(s32, u16) { return nothing("KVM_SetXTRAAutomaticDownload"); }
s32 KVM_GetXTRAAutomaticDownload(s32*, s32*) { return nothing("KVM_GetXTRAAutomaticDownload"); }
s32 KVM_GpsInjectTimeReference(uint64_t, s32) { return nothing("KVM_GpsInjectTimeReference"); }

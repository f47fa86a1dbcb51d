// Client API: the voice service.
#include <cstring>

#include "multiclient/MClientCall.h"
#include "multiclient/TaskIds.h"
#include "pem/PemErrors.h"
#include "pem/PemMultiClient.h"

using namespace pem::mc;

// Carries the voice calls to the server: call control, microphone, volume, call state and
// emergency numbers. Starting and accepting a call wait up to kWaitCall, and the other requests
// use the default. The emergency list is the one answer with a varying number of outputs, so it is
// read in a loop.
s32 KVM_InitVoiceService(void) { return ClientTask_ProcSimpleCmd("KVM_InitVoiceService", REQ_InitVoiceService); }
s32 KVM_UninitVoiceService(void) { return ClientTask_ProcSimpleCmd("KVM_UninitVoiceService", REQ_UninitVoiceService); }
s32 KVM_StartCall(const char* number)
{
    return ClientTask_ProcSetStringCmd("KVM_StartCall", REQ_StartCall, number, kWaitCall);
}
s32 KVM_AcceptCall(void) { return ClientTask_ProcSimpleCmd("KVM_AcceptCall", REQ_AcceptCall, kWaitCall); }
s32 KVM_Hangup(void) { return ClientTask_ProcSimpleCmd("KVM_Hangup", REQ_Hangup); }
s32 KVM_GetIncomingNumber(u8 size, char* number)
{
    return ClientTask_ProcGetStringCmd("KVM_GetIncomingNumber", REQ_GetIncomingNumber, size, number);
}
s32 KVM_SetDevMicphoneStatus(s32 status)
{
    return ClientTask_ProcSetDwordCmd("KVM_SetDevMicphoneStatus", REQ_SetDevMicphoneStatus, status);
}
s32 KVM_GetDevMicphoneStatus(s32* status)
{
    return ClientTask_ProcGetDwordCmd("KVM_GetDevMicphoneStatus", REQ_GetDevMicphoneStatus, status);
}
s32 KVM_SetEarphoneVolume(s32 volume)
{
    return ClientTask_ProcSetDwordCmd("KVM_SetEarphoneVolume", REQ_SetEarphoneVolume, volume);
}
s32 KVM_GetEarphoneVolume(s32* volume)
{
    return ClientTask_ProcGetDwordCmd("KVM_GetEarphoneVolume", REQ_GetEarphoneVolume, volume);
}
s32 KVM_GetCallState(s32* state) { return ClientTask_ProcGetDwordCmd("KVM_GetCallState", REQ_GetCallState, state); }

s32 KVM_GetEmergencyCall(u8* count, char (*numbers)[KV_EMERGENCY_NUMBER_SIZE])
{
    MCall call("KVM_GetEmergencyCall", REQ_GetEmergencyCall);
    const s32 rc = call.run();
    const auto n = call.dword(1);
    if (rc != PEM_ERROR_SUCCESS || !n || count == nullptr) return rc;
    // With no array the count drops to 0, which keeps the loop from touching numbers.
    if (numbers == nullptr) *count = 0;
    // *count comes in as the capacity and can only shrink: 3 numbers for a room of 10 give 3, and
    // 12 give 10. Comparing before the cast keeps 300 from wrapping to 44.
    if (*n < *count) *count = static_cast<u8>(*n);
    for (u8 i = 0; i < *count; ++i) {
        char entry[KV_EMERGENCY_NUMBER_SIZE + 1]{};
        // Output 1 is the count, so number i is output i + 2. One byte less than the row is taken,
        // which leaves a terminating zero.
        call.bytes(i + 2u, entry, KV_EMERGENCY_NUMBER_SIZE - 1);
        std::memcpy(numbers[i], entry, KV_EMERGENCY_NUMBER_SIZE);
    }
    return rc;
}

// Client API: the network service.
#include <algorithm>

#include "multiclient/MClientCall.h"
#include "multiclient/TaskIds.h"
#include "pem/PemErrors.h"
#include "pem/PemMultiClient.h"

using namespace pem::mc;

// Carries the network calls to the server: signal, serving and home network, preference, scan and
// registration. Getters with several outputs run the request first and then read the response by
// position, so the order of the targets is part of the protocol. Those that end in a name return
// early on any error and leave their targets alone.
s32 KVM_InitNetWorkService(void) { return ClientTask_ProcSimpleCmd("KVM_InitNetWorkService", REQ_InitNetWorkService); }
s32 KVM_UninitNetWorkService(void)
{
    return ClientTask_ProcSimpleCmd("KVM_UninitNetWorkService", REQ_UninitNetWorkService);
}

s32 KVM_GetSignalStrength(u8* level, u8* errorRate, s32* radio)
{
    MCall call("KVM_GetSignalStrength", REQ_GetSignalStrength);
    const s32 rc = call.run();
    call.outs(level, errorRate, radio);
    return rc;
}

s32 KVM_GetRFInfo(s32* a, s32* b, s32* c)
{
    MCall call("KVM_GetRFInfo", REQ_GetRFInfo);
    const s32 rc = call.run();
    call.outs(a, b, c);
    return rc;
}

s32 KVM_GetServingNetwork(s32* reg, s32* cs, s32* ps, s32* ran, s32* roaming, u16* mcc, u16* mnc, u8 size, char* name)
{
    MCall call("KVM_GetServingNetwork", REQ_GetServingNetwork);
    const s32 rc = call.run();
    if (rc != PEM_ERROR_SUCCESS) return rc;
    call.outs(reg, cs, ps, ran, roaming, mcc, mnc);
    // The seven numbers are outputs 1 to 7, so the name is 8. They are already written when a name
    // that does not fit changes the result to 1.
    return call.text(8, size, name) ? rc : call.finish(PEM_ERROR_FALSE);
}

s32 KVM_GetHomeNetwork(u16* mcc, u16* mnc, u8 size, char* name)
{
    MCall call("KVM_GetHomeNetwork", REQ_GetHomeNetwork);
    const s32 rc = call.run();
    if (rc != PEM_ERROR_SUCCESS) return rc;
    call.outs(mcc, mnc);
    return call.text(3, size, name) ? rc : call.finish(PEM_ERROR_FALSE);
}

s32 KVM_GetNetworkPreference(s32* preference)
{
    return ClientTask_ProcGetDwordCmd("KVM_GetNetworkPreference", REQ_GetNetworkPreference, preference);
}
s32 KVM_SetNetworkPreference(s32 preference)
{
    return ClientTask_ProcSetDwordCmd("KVM_SetNetworkPreference", REQ_SetNetworkPreference, preference);
}

s32 KVM_ScanNetwork(_KV_RES_COPS_T* records, u32* count)
{
    MCall call("KVM_ScanNetwork", REQ_ScanNetwork);
    const s32 rc = call.run(kWaitScan);
    const auto n = call.dword(1);
    // On these paths *count still holds the caller's capacity, not a number of records.
    if (rc != PEM_ERROR_SUCCESS || !n || count == nullptr) return rc;
    // On entry *count is the room in records. Without a target the room is 0, and *count ends as
    // 0.
    const u32 room = records == nullptr ? 0 : *count;
    // With 7 networks found and room for 5, at most five records are copied. The count is then
    // taken from the bytes that really came, so a shorter buffer lowers it.
    const std::size_t copied = call.bytes(2, records, std::min(*n, room) * sizeof(_KV_RES_COPS_T));
    *count = static_cast<u32>(copied / sizeof(_KV_RES_COPS_T));
    return rc;
}

s32 KVM_SetNetworkRegistrationMode(s32 mode, const char* code, s32 status, s32 act)
{
    MCall call("KVM_SetNetworkRegistrationMode", REQ_SetNetworkRegMode);
    return call.d(mode).s(code).d(status).d(act).run(kWaitLong);
}

s32 KVM_SetCregMode(s32 type) { return ClientTask_ProcSetDwordCmd("KVM_SetCregMode", REQ_SetCregMode, type); }
s32 KVM_SetDomainAttachMode(s32 mode)
{
    return ClientTask_ProcSetDwordCmd("KVM_SetDomainAttachMode", REQ_SetDomainAttachMode, mode, kWaitLong);
}

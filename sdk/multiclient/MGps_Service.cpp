// Client API: GPS.
#include "multiclient/MClientCall.h"
#include "multiclient/TaskIds.h"
#include "pem/PemErrors.h"
#include "pem/PemMultiClient.h"

using namespace pem::mc;

// Turns the GPS session and settings calls into requests to the server. Calls with no value or a
// single one use the ClientTask_Proc helpers, while the fix rate and QOS calls carry two values
// and build an MCall. Number getters fill their targets whenever the response holds the value,
// even beside an error result, so callers must go by the return code.
s32 KVM_InitGpsService(void) { return ClientTask_ProcSimpleCmd("KVM_InitGpsService", REQ_InitGpsService); }
s32 KVM_UninitGpsService(void) { return ClientTask_ProcSimpleCmd("KVM_UninitGpsService", REQ_UninitGpsService); }
s32 KVM_StartGpsSession(s32 mode) { return ClientTask_ProcSetDwordCmd("KVM_StartGpsSession", REQ_StartGpsSession, mode); }
s32 KVM_StopGpsSession(void) { return ClientTask_ProcSimpleCmd("KVM_StopGpsSession", REQ_StopGpsSession); }
s32 KVM_GetGpsSessionMode(s32* status)
{
    return ClientTask_ProcGetDwordCmd("KVM_GetGpsSessionMode", REQ_GetGpsSessionMode, status);
}
s32 KVM_SetGpsLocationMode(s32 mode)
{
    return ClientTask_ProcSetDwordCmd("KVM_SetGpsLocationMode", REQ_SetGpsLocationMode, mode);
}
s32 KVM_GetGpsLocationMode(s32* mode)
{
    return ClientTask_ProcGetDwordCmd("KVM_GetGpsLocationMode", REQ_GetGpsLocationMode, mode);
}

s32 KVM_SetGpsFixRate(s32 fixes, s32 interval)
{
    MCall call("KVM_SetGpsFixRate", REQ_SetGpsFixRate);
    return call.d(fixes).d(interval).run();
}

s32 KVM_GetGpsFixRate(s32* fixes, s32* interval)
{
    MCall call("KVM_GetGpsFixRate", REQ_GetGpsFixRate);
    const s32 rc = call.run();
    // Outputs 1 and 2 come in the order in which KVM_SetGpsFixRate sends them.
    call.outs(fixes, interval);
    return rc;
}

s32 KVM_SetGpsQOS(s32 accuracy, u8 level)
{
    MCall call("KVM_SetGpsQOS", REQ_SetGpsQOS);
    // The u8 level is widened, since the packet takes it as a dword.
    return call.d(accuracy).d(level).run();
}

s32 KVM_GetGpsQOS(s32* accuracy, u8* level)
{
    MCall call("KVM_GetGpsQOS", REQ_GetGpsQOS);
    const s32 rc = call.run();
    // The level comes back as a dword and MCall::out cuts it to u8, so 300 would be stored as 44.
    call.outs(accuracy, level);
    return rc;
}

s32 KVM_GetAGpsServer(u8 size, char* address)
{
    return ClientTask_ProcGetStringCmd("KVM_GetAGpsServer", REQ_GetAGpsServer, size, address);
}
s32 KVM_SetAGpsServer(const char* address)
{
    return ClientTask_ProcSetStringCmd("KVM_SetAGpsServer", REQ_SetAGpsServer, address);
}
s32 KVM_GetGpsState(s32* enabled) { return ClientTask_ProcGetDwordCmd("KVM_GetGpsState", REQ_GetGpsState, enabled); }
s32 KVM_SetGpsState(s32 enable) { return ClientTask_ProcSetDwordCmd("KVM_SetGpsState", REQ_SetGpsState, enable); }

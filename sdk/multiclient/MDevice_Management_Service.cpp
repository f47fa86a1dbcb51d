// Client API: life cycle, device, identity, power and the SIM's codes.
#include "Public/KV_LOG.h"
#include "TaskManagerTools/ClientTaskManager.h"
#include "multiclient/ClientIndiProcTable.h"
#include "multiclient/MClientCall.h"
#include "multiclient/TaskIds.h"
#include "pem/PemErrors.h"
#include "pem/PemMultiClient.h"

using namespace pem::mc;

namespace {

// Attaches a program to the server and gives it the calls for the device, its identity, its power
// and the SIM's codes. KVM_SdkAttach starts the client side that MCall checks for, launching the
// server when needed, and KVM_SdkDetach closes it again. Calls that carry a single value go
// through the ClientTask_Proc helpers, while the PIN calls build their own MCall because they
// carry several.
bool startClient() { return ClientTask_Inital(ClientIndiProcTable(), ClientIndiProcTableSize()); }

// The two retry counts of a PIN answer.
s32 retries(MCall& call, s32 rc, s32* verify, s32* unblock)
{
    // The copy does not depend on rc, so counts sent along with a refused code still reach the
    // caller. Without a response both targets keep their old values.
    call.outs(verify, unblock);
    return rc;
}

} // namespace

s32 KVM_SdkAttach(void)
{
    KVLOG_Interface(KVLOG_TYPE_INTERFACE_EX, 4, "FUN:KVM_SdkAttach");
    // When the first start succeeds, no server is launched. When it fails, one is launched and the
    // start is tried once more.
    if (!startClient()) {
        if (ClientTask_StartServer() != 1)
            return KVLOG_RETURN(KVLOG_TYPE_INTERFACE_EX, 4, "KVM_SdkAttach", PEM_ERROR_SERVER_START_FAILED);
        if (!startClient())
            return KVLOG_RETURN(KVLOG_TYPE_INTERFACE_EX, 4, "KVM_SdkAttach", PEM_ERROR_CLIENT_INIT_FAILED);
    }
    // A failure of this request leaves the client side started, since closing is left to
    // KVM_SdkDetach.
    return ClientTask_ProcSimpleCmd("KVM_SdkAttach", REQ_SdkAttach);
}

s32 KVM_SdkDetach(void)
{
    const s32 rc = ClientTask_ProcSimpleCmd("KVM_SdkDetach", REQ_SdkDetach);
    // With no client side started there is nothing to close.
    if (rc == PEM_ERROR_CLIENT_NOT_READY) return rc;
    // Has to follow the request, which needs the client side. It also runs when the detach was
    // refused or timed out.
    ClientTask_Close();
    // Reached with success only: after a refusal or a time-out the server is not told to stop.
    if (rc == PEM_ERROR_SUCCESS) ClientTask_StopServer();
    return rc;
}

s32 KVM_OpenDevice(const char* name) { return ClientTask_ProcSetStringCmd("KVM_OpenDevice", REQ_OpenDevice, name); }
s32 KVM_CloseDevice(void) { return ClientTask_ProcSimpleCmd("KVM_CloseDevice", REQ_CloseDevice); }
s32 KVM_StartDevice(void) { return ClientTask_ProcSimpleCmd("KVM_StartDevice", REQ_StartDevice, kWaitLong); }
s32 KVM_GetCurrentDevice(u8 size, char* name)
{
    return ClientTask_ProcGetStringCmd("KVM_GetCurrentDevice", REQ_GetCurrentDevice, size, name);
}
s32 KVM_GetManufacturer(u8 size, char* text)
{
    return ClientTask_ProcGetStringCmd("KVM_GetManufacturer", REQ_GetManufacturer, size, text);
}
s32 KVM_GetModelID(u8 size, char* text) { return ClientTask_ProcGetStringCmd("KVM_GetModelID", REQ_GetModelID, size, text); }
s32 KVM_GetFirmwareRevision(u8 size, char* text)
{
    return ClientTask_ProcGetStringCmd("KVM_GetFirmwareRevision", REQ_GetFirmwareRevision, size, text);
}
s32 KVM_GetVoiceNumber(u8 size, char* text)
{
    return ClientTask_ProcGetStringCmd("KVM_GetVoiceNumber", REQ_GetVoiceNumber, size, text);
}
s32 KVM_GetIMSI(u8 size, char* text) { return ClientTask_ProcGetStringCmd("KVM_GetIMSI", REQ_GetIMSI, size, text); }
s32 KVM_GetIMEI(u8 size, char* text) { return ClientTask_ProcGetStringCmd("KVM_GetIMEI", REQ_GetIMEI, size, text); }
s32 KVM_GetHardwareRevision(u8 size, char* text)
{
    return ClientTask_ProcGetStringCmd("KVM_GetHardwareRevision", REQ_GetHardwareRevision, size, text);
}
s32 KVM_GetICCID(u8 size, char* text) { return ClientTask_ProcGetStringCmd("KVM_GetICCID", REQ_GetICCID, size, text); }
s32 KVM_SetPower(s32 mode) { return ClientTask_ProcSetDwordCmd("KVM_SetPower", REQ_SetPower, mode); }
s32 KVM_GetPower(s32* mode) { return ClientTask_ProcGetDwordCmd("KVM_GetPower", REQ_GetPower, mode); }

s32 KVM_SetPINProtection(s32 facility, s32 enable, const char* pin, s32* verify, s32* unblock)
{
    MCall call("KVM_SetPINProtection", REQ_SetPINProtection);
    // run is an argument here, so it has finished before retries reads the response from the same
    // object.
    return retries(call, call.d(facility).d(enable).s(pin).run(), verify, unblock);
}

s32 KVM_VerifyPIN(s32 id, const char* pin, s32* verify, s32* unblock)
{
    MCall call("KVM_VerifyPIN", REQ_VerifyPIN);
    return retries(call, call.d(id).s(pin).run(), verify, unblock);
}

s32 KVM_UnblockPIN(s32 id, const char* puk, const char* pin, s32* verify, s32* unblock)
{
    MCall call("KVM_UnblockPIN", REQ_UnblockPIN);
    // The unblocking code goes before the new PIN; both are texts, so swapping them would still
    // compile.
    return retries(call, call.d(id).s(puk).s(pin).run(), verify, unblock);
}

s32 KVM_ChangePIN(s32 id, const char* oldPin, const char* newPin, s32* verify, s32* unblock)
{
    MCall call("KVM_ChangePIN", REQ_ChangePIN);
    return retries(call, call.d(id).s(oldPin).s(newPin).run(), verify, unblock);
}

s32 KVM_GetPINStatus(s32 id, s32* status, s32* verify, s32* unblock)
{
    MCall call("KVM_GetPINStatus", REQ_GetPINStatus);
    const s32 rc = call.d(id).run();
    // The status takes output 1 and moves the two counts to 2 and 3, so retries, which reads 1 and
    // 2, cannot be used.
    call.outs(status, verify, unblock);
    return rc;
}

// Client API: the data service.
#include <algorithm>

#include "multiclient/MClientCall.h"
#include "multiclient/TaskIds.h"
#include "pem/PemErrors.h"
#include "pem/PemMultiClient.h"

using namespace pem::mc;

// Carries the data calls to the server: session, addresses, profile, rates and totals. Optional
// inputs travel as four-byte buffers, so that a null pointer arrives as an empty buffer and stays
// distinct from a zero value. Getters that end with texts write nothing on an error result, while
// those that return just numbers copy what the response holds.
s32 KVM_InitDataService(u32 type) { return ClientTask_ProcSetDwordCmd("KVM_InitDataService", REQ_InitDataService, type); }
s32 KVM_UninitDataService(void) { return ClientTask_ProcSimpleCmd("KVM_UninitDataService", REQ_UninitDataService); }
s32 KVM_GetSessionState(u32* state) { return ClientTask_ProcGetDwordCmd("KVM_GetSessionState", REQ_GetSessionState, state); }

s32 KVM_StartDataSession(u32* connectType, u32* dns1, u32* dns2, u32* nbns1, u32* nbns2, const char* apn,
                         const char* dial, u32* ip, u32* auth, u32* pdp, const char* user, const char* password,
                         u32* reason)
{
    // The connect type goes twice (the second copy is not used); then the
    // two DNS and the two NBNS servers.
    MCall call("KVM_StartDataSession", REQ_StartDataSession);
    // These adders and those on the next line fix the order of the thirteen parameters, six here
    // and seven there. A change of order has to be made in the server's handler as well.
    call.b4(connectType).b4(connectType).b4(dns1).b4(dns2).b4(nbns1).b4(nbns2);
    call.s(apn).s(dial).b4(ip).b4(auth).b4(pdp).s(user).s(password);
    const s32 rc = call.run();
    // Read whatever rc is, so a reason sent along with a refused session still reaches the caller.
    call.out(1, reason);
    return rc;
}

s32 KVM_StopDataSession(void) { return ClientTask_ProcSimpleCmd("KVM_StopDataSession", REQ_StopDataSession); }

s32 KVM_GetIPAddress(u8 macSize, char* mac, u32* ip, u32* mask, u32* dhcp, u32* server)
{
    MCall call("KVM_GetIPAddress", REQ_GetIPAddress);
    const s32 rc = call.run();
    if (rc != PEM_ERROR_SUCCESS) return rc;
    // The first pair sets the element type, which lets the others be written as plain braces.
    // Output 1 is the MAC text, so the numbers start at 2, and they are written even when the text
    // does not fit.
    for (auto [index, target] : {std::pair{2, ip}, {3, mask}, {4, dhcp}, {5, server}}) call.out(index, target);
    return call.text(1, macSize, mac) ? rc : call.finish(PEM_ERROR_FALSE);
}

s32 KVM_GetConnectionRate(u32* tx, u32* rx)
{
    MCall call("KVM_GetConnectionRate", REQ_GetConnectionRate);
    const s32 rc = call.run();
    call.outs(tx, rx);
    return rc;
}

s32 KVM_GetAutoconnectState(u32* setting)
{
    return ClientTask_ProcGetDwordCmd("KVM_GetAutoconnectState", REQ_GetAutoconnectState, setting);
}
s32 KVM_SetAutoconnectState(u32 setting)
{
    return ClientTask_ProcSetDwordCmd("KVM_SetAutoconnectState", REQ_SetAutoconnectState, setting);
}

s32 KVM_SetDefaultProfile(u32 type, u32* pdp, u32* ip, u32* dns1, u32* dns2, u32* auth, const char* name,
                          const char* apn, const char* dial, const char* user, const char* password)
{
    MCall call("KVM_SetDefaultProfile", REQ_SetDefaultProfile);
    call.d(type).b4(pdp).b4(ip).b4(dns1).b4(dns2).b4(auth);
    // The profile name comes before the APN here, while KVM_StartDataSession has no name and
    // starts its texts with the APN.
    return call.s(name).s(apn).s(dial).s(user).s(password).run();
}

s32 KVM_GetDefaultProfile(u32* type, u32* pdp, u32* ip, u32* dns1, u32* dns2, u32* auth, u8 nameSize, char* name,
                          u8 apnSize, char* apn, u8 userSize, char* user)
{
    MCall call("KVM_GetDefaultProfile", REQ_GetDefaultProfile);
    const s32 rc = call.run();
    if (rc != PEM_ERROR_SUCCESS) return rc;
    call.outs(type, pdp, ip, dns1, dns2, auth);
    // Joined with & so that all three texts are tried. One that is too long gives result 1 but
    // does not keep the others from being filled.
    const bool fit = call.text(7, nameSize, name) & call.text(8, apnSize, apn) & call.text(9, userSize, user);
    return fit ? rc : call.finish(PEM_ERROR_FALSE);
}

s32 KVM_GetDormancyState(u32* state)
{
    return ClientTask_ProcGetDwordCmd("KVM_GetDormancyState", REQ_GetDormancyState, state);
}
s32 KVM_GetDataBearerTechnology(u32* bearer)
{
    return ClientTask_ProcGetDwordCmd("KVM_GetDataBearerTechnology", REQ_GetDataBearerTechnology, bearer);
}

s32 KVM_GetByteTotals(uint64_t* tx, uint64_t* rx)
{
    MCall call("KVM_GetByteTotals", REQ_GetByteTotals);
    const s32 rc = call.run();
    // A 64-bit total is too wide for a dword parameter, so its bytes come as a buffer. A null
    // target gets the length 0 and is skipped.
    call.bytes(1, tx, tx ? sizeof *tx : 0);
    call.bytes(2, rx, rx ? sizeof *rx : 0);
    return rc;
}

s32 KVM_GetSessionDuration(uint64_t* duration)
{
    MCall call("KVM_GetSessionDuration", REQ_GetSessionDuration);
    const s32 rc = call.run();
    // Without a response nothing is copied and *duration keeps its old value.
    call.bytes(1, duration, duration ? sizeof *duration : 0);
    return rc;
}

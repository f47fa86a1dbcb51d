// Server handlers of the SIM's PIN and PUK. Codes pass straight from the
// request to the service in wiped buffers and are never logged.
#include "multiclient/SvrHandler.h"
#include "multiclient/SvrHandlers.h"
#include "services/Device_Management_Service.h"

namespace pem::mc::svr {
namespace {

// A code buffer cleared when it goes out of scope.
struct Code {
    char text[kText]{};
    ~Code() { explicit_bzero(text, sizeof text); }
};

void retries(const u8* request, u8* response, int rc, s32 verify, s32 unblock)
{
    Outputs(request, response, rc).dword(verify).dword(unblock);
}

} // namespace

void ProcessReq_SetPINProtection(const u8* request, u8* response)
{
    // The facility comes as a text, or as a dword from the client API,
    // which has no other facility to name than the SIM PIN.
    const Inputs in(request);
    char facility[kText]{};
    if (!in.dword(1)) {
        if (!in.text(1, facility, sizeof facility)) return refuse(request, response);
    } else {
        std::strcpy(facility, "SC");
    }
    Code pin;
    const auto enable = in.dword(2);
    if (!enable || !in.text(3, pin.text, sizeof pin.text)) return refuse(request, response);
    s32 status = 0, verify = 0, unblock = 0;
    const int rc = KVS_SetPINProtection(facility, *enable, pin.text, 0, &status, &verify, &unblock);
    retries(request, response, rc, verify, unblock);
}

void ProcessReq_VerifyPIN(const u8* request, u8* response)
{
    const Inputs in(request);
    Code pin;
    const auto id = in.dword(1);
    if (!id || !in.text(2, pin.text, sizeof pin.text)) return refuse(request, response);
    s32 verify = 0, unblock = 0;
    const int rc = KVS_VerifyPIN(*id, pin.text, &verify, &unblock);
    retries(request, response, rc, verify, unblock);
}

void ProcessReq_UnblockPIN(const u8* request, u8* response)
{
    const Inputs in(request);
    Code puk, pin;
    const auto id = in.dword(1);
    if (!id || !in.text(2, puk.text, sizeof puk.text) || !in.text(3, pin.text, sizeof pin.text))
        return refuse(request, response);
    s32 verify = 0, unblock = 0;
    const int rc = KVS_UnblockPIN(*id, puk.text, pin.text, &verify, &unblock);
    retries(request, response, rc, verify, unblock);
}

void ProcessReq_ChangePIN(const u8* request, u8* response)
{
    const Inputs in(request);
    Code oldPin, newPin;
    const auto id = in.dword(1);
    if (!id || !in.text(2, oldPin.text, sizeof oldPin.text) || !in.text(3, newPin.text, sizeof newPin.text))
        return refuse(request, response);
    s32 verify = 0, unblock = 0;
    const int rc = KVS_ChangePIN(*id, oldPin.text, newPin.text, &verify, &unblock);
    retries(request, response, rc, verify, unblock);
}

void ProcessReq_GetPINStatus(const u8* request, u8* response)
{
    const auto id = Inputs(request).dword(1);
    if (!id) return refuse(request, response);
    s32 status = 0, verify = 0, unblock = 0;
    const int rc = KVS_GetPINStatus(*id, &status, &verify, &unblock);
    Outputs(request, response, rc).dword(status).dword(verify).dword(unblock);
}

} // namespace pem::mc::svr

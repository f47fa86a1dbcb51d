// Server handlers of the data service.
#include "dataconn/Wireless_Data_Service.h"
#include "multiclient/SvrHandler.h"
#include "multiclient/SvrHandlers.h"

namespace pem::mc::svr {
namespace {

// A 4-byte value that the request may leave out (null for the service).
struct Value {
    // Stays empty when the client sent an empty buffer, which keeps "not given" apart from a given
    // value of 0.
    std::optional<u32> value;
    // The pointer leads into this object, so the object must outlive the service call that
    // receives it.
    u32* ptr() { return value ? &*value : nullptr; }
};

// The destructor wipes the password on every way out of a handler, refusals included.
// explicit_bzero is used because a plain memset of a dying buffer may be optimised away.
struct Secret128 {
    char text[kProfileText]{};
    ~Secret128() { explicit_bzero(text, sizeof text); }
};

} // namespace

void ProcessReq_StartDataSession(const u8* request, u8* response)
{
    // Buffers 1 and 2 both carry the connect type; 3 to 6 the primary and
    // secondary DNS, then the primary and secondary NBNS.
    const Inputs in(request);
    Value v[6], ip, auth, pdp;
    // Array index i holds parameter i + 1, so v[2] is parameter 3, the primary DNS. An empty
    // buffer is accepted, but a missing one or one of another size than 0 or 4 refuses the
    // request.
    for (int i = 0; i < 6; ++i)
        if (!in.value4(i + 1, v[i].value)) return refuse(request, response);
    // Texts of up to 127 characters fit; one of 128 is refused rather than cut.
    char apn[kProfileText]{}, dial[kProfileText]{}, user[kProfileText]{};
    Secret128 password;
    // The checks run in parameter order and stop at the first bad input, so the service is called
    // only when all thirteen parameters are well formed.
    if (!in.text(7, apn, sizeof apn) || !in.text(8, dial, sizeof dial) || !in.value4(9, ip.value) ||
        !in.value4(10, auth.value) || !in.value4(11, pdp.value) || !in.text(12, user, sizeof user) ||
        !in.text(13, password.text, sizeof password.text))
        return refuse(request, response);
    u32 reason = 0;
    // v[1] repeats the connect type and is checked above, but only v[0] is passed on.
    const int rc = KVS_StartDataSession(v[0].ptr(), v[2].ptr(), v[3].ptr(), v[4].ptr(), v[5].ptr(), apn, dial,
                                        ip.ptr(), auth.ptr(), pdp.ptr(), user, password.text, &reason);
    // The reason is sent in every answer to an accepted request and is 0 unless the service sets
    // it.
    Outputs(request, response, rc).dword(reason);
}

void ProcessReq_GetIPAddress(const u8* request, u8* response)
{
    // One byte more than the size given to the service, so the text sent back has room for its
    // terminator.
    char mac[kText + 1]{};
    u32 ip = 0, mask = 0, dhcp = 0, server = 0, gateway = 0;
    const int rc = KVS_GetIPAddress(kText, mac, &ip, &mask, &dhcp, &server, &gateway);
    Outputs(request, response, rc).text(mac, sizeof mac).dword(ip).dword(mask).dword(dhcp).dword(server).dword(gateway);
}

void ProcessReq_GetConnectionRate(const u8* request, u8* response)
{
    u32 tx = 0, rx = 0;
    const int rc = KVS_GetConnectionRate(&tx, &rx);
    Outputs(request, response, rc).dword(tx).dword(rx);
}

void ProcessReq_SetDefaultProfile(const u8* request, u8* response)
{
    const Inputs in(request);
    const auto type = in.dword(1);
    Value v[5];
    // The five optional values are parameters 2 to 6, since parameter 1 is the type: v[0] is
    // parameter 2 and v[4] is parameter 6.
    for (int i = 0; i < 5; ++i)
        if (!in.value4(i + 2, v[i].value)) return refuse(request, response);
    char name[kProfileText]{}, apn[kProfileText]{}, dial[kProfileText]{}, user[kProfileText]{};
    Secret128 password;
    // The type was read before the loop but is checked only here. Unlike the five values it has no
    // "not given" form, so its absence refuses the request.
    if (!type || !in.text(7, name, sizeof name) || !in.text(8, apn, sizeof apn) || !in.text(9, dial, sizeof dial) ||
        !in.text(10, user, sizeof user) || !in.text(11, password.text, sizeof password.text))
        return refuse(request, response);
    const int rc = KVS_SetDefaultProfile(*type, v[0].ptr(), v[1].ptr(), v[2].ptr(), v[3].ptr(), v[4].ptr(), name, apn,
                                         dial, user, password.text);
    Outputs(request, response, rc);
}

void ProcessReq_GetDefaultProfile(const u8* request, u8* response)
{
    // All outputs start at zero or empty because they are written to the answer even when the call
    // fails. The password is not among them.
    u32 type = 0, pdp = 0, ip = 0, dns1 = 0, dns2 = 0, auth = 0;
    char name[kProfileText + 1]{}, apn[kProfileText + 1]{}, user[kProfileText + 1]{};
    const int rc = KVS_GetDefaultProfile(&type, &pdp, &ip, &dns1, &dns2, &auth, kProfileText, name, kProfileText,
                                         apn, kProfileText, user);
    Outputs(request, response, rc)
        .dword(type)
        .dword(pdp)
        .dword(ip)
        .dword(dns1)
        .dword(dns2)
        .dword(auth)
        .text(name, sizeof name)
        .text(apn, sizeof apn)
        .text(user, sizeof user);
}

void ProcessReq_GetByteTotals(const u8* request, u8* response)
{
    uint64_t tx = 0, rx = 0;
    const int rc = KVS_GetByteTotals(&tx, &rx);
    // The totals are 64 bits wide and a dword parameter holds 32, so each goes out as an 8-byte
    // buffer in the machine's own byte order.
    Outputs(request, response, rc).bytes(&tx, sizeof tx).bytes(&rx, sizeof rx);
}

void ProcessReq_GetSessionDuration(const u8* request, u8* response)
{
    uint64_t duration = 0;
    const int rc = KVS_GetSessionDuration(&duration);
    // Sent as an 8-byte buffer, like the byte totals, so the reader must copy 8 bytes rather than
    // ask for a dword.
    Outputs(request, response, rc).bytes(&duration, sizeof duration);
}

} // namespace pem::mc::svr

// Server handlers of the network service.
#include <algorithm>

#include "multiclient/SvrHandler.h"
#include "multiclient/SvrHandlers.h"
#include "services/Network_Access_Service.h"

namespace pem::mc::svr {
namespace {

// Operator records one answer carries: 8 of 112 bytes fill a packet.
constexpr u32 kScanRecords = 10;
// This caps the answer, not the scan, which may fill all ten entries of the local array.
constexpr u32 kRecordsPerPacket = 8;

// A signed byte of the service widened to a dword.
u32 widen(u8 v) { return static_cast<u32>(static_cast<s32>(static_cast<s8>(v))); }

} // namespace

void ProcessReq_GetSignalStrength(const u8* request, u8* response)
{
    u8 level = 0, errorRate = 0;
    s32 radio = 0;
    const int rc = KVS_GetSignalStrength(&level, &errorRate, &radio);
    // The two byte values are sign-extended, so 0xFF reaches the client as 0xFFFFFFFF (-1), while
    // 31 stays 31.
    Outputs(request, response, rc).dword(widen(level)).dword(widen(errorRate)).dword(static_cast<u32>(radio));
}

void ProcessReq_GetRFInfo(const u8* request, u8* response)
{
    s32 a = 0, b = 0, c = 0;
    const int rc = KVS_GetRFInfo(&a, &b, &c);
    Outputs(request, response, rc).dword(a).dword(b).dword(c);
}

void ProcessReq_GetServingNetwork(const u8* request, u8* response)
{
    s32 reg = 0, cs = 0, ps = 0, ran = 0, roaming = 0;
    u16 mcc = 0, mnc = 0;
    // The service is told 255 and each buffer has one byte more, which leaves room for a
    // terminator. The second name is needed for the call but is not part of the answer.
    char name[kText + 1]{}, second[kText + 1]{};
    const int rc = KVS_GetServingNetwork(&reg, &cs, &ps, &ran, &roaming, &mcc, &mnc, kText, name, kText, second);
    Outputs(request, response, rc).dword(reg).dword(cs).dword(ps).dword(ran).dword(roaming).dword(mcc).dword(mnc).text(
        name, sizeof name);
}

void ProcessReq_GetHomeNetwork(const u8* request, u8* response)
{
    u16 mcc = 0, mnc = 0;
    char name[kText + 1]{};
    const int rc = KVS_GetHomeNetwork(&mcc, &mnc, kText, name);
    Outputs(request, response, rc).dword(mcc).dword(mnc).text(name, sizeof name);
}

void ProcessReq_ScanNetwork(const u8* request, u8* response)
{
    _KV_RES_COPS_T records[kScanRecords]{};
    // Goes in as the capacity of the array and is read back after the call as the number of
    // records.
    u32 count = kScanRecords;
    const int rc = KVS_ScanNetwork(records, &count);
    // Constructing the writer already puts the result in the response, so the early return below
    // still leaves a complete answer, without count or records.
    Outputs out(request, response, rc);
    if (rc != PEM_ERROR_SUCCESS) return;
    // The count must be cut before it is written, so that it matches the records that follow. With
    // 10 found, the client gets a count of 8 and 8 * 112 = 896 bytes.
    count = std::min(count, kRecordsPerPacket);
    out.dword(count).bytes(records, count * sizeof(_KV_RES_COPS_T));
}

void ProcessReq_SetNetworkRegMode(const u8* request, u8* response)
{
    const Inputs in(request);
    char code[kText]{};
    // Parameter 2 is the text, which is why the dwords are numbered 1, 3 and 4. All four are
    // required.
    const auto mode = in.dword(1), status = in.dword(3), act = in.dword(4);
    if (!mode || !in.text(2, code, sizeof code) || !status || !act) return refuse(request, response);
    Outputs(request, response, KVS_SetNetworkRegistrationMode(*mode, code, *status, *act));
}

} // namespace pem::mc::svr

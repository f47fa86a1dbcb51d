// Server handlers of the SIM toolkit and USSD services.
#include "multiclient/SvrHandler.h"
#include "multiclient/SvrHandlers.h"
#include "services/CAT_Service.h"
#include "services/Voice_Service.h"

namespace pem::mc::svr {
namespace {

// The only two toolkit events whose terminal response is accepted here; each has its own record
// size.
constexpr s32 kGetInkey = 18, kGetInput = 19;
constexpr std::size_t kTextRecord = 516, kInputRecord = 524;

} // namespace

void ProcessReq_CATGetMainMenu(const u8* request, u8* response)
{
    // The menu itself reaches every client as toolkit event 20; the answer
    // carries a length of 0 and no menu.
    Outputs(request, response, KVS_CATGetMainMenu()).dword(0);
}

void ProcessReq_CATSendTerminalResponse(const u8* request, u8* response)
{
    const auto event = Inputs(request).dword(1);
    if (!event) return refuse(request, response);
    const s32 id = static_cast<s32>(*event);
    // Refusing other events here is what lets the size choice below test for one id and assume the
    // other.
    if (id != kGetInkey && id != kGetInput) return refuse(request, response);
    // Sized for the larger record so that either event fits; event 18 uses the first 516 bytes and
    // event 19 all 524.
    u8 record[kInputRecord]{};
    const std::size_t size = id == kGetInkey ? kTextRecord : kInputRecord;
    const int rc = KVS_CATSendTerminalResponse(id, static_cast<s32>(size), record);
    // The answer carries exactly the size the service was told, whatever the result code is.
    Outputs(request, response, rc).bytes(record, size);
}

void ProcessReq_CATSendMenuCommand(const u8* request, u8* response)
{
    u32 v[2]{};
    // Both dwords must be present, otherwise the request is refused before the service is reached.
    if (!TaskPack_ParsedwPara(request, v, 2)) return refuse(request, response);
    Outputs(request, response, KVS_CATSendMenuCommand(v[0], v[1]));
}

void ProcessReq_USSDSendResponse(const u8* request, u8* response)
{
    char text[kText]{};
    // The text is parameter 2. Its length is measured from the copied text, so it is at most 254
    // characters.
    if (!Inputs(request).text(2, text, sizeof text)) return refuse(request, response);
    Outputs(request, response, KVS_USSDSendResponse(static_cast<s32>(strnlen(text, sizeof text)), text));
}

} // namespace pem::mc::svr

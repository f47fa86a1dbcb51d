// USSD executors: +CUSD send and cancel.
#include "at/exec/Standard_USSD_AtWrapper.h"

#include <algorithm>
#include <cstring>

#include "Public/SdkConfig.h"
#include "at/AtTable.h"
#include "at/exec/AtExecutor.h"
#include "pem/PemErrors.h"

using namespace pem::at::exec;

namespace {

constexpr u16 kCusd = 96;
constexpr u32 kCusdNotice = 97;
constexpr s32 kMaxText = AT_CUSD_TEXT_SIZE - 1;
constexpr u32 kTimeout = 5;
constexpr u32 kIceraTimeout = 10;

// What may stand in the request text: printable characters without the
// quote; unquoted also without the separators of the parameter list.
bool isRequestText(const char* text, bool quoted)
{
    for (const char* p = text; *p != 0; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F || c == '"') return false;
        if (!quoted && (c == ',' || c == ';')) return false;
    }
    return true;
}

// The +CUSD answer inside the response goes the way of a notice.
void handToNotice(AT_RES_T& response)
{
    const AT_END_FLAG_ITEM_T* flags = nullptr;
    u32 count = 0;
    AtEngine_GetTables(nullptr, nullptr, &flags, &count);
    if (AT_URC_HANDLER handler = AtUrc_FindHandler(flags, count, kCusdNotice)) handler(&response);
}

int sendRequest(const AT_CUSD_PARA_T& request, int isIcera, bool wait)
{
    if (!isRequestText(request.text, isIcera != 0)) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kCusd, AT_FORM_SET);
    const int printed = isIcera != 0 ? exchange.params("%d,\"%s\",%d", request.mode, request.text, request.dcs)
                                     : exchange.params("%d,%s,%d", request.mode, request.text, request.dcs);
    if (printed != PEM_ERROR_SUCCESS) return PEM_ERROR_INVALID_PARAMETER;
    if (exchange.run(wait ? kIceraTimeout : kTimeout) != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    // The answer inside the response (always so on Icera devices, and on
    // devices that send it before their OK) reaches the notice handler here.
    if (!exchange.data().empty()) handToNotice(exchange.response());
    return PEM_ERROR_SUCCESS;
}

} // namespace

int CUSD_SetFor(s32 length, const char* text, int isIcera)
{
    if (text == nullptr || length < 0) return PEM_ERROR_INVALID_PARAMETER;
    AT_CUSD_PARA_T request{};
    request.mode = 1;
    const std::size_t n = strnlen(text, static_cast<std::size_t>(std::min(length, kMaxText)));
    std::memcpy(request.text, text, n);
    request.dcs = 15;
    return sendRequest(request, isIcera, isIcera != 0);
}

int CUSD_Set(s32 length, const char* text)
{
    return CUSD_SetFor(length, text, SDKCFG_DeviceTypeIsIcera());
}

int CUSD_CancelFor(int isIcera)
{
    AT_CUSD_PARA_T request{};
    request.mode = 2;
    return sendRequest(request, isIcera, false);
}

int CUSD_Cancel(void)
{
    return CUSD_CancelFor(SDKCFG_DeviceTypeIsIcera());
}

// The operator scan and manual or automatic registration.
#include <algorithm>
#include <cstring>
#include <memory>

#include "Public/KVS_State.h"
#include "Public/KV_LOG.h"
#include "Public/TextCopy.h"
#include "at/exec/AtExecutor.h"
#include "at/exec/Standard_Network_AtWrapper.h"
#include "pem/PemErrors.h"
#include "services/ModemCharset.h"
#include "services/NetworkCache.h"
#include "services/NetworkLifecycle.h"
#include "services/NetworkPreference.h"
#include "services/NetworkRefresh.h"
#include "services/Network_Access_Service.h"
#include "services/TextOut.h"

using namespace pem::services::network;

namespace {

constexpr s32 kCopsNumeric = 2;
constexpr std::size_t kOperatorCodeMax = sizeof(_KV_COPS_PARA_T::oper) - 1;

// g_IsSearching set for the scan's lifetime: the refresh skips its passes
// and the registration state reads "searching".
class SearchingScope {
public:
    SearchingScope() { g_IsSearching = 1; }
    ~SearchingScope() { g_IsSearching = 0; }
    SearchingScope(const SearchingScope&) = delete;
    SearchingScope& operator=(const SearchingScope&) = delete;
};

template <std::size_t N, std::size_t M>
void copyField(char (&out)[N], const char (&in)[M])
{
    static_assert(N >= M);
    pem::copyCut(out, pem::services::bufferText(in, M));
}

_KV_RES_COPS_T rowOf(const AT_COPS_ITEM_T& item)
{
    _KV_RES_COPS_T row{};
    copyField(row.numeric, item.numeric);
    // Names in the modem's GSM alphabet become UTF-8, cut at a character.
    pem::copyCut(row.shortName, pem::services::modemTextToUtf8(pem::services::bufferText(item.shortName)));
    pem::copyCut(row.longName, pem::services::modemTextToUtf8(pem::services::bufferText(item.longName)));
    row.accessTechnology = item.act;
    row.status = item.status;
    return row;
}

} // namespace

int KVS_ScanNetwork(_KV_RES_COPS_T* pResults, u32* pCount)
{
    pem::log::Trace trace("KVS_ScanNetwork");
    if (pCount != nullptr) trace.in("pCount", *pCount);
    if (const int refused = KVS_CheckNetworkInit(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (pResults == nullptr || pCount == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    if (!KVS_IsPinReady()) return trace.result(PEM_ERROR_SIM_NOT_READY);

    auto list = std::make_unique<AT_COPS_LIST_T>();
    {
        SearchingScope searching;
        const auto noPasses = holdOffPasses();
        if (COPS_Test(list.get()) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    }
    // The mode and format lists that end the answer come out with status 0
    // or no code, and so do unknown networks: they are left out, and the
    // caller's rows fill up from the others.
    const auto rows = static_cast<std::size_t>(std::clamp(list->count, 0, AT_COPS_LIST_MAX));
    u32 written = 0;
    for (std::size_t i = 0; i < rows && written < *pCount; ++i) {
        const AT_COPS_ITEM_T& item = list->items[i];
        if (item.status == 0 || item.numeric[0] == '\0') continue;
        pResults[written++] = rowOf(item);
    }
    *pCount = written;
    trace.out("pCount", written);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_SetNetworkRegistrationMode(s32 mode, const char* pCode, s32 Status, s32 dwAcT)
{
    pem::log::Trace trace("KVS_SetNetworkRegistrationMode");
    trace.in("mode", mode);
    trace.in("pCode", pCode);
    trace.in("Status", Status);
    trace.in("dwAcT", dwAcT);
    if (const int refused = KVS_CheckNetworkInit(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    // Automatic selection is the modem's own choice again (AT+COPS=0); the preferred
    // radio mode the user chose stays as it is.
    if (mode == 0) {
        RefreshPause pause;
        return trace.result(COPS_SetAutomatic());
    }
    if (pCode == nullptr || mode < 0) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    if (mode == 3 || mode == 4) return trace.result(PEM_ERROR_NOT_SUPPORTED);
    // A numeric code of 1 to 63 digits, checked before the refresh stops.
    if (pem::at::exec::checkDigits(pCode, kOperatorCodeMax) != PEM_ERROR_SUCCESS)
        return trace.result(PEM_ERROR_INVALID_PARAMETER);

    _KV_COPS_PARA_T cops{};
    cops.mode = mode == 1 || mode == 2 ? mode : 0;
    cops.format = kCopsNumeric;
    std::strncpy(cops.oper, pCode, kOperatorCodeMax);
    cops.accessTechnology = dwAcT;

    RefreshPause pause;
    return trace.result(COPS_Set(&cops));
}

/*
 * Runs the provider name step from SIM read to published record. _GetSpnInfo fills a fresh record
 * through the two refreshers, stores it as the SIM cache, applies the display rule and then
 * publishes the result, which KVS_GetSpnInfo hands out. Each refresher has its own flag, so a
 * failed read of one file is tried again on the next pass while the other comes from the cache.
 * resetSpnState clears cache and flags together, which makes the next pass read the SIM again.
 */
#include "services/SpnService.h"

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <new>
#include <optional>
#include <string>

#include "Public/KVS_State.h"
#include "Public/KV_LOG.h"
#include "pem/PemErrors.h"
#include "pem/PemSimAccess.h"
#include "services/Device_Management_Service.h"
#include "services/NetworkCache.h"
#include "services/NetworkConfig.h"
#include "services/Network_Access_Service.h"
#include "services/TextOut.h"

namespace pem::services::network {

namespace {

constexpr s32 kReadBinary = 176;
constexpr u32 kResponseSize = 160;

Guarded<_KV_SPN_INFO_T> g_SpnConfig; // SIM data as last read: display condition, not yet the status
Guarded<_KV_SPN_INFO_T> g_SpnInfo;   // the published record
std::atomic<int> g_IsReadSpnAlways{0};
std::atomic<u8> g_GetSPNOK{0};
std::atomic<u8> g_GetFriendOperlistOK{0};

// READ BINARY of a SIM file through the restricted SIM access service: the
// response text (status words not looked at), or nothing when the access failed.
std::optional<std::string> readSimFile(s32 fileId, s32 bytes)
{
    // The response text lies directly behind the fixed record, so both share one buffer, aligned
    // for the record and zeroed so that the text is terminated.
    alignas(_AT_CRSM_RES_T) unsigned char storage[sizeof(_AT_CRSM_RES_T) + kResponseSize] = {};
    auto* result = new (storage) _AT_CRSM_RES_T{};
    _AT_CRSM_PARA_T request{};
    request.command = kReadBinary;
    request.fileId = fileId;
    request.p3 = bytes;
    request.pResult = result;
    if (KVS_GetSPNInfo(request) != PEM_ERROR_SUCCESS) return std::nullopt;
    // Copied into a string because the buffer ends with this function.
    return std::string(bufferText(result->response, kResponseSize - 1));
}

bool cachedOnly(const std::atomic<u8>& readOk) { return readOk == 1 && g_IsReadSpnAlways == 0; }

} // namespace

void resetSpnState(bool readConfig)
{
    g_SpnConfig.set({});
    g_GetFriendOperlistOK = 0;
    g_GetSPNOK = 0;
    if (readConfig) g_IsReadSpnAlways = readSpnAlways() ? 1 : 0;
}

int _RefreshFriendlyOperatorList(_KV_SPN_INFO_T& record)
{
    if (cachedOnly(g_GetFriendOperlistOK)) {
        const _KV_SPN_INFO_T cached = g_SpnConfig.get();
        record.plmnCount = cached.plmnCount;
        std::copy(std::begin(cached.plmnList), std::end(cached.plmnList), std::begin(record.plmnList));
        return 1;
    }
    const auto response = readSimFile(kEfSpdi, kSpdiReadBytes);
    if (!response) return 0;
    // Set once the access succeeds, before parsing, so a file without a usable list also counts as
    // read and is not asked for again.
    g_GetFriendOperlistOK = 1;
    readProviderPlmnList(*response, record);
    return 1;
}

int _RefreshSpnConfig(_KV_SPN_INFO_T& record)
{
    if (cachedOnly(g_GetSPNOK)) {
        // Only the condition and the name are taken over, leaving the PLMN fields that the other
        // refresher put into the same record.
        const _KV_SPN_INFO_T cached = g_SpnConfig.get();
        record.spnStatus = cached.spnStatus;
        std::wmemcpy(record.spnName, cached.spnName, KV_SPN_NAME_SIZE);
        return 1;
    }
    const auto response = readSimFile(kEfSpn, kSpnReadBytes);
    if (!response) return 0;
    g_GetSPNOK = 1;
    readProviderName(*response, record);
    return 1;
}

bool IsPresetMccMnc() { return presetListHolds(presetMccMnc(), g_ZdonInfo.get()); }

void _ProcessSpnRule(_KV_SPN_INFO_T& record)
{
    // Without a name the status does not depend on home or away, so the configuration and the
    // operator cache are not consulted.
    if (record.spnName[0] == L'\0') {
        applyDisplayRule(record, false);
        return;
    }
    // The preset list is searched only when the configuration lets it judge roaming; otherwise the
    // codes and the SIM list decide.
    const bool presetHome = judgeRoamByPresetList() && IsPresetMccMnc();
    applyDisplayRule(record, isHomeNetwork(presetHome, g_ZdonInfo.get(), record));
}

void _GetSpnInfo()
{
    _KV_SPN_INFO_T record{};
    _RefreshFriendlyOperatorList(record);
    _RefreshSpnConfig(record);
    // Must come before the rule, which replaces the condition in spnStatus. Caching the record
    // afterwards would feed a finished status into the rule on the next pass.
    g_SpnConfig.set(record);
    _ProcessSpnRule(record);
    g_SpnInfo.set(record);
}

} // namespace pem::services::network

int KVS_GetSpnInfo(s32* pSpnStatus, u8 spnSize, wchar_t* pSpnName)
{
    pem::log::Trace trace("KVS_GetSpnInfo");
    trace.in("spnSize", spnSize);
    if (const int refused = KVS_CheckNetworkInit(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (pSpnStatus == nullptr || pSpnName == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    // Working on one copy keeps status and name from the same pass, even if a refresh publishes
    // meanwhile.
    const _KV_SPN_INFO_T published = pem::services::network::g_SpnInfo.get();
    *pSpnStatus = published.spnStatus;
    const std::size_t length = wcsnlen(published.spnName, KV_SPN_NAME_SIZE - 1);
    // The terminator needs a place too, so a name of 10 characters requires spnSize of at least
    // 11. With less, pSpnName is left untouched, while the status is still delivered and the call
    // succeeds.
    if (length < spnSize) {
        std::wmemcpy(pSpnName, published.spnName, length);
        pSpnName[length] = L'\0';
    }
    trace.out("pSpnStatus", *pSpnStatus);
    return trace.result(PEM_ERROR_SUCCESS);
}

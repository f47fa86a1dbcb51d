// KVS_InitNetWorkService / KVS_UninitNetWorkService, the refresh's pace and a
// pass on the caller's thread.
#include "services/NetworkLifecycle.h"

#include <cstdint>
#include <mutex>

#include "Public/KVS_State.h"
#include "Public/KV_LOG.h"
#include "at/transport/LonePass.h"
#include "pem/PemErrors.h"
#include "services/NetworkCache.h"
#include "services/NetworkRefresh.h"
#include "services/Network_Access_Service.h"
#include "services/RefreshThread.h"
#include "services/NetworkTiming.h"
#include "services/SpnService.h"

namespace pem::services::network {

namespace {
// Serialises init, uninit and the restart after a manual registration.
std::mutex g_lifecycle;
} // namespace

RefreshPause::RefreshPause()
{
    std::lock_guard lock(g_lifecycle);
    _NetWorkInfo_CancelThread();
}

RefreshPause::~RefreshPause()
{
    std::lock_guard lock(g_lifecycle);
    if (KVS_IsNetworkInit()) _NetWorkInfo_CreateThread();
}

} // namespace pem::services::network

using namespace pem::services::network;

int KVS_InitNetWorkService(void)
{
    pem::log::Trace trace("KVS_InitNetWorkService");
    std::lock_guard lock(g_lifecycle);
    if (!KVS_IsDeviceOnline()) return trace.result(PEM_ERROR_DEVICE_NOT_ONLINE);
    if (KVS_IsNetworkInit()) return trace.result(PEM_ERROR_INITIALIZED);
    resetSpnState(true);
    armPassLine();
    g_CregNoticeMode = 0; // a new session starts with the modem's notices off
    KVS_SetNetworkInit(1);
    // The first pass on the caller's thread: the getters see filled values
    // as soon as this returns.
    _GetNetworkInfo();
    if (!_NetWorkInfo_CreateThread()) {
        KVS_SetNetworkInit(0);
        return trace.result(PEM_ERROR_FALSE);
    }
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_UninitNetWorkService(void)
{
    pem::log::Trace trace("KVS_UninitNetWorkService");
    std::lock_guard lock(g_lifecycle);
    if (!KVS_IsNetworkInit()) return trace.result(PEM_ERROR_NOT_INITIALIZED);
    _NetWorkInfo_CancelThread();
    KVS_SetNetworkInit(0);
    resetSpnState(false);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_SetNetworkRefreshInterval(u32 milliseconds)
{
    pem::log::Trace trace("KVS_SetNetworkRefreshInterval");
    trace.in("milliseconds", milliseconds);
    NetworkTiming timing;
    if (milliseconds == KV_NETWORK_REFRESH_NONE) {
        timing.periodic = false;
    } else if (milliseconds != 0) {
        const auto tick = static_cast<std::uint64_t>(timing.tick.count());
        timing.ticksPerPass = static_cast<u32>((std::uint64_t{milliseconds} + tick - 1) / tick);
    }
    setNetworkTiming(timing);
    _NetWorkInfo_Repace();
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_RefreshNetworkInfo(void)
{
    pem::log::Trace trace("KVS_RefreshNetworkInfo");
    if (const int refused = KVS_CheckNetworkInit(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    // A scan holds the passes off for up to 180 s: the caller is not kept waiting.
    if (g_IsSearching != 0) return trace.result(PEM_ERROR_FALSE);
    const pem::at::LonePass lone;
    _GetNetworkInfoNow();
    return trace.result(PEM_ERROR_SUCCESS);
}

// KVS_InitNetWorkService / KVS_UninitNetWorkService.
#include "services/NetworkLifecycle.h"

#include <mutex>

#include "Public/KVS_State.h"
#include "Public/KV_LOG.h"
#include "pem/PemErrors.h"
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
    if (milliseconds != 0) {
        const auto tick = static_cast<u32>(timing.tick.count());
        timing.ticksPerPass = (milliseconds + tick - 1) / tick;
    }
    setNetworkTiming(timing);
    _NetWorkInfo_Repace();
    return trace.result(PEM_ERROR_SUCCESS);
}

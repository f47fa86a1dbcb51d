#include "services/RefreshThread.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>

#include "Public/KV_LOG.h"
#include "at/transport/LonePass.h"
#include "services/NetworkCache.h"
#include "services/NetworkRefresh.h"
#include "services/NetworkTiming.h"

namespace pem::services::network {

namespace {

// A change of the pace wakes the thread's wait.
std::mutex g_paceLock;
std::condition_variable_any g_paceWake;
std::uint64_t g_paceChanges = 0;

// Sleeps until a pass interval has passed since the last pass (or until the
// stop), then runs a pass unless an operator scan runs. The first pass comes
// one interval after the start: the initialisation has just made its own. A
// pass of another caller meanwhile moves the due time; a pace that is not
// periodic leaves the thread asleep until the pace changes.
void _RefreshNetWorkInfoThread(std::stop_token stop)
{
    ::pthread_setname_np(::pthread_self(), "pem-net-refresh");
    auto lastPass = std::chrono::steady_clock::now();
    for (;;) {
        {
            std::unique_lock lock(g_paceLock);
            for (;;) {
                const NetworkTiming timing = networkTiming();
                const std::uint64_t seen = g_paceChanges;
                const auto repaced = [&] { return g_paceChanges != seen; };
                if (!timing.periodic) {
                    g_paceWake.wait(lock, stop, repaced);
                    if (stop.stop_requested()) return;
                    continue;
                }
                const auto due = [&] { return std::max(lastPass, lastPassEnd()) + timing.tick * timing.ticksPerPass; };
                if (g_paceWake.wait_until(lock, stop, due(), repaced)) continue;
                if (stop.stop_requested()) return;
                if (std::chrono::steady_clock::now() >= due()) break;
            }
        }
        lastPass = std::chrono::steady_clock::now();
        if (g_IsSearching != 0) continue;
        const pem::at::LonePass lone;
        _GetNetworkInfo(stop);
        lastPass = std::chrono::steady_clock::now();
    }
}

class RefreshThread {
public:
    bool start()
    {
        std::lock_guard lock(control_);
        if (thread_.joinable()) return true;
        try {
            thread_ = std::jthread(_RefreshNetWorkInfoThread);
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

    void stop()
    {
        std::lock_guard lock(control_);
        if (!thread_.joinable()) return;
        thread_.request_stop();
        thread_.join();
    }

private:
    std::mutex control_;
    std::jthread thread_;
};

RefreshThread& refreshThread()
{
    static RefreshThread thread;
    return thread;
}

} // namespace

int _NetWorkInfo_CreateThread()
{
    if (!refreshThread().start()) {
        KVLOG_OUTPUTERROR("NetWorkInfo::NetWorkInfo_CreateThread failed");
        return 0;
    }
    KVLOG_OUTPUTINFO("NetWorkInfo::NetWorkInfo_CreateThread");
    return 1;
}

void _NetWorkInfo_Repace()
{
    {
        std::lock_guard lock(g_paceLock);
        ++g_paceChanges;
    }
    g_paceWake.notify_all();
}

int _NetWorkInfo_CancelThread()
{
    refreshThread().stop();
    KVLOG_OUTPUTINFO("NetWorkInfo::NetWorkInfo_CancelThread");
    return 1;
}

} // namespace pem::services::network

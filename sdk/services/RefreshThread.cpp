#include "services/RefreshThread.h"

#include <condition_variable>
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

// Sleeps a whole pass interval (or until the stop), then runs a pass unless an
// operator scan runs. The first pass comes one interval after the start: the
// initialisation has just made its own.
void _RefreshNetWorkInfoThread(std::stop_token stop)
{
    ::pthread_setname_np(::pthread_self(), "pem-net-refresh");
    std::mutex mutex;
    std::condition_variable_any wake;
    for (;;) {
        const NetworkTiming timing = networkTiming();
        {
            std::unique_lock lock(mutex);
            wake.wait_for(lock, stop, timing.tick * timing.ticksPerPass, [] { return false; });
        }
        if (stop.stop_requested()) return;
        if (g_IsSearching != 0) continue;
        const pem::at::LonePass lone;
        _GetNetworkInfo(stop);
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

int _NetWorkInfo_CancelThread()
{
    refreshThread().stop();
    KVLOG_OUTPUTINFO("NetWorkInfo::NetWorkInfo_CancelThread");
    return 1;
}

} // namespace pem::services::network

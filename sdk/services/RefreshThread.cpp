#include "services/RefreshThread.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "Public/KV_LOG.h"
#include "services/NetworkCache.h"
#include "services/NetworkRefresh.h"
#include "services/NetworkTiming.h"

namespace pem::services::network {

namespace {

// Ticks since the library was loaded.
std::atomic<u32> times{0};

void _RefreshNetWorkInfoThread(std::stop_token stop)
{
    std::mutex mutex;
    std::condition_variable_any wake;
    while (!stop.stop_requested()) {
        const NetworkTiming timing = networkTiming();
        if (times % timing.ticksPerPass == 0 && g_IsSearching == 0) _GetNetworkInfo(stop);
        ++times;
        std::unique_lock lock(mutex);
        wake.wait_for(lock, stop, timing.tick, [] { return false; });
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

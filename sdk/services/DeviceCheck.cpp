// The device check thread: closes the open device once the modem's AT port
// has been missing for three checks in a row. While nothing is to be counted
// (the port is there, or no device is open) and the port monitor runs, the
// thread sleeps until the monitor finds other ports, so a modem at rest costs
// no wake-up a second.
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "Public/KVS_State.h"
#include "ports/AtPortManager.h"
#include "services/General_Api.h"
#include "services/ServiceTiming.h"

namespace {

constexpr int kMissingChecks = 3;
// A thread waiting for a change of the ports still checks once a minute.
constexpr std::chrono::milliseconds kQuietCheckPause{60000};

class DeviceCheck {
public:
    ~DeviceCheck() { stop(); }

    bool start()
    {
        std::lock_guard lock(controlMutex_);
        if (thread_.joinable()) return true;
        {
            std::lock_guard state(stateMutex_);
            stopping_ = false;
            noDeviceChecks_ = 0;
            portsChanged_ = false;
        }
        pem::ports::setPortChangeListener([this] { portsChanged(); });
        try {
            thread_ = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            return false; // no thread to be had: reported, not thrown through the C interface
        }
        return true;
    }

    bool stop()
    {
        std::lock_guard lock(controlMutex_);
        if (!thread_.joinable()) return false;
        {
            std::lock_guard state(stateMutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
        pem::ports::setPortChangeListener(nullptr);
        return true;
    }

private:
    void portsChanged()
    {
        {
            std::lock_guard state(stateMutex_);
            portsChanged_ = true;
        }
        wake_.notify_all();
    }

    void run()
    {
        std::unique_lock state(stateMutex_);
        bool quiet = false; // nothing to count: wait for the ports to change
        for (;;) {
            if (quiet)
                wake_.wait_for(state, kQuietCheckPause, [this] { return stopping_ || portsChanged_; });
            else
                wake_.wait_for(state, pem::services::serviceTiming().deviceCheckInterval, [this] { return stopping_; });
            if (stopping_) break;
            portsChanged_ = false;
            state.unlock();
            const bool present = PortMonit_GetAtPortCount() > 0;
            const bool opened = KVS_IsDeviceOpened();
            const bool told = PortMonit_IsPortMonitorOpened() != 0;
            state.lock();
            quiet = told && (present || !opened);
            if (present) {
                noDeviceChecks_ = 0;
            } else if (++noDeviceChecks_ >= kMissingChecks) {
                noDeviceChecks_ = 0;
                state.unlock();
                if (KVS_IsDeviceOpened()) KVS_CloseDevice();
                state.lock();
            }
        }
    }

    std::mutex controlMutex_; // start and stop
    std::mutex stateMutex_;   // the flag and the counter
    std::condition_variable wake_;
    bool stopping_ = false;
    bool portsChanged_ = false; // the port monitor found other ports since the last check
    int noDeviceChecks_ = 0;    // checks in a row that found no AT port
    std::thread thread_;
};

DeviceCheck& deviceCheck()
{
    static DeviceCheck check;
    return check;
}

} // namespace

int _CheckDevice_CreateThread(void)
{
    const bool monitor = PortMonit_OpenPortMonitor() == 1;
    const bool check = deviceCheck().start();
    return monitor && check ? 1 : 0;
}

int _CheckDevice_CancelThread(void)
{
    const bool stopped = deviceCheck().stop();
    PortMonit_ClosePortMonitor();
    return stopped ? 1 : 0;
}

#include "at/transport/AtTransaction.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

#include "Public/KV_LOG.h"
#include "Public/KivSemaphore.h"
#include "at/transport/AtChannel.h"
#include "at/transport/AtTransportTiming.h"
#include "at/transport/ChannelLock.h"
#include "pem/PemErrors.h"
#include "ports/AtPortManager.h"

namespace pem::at {
namespace {

using Clock = std::chrono::steady_clock;

// The semaphore a transaction waits on, owned for its duration.
class WaitSemaphore {
public:
    WaitSemaphore() { kiv_sem_init(&handle_, 0, 0); }
    ~WaitSemaphore()
    {
        if (handle_ != nullptr) kiv_sem_destroy(&handle_);
    }
    WaitSemaphore(const WaitSemaphore&) = delete;
    WaitSemaphore& operator=(const WaitSemaphore&) = delete;

    KivSemHandle get() const { return handle_; }

    // Waits at most `slice`; true when it was posted.
    bool waitFor(std::chrono::milliseconds slice) const
    {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        const long long us = now.tv_nsec / 1000 + std::chrono::microseconds(slice).count();
        return kiv_sem_timedwait(handle_, now.tv_sec + static_cast<long>(us / 1000000), static_cast<long>(us % 1000000)) == 0;
    }

private:
    KivSemHandle handle_ = nullptr;
};

enum class WaitEnd { Delivered, Broken, Cancelled, TimedOut, PortMissing };

WaitEnd waitForFinal(const std::string& portName, const WaitSemaphore& semaphore, std::uint64_t generation,
                     Clock::time_point deadline, const std::function<bool()>& cancelled,
                     const TransportTiming& timing)
{
    AtChannel& channel = AtChannel::instance();
    int missing = 0;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        semaphore.waitFor(std::clamp(left, std::chrono::milliseconds(0), timing.slice));
        const AtChannel::WaitState state = channel.waitState(generation);
        if (state.delivered) return WaitEnd::Delivered;
        if (state.broken) return WaitEnd::Broken;
        if (cancelled()) return WaitEnd::Cancelled;
        if (Clock::now() >= deadline) return WaitEnd::TimedOut;
        if (PortMonit_IsPortExists(portName.c_str(), 0) == 0 && ++missing >= timing.nodeMissingLimit) {
            return WaitEnd::PortMissing;
        }
    }
}

const char* endText(WaitEnd end)
{
    switch (end) {
    case WaitEnd::Delivered: return "answered";
    case WaitEnd::Broken: return "port closed or gone";
    case WaitEnd::Cancelled: return "cancelled";
    case WaitEnd::TimedOut: return "no answer in time";
    case WaitEnd::PortMissing: return "port node missing";
    }
    return "";
}

} // namespace

int runTransaction(const std::string& portName, AT_CMD_T& command, AT_RES_T* response, u32 timeOutSeconds,
                   TransactionControl& control)
{
    const TransportTiming timing = transportTiming();
    const Clock::time_point deadline = Clock::now() + timing.second * timeOutSeconds;
    const std::uint64_t cancelsAtStart = control.cancels.load();
    const std::function<bool()> cancelled = [&control, cancelsAtStart] {
        return control.cancels.load() != cancelsAtStart;
    };
    // The wait for the channel counts against the time-out.
    const std::optional<ChannelLock> lock = ChannelLock::acquire(kAtChannelLockPath, deadline, cancelled);
    if (!lock) {
        KVLOG_Interface(KVLOG_TYPE_DATACARD, KVLOG_LEVEL_ERROR, "AT %u: channel busy until the time-out or cancelled",
                        command.id);
        return PEM_ERROR_FALSE;
    }

    WaitSemaphore semaphore;
    if (semaphore.get() == nullptr) return PEM_ERROR_FALSE;
    command.semaphore = semaphore.get();
    command.response = response;
    if (response != nullptr) response->kind = AT_KIND_NONE;

    AtChannel& channel = AtChannel::instance();
    std::uint64_t generation = 0;
    int rc = channel.send(command, &generation);
    if (rc == PEM_ERROR_SUCCESS) {
        const WaitEnd end = waitForFinal(portName, semaphore, generation, deadline, cancelled, timing);
        // From here on a late answer finds no records to fill.
        const bool delivered = channel.finish(generation);
        if (delivered || end == WaitEnd::Delivered) {
            rc = PEM_ERROR_SUCCESS;
        } else if (end == WaitEnd::Cancelled || end == WaitEnd::TimedOut) {
            rc = response != nullptr && response->kind == AT_KIND_OK ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE;
        } else {
            rc = PEM_ERROR_FALSE;
        }
        if (!delivered && end != WaitEnd::Delivered) {
            KVLOG_Interface(KVLOG_TYPE_DATACARD, KVLOG_LEVEL_WARNING, "AT %u (time-out %u s): %s", command.id,
                            timeOutSeconds, endText(end));
        }
    }
    command.semaphore = nullptr;
    return rc;
}

} // namespace pem::at

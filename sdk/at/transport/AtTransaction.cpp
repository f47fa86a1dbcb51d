#include "at/transport/AtTransaction.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>

#include "Public/KV_LOG.h"
#include "at/transport/AtTransportTiming.h"
#include "at/transport/RetryWatch.h"
#include "at/transport/ChannelLock.h"
#include "pem/PemErrors.h"

namespace pem::at {
namespace {

using Clock = AtChannel::Clock;
using End = AtChannel::End;

const char* endText(End end)
{
    switch (end) {
    case End::Answered: return "answered";
    case End::Written: return "written";
    case End::BadCommand: return "line cannot be built";
    case End::Closed: return "channel closed";
    case End::WriteFailed: return "write failed";
    case End::Broken: return "port gone";
    case End::Cancelled: return "cancelled";
    case End::TimedOut: return "no answer in time";
    }
    return "";
}

// The hold of the calling thread; null when it holds none.
thread_local const ChannelHold* t_hold = nullptr;

// The AT channel's lock file, kept once it is mapped (its path never
// changes), so a transaction takes the lock without looking the path up.
ChannelLock::Channel* atChannelLock()
{
    static std::atomic<ChannelLock::Channel*> mapped{nullptr};
    ChannelLock::Channel* channel = mapped.load(std::memory_order_acquire);
    if (channel == nullptr) [[unlikely]] {
        channel = ChannelLock::channel(kAtChannelLockPath);
        mapped.store(channel, std::memory_order_release);
    }
    return channel;
}

} // namespace

ChannelHold::ChannelHold(u32 timeOutSeconds)
{
    if (t_hold != nullptr) {
        held_ = true;
        return;
    }
    const Clock::time_point deadline = Clock::now() + transportTiming().second * timeOutSeconds;
    const std::uint64_t cancelsAtStart = cancelsSoFar();
    lock_ = ChannelLock::acquire(atChannelLock(), deadline,
                                 [cancelsAtStart] { return cancelsSoFar() != cancelsAtStart; });
    held_ = lock_.has_value();
    if (held_) t_hold = this;
}

ChannelHold::~ChannelHold()
{
    if (t_hold == this) t_hold = nullptr;
}

bool channelHeldHere() { return t_hold != nullptr; }

namespace {

// The rare ends of a transaction, out of its way: the channel not had in
// time (or the caller gone first), and every end but an answer.
[[gnu::cold, gnu::noinline]] int channelNotHad(const AT_CMD_T& command)
{
    // A lock file that cannot be set up is told as it is, not as a busy channel.
    if (atChannelLock() == nullptr) {
        KVLOG_Interface(KVLOG_TYPE_DATACARD, KVLOG_LEVEL_ERROR, "AT %u: %s", command.id,
                        ChannelLock::setupFailure().c_str());
        return PEM_ERROR_FALSE;
    }
    KVLOG_Interface(KVLOG_TYPE_DATACARD, KVLOG_LEVEL_ERROR, "AT %u: channel busy until the time-out, or cancelled",
                    command.id);
    return PEM_ERROR_FALSE;
}

[[gnu::cold, gnu::noinline]] int unanswered(const AT_CMD_T& command, const AT_RES_T* response, u32 timeOutSeconds,
                                            End end)
{
    KVLOG_Interface(KVLOG_TYPE_DATACARD, KVLOG_LEVEL_WARNING, "AT %u (time-out %u s): %s", command.id, timeOutSeconds,
                    endText(end));
    if (end == End::BadCommand) return PEM_ERROR_BK_FAIL;
    // An OK already stored counts, as when the answer came just in time.
    const bool okStored = response != nullptr && response->kind == AT_KIND_OK;
    return (end == End::Cancelled || end == End::TimedOut) && okStored ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE;
}

} // namespace

int runTransaction(AT_CMD_T& command, AT_RES_T* response, u32 timeOutSeconds, TransactionControl& control)
{
    const TransportTiming timing = transportTiming();
    const Clock::duration timeOut = timing.second * timeOutSeconds;
    Clock::time_point answerBy = Clock::now() + timeOut;
    const std::uint64_t cancelsAtStart = control.cancels.load();
    const auto cancelled = [&control, cancelsAtStart] { return control.cancels.load() != cancelsAtStart; };
    // The wait for the channel ends at the time-out. Inside a hold of this
    // thread the channel is ours already.
    std::optional<ChannelLock> lock;
    bool waited = false;
    if (!channelHeldHere()) [[likely]] {
        lock = ChannelLock::acquire(atChannelLock(), answerBy, cancelled, &waited);
        if (!lock) [[unlikely]] return channelNotHad(command);
        // A command that had to wait for the channel still gets its whole time
        // for the answer: a caller that got the channel at the end of its wait
        // (behind a slow read of the SIM) is not failed for the modem's sake.
        if (waited) [[unlikely]] answerBy = std::max(answerBy, Clock::now() + timeOut);
    }
    command.semaphore = nullptr;
    command.response = response;
    if (response != nullptr) [[likely]] response->kind = AT_KIND_NONE;

    const End end = AtChannel::instance().exchange(command, response, answerBy, cancelled, false,
                                                   timing.second * timing.lateAnswerSeconds);
    if (end == End::Answered) [[likely]] return PEM_ERROR_SUCCESS;
    return unanswered(command, response, timeOutSeconds, end);
}

int sendDetached(const AT_CMD_T& command, u32 inFlightSeconds, AtChannel::End* endOut)
{
    const TransportTiming timing = transportTiming();
    const Clock::time_point deadline = Clock::now() + timing.second * inFlightSeconds;
    const bool inHold = channelHeldHere();
    const std::optional<ChannelLock> lock = inHold ? std::nullopt : ChannelLock::acquire(atChannelLock(), deadline);
    // Once it has the channel, it waits for a command in flight as long as
    // that one's own time-out allows.
    const End end = lock || inHold ? AtChannel::instance().exchange(command, nullptr, Clock::time_point::max(), {}, true,
                                                          timing.second * inFlightSeconds)
                         : End::TimedOut;
    if (endOut != nullptr) *endOut = end;
    if (end == End::Written) return PEM_ERROR_SUCCESS;
    KVLOG_Interface(KVLOG_TYPE_DATACARD, KVLOG_LEVEL_WARNING, "AT %u not sent: %s", command.id, endText(end));
    return end == End::BadCommand ? PEM_ERROR_BK_FAIL : PEM_ERROR_FALSE;
}

} // namespace pem::at

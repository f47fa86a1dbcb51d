/*
 * Runs dial-up sessions on a monitor thread: installs the pppd files, starts pppd, follows the
 * link and cleans up afterwards. The command word obj_.rasCommand drives a state machine:
 * connect() and disconnect() set it under mutex_, and run() passes it to step(), which does the
 * slow work and moves it on through transition(). Whether pppd runs and whether the link marker
 * file exists tell detectState() how the link stands. mutex_ orders the state changes, stopMutex_
 * guards the stop flag and meterMutex_ the traffic meter.
 */
#include "dataconn/DialupMonitor.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "Public/KV_LOG.h"
#include "dataconn/PppConfigFiles.h"
#include "dataconn/PppdOrphan.h"
#include "dataconn/SessionStates.h"
#include "pem/PemSysPath.h"

namespace pem::dataconn {

namespace {

void trace(const char* text)
{
    KV_log(KVLOG_FILE_DATACARD, KVLOG_LEVEL_INFO, text);
}

bool linkMarkerExists()
{
    return ::access(sysPath(kLinkMarkerFile).c_str(), F_OK) == 0;
}

void removeLinkMarker()
{
    ::unlink(sysPath(kLinkMarkerFile).c_str());
}

} // namespace

// Non-blocking, so that the read in awaitLinkEvent() returns at once when pppd's end, and not
// wake(), ended the wait.
DialupMonitor::DialupMonitor(ConnectObj& obj) : obj_(obj), wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

DialupMonitor::~DialupMonitor()
{
    stop();
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
}

void DialupMonitor::wake()
{
    if (wakeFd_ >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
    }
}

bool DialupMonitor::awaitLinkEvent(const DialupTiming& timing)
{
    // A descriptor that turns readable when pppd ends; one per wait (waits end
    // only on events), so no descriptor outlives the child it follows.
    const int pidFd = wakeFd_ >= 0 && pppd_.pid() > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, pppd_.pid(), 0)) : -1;
    // No pppd or no pidfd: fall back to checking once per tick.
    if (pidFd < 0)
        return pause(timing.tick);
    // The poll has no timeout, so whoever changes the command of a connected session must call
    // wake(), as disconnect() does.
    pollfd fds[2] = {{pidFd, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    while (::poll(fds, 2, -1) < 0 && errno == EINTR) {
    }
    ::close(pidFd);
    // Reading resets the counter; left set, it would make the next poll return at once.
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = ::read(wakeFd_, &count, sizeof count);
    return !stopRequestedNow();
}

bool DialupMonitor::connect()
{
    // The whole start runs under mutex_, so two callers never race on thread_.
    std::lock_guard lock(mutex_);
    if (!beginSession())
        return false;
    if (thread_.joinable() && !threadEnded_) {
        // The previous session's thread has reported its end but not yet
        // ended; it may be waiting for a state callback that connects again,
        // on its own thread or on one that holds what the callback needs.
        // Joining it here could wait forever: it carries on with the new
        // session instead.
        restartRequested_ = true;
        return true;
    }
    if (thread_.joinable())
        thread_.join(); // ended: it takes no lock any more
    {
        std::lock_guard stopLock(stopMutex_);
        stopRequested_ = false;
    }
    try {
        thread_ = std::thread(&DialupMonitor::run, this);
    } catch (const std::system_error&) {
        // Undoes beginSession(); otherwise later connect() calls would be refused as already
        // connecting.
        obj_.rasCommand = RAS_IDLE;
        obj_.connectionState = CONNECTION_STATE_DISCONNECTED;
        return false;
    }
    // Set while mutex_ is still held: run() needs that lock to set it true, so the end of a very
    // short-lived thread cannot be overwritten here.
    threadEnded_ = false;
    return true;
}

bool DialupMonitor::beginSession()
{
    if (obj_.connectionState != CONNECTION_STATE_DISCONNECTED)
        return false;
    obj_.rasCommand = RAS_TOCONNECT;
    obj_.connectionState = CONNECTION_STATE_CONNECTING;
    return true;
}

void DialupMonitor::disconnect()
{
    std::lock_guard lock(mutex_);
    const u32 state = obj_.connectionState;
    if (state == CONNECTION_STATE_CONNECTING || state == CONNECTION_STATE_CONNECTED) {
        // State and command are set before wake(), since run() reads the command again after its
        // wait.
        obj_.connectionState = CONNECTION_STATE_DISCONNECTING;
        obj_.rasCommand = RAS_TODISCONNECT;
        wake();
    }
}

void DialupMonitor::stop()
{
    {
        // Setting the flag under the lock keeps the notification from falling between pause()'s
        // test and its sleep.
        std::lock_guard lock(stopMutex_);
        stopRequested_ = true;
    }
    stopSignal_.notify_all();
    wake();
    // mutex_ is not held here: run() takes it on its way out, and the join would never return.
    if (thread_.joinable())
        thread_.join();
    // A session the thread left unfinished ends here, whether or not its
    // pppd still runs (it may have failed to start, or ended meanwhile).
    const u32 command = obj_.rasCommand;
    if (pppd_.running() || (command != RAS_IDLE && command != RAS_FINISHED)) {
        const DialupTiming timing = dialupTiming();
        pppd_.stop(timing.interruptGrace, timing.terminateGrace);
        notePppdEnded();
        ppp::cleanupAfterDial();
        removeLinkMarker();
    }
}

bool DialupMonitor::pause(std::chrono::milliseconds wait)
{
    std::unique_lock lock(stopMutex_);
    return !stopSignal_.wait_for(lock, wait, [this] { return stopRequested_; });
}

bool DialupMonitor::transition(u32 from, u32 to, std::optional<u32> state)
{
    std::lock_guard lock(mutex_);
    // Moves on only if the command is still the expected one, so a disconnect() made meanwhile is
    // not overwritten.
    if (obj_.rasCommand != from)
        return false;
    obj_.rasCommand = to;
    if (state)
        obj_.connectionState = *state;
    return true;
}

u32 DialupMonitor::detectState(u32 current)
{
    std::lock_guard lock(mutex_);
    // pppd is tested first, so a marker file left behind by an ended pppd does not count as
    // connected.
    if (!pppd_.running())
        return CONNECTION_STATE_DISCONNECTED;
    if (linkMarkerExists())
        return CONNECTION_STATE_CONNECTED;
    return current;
}

void DialupMonitor::run()
{
    markServiceThread();
    for (;;) {
        const DialupTiming timing = dialupTiming();
        const u32 command = obj_.rasCommand;
        const bool goOn = command == RAS_CONNECTED ? awaitLinkEvent(timing) : pause(timing.tick);
        if (goOn && step(obj_.rasCommand, timing))
            continue;
        std::lock_guard lock(mutex_);
        // Decided under the lock that connect() holds: it either finds the thread alive and leaves
        // a restart request, or finds threadEnded_ and starts a new thread. A requested stop drops
        // the restart.
        if (!restartRequested_ || stopRequestedNow()) {
            restartRequested_ = false;
            threadEnded_ = true; // from here on connect() joins instead of handing over
            return;
        }
        restartRequested_ = false; // a new session was asked for: go on with it
    }
}

bool DialupMonitor::stopRequestedNow()
{
    std::lock_guard lock(stopMutex_);
    return stopRequested_;
}

bool DialupMonitor::step(u32 command, const DialupTiming& timing)
{
    switch (command) {
    case RAS_TOCONNECT: {
        trace("Ras monitorThread TOCONNECT");
        // A failed install or start is not ended here: the RAS_CONNECTING step then finds no
        // running pppd and finishes the session.
        if (!ppp::installMyConfigFiles()) {
            trace("Ras monitorThread cannot install the pppd files");
        } else if (!pppd_.start(pppdProgram())) {
            trace("Ras monitorThread cannot start pppd");
        } else {
            notePppdStarted(pppd_.pid());
        }
        {
            std::lock_guard meterLock(meterMutex_);
            // A new meter per session; the cleared time makes the next refreshTraffic() sample
            // without waiting out kTrafficReuse.
            meter_.emplace();
            lastTraffic_ = {};
        }
        if (!pause(timing.afterStart))
            return false;
        // If disconnect() came during the pause, the command is RAS_TODISCONNECT by now, this does
        // nothing, and the next step tears the session down.
        transition(RAS_TOCONNECT, RAS_CONNECTING, CONNECTION_STATE_CONNECTING);
        return true;
    }
    case RAS_CONNECTING: {
        const u32 state = detectState(CONNECTION_STATE_CONNECTING);
        if (state == CONNECTION_STATE_CONNECTED) {
            if (transition(RAS_CONNECTING, RAS_CONNECTED, CONNECTION_STATE_CONNECTED)) {
                trace("Ras monitorThread Connected");
                connectObjNotify(obj_.stateCallback, CONNECTION_STATE_CONNECTED);
            }
        } else if (state == CONNECTION_STATE_DISCONNECTED && transition(RAS_CONNECTING, RAS_FINISHED)) {
            endSession(timing);
            finish();
            return false;
        }
        return true;
    }
    case RAS_CONNECTED: {
        const u32 state = detectState(CONNECTION_STATE_CONNECTED);
        if (state == CONNECTION_STATE_CONNECTED) {
            // Woken with pppd still running and nothing asked: wait again.
        } else if (state == CONNECTION_STATE_DISCONNECTED && transition(RAS_CONNECTED, RAS_FINISHED)) {
            trace("Ras monitorThread link dropped");
            endSession(timing);
            finish();
            return false;
        }
        return true;
    }
    case RAS_TODISCONNECT:
        trace("Ras monitorThread TODISCONNECT");
        endSession(timing);
        transition(RAS_TODISCONNECT, RAS_DISCONNECTING, CONNECTION_STATE_DISCONNECTING);
        return true;
    case RAS_DISCONNECTING:
        if (detectState(CONNECTION_STATE_DISCONNECTING) == CONNECTION_STATE_DISCONNECTED) {
            finish();
            return false;
        }
        return true;
    default:
        trace("Ras monitorThread State Machine Disconnected break!");
        return false;
    }
}

void DialupMonitor::endSession(const DialupTiming& timing)
{
    // pppd is stopped before its files are restored from under it. stop() can cut short the pause
    // at the end, but the cleanup before it still runs.
    pppd_.stop(timing.interruptGrace, timing.terminateGrace);
    notePppdEnded();
    if (!ppp::cleanupAfterDial())
        trace("Ras monitorThread cannot restore the pppd options");
    removeLinkMarker();
    pause(timing.afterStop);
}

void DialupMonitor::finish()
{
    {
        // The lock is gone before the callback runs, because the callback may call connect(),
        // which takes mutex_; called on this thread, it leaves a restart request that run() picks
        // up.
        std::lock_guard lock(mutex_);
        obj_.rasCommand = RAS_FINISHED;
        obj_.connectionState = CONNECTION_STATE_DISCONNECTED;
    }
    trace("Ras monitorThread DisConnected");
    connectObjNotify(obj_.stateCallback, CONNECTION_STATE_DISCONNECTED);
}

void DialupMonitor::refreshTraffic()
{
    if (obj_.connectionState != CONNECTION_STATE_CONNECTED)
        return;
    std::lock_guard meterLock(meterMutex_);
    const auto now = std::chrono::steady_clock::now();
    // Within kTrafficReuse of the last sample the stored figures stand, so queries in quick
    // succession do not each compute a rate over a tiny interval.
    if (!meter_ || (lastTraffic_ != std::chrono::steady_clock::time_point{} && now - lastTraffic_ < kTrafficReuse))
        return;
    lastTraffic_ = now;
    const auto sample = meter_->sample(pem::net::readNetDevCounters(kPppInterface), now);
    // Count and rate are stored under one hold; the lock order is meterMutex_, then dataMutex.
    std::lock_guard lock(obj_.dataMutex);
    obj_.rxTxCount = sample.count;
    obj_.rxTxRate = sample.rate;
}

} // namespace pem::dataconn

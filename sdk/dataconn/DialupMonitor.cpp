#include "dataconn/DialupMonitor.h"

#include <cerrno>
#include <system_error>
#include <unistd.h>

#include "Public/KV_LOG.h"
#include "dataconn/PppConfigFiles.h"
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

DialupMonitor::~DialupMonitor()
{
    stop();
}

bool DialupMonitor::connect()
{
    if (thread_.joinable() && thread_.get_id() == std::this_thread::get_id()) {
        // From a state callback of this monitor: its thread goes on with the
        // new session once the callback returns.
        std::lock_guard lock(mutex_);
        if (!beginSession())
            return false;
        restartRequested_ = true;
        return true;
    }
    {
        std::lock_guard lock(mutex_);
        if (obj_.connectionState != CONNECTION_STATE_DISCONNECTED)
            return false;
    }
    if (thread_.joinable())
        thread_.join(); // the previous session's thread has reported its end
    {
        std::lock_guard lock(mutex_);
        if (!beginSession())
            return false;
    }
    {
        std::lock_guard lock(stopMutex_);
        stopRequested_ = false;
    }
    try {
        thread_ = std::thread(&DialupMonitor::run, this);
    } catch (const std::system_error&) {
        std::lock_guard lock(mutex_);
        obj_.rasCommand = RAS_IDLE;
        obj_.connectionState = CONNECTION_STATE_DISCONNECTED;
        return false;
    }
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
        obj_.connectionState = CONNECTION_STATE_DISCONNECTING;
        obj_.rasCommand = RAS_TODISCONNECT;
    }
}

void DialupMonitor::stop()
{
    {
        std::lock_guard lock(stopMutex_);
        stopRequested_ = true;
    }
    stopSignal_.notify_all();
    if (thread_.joinable())
        thread_.join();
    if (pppd_.running()) {
        const DialupTiming timing = dialupTiming();
        pppd_.stop(timing.interruptGrace, timing.terminateGrace);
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
    if (!pppd_.running())
        return CONNECTION_STATE_DISCONNECTED;
    if (linkMarkerExists())
        return CONNECTION_STATE_CONNECTED;
    return current;
}

void DialupMonitor::run()
{
    for (;;) {
        const DialupTiming timing = dialupTiming();
        if (!pause(timing.tick))
            return;
        if (!step(obj_.rasCommand, timing)) {
            std::lock_guard lock(mutex_);
            if (!restartRequested_)
                return;
            restartRequested_ = false; // a callback connected again
        }
    }
}

bool DialupMonitor::step(u32 command, const DialupTiming& timing)
{
    switch (command) {
    case RAS_TOCONNECT: {
        trace("Ras monitorThread TOCONNECT");
        if (!ppp::installMyConfigFiles()) {
            trace("Ras monitorThread cannot install the pppd files");
        } else if (!pppd_.start(pppdProgram())) {
            trace("Ras monitorThread cannot start pppd");
        }
        meter_.emplace();
        if (!pause(timing.afterStart))
            return false;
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
            sampleTraffic();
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
    pppd_.stop(timing.interruptGrace, timing.terminateGrace);
    if (!ppp::cleanupAfterDial())
        trace("Ras monitorThread cannot restore the pppd options");
    removeLinkMarker();
    pause(timing.afterStop);
}

void DialupMonitor::finish()
{
    {
        std::lock_guard lock(mutex_);
        obj_.rasCommand = RAS_FINISHED;
        obj_.connectionState = CONNECTION_STATE_DISCONNECTED;
    }
    trace("Ras monitorThread DisConnected");
    connectObjNotify(obj_.stateCallback, CONNECTION_STATE_DISCONNECTED);
}

void DialupMonitor::sampleTraffic()
{
    if (!meter_)
        return;
    const auto sample = meter_->sample(kPppInterface);
    std::lock_guard lock(obj_.dataMutex);
    obj_.rxTxCount = sample.count;
    obj_.rxTxRate = sample.rate;
}

} // namespace pem::dataconn

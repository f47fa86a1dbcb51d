#pragma once
// The monitor of one dial-up connection: a thread that, once a tick, acts on
// the object's command word. It installs pppd's files and starts pppd,
// watches the link marker "/etc/ppp/ppp0.lnk" and its own pppd child to learn
// when the link is up or gone, and on request stops pppd and puts the
// system's options back. Every end of a session (requested, failed or
// dropped) restores the options. Once connected it sleeps until pppd ends, a
// disconnect or a stop (a process descriptor of pppd and a wake-up
// descriptor), not on a tick; the ppp0 counters and rates are read when a
// query asks for them (refreshTraffic).
//
// The command word and the connection state change together under one mutex;
// only the transitions to connected and to disconnected reach the state
// callback, from the monitor thread.
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "dataconn/ConnectObj.h"
#include "dataconn/DialupProcess.h"
#include "dataconn/DialupTiming.h"
#include "dataconn/TrafficMeter.h"

namespace pem::dataconn {

// The command word of the monitor (ConnectObj::rasCommand).
enum RasCommand : u32 {
    RAS_IDLE = 0,
    RAS_TOCONNECT = 1,
    RAS_CONNECTING = 2,
    RAS_CONNECTED = 3,
    RAS_TODISCONNECT = 4,
    RAS_DISCONNECTING = 5,
    RAS_FINISHED = 6
};

// The interface pppd brings up and the link marker its scripts keep.
inline constexpr const char* kPppInterface = "ppp0";
inline constexpr const char* kLinkMarkerFile = "/etc/ppp/ppp0.lnk";

class DialupMonitor {
public:
    explicit DialupMonitor(ConnectObj& obj);
    ~DialupMonitor(); // stop()
    DialupMonitor(const DialupMonitor&) = delete;
    DialupMonitor& operator=(const DialupMonitor&) = delete;

    // From state 0: state and command 1, and a new monitor thread (the one of
    // the previous session is joined first once it has ended; while it is
    // still reporting that session's end, as when a state callback connects,
    // it carries on with the new session instead). False in any other state,
    // or when no thread can be started (the state then goes back to 0).
    bool connect();

    // From state 1 or 2: state 3 and command 4. Nothing otherwise.
    void disconnect();

    // Ends the monitor thread and joins it; a session still in progress ends:
    // its pppd is stopped and the system's options are put back. No callback
    // is made.
    void stop();

    // While connected: the ppp0 counters and rates into the object, read from
    // the interface's statistics now unless a read less than kTrafficReuse
    // ago stands (the queries of one refresh ask one after the other). Any
    // thread.
    void refreshTraffic();
    static constexpr std::chrono::milliseconds kTrafficReuse{200};

private:
    void run();
    // State 0: state and command 1, true. mutex_ held.
    bool beginSession();
    // One tick's work for the command; false when the thread is to end.
    bool step(u32 command, const DialupTiming& timing);
    // stop() was called; takes stopMutex_.
    bool stopRequestedNow();
    // Waits, or less when stop() is called; false then.
    bool pause(std::chrono::milliseconds wait);
    // Changes command (and state) only while the command is still `from`.
    bool transition(u32 from, u32 to, std::optional<u32> state = std::nullopt);
    // The connection state the link shows: 2 while pppd runs and the marker
    // exists, 0 once pppd has ended, else `current`.
    u32 detectState(u32 current);
    // pppd stopped, the options restored, the marker removed.
    void endSession(const DialupTiming& timing);
    void finish(); // state 0, command 6, callback with 0
    // Connected: sleeps until pppd ends, wake() or the tick when pppd cannot
    // be waited for by descriptor. False when stop() was called.
    bool awaitLinkEvent(const DialupTiming& timing);
    // Ends awaitLinkEvent (a disconnect, a stop).
    void wake();

    ConnectObj& obj_;
    std::thread thread_;
    std::mutex mutex_; // rasCommand and connectionState transitions, detection
    std::mutex stopMutex_;
    std::condition_variable stopSignal_;
    bool stopRequested_ = false;
    bool restartRequested_ = false; // under mutex_: connect() before the thread ended
    bool threadEnded_ = false;      // under mutex_: thread_ has left run() or is about to
    DialupProcess pppd_; // used by the monitor thread, and by stop() after the join
    int wakeFd_ = -1;    // eventfd: disconnect and stop end the connected wait
    std::mutex meterMutex_;
    std::optional<pem::net::TrafficMeter> meter_; // under meterMutex_
    std::chrono::steady_clock::time_point lastTraffic_{}; // under meterMutex_
};

} // namespace pem::dataconn

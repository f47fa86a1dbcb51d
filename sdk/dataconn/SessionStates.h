#pragma once
// The IPv4 and IPv6 session states of the data service and their reports to
// the registered session-state callbacks. Reports come from the state
// thread, the connection objects' monitor threads and the callers' threads.
// They are queued in order and delivered one at a time, never while the
// reporting thread holds a lock of the data service: a callback may start,
// stop or uninitialise the service.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include "pem/PemData.h"

namespace pem::dataconn {

enum class IpFamily { V4, V6 };

// Session state of a connection state (0..3); any other value keeps previous.
u32 sessionStateOf(u32 connectionState, u32 previous);

class SessionStates {
public:
    void setCallback(IpFamily family, KV_SessionStateCallback callback);
    // Maps the connection state into the family's session state and, on a
    // change, moves the SDK state ladder's connected level and queues a
    // report for the callback.
    void onConnectionState(IpFamily family, u32 connectionState);
    // Reads the family's connection state and applies it as above, both
    // under the report lock: a report another thread makes meanwhile comes
    // after it, never before it with the older value applied last. The
    // state starts as `initial` and stays so when `read` writes none.
    // Returns the connection state applied.
    u32 poll(IpFamily family, s32 (*read)(u32*), u32 initial = 0);
    u32 state(IpFamily family) const;
    bool anyConnected() const;

    // Delivers the queued reports, or leaves them to the thread delivering
    // already (a caller's thread waits until its own have gone out). Called
    // where a thread leaves the service's locks.
    void deliverPending();

private:
    struct PerFamily {
        std::atomic<u32> state{KV_SESSION_DISCONNECTED};
        u32 reported = KV_SESSION_DISCONNECTED; // under mutex_
        std::atomic<KV_SessionStateCallback> callback{nullptr};
    };
    struct Report {
        IpFamily family;
        u32 state;
        u32 reason;
    };
    PerFamily& of(IpFamily f) { return f == IpFamily::V4 ? v4_ : v6_; }
    const PerFamily& of(IpFamily f) const { return f == IpFamily::V4 ? v4_ : v6_; }
    void applyLocked(IpFamily family, u32 connectionState);

    std::mutex mutex_;
    PerFamily v4_;
    PerFamily v6_;
    // Under mutex_: the queue, whether and by whom it is being delivered,
    // and the counts of reports queued and delivered so far.
    std::deque<Report> pending_;
    bool delivering_ = false;
    std::thread::id deliverer_;
    std::uint64_t queued_ = 0;
    std::uint64_t delivered_ = 0;
    std::condition_variable progress_;
};

SessionStates& sessionStates();

// Holds back the session-state reports a thread makes while it is inside the
// data service's locks; the outermost one delivers them when it ends. Declare
// it before the lock it covers.
class ReportDeferral {
public:
    ReportDeferral();
    ~ReportDeferral();
    ReportDeferral(const ReportDeferral&) = delete;
    ReportDeferral& operator=(const ReportDeferral&) = delete;
};

// Marks the calling thread as one of the data service's own threads (the
// state thread, a connection monitor) for as long as it runs: such a thread
// is never joined by the code a callback on it calls.
void markServiceThread();
bool onServiceThread();

} // namespace pem::dataconn

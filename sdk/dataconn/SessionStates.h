#pragma once
// The IPv4 and IPv6 session states of the data service and their reports to
// the registered session-state callbacks. Reports come from the state
// thread, the connection objects' monitor threads and the callers' threads;
// they are serialised, so a callback never runs twice at once.
#include <atomic>
#include <mutex>

#include "pem/PemData.h"

namespace pem::dataconn {

enum class IpFamily { V4, V6 };

// Session state of a connection state (0..3); any other value keeps previous.
u32 sessionStateOf(u32 connectionState, u32 previous);

class SessionStates {
public:
    void setCallback(IpFamily family, KV_SessionStateCallback callback);
    // Maps the connection state into the family's session state and reports
    // a change: the SDK state ladder's connected level, then the callback.
    void onConnectionState(IpFamily family, u32 connectionState);
    // Reads the family's connection state (disconnected when `read` writes
    // none) and applies it as above, both under the report lock: a report
    // another thread makes meanwhile comes after it, never before it with
    // the older value applied last.
    void poll(IpFamily family, s32 (*read)(u32*));
    u32 state(IpFamily family) const;
    bool anyConnected() const;

private:
    struct PerFamily {
        std::atomic<u32> state{KV_SESSION_DISCONNECTED};
        u32 reported = KV_SESSION_DISCONNECTED; // under mutex_
        std::atomic<KV_SessionStateCallback> callback{nullptr};
    };
    PerFamily& of(IpFamily f) { return f == IpFamily::V4 ? v4_ : v6_; }
    const PerFamily& of(IpFamily f) const { return f == IpFamily::V4 ? v4_ : v6_; }

    // Recursive: a callback may stop the session, which reports on the same thread.
    std::recursive_mutex mutex_;
    PerFamily v4_;
    PerFamily v6_;
};

SessionStates& sessionStates();

} // namespace pem::dataconn

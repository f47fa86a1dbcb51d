// Session states and their serialised reports.
#include "dataconn/SessionStates.h"

#include "Public/KVS_State.h"
#include "Public/KV_LOG.h"
#include "dataconn/ConnectInterface.h"
#include "dataconn/DataCounters.h"

namespace pem::dataconn {

u32 sessionStateOf(u32 connectionState, u32 previous)
{
    switch (connectionState) {
    case CONNECTION_STATE_DISCONNECTED: return KV_SESSION_DISCONNECTED;
    case CONNECTION_STATE_CONNECTING: return KV_SESSION_CONNECTING;
    case CONNECTION_STATE_CONNECTED: return KV_SESSION_CONNECTED;
    case CONNECTION_STATE_DISCONNECTING: return KV_SESSION_DISCONNECTING;
    default: return previous;
    }
}

void SessionStates::setCallback(IpFamily family, KV_SessionStateCallback callback) { of(family).callback = callback; }

u32 SessionStates::state(IpFamily family) const { return of(family).state; }

bool SessionStates::anyConnected() const
{
    return v4_.state == KV_SESSION_CONNECTED || v6_.state == KV_SESSION_CONNECTED;
}

void SessionStates::onConnectionState(IpFamily family, u32 connectionState)
{
    std::lock_guard lock(mutex_);
    PerFamily& f = of(family);
    const u32 state = sessionStateOf(connectionState, f.state);
    f.state = state;
    if (state == f.reported) return;
    const u32 before = f.reported;
    f.reported = state;

    const bool bothIdle = v4_.state == KV_SESSION_DISCONNECTED && v6_.state == KV_SESSION_DISCONNECTED;
    KVS_SetConnected(bothIdle ? 0 : 1);
    // A session that starts while the other family is idle starts its own
    // data-transferred accounting.
    const PerFamily& other = family == IpFamily::V4 ? v6_ : v4_;
    if (state == KV_SESSION_CONNECTING && before == KV_SESSION_DISCONNECTED && other.state == KV_SESSION_DISCONNECTED)
        dataCounters().markSessionStart();

    const KV_SessionStateCallback callback = f.callback;
    if (callback == nullptr) return;
    u32 reason = 0;
    if (state == KV_SESSION_DISCONNECTED) {
        if (family == IpFamily::V4) Con_GetConnectErrorCode(&reason);
        else Con_GetConnectErrorCodeIpv6(&reason);
    }
    pem::log::Trace trace(family == IpFamily::V4 ? "_KVS_OnSessionStateChange" : "_KVS_OnSessionStateChangeIpv6");
    trace.out(family == IpFamily::V4 ? "gWdsState" : "gWdsStateIpv6", state);
    trace.out("sessionEndReason", reason);
    callback(state, reason);
}

void SessionStates::poll(IpFamily family, s32 (*read)(u32*))
{
    std::lock_guard lock(mutex_);
    u32 connectionState = CONNECTION_STATE_DISCONNECTED;
    read(&connectionState);
    onConnectionState(family, connectionState);
}

SessionStates& sessionStates()
{
    static SessionStates states;
    return states;
}

} // namespace pem::dataconn

// Session states and their queued, serialised reports.
#include "dataconn/SessionStates.h"

#include "Public/KVS_State.h"
#include "Public/KV_LOG.h"
#include "dataconn/ConnectInterface.h"
#include "dataconn/DataCounters.h"

namespace pem::dataconn {
namespace {

// Turns connection states into per-family session states and hands each change to the registered
// callback, one at a time and in order. applyLocked records a change and queues a report under
// mutex_; deliverPending later takes the reports out and calls back with the mutex released. The
// link between the two is ReportDeferral, whose per-thread depth count starts the delivery only
// when the outermost scope on that thread ends.
thread_local int t_deferralDepth = 0;
thread_local bool t_serviceThread = false;

} // namespace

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
    // Constructed before the lock and so destroyed after it: the destructor may call
    // deliverPending, which takes the same non-recursive mutex_ and would deadlock if it were
    // still held.
    ReportDeferral defer;
    std::lock_guard lock(mutex_);
    applyLocked(family, connectionState);
}

u32 SessionStates::poll(IpFamily family, s32 (*read)(u32*), u32 initial)
{
    ReportDeferral defer;
    std::lock_guard lock(mutex_);
    u32 connectionState = initial;
    read(&connectionState);
    applyLocked(family, connectionState);
    return connectionState;
}

void SessionStates::applyLocked(IpFamily family, u32 connectionState)
{
    PerFamily& f = of(family);
    const u32 state = sessionStateOf(connectionState, f.state);
    f.state = state;
    // Repeated polls of an unchanged state end here, so they queue nothing and leave the connected
    // level alone.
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

    u32 reason = 0;
    // The reason is fetched now, with the change, because the report may be delivered later; other
    // states carry 0.
    if (state == KV_SESSION_DISCONNECTED) {
        if (family == IpFamily::V4) Con_GetConnectErrorCode(&reason);
        else Con_GetConnectErrorCodeIpv6(&reason);
    }
    pending_.push_back({family, state, reason});
    ++queued_;
}

void SessionStates::deliverPending()
{
    std::unique_lock lock(mutex_);
    // Reports go out in queue order, so a count serves as a ticket: with 5 queued and 3 delivered,
    // this thread waits until delivered_ reaches 5.
    const std::uint64_t mine = queued_;
    while (delivering_) {
        // The delivering thread takes this thread's reports too. A caller
        // waits until they have been delivered, so a start or stop returns
        // after its reports; the service's own threads and the delivering
        // thread itself (a callback calling in again) never wait.
        if (deliverer_ == std::this_thread::get_id() || onServiceThread() || delivered_ >= mine) return;
        progress_.wait(lock);
    }
    delivering_ = true;
    deliverer_ = std::this_thread::get_id();
    while (!pending_.empty()) {
        const Report r = pending_.front();
        pending_.pop_front();
        // The callback is looked up at delivery, not when the report was queued. Without one the
        // report is dropped but still counted below, or waiting threads would never reach their
        // ticket.
        if (const KV_SessionStateCallback callback = of(r.family).callback) {
            lock.unlock();
            const bool v4 = r.family == IpFamily::V4;
            {
                pem::log::Trace trace(v4 ? "_KVS_OnSessionStateChange" : "_KVS_OnSessionStateChangeIpv6");
                trace.out(v4 ? "gWdsState" : "gWdsStateIpv6", r.state);
                trace.out("sessionEndReason", r.reason);
            }
            callback(r.state, r.reason);
            lock.lock();
        }
        ++delivered_;
        progress_.notify_all();
    }
    delivering_ = false;
    deliverer_ = {};
    progress_.notify_all();
}

SessionStates& sessionStates()
{
    static SessionStates states;
    return states;
}

ReportDeferral::ReportDeferral() { ++t_deferralDepth; }

ReportDeferral::~ReportDeferral()
{
    // An inner scope only lowers the depth, say from 2 to 1; the step to 0 delivers what the
    // nested calls queued.
    if (--t_deferralDepth == 0) sessionStates().deliverPending();
}

void markServiceThread() { t_serviceThread = true; }

bool onServiceThread() { return t_serviceThread; }

} // namespace pem::dataconn

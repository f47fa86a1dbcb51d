// The connection facade: one object per kind, the current one, and the Con_
// functions that forward to it.
#include "dataconn/ConnectInterface.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "Public/PemVariant.h"
#include "Public/TypedLog.h"
#include "dataconn/SessionStates.h"
#include "pem/PemErrors.h"

namespace {
// The MMS build's log of the connection objects.
constexpr const char* kConnectLog = "ConnectManager.log";
} // namespace

namespace {

// The slots, the current object and the calls in progress on each object,
// all under g_mutex. An object is freed only once no call uses it any more.
std::mutex g_mutex;
// Con_Uninit waits on this for calls in progress to let go of the objects it has taken out of the
// slots.
std::condition_variable g_released;
ConnectObj* g_pRasConnectObj = nullptr;
ConnectObj* g_pNDISConnectObj = nullptr;
ConnectObj* g_pECMConnectObj = nullptr;
ConnectObj* g_pConnectObj = nullptr; // the current object
// Holds per object. An entry exists only while its count is above zero.
std::map<ConnectObj*, unsigned> g_users;
thread_local unsigned t_uses = 0; // of the calling thread, on any object

constexpr u32 kKinds[] = {CONNECT_OBJ_RAS, CONNECT_OBJ_NDIS, CONNECT_OBJ_ECM};

// The slot of a kind for creation and release: exactly 1, 2 or 4. g_mutex held.
ConnectObj** slotOf(u32 kind)
{
    switch (kind) {
    case CONNECT_OBJ_RAS: return &g_pRasConnectObj;
    case CONNECT_OBJ_NDIS: return &g_pNDISConnectObj;
    case CONNECT_OBJ_ECM: return &g_pECMConnectObj;
    default: return nullptr;
    }
}

// Call with g_mutex held. The previous choice is not considered, so an object selected through
// Con_SetCurrentConnectType loses its place whenever a dial-up object exists, or an ECM object
// while NDIS was selected.
void setDefaultLocked()
{
    ConnectObj* obj = g_pRasConnectObj;
    if (obj == nullptr) obj = g_pECMConnectObj;
    if (obj == nullptr) obj = g_pNDISConnectObj;
    g_pConnectObj = obj;
}

// One call's hold on an object: the current one, or a kind's. State reports
// the call makes reach the callbacks after it.
class Use {
public:
    // Passes the address of the current pointer, not its value, so that it is read under the lock
    // in the other constructor.
    Use() : Use(&g_pConnectObj) {}
    explicit Use(ConnectObj** slot)
    {
        std::lock_guard lock(g_mutex);
        // Reading the slot and counting the hold happen under one lock. Otherwise Con_Uninit could
        // empty the slot and free the object between the two steps.
        obj_ = slot ? *slot : nullptr;
        if (obj_ != nullptr) {
            ++g_users[obj_];
            ++t_uses;
        }
    }
    ~Use()
    {
        if (obj_ == nullptr) return;
        std::lock_guard lock(g_mutex);
        --t_uses;
        // The entry goes with the last hold, and Con_Uninit reads a missing entry as no calls.
        if (--g_users[obj_] == 0) {
            g_users.erase(obj_);
            g_released.notify_all();
        }
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    ConnectObj* get() const { return obj_; }

private:
    // Members are destroyed after the destructor body, so the deferral ends once the hold is
    // dropped and g_mutex is unlocked. Reports delivered then do not run under this lock.
    pem::dataconn::ReportDeferral defer_;
    ConnectObj* obj_ = nullptr;
};

// Reads the family's state through the object's operation; 0 unless written.
u32 stateOf(ConnectObj* obj, s32 (*ConnectObj::*op)(u32*, ConnectObj*))
{
    // The preset makes an object without the operation, or an operation that writes nothing, read
    // as disconnected.
    u32 state = CONNECTION_STATE_DISCONNECTED;
    if (obj->*op) (obj->*op)(&state, obj);
    return state;
}

// The shared road of the getters: 13 for a missing output, 1 without a
// current object, else the operation when the object has it, and 0.
template <typename Out>
s32 forwardGet(Out* out, s32 (*ConnectObj::*op)(Out*, ConnectObj*))
{
    // A missing output is reported before any object is looked up, so it gives 13 even when there
    // is no current object. When the object lacks the operation, *out keeps what the caller put
    // there and the result is still 0.
    if (out == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    Use use;
    ConnectObj* obj = use.get();
    if (obj == nullptr) return PEM_ERROR_FALSE;
    if (obj->*op) (obj->*op)(out, obj);
    return PEM_ERROR_SUCCESS;
}

// Unlike the getters, this reports a missing operation and passes on the operation's own result.
// The hold lasts until the operation has returned.
s32 forwardProfile(const ConnectProfile* profile, s32 (*ConnectObj::*op)(const ConnectProfile*, ConnectObj*))
{
    if (profile == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    Use use;
    ConnectObj* obj = use.get();
    if (obj == nullptr) return PEM_ERROR_FALSE;
    if (!(obj->*op)) return PEM_ERROR_NOT_SUPPORTED;
    return (obj->*op)(profile, obj);
}

// The state getter and the connect operation must belong to the same family. Each family is judged
// by its own state, so a connected IPv4 side does not keep IPv6 from being started.
s32 connectFamily(s32 (*ConnectObj::*getState)(u32*, ConnectObj*), s32 (*ConnectObj::*connect)(ConnectObj*))
{
    Use use;
    ConnectObj* obj = use.get();
    if (obj == nullptr) return PEM_ERROR_FALSE;
    switch (stateOf(obj, getState)) {
    case CONNECTION_STATE_CONNECTING:
    case CONNECTION_STATE_CONNECTED: return PEM_ERROR_SUCCESS;
    // A connection being torn down is refused here, not queued; the caller has to try again later.
    case CONNECTION_STATE_DISCONNECTING: return PEM_ERROR_FALSE;
    default: break;
    }
    if (!(obj->*connect)) return PEM_ERROR_NOT_SUPPORTED;
    return (obj->*connect)(obj);
}

// Reaches only objects already in the slots, so with none created the callback is stored nowhere
// and the result is 1. No hold is needed: g_mutex is kept throughout, and Con_Uninit must take it
// to empty a slot before it frees anything.
s32 registerCallback(ConnectionStateCallback callback, std::atomic<ConnectionStateCallback> ConnectObj::*field)
{
    if (callback == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    std::lock_guard lock(g_mutex);
    bool any = false;
    for (u32 kind : kKinds) {
        if (ConnectObj* obj = *slotOf(kind)) {
            (obj->*field).store(callback);
            any = true;
        }
    }
    return any ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE;
}

// Disconnecting does not count as active, so Con_Disconnect does not ask for a second stop while
// one is under way.
bool isActive(u32 state) { return state == CONNECTION_STATE_CONNECTING || state == CONNECTION_STATE_CONNECTED; }

} // namespace

// The kinds are bits that combine: 5 asks for dial-up and ECM, and the result is 0 even if only
// one of them gets an object.
s32 Con_Init(u32 flags)
{
    if constexpr (pem::variant::kMms) KVLOG(kConnectLog, 2, "Init connectType=%d", static_cast<int>(flags));
    std::lock_guard lock(g_mutex);
    bool any = false;
    for (u32 kind : kKinds) {
        if ((flags & kind) == 0) continue;
        ConnectObj** slot = slotOf(kind);
        // A filled slot keeps its object, so repeated calls are harmless to it. newConnectObj runs
        // with g_mutex held, and std::mutex is not recursive, so it must not call back into
        // functions here that lock it.
        if (*slot == nullptr) *slot = newConnectObj(kind);
        any = any || *slot != nullptr;
    }
    // Runs even when nothing was created: with NDIS selected by the caller, Con_Init(1) makes the
    // dial-up object current.
    setDefaultLocked();
    return any ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE;
}

// Works in three steps: empty the slots under the lock, wait for calls on the removed objects,
// then free them. Emptying first means no new call can find an object and prolong the wait.
s32 Con_Uninit(u32 flags)
{
    std::vector<ConnectObj*> released;
    {
        std::unique_lock lock(g_mutex);
        for (u32 kind : kKinds) {
            if ((flags & kind) == 0) continue;
            ConnectObj* obj = std::exchange(*slotOf(kind), nullptr);
            if (obj == nullptr) continue;
            if (g_pConnectObj == obj) g_pConnectObj = nullptr;
            released.push_back(obj);
        }
        // Must come before the wait, which unlocks g_mutex: other threads then already find a
        // remaining object as the current one.
        setDefaultLocked();
        // Calls already under way finish first (the caller's own excepted:
        // it cannot wait for itself); new ones no longer find the objects.
        g_released.wait(lock, [&] {
            unsigned busy = 0;
            for (ConnectObj* obj : released) {
                const auto it = g_users.find(obj);
                busy += it == g_users.end() ? 0 : it->second;
            }
            return busy <= t_uses;
        });
    }
    // Freed with g_mutex released, so calls on the remaining objects go on meanwhile. The local
    // list holds the only pointers taken from the slots, each object once.
    for (ConnectObj* obj : released)
        if (obj->Free) obj->Free(obj);
    return PEM_ERROR_SUCCESS;
}

s32 Con_SetDefaultConnectObj(void)
{
    std::lock_guard lock(g_mutex);
    setDefaultLocked();
    return PEM_ERROR_SUCCESS;
}

s32 Con_SetCurrentConnectType(u32 type)
{
    // Folding every other value into NDIS means slotOf never returns nullptr here, so its result
    // can be dereferenced directly. Con_GetPortState and Con_GetConnectObj do not fold: 3 means
    // NDIS here but no slot there.
    const u32 kind = (type == CONNECT_OBJ_RAS || type == CONNECT_OBJ_ECM) ? type : CONNECT_OBJ_NDIS;
    std::lock_guard lock(g_mutex);
    if (ConnectObj* obj = *slotOf(kind)) {
        g_pConnectObj = obj;
        return PEM_ERROR_SUCCESS;
    }
    // Failure changes the current object too: the earlier selection is replaced by the default
    // one.
    setDefaultLocked();
    return PEM_ERROR_FALSE;
}

s32 Con_GetCurrentConnectType(u32* type)
{
    std::lock_guard lock(g_mutex);
    ConnectObj* obj = g_pConnectObj;
    // Checked before the pointer, the reverse of the getters: without a current object the result
    // is 1 even for a null type.
    if (obj == nullptr) return PEM_ERROR_FALSE;
    if (type == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    // The current object is always one of the three slots, so whatever is neither dial-up nor ECM
    // must be NDIS.
    if (obj == g_pRasConnectObj) *type = CONNECT_OBJ_RAS;
    else if (obj == g_pECMConnectObj) *type = CONNECT_OBJ_ECM;
    else *type = CONNECT_OBJ_NDIS;
    return PEM_ERROR_SUCCESS;
}

// The pointer is returned without a hold, so Con_Uninit does not wait for its user. The caller
// must keep its use apart from the release of that kind.
ConnectObj* Con_GetConnectObj(u32 type)
{
    std::lock_guard lock(g_mutex);
    ConnectObj** slot = slotOf(type);
    return slot ? *slot : nullptr;
}

s32 Con_RegConnectionStateCallback(ConnectionStateCallback callback)
{
    return registerCallback(callback, &ConnectObj::stateCallback);
}

s32 Con_RegConnectionStateCallbackIpv6(ConnectionStateCallback callback)
{
    return registerCallback(callback, &ConnectObj::stateCallbackIpv6);
}

s32 Con_SetConnectProfile(const ConnectProfile* profile)
{
    return forwardProfile(profile, &ConnectObj::SetConnectProfile);
}

s32 Con_SetConnectProfile2(const ConnectProfile* profile)
{
    return forwardProfile(profile, &ConnectObj::SetConnectProfile2);
}

// Does not go through forwardGet because the operation's own result, and the lack of the
// operation, are reported here.
s32 Con_GetConnectProfile(ConnectProfile* profile)
{
    if (profile == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    Use use;
    ConnectObj* obj = use.get();
    if (obj == nullptr) return PEM_ERROR_FALSE;
    if (!obj->GetConnectProfile) return PEM_ERROR_NOT_SUPPORTED;
    return obj->GetConnectProfile(profile, obj);
}

s32 Con_GetPortState(u32 type, u32* ready)
{
    if (ready == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    // Asks about the given kind, whether or not it is current. slotOf only yields an address, so
    // it needs no lock; Use reads the slot under g_mutex and treats nullptr, as for type 3, as no
    // object.
    Use use(slotOf(type));
    ConnectObj* obj = use.get();
    if (obj == nullptr) return PEM_ERROR_SUCCESS;
    if (!obj->GetPortState) {
        *ready = 1;
        return PEM_ERROR_SUCCESS;
    }
    return obj->GetPortState(ready, obj);
}

s32 Con_GetConnectionState(u32* state) { return forwardGet(state, &ConnectObj::GetConnectionState); }
s32 Con_GetConnectionStateIpv6(u32* state) { return forwardGet(state, &ConnectObj::GetConnectionStateIpv6); }
s32 Con_GetConnectionBaseInfo(ConnectionBaseInfo* info) { return forwardGet(info, &ConnectObj::GetConnectionBaseInfo); }
s32 Con_GetConnectionDnsInfo(ConnectionDnsInfo* info) { return forwardGet(info, &ConnectObj::GetConnectionDnsInfo); }
s32 Con_GetConnectionNetworkAdapterInfo(ConnectionNetworkAdapterInfo* info)
{
    return forwardGet(info, &ConnectObj::GetConnectionNetworkAdapterInfo);
}
s32 Con_GetRxTxCount(RxTxCount* count) { return forwardGet(count, &ConnectObj::GetRxTxCount); }
s32 Con_GetRxTxRate(RxTxRate* rate) { return forwardGet(rate, &ConnectObj::GetRxTxRate); }
s32 Con_GetConnectErrorCode(u32* code) { return forwardGet(code, &ConnectObj::GetConnectErrorCode); }
s32 Con_GetConnectErrorCodeIpv6(u32* code) { return forwardGet(code, &ConnectObj::GetConnectErrorCodeIpv6); }

s32 Con_Connect(void) { return connectFamily(&ConnectObj::GetConnectionState, &ConnectObj::Connect); }
s32 Con_ConnectIpv6(void) { return connectFamily(&ConnectObj::GetConnectionStateIpv6, &ConnectObj::ConnectIpv6); }

s32 Con_Disconnect(void)
{
    Use use;
    ConnectObj* obj = use.get();
    if (obj == nullptr) return PEM_ERROR_FALSE;
    // Either family being active is enough, and the single Disconnect operation serves both. The
    // IPv6 state is read only when IPv4 is not active.
    const bool active = isActive(stateOf(obj, &ConnectObj::GetConnectionState)) ||
                        isActive(stateOf(obj, &ConnectObj::GetConnectionStateIpv6));
    if (!active || !obj->Disconnect) return PEM_ERROR_SUCCESS;
    return obj->Disconnect(obj);
}

s32 Con_SetShowConnectedDisplay(u8 flag)
{
    Use use;
    ConnectObj* obj = use.get();
    if (obj == nullptr) return PEM_ERROR_FALSE;
    // An object without this operation counts as success, unlike the profile setters, which report
    // it as not supported.
    return obj->SetShowConnectedDisplay ? obj->SetShowConnectedDisplay(flag, obj) : PEM_ERROR_SUCCESS;
}

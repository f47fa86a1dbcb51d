// The ECM connection object: its operations and constructor.
#include "dataconn/EcmConnect.h"

#include <new>

#include "Public/Guarded.h"
#include "dataconn/ConnectObj.h"
#include "dataconn/EcmInterface.h"
#include "dataconn/EcmSession.h"
#include "pem/PemErrors.h"

namespace pem::dataconn {
namespace {

constexpr u32 kEcmConnectType = 4;

// Shared by all ECM objects of the process; ecmTiming() returns it by value, so a caller's copy
// does not follow later changes.
Guarded<EcmTiming> g_timing;

// The session is created by _ECM_Init and deleted by _ECM_Uninit; between the two, privateData is
// its only owner. Null for a null object or one without a session.
EcmSession* privateOf(ConnectObj* self)
{
    return self != nullptr ? static_cast<EcmSession*>(self->privateData) : nullptr;
}

// The operations. All but Init and Free give 1 without a private record.
template <typename Fn>
s32 withPrivate(ConnectObj* self, Fn fn)
{
    // Only the object and its session are checked here. The lambdas below dereference their
    // profile and output pointers directly, so callers must pass valid ones.
    EcmSession* p = privateOf(self);
    return p != nullptr ? fn(*p) : PEM_ERROR_FALSE;
}

// Gives 0 on success, unlike the dial-up Init, which gives 1.
s32 _ECM_Init(ConnectObj* self)
{
    if (self == nullptr) return PEM_ERROR_FALSE;
    // A second Init keeps the existing session and only resets the profile and both states; the
    // session is bound to this object and stays valid.
    if (self->privateData == nullptr) {
        self->privateData = new (std::nothrow) EcmSession(*self);
        if (self->privateData == nullptr) return PEM_ERROR_FALSE;
    }
    self->connectProfile = ConnectProfile{};
    self->connectionState = CONNECTION_STATE_DISCONNECTED;
    self->connectionStateIpv6 = CONNECTION_STATE_DISCONNECTED;
    return PEM_ERROR_SUCCESS;
}

// Ends the object itself too, so the pointer must not be used afterwards. An object without a
// session is also accepted, since deleting null does nothing.
s32 _ECM_Uninit(ConnectObj* self)
{
    if (self == nullptr) return PEM_ERROR_SUCCESS;
    // Joins the monitors before anything they use is freed.
    delete privateOf(self);
    self->privateData = nullptr;
    freeConnectObj(self);
    return PEM_ERROR_SUCCESS;
}

// The session decides whether the profile is accepted, and its result is passed on unchanged.
s32 _ECM_SetConnectProfile(const ConnectProfile* profile, ConnectObj* self)
{
    return withPrivate(self, [&](EcmSession& p) { return p.setProfile(*profile); });
}

s32 _ECM_GetConnectProfile(ConnectProfile* out, ConnectObj* self)
{
    return withPrivate(self, [&](EcmSession&) {
        *out = self->connectProfile;
        return PEM_ERROR_SUCCESS;
    });
}

// Searches for the interface on each call, so the answer follows plugging and unplugging and does
// not depend on a data call being up.
s32 _ECM_GetPortState(u32* ready, ConnectObj* self)
{
    return withPrivate(self, [&](EcmSession&) {
        *ready = pem::net::findEcmInterface() ? 1 : 0;
        return PEM_ERROR_SUCCESS;
    });
}

// The flag picks the address family: false here for IPv4, true in the IPv6 variant below. Each
// family has its own state field in the object.
s32 _StartEcmConnection(ConnectObj* self)
{
    return withPrivate(self, [](EcmSession& p) { return p.connect(false); });
}

s32 _StartEcmConnectionIPv6(ConnectObj* self)
{
    return withPrivate(self, [](EcmSession& p) { return p.connect(true); });
}

// Takes no family, so there is one disconnect operation for the two connect operations.
s32 _StopEcmConnection(ConnectObj* self)
{
    return withPrivate(self, [](EcmSession& p) { return p.disconnect(); });
}

// Reports the IPv4 state only; the IPv6 call is asked for separately below.
s32 _ECM_GetConnectionState(u32* out, ConnectObj* self)
{
    return withPrivate(self, [&](EcmSession&) {
        *out = self->connectionState;
        return PEM_ERROR_SUCCESS;
    });
}

s32 _ECM_GetConnectionStateIpv6(u32* out, ConnectObj* self)
{
    return withPrivate(self, [&](EcmSession&) {
        *out = self->connectionStateIpv6;
        return PEM_ERROR_SUCCESS;
    });
}

// The session writes straight into the caller's structure.
s32 _ECM_GetConnectionBaseInfo(ConnectionBaseInfo* out, ConnectObj* self)
{
    return withPrivate(self, [&](EcmSession& p) {
        p.fillBaseInfo(*out);
        return PEM_ERROR_SUCCESS;
    });
}

s32 _ECM_GetConnectionDnsInfo(ConnectionDnsInfo* out, ConnectObj* self)
{
    return withPrivate(self, [&](EcmSession& p) {
        p.fillDnsInfo(*out);
        return PEM_ERROR_SUCCESS;
    });
}

s32 _ECM_GetConnectionNetworkAdapterInfo(ConnectionNetworkAdapterInfo* out, ConnectObj* self)
{
    return withPrivate(self, [&](EcmSession& p) {
        p.fillAdapterInfo(*out);
        return PEM_ERROR_SUCCESS;
    });
}

// Copies the counters last stored in the object. Unlike the dial-up query, it does not trigger a
// new reading first.
s32 _ECM_GetRxTxCount(RxTxCount* out, ConnectObj* self)
{
    return withPrivate(self, [&](EcmSession&) {
        *out = connectObjRead(*self, &ConnectObj::rxTxCount);
        return PEM_ERROR_SUCCESS;
    });
}

s32 _ECM_GetRxTxRate(RxTxRate* out, ConnectObj* self)
{
    return withPrivate(self, [&](EcmSession&) {
        *out = connectObjRead(*self, &ConnectObj::rxTxRate);
        return PEM_ERROR_SUCCESS;
    });
}

// No error code is kept for ECM, so this gives 0 whenever a session exists. It serves the IPv6
// query as well.
s32 _ECM_GetConnectErrorCode(u32* out, ConnectObj* self)
{
    return withPrivate(self, [&](EcmSession&) {
        *out = 0;
        return PEM_ERROR_SUCCESS;
    });
}

} // namespace

void setEcmTiming(const EcmTiming& timing)
{
    g_timing.set(timing);
}

EcmTiming ecmTiming()
{
    return g_timing.get();
}

} // namespace pem::dataconn

// Gives null when memory runs out, either for the object or for its session. The caller ends a
// returned object through its Free pointer.
ConnectObj* newECMConnectObj(void)
{
    using namespace pem::dataconn;
    ConnectObj* obj = allocConnectObj();
    if (obj == nullptr) return nullptr;
    obj->connectType = kEcmConnectType;
    obj->Init = _ECM_Init;
    obj->Free = _ECM_Uninit;
    obj->SetConnectProfile = _ECM_SetConnectProfile;
    obj->GetConnectProfile = _ECM_GetConnectProfile;
    obj->GetPortState = _ECM_GetPortState;
    obj->Connect = _StartEcmConnection;
    obj->ConnectIpv6 = _StartEcmConnectionIPv6;
    obj->Disconnect = _StopEcmConnection;
    obj->GetConnectionState = _ECM_GetConnectionState;
    obj->GetConnectionStateIpv6 = _ECM_GetConnectionStateIpv6;
    obj->GetConnectionBaseInfo = _ECM_GetConnectionBaseInfo;
    obj->GetConnectionDnsInfo = _ECM_GetConnectionDnsInfo;
    obj->GetConnectionNetworkAdapterInfo = _ECM_GetConnectionNetworkAdapterInfo;
    obj->GetRxTxCount = _ECM_GetRxTxCount;
    obj->GetRxTxRate = _ECM_GetRxTxRate;
    obj->GetConnectErrorCode = _ECM_GetConnectErrorCode;
    obj->GetConnectErrorCodeIpv6 = _ECM_GetConnectErrorCode;
    // Init fails here only when no session could be allocated, so there is no monitor to join and
    // the bare object can be freed.
    if (obj->Init(obj) != PEM_ERROR_SUCCESS) {
        freeConnectObj(obj);
        return nullptr;
    }
    return obj;
}

// Construction of connection objects and the default operations.
#include "dataconn/ConnectObj.h"

#include <cstdlib>
#include <new>

#include "Public/CObject.h"
#include "pem/PemErrors.h"

namespace {

s32 defaultInit(ConnectObj*) { return PEM_ERROR_SUCCESS; }

// Releases only the object: privateData is not looked at, so a kind that stores something there
// needs a Free of its own. The caller's pointer is dead once this returns.
s32 defaultFree(ConnectObj* self)
{
    freeConnectObj(self);
    return PEM_ERROR_SUCCESS;
}

s32 defaultSetConnectProfile(const ConnectProfile* profile, ConnectObj* self)
{
    // Any state but DISCONNECTED, so also DISCONNECTING, refuses the new profile and keeps the one
    // in force.
    if (self->connectionState != CONNECTION_STATE_DISCONNECTED) return PEM_ERROR_FALSE;
    self->connectProfile = *profile;
    return PEM_ERROR_SUCCESS;
}

s32 defaultSetConnectProfile2(const ConnectProfile* profile, ConnectObj* self)
{
    // Gated by the IPv6 state alone: the second profile can be replaced while connectionState is
    // CONNECTED, as long as connectionStateIpv6 is 0.
    if (self->connectionStateIpv6 != CONNECTION_STATE_DISCONNECTED) return PEM_ERROR_FALSE;
    self->connectProfile2 = *profile;
    return PEM_ERROR_SUCCESS;
}

s32 defaultGetConnectProfile(ConnectProfile* out, ConnectObj* self)
{
    *out = self->connectProfile;
    return PEM_ERROR_SUCCESS;
}

// Both refuse without touching the connection states, so an object left with these defaults starts
// no connection by itself.
s32 defaultConnect(ConnectObj*) { return PEM_ERROR_FALSE; }
s32 defaultDisconnect(ConnectObj*) { return PEM_ERROR_FALSE; }

s32 defaultGetConnectionState(u32* out, ConnectObj* self)
{
    *out = self->connectionState;
    return PEM_ERROR_SUCCESS;
}

s32 defaultGetConnectionStateIpv6(u32* out, ConnectObj* self)
{
    *out = self->connectionStateIpv6;
    return PEM_ERROR_SUCCESS;
}

// connectObjRead() copies the record under dataMutex and returns it by value; the write to the
// caller's memory comes after the lock is released.
s32 defaultGetBaseInfo(ConnectionBaseInfo* out, ConnectObj* self)
{
    *out = connectObjRead(*self, &ConnectObj::baseInfo);
    return PEM_ERROR_SUCCESS;
}

s32 defaultGetDnsInfo(ConnectionDnsInfo* out, ConnectObj* self)
{
    *out = connectObjRead(*self, &ConnectObj::dnsInfo);
    return PEM_ERROR_SUCCESS;
}

s32 defaultGetAdapterInfo(ConnectionNetworkAdapterInfo*, ConnectObj*) { return PEM_ERROR_FALSE; }

s32 defaultGetRxTxCount(RxTxCount* out, ConnectObj* self)
{
    *out = connectObjRead(*self, &ConnectObj::rxTxCount);
    return PEM_ERROR_SUCCESS;
}

s32 defaultGetRxTxRate(RxTxRate* out, ConnectObj* self)
{
    *out = connectObjRead(*self, &ConnectObj::rxTxRate);
    return PEM_ERROR_SUCCESS;
}

s32 defaultGetErrorCode(u32* out, ConnectObj*)
{
    *out = 0;
    return PEM_ERROR_SUCCESS;
}

} // namespace

ConnectObj* allocConnectObj(void)
{
    void* block = newObject(sizeof(ConnectObj));
    if (block == nullptr) return nullptr;
    // The block is zero-filled; value-initialising keeps every field 0 or empty
    // and gives the atomics and the mutex their constructed state.
    return new (block) ConnectObj{};
}

void freeConnectObj(ConnectObj* obj)
{
    if (obj == nullptr) return;
    // Placement new built the object in a raw block, so the destructor has to be called by hand
    // before the memory goes: std::free runs none.
    obj->~ConnectObj();
    std::free(obj);
}

ConnectObj* newConnectObjCommon(void)
{
    // GetPortState and SetShowConnectedDisplay get no default below and stay null, so a caller
    // must test them before a call.
    ConnectObj* obj = allocConnectObj();
    if (obj == nullptr) return nullptr;
    obj->Init = defaultInit;
    obj->Free = defaultFree;
    obj->SetConnectProfile = defaultSetConnectProfile;
    obj->SetConnectProfile2 = defaultSetConnectProfile2;
    obj->GetConnectProfile = defaultGetConnectProfile;
    obj->Connect = defaultConnect;
    obj->ConnectIpv6 = defaultConnect;
    obj->Disconnect = defaultDisconnect;
    obj->GetConnectionState = defaultGetConnectionState;
    obj->GetConnectionStateIpv6 = defaultGetConnectionStateIpv6;
    obj->GetConnectionBaseInfo = defaultGetBaseInfo;
    obj->GetConnectionDnsInfo = defaultGetDnsInfo;
    obj->GetConnectionNetworkAdapterInfo = defaultGetAdapterInfo;
    obj->GetRxTxCount = defaultGetRxTxCount;
    obj->GetRxTxRate = defaultGetRxTxRate;
    obj->GetConnectErrorCode = defaultGetErrorCode;
    obj->GetConnectErrorCodeIpv6 = defaultGetErrorCode;
    return obj;
}

ConnectObj* newNDISConnectObj(void) { return nullptr; }

ConnectObj* newConnectObj(u32 type)
{
    // The type is compared as a whole value although the kinds are distinct bits: 5 (RAS and ECM
    // together) matches no case and gives nullptr.
    switch (type) {
    case CONNECT_OBJ_RAS: return newRasConnectObj();
    case CONNECT_OBJ_NDIS: return newNDISConnectObj();
    case CONNECT_OBJ_ECM: return newECMConnectObj();
    default: return nullptr;
    }
}

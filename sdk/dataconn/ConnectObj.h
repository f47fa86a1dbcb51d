#pragma once
// The connection object: one record type for every kind of data connection
// (dial-up through pppd, ECM USB ethernet; NDIS has no object), carrying the
// connection's data and a table of operations that the kind's constructor
// fills. The data service reaches the current object only through the
// Con_ facade (dataconn/ConnectInterface.h).
//
// Every operation takes the object itself as its last argument. An operation
// field may be empty; the facade never calls an empty one.
//
// Threads: the API threads and the data-service state thread call the
// operations while a kind's monitor threads update the object. The two
// connection states and the two callbacks are atomics; the records baseInfo,
// dnsInfo, rxTxCount and rxTxRate are read and written under `dataMutex`
// (use the helpers at the end of this header).
#include <atomic>
#include <cstdint>
#include <cwchar>
#include <mutex>

#include "pem/PemTypes.h"

// Connection states of a family (connectionState, connectionStateIpv6).
enum ConnectionStateValue : u32 {
    CONNECTION_STATE_DISCONNECTED = 0,
    CONNECTION_STATE_CONNECTING = 1,
    CONNECTION_STATE_CONNECTED = 2,
    CONNECTION_STATE_DISCONNECTING = 3
};

// Kinds of connection object, also the bits of Con_Init / Con_Uninit.
enum ConnectObjType : u32 {
    CONNECT_OBJ_RAS = 1,  // dial-up through pppd
    CONNECT_OBJ_NDIS = 2, // no object exists for this kind
    CONNECT_OBJ_ECM = 4   // ECM USB ethernet
};

// PDP types of ConnectProfile::pdpType (any other value means "IP").
enum ConnectPdpType : s32 { CONNECT_PDP_PPP = 1, CONNECT_PDP_IPV6 = 2, CONNECT_PDP_IPV4V6 = 3 };

// The profile in force. Wide texts, each terminated inside its array.
struct ConnectProfile {
    wchar_t name[128];
    wchar_t apn[128];
    wchar_t dialNumber[128]; // default L"*99#"
    wchar_t user[128];
    wchar_t password[128];
    u8 autoDns;              // 1: DNS servers from the network; 0: primaryDns, secondaryDns
    wchar_t primaryDns[16];  // dotted decimal
    wchar_t secondaryDns[16];
    s32 pdpType;             // ConnectPdpType, other values: IP
    s32 authentication;      // 0 none, 1 PAP, 2 CHAP, 3 both
};

// Addresses of the connection interface. Texts terminated inside their arrays.
struct ConnectionBaseInfo {
    char macAddress[24];
    char ipAddress[16];
    char subNetMask[16];
    char gatewayAddress[16];
    u8 dhcpStatus;           // never set, 0
    char dhcpServer[16];     // a copy of the gateway text
    char ipv6Address[64];
    char ipv6Gateway[64];
    u32 maxSpeedInTheory;    // never set, 0
};

struct ConnectionDnsInfo {
    char primaryDnsAddress[128];
    char secondaryDnsAddress[128];
};

struct ConnectionNetworkAdapterInfo {
    char adapterId[128];
    char adapterName[128];
};

// Counters of the running connection. Duration in milliseconds since the
// connection was started.
struct RxTxCount {
    uint64_t TxBytes;
    uint64_t RxBytes;
    uint64_t Duration;
    uint64_t TxPackets;
    uint64_t RxPackets;
    u32 TxErrors;
    u32 RxErrors;
    u32 TxFifo;
    u32 RxFifo;
};

// Bytes per second: the growth since the previous one-second tick.
struct RxTxRate {
    uint64_t RxRate;
    uint64_t TxRate;
};

// Called with the new connection state of a family (ConnectionStateValue).
typedef void (*ConnectionStateCallback)(u32 connectionState);

struct ConnectObj {
    s32 (*Init)(ConnectObj* self);
    s32 (*Free)(ConnectObj* self); // releases the private data and the object

    void* privateData; // the kind's private record

    ConnectProfile connectProfile;  // the profile in force
    ConnectProfile connectProfile2; // the second profile
    std::atomic<u32> connectionState;
    std::atomic<u32> connectionStateIpv6;
    ConnectionBaseInfo baseInfo;    // under dataMutex
    ConnectionDnsInfo dnsInfo;      // under dataMutex; read by the default operation only
    RxTxCount rxTxCount;            // under dataMutex
    RxTxRate rxTxRate;              // under dataMutex
    u32 connectType;                // 4 in the ECM object, 0 otherwise
    std::atomic<ConnectionStateCallback> stateCallback;
    std::atomic<ConnectionStateCallback> stateCallbackIpv6;

    s32 (*SetConnectProfile)(const ConnectProfile* profile, ConnectObj* self);
    s32 (*SetConnectProfile2)(const ConnectProfile* profile, ConnectObj* self);
    s32 (*GetConnectProfile)(ConnectProfile* out, ConnectObj* self);
    s32 (*GetPortState)(u32* ready, ConnectObj* self);
    s32 (*Connect)(ConnectObj* self);
    s32 (*ConnectIpv6)(ConnectObj* self);
    s32 (*Disconnect)(ConnectObj* self);
    s32 (*GetConnectionState)(u32* out, ConnectObj* self);
    s32 (*GetConnectionStateIpv6)(u32* out, ConnectObj* self);
    s32 (*GetConnectionBaseInfo)(ConnectionBaseInfo* out, ConnectObj* self);
    s32 (*GetConnectionDnsInfo)(ConnectionDnsInfo* out, ConnectObj* self);
    s32 (*GetConnectionNetworkAdapterInfo)(ConnectionNetworkAdapterInfo* out, ConnectObj* self);
    s32 (*GetRxTxCount)(RxTxCount* out, ConnectObj* self);
    s32 (*GetRxTxRate)(RxTxRate* out, ConnectObj* self);
    s32 (*GetConnectErrorCode)(u32* out, ConnectObj* self);
    s32 (*GetConnectErrorCodeIpv6)(u32* out, ConnectObj* self);
    s32 (*SetShowConnectedDisplay)(u8 flag, ConnectObj* self);

    std::atomic<u32> rasCommand; // command word of the dial-up monitor thread

    std::mutex dataMutex; // guards baseInfo, dnsInfo, rxTxCount, rxTxRate
};

// Constructors ---------------------------------------------------------------

// 1 dial-up (newRasConnectObj), 2 NDIS (none), 4 ECM (newECMConnectObj);
// any other value: none.
ConnectObj* newConnectObj(u32 type);
// A zero-filled object with the default operations (copying the profile and
// the records kept in the object); none when memory is short. No kind of this
// system uses it.
ConnectObj* newConnectObjCommon(void);
// A zero-filled object without operations (every field 0 or empty); none when
// memory is short. The kinds' constructors start from it.
ConnectObj* allocConnectObj(void);
// Destroys and frees an object made by allocConnectObj / newConnectObjCommon.
// The kinds' Free operations end with it. NULL: nothing.
void freeConnectObj(ConnectObj* obj);

// Defined by the dial-up object.
ConnectObj* newRasConnectObj(void);
// Defined by the ECM object.
ConnectObj* newECMConnectObj(void);
// Always none: this system has no NDIS object.
ConnectObj* newNDISConnectObj(void);

// Guarded access to the records under dataMutex ------------------------------

template <typename T>
T connectObjRead(ConnectObj& obj, T ConnectObj::*field)
{
    std::lock_guard lock(obj.dataMutex);
    return obj.*field;
}

template <typename T>
void connectObjWrite(ConnectObj& obj, T ConnectObj::*field, const T& value)
{
    std::lock_guard lock(obj.dataMutex);
    obj.*field = value;
}

// Calls the family's state callback with the state when one is set.
inline void connectObjNotify(const std::atomic<ConnectionStateCallback>& callback, u32 state)
{
    if (ConnectionStateCallback fn = callback.load()) fn(state);
}

/*
 * Backs the operations of a dial-up ConnectObj with pppd. newRasConnectObj allocates the object,
 * installs the function pointers and runs _RAS_Init, which attaches an RC_Info record holding the
 * DialupMonitor. Applying a profile checks it, keeps it and writes pppd's files. Connect and
 * disconnect only hand a request to the monitor, whose thread then moves the connection state kept
 * in the object. The queries read that object or ask the system's interfaces and routes directly.
 */
#include "dataconn/DialupObj.h"

#include "Public/PemVariant.h"
#include "Public/TypedLog.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "Public/KV_LOG.h"
#include "Public/TextCopy.h"
#include "dataconn/DialupMonitor.h"
#include "dataconn/DialupProfile.h"
#include "dataconn/DialupTiming.h"
#include "dataconn/PppdOrphan.h"
#include "dataconn/InterfaceInfo.h"
#include "dataconn/PppConfigFiles.h"
#include "dataconn/RouteTable.h"
#include "pem/PemErrors.h"
#include "ports/AtPortManager.h"

namespace {

using pem::dataconn::DialupMonitor;

// The private record of the dial-up object.
struct RC_Info {
    // Record and monitor refer to the same ConnectObj, so the object has to outlive the record.
    explicit RC_Info(ConnectObj& obj) : connectObj(&obj), monitor(obj) {}

    ConnectObj* connectObj;       // back pointer
    std::string modemName;        // the modem port, from the port monitor
    std::string dialNumber = "*99#"; // dial string of the profile applied last
    // Declared last, so it is destroyed first: its destructor joins the thread while the other
    // members still exist.
    DialupMonitor monitor;
};

// Gives null for a null object, for one without a record, and for one whose record points back to
// a different object, as when privateData was copied from another ConnectObj.
RC_Info* infoOf(ConnectObj* self)
{
    if (self == nullptr)
        return nullptr;
    auto* info = static_cast<RC_Info*>(self->privateData);
    return info && info->connectObj == self ? info : nullptr;
}

// The last modem port the port monitor knows; the previous name without one.
void lookUpModemName(RC_Info& info)
{
    const s32 count = PortMonit_GetPortCount(PORTMONIT_ROLE_MODEM);
    if constexpr (pem::variant::kMms) KVLOG("ConnectManager.log", 2, "PortMonit_GetAtPortCount=%d", static_cast<int>(count));
    if (count <= 0)
        return;
    char name[PORTMONIT_NAME_SIZE] = {};
    // Ports are indexed from 0, so with 3 modem ports index 2 is asked. When the call does not
    // give 1, modemName keeps its earlier value.
    if (PortMonit_GetModemName(count - 1, name) == 1) {
        info.modemName = name;
        KVLOG_Interface(KVLOG_TYPE_DATACARD, KVLOG_LEVEL_INFO, "modem name %s", name);
        if constexpr (pem::variant::kMms) KVLOG("ConnectManager.log", 2, "strModemName=%s", name);
    }
}

} // namespace

// Gives 1 on success and 0 for a null object or lack of memory; the other operations use 0 for
// success.
s32 _RAS_Init(ConnectObj* self)
{
    if (self == nullptr)
        return PEM_ERROR_SUCCESS;
    // Initialising again ends the old session first. Its thread is joined before the record goes,
    // so two monitors never drive one object.
    if (auto* old = static_cast<RC_Info*>(self->privateData)) {
        old->monitor.stop();
        delete old;
        self->privateData = nullptr;
    }
    auto* info = new (std::nothrow) RC_Info(*self);
    if (info == nullptr)
        return 0; // out of memory
    self->privateData = info;
    std::memset(&self->connectProfile, 0, sizeof self->connectProfile);
    self->connectionState = CONNECTION_STATE_DISCONNECTED;
    // The monitor accepts a connect only from state 0, so state and command both start at rest.
    self->rasCommand = pem::dataconn::RAS_IDLE;
    return 1; // initialised
}

// Frees the object as well as its record, so the caller's pointer is dead afterwards.
s32 _RAS_Uninit(ConnectObj* self)
{
    if (self == nullptr)
        return PEM_ERROR_SUCCESS;
    if (auto* info = static_cast<RC_Info*>(self->privateData)) {
        info->monitor.stop(); // the thread is joined before anything is freed
        delete info;
        self->privateData = nullptr;
    }
    // Comes last because the monitor holds a reference to the object until it is deleted.
    freeConnectObj(self);
    return PEM_ERROR_SUCCESS;
}

// A refused profile changes neither the stored profile nor the dial number. When writing the files
// fails, both have already been replaced and GetConnectProfile shows the new values.
s32 _RAS_SetConnectProfile(const ConnectProfile* profile, ConnectObj* self)
{
    RC_Info* info = infoOf(self);
    if (info == nullptr || profile == nullptr)
        return PEM_ERROR_FALSE;
    // Looked up on each call, so a modem that came back under another port name is picked up when
    // the profile is applied again.
    lookUpModemName(*info);
    const auto settings = pem::dataconn::dialSettingsFromProfile(*profile, info->modemName, info->dialNumber);
    if (!settings) {
        KVLOG_Interface(KVLOG_TYPE_DATACARD, KVLOG_LEVEL_ERROR, "dial-up profile refused");
        return PEM_ERROR_INVALID_PARAMETER;
    }
    self->connectProfile = *profile;
    // Kept for later profiles with an empty dial number: after one with "*98#", an empty one dials
    // "*98#" again, not "*99#".
    info->dialNumber = settings->dialNumber;
    if (!pem::dataconn::ppp::prepareBeforeDial(*settings, pem::dataconn::dialupTiming().chatTimeoutSeconds)) {
        KVLOG_Interface(KVLOG_TYPE_DATACARD, KVLOG_LEVEL_ERROR, "pppd files could not be written");
        return PEM_ERROR_FALSE;
    }
    return PEM_ERROR_SUCCESS;
}

// Until a profile has been accepted this gives the zeroed structure left by _RAS_Init.
s32 _RAS_GetConnectProfile(ConnectProfile* out, ConnectObj* self)
{
    if (infoOf(self) == nullptr || out == nullptr)
        return PEM_ERROR_FALSE;
    *out = self->connectProfile;
    return PEM_ERROR_SUCCESS;
}

// Success means the session was begun, not that the link is up; the outcome shows later in the
// connection state. A call in any state but 0 gives 1.
s32 _RAS_Connect(ConnectObj* self)
{
    RC_Info* info = infoOf(self);
    if (info == nullptr)
        return PEM_ERROR_FALSE;
    return info->monitor.connect() ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE;
}

// Returns before the link is down, since the monitor thread does the stopping. It also gives
// success when there was nothing to disconnect.
s32 _RAS_Disconnect(ConnectObj* self)
{
    RC_Info* info = infoOf(self);
    if (info == nullptr)
        return PEM_ERROR_FALSE;
    KVLOG_Interface(KVLOG_TYPE_DATACARD, KVLOG_LEVEL_INFO, "Ras disconnect in state %u", self->connectionState.load());
    info->monitor.disconnect();
    return PEM_ERROR_SUCCESS;
}

s32 _RAS_GetConnectionState(u32* out, ConnectObj* self)
{
    if (infoOf(self) == nullptr || out == nullptr)
        return PEM_ERROR_FALSE;
    *out = self->connectionState;
    return PEM_ERROR_SUCCESS;
}

// Fields whose value cannot be found keep what the caller put in them, so the structure should be
// cleared before the call.
s32 _RAS_GetConnectionBaseInfo(ConnectionBaseInfo* out, ConnectObj* self)
{
    if (infoOf(self) == nullptr || out == nullptr)
        return PEM_ERROR_FALSE;
    if (const auto name = pem::net::firstInterfaceContaining("ppp")) {
        if (const auto p = pem::net::readIpv4Parameters(*name)) {
            if (p->mac) pem::copyCut(out->macAddress, *p->mac);
            if (p->address) pem::copyCut(out->ipAddress, *p->address);
            if (p->netmask) pem::copyCut(out->subNetMask, *p->netmask);
        }
    }
    if (const auto gateway = pem::net::defaultGateway()) {
        pem::copyCut(out->gatewayAddress, *gateway);
        // PPP negotiates its address without DHCP, so there is no such server to report and the
        // field repeats the gateway.
        pem::copyCut(out->dhcpServer, *gateway);
    }
    connectObjWrite(*self, &ConnectObj::baseInfo, *out);
    return PEM_ERROR_SUCCESS;
}

s32 _RAS_GetConnectionNetworkAdapterInfo(ConnectionNetworkAdapterInfo* out, ConnectObj* self)
{
    if (infoOf(self) == nullptr || out == nullptr)
        return PEM_ERROR_FALSE;
    out->adapterId[0] = '\0';
    // The name is a fixed text that depends only on the state.
    pem::copyCut(out->adapterName, self->connectionState == CONNECTION_STATE_CONNECTED ? "pppd" : "");
    return PEM_ERROR_SUCCESS;
}

// Refreshes first, then copies from the object. A count and a rate query less than 200 ms apart
// share one reading of the interface.
s32 _RAS_GetRxTxCount(RxTxCount* out, ConnectObj* self)
{
    RC_Info* info = infoOf(self);
    if (info == nullptr || out == nullptr)
        return PEM_ERROR_FALSE;
    info->monitor.refreshTraffic();
    *out = connectObjRead(*self, &ConnectObj::rxTxCount);
    return PEM_ERROR_SUCCESS;
}

s32 _RAS_GetRxTxRate(RxTxRate* out, ConnectObj* self)
{
    RC_Info* info = infoOf(self);
    if (info == nullptr || out == nullptr)
        return PEM_ERROR_FALSE;
    info->monitor.refreshTraffic();
    *out = connectObjRead(*self, &ConnectObj::rxTxRate);
    return PEM_ERROR_SUCCESS;
}

s32 _RAS_GetConnectErrorCode(u32* out, ConnectObj* self)
{
    if (infoOf(self) == nullptr || out == nullptr)
        return PEM_ERROR_FALSE;
    *out = 0;
    return PEM_ERROR_SUCCESS;
}

ConnectObj* newRasConnectObj(void)
{
    // Before this process can dial: a pppd an earlier one left running goes.
    pem::dataconn::endOrphanPppd(pem::dataconn::dialupTiming().terminateGrace);
    ConnectObj* obj = allocConnectObj();
    if (obj == nullptr)
        return nullptr;
    obj->Init = _RAS_Init;
    obj->Free = _RAS_Uninit;
    obj->SetConnectProfile = _RAS_SetConnectProfile;
    obj->GetConnectProfile = _RAS_GetConnectProfile;
    obj->Connect = _RAS_Connect;
    obj->Disconnect = _RAS_Disconnect;
    obj->GetConnectionState = _RAS_GetConnectionState;
    obj->GetConnectionBaseInfo = _RAS_GetConnectionBaseInfo;
    obj->GetConnectionNetworkAdapterInfo = _RAS_GetConnectionNetworkAdapterInfo;
    obj->GetRxTxCount = _RAS_GetRxTxCount;
    obj->GetRxTxRate = _RAS_GetRxTxRate;
    obj->GetConnectErrorCode = _RAS_GetConnectErrorCode;
    // Tests for 1 because that is this Init's success value. A failed one has attached no record,
    // so freeing the bare object is enough.
    if (_RAS_Init(obj) != 1) {
        freeConnectObj(obj);
        return nullptr;
    }
    return obj;
}

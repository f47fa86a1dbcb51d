// One ECM data connection: its calls, monitors, counters and resolver lines.
#include "dataconn/EcmSession.h"

#include <arpa/inet.h>

#include <thread>
#include <vector>

#include "Public/KV_LOG.h"
#include "Public/TextCopy.h"
#include "at/exec/Standard_Network_AtWrapper.h"
#include "at/exec/Standard_Setting_AtWrapper.h"
#include "at/urc/AtNotifyStatus.h"
#include "dataconn/EcmConnect.h"
#include "dataconn/EcmEvents.h"
#include "dataconn/EcmInterface.h"
#include "dataconn/InterfaceInfo.h"
#include "dataconn/LinuxIssue.h"
#include "dataconn/RouteTable.h"
#include "dataconn/WideText.h"
#include "pem/PemErrors.h"

namespace pem::dataconn {
namespace {

// Runs the IPv4 and IPv6 data calls that share one modem interface. connect and disconnect send
// the AT commands and report the transitional states; modem notices are then picked up by tick on
// the family's monitor thread, which updates addresses and resolver lines before it reports the
// new state. The interface name and the traffic meter are shared by both families under mutex_,
// while base info and counters sit in ConnectObj under dataMutex. The fill methods answer queries
// from live system data, stored values or the modem.
constexpr s32 kEcmContextId = 1;

// One line of the data-card log.
void logLine(int level, const std::string& text)
{
    KVLOG_Interface(KVLOG_TYPE_DATACARD, level, "%s", text.c_str());
}

const char* pdpTypeText(s32 pdpType)
{
    switch (pdpType) {
    case CONNECT_PDP_PPP: return "PPP";
    case CONNECT_PDP_IPV6: return "IPV6";
    case CONNECT_PDP_IPV4V6: return "IPV4V6";
    default: return "IP";
    }
}

// The valid addresses among the texts, in order.
std::vector<std::string> validAddresses(std::initializer_list<const char*> texts, int family)
{
    std::vector<std::string> out;
    for (const char* t : texts)
        if (auto a = pem::net::validDnsAddress(t, family)) out.push_back(std::move(*a));
    return out;
}

} // namespace

// The state, callback and pending notices of one family.
struct EcmSession::Family {
    // Member pointers let report, stateOf and tick serve both families with the same code; only
    // the apply steps differ.
    std::atomic<u32> ConnectObj::*state;
    std::atomic<ConnectionStateCallback> ConnectObj::*callback;
    FamilyEvents& (*events)();
};

// The static object's address is the family's identity: isIpv6 compares addresses, so a copied
// Family would be taken for IPv4.
const EcmSession::Family& EcmSession::ipv4()
{
    static const Family f{&ConnectObj::connectionState, &ConnectObj::stateCallback, ecmEventsIpv4};
    return f;
}

const EcmSession::Family& EcmSession::ipv6()
{
    static const Family f{&ConnectObj::connectionStateIpv6, &ConnectObj::stateCallbackIpv6, ecmEventsIpv6};
    return f;
}

// Capturing this is fine here because a monitor creates its thread at the first activate, so no
// tick can run before construction is complete.
EcmSession::EcmSession(ConnectObj& obj)
    : obj_(obj), ipv4Monitor_([this] { return tick(ipv4()); }), ipv6Monitor_([this] { return tick(ipv6()); })
{
}

EcmSession::~EcmSession()
{
    // The monitors stop before the resolver lines are removed; a tick still running could
    // otherwise add them again afterwards.
    ipv4Monitor_.stop();
    ipv6Monitor_.stop();
    // A family still active never reaches its end here; its resolver lines
    // would outlive the object.
    resolver_.remove(pem::net::kResolverTagIpv4);
    resolver_.remove(pem::net::kResolverTagIpv6);
}

bool EcmSession::isIpv6(const Family& f) const { return &f == &ipv6(); }

u32 EcmSession::stateOf(const Family& f) const { return obj_.*f.state; }

// Sets the family's state and reports it.
void EcmSession::report(const Family& f, u32 state)
{
    (obj_.*f.state).store(state);
    // The state is stored before the notification, so whoever reads it in response finds the new
    // value.
    connectObjNotify(obj_.*f.callback, state);
}

std::string EcmSession::interfaceName()
{
    // Returns a copy, so callers can make slow system calls with the name without holding mutex_.
    std::lock_guard lock(mutex_);
    return interface_;
}

s32 EcmSession::connect(bool forIpv6)
{
    const Family& f = forIpv6 ? ipv6() : ipv4();
    // The state has to leave disconnected before the monitor is activated: a tick that finds it
    // disconnected, with no event to apply, returns false and ends the ticking.
    report(f, CONNECTION_STATE_CONNECTING);
    // The receivers are registered before the start command goes out, so a notice that follows it
    // at once has somewhere to go.
    if (forIpv6) RegEcmConnectStatusCallBackIpv6(EcmConnectionStateEventIPv6);
    else RegEcmConnectStatusCallBack(EcmConnectionStateEvent);
    RegConStatusCallBack(ConStatusEvent);
    // What the modem announced about an earlier call must not end this one.
    f.events().clear();

    // Sent only after the pending events were cleared; clearing later could throw away this call's
    // own notice.
    const int sent = forIpv6 ? ZMCONV6_Set(1, 1) : ZMCON_Set(1);
    if (sent != PEM_ERROR_SUCCESS) {
        logLine(KVLOG_LEVEL_ERROR, forIpv6 ? "ECM start command failed (IPv6)" : "ECM start command failed");
        report(f, CONNECTION_STATE_DISCONNECTED);
        return PEM_ERROR_FALSE;
    }

    // A failed lookup does not fail the call. The name stays empty, and the steps that need an
    // interface (raising it, sampling, the vanished check) are then skipped.
    const auto found = pem::net::findEcmInterface();
    {
        std::lock_guard lock(mutex_);
        interface_ = found.value_or(std::string());
        // The meter belongs to both families. Starting IPv6 while IPv4 is connected keeps the
        // existing meter; starting it with IPv4 disconnected begins with a new one.
        const u32 other = forIpv6 ? obj_.connectionState.load() : obj_.connectionStateIpv6.load();
        if (!meter_ || other == CONNECTION_STATE_DISCONNECTED) meter_.emplace();
    }
    logLine(found ? KVLOG_LEVEL_INFO : KVLOG_LEVEL_ERROR, found ? "Ecm Port is " + *found + "." : "Get Ecm Port Error.");

    const EcmTiming timing = ecmTiming();
    FamilyMonitor& monitor = forIpv6 ? ipv6Monitor_ : ipv4Monitor_;
    if (!monitor.activate(forIpv6 ? std::chrono::milliseconds(0) : timing.ipv4FirstDelay, timing.tick))
        logLine(KVLOG_LEVEL_ERROR, "-Create ECM_MonitorThread Failed-->");
    return PEM_ERROR_SUCCESS;
}

s32 EcmSession::disconnect()
{
    // A call still being set up is ended like an established one; the
    // result is a failure when any stop command failed.
    bool stopped = false;
    bool failed = false;
    for (const Family* f : {&ipv4(), &ipv6()}) {
        const u32 state = stateOf(*f);
        if (state != CONNECTION_STATE_CONNECTING && state != CONNECTION_STATE_CONNECTED) continue;
        // Set before the stop command, so a tick that reads this state drops a late connected
        // notice. The later change to disconnected is made by tick, not here.
        report(*f, CONNECTION_STATE_DISCONNECTING);
        const bool ok = (isIpv6(*f) ? ZMCONV6_Set(0, 1) : ZMCON_Set(0)) == PEM_ERROR_SUCCESS;
        logLine(KVLOG_LEVEL_INFO, ok ? "--_StopEcmConnection Success->" : "--_StopEcmConnection Failed->");
        stopped = true;
        failed = failed || !ok;
    }
    // With no active family stopped stays false, so the answer is PEM_ERROR_FALSE although no
    // command was sent. If IPv4 stops and IPv6 is refused, failed gives the same answer.
    return stopped && !failed ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE;
}

s32 EcmSession::setProfile(const ConnectProfile& profile)
{
    // A context is not redefined under a running call; the profile in force
    // stays the one the modem has.
    if (obj_.connectionState != CONNECTION_STATE_DISCONNECTED ||
        obj_.connectionStateIpv6 != CONNECTION_STATE_DISCONNECTED)
        return PEM_ERROR_FALSE;
    obj_.connectProfile = profile;
    AT_CGDCONT_PARA_T context{};
    context.contextId = kEcmContextId;
    pem::copyCut(context.pdpType, pdpTypeText(profile.pdpType));
    // The limit is one byte below the size of the apn field, which leaves room for the terminating
    // zero.
    pem::copyCut(context.apn, wideToUtf8(wideOf(profile.apn), sizeof(context.apn) - 1));
    return CGDCONT_Set(&context);
}

bool EcmSession::tick(const Family& f)
{
    const u32 current = stateOf(f);
    // Taking the event consumes it, so a connected notice discarded just below does not return on
    // the next tick.
    std::optional<u32> next = f.events().takeChange(current);
    // A call being stopped does not come up, whatever the modem said of it
    // before the stop.
    if (next == CONNECTION_STATE_CONNECTED && current == CONNECTION_STATE_DISCONNECTING) next.reset();
    // Looked at only when no notice supplies a state: an unplugged modem cannot announce the end
    // of its call, and without this check the family would stay active.
    if (!next && current != CONNECTION_STATE_DISCONNECTED && interfaceVanished()) {
        logLine(KVLOG_LEVEL_WARNING, "ECM interface " + interfaceName() + " is gone; the data call ended");
        next = CONNECTION_STATE_DISCONNECTED;
    }
    if (next) {
        if (isIpv6(f)) applyIpv6(*next);
        else applyIpv4(*next);
    }
    // Read again because the apply step may have changed the state. The result decides whether the
    // monitor goes on ticking or falls idle.
    const u32 now = stateOf(f);
    if (now == CONNECTION_STATE_CONNECTED) sampleTraffic();
    return now != CONNECTION_STATE_DISCONNECTED;
}

void EcmSession::applyIpv4(u32 state)
{
    const std::string name = interfaceName();
    if (state == CONNECTION_STATE_CONNECTED) {
        if (!name.empty()) {
            const auto params = pem::net::readIpv4Parameters(name);
            // The flag is optional, and an empty optional does not equal false. The interface is
            // therefore raised only when its flags were read and show it down.
            if (params && params->up == false) pem::net::setInterfaceUp(name, true);
        }
        char primary[AT_IP_TEXT_SIZE] = {}, secondary[AT_IP_TEXT_SIZE] = {};
        if (IPv4_info_Read(primary, secondary) == PEM_ERROR_SUCCESS)
            resolver_.add(validAddresses({primary, secondary}, AF_INET), pem::net::kResolverTagIpv4);
    } else if (state == CONNECTION_STATE_DISCONNECTED) {
        {
            // The inner block ends the lock before the resolver lines are removed and the state is
            // reported, so dataMutex is not held during either.
            std::lock_guard lock(obj_.dataMutex);
            ConnectionBaseInfo& b = obj_.baseInfo;
            b.macAddress[0] = b.ipAddress[0] = b.subNetMask[0] = b.gatewayAddress[0] = '\0';
        }
        resolver_.remove(pem::net::kResolverTagIpv4);
    }
    // Reported last, so the resolver and base info changes are already made when the new state
    // becomes visible.
    report(ipv4(), state);
}

void EcmSession::applyIpv6(u32 state)
{
    if (state == CONNECTION_STATE_CONNECTED) {
        const std::string name = interfaceName();
        // A restart makes the host ask for its IPv6 configuration again; it
        // would also drop a running IPv4 connection's routes, so not then.
        if (!name.empty() && obj_.connectionState != CONNECTION_STATE_CONNECTED) restartInterface(name);
        char primary[AT_IP_TEXT_SIZE] = {}, secondary[AT_IP_TEXT_SIZE] = {}, gateway[AT_IP_TEXT_SIZE] = {};
        if (IPv6_info_Read(primary, secondary, gateway) == PEM_ERROR_SUCCESS) {
            resolver_.add(validAddresses({primary, secondary}, AF_INET6), pem::net::kResolverTagIpv6);
            // The gateway goes through the same address check as the name servers; a refused text
            // is stored as an empty string.
            const auto valid = pem::net::validDnsAddress(gateway, AF_INET6);
            std::lock_guard lock(obj_.dataMutex);
            pem::copyCut(obj_.baseInfo.ipv6Gateway, valid.value_or(std::string()));
        }
        logLine(KVLOG_LEVEL_INFO,
                std::string("IPv6 On Connected Gateway: ") + connectObjRead(obj_, &ConnectObj::baseInfo).ipv6Gateway);
    } else if (state == CONNECTION_STATE_DISCONNECTED) {
        resolver_.remove(pem::net::kResolverTagIpv6);
        // This lock ends with the branch, before report runs.
        std::lock_guard lock(obj_.dataMutex);
        obj_.baseInfo.ipv6Address[0] = obj_.baseInfo.ipv6Gateway[0] = '\0';
    }
    report(ipv6(), state);
}

void EcmSession::restartInterface(const std::string& name)
{
    pem::net::setInterfaceUp(name, false);
    // This sleeps on the IPv6 monitor thread, so IPv6 ticks wait for the pause while the IPv4
    // monitor carries on.
    std::this_thread::sleep_for(ecmTiming().restartPause);
    pem::net::setInterfaceUp(name, true);
    logLine(KVLOG_LEVEL_INFO, "ecm restart_netexport " + name);
}

bool EcmSession::interfaceVanished()
{
    const std::string name = interfaceName();
    // An empty name means no interface was found at connect; it must not count as vanished, or the
    // call would be ended at the first tick.
    return !name.empty() && !pem::net::interfaceExists(name);
}

void EcmSession::sampleTraffic()
{
    std::optional<pem::net::TrafficMeter::Sample> sample;
    {
        // With both families connected, both monitor threads come here, and mutex_ keeps their use
        // of the meter apart. It is released before dataMutex is taken, so the two locks are not
        // nested.
        std::lock_guard lock(mutex_);
        if (!meter_ || interface_.empty()) return;
        sample = meter_->sample(interface_);
    }
    std::lock_guard lock(obj_.dataMutex);
    obj_.rxTxCount = sample->count;
    obj_.rxTxRate = sample->rate;
}

void EcmSession::fillBaseInfo(ConnectionBaseInfo& out)
{
    const std::string name = interfaceName();
    ConnectionBaseInfo stored = connectObjRead(obj_, &ConnectObj::baseInfo);
    // While IPv4 is connected the values are read live from the interface; in other states the
    // stored ones are handed out.
    if (obj_.connectionState == CONNECTION_STATE_CONNECTED && !name.empty()) {
        if (const auto p = pem::net::readIpv4Parameters(name)) {
            if (p->mac) pem::copyCut(out.macAddress, *p->mac);
            if (p->address) pem::copyCut(out.ipAddress, *p->address);
            if (p->netmask) pem::copyCut(out.subNetMask, *p->netmask);
        }
        if (const auto g = pem::net::defaultGateway(name)) pem::copyCut(out.gatewayAddress, *g);
    } else {
        pem::copyCut(out.macAddress, stored.macAddress);
        pem::copyCut(out.ipAddress, stored.ipAddress);
        pem::copyCut(out.subNetMask, stored.subNetMask);
        pem::copyCut(out.gatewayAddress, stored.gatewayAddress);
    }
    if (obj_.connectionStateIpv6 == CONNECTION_STATE_CONNECTED && !name.empty()) {
        // The live address replaces the one in the local snapshot, so when none is found the
        // stored address is what reaches the caller.
        if (const auto a = pem::net::globalIpv6Address(name)) pem::copyCut(stored.ipv6Address, *a);
    }
    pem::copyCut(out.ipv6Address, stored.ipv6Address);
    pem::copyCut(out.ipv6Gateway, stored.ipv6Gateway);
    // No separate DHCP lookup takes place: the field repeats the gateway, whichever branch
    // supplied it.
    pem::copyCut(out.dhcpServer, out.gatewayAddress);
    connectObjWrite(obj_, &ConnectObj::baseInfo, out);
}

void EcmSession::fillDnsInfo(ConnectionDnsInfo& out)
{
    out = ConnectionDnsInfo{};
    // Only the IPv4 state counts here, and connecting or disconnecting still goes on to the
    // lookup. When disconnected, the caller gets the freshly reset structure.
    if (obj_.connectionState == CONNECTION_STATE_DISCONNECTED) return;
    if (const auto v = pem::net::readDistroVersion())
        KVLOG_Interface(KVLOG_TYPE_DATACARD, KVLOG_LEVEL_INFO, "Linux version is :%c %d ", v->distro, v->code.value_or(0));

    // The modem's own answer first; the resolver file when it has none.
    std::vector<std::string> servers;
    char primary[AT_IP_TEXT_SIZE] = {}, secondary[AT_IP_TEXT_SIZE] = {};
    if (IPv4_info_Read(primary, secondary) == PEM_ERROR_SUCCESS) servers = validAddresses({primary, secondary}, AF_INET);
    // The fallback covers both a failed read and an answer without a valid IPv4 address. IPv6 name
    // servers in the file are dropped by the AF_INET check.
    if (servers.empty()) {
        for (const std::string& s : pem::net::nameserversOf(resolver_.read().value_or(std::string())))
            if (auto a = pem::net::validDnsAddress(s, AF_INET)) servers.push_back(std::move(*a));
    }
    // With one server only the primary field is filled; a third and later ones are ignored.
    if (servers.size() > 0) pem::copyCut(out.primaryDnsAddress, servers[0]);
    if (servers.size() > 1) pem::copyCut(out.secondaryDnsAddress, servers[1]);
}

void EcmSession::fillAdapterInfo(ConnectionNetworkAdapterInfo& out)
{
    out = ConnectionNetworkAdapterInfo{};
    if (obj_.connectionState != CONNECTION_STATE_CONNECTED) return;
    // Searches again instead of using interface_, so the answer reflects the interfaces present
    // now.
    const auto found = pem::net::findEcmInterface();
    pem::copyCut(out.adapterName, found.value_or(std::string()));
}

} // namespace pem::dataconn

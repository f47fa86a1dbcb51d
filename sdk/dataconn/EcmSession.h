#pragma once
// One ECM data connection as the ECM object keeps it: the modem's interface,
// the two families' calls with their monitors, the counters and the
// resolver lines. The ECM object's operations (EcmConnect.cpp) forward here.
#include <mutex>
#include <optional>
#include <string>

#include "dataconn/ConnectObj.h"
#include "dataconn/FamilyMonitor.h"
#include "dataconn/ResolverFile.h"
#include "dataconn/TrafficMeter.h"

namespace pem::dataconn {

class EcmSession {
public:
    explicit EcmSession(ConnectObj& obj);
    // Stops and joins both monitors before anything they use goes away, then
    // removes the resolver lines of a family that was still active.
    ~EcmSession();
    EcmSession(const EcmSession&) = delete;
    EcmSession& operator=(const EcmSession&) = delete;

    // Starts the family's call: reports connecting, sends AT+ZMCON=1 or
    // AT+ZMCONV6=1,1, finds the interface and wakes the family's monitor.
    // 0 started; 1 the modem refused (disconnected reported).
    s32 connect(bool forIpv6);
    // Stops every connected family (disconnecting reported). 0 when the last
    // stop command was answered "OK"; 1 when nothing was connected or it failed.
    s32 disconnect();
    // AT+CGDCONT for context 1; 1 without a command while a call runs.
    s32 setProfile(const ConnectProfile& profile);
    void fillBaseInfo(ConnectionBaseInfo& out);
    void fillDnsInfo(ConnectionDnsInfo& out);
    void fillAdapterInfo(ConnectionNetworkAdapterInfo& out);

private:
    struct Family;
    static const Family& ipv4();
    static const Family& ipv6();

    bool isIpv6(const Family& f) const;
    u32 stateOf(const Family& f) const;
    void report(const Family& f, u32 state);
    bool tick(const Family& f);
    void applyIpv4(u32 state);
    void applyIpv6(u32 state);
    bool interfaceVanished();
    void sampleTraffic();
    void restartInterface(const std::string& name);
    std::string interfaceName();

    ConnectObj& obj_;
    pem::net::ResolverFile resolver_;
    std::mutex mutex_; // interface_, meter_
    std::string interface_;
    std::optional<pem::net::TrafficMeter> meter_;
    // Last: destroyed first.
    FamilyMonitor ipv4Monitor_;
    FamilyMonitor ipv6Monitor_;
};

} // namespace pem::dataconn

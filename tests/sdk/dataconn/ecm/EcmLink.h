#pragma once
// The modem's USB ethernet interface as the network tests build it inside
// their own namespace: a veth pair whose end "enx0a1b2c3d4e5f" (Debian's
// naming, IFNAMSIZ - 1 characters) is the modem's interface and "modem0" the
// modem's side, with IPv4 and IPv6 addresses and a default route; a second
// pair carries another default route that must not be taken for the modem's.
#include <gtest/gtest.h>

#include "NetNamespace.h"

namespace pemtest::net {

inline constexpr const char* kEcm = "enx0a1b2c3d4e5f";
inline constexpr const char* kPeer = "modem0";
inline constexpr unsigned char kEcmMac[6] = {0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f};
inline constexpr unsigned char kPeerMac[6] = {0x02, 0x00, 0x00, 0x00, 0x00, 0x01};

// Builds the interfaces; false (with a failure recorded) when a step fails.
inline bool buildEcmLink()
{
    ip({"link", "del", kEcm}); // left over from an earlier test of this process
    ip({"link", "del", "decoy0"});
    const bool made = ip({"link", "add", kEcm, "address", "0a:1b:2c:3d:4e:5f", "type", "veth", "peer", "name", kPeer,
                          "address", "02:00:00:00:00:01"}) &&
                      ip({"link", "add", "decoy0", "type", "veth", "peer", "name", "decoy1"});
    if (!made) {
        ADD_FAILURE() << "cannot create veth interfaces";
        return false;
    }
    // IPv6 addresses survive the interface restart of an IPv6 connect.
    writeSysctl(std::string("/proc/sys/net/ipv6/conf/") + kEcm + "/keep_addr_on_down", "1");
    const bool ok = ip({"link", "set", "lo", "up"}) && ip({"link", "set", kPeer, "up"}) &&
                    ip({"link", "set", kEcm, "up"}) && ip({"link", "set", "decoy0", "up"}) &&
                    ip({"link", "set", "decoy1", "up"}) &&
                    ip({"addr", "add", "192.168.8.100/24", "dev", kEcm}) &&
                    ip({"-6", "addr", "add", "2001:db8:8::100/64", "dev", kEcm, "nodad"}) &&
                    ip({"addr", "add", "10.1.1.2/24", "dev", "decoy0"}) &&
                    ip({"route", "add", "default", "via", "10.1.1.1", "dev", "decoy0", "metric", "50"}) &&
                    ip({"route", "add", "default", "via", "192.168.8.1", "dev", kEcm, "metric", "100"});
    if (!ok) ADD_FAILURE() << "cannot configure the veth interfaces";
    return ok;
}

inline void removeEcmLink()
{
    ip({"link", "del", kEcm});
    ip({"link", "del", "decoy0"});
}

} // namespace pemtest::net

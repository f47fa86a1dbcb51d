#pragma once
// Addresses and flags of a network interface: IPv4 parameters by socket
// ioctl, the interface list and IPv6 addresses from getifaddrs, and the up
// flag set by ioctl. Names are at most IFNAMSIZ - 1 (15) characters; a longer
// name is refused.
#include <netinet/in.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pem::net {

// Each field is set only when its request succeeded.
struct Ipv4Parameters {
    std::optional<bool> up;
    std::optional<std::string> address;   // dotted decimal
    std::optional<std::string> netmask;   // dotted decimal
    std::optional<std::string> broadcast; // dotted decimal
    std::optional<std::string> mac;       // "%02x:%02x:%02x:%02x:%02x:%02x"
};

bool validInterfaceName(std::string_view name);

// Nothing when the name is invalid or no socket can be made.
std::optional<Ipv4Parameters> readIpv4Parameters(std::string_view name);

// Interface names in the order of the system's list, each once.
std::vector<std::string> interfaceNames();
// The first listed interface whose name contains the pattern.
std::optional<std::string> firstInterfaceContaining(std::string_view pattern);
// True when the interface exists in the calling thread's network namespace.
bool interfaceExists(std::string_view name);

// Sets or clears IFF_UP. False when the name is invalid or a request failed.
bool setInterfaceUp(std::string_view name, bool up);

// A global address: not link-local (fe80::/10), not the loopback ::1, not an
// interface-local multicast address (ff01::/16 and its flag variants).
bool isGlobalIpv6(const in6_addr& address);
// The first global IPv6 address of the interface, as text.
std::optional<std::string> globalIpv6Address(std::string_view name);

} // namespace pem::net

// Interface parameters by ioctl and getifaddrs.
#include "dataconn/InterfaceInfo.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Public/UniqueFd.h"

namespace pem::net {
namespace {

using pem::UniqueFd;

// Reads and changes interface settings through socket ioctls, and walks the getifaddrs list for
// names and IPv6 addresses. The functions that issue ioctls check the name with validInterfaceName
// first, since requestFor copies it into a fixed-size field without a check of its own. Sockets
// and lists are held by owning objects for one call, and no state is kept between calls.
struct IfaddrsDeleter {
    void operator()(ifaddrs* list) const { ::freeifaddrs(list); }
};
using IfaddrsList = std::unique_ptr<ifaddrs, IfaddrsDeleter>;

IfaddrsList interfaceList()
{
    ifaddrs* list = nullptr;
    // A failure gives a null list, which the loops below treat as having no entries.
    if (::getifaddrs(&list) != 0) return nullptr;
    return IfaddrsList(list);
}

ifreq requestFor(std::string_view name)
{
    ifreq req{};
    // The name must be shorter than IFNAMSIZ. The zeroed request then supplies the terminator that
    // a string_view lacks.
    std::memcpy(req.ifr_name, name.data(), name.size());
    return req;
}

std::optional<std::string> ipv4Of(const sockaddr& address)
{
    if (address.sa_family != AF_INET) return std::nullopt;
    sockaddr_in in;
    std::memcpy(&in, &address, sizeof in);
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &in.sin_addr, text, sizeof text) == nullptr) return std::nullopt;
    return std::string(text);
}

// SIOCGIFADDR, SIOCGIFNETMASK and SIOCGIFBRDADDR all answer in the one
// address of the request's union.
std::optional<std::string> askAddress(int fd, std::string_view name, unsigned long request)
{
    // Each query needs a fresh request, because the answer overwrites the union that follows the
    // name.
    ifreq req = requestFor(name);
    if (::ioctl(fd, request, &req) != 0) return std::nullopt;
    sockaddr address;
    std::memcpy(&address, &req.ifr_ifru, sizeof address);
    return ipv4Of(address);
}

UniqueFd controlSocket() { return UniqueFd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)); }

} // namespace

bool validInterfaceName(std::string_view name)
{
    // Fifteen characters pass and sixteen are refused, leaving room for the terminator. The zero
    // byte needs its own search because it would end the character list. "." and ".." are refused
    // since findEcmInterface uses names as path components.
    return !name.empty() && name.size() < IFNAMSIZ && name.find_first_of("/ :\t\n") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos && name != "." && name != "..";
}

std::optional<Ipv4Parameters> readIpv4Parameters(std::string_view name)
{
    if (!validInterfaceName(name)) return std::nullopt;
    UniqueFd fd = controlSocket();
    if (!fd.valid()) return std::nullopt;

    Ipv4Parameters p;
    // Each query fails on its own: an interface without an IPv4 address can still deliver its
    // flags and MAC.
    if (ifreq req = requestFor(name); ::ioctl(fd.get(), SIOCGIFFLAGS, &req) == 0) p.up = (req.ifr_flags & IFF_UP) != 0;
    p.address = askAddress(fd.get(), name, SIOCGIFADDR);
    p.netmask = askAddress(fd.get(), name, SIOCGIFNETMASK);
    p.broadcast = askAddress(fd.get(), name, SIOCGIFBRDADDR);
    if (ifreq req = requestFor(name); ::ioctl(fd.get(), SIOCGIFHWADDR, &req) == 0) {
        // Read as unsigned bytes; with a signed char, 0xab would be extended and print as
        // "ffffffab".
        const auto* b = reinterpret_cast<const unsigned char*>(req.ifr_hwaddr.sa_data);
        char mac[24];
        std::snprintf(mac, sizeof mac, "%02x:%02x:%02x:%02x:%02x:%02x", b[0], b[1], b[2], b[3], b[4], b[5]);
        p.mac = mac;
    }
    return p;
}

std::vector<std::string> interfaceNames()
{
    std::vector<std::string> names;
    IfaddrsList list = interfaceList();
    for (const ifaddrs* a = list.get(); a != nullptr; a = a->ifa_next) {
        if (a->ifa_name == nullptr) continue;
        // getifaddrs lists an interface once per address, so names repeat; the first occurrence
        // sets the order.
        if (std::find(names.begin(), names.end(), a->ifa_name) == names.end()) names.emplace_back(a->ifa_name);
    }
    return names;
}

std::optional<std::string> firstInterfaceContaining(std::string_view pattern)
{
    for (std::string& name : interfaceNames())
        if (name.find(pattern) != std::string::npos) return std::move(name);
    return std::nullopt;
}

bool interfaceExists(std::string_view name)
{
    // if_nametoindex needs a terminated string, which a string_view does not guarantee.
    return validInterfaceName(name) && ::if_nametoindex(std::string(name).c_str()) != 0;
}

bool setInterfaceUp(std::string_view name, bool up)
{
    if (!validInterfaceName(name)) return false;
    UniqueFd fd = controlSocket();
    if (!fd.valid()) return false;
    ifreq req = requestFor(name);
    // The current flags are fetched first so that writing them back changes IFF_UP alone.
    if (::ioctl(fd.get(), SIOCGIFFLAGS, &req) != 0) return false;
    if (up) req.ifr_flags |= IFF_UP;
    else req.ifr_flags &= ~IFF_UP;
    return ::ioctl(fd.get(), SIOCSIFFLAGS, &req) == 0;
}

bool isGlobalIpv6(const in6_addr& a)
{
    const unsigned char* b = a.s6_addr;
    // The mask keeps the top two bits of the second byte, so fe80 to febf are refused and fec0 is
    // not.
    if (b[0] == 0xfe && (b[1] & 0xc0) == 0x80) return false; // link-local
    if (IN6_IS_ADDR_LOOPBACK(&a) || IN6_IS_ADDR_UNSPECIFIED(&a)) return false;
    // The low four bits are the scope: ff01 and ff11 are refused, while ff02 passes.
    if (b[0] == 0xff && (b[1] & 0x0f) == 0x01) return false; // interface-local multicast
    return true;
}

std::optional<std::string> globalIpv6Address(std::string_view name)
{
    IfaddrsList list = interfaceList();
    for (const ifaddrs* a = list.get(); a != nullptr; a = a->ifa_next) {
        if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET6 || a->ifa_name == nullptr) continue;
        if (name != a->ifa_name) continue;
        sockaddr_in6 in6;
        std::memcpy(&in6, a->ifa_addr, sizeof in6);
        // A link-local address often precedes the global one, so the search goes on.
        if (!isGlobalIpv6(in6.sin6_addr)) continue;
        char text[INET6_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET6, &in6.sin6_addr, text, sizeof text) == nullptr) continue;
        return std::string(text);
    }
    return std::nullopt;
}

} // namespace pem::net

// The netlink route dump behind the default gateway.
#include "dataconn/RouteTable.h"

#include <arpa/inet.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Public/UniqueFd.h"

namespace pem::net {
namespace {

// Asks the kernel for its IPv4 routes over a netlink socket and picks the default gateway out of
// the reply. dumpRoutes joins the reply's messages into one byte buffer, defaultGatewayFromDump
// walks that buffer, and decodeRoute reduces each message to the few fields the choice depends on.
// The two entry points share this path: one can narrow the search to a named interface, the other
// takes any interface and hands the text to a C caller. Nothing is kept between calls, and each
// dump uses its own socket.
constexpr std::size_t kReceiveSize = 32768;
constexpr std::size_t kDumpLimit = 4 * 1024 * 1024; // a sane bound for one dump

struct Route {
    bool ipv4Main = false;
    unsigned prefixLength = 0;
    int outputIndex = 0;
    std::optional<in_addr> gateway;
};

Route decodeRoute(const nlmsghdr* header)
{
    Route r;
    // A message too short for the route header yields the default Route; its ipv4Main is false, so
    // the caller skips it.
    if (header->nlmsg_len < NLMSG_LENGTH(sizeof(rtmsg))) return r;
    const auto* msg = static_cast<const rtmsg*>(NLMSG_DATA(header));
    r.prefixLength = msg->rtm_dst_len;
    int length = static_cast<int>(RTM_PAYLOAD(header));
    // rtm_table has only eight bits. A larger table id arrives in an RTA_TABLE attribute, which
    // replaces this value in the loop.
    u_int32_t table = msg->rtm_table;
    for (const rtattr* a = RTM_RTA(msg); RTA_OK(a, length); a = RTA_NEXT(a, length)) {
        const std::size_t payload = RTA_PAYLOAD(a);
        switch (a->rta_type) {
        case RTA_OIF:
            if (payload >= sizeof(int)) std::memcpy(&r.outputIndex, RTA_DATA(a), sizeof(int));
            break;
        case RTA_GATEWAY:
            if (payload >= sizeof(in_addr)) {
                in_addr g;
                std::memcpy(&g, RTA_DATA(a), sizeof g);
                r.gateway = g;
            }
            break;
        case RTA_TABLE:
            if (payload >= sizeof(u_int32_t)) std::memcpy(&table, RTA_DATA(a), sizeof table);
            break;
        default: break;
        }
    }
    // Decided after the loop because RTA_TABLE may have changed the table id.
    r.ipv4Main = msg->rtm_family == AF_INET && table == RT_TABLE_MAIN;
    return r;
}

std::string dotted(in_addr a)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

// Sends the dump request and collects the reply's messages up to NLMSG_DONE.
std::optional<std::vector<std::byte>> dumpRoutes()
{
    pem::UniqueFd fd(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_ROUTE));
    if (!fd.valid()) return std::nullopt;

    struct {
        nlmsghdr header;
        rtmsg msg;
    } request{};
    constexpr u_int32_t kSequence = 1;
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(rtmsg));
    request.header.nlmsg_type = RTM_GETROUTE;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = kSequence;
    request.msg.rtm_family = AF_INET;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(fd.get(), &request, request.header.nlmsg_len, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) < 0)
        return std::nullopt;

    std::vector<std::byte> kept;
    std::vector<std::byte> buffer(kReceiveSize);
    for (;;) {
        const ssize_t n = ::recv(fd.get(), buffer.data(), buffer.size(), 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        int length = static_cast<int>(n);
        for (auto* h = reinterpret_cast<nlmsghdr*>(buffer.data()); NLMSG_OK(h, length); h = NLMSG_NEXT(h, length)) {
            if (h->nlmsg_seq != kSequence) continue;
            // NLMSG_DONE is the only way out with a result, so a dump that breaks off is never
            // taken for a complete one.
            if (h->nlmsg_type == NLMSG_DONE) return kept;
            if (h->nlmsg_type == NLMSG_ERROR) return std::nullopt;
            const auto* bytes = reinterpret_cast<const std::byte*>(h);
            // Checked with the padded size before the copy, so kept never grows past kDumpLimit.
            if (kept.size() + NLMSG_ALIGN(h->nlmsg_len) > kDumpLimit) return std::nullopt;
            kept.insert(kept.end(), bytes, bytes + h->nlmsg_len);
            // Zero padding up to netlink's 4-byte alignment lets NLMSG_NEXT find the next header
            // in the joined buffer: a 61-byte message takes 64 bytes, the last 3 zero.
            kept.resize(kept.size() + (NLMSG_ALIGN(h->nlmsg_len) - h->nlmsg_len));
        }
        if (n == 0) return std::nullopt;
    }
}

} // namespace

std::optional<std::string> defaultGatewayFromDump(std::span<const std::byte> messages, int outputIndex)
{
    std::optional<std::string> gateway;
    // Copy into aligned storage: the netlink macros read headers in place.
    std::vector<nlmsghdr> storage((messages.size() + sizeof(nlmsghdr) - 1) / sizeof(nlmsghdr) + 1);
    if (!messages.empty()) std::memcpy(storage.data(), messages.data(), messages.size()); // an empty span may be null
    int length = static_cast<int>(messages.size());
    for (const nlmsghdr* h = storage.data(); NLMSG_OK(h, length); h = NLMSG_NEXT(h, length)) {
        if (h->nlmsg_type != RTM_NEWROUTE) continue;
        const Route r = decodeRoute(h);
        if (!r.ipv4Main || r.prefixLength != 0 || !r.gateway) continue;
        if (outputIndex != 0 && r.outputIndex != outputIndex) continue;
        gateway = dotted(*r.gateway);
    }
    return gateway;
}

std::optional<std::string> defaultGateway(std::string_view interfaceName)
{
    int index = 0;
    if (!interfaceName.empty()) {
        index = static_cast<int>(::if_nametoindex(std::string(interfaceName).c_str()));
        // if_nametoindex gives 0 for an unknown name, but 0 means any interface to
        // defaultGatewayFromDump. Without this return an unknown name would match the routes of
        // every interface.
        if (index == 0) return std::nullopt;
    }
    const auto dump = dumpRoutes();
    if (!dump) return std::nullopt;
    return defaultGatewayFromDump(*dump, index);
}

} // namespace pem::net

int get_gateway(char* gateway)
{
    const auto dump = pem::net::dumpRoutes();
    if (!dump) return -1;
    // A complete dump without a default route also ends in 0 and leaves the buffer untouched. The
    // 16 bytes hold the longest address, 15 characters, and its terminator.
    if (const auto g = pem::net::defaultGatewayFromDump(*dump); g && gateway != nullptr)
        std::snprintf(gateway, 16, "%s", g->c_str());
    return 0;
}

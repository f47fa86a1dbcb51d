#include "OvLinkFinalCounters.h"

#include <arpa/inet.h>
#include <linux/filter.h>
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <algorithm>
#include <iterator>

namespace {
// The byte counters of a link message about link `index` (64-bit ones when present).
std::optional<OvLinkCounters> linkCountersOf(const nlmsghdr *message, int index)
{
    if (index == 0 || message->nlmsg_len < NLMSG_LENGTH(sizeof(ifinfomsg)))
        return std::nullopt;
    const auto *link = static_cast<const ifinfomsg *>(NLMSG_DATA(message));
    if (link->ifi_index != index)
        return std::nullopt;
    std::optional<OvLinkCounters> counters;
    int left = int(IFLA_PAYLOAD(message));
    for (auto *attribute = IFLA_RTA(link); RTA_OK(attribute, left); attribute = RTA_NEXT(attribute, left)) {
        if (attribute->rta_type == IFLA_STATS64 && RTA_PAYLOAD(attribute) >= sizeof(rtnl_link_stats64)) {
            rtnl_link_stats64 stats;
            std::memcpy(&stats, RTA_DATA(attribute), sizeof stats);
            return OvLinkCounters{stats.rx_bytes, stats.tx_bytes};
        }
        if (attribute->rta_type == IFLA_STATS && RTA_PAYLOAD(attribute) >= sizeof(rtnl_link_stats)) {
            rtnl_link_stats stats;
            std::memcpy(&stats, RTA_DATA(attribute), sizeof stats);
            counters = OvLinkCounters{stats.rx_bytes, stats.tx_bytes};
        }
    }
    return counters;
}
}

OvLinkFinalCounters::~OvLinkFinalCounters()
{
    if (m_Fd >= 0)
        ::close(m_Fd);
}

bool OvLinkFinalCounters::openSocket()
{
    if (m_Fd >= 0)
        return true;
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (fd < 0)
        return false;
    m_Fd = fd;
    // The filter goes on before the socket joins the link group: nothing unfiltered
    // is ever queued.
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK;
    if (!setFilter(0) || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        m_Fd = -1;
        return false;
    }
    return true;
}

bool OvLinkFinalCounters::setFilter(int index)
{
    // Classic BPF over each notice: its message type, then the link's index. A load
    // from the packet reads in network order, so the constants are converted alike.
    // Index 0 (no link followed) lets nothing through.
    constexpr auto typeAt = offsetof(nlmsghdr, nlmsg_type);
    constexpr auto indexAt = NLMSG_LENGTH(0) + offsetof(ifinfomsg, ifi_index);
    sock_filter deletion[] = {
        BPF_STMT(BPF_LD | BPF_H | BPF_ABS, typeAt),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, htons(RTM_DELLINK), 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, indexAt),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, htonl(uint32_t(index)), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, 0xffffffffu),
        BPF_STMT(BPF_RET | BPF_K, 0),
    };
    sock_filter nothing[] = {BPF_STMT(BPF_RET | BPF_K, 0)};
    sock_fprog program = index != 0 ? sock_fprog{static_cast<unsigned short>(std::size(deletion)), deletion}
                                    : sock_fprog{static_cast<unsigned short>(std::size(nothing)), nothing};
    return ::setsockopt(m_Fd, SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof program) == 0;
}

bool OvLinkFinalCounters::follow(const std::string &name)
{
    stop();
    const int index = int(::if_nametoindex(name.c_str()));
    if (index == 0 || !openSocket() || !setFilter(index))
        return false;
    drain(); // a notice let through by the filter before (none is expected)
    m_Final.reset();
    m_Index = index;
    // The link may have gone between the look-up and the filter: then its notice was
    // missed, and it is not followed.
    if (::if_nametoindex(name.c_str()) != unsigned(index)) {
        stop();
        return false;
    }
    return true;
}

void OvLinkFinalCounters::stop()
{
    if (m_Index != 0 && m_Fd >= 0)
        setFilter(0);
    m_Index = 0;
    m_Final.reset();
    drain();
}

void OvLinkFinalCounters::drain()
{
    if (m_Fd < 0)
        return;
    alignas(nlmsghdr) char buffer[16384];
    for (;;) {
        const ssize_t n = ::recv(m_Fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // nothing queued (or an overrun, which the filter makes unlikely)
        int left = int(n);
        for (auto *message = reinterpret_cast<nlmsghdr *>(buffer); NLMSG_OK(message, left);
             message = NLMSG_NEXT(message, left)) {
            if (message->nlmsg_type != RTM_DELLINK)
                continue;
            if (const auto counters = linkCountersOf(message, m_Index))
                m_Final = counters;
        }
    }
}

std::optional<OvLinkCounters> OvLinkFinalCounters::readNow() const
{
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0)
        return std::nullopt;
    const timeval wait{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    struct {
        nlmsghdr header;
        ifinfomsg link;
    } request{};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(ifinfomsg));
    request.header.nlmsg_type = RTM_GETLINK;
    request.header.nlmsg_flags = NLM_F_REQUEST;
    request.header.nlmsg_seq = 1;
    request.link.ifi_family = AF_UNSPEC;
    request.link.ifi_index = m_Index;
    std::optional<OvLinkCounters> counters;
    if (::send(fd, &request, request.header.nlmsg_len, 0) == ssize_t(request.header.nlmsg_len)) {
        alignas(nlmsghdr) char buffer[16384];
        ssize_t n;
        while ((n = ::recv(fd, buffer, sizeof buffer, 0)) < 0 && errno == EINTR) {
        }
        int left = int(std::max<ssize_t>(n, 0));
        for (auto *message = reinterpret_cast<nlmsghdr *>(buffer); NLMSG_OK(message, left);
             message = NLMSG_NEXT(message, left)) {
            if (message->nlmsg_type == RTM_NEWLINK)
                counters = linkCountersOf(message, m_Index);
        }
    }
    ::close(fd);
    return counters; // an error answer (the link is gone): nothing
}

std::optional<OvLinkCounters> OvLinkFinalCounters::last()
{
    if (m_Index == 0)
        return std::nullopt;
    drain();
    return m_Final ? m_Final : readNow();
}

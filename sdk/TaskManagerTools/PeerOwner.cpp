// One exact inet_diag lookup per accepted connection: the peer's socket is
// the one whose source is our peer address and whose destination is our
// local address.
#include "TaskManagerTools/PeerOwner.h"

#include <cerrno>
#include <cstring>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "Public/UniqueFd.h"

namespace pem::mc {
namespace {

// The header and the query lie back to back and leave as one datagram, so nlmsg_len is the size of
// the whole struct.
struct DiagRequest {
    nlmsghdr header;
    inet_diag_req_v2 body;
};

bool sendRequest(int nl, const sockaddr_in& peer, const sockaddr_in& local)
{
    DiagRequest req{};
    req.header.nlmsg_len = sizeof req;
    req.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    // Without a dump flag this asks for one exact socket, not a listing.
    req.header.nlmsg_flags = NLM_F_REQUEST;
    req.header.nlmsg_seq = 1;
    req.body.sdiag_family = AF_INET;
    req.body.sdiag_protocol = IPPROTO_TCP;
    req.body.idiag_states = ~0u;
    // Source and destination are swapped against our own view. If a client on port 40000 is
    // connected to our port 5000, sport is 40000 and dport 5000. Both sides use network byte
    // order, so nothing is converted.
    req.body.id.idiag_sport = peer.sin_port;
    req.body.id.idiag_dport = local.sin_port;
    std::memcpy(req.body.id.idiag_src, &peer.sin_addr, sizeof peer.sin_addr);
    std::memcpy(req.body.id.idiag_dst, &local.sin_addr, sizeof local.sin_addr);
    // Both halves say that no cookie is known, so the socket is matched by addresses and ports
    // alone.
    req.body.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    req.body.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    return ::sendto(nl, &req, sizeof req, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) ==
           static_cast<ssize_t>(sizeof req);
}

} // namespace

std::optional<uid_t> peerOwner(int fd)
{
    sockaddr_in peer{}, local{};
    socklen_t pl = sizeof peer, ll = sizeof local;
    // The query carries IPv4 addresses only, so a peer of another family gets no answer.
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &pl) != 0 || peer.sin_family != AF_INET) return {};
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &ll) != 0) return {};

    UniqueFd nl(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
    if (!nl.valid() || !sendRequest(nl.get(), peer, local)) return {};

    alignas(nlmsghdr) char answer[8192];
    ssize_t n;
    // A signal may interrupt the wait before any data arrives; only that case is retried.
    do {
        n = ::recv(nl.get(), answer, sizeof answer, 0);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return {};
    for (auto* h = reinterpret_cast<nlmsghdr*>(answer); NLMSG_OK(h, static_cast<unsigned>(n));
         h = NLMSG_NEXT(h, n)) {
        // The kernel reports a failed lookup, such as no matching socket, as an NLMSG_ERROR
        // message, which ends here without an owner.
        if (h->nlmsg_type != SOCK_DIAG_BY_FAMILY) return {};
        if (h->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg))) return {};
        const auto* msg = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
        if (msg->id.idiag_sport != peer.sin_port || msg->id.idiag_dport != local.sin_port) continue;
        // User id 0 is a real answer (root), distinct from the empty optional.
        return static_cast<uid_t>(msg->idiag_uid);
    }
    return {};
}

} // namespace pem::mc

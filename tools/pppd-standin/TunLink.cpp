/*
 * Creates a TUN interface, gives it its addresses and echoes IPv4 packets back through it. The
 * descriptor from /dev/net/tun carries the packets and keeps the interface alive, while a separate
 * short-lived socket is used for the address and flag requests. The interface must exist before it
 * can be configured, so TUNSETIFF comes first.
 */
#include "TunLink.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/if_tun.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace standin {

namespace {

// One request sets one address; text that is not dotted IPv4 fails before the ioctl.
bool setAddress(int sock, const std::string& name, unsigned long request, const std::string& text)
{
    ifreq ifr{};
    std::strncpy(ifr.ifr_name, name.c_str(), IFNAMSIZ - 1);
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    if (inet_pton(AF_INET, text.c_str(), &sin.sin_addr) != 1)
        return false;
    std::memcpy(&ifr.ifr_addr, &sin, sizeof sin);
    return ioctl(sock, request, &ifr) == 0;
}

bool configure(const std::string& name, const std::string& local, const std::string& peer)
{
    const int sock = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sock < 0)
        return false;
    bool ok = setAddress(sock, name, SIOCSIFADDR, local) && setAddress(sock, name, SIOCSIFDSTADDR, peer) &&
              setAddress(sock, name, SIOCSIFNETMASK, "255.255.255.255");
    if (ok) {
        ifreq ifr{};
        std::strncpy(ifr.ifr_name, name.c_str(), IFNAMSIZ - 1);
        // The current flags are read first, so that setting UP and RUNNING keeps the others.
        ok = ioctl(sock, SIOCGIFFLAGS, &ifr) == 0;
        ifr.ifr_flags |= IFF_UP | IFF_RUNNING;
        ok = ok && ioctl(sock, SIOCSIFFLAGS, &ifr) == 0;
    }
    close(sock);
    return ok;
}

} // namespace

std::optional<TunLink> TunLink::create(const std::string& name, const std::string& local, const std::string& peer,
                                       std::string& error)
{
    const int fd = open("/dev/net/tun", O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("open /dev/net/tun: ") + std::strerror(errno);
        return std::nullopt;
    }
    // From here the link owns fd, so each early return closes it and removes the interface.
    TunLink link(fd);
    ifreq ifr{};
    // Without IFF_NO_PI each packet would carry a four-byte prefix, and the header offsets in
    // reflectPacket would be wrong.
    ifr.ifr_flags = IFF_TUN | IFF_NO_PI;
    std::strncpy(ifr.ifr_name, name.c_str(), IFNAMSIZ - 1);
    if (ioctl(fd, TUNSETIFF, &ifr) != 0) {
        error = std::string("TUNSETIFF: ") + std::strerror(errno);
        return std::nullopt;
    }
    if (!configure(name, local, peer)) {
        error = std::string("address setup: ") + std::strerror(errno);
        return std::nullopt;
    }
    return std::optional<TunLink>(std::move(link));
}

void TunLink::reflectPacket()
{
    unsigned char packet[65536];
    const ssize_t n = read(fd_, packet, sizeof packet);
    // Drops failed reads, anything shorter than the smallest IPv4 header (20 bytes) and other IP
    // versions.
    if (n < 20 || (packet[0] >> 4) != 4)
        return;
    // Swapping the addresses keeps the IPv4 and UDP/TCP checksums valid.
    unsigned char source[4];
    // The source address is in bytes 12 to 15, the destination in 16 to 19.
    std::memcpy(source, packet + 12, 4);
    std::memmove(packet + 12, packet + 16, 4);
    std::memcpy(packet + 16, source, 4);
    (void)!write(fd_, packet, static_cast<size_t>(n));
}

TunLink::TunLink(TunLink&& other) noexcept : fd_(other.fd_)
{
    // The moved-from object must not close the descriptor its successor now owns.
    other.fd_ = -1;
}

TunLink::~TunLink()
{
    if (fd_ >= 0)
        close(fd_);
}

} // namespace standin

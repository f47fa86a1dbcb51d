// The last counters of a followed link over a real route-netlink socket in the test's
// own network namespace, the link a TUN interface as the stand-in pppd makes: read
// from the link while it lives, taken from the kernel's deletion notice once it is
// gone, and never those of another link.
#include "NetNamespace.h"
#include "OvLinkFinalCounters.h"
#include "TunLink.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace pemtest::net;

class LinkFinalCountersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ownNetworkNamespace().empty())
            GTEST_SKIP() << ownNetworkNamespace();
        // No IPv6 chatter on the new links: their counters move only with the packets sent here.
        writeSysctl("/proc/sys/net/ipv6/conf/default/disable_ipv6", "1");
        writeSysctl("/proc/sys/net/ipv6/conf/all/disable_ipv6", "1");
    }
    static std::optional<standin::TunLink> link(const char *name, const char *local, const char *peer)
    {
        std::string error;
        auto made = standin::TunLink::create(name, local, peer, error);
        EXPECT_TRUE(made) << error;
        return made;
    }
    // `count` UDP datagrams to the peer, echoed back in (the packets read out of the link
    // include the system's answers to the echoes, so the counts are not exact sums).
    static void traffic(standin::TunLink &tun, const char *peer, int count, int size)
    {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(9);
        inet_pton(AF_INET, peer, &to.sin_addr);
        const std::string payload(std::size_t(size), 'x');
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(::sendto(fd, payload.data(), payload.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to), size);
            tun.reflectPacket();
        }
        ::close(fd);
    }
};

TEST_F(LinkFinalCountersTest, LiveThenAtDeletionAndNeverAnotherLinks)
{
    OvLinkFinalCounters counters;
    EXPECT_FALSE(counters.follow("nosuch0"));
    EXPECT_FALSE(counters.last());

    auto ppp = link("ppp0", "10.70.0.1", "10.70.0.2");
    auto other = link("other0", "10.71.0.1", "10.71.0.2");
    ASSERT_TRUE(ppp && other);
    ASSERT_TRUE(counters.follow("ppp0"));
    traffic(*ppp, "10.70.0.2", 10, 700);
    traffic(*other, "10.71.0.2", 30, 1000);
    // Alive: read from the link now; another link's deletion is not ours.
    other.reset();
    auto stats = linkStats("ppp0");
    ASSERT_TRUE(stats);
    const auto now = counters.last();
    ASSERT_TRUE(now);
    EXPECT_EQ(now->txBytes, stats->txBytes);
    EXPECT_EQ(now->rxBytes, stats->rxBytes);
    EXPECT_GE(now->txBytes, 728u);
    EXPECT_GE(now->rxBytes, 728u);

    // More traffic after that read, then the link goes: its deletion brings all of it.
    traffic(*ppp, "10.70.0.2", 5, 900);
    stats = linkStats("ppp0");
    ASSERT_TRUE(stats);
    ppp.reset();
    const auto final = counters.last();
    ASSERT_TRUE(final) << "no deletion notice with the counters";
    EXPECT_EQ(final->txBytes, stats->txBytes);
    EXPECT_EQ(final->rxBytes, stats->rxBytes);
    EXPECT_GE(final->rxBytes, now->rxBytes + 928);
    EXPECT_GE(final->txBytes, now->txBytes + 928);

    // The next session's link of the same name: its own counters.
    auto again = link("ppp0", "10.70.0.1", "10.70.0.2");
    ASSERT_TRUE(again);
    ASSERT_TRUE(counters.follow("ppp0"));
    traffic(*again, "10.70.0.2", 2, 500);
    again.reset();
    const auto next = counters.last();
    ASSERT_TRUE(next);
    EXPECT_GE(next->rxBytes, 528u);
    EXPECT_LT(next->rxBytes, final->rxBytes);

    counters.stop();
    EXPECT_FALSE(counters.last()) << "nothing is followed after a stop";
}

} // namespace

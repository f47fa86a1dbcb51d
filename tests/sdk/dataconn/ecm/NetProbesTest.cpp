// The network probes against real interfaces in the test's own namespace.
#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "EcmLink.h"
#include "dataconn/InterfaceInfo.h"
#include "dataconn/NetDevStats.h"
#include "dataconn/RouteTable.h"

namespace {

using namespace pemtest::net;
using namespace pem::net;

// Compares what the probes report with interfaces, addresses, routes and traffic that really exist
// in the kernel. The link is built anew for each test and removed afterwards, so a test may take
// the interface down or delete routes without affecting the next one. Where no private namespace
// can be had, the tests are skipped.
class NetProbesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, so buildEcmLink never runs in the host's namespace.
        if (!ownNetworkNamespace().empty()) GTEST_SKIP() << ownNetworkNamespace();
        ASSERT_TRUE(buildEcmLink());
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even after SetUp has skipped; without this condition the
        // removal would act on the host's interfaces.
        if (ownNetworkNamespace().empty()) removeEcmLink();
    }
};

TEST_F(NetProbesTest, Ipv4ParametersOfALongInterfaceName)
{
    const auto p = readIpv4Parameters(kEcm);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->up, true);
    EXPECT_EQ(p->address, "192.168.8.100");
    EXPECT_EQ(p->netmask, "255.255.255.0");
    EXPECT_EQ(p->mac, "0a:1b:2c:3d:4e:5f");
    // An absent interface still gives a result, only not up and without an address. No result at
    // all is the answer to an invalid name.
    const auto missing = readIpv4Parameters("nosuch0");
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->up);
    EXPECT_FALSE(missing->address);
}

TEST_F(NetProbesTest, UpFlagSetByIoctl)
{
    // Down comes first because the link starts up: this way both calls have to change the flag.
    ASSERT_TRUE(setInterfaceUp(kEcm, false));
    EXPECT_EQ(readIpv4Parameters(kEcm)->up, false);
    ASSERT_TRUE(setInterfaceUp(kEcm, true));
    EXPECT_EQ(readIpv4Parameters(kEcm)->up, true);
    EXPECT_FALSE(setInterfaceUp("nosuch0", true));
}

TEST_F(NetProbesTest, DefaultGatewayOfTheInterface)
{
    EXPECT_EQ(defaultGateway(kEcm), "192.168.8.1");
    EXPECT_EQ(defaultGateway("decoy0"), "10.1.1.1");
    EXPECT_EQ(defaultGateway("nosuch0"), std::nullopt);
    // Without a name either default route qualifies, so both gateways are accepted.
    const auto any = defaultGateway();
    ASSERT_TRUE(any);
    EXPECT_TRUE(*any == "192.168.8.1" || *any == "10.1.1.1") << *any;
    // 16 bytes hold the longest dotted IPv4 address, 15 characters, and its terminator.
    char text[16] = "untouched";
    EXPECT_EQ(get_gateway(text), 0);
    EXPECT_EQ(std::string(text), *any);
    // Both default routes have to go, since the search without a name would find the one left
    // over.
    ASSERT_TRUE(ip({"route", "del", "default", "dev", kEcm}));
    ASSERT_TRUE(ip({"route", "del", "default", "dev", "decoy0"}));
    std::strcpy(text, "untouched");
    // The return value is 0 with or without a route; only the untouched buffer tells that none was
    // found.
    EXPECT_EQ(get_gateway(text), 0);
    EXPECT_STREQ(text, "untouched");
}

TEST_F(NetProbesTest, InterfaceListAndGlobalIpv6Address)
{
    const auto names = interfaceNames();
    EXPECT_NE(std::find(names.begin(), names.end(), kEcm), names.end());
    EXPECT_EQ(firstInterfaceContaining("enx"), kEcm);
    EXPECT_TRUE(interfaceExists(kEcm));
    EXPECT_FALSE(interfaceExists("nosuch0"));
    // The interface also has a link-local address; the global one is taken.
    EXPECT_EQ(globalIpv6Address(kEcm), "2001:db8:8::100");
    EXPECT_EQ(globalIpv6Address("lo"), std::nullopt);
}

TEST_F(NetProbesTest, CountersMatchTheKernelsAfterTraffic)
{
    // Frames sent out of the peer arrive at the ECM interface, so they raise its receive counters;
    // the next call raises its transmit counters.
    ASSERT_TRUE(sendFrames(kPeer, kEcmMac, 20, 1000)); // received by the ECM interface
    ASSERT_TRUE(sendFrames(kEcm, kPeerMac, 7, 200));   // sent by it
    // IPv6 neighbour traffic may pass at any time: the kernel's figures lie
    // between two readings of ours.
    const auto before = readNetDevCounters(kEcm);
    const auto kernel = linkStats(kEcm);
    const auto after = readNetDevCounters(kEcm);
    ASSERT_TRUE(before && kernel && after);
    EXPECT_LE(before->rxBytes, kernel->rxBytes);
    EXPECT_LE(kernel->rxBytes, after->rxBytes);
    EXPECT_LE(before->rxPackets, kernel->rxPackets);
    EXPECT_LE(kernel->rxPackets, after->rxPackets);
    EXPECT_LE(before->txBytes, kernel->txBytes);
    EXPECT_LE(kernel->txBytes, after->txBytes);
    // 20 frames of 1000 bytes make 20000. This is a lower bound, because neighbour traffic may add
    // to it.
    EXPECT_GE(before->rxBytes, 20u * 1000u);
    EXPECT_GE(before->txPackets, 7u);
}

} // namespace

// Pure parsers of the network interface probes: /etc/issue, /proc/net/dev,
// netlink route dumps, modalias texts, amount texts and IPv6 address scopes.
#include <arpa/inet.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempRoot.h"
#include "dataconn/EcmInterface.h"
#include "dataconn/InterfaceInfo.h"
#include "dataconn/LinuxIssue.h"
#include "dataconn/NetDevStats.h"
#include "dataconn/RouteTable.h"

namespace {

using namespace pem::net;

// Feeds fixed texts and hand-built netlink bytes to the parsers, so the results do not depend on
// the machine's own interfaces or routes. Where a function reads files itself, a TempRoot provides
// the tree it looks in, and the test writes the files step by step to see the answer change.
// RouteDump assembles the binary input for the route tests. Table-driven tests print the input on
// failure, so the failing row can be recognised.
TEST(LinuxIssue, ReadsDistributionAndReleaseCode)
{
    struct Case {
        const char* text;
        char distro;
        std::optional<s32> code;
    } cases[] = {
        {"Ubuntu 12.04.1 LTS \\n \\l\n", 'U', 1204},
        {"Ubuntu 11.10 \\n \\l", 'U', 1110},
        {"Ubuntu 13.04", 'U', 65535},
        {"Ubuntu 10.04", 'U', 0},
        {"Ubuntu LTS", 'U', 0},
        {"Fedora release 17 (Beefy Miracle)", 'F', 17},
        {"Fedora release 20 (Heisenbug)", 'F', 65535},
        {"Debian GNU/Linux 12 \\n \\l", 'N', std::nullopt},
    };
    for (const Case& c : cases) {
        const DistroVersion v = parseIssue(c.text);
        EXPECT_EQ(v.distro, c.distro) << c.text;
        EXPECT_EQ(v.code, c.code) << c.text;
    }
}

TEST(LinuxIssue, FileUnderTheSysrootOrMinusOne)
{
    pemtest::TempRoot root;
    // '?' and -7 are markers that show which outputs a call has written.
    char distro = '?';
    s32 version = -7;
    EXPECT_EQ(getLinuxSystemVersion(&distro, &version), -1);
    EXPECT_EQ(distro, '?');
    root.write("etc/issue", "Debian GNU/Linux 12\n");
    EXPECT_EQ(getLinuxSystemVersion(&distro, &version), 0);
    EXPECT_EQ(distro, 'N');
    EXPECT_EQ(version, -7); // untouched for neither Ubuntu nor Fedora
    root.write("etc/issue", "Ubuntu 12.04.1 LTS\n");
    EXPECT_EQ(getLinuxSystemVersion(&distro, &version), 0);
    EXPECT_EQ(distro, 'U');
    EXPECT_EQ(version, 1204);
}

TEST(NetDev, ParsesLinesWithAndWithoutABlankAfterTheColon)
{
    // The first eight numbers are receive counters and the next eight transmit, so 660, the ninth,
    // is txBytes. In the glued form no blank separates name and first number, so the colon has to.
    const auto glued = parseNetDevLine("  ppp0:880      10    0    0    0     0          0         0      660      20    0    0    0     0       0          0");
    const auto spaced = parseNetDevLine("  ppp0: 880 10 0 0 0 0 0 0 660 20 0 0 0 0 0 0");
    for (const auto& c : {glued, spaced}) {
        ASSERT_TRUE(c);
        EXPECT_EQ(c->name, "ppp0");
        EXPECT_EQ(c->rxBytes, 880u);
        EXPECT_EQ(c->rxPackets, 10u);
        EXPECT_EQ(c->txBytes, 660u);
        EXPECT_EQ(c->txPackets, 20u);
    }
    // The two heading lines of the file are rejected like any malformed line, so a whole file can
    // be passed through line by line.
    EXPECT_FALSE(parseNetDevLine("Inter-|   Receive                                                |  Transmit"));
    EXPECT_FALSE(parseNetDevLine(" face |bytes    packets errs drop fifo frame compressed multicast|bytes"));
    EXPECT_FALSE(parseNetDevLine("eth0: 1 2 3")); // short line
}

TEST(NetDev, CountersAreUnsigned64Bit)
{
    // A 5 GiB session and packet counts beyond 2^31 keep their values.
    const auto c = parseNetDevLine("enx0a1b2c3d4e5f: 5368709120 3000000000 4294967296 0 7 0 0 0 "
                                   "2147483648 2147483649 1 0 8 0 0 0");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->rxBytes, 5368709120ull);
    EXPECT_EQ(c->rxPackets, 3000000000ull);
    // Columns run bytes, packets, errs, drop, fifo. 4294967296 is 2^32 and would become 0 in a
    // 32-bit counter.
    EXPECT_EQ(c->rxErrs, 4294967296ull);
    EXPECT_EQ(c->rxFifo, 7u);
    // 2147483648 is 2^31, which would turn negative in a signed 32-bit integer.
    EXPECT_EQ(c->txBytes, 2147483648ull);
    EXPECT_EQ(c->txPackets, 2147483649ull);
    EXPECT_EQ(c->txFifo, 8u);
    // A number that does not fit rejects the line instead of wrapping to 0 or being clamped.
    EXPECT_FALSE(parseNetDevLine("x: 18446744073709551616 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0")); // above 2^64 - 1
}

TEST(NetDev, FindsTheInterfaceByItsExactName)
{
    const std::string text = "Inter-|   Receive |  Transmit\n"
                             " face |bytes packets|bytes packets\n"
                             " veth1: 111 1 0 0 0 0 0 0 222 2 0 0 0 0 0 0\n"
                             "  eth1: 333 3 0 0 0 0 0 0 444 4 0 0 0 0 0 0\n";
    // veth1 stands first and ends in "eth1", so a substring search would return its 111 instead of
    // 333.
    const auto c = findNetDevCounters(text, "eth1");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->rxBytes, 333u);
    // A mere prefix of a name does not match either.
    EXPECT_FALSE(findNetDevCounters(text, "eth"));
    EXPECT_FALSE(findNetDevCounters(text, "ppp0"));
}

TEST(NetDev, AmountText)
{
    // The unit changes at powers of 1024 and is chosen before rounding: 1048575 / 1024 is
    // 1023.999, shown as 1024.00 KB, and only 1048576 becomes 1.00 MB. Plain bytes have no
    // decimals.
    const std::pair<uint64_t, const char*> cases[] = {{0, "0 B"},         {999, "999 B"},        {1023, "1023 B"},
                                                     {1024, "1.00 KB"},   {1536, "1.50 KB"},     {1048575, "1024.00 KB"},
                                                     {1048576, "1.00 MB"}, {5ull << 30, "5.00 GB"}};
    for (const auto& [bytes, text] : cases) EXPECT_EQ(formatAmount(bytes), text) << bytes;
}

// Builds netlink route messages the way the kernel sends them.
class RouteDump {
public:
    // Appends one complete message to bytes_ and returns the object, so calls can be chained into
    // a dump. A null destination or gateway leaves that attribute out, as in a default route,
    // which has no destination.
    RouteDump& route(int family, unsigned char table, unsigned char prefixLength, const char* destination,
                     const char* gateway, int outputIndex)
    {
        // Room for the netlink header and rtmsg only, 16 + 12 = 28 bytes, all zero; each attribute
        // then extends the buffer.
        std::vector<unsigned char> msg(NLMSG_LENGTH(sizeof(rtmsg)));
        auto* header = reinterpret_cast<nlmsghdr*>(msg.data());
        header->nlmsg_type = RTM_NEWROUTE;
        header->nlmsg_flags = NLM_F_MULTI;
        auto* rt = static_cast<rtmsg*>(NLMSG_DATA(header));
        rt->rtm_family = static_cast<unsigned char>(family);
        rt->rtm_table = table;
        rt->rtm_dst_len = prefixLength;
        const std::size_t addressSize = family == AF_INET ? 4 : 16;
        auto address = [&](unsigned short type, const char* text) {
            unsigned char bytes[16];
            // ASSERT_EQ returns from the lambda only: a bad address text fails the test, but
            // route() carries on without the attribute.
            ASSERT_EQ(inet_pton(family, text, bytes), 1);
            attribute(msg, type, bytes, addressSize);
        };
        if (destination) address(RTA_DST, destination);
        if (gateway) address(RTA_GATEWAY, gateway);
        attribute(msg, RTA_OIF, &outputIndex, sizeof outputIndex);
        // The header is located again because attribute() resizes msg and may have moved it,
        // leaving the earlier pointers invalid. The length is known only now: with a gateway and
        // an output index it is 28 + 8 + 8 = 44.
        reinterpret_cast<nlmsghdr*>(msg.data())->nlmsg_len = static_cast<unsigned>(msg.size());
        bytes_.insert(bytes_.end(), reinterpret_cast<std::byte*>(msg.data()),
                      reinterpret_cast<std::byte*>(msg.data() + msg.size()));
        return *this;
    }
    const std::vector<std::byte>& bytes() const { return bytes_; }

private:
    static void attribute(std::vector<unsigned char>& msg, unsigned short type, const void* data, std::size_t size)
    {
        const std::size_t at = msg.size();
        // RTA_SPACE includes the padding to a multiple of four, so the next attribute starts
        // aligned; rta_len takes RTA_LENGTH, which leaves the padding out.
        msg.resize(at + RTA_SPACE(size));
        // Must follow the resize, which may move the buffer.
        auto* a = reinterpret_cast<rtattr*>(msg.data() + at);
        a->rta_type = type;
        a->rta_len = static_cast<unsigned short>(RTA_LENGTH(size));
        std::memcpy(RTA_DATA(a), data, size);
    }
    std::vector<std::byte> bytes_;
};

TEST(RouteTable, DefaultRouteIsPrefixLengthZeroOfTheMainIpv4Table)
{
    RouteDump dump;
    // Only the first route qualifies. The others each miss one condition: a prefix length of 24 or
    // 8, the local table, or the IPv6 family.
    dump.route(AF_INET, RT_TABLE_MAIN, 0, nullptr, "192.168.1.1", 3)
        .route(AF_INET, RT_TABLE_MAIN, 24, "192.168.1.0", nullptr, 3)
        .route(AF_INET, RT_TABLE_MAIN, 8, "10.0.0.0", "192.168.1.254", 3) // not a default route
        .route(AF_INET, RT_TABLE_LOCAL, 0, nullptr, "192.168.9.9", 3)
        .route(AF_INET6, RT_TABLE_MAIN, 0, nullptr, "fe80::1", 3);
    EXPECT_EQ(defaultGatewayFromDump(dump.bytes()), "192.168.1.1");
    // The optional second argument restricts the search to one output interface index.
    EXPECT_EQ(defaultGatewayFromDump(dump.bytes(), 3), "192.168.1.1");
    EXPECT_EQ(defaultGatewayFromDump(dump.bytes(), 4), std::nullopt); // another interface

    RouteDump noDefault;
    noDefault.route(AF_INET, RT_TABLE_MAIN, 24, "192.168.1.0", nullptr, 3);
    EXPECT_EQ(defaultGatewayFromDump(noDefault.bytes()), std::nullopt);
}

TEST(RouteTable, TruncatedDumpsAreReadWithinTheirLength)
{
    RouteDump dump;
    dump.route(AF_INET, RT_TABLE_MAIN, 0, nullptr, "192.168.1.1", 3);
    const auto& all = dump.bytes();
    // The message is 44 bytes and says so in its header, so every cut from 0 to 43 bytes is
    // shorter than announced and must give no route.
    for (std::size_t n = 0; n < all.size(); ++n) {
        // Each cut gets a vector of its own, so the buffer ends where the data ends and the rest
        // of the message does not lie behind it.
        std::vector<std::byte> cut(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_EQ(defaultGatewayFromDump(cut), std::nullopt) << n;
    }
}

TEST(EcmInterface, ModaliasVendor)
{
    EXPECT_TRUE(modaliasHasVendor("usb:v7C3Fp1432d0000dc02dsc00dp00ic02isc06ip00in04"));
    // The vendor's hex letters match in lower case too.
    EXPECT_TRUE(modaliasHasVendor("usb:v7c3fp0016d0000dc00dsc00dp00ic02isc06ip00in00"));
    EXPECT_FALSE(modaliasHasVendor("usb:v0BDAp8153d3100dc00dsc00dp00icFFiscFFip00in00"));
    EXPECT_FALSE(modaliasHasVendor("usb:v1234p7C3Fd0000")); // the product id is not the vendor
    EXPECT_FALSE(modaliasHasVendor("pci:v00007C3Fd00001234"));
    // Only three of the four vendor digits: a text that ends early is no match.
    EXPECT_FALSE(modaliasHasVendor("usb:v7C3"));
}

TEST(EcmInterface, FoundThroughSysClassNetUnderTheSysroot)
{
    pemtest::TempRoot root;
    EXPECT_EQ(findEcmInterface(), std::nullopt); // no folder
    root.write("sys/class/net/eth0/device/modalias", "pci:v00008086d0000100E\n");
    // lo gets a folder without device/modalias; such an entry has to be passed over and not end
    // the search.
    root.write("sys/class/net/lo/addr_len", "6\n");
    EXPECT_EQ(findEcmInterface(), std::nullopt);
    // Debian's name for USB ethernet: "enx" and the MAC, IFNAMSIZ - 1 characters.
    root.write("sys/class/net/enx0a1b2c3d4e5f/device/modalias", "usb:v7C3Fp1432d0000dc02dsc00dp00ic02isc06ip00in04\n");
    EXPECT_EQ(findEcmInterface(), "enx0a1b2c3d4e5f");
}

TEST(InterfaceInfo, NamesUpToIfnamsizMinusOne)
{
    // "enx" and twelve hex digits make 15 characters. IFNAMSIZ is 16 with the terminator, so the
    // name with one more digit is refused.
    EXPECT_TRUE(validInterfaceName("enx0a1b2c3d4e5f"));
    EXPECT_FALSE(validInterfaceName("enx0a1b2c3d4e5f0"));
    EXPECT_FALSE(validInterfaceName(""));
    EXPECT_FALSE(validInterfaceName("../etc"));
    // An invalid name gives no result at all, unlike a valid name for which no interface exists.
    EXPECT_FALSE(readIpv4Parameters("enx0a1b2c3d4e5f0"));
    EXPECT_FALSE(setInterfaceUp("enx0a1b2c3d4e5f0", true));
}

TEST(InterfaceInfo, GlobalIpv6Scope)
{
    // Link-local is fe80::/10, which reaches up to febf, so both ends are tried. The unique local
    // fd00::1 counts as global here; loopback, the unspecified address and the multicast samples
    // do not.
    const std::pair<const char*, bool> cases[] = {
        {"2001:db8::1", true}, {"fd00::1", true},  {"fe80::1", false}, {"febf::1", false},
        {"::1", false},        {"::", false},      {"ff01::1", false}, {"ff11::1", false},
    };
    for (const auto& [text, global] : cases) {
        in6_addr a{};
        ASSERT_EQ(inet_pton(AF_INET6, text, &a), 1);
        EXPECT_EQ(isGlobalIpv6(a), global) << text;
    }
}

} // namespace

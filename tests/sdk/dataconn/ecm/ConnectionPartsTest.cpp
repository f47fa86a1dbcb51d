// The pure parts of the ECM connection and the data service: the resolver
// lines, profile conversion, traffic sampling, data-transferred thresholds
// and the pending modem events.
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "TempRoot.h"
#include "dataconn/DataCounters.h"
#include "dataconn/EcmEvents.h"
#include "dataconn/FamilyMonitor.h"
#include "dataconn/ResolverFile.h"
#include "dataconn/TrafficMeter.h"
#include "dataconn/WdsProfile.h"
#include "dataconn/WideText.h"

namespace {

using namespace pem::net;
using namespace pem::dataconn;
using namespace std::chrono_literals;

TEST(Resolver, AddsTaggedLinesAndRemovesOnlyThose)
{
    // The comment line on top shows that new lines go directly before the host's first nameserver,
    // not to the start of the file.
    const std::string original = "# written by the system\nnameserver 10.9.9.9\nsearch example.org\n";
    const std::string added = withNameservers(original, {"192.0.2.53", "192.0.2.54"}, kResolverTagIpv4);
    EXPECT_EQ(added, "# written by the system\nnameserver 192.0.2.53 # pem-sdk ecm ipv4\n"
                     "nameserver 192.0.2.54 # pem-sdk ecm ipv4\nnameserver 10.9.9.9\nsearch example.org\n");
    // Adding again replaces the family's lines; the other family's stay.
    const std::string both = withNameservers(withNameservers(added, {"2001:db8::53"}, kResolverTagIpv6),
                                             {"192.0.2.99"}, kResolverTagIpv4);
    // Replacing takes the old IPv4 lines out and inserts the new one before the host's server, so
    // it lands behind the IPv6 line that was already there.
    EXPECT_EQ(both, "# written by the system\nnameserver 2001:db8::53 # pem-sdk ecm ipv6\n"
                    "nameserver 192.0.2.99 # pem-sdk ecm ipv4\nnameserver 10.9.9.9\nsearch example.org\n");
    // Removing both tags has to give back the original byte for byte, including the comment and
    // the search line.
    EXPECT_EQ(withoutTag(withoutTag(both, kResolverTagIpv4), kResolverTagIpv6), original);
    EXPECT_EQ(nameserversOf(both), (std::vector<std::string>{"2001:db8::53", "192.0.2.99"}));
    // Without a server of the host's, the lines go at the end.
    EXPECT_EQ(withNameservers("search example.org\n", {"192.0.2.53"}, kResolverTagIpv4),
              "search example.org\nnameserver 192.0.2.53 # pem-sdk ecm ipv4\n");
}

// Regression: the modem's servers were appended after the host's, so a host
// with three servers never used them.
TEST(Resolver, TheModemsServersComeBeforeTheHostsThree)
{
    // The glibc resolver reads at most three nameserver lines, so these three would fill its list
    // if the modem's came after them.
    const std::string host = "nameserver 10.0.0.1\nnameserver 10.0.0.2\nnameserver 10.0.0.3\n";
    EXPECT_EQ(nameserversOf(withNameservers(host, {"192.0.2.53", "192.0.2.54"}, kResolverTagIpv4)),
              (std::vector<std::string>{"192.0.2.53", "192.0.2.54"}));
}

// Regression: a resolver file that could not be read was taken for an empty
// one, and its backup was overwritten with nothing.
TEST(Resolver, AnUnreadableFileIsAnError)
{
    pemtest::TempRoot root;
    // A directory gives a read error even when the tests run as root, which taking away read
    // permission would not.
    std::filesystem::create_directories(root.file("etc/resolv.conf")); // exists, cannot be read as a file
    root.write("etc/resolv_bak.conf", "nameserver 10.9.9.9\n");
    ResolverFile resolver;
    EXPECT_FALSE(resolver.read());
    EXPECT_FALSE(resolver.add({"192.0.2.53"}, kResolverTagIpv4));
    EXPECT_FALSE(resolver.remove(kResolverTagIpv4));
    // The failed add must stop before it refreshes the backup, because this older copy is then the
    // one good version left.
    EXPECT_EQ(root.read("etc/resolv_bak.conf"), "nameserver 10.9.9.9\n");
}

TEST(Resolver, OnlyValidNumericAddressesAreWritten)
{
    EXPECT_EQ(validDnsAddress("192.0.2.53", AF_INET), "192.0.2.53");
    EXPECT_EQ(validDnsAddress("2001:db8::53", AF_INET6), "2001:db8::53");
    // The newline case would smuggle a second nameserver line into the file, and "1.2.3" is a
    // short form that inet_aton accepts but a full dotted quad check does not.
    for (const char* bad : {"", "0.0.0.0", "192.0.2.256", "192.0.2.53\nnameserver 6.6.6.6", "evil.example", "1.2.3"})
        EXPECT_FALSE(validDnsAddress(bad, AF_INET)) << bad;
    EXPECT_FALSE(validDnsAddress("::", AF_INET6));
    EXPECT_FALSE(validDnsAddress("192.0.2.53", AF_INET6));
}

TEST(Resolver, FileChangesAreAtomicAndKeepForeignEdits)
{
    pemtest::TempRoot root;
    root.write("etc/resolv.conf", "nameserver 10.9.9.9\n");
    // The mode is set explicitly so that the check at the end does not depend on the umask. A
    // rewrite that left tighter permissions would keep other users' processes from resolving
    // names.
    ASSERT_EQ(::chmod(root.file("etc/resolv.conf").c_str(), 0644), 0);
    ResolverFile resolver;
    ASSERT_TRUE(resolver.add({"192.0.2.53"}, kResolverTagIpv4));
    EXPECT_EQ(root.read("etc/resolv.conf"), "nameserver 192.0.2.53 # pem-sdk ecm ipv4\nnameserver 10.9.9.9\n");
    EXPECT_EQ(root.read("etc/resolv_bak.conf"), "nameserver 10.9.9.9\n");
    // Someone else edits the file while connected; the restore keeps that.
    root.write("etc/resolv.conf", root.read("etc/resolv.conf") + "options rotate\n");
    // Removal works on the current text by tag; copying the backup over the file would lose
    // "options rotate".
    ASSERT_TRUE(resolver.remove(kResolverTagIpv4));
    EXPECT_EQ(root.read("etc/resolv.conf"), "nameserver 10.9.9.9\noptions rotate\n");
    struct stat st {};
    ASSERT_EQ(::stat(root.file("etc/resolv.conf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(Resolver, ASymbolicLinkStaysALink)
{
    pemtest::TempRoot root;
    root.write("run/resolved/resolv.conf", "nameserver 127.0.0.53\n");
    std::filesystem::create_directories(root.file("etc"));
    ASSERT_EQ(::symlink(root.file("run/resolved/resolv.conf").c_str(), root.file("etc/resolv.conf").c_str()), 0);
    ResolverFile resolver;
    ASSERT_TRUE(resolver.add({"192.0.2.53"}, kResolverTagIpv4));
    struct stat st {};
    // lstat looks at the link itself, where stat would follow it and report the regular file
    // behind it.
    ASSERT_EQ(::lstat(root.file("etc/resolv.conf").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // The new line has to arrive in the link's target, whose other readers would miss it if the
    // link were replaced by a file.
    EXPECT_EQ(root.read("run/resolved/resolv.conf"), "nameserver 192.0.2.53 # pem-sdk ecm ipv4\nnameserver 127.0.0.53\n");
}

TEST(WdsProfile, ConversionDefaults)
{
    const char* apn = "cmnet";
    // A null pointer stands for a field the profile lacks; here only the index and the APN are
    // given, so the other values checked below are defaults.
    const ConnectProfile c = toConnectProfile(makeWdsProfile({4, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                              apn, nullptr, nullptr, nullptr}));
    EXPECT_EQ(wideOf(c.name), L"default");
    EXPECT_EQ(wideOf(c.apn), L"cmnet");
    EXPECT_EQ(wideOf(c.dialNumber), L"*99#");
    // With no DNS server in the profile autoDns is 1 and the address is all zeros; the next test
    // gives servers and gets 0.
    EXPECT_EQ(c.autoDns, 1);
    EXPECT_EQ(wideOf(c.primaryDns), L"0.0.0.0");
    EXPECT_EQ(c.pdpType, 0);
    EXPECT_EQ(c.authentication, 0);
}

TEST(WdsProfile, ConversionOfEveryField)
{
    const u32 pdp = 3, ip = 0, dns1 = 0xC0000235, dns2 = 0x08080808;
    const char *name = "Büro", *dial = "*99***1#", *user = "user.name@isp", *password = "pw";
    const std::pair<u32, s32> authentications[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    for (const auto& [bits, expected] : authentications) {
        const WdsProfile p = makeWdsProfile({4, &pdp, &ip, &dns1, &dns2, &bits, name, "internet", dial, user, password});
        const ConnectProfile c = toConnectProfile(p);
        EXPECT_EQ(c.authentication, expected) << bits;
        EXPECT_EQ(wideOf(c.name), L"B\u00fcro");
        EXPECT_EQ(wideOf(c.dialNumber), L"*99***1#");
        EXPECT_EQ(wideOf(c.user), L"user.name@isp");
        EXPECT_EQ(wideOf(c.primaryDns), L"192.0.2.53");
        EXPECT_EQ(wideOf(c.secondaryDns), L"8.8.8.8");
        EXPECT_EQ(c.autoDns, 0);
        EXPECT_EQ(c.pdpType, 3);
    }
    // Of the 300 characters 127 are kept; an overlong APN is cut, not refused.
    std::string longApn(300, 'a');
    EXPECT_EQ(std::string(makeWdsProfile({4, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, longApn.c_str(),
                                          nullptr, nullptr, nullptr})
                              .apn),
              std::string(127, 'a'));
}

TEST(WideText, RoundTripAndLimits)
{
    EXPECT_EQ(wideToUtf8(utf8ToWide("APN-\xe4\xb8\xad", 127), 100), "APN-\xe4\xb8\xad");
    // The literal is split because "a" is a hex digit and would otherwise become part of the \xff
    // escape.
    EXPECT_EQ(utf8ToWide("\xff" "a", 10), L"\uFFFDa");
    // "ab" takes two bytes and the next character three, so 5 exceeds the limit of 4 and the whole
    // character is dropped.
    EXPECT_EQ(wideToUtf8(L"ab\u4e2d", 4), "ab"); // a character is never cut in half
}

TEST(TrafficMeter, CountsDurationAndRatesPerSecond)
{
    // Time is passed in with each sample, so the test needs no sleeping and its rates are exact.
    const auto t0 = TrafficMeter::Clock::time_point{} + 100s;
    TrafficMeter meter(t0);
    InterfaceCounters c;
    c.rxBytes = 1000;
    c.txBytes = 500;
    // Plain truncation of 2^40 to 32 bits would give 0 and hide the errors, hence the cap at
    // 0xFFFFFFFF.
    c.rxErrs = 1ull << 40; // saturates into the 32-bit field
    auto s = meter.sample(c, t0 + 1s);
    EXPECT_EQ(s.count.Duration, 1000u);
    EXPECT_EQ(s.count.RxBytes, 1000u);
    EXPECT_EQ(s.count.RxErrors, 0xFFFFFFFFu);
    EXPECT_EQ(s.rate.RxRate, 0u); // no previous sample

    c.rxBytes = 1000 + 3000;
    c.txBytes = 500 + (3ull << 31); // a 6 GiB burst does not wrap
    s = meter.sample(c, t0 + 1500ms);
    EXPECT_EQ(s.rate.RxRate, 6000u); // 3000 bytes in half a second
    // The sample spans 500 ms, so the per-second rate is twice the 6 GiB, which also needs 64
    // bits.
    EXPECT_EQ(s.rate.TxRate, (3ull << 31) * 2);
    // Duration runs from t0 and not from the last sample: 1.5 s is 1500.
    EXPECT_EQ(s.count.Duration, 1500u);

    // Without counters the last totals stay, here 1000 + 3000 = 4000, while the rate falls to
    // zero.
    s = meter.sample(std::nullopt, t0 + 2500ms); // the interface is gone
    EXPECT_EQ(s.count.RxBytes, 4000u);
    EXPECT_EQ(s.rate.RxRate, 0u);
}

TEST(DataCounters, ThresholdsFireOnlyAboveTheirValue)
{
    RxTxCount snapshot{};
    snapshot.Duration = 10000;
    snapshot.TxBytes = 100;
    snapshot.RxBytes = 100;
    // Thresholds apply to growth since the snapshot, so each case is the snapshot plus the given
    // increments.
    auto grown = [&](uint64_t d, uint64_t tx, uint64_t rx) {
        RxTxCount c = snapshot;
        c.Duration += d;
        c.TxBytes += tx;
        c.RxBytes += rx;
        return c;
    };
    // Three zeros switch the check off, however large the growth.
    EXPECT_FALSE(thresholdExceeded(grown(99999, 99999, 99999), snapshot, {0, 0, 0}));
    // The comparison is strict: growth of exactly 1000 does not fire, 1001 does.
    EXPECT_FALSE(thresholdExceeded(grown(1000, 0, 0), snapshot, {1000, 0, 0}));
    EXPECT_TRUE(thresholdExceeded(grown(1001, 0, 0), snapshot, {1000, 0, 0}));
    // A zero threshold fires at any growth once another one is set.
    EXPECT_TRUE(thresholdExceeded(grown(0, 1, 0), snapshot, {1000, 0, 0}));
    EXPECT_FALSE(thresholdExceeded(grown(0, 0, 0), snapshot, {1000, 0, 0}));
    // One exceeded value is enough: 5001 received bytes pass 5000 although duration and sent bytes
    // have not grown.
    EXPECT_TRUE(thresholdExceeded(grown(0, 0, 5001), snapshot, {1000, 5000, 5000}));
}

TEST(EcmEvents, PendingStatusBecomesTheNextState)
{
    FamilyEvents e;
    // The argument is the caller's current state and the result the state to move to, or nullopt
    // when nothing is pending.
    EXPECT_EQ(e.takeChange(1), std::nullopt);
    e.status(2);
    EXPECT_EQ(e.takeChange(1), 2u);
    EXPECT_EQ(e.takeChange(2), std::nullopt); // consumed
    e.status(1);                              // any status but 2 means disconnected
    EXPECT_EQ(e.takeChange(2), 0u);
    e.callEnded();
    EXPECT_EQ(e.takeChange(3), 0u);
    e.status(2);
    // clear drops the status that was just filed, so an old notice cannot affect the next
    // connection.
    e.clear();
    EXPECT_EQ(e.takeChange(1), std::nullopt);
}

TEST(EcmEvents, NoticesAreFiledByFamily)
{
    // Both event objects are shared by the whole process, so notices left by other tests have to
    // go first.
    ecmEventsIpv4().clear();
    ecmEventsIpv6().clear();
    char v6[] = "IPv6", v4[] = "IPv4";
    ConStatusEvent(2, v6);
    EXPECT_EQ(ecmEventsIpv4().takeChange(1), std::nullopt);
    EXPECT_EQ(ecmEventsIpv6().takeChange(1), 2u);
    ConStatusEvent(2, v4);
    EXPECT_EQ(ecmEventsIpv4().takeChange(1), 2u);
    EcmConnectionStateEvent(1, 1); // the call succeeded: nothing changes
    EXPECT_EQ(ecmEventsIpv4().takeChange(2), std::nullopt);
    EcmConnectionStateEvent(0, 0);
    EXPECT_EQ(ecmEventsIpv4().takeChange(2), 0u);
    // A first argument of 0 leads to state 0 whether the second is 0, as above, or 1.
    EcmConnectionStateEventIPv6(0, 1);
    EXPECT_EQ(ecmEventsIpv6().takeChange(2), 0u);
}

TEST(FamilyMonitor, TicksUntilIdleAndAgainAfterReactivation)
{
    std::atomic<int> ticks{0};
    // The promises are declared before the monitor and so outlive it; its destructor waits for a
    // running tick, which may still use them.
    std::promise<void> idle, again;
    FamilyMonitor monitor([&] {
        const int n = ++ticks;
        if (n == 3) idle.set_value();
        if (n == 5) again.set_value();
        // Ticks 1 and 2 return true, 3 returns false, 4 true and 5 false, so the monitor goes idle
        // twice.
        return n != 3 && n < 5; // idle after the third and the fifth tick
    });
    ASSERT_TRUE(monitor.activate(0ms, 1ms));
    idle.get_future().wait();
    // The promise is set before the third tick returns, so this call can arrive while that tick is
    // still ending. Were the activation lost, the wait below would hang.
    ASSERT_TRUE(monitor.activate(1ms, 1ms));
    again.get_future().wait();
    EXPECT_EQ(ticks, 5);
}

TEST(FamilyMonitor, StopWaitsForTheRunningTick)
{
    std::promise<void> entered;
    std::atomic<bool> release{false}, finished{false};
    auto monitor = std::make_unique<FamilyMonitor>([&] {
        // The callback returns true and may run again before the monitor stops; a second set_value
        // on the same promise would throw.
        if (!finished) entered.set_value();
        while (!release) std::this_thread::yield();
        finished = true;
        return true;
    });
    ASSERT_TRUE(monitor->activate(0ms, 1ms));
    // Without this wait the monitor could be destroyed before its first tick, and finished would
    // stay false.
    entered.get_future().wait();
    // reset blocks this thread until the tick ends, so another thread has to release it; the 20 ms
    // let reset begin first.
    std::thread releaser([&] {
        std::this_thread::sleep_for(20ms);
        release = true;
    });
    monitor.reset(); // returns only once the tick has ended
    EXPECT_TRUE(finished);
    releaser.join();
}

} // namespace

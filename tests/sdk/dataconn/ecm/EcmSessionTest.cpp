// ECM data sessions end to end: the exported data functions, the data
// service, the ECM object, the real AT transport and the simulated modem,
// with the modem's interface as a veth end in the test's own namespace.
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "EcmLink.h"
#include "Public/KVS_State.h"
#include "TempRoot.h"
#include "at/transport/AtTransport.h"
#include "dataconn/ConnectObj.h"
#include "dataconn/EcmConnect.h"
#include "dataconn/Wireless_Data_Service.h"
#include "modemsim/Simulator.h"
#include "pem/PemData.h"

namespace {

using namespace std::chrono_literals;
using namespace pemtest::net;

// The resolver file as it stands before a session. Head and tail joined give exactly this text, so
// a test can put the name servers it expects between the two: after the host's comment line and
// before its first nameserver line. Change the three together.
constexpr const char* kResolver = "# the host's own resolver\nnameserver 10.9.9.9\nsearch example.org\n";
constexpr const char* kResolverHead = "# the host's own resolver\n";
constexpr const char* kResolverTail = "nameserver 10.9.9.9\nsearch example.org\n";
constexpr const char* kModalias = "usb:v7C3Fp1432d0000dc02dsc00dp00ic02isc06ip00in04\n";

// Session states reported per family, in order.
class Reports {
public:
    // The service may report from its own thread while a test reads, so the list changes under the
    // mutex, and waiters are woken to test their condition again.
    void add(int family, u32 state)
    {
        std::lock_guard lock(mutex_);
        states_[family].push_back(state);
        changed_.notify_all();
    }
    // Returns a copy made under the lock, so a test can compare or search it while further reports
    // arrive.
    std::vector<u32> of(int family)
    {
        std::lock_guard lock(mutex_);
        return states_[family];
    }
    // Waits (bounded) until the family's last report is the state.
    bool waitFor(int family, u32 state)
    {
        std::unique_lock lock(mutex_);
        // Looks at the last state, not at the history. With {connecting, connected, disconnecting}
        // a wait for "connected" goes on until the 20 s are over and returns false. The empty
        // check must come first, because back() on an empty vector is undefined.
        return changed_.wait_for(lock, 20s, [&] { return !states_[family].empty() && states_[family].back() == state; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    // Index 0 holds the IPv4 reports, index 1 the IPv6 reports; guarded by mutex_.
    std::vector<u32> states_[2];
};

// The callbacks are plain functions without a context argument, so they reach the running fixture
// through this pointer. SetUp sets it before it registers them.
Reports* g_reports = nullptr;
void onIpv4(u32 state, u32) { g_reports->add(0, state); }
void onIpv6(u32 state, u32) { g_reports->add(1, state); }

// Polls a condition once per millisecond for at most 20 s.
bool eventually(const std::function<bool()>& condition)
{
    // The condition may run many times, so anything it does is repeated; the rate check below uses
    // this to keep sending frames.
    for (int i = 0; i < 20000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(1ms);
    }
    // One last look, for a condition that came true during the final sleep.
    return condition();
}

std::string ipText(u32 address)
{
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 255) + "." +
           std::to_string((address >> 8) & 255) + "." + std::to_string(address & 255);
}

class EcmSessionTest : public pemtest::TempRootTest {
protected:
    void SetUp() override
    {
        // An empty text means that the namespace is ready; otherwise the text becomes the reason
        // for the skip.
        if (!ownNetworkNamespace().empty()) GTEST_SKIP() << ownNetworkNamespace();
        ASSERT_TRUE(buildEcmLink());
        // The two interfaces get different modalias texts under the test's root, so the decoy can
        // be told from the modem's interface.
        root.write(std::string("sys/class/net/") + kEcm + "/device/modalias", kModalias);
        root.write("sys/class/net/decoy0/device/modalias", "usb:v0BDAp8153d3100\n");
        root.write("etc/resolv.conf", kResolver);
        // Short timings keep the sessions quick. They are set through free functions and not held
        // by the fixture, so TearDown puts the defaults back for later tests.
        pem::dataconn::setEcmTiming({5ms, 10ms, 5ms});
        pem::dataconn::setDataServiceTiming({10ms, 5});

        sim = std::make_unique<modemsim::Simulator>(root.path());
        sim->start();
        sim->withState([](modemsim::ModemState& s) {
            s.network.ipv4.addresses = {"192.0.2.53", "192.0.2.54"};
            // The third address serves as the gateway: Ipv6Session expects it from
            // KV_GetIPAddressIPv6 and checks that it never lands in the resolver file.
            s.network.ipv6.addresses = {"2001:db8:53::1", "2001:db8:53::2", "fe80::1"};
        });
        ASSERT_EQ(OpenAtService("/dev/atttyUSB0"), 0);
        // These flags come before the calls below: registering a callback is refused while the SDK
        // is not attached, and initialising the service while the device is not online.
        KVS_SetSdkAttached(1);
        KVS_SetDeviceOpened(1);
        KVS_SetDeviceOnline(1);
        g_reports = &reports;
        ASSERT_EQ(KV_SetSessionStateCallback(onIpv4), 0);
        ASSERT_EQ(KV_SetSessionStateCallbackIpv6(onIpv6), 0);
        ASSERT_EQ(KV_InitDataService(7), 0);
        // Set last, so a skip or a fatal failure further up leaves it false and TearDown returns
        // at once. Interfaces left over from such a run are deleted by the next buildEcmLink.
        started = true;
    }

    void TearDown() override
    {
        if (!started) return;
        // Goes first, while the AT port is open and the simulator runs, because uninitialising may
        // still have to hang up a call. The result is ignored: some tests have uninitialised
        // already, and a second call then returns PEM_ERROR_NOT_INITIALIZED.
        KV_UninitDataService();
        KV_SetSessionStateCallback(nullptr);
        KV_SetSessionStateCallbackIpv6(nullptr);
        CloseAtService();
        sim.reset();
        removeEcmLink();
        KVS_SetSdkAttached(0);
        pem::dataconn::setEcmTiming({});
        pem::dataconn::setDataServiceTiming({});
    }

    // Stores a profile for the ECM type and has it sent to the modem. The tests show how pdpType
    // appears in AT+CGDCONT: 0 as "IP", 2 as "IPV6", 3 as "IPV4V6".
    s32 applyProfile(u32 pdpType, const char* apnText)
    {
        // The exported function takes a writable char pointer, so the text is copied first.
        std::string apn = apnText;
        return KV_SetDefaultProfile(4, &pdpType, nullptr, nullptr, nullptr, nullptr, nullptr, apn.data(), nullptr,
                                    nullptr, nullptr);
    }

    // A result of 0 means that the attempt has started, not that the session is up; tests wait for
    // the "connected" report.
    s32 start(bool ipv6)
    {
        u32 type = 4, reason = 99;
        const auto fn = ipv6 ? KV_StartDataSessionIpv6 : KV_StartDataSession;
        const s32 r = fn(&type, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, &reason);
        // The reason must repeat the return value, on success too. Starting from 99 shows that it
        // was really written.
        EXPECT_EQ(reason, static_cast<u32>(r));
        return r;
    }

    bool sent(const std::string& command)
    {
        // Searches the whole list for an exact match, so it proves neither the order nor the
        // number of commands: one sent earlier in the same test counts as well.
        const auto all = sim->commands();
        return std::find(all.begin(), all.end(), command) != all.end();
    }

    std::string resolver() { return root.read("etc/resolv.conf"); }

    // Whether the family's report after "connected" is the state already (a
    // stop reports "disconnecting" before it returns; "disconnected" may follow
    // at any moment).
    bool reportedAfterConnected(int family, u32 state)
    {
        // Works on one copy, so the iterators stay valid while new reports come in. With
        // {connecting, connected, disconnecting, disconnected} it finds index 1 and compares index
        // 2. The end checks cover a list without "connected" and one that ends with it.
        const auto soFar = reports.of(family);
        const auto connected = std::find(soFar.begin(), soFar.end(), KV_SESSION_CONNECTED);
        return connected != soFar.end() && connected + 1 != soFar.end() && *(connected + 1) == state;
    }

    Reports reports;
    std::unique_ptr<modemsim::Simulator> sim;
    bool started = false;
};

TEST_F(EcmSessionTest, Ipv4SessionFromProfileToStop)
{
    u32 ready = 0;
    EXPECT_EQ(KV_GetPortState(4, &ready), 0);
    EXPECT_EQ(ready, 1u);
    ASSERT_EQ(applyProfile(0, "internet"), 0);
    EXPECT_TRUE(sent("AT+CGDCONT=1,\"IP\",\"internet\",\"\",0,0"));

    ASSERT_EQ(start(false), 0);
    EXPECT_EQ(reports.of(0), std::vector<u32>{KV_SESSION_CONNECTING}); // reported at once
    EXPECT_TRUE(sent("AT+ZMCON=1"));
    ASSERT_TRUE(reports.waitFor(0, KV_SESSION_CONNECTED));
    u32 state = 0;
    EXPECT_EQ(KV_GetSessionState(&state), 0);
    EXPECT_EQ(state, KV_SESSION_CONNECTED);
    // Starting again while connected starts nothing.
    EXPECT_EQ(start(false), 0);

    char mac[24] = {};
    u32 address = 0, mask = 0, dhcpStatus = 9, dhcpServer = 0, gateway = 0;
    ASSERT_EQ(KV_GetIPAddress(sizeof mac, mac, &address, &mask, &dhcpStatus, &dhcpServer, &gateway), 0);
    EXPECT_STREQ(mac, "0a:1b:2c:3d:4e:5f");
    EXPECT_EQ(ipText(address), "192.168.8.100");
    EXPECT_EQ(ipText(mask), "255.255.255.0");
    // The decoy's default route has metric 50 against 100 here, so simply taking the kernel's
    // preferred route would give 10.1.1.1.
    EXPECT_EQ(ipText(gateway), "192.168.8.1"); // the modem interface's, not the other default route
    EXPECT_EQ(dhcpServer, gateway);
    EXPECT_EQ(dhcpStatus, 0u);

    char primary[64] = {}, secondary[64] = {};
    ASSERT_EQ(KV_GetDnsAddress(sizeof primary, primary, sizeof secondary, secondary), 0);
    EXPECT_STREQ(primary, "192.0.2.53");
    EXPECT_STREQ(secondary, "192.0.2.54");
    // The session's servers stand before the host's own, since resolvers try them in the order
    // listed, and each added line carries a mark naming its family.
    EXPECT_EQ(resolver(), std::string(kResolverHead) + "nameserver 192.0.2.53 # pem-sdk ecm ipv4\n"
                                                       "nameserver 192.0.2.54 # pem-sdk ecm ipv4\n" + kResolverTail);
    // Starts as "x", so the empty result below proves that the buffer was written.
    char id[16] = "x", name[32] = {};
    ASSERT_EQ(KV_GetCurrentNetworkAdapter(sizeof id, id, sizeof name, name), 0);
    EXPECT_STREQ(id, "");
    EXPECT_STREQ(name, kEcm);

    // Counters and rates follow the traffic through the interface.
    ASSERT_TRUE(sendFrames(kPeer, kEcmMac, 50, 1000));
    ASSERT_TRUE(sendFrames(kEcm, kPeerMac, 10, 300));
    // Other traffic, such as IPv6 neighbour discovery, may move the counters at any time, so no
    // exact value can be expected. This reading, taken after the frames, is the lower bound; the
    // one taken after the query is the upper bound.
    const auto kernel = linkStats(kEcm);
    ASSERT_TRUE(kernel);
    uint64_t tx = 0, rx = 0;
    EXPECT_TRUE(eventually([&] {
        KV_GetByteTotals(&tx, &rx);
        return rx >= kernel->rxBytes && tx >= kernel->txBytes;
    }));
    const auto later = linkStats(kEcm);
    ASSERT_TRUE(later);
    EXPECT_LE(rx, later->rxBytes);
    EXPECT_LE(tx, later->txBytes);
    u32 txRate = 0, rxRate = 0;
    EXPECT_TRUE(eventually([&] {
        // New frames with every try, because a rate falls back to zero once the traffic stops.
        sendFrames(kPeer, kEcmMac, 5, 1000);
        KV_GetConnectionRate(&txRate, &rxRate);
        return rxRate > 0;
    }));
    uint64_t duration = 0;
    EXPECT_EQ(KV_GetSessionDuration(&duration), 0);
    EXPECT_GT(duration, 0u);

    ASSERT_EQ(KV_StopDataSession(), 0);
    EXPECT_TRUE(reportedAfterConnected(0, KV_SESSION_DISCONNECTING)); // reported at once
    EXPECT_TRUE(sent("AT+ZMCON=0"));
    ASSERT_TRUE(reports.waitFor(0, KV_SESSION_DISCONNECTED));
    EXPECT_EQ(reports.of(0), (std::vector<u32>{KV_SESSION_CONNECTING, KV_SESSION_CONNECTED,
                                               KV_SESSION_DISCONNECTING, KV_SESSION_DISCONNECTED}));
    // Compared straight after the "disconnected" report, so the object has to restore the file
    // before it reports.
    EXPECT_EQ(resolver(), kResolver);
    EXPECT_EQ(KV_GetByteTotals(&tx, &rx), PEM_ERROR_DATA_DISCONNECTED);
    EXPECT_TRUE(reports.of(1).empty());
}

TEST_F(EcmSessionTest, Ipv6Session)
{
    ASSERT_EQ(applyProfile(2, "ipv6.apn"), 0);
    EXPECT_TRUE(sent("AT+CGDCONT=1,\"IPV6\",\"ipv6.apn\",\"\",0,0"));
    ASSERT_EQ(start(true), 0);
    EXPECT_EQ(reports.of(1), std::vector<u32>{KV_SESSION_CONNECTING});
    EXPECT_TRUE(sent("AT+ZMCONV6=1,1"));
    ASSERT_TRUE(reports.waitFor(1, KV_SESSION_CONNECTED));

    char address[64] = {}, gateway[64] = {};
    ASSERT_EQ(KV_GetIPAddressIPv6(sizeof address, address, sizeof gateway, gateway), 0);
    EXPECT_STREQ(address, "2001:db8:8::100");
    EXPECT_STREQ(gateway, "fe80::1");
    char primary[64] = {}, secondary[64] = {};
    ASSERT_EQ(KV_GetDnsAddressIPV6(sizeof primary, primary, sizeof secondary, secondary), 0);
    EXPECT_STREQ(primary, "2001:db8:53::1");
    EXPECT_STREQ(secondary, "2001:db8:53::2");
    EXPECT_EQ(resolver(), std::string(kResolverHead) + "nameserver 2001:db8:53::1 # pem-sdk ecm ipv6\n"
                                                       "nameserver 2001:db8:53::2 # pem-sdk ecm ipv6\n" + kResolverTail);
    EXPECT_EQ(resolver().find("fe80::1"), std::string::npos); // the gateway is no name server

    ASSERT_EQ(KV_StopDataSession(), 0);
    EXPECT_TRUE(reportedAfterConnected(1, KV_SESSION_DISCONNECTING));
    EXPECT_TRUE(sent("AT+ZMCONV6=0,1"));
    ASSERT_TRUE(reports.waitFor(1, KV_SESSION_DISCONNECTED));
    EXPECT_EQ(resolver(), kResolver);
    EXPECT_TRUE(reports.of(0).empty());
}

// The families are started one by one on a single IPV4V6 profile, share the resolver file without
// disturbing each other's lines, and are both ended by one stop.
TEST_F(EcmSessionTest, DualStackSession)
{
    ASSERT_EQ(applyProfile(3, "internet"), 0);
    EXPECT_TRUE(sent("AT+CGDCONT=1,\"IPV4V6\",\"internet\",\"\",0,0"));
    ASSERT_EQ(start(false), 0);
    ASSERT_TRUE(reports.waitFor(0, KV_SESSION_CONNECTED));
    ASSERT_EQ(start(true), 0);
    ASSERT_TRUE(reports.waitFor(1, KV_SESSION_CONNECTED));
    EXPECT_EQ(resolver(), std::string(kResolverHead) + "nameserver 192.0.2.53 # pem-sdk ecm ipv4\n"
                                                       "nameserver 192.0.2.54 # pem-sdk ecm ipv4\n"
                                                       "nameserver 2001:db8:53::1 # pem-sdk ecm ipv6\n"
                                                       "nameserver 2001:db8:53::2 # pem-sdk ecm ipv6\n" +
                              kResolverTail);
    u32 address = 0, gateway = 0;
    // Outputs that are not wanted may be null, with a size of 0 for a text.
    ASSERT_EQ(KV_GetIPAddress(0, nullptr, &address, nullptr, nullptr, nullptr, &gateway), 0);
    EXPECT_EQ(ipText(address), "192.168.8.100");
    EXPECT_EQ(ipText(gateway), "192.168.8.1");
    char v6[64] = {};
    ASSERT_EQ(KV_GetIPAddressIPv6(sizeof v6, v6, 0, nullptr), 0);
    EXPECT_STREQ(v6, "2001:db8:8::100");
    // Applying a profile under a running call is refused without a command.
    const auto before = sim->commands().size();
    EXPECT_EQ(applyProfile(0, "other"), PEM_ERROR_FALSE);
    // An unchanged count shows that the refusal came before anything was sent to the modem.
    EXPECT_EQ(sim->commands().size(), before);

    ASSERT_EQ(KV_StopDataSession(), 0);
    EXPECT_TRUE(sent("AT+ZMCON=0"));
    EXPECT_TRUE(sent("AT+ZMCONV6=0,1"));
    ASSERT_TRUE(reports.waitFor(0, KV_SESSION_DISCONNECTED));
    ASSERT_TRUE(reports.waitFor(1, KV_SESSION_DISCONNECTED));
    EXPECT_EQ(resolver(), kResolver);
    EXPECT_FALSE(KVS_IsConnected());
}

TEST_F(EcmSessionTest, ModemRemovalEndsTheSession)
{
    ASSERT_EQ(applyProfile(0, "internet"), 0);
    ASSERT_EQ(start(false), 0);
    ASSERT_TRUE(reports.waitFor(0, KV_SESSION_CONNECTED));
    // The modem is pulled: its ports and its network interface go.
    sim->unplug();
    ASSERT_TRUE(ip({"link", "del", kEcm}));
    ASSERT_TRUE(reports.waitFor(0, KV_SESSION_DISCONNECTED));
    // No "disconnecting" here, unlike after a stop: nobody asked for the end, the session was
    // lost.
    EXPECT_EQ(reports.of(0), (std::vector<u32>{KV_SESSION_CONNECTING, KV_SESSION_CONNECTED, KV_SESSION_DISCONNECTED}));
    EXPECT_EQ(resolver(), kResolver);
    EXPECT_EQ(KV_StopDataSession(), 0); // nothing left to stop
    u32 state = 0;
    EXPECT_EQ(KV_GetSessionState(&state), 0);
    EXPECT_EQ(state, KV_SESSION_DISCONNECTED);
}

TEST_F(EcmSessionTest, RefusedCallFallsBackToDisconnected)
{
    // Set before the start, so the simulated modem accepts the command and then refuses the call.
    sim->withState([](modemsim::ModemState& s) { s.network.ipv4.failCause = 3; });
    ASSERT_EQ(start(false), 0); // the attempt started; the modem refuses it with +ZMCON: 3,1
    ASSERT_TRUE(reports.waitFor(0, KV_SESSION_DISCONNECTED));
    EXPECT_EQ(reports.of(0), (std::vector<u32>{KV_SESSION_CONNECTING, KV_SESSION_DISCONNECTED}));
    EXPECT_EQ(resolver(), kResolver);
}

TEST_F(EcmSessionTest, ObjectFollowsTheModemWithoutACallback)
{
    ASSERT_EQ(KV_UninitDataService(), 0); // the service's objects go; this one is alone
    ConnectObj* obj = newECMConnectObj();
    ASSERT_NE(obj, nullptr);
    // With no callback there is nobody to report to, so the changes of connectionState below must
    // come from the object's own monitor.
    EXPECT_EQ(obj->stateCallback.load(), nullptr);
    ASSERT_EQ(obj->Connect(obj), 0);
    // 1 while the call is being set up, 2 once it is connected.
    EXPECT_EQ(obj->connectionState.load(), 1u);
    EXPECT_TRUE(eventually([obj] { return obj->connectionState == 2; }));
    EXPECT_NE(resolver(), kResolver);
    // Freeing it with its monitor running stops and joins the monitor first,
    // and takes the connection's name servers out of the resolver file.
    EXPECT_EQ(obj->Free(obj), 0);
    EXPECT_EQ(resolver(), kResolver);
}

} // namespace

namespace {

// Regression: a stop while the call was still being set up was ignored, and
// the session came up connected afterwards.
TEST_F(EcmSessionTest, AStopWhileConnectingEndsTheCall)
{
    // The first value delays the monitor's first look to 300 ms, so the stop below arrives while
    // the session is still connecting.
    pem::dataconn::setEcmTiming({300ms, 5ms, 5ms}); // the monitor looks late
    ASSERT_EQ(applyProfile(0, "internet"), 0);
    ASSERT_EQ(start(false), 0);
    ASSERT_EQ(KV_StopDataSession(), 0);
    EXPECT_TRUE(sent("AT+ZMCON=0"));
    ASSERT_TRUE(reports.waitFor(0, KV_SESSION_DISCONNECTED));
    // 400 ms leaves 100 ms after that look; a monitor that still followed the stopped call would
    // have added "connected" to the list by then.
    std::this_thread::sleep_for(400ms); // past the monitor's first look
    EXPECT_EQ(reports.of(0),
              (std::vector<u32>{KV_SESSION_CONNECTING, KV_SESSION_DISCONNECTING, KV_SESSION_DISCONNECTED}));
    // Starts at -1, so the 0 below can only come from the simulator's state: the modem itself has
    // no call left, whatever the reports say.
    int status = -1;
    sim->withState([&](modemsim::ModemState& s) { status = s.network.ipv4.status; });
    EXPECT_EQ(status, 0);
}

// Regression: uninitialising while a call was being set up left the modem's
// call up.
TEST_F(EcmSessionTest, UninitWhileConnectingEndsTheModemsCall)
{
    pem::dataconn::setEcmTiming({300ms, 5ms, 5ms});
    ASSERT_EQ(start(false), 0);
    // No stop comes first, so uninitialising has to hang up the half-made call by itself.
    ASSERT_EQ(KV_UninitDataService(), 0);
    EXPECT_TRUE(sent("AT+ZMCON=0"));
    int status = -1;
    sim->withState([&](modemsim::ModemState& s) { status = s.network.ipv4.status; });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(resolver(), kResolver);
}

// Regression: a dual-stack stop reported success when the IPv4 stop failed.
TEST_F(EcmSessionTest, ADualStackStopFailsWhenEitherStopFails)
{
    ASSERT_EQ(applyProfile(3, "internet"), 0);
    ASSERT_EQ(start(false), 0);
    ASSERT_TRUE(reports.waitFor(0, KV_SESSION_CONNECTED));
    ASSERT_EQ(start(true), 0);
    ASSERT_TRUE(reports.waitFor(1, KV_SESSION_CONNECTED));
    // Installed only now because the same command form also starts the call (AT+ZMCON=1). It does
    // not cover +ZMCONV6, so the IPv4 stop fails while the IPv6 stop still works.
    sim->setHandler("+ZMCON", modemsim::Form::Set,
                    [](modemsim::ModemState&, const modemsim::Request&) { return modemsim::Reply::error(); });
    EXPECT_EQ(KV_StopDataSession(), PEM_ERROR_FALSE);
    // The failed IPv4 stop must not keep the IPv6 stop from being sent.
    EXPECT_TRUE(sent("AT+ZMCONV6=0,1"));
    ASSERT_TRUE(reports.waitFor(1, KV_SESSION_DISCONNECTED));
}

} // namespace

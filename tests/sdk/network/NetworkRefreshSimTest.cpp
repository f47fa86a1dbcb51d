// The refresh thread and its passes in-process, with short intervals: the
// sequence of a pass, the stop on uninit, a pace without periodic passes, a pass cut short by an SMS on its
// way out, a scan the refresh keeps out of, the domains and the state ladder,
// and the radio restart after a profile change. Every exchange goes through
// the real executors, AT transport and serial device.
#include <atomic>
#include <cstring>
#include <future>

#include "ServiceFixture.h"
#include "modemsim/NetworkEvents.h"
#include "services/NetworkCache.h"
#include "services/NetworkRefresh.h"
#include "services/NetworkTiming.h"
#include "services/Network_Access_Service.h"
#include "services/SmsSendingFlag.h"

namespace {

using namespace pemtest::services;
namespace network = pem::services::network;

// A pass asked one command at a time, and the same queries on one line.
const std::vector<std::string> kSteadyPass = {"AT+CSQ",   "AT+CREG=2", "AT+CREG?", "AT+CREG=0",
                                              "AT+ZPAS?", "AT+ZDON?",  "AT+ZRSSI"};
const std::string kSteadyLine = "AT+CSQ;+CREG=2;+CREG?;+CREG=0;+ZPAS?;+ZDON?;+ZRSSI";

class NetworkRefreshTest : public ServiceSimTest {
protected:
    void startOnline(const std::string& profile = {})
    {
        startModem(profile);
        ASSERT_EQ(openAndStart(), PEM_ERROR_SUCCESS);
        sim->clearTranscript();
    }

    // The service flag without the thread: passes run only when the test calls them.
    void initWithoutThread() { KVS_SetNetworkInit(1); }

    void TearDown() override
    {
        if (KVS_UninitNetWorkService() != PEM_ERROR_SUCCESS) KVS_SetNetworkInit(0);
        SetSmsSending(0);
        network::setNetworkTiming({});
        network::g_CregNoticeMode = 0;
        ServiceSimTest::TearDown();
    }

    // Waits until the modem has received n lines equal to line.
    bool waitForCount(const std::string& line, size_t n)
    {
        for (int i = 0; i < 500; ++i) {
            if (countCommands(line) >= n) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
};

TEST_F(NetworkRefreshTest, InitRunsAPassThenTheThreadRepeatsIt)
{
    network::setNetworkTiming({1ms, 20});
    startOnline();
    ASSERT_EQ(KVS_InitNetWorkService(), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(waitForCount(kSteadyLine, 4));
    ASSERT_EQ(KVS_UninitNetWorkService(), PEM_ERROR_SUCCESS);

    // The initialisation's pass reads the SIM's provider files once; later
    // passes take them from the cache. Every pass asks on one line.
    const std::vector<std::string> first = {kSteadyLine, "AT+CRSM=176,28621,0,0,64,", "AT+CRSM=176,28486,0,0,17,"};
    const auto all = sim->commands();
    ASSERT_GE(all.size(), first.size() + 2);
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + first.size()), first);
    for (size_t pass = 0; pass < 2; ++pass)
        EXPECT_EQ(all[first.size() + pass], kSteadyLine) << "pass " << pass + 1;
}

// What a pass leaves in the cache, compared byte for byte.
struct PassValues {
    s32 rssi;
    _KV_RES_CREG_T creg;
    _KV_RES_ZPAS_T zpas;
    _KV_RES_ZDON_T zdon;
    _KV_RES_ZRSSI_T zrssi;
    s32 radio, cs, ps, roaming;

    static PassValues now()
    {
        return {network::g_CsqInfo.get(),    network::g_CregInfo.get(),       network::g_ZpasInfo.get(),
                network::g_ZdonInfo.get(),   network::g_ZrssiInfo.get(),      network::g_RadioInterface.load(),
                network::g_CSDomain.load(),  network::g_PSDomain.load(),      network::g_Roaming.load()};
    }
    bool operator==(const PassValues& o) const
    {
        return rssi == o.rssi && std::memcmp(&creg, &o.creg, sizeof creg) == 0 &&
               std::memcmp(&zpas, &o.zpas, sizeof zpas) == 0 && std::memcmp(&zdon, &o.zdon, sizeof zdon) == 0 &&
               std::memcmp(&zrssi, &o.zrssi, sizeof zrssi) == 0 && radio == o.radio && cs == o.cs && ps == o.ps &&
               roaming == o.roaming;
    }
};

std::atomic<int> g_cregNotices{0};

// A pass asks its queries on one line and leaves the values the step-by-step
// pass leaves; the +CREG? answer inside the line is no registration notice. A
// modem that refuses the line is asked again one command at a time in the same
// pass, and after three refused lines no line is tried until the service starts again.
TEST_F(NetworkRefreshTest, APassIsOneLineAndAModemRefusingLinesStillGetsEveryValue)
{
    startOnline();
    initWithoutThread();
    network::armPassLine();
    sim->withState([](modemsim::ModemState& s) {
        s.network.rssi = 17;
        s.network.circuit.stat = 5;
        s.network.circuit.lac = "1A2B";
        s.network.circuit.ci = "00C3D4E5";
        s.vendor.network.networkType = "HSPA";
        s.vendor.network.serving = {"Far Net", "262", "01"};
        s.vendor.network.roaming = true;
        s.vendor.network.rssi = {-70, -9, -85};
    });
    g_cregNotices = 0;
    ASSERT_EQ(KVS_SetCregNotifyCallback([](s32, char*, char*) { ++g_cregNotices; }), PEM_ERROR_SUCCESS);

    network::_GetNetworkInfo(); // the first pass also reads the SIM's provider files
    sim->clearTranscript();
    network::_GetNetworkInfo();
    EXPECT_EQ(sim->commands(), std::vector<std::string>{kSteadyLine});
    const PassValues onOneLine = PassValues::now();
    EXPECT_EQ(onOneLine.rssi, 17);
    EXPECT_EQ(onOneLine.creg.stat, 5);
    EXPECT_STREQ(onOneLine.creg.lac, "1A2B");
    EXPECT_STREQ(onOneLine.creg.ci, "00C3D4E5");
    EXPECT_STREQ(onOneLine.zpas.networkType, "HSPA");
    EXPECT_STREQ(onOneLine.zdon.servingName, "Far Net");
    EXPECT_EQ(onOneLine.zrssi.rssi, -70);
    EXPECT_EQ(onOneLine.cs, KV_DOMAIN_AVAILABLE);
    EXPECT_EQ(g_cregNotices.load(), 0);

    sim->setOneCommandPerLine();
    std::vector<std::string> refusedThenSteps = {kSteadyLine};
    refusedThenSteps.insert(refusedThenSteps.end(), kSteadyPass.begin(), kSteadyPass.end());
    for (int pass = 1; pass <= 4; ++pass) {
        network::g_CsqInfo.set(0);
        network::g_CregInfo.set({});
        network::g_ZdonInfo.set({});
        sim->clearTranscript();
        network::_GetNetworkInfo();
        EXPECT_EQ(sim->commands(), pass <= 3 ? refusedThenSteps : kSteadyPass) << "pass " << pass;
        EXPECT_TRUE(PassValues::now() == onOneLine) << "pass " << pass;
    }

    sim->setOneCommandPerLine(false);
    network::armPassLine();
    sim->clearTranscript();
    network::_GetNetworkInfo();
    EXPECT_EQ(sim->commands(), std::vector<std::string>{kSteadyLine});
    EXPECT_TRUE(PassValues::now() == onOneLine);
    KVS_SetCregNotifyCallback(nullptr);
}

TEST_F(NetworkRefreshTest, UninitStopsTheWaitingThreadAtOnce)
{
    network::setNetworkTiming({std::chrono::hours(1), 1});
    startOnline();
    ASSERT_EQ(KVS_InitNetWorkService(), PEM_ERROR_SUCCESS);
    ASSERT_EQ(KVS_UninitNetWorkService(), PEM_ERROR_SUCCESS); // returns although the thread waits an hour
    const size_t before = sim->commands().size();
    char imei[32] = {};
    ASSERT_EQ(KVS_GetIMEI(sizeof imei - 1, imei), PEM_ERROR_SUCCESS);
    EXPECT_EQ(sim->commands().size(), before + 1);
    EXPECT_EQ(sim->commands().back(), "AT+CGSN");
}

// The program slows the refresh while nobody looks and speeds it up when a
// window shows: a new pace takes effect in the wait under way.
TEST_F(NetworkRefreshTest, ANewPaceTakesEffectInTheWaitUnderWay)
{
    network::setNetworkTiming({std::chrono::hours(1), 1});
    startOnline();
    ASSERT_EQ(KVS_InitNetWorkService(), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(waitForCount(kSteadyLine, 1)); // the initialisation's pass
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(countCommands(kSteadyLine), 1u) << "a pass before the hour was up";
    ASSERT_EQ(KVS_SetNetworkRefreshInterval(150), PEM_ERROR_SUCCESS);
    EXPECT_EQ(network::networkTiming().ticksPerPass, 2u) << "150 ms in ticks of 100 ms, rounded up";
    EXPECT_TRUE(waitForCount(kSteadyLine, 3)) << "the wait of an hour went on";
    ASSERT_EQ(KVS_SetNetworkRefreshInterval(0xFFFFFFFEu), PEM_ERROR_SUCCESS);
    EXPECT_EQ(network::networkTiming().ticksPerPass, 42949673u) << "the longest pace, rounded up without overflow";
    ASSERT_EQ(KVS_SetNetworkRefreshInterval(0), PEM_ERROR_SUCCESS);
    EXPECT_EQ(network::networkTiming().ticksPerPass, network::NetworkTiming{}.ticksPerPass);
}

// The program rests on the modem's registration notices: the refresh makes no pass
// of its own, a pass the program asks for reads with location and then sets the
// program's notice mode again (not 0), and a registration change reaches the
// notice callback.
TEST_F(NetworkRefreshTest, WithoutAPeriodicPaceOnlyAskedPassesRunAndTheProgramsNoticesStayOn)
{
    network::setNetworkTiming({1ms, 20});
    startOnline();
    ASSERT_EQ(KVS_InitNetWorkService(), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(waitForCount(kSteadyLine, 2)) << "the periodic passes";
    ASSERT_EQ(KVS_SetNetworkRefreshInterval(KV_NETWORK_REFRESH_NONE), PEM_ERROR_SUCCESS);
    ASSERT_EQ(KVS_SetCregMode(1), PEM_ERROR_SUCCESS);
    g_cregNotices = 0;
    ASSERT_EQ(KVS_SetCregNotifyCallback([](s32, char*, char*) { ++g_cregNotices; }), PEM_ERROR_SUCCESS);
    {
        // A pass the thread began before the new pace ends; one it was about to begin
        // finds the passes held off and is left out.
        const auto held = network::holdOffPasses();
        std::this_thread::sleep_for(200ms);
    }
    sim->clearTranscript();
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(sim->commands().empty()) << "a periodic pass after the pace was none";

    ASSERT_EQ(KVS_RefreshNetworkInfo(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(sim->commands(), std::vector<std::string>{"AT+CSQ;+CREG=2;+CREG?;+CREG=1;+ZPAS?;+ZDON?;+ZRSSI"});
    EXPECT_TRUE(modemsim::changeRegistration(*sim, {0, "", ""})) << "the modem's notices were off";
    for (int i = 0; i < 500 && g_cregNotices == 0; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(g_cregNotices.load(), 1);
    ASSERT_EQ(KVS_RefreshNetworkInfo(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(network::g_CregInfo.get().stat, 0);

    // A new session starts with the notices off.
    ASSERT_EQ(KVS_UninitNetWorkService(), PEM_ERROR_SUCCESS);
    ASSERT_EQ(KVS_InitNetWorkService(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(countCommands(kSteadyLine), 1u);
    KVS_SetCregNotifyCallback(nullptr);
}

TEST_F(NetworkRefreshTest, SmsOrScanEndsThePassBeforeItsNextStep)
{
    struct Interruption {
        const char* what;
        void (*begin)();
        void (*end)();
    };
    const Interruption interruptions[] = {
        {"an SMS on its way out", [] { SetSmsSending(1); }, [] { SetSmsSending(0); }},
        {"an operator scan", [] { network::g_IsSearching = 1; }, [] { network::g_IsSearching = 0; }},
    };
    // Steps asked one at a time (a modem that takes one command per line).
    startOnline();
    initWithoutThread();
    sim->setOneCommandPerLine();
    network::armPassLine();
    for (const Interruption& i : interruptions) {
        // It begins while the modem answers the network type.
        sim->setHandler("+ZPAS", modemsim::Form::Read, [begin = i.begin](modemsim::ModemState&, const modemsim::Request&) {
            begin();
            return modemsim::Reply::ok({"+ZPAS: \"LTE\",\"CS_PS\""});
        });
        sim->clearTranscript();
        network::g_RadioInterface = KV_RADIO_NO_SERVICE;
        network::_GetNetworkInfo();
        std::vector<std::string> expected = {kSteadyLine};
        expected.insert(expected.end(), kSteadyPass.begin(), kSteadyPass.begin() + 5);
        EXPECT_EQ(sim->commands(), expected) << i.what;
        // The steps done keep their values.
        EXPECT_EQ(network::g_RadioInterface.load(), KV_RADIO_LTE) << i.what;

        // While it lasts, no pass sends anything.
        sim->clearTranscript();
        network::_GetNetworkInfo();
        EXPECT_TRUE(sim->commands().empty()) << i.what;
        i.end();
    }
}

TEST_F(NetworkRefreshTest, ScanKeepsTheRefreshOutAndUninitDoesNotWaitForIt)
{
    network::setNetworkTiming({1ms, 20});
    startOnline();
    ASSERT_EQ(KVS_InitNetWorkService(), PEM_ERROR_SUCCESS);

    // The modem answers the scan when the test lets it.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    sim->setHandler("+COPS", modemsim::Form::Test, [released](modemsim::ModemState&, const modemsim::Request&) {
        released.wait();
        return modemsim::Reply::ok({"+COPS: (2,\"PEM Telecom\",\"PEMTEL\",\"46000\",2),"
                                    "(0,\"Lost Net\",\"LOST\",\"46009\",2),(1,\"Other Net\",\"OTHER\",\"46001\",7),"
                                    ",(0-4),(0-2)"});
    });
    _KV_RES_COPS_T rows[4] = {};
    u32 count = 2;
    auto scan = std::async(std::launch::async, [&] { return KVS_ScanNetwork(rows, &count); });
    ASSERT_TRUE(sim->waitForReceived(sim->primaryPort(), "AT+COPS=?"));

    s32 state = -1, cs, ps, ran, roaming;
    u16 mcc, mnc;
    char name[20];
    ASSERT_EQ(KVS_GetServingNetwork(&state, &cs, &ps, &ran, &roaming, &mcc, &mnc, sizeof name, name, 0, nullptr),
              PEM_ERROR_SUCCESS);
    EXPECT_EQ(state, KV_REG_SEARCHING);
    // A pass that would start now ends before its first step.
    const size_t before = sim->commands().size();
    network::_GetNetworkInfo();
    EXPECT_EQ(sim->commands().size(), before);

    ASSERT_EQ(KVS_UninitNetWorkService(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(scan.wait_for(0s), std::future_status::timeout);
    release.set_value();
    ASSERT_EQ(scan.get(), PEM_ERROR_SUCCESS);
    // The unknown network is left out; the rows fill up from the others.
    ASSERT_EQ(count, 2u);
    EXPECT_STREQ(rows[0].numeric, "46000");
    EXPECT_STREQ(rows[1].numeric, "46001");
    EXPECT_EQ(rows[1].accessTechnology, 7);
    EXPECT_EQ(network::g_IsSearching.load(), 0);
}

TEST_F(NetworkRefreshTest, ServiceDomainMovesTheStateLadder)
{
    startOnline("[vendor]\nservice_domain = PS_ONLY\n");
    initWithoutThread();
    network::_GetNetworkInfo();
    EXPECT_EQ(network::g_CSDomain.load(), KV_DOMAIN_NOT_AVAILABLE);
    EXPECT_EQ(network::g_PSDomain.load(), KV_DOMAIN_AVAILABLE);
    EXPECT_EQ(_KVS_GetKvsState(), KVS_STATE_NET_SERVICE_READY);

    sim->withState([](modemsim::ModemState& s) { s.vendor.network.serviceDomain = ""; });
    network::_GetNetworkInfo();
    EXPECT_EQ(network::g_CSDomain.load(), KV_DOMAIN_UNKNOWN);
    EXPECT_EQ(network::g_PSDomain.load(), KV_DOMAIN_UNKNOWN);
    EXPECT_EQ(_KVS_GetKvsState(), KVS_STATE_PIN_READY);

    // A failed network-type read counts as no service.
    sim->withState([](modemsim::ModemState& s) { s.vendor.network.serviceDomain = "CS_PS"; });
    network::_GetNetworkInfo();
    EXPECT_EQ(_KVS_GetKvsState(), KVS_STATE_NET_SERVICE_READY);
    sim->setHandler("+ZPAS", modemsim::Form::Read,
                    [](modemsim::ModemState&, const modemsim::Request&) { return modemsim::Reply::error(); });
    network::_GetNetworkInfo();
    EXPECT_EQ(network::g_RadioInterface.load(), KV_RADIO_NO_SERVICE);
    EXPECT_EQ(_KVS_GetKvsState(), KVS_STATE_PIN_READY);
}

TEST_F(NetworkRefreshTest, ManualRegistrationRestartsTheRefresh)
{
    network::setNetworkTiming({1ms, 20});
    startOnline();
    ASSERT_EQ(KVS_InitNetWorkService(), PEM_ERROR_SUCCESS);
    ASSERT_EQ(KVS_SetNetworkRegistrationMode(2, "46001", 1, 2), PEM_ERROR_SUCCESS);
    const size_t passes = countCommands(kSteadyLine);
    EXPECT_TRUE(waitForCount(kSteadyLine, passes + 1));
    EXPECT_EQ(countCommands("AT+COPS=2,2,46001,2"), 1u);
}

TEST_F(NetworkRefreshTest, RadioRestartAfterAProfileChange)
{
    struct Case {
        const char* zsnt; // the preference the modem holds
        const char* networkType;
        bool restarts;
    };
    const Case cases[] = {{"2,0,0", "UMTS", false}, {"2,0,0", "LTE", true}, {"0,0,0", "UMTS", true},
                          {"6,0,0", "GSM", true},   {"0,0,3", "UMTS", true}, {"4,0,0", "UMTS", false}};
    startOnline();
    for (const Case& c : cases) {
        sim->withState([&](modemsim::ModemState& s) {
            const std::string values = c.zsnt;
            s.vendor.network.zsnt = {values[0] - '0', values[2] - '0', values[4] - '0'};
            s.vendor.network.networkType = c.networkType;
        });
        sim->clearTranscript();
        ASSERT_EQ(DoCfunSet(), PEM_ERROR_SUCCESS);
        std::vector<std::string> expected = {"AT+ZSNT?", "AT+ZPAS?"};
        if (c.restarts) expected.insert(expected.end(), {"AT+CFUN=4", "AT+CFUN=1"});
        EXPECT_EQ(sim->commands(), expected) << c.zsnt << " " << c.networkType;
    }
}

} // namespace

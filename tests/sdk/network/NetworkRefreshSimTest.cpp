// The refresh thread and its passes in-process, with short intervals: the
// sequence of a pass, the stop on uninit, a pass cut short by an SMS on its
// way out, a scan the refresh keeps out of, the domains and the state ladder,
// and the radio restart after a profile change. Every exchange goes through
// the real executors, AT transport and serial device.
#include <atomic>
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

const std::vector<std::string> kSteadyPass = {"AT+CSQ",   "AT+CREG=2", "AT+CREG?", "AT+CREG=0",
                                              "AT+ZPAS?", "AT+ZDON?",  "AT+ZRSSI"};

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
    ASSERT_TRUE(waitForCount("AT+CSQ", 4));
    ASSERT_EQ(KVS_UninitNetWorkService(), PEM_ERROR_SUCCESS);

    // The initialisation's pass reads the SIM's provider files once; later
    // passes take them from the cache.
    std::vector<std::string> first = kSteadyPass;
    first.push_back("AT+CRSM=176,28621,0,0,64,");
    first.push_back("AT+CRSM=176,28486,0,0,17,");
    const auto all = sim->commands();
    ASSERT_GE(all.size(), first.size() + 2 * kSteadyPass.size());
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + first.size()), first);
    for (size_t pass = 0; pass < 2; ++pass) {
        const auto from = all.begin() + first.size() + pass * kSteadyPass.size();
        EXPECT_EQ(std::vector<std::string>(from, from + kSteadyPass.size()), kSteadyPass) << "pass " << pass + 1;
    }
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
    startOnline();
    initWithoutThread();
    for (const Interruption& i : interruptions) {
        // It begins while the modem answers the network type.
        sim->setHandler("+ZPAS", modemsim::Form::Read, [begin = i.begin](modemsim::ModemState&, const modemsim::Request&) {
            begin();
            return modemsim::Reply::ok({"+ZPAS: \"LTE\",\"CS_PS\""});
        });
        sim->clearTranscript();
        network::g_RadioInterface = KV_RADIO_NO_SERVICE;
        network::_GetNetworkInfo();
        EXPECT_EQ(sim->commands(), std::vector<std::string>(kSteadyPass.begin(), kSteadyPass.begin() + 5)) << i.what;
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
    const size_t passes = countCommands("AT+CSQ");
    EXPECT_TRUE(waitForCount("AT+CSQ", passes + 1));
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

// The network family through PemSdk.so on an Icera modem ([FEATURE]
// DeviceTypeIsIcera): the refresh from %NWSTATE, +COPS and %IHPLMN, domains
// that follow the registration, roaming from +CREG, the preference through
// %IPSYS and the quoted operator code of a manual registration.
#include <atomic>
#include <thread>
#include <vector>

#include "NetworkLibrary.h"

namespace {

using namespace pemtest::network;

constexpr const char* kIceraProfile = "[device]\nfamily = icera\n"
                                 "[network]\nstat = 5\n"
                                 "[vendor]\nnwstate = 0,46001,3G,HSDPA-HSUPA\nihplmn = 460,00\nipsys = 5,3\n";

class IceraNetworkTest : public NetworkLibraryTest {};

TEST_F(IceraNetworkTest, RefreshReadsTheIceraCommands)
{
    start(kIceraProfile, "DeviceTypeIsIcera=1\n");
    // The initialisation's pass: ten commands, no SIM files.
    EXPECT_TRUE(receivedInARow({"AT+CSQ", "AT+CREG=2", "AT+CREG?", "AT+CREG=0", "AT%NWSTATE", "AT+COPS?",
                                "AT%IHPLMN?", "AT+CREG?", "AT+COPS=3,0", "AT+COPS?"}));
    EXPECT_TRUE(commandsStartingWith("AT+CRSM").empty());

    const ServingNetwork s = serving();
    EXPECT_EQ(s.state, KV_REG_REGISTERED);
    EXPECT_EQ(s.cs, KV_DOMAIN_AVAILABLE);
    EXPECT_EQ(s.ps, KV_DOMAIN_AVAILABLE);
    EXPECT_EQ(s.roaming, KV_ROAMING); // +CREG status 5
    EXPECT_EQ(s.mcc, 460);
    EXPECT_EQ(s.mnc, 1);
    EXPECT_EQ(s.networkType, "3G");
    EXPECT_EQ(s.operatorName, "PEM Telecom"); // +COPS long name
    s32 rf[3] = {};
    ASSERT_EQ(api->GetRFInfo(&rf[0], &rf[1], &rf[2]), PEM_ERROR_SUCCESS);
    EXPECT_EQ(rf[0], KV_RADIO_UMTS);

    u16 mcc = 0, mnc = 9;
    char home[32] = {};
    ASSERT_EQ(api->GetHomeNetwork(&mcc, &mnc, sizeof home, home), PEM_ERROR_SUCCESS);
    EXPECT_EQ(mcc, 460);
    EXPECT_EQ(mnc, 0);

    // A technology the rules do not know: registration unknown, and the
    // domains follow it.
    sim->withState([](modemsim::ModemState& st) {
        st.vendor.network.technology = "4G";
        st.vendor.network.radioRelease = "R12";
    });
    ASSERT_TRUE(eventually([&] { return serving().state == KV_REG_UNKNOWN; }));
    const ServingNetwork other = serving();
    EXPECT_EQ(other.cs, KV_DOMAIN_UNKNOWN);
    EXPECT_EQ(other.ps, KV_DOMAIN_UNKNOWN);
}

// Regression: the MNC was cut to two digits, so "310260" read as MNC 26.
TEST_F(IceraNetworkTest, ThreeDigitMncOfNwstateStaysWhole)
{
    start("[device]\nfamily = icera\n[vendor]\nnwstate = 0,310260,3G,HSDPA-HSUPA\nihplmn = 310,260\n",
          "DeviceTypeIsIcera=1\n");
    const ServingNetwork s = serving();
    EXPECT_EQ(s.mcc, 310);
    EXPECT_EQ(s.mnc, 260);
}

TEST_F(IceraNetworkTest, PreferenceThroughIpsys)
{
    start(kIceraProfile, "DeviceTypeIsIcera=1\n");
    struct Row {
        s32 preference;
        const char* command;
        s32 readBack;
    };
    const Row rows[] = {{0, "AT%IPSYS=5,3", 0}, {1, "AT%IPSYS=2,3", 1}, {2, "AT%IPSYS=3,3", 2},
                        {3, "AT%IPSYS=0,3", 3}, {4, "AT%IPSYS=1,3", 4}, {5, "AT%IPSYS=5,3", 0},
                        {9, "AT%IPSYS=5,3", 0}, {12, "AT%IPSYS=5,3", 0}, {13, "AT%IPSYS=5,3", 0},
                        {7, "AT%IPSYS=5,3", 0}};
    for (const Row& row : rows) {
        ASSERT_EQ(api->SetNetworkPreference(row.preference), PEM_ERROR_SUCCESS) << row.preference;
        EXPECT_EQ(lastCommandLike(row.command), row.command);
        s32 read = -1;
        ASSERT_EQ(api->GetNetworkPreference(&read), PEM_ERROR_SUCCESS);
        EXPECT_EQ(read, row.readBack) << row.preference;
    }
    sim->withState([](modemsim::ModemState& st) { st.vendor.network.ipsys = {4, 3}; });
    s32 read = -1;
    EXPECT_EQ(api->GetNetworkPreference(&read), PEM_ERROR_FALSE);
}

TEST_F(IceraNetworkTest, ManualRegistrationQuotesTheOperator)
{
    start(kIceraProfile, "DeviceTypeIsIcera=1\n");
    ASSERT_EQ(api->SetNetworkRegistrationMode(1, "46001", 1, 2), PEM_ERROR_SUCCESS);
    EXPECT_EQ(commandsStartingWith("AT+COPS=1").back(), "AT+COPS=1,2,\"46001\",2");
}

// Regression: the long-name format and the operator query were two
// transactions, so a manual selection (AT+COPS=1,2,...) that came between
// them left the format numeric and the serving name read as "46001".
TEST_F(IceraNetworkTest, ManualSelectionNeverSplitsTheOperatorNamePair)
{
    start(kIceraProfile, "DeviceTypeIsIcera=1\n");
    sim->clearTranscript();
    constexpr int kRounds = 30;
    std::atomic<bool> passesDone{false};
    std::thread passes([&] {
        for (int i = 0; i < kRounds; ++i) {
            api->RefreshNetworkInfo();
            std::this_thread::sleep_for(std::chrono::milliseconds(2)); // the selections get their turns
        }
        passesDone = true;
    });
    // Selections from several threads keep a waiter on the channel at every moment.
    std::vector<std::thread> selectors;
    for (int t = 0; t < 4; ++t)
        selectors.emplace_back([&] {
            while (!passesDone) api->SetNetworkRegistrationMode(1, "46001", 1, 2);
        });
    passes.join();
    for (auto& t : selectors) t.join();
    ASSERT_EQ(api->RefreshNetworkInfo(), PEM_ERROR_SUCCESS);

    const auto journal = sim->commands();
    int pairs = 0;
    for (std::size_t i = 0; i < journal.size(); ++i) {
        if (journal[i] != "AT+COPS=3,0") continue;
        ++pairs;
        ASSERT_LT(i + 1, journal.size());
        EXPECT_EQ(journal[i + 1], "AT+COPS?") << "split at line " << i;
    }
    EXPECT_GE(pairs, kRounds);
    EXPECT_GE(commandsStartingWith("AT+COPS=1,").size(), 10u) << "the selections ran beside the passes";
    EXPECT_EQ(serving().operatorName, "Other Net"); // the long name of 46001
}

} // namespace

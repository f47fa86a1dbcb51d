// On an LTE modem a new default profile restarts the radio when the preferred
// mode or the current network asks for it, unless the configuration says the
// modem does not take that after an APN change.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Public/KVS_State.h"
#include "TempRoot.h"
#include "at/transport/AtTransport.h"
#include "dataconn/Wireless_Data_Service.h"
#include "modemsim/Simulator.h"
#include "pem/PemData.h"

namespace {

// Drives KV_SetDefaultProfile against a simulated LTE modem and decides from the AT commands the
// simulator recorded whether the radio was restarted. Each case puts one combination of mode
// preference, network type and configuration flag in place before the AT service opens and the
// data service starts. The test body then sets one profile, finds the command that defined the APN
// and looks for the CFUN commands behind it.
struct Case {
    const char* name;
    std::vector<int> zsnt;   // the modem's mode preference
    const char* networkType; // what +ZPAS reports
    int notSupported;        // FEATURE_NOTSUPPORT_SETCFUN_AFTER_SETAPN
    bool restarts;
};

// The first and third rows differ only in the first zsnt value, 0 against 2, so that number alone
// decides the restart on UMTS. The last row has both reasons for a restart, 0 and LTE, and still
// expects none because the flag is 1.
const Case kCases[] = {
    {"AutomaticPreference", {0, 0, 0}, "UMTS", 0, true},
    {"LteNetwork", {2, 0, 0}, "LTE", 0, true},
    {"UmtsOnlyOnUmts", {2, 0, 0}, "UMTS", 0, false},
    {"ConfiguredOff", {0, 0, 0}, "LTE", 1, false},
};

class ProfileRadioRestart : public pemtest::TempRootTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        const Case& c = GetParam();
        root.write("config.ini", "[FEATURE]\nIsLteModem=1\nFEATURE_NOTSUPPORT_SETCFUN_AFTER_SETAPN=" +
                                     std::to_string(c.notSupported) + "\n");
        sim = std::make_unique<modemsim::Simulator>(root.path());
        sim->start();
        sim->withState([&](modemsim::ModemState& s) {
            s.vendor.network.zsnt = c.zsnt;
            s.vendor.network.networkType = c.networkType;
        });
        ASSERT_EQ(OpenAtService("/dev/atttyUSB0"), 0);
        KVS_SetSdkAttached(1);
        KVS_SetDeviceOpened(1);
        KVS_SetDeviceOnline(1);
        ASSERT_EQ(KV_InitDataService(7), 0);
    }

    void TearDown() override
    {
        KV_UninitDataService();
        CloseAtService();
        sim.reset();
        KVS_SetSdkAttached(0);
    }

    std::unique_ptr<modemsim::Simulator> sim;
};

TEST_P(ProfileRadioRestart, FollowsPreferenceNetworkAndConfiguration)
{
    u32 pdpType = 0;
    std::string apn = "internet";
    ASSERT_EQ(KV_SetDefaultProfile(4, &pdpType, nullptr, nullptr, nullptr, nullptr, nullptr, apn.data(), nullptr,
                                   nullptr, nullptr),
              0);
    const auto sent = sim->commands();
    const auto context = std::find(sent.begin(), sent.end(), "AT+CGDCONT=1,\"IP\",\"internet\",\"\",0,0");
    ASSERT_NE(context, sent.end());
    // Only commands behind the APN definition count, so a CFUN sent while the service started
    // cannot pass for a restart. The assertion above keeps context + 1 within the list.
    const std::vector<std::string> after(context + 1, sent.end());
    // A restart needs both an AT+CFUN=1 and a CFUN with another value; a lone AT+CFUN=1 gives
    // false.
    const bool restarted = std::find(after.begin(), after.end(), "AT+CFUN=1") != after.end() &&
                           std::any_of(after.begin(), after.end(), [](const std::string& c) {
                               return c.rfind("AT+CFUN=", 0) == 0 && c != "AT+CFUN=1";
                           });
    EXPECT_EQ(restarted, GetParam().restarts);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileRadioRestart, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

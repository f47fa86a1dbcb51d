// The network family through PemSdk.so on an LTE modem ([FEATURE]
// IsLteModem): the cell identity of +ZCELLINFO in the registration record,
// the LTE signal read, the band through +ZPREFBAND with a radio reset, and
// the band choice handed back to the modem before a preference change.
#include "NetworkLibrary.h"

namespace {

using namespace pemtest::network;

constexpr const char* kLteProfile = "[device]\nfamily = lte\n"
                                 "[vendor]\nnetwork_type = LTE\nservice_domain = PS_ONLY\n"
                                 "lte_signal = -95,-11,13\ncell = 26524417,105,460-00,1\nprefband = 3\n";

class LteNetworkTest : public NetworkLibraryTest {};

TEST_F(LteNetworkTest, RefreshReadsTheLteCommands)
{
    start(kLteProfile, "IsLteModem=1\n");
    // The initialisation's pass: eight commands on one line, and the SIM's two
    // provider files on the first pass only.
    EXPECT_TRUE(receivedInARow({"AT+CSQ;+CREG=2;+CREG?;+CREG=0;+ZPAS?;+ZCELLINFO?;+ZDON?;+ZRSSI?",
                                "AT+CRSM=176,28621,0,0,64,", "AT+CRSM=176,28486,0,0,17,"}));

    const ServingNetwork s = serving();
    EXPECT_EQ(s.state, KV_REG_REGISTERED);
    EXPECT_EQ(s.networkType, "LTE");
    EXPECT_EQ(s.cs, KV_DOMAIN_NOT_AVAILABLE);
    EXPECT_EQ(s.ps, KV_DOMAIN_AVAILABLE);
    s32 rf[3] = {};
    ASSERT_EQ(api->GetRFInfo(&rf[0], &rf[1], &rf[2]), PEM_ERROR_SUCCESS);
    EXPECT_EQ(rf[0], KV_RADIO_LTE);

    // On LTE the cell id is the E-UTRAN cell identity, in decimal.
    _KV_RES_CREG_T creg{};
    ASSERT_EQ(api->GetCregMode(&creg), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(creg.ci, "26524417");

    _KV_RES_ZRSSI_T zrssi{};
    ASSERT_EQ(api->GetZRSSIInfo(&zrssi), PEM_ERROR_SUCCESS);
    EXPECT_EQ(zrssi.kind, KV_ZRSSI_THREE_VALUES);
    EXPECT_EQ(zrssi.rsrp, -95);
    EXPECT_EQ(zrssi.sinr, 13);

    _KV_RES_ZCELLINFO_T cell{};
    ASSERT_EQ(api->GetCellInfo(&cell), PEM_ERROR_SUCCESS);
    EXPECT_EQ(cell.pci, 105);
    EXPECT_EQ(lastCommandLike("AT+ZCELLINFO?"), "AT+ZCELLINFO?");
}

TEST_F(LteNetworkTest, OtherNetworkTypesGiveThePhysicalCellId)
{
    start("[device]\nfamily = lte\n[vendor]\nnetwork_type = UMTS\ncell = 26524417,105,460-00,1\n", "IsLteModem=1\n");
    _KV_RES_CREG_T creg{};
    ASSERT_EQ(api->GetCregMode(&creg), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(creg.ci, "105");
}

TEST_F(LteNetworkTest, BandAndPreferenceThroughPrefband)
{
    start(kLteProfile, "IsLteModem=1\nIsSupportBandSelect=1\n");
    s32 band = -1;
    ASSERT_EQ(api->GetNetworkBandPreference(&band), PEM_ERROR_SUCCESS);
    EXPECT_EQ(band, 3);

    sim->clearTranscript();
    ASSERT_EQ(api->SetNetworkBandPreference(7), PEM_ERROR_SUCCESS);
    EXPECT_EQ(commandsStartingWith("AT+ZPREFBAND=").back(), "AT+ZPREFBAND=\"7\"");
    EXPECT_EQ(commandsStartingWith("AT+CFUN=").back(), "AT+CFUN=1,1");
    ASSERT_EQ(api->GetNetworkBandPreference(&band), PEM_ERROR_SUCCESS);
    EXPECT_EQ(band, 7);

    // Two bands listed: no single band to report.
    sim->withState([](modemsim::ModemState& s) { s.vendor.network.prefBands = {"3", "7"}; });
    ASSERT_EQ(api->GetNetworkBandPreference(&band), PEM_ERROR_SUCCESS);
    EXPECT_EQ(band, 0);

    // With band selection, every preference change first gives the band choice back.
    sim->clearTranscript();
    ASSERT_EQ(api->SetNetworkPreference(KV_PREF_LTE_ONLY), PEM_ERROR_SUCCESS);
    // Only the band and mode commands: the refresh thread may send its own in between.
    std::vector<std::string> sent;
    for (const auto& c : sim->commands())
        if (c.rfind("AT+ZPREFBAND=", 0) == 0 || c.rfind("AT+ZSNT=", 0) == 0) sent.push_back(c);
    const auto zsnt = std::find(sent.begin(), sent.end(), "AT+ZSNT=6,0,0");
    ASSERT_NE(zsnt, sent.end());
    ASSERT_NE(zsnt, sent.begin());
    EXPECT_EQ(*(zsnt - 1), "AT+ZPREFBAND=\"0\"");
}

} // namespace

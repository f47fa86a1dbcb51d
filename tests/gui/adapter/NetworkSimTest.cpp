// The network functor through the real SDK libraries against the simulated
// modem: the snapshot, the operator scan, manual and automatic selection,
// preferred mode and band.
#include "AdapterFixture.h"
#include "Core/RaxDevice.h"
#include "Functor/NetworkSetting.h"

#include <algorithm>

namespace adaptertest {
namespace {

// Each test drives the modem through the INetworkSetting that startNetwork returns and then checks
// the outcome somewhere else: in the recorder's callbacks, in the simulator's own state or command
// journal, or through the device pointer. A functor that merely remembered what it was told would
// therefore not pass the selection and mode tests.
class AdapterNetworkTest : public AdapterSimTest {
protected:
    // An opened, online modem whose network service runs.
    INetworkSetting* startNetwork(const std::string& profile = "[network]\nscan_ms = 50\n")
    {
        // The profile text configures the simulated modem, so it has to be handed over before the
        // device is opened.
        startModem(profile);
        // The cast yields null for a null device as well as for one of another type; callers
        // assert on the null returned below.
        device = dynamic_cast<CRaxDevice*>(AdapterSimTest::openOnline());
        if (device == nullptr) return nullptr;
        // EXPECT is used because ASSERT macros return void and cannot stand in a function with a
        // result. A failed start is recorded, but the functor is still returned.
        EXPECT_EQ(device->GetRaxFunctorMgr()->Network().InitNetworkSetting(), KIV_RAX_ERROR_SUCCESS);
        return device->GetFunctorMgr()->GetNetworkSettingFunctor();
    }

    bool sent(const std::string& line)
    {
        const auto all = sim->commands();
        return std::find(all.begin(), all.end(), line) != all.end();
    }

    // Null until startNetwork has run. A non-null functor from startNetwork implies that this is
    // set too, so tests check only the functor before using it.
    CRaxDevice* device = nullptr;
};

TEST_F(AdapterNetworkTest, SnapshotMatchesTheSimulatedNetwork)
{
    INetworkSetting* network = startNetwork();
    ASSERT_NE(network, nullptr);
    // The refresh answers 1 when it went through and 0 when it is refused during a search, unlike
    // its neighbours, which return KIV_RAX_ERROR codes.
    ASSERT_EQ(network->RefreshNetworkInfoSynchronously(), 1);
    EXPECT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_NETWORK_INFO_REFRESHED));
    const NetworkInfo info = network->GetNetworkInfo();
    EXPECT_EQ(info.m_ServingNetworkCode, L"46000");
    EXPECT_EQ(info.m_HomeNetworkCode, L"46000");
    // Serving and home codes are both 46000, so no roaming text is expected.
    EXPECT_EQ(info.m_Roaming, L"");
    EXPECT_EQ(info.m_ServiceDomain, 2) << "circuit and packet domains both available";
    EXPECT_NE(info.m_ServiceType, KIV_RAX_SERVICE_NONE) << std::string(info.m_ServiceName.begin(), info.m_ServiceName.end());
    EXPECT_FALSE(info.m_OperatorName.empty());
    // The expected area code is taken from the simulator rather than written here, so the check
    // follows the simulator's setting. Widening it character by character works for plain ASCII
    // only.
    std::string lac;
    sim->withState([&](modemsim::ModemState& s) { lac = s.network.circuit.lac; });
    EXPECT_EQ(info.m_Lac, std::wstring(lac.begin(), lac.end()));
    EXPECT_GT(info.m_SignalLevel, 0);
}

// Regression: the codes were numbers built from the SDK's MCC and MNC, so
// the test networks 001/01 and 001/001 were both 101.
class AdapterNetworkCodeTest : public AdapterNetworkTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AdapterNetworkCodeTest, NetworkCodeKeepsItsMncLength)
{
    const std::string mnc = GetParam();
    const std::string code = "001" + mnc;
    // The same MNC goes into the operator list as a joined code and into the serving and home
    // entries as a separate field. For "001" these are 001001 and 001,001. This text replaces the
    // default profile, so scan_ms is not set, and no scan runs here.
    INetworkSetting* network = startNetwork("[network]\noperators = 2,Test Net,TEST," + code +
                                            ",2\n[vendor]\nserving = Test Net,001," + mnc +
                                            "\nhome = Test Net,001," + mnc + "\n");
    ASSERT_NE(network, nullptr);
    ASSERT_EQ(network->RefreshNetworkInfoSynchronously(), 1);
    const NetworkInfo info = network->GetNetworkInfo();
    EXPECT_EQ(info.m_ServingNetworkCode, std::wstring(code.begin(), code.end()));
    EXPECT_EQ(info.m_HomeNetworkCode, std::wstring(code.begin(), code.end()));
}

// Both values are the number 1 and differ only in length, giving 00101 and 001001.
INSTANTIATE_TEST_SUITE_P(TwoAndThreeDigits, AdapterNetworkCodeTest, ::testing::Values("01", "001"));

TEST_F(AdapterNetworkTest, ScanListsEveryOperatorWithItsStatus)
{
    INetworkSetting* network = startNetwork();
    ASSERT_NE(network, nullptr);
    ASSERT_EQ(network->SearchNetwork(), KIV_RAX_ERROR_SUCCESS);
    // SearchNetwork returns once the search has started, so these two checks must come before the
    // wait for its end.
    EXPECT_TRUE(network->IsRunningLongTimeOperation());
    EXPECT_EQ(network->RefreshNetworkInfoSynchronously(), 0) << "no refresh while a search runs";
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_SEARCH_NET_FINISHED_SUCCESSFULLY));
    const auto found = network->GetSearchNetworkResult();
    // The default profile sets only the scan time, so these operators are the simulator's own
    // list.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].m_NumericCode, L"46000");
    EXPECT_EQ(found[0].m_Name, L"PEM Telecom");
    EXPECT_EQ(found[0].m_Status, 2);
    EXPECT_EQ(found[0].m_AccessTechnology, L"2");
    EXPECT_EQ(found[2].m_Name, L"Barred Net");
    EXPECT_EQ(found[2].m_Status, 3) << "forbidden";
    EXPECT_EQ(found[2].m_AccessTechnology, L"0");
}

TEST_F(AdapterNetworkTest, ScanFindingNothingFails)
{
    INetworkSetting* network = startNetwork("[network]\nscan_ms = 10\noperators = \n");
    ASSERT_NE(network, nullptr);
    // Success here means only that the search started; an empty result is reported later, through
    // the failure callback.
    ASSERT_EQ(network->SearchNetwork(), KIV_RAX_ERROR_SUCCESS);
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_SEARCH_NET_FINISHED_FAILED));
    EXPECT_TRUE(network->GetSearchNetworkResult().empty());
}

TEST_F(AdapterNetworkTest, ManualAndAutomaticSelection)
{
    INetworkSetting* network = startNetwork();
    ASSERT_NE(network, nullptr);
    // Only code, status and access technology are filled in. The name stays empty, and that must
    // be enough to move the modem to 46001.
    OperatorInfo other;
    other.m_NumericCode = L"46001";
    other.m_Status = 1;
    other.m_AccessTechnology = L"2";
    ASSERT_EQ(network->SetNetwork(false, other), KIV_RAX_ERROR_SUCCESS);
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_SET_NET_FINISHED_SUCCESSFULLY));
    std::string current;
    sim->withState([&](modemsim::ModemState& s) { current = s.network.current; });
    EXPECT_EQ(current, "46001");

    // Regression: automatic choice only changed the radio preference; the modem stayed
    // on the operator chosen by hand.
    int before = -1;
    ASSERT_EQ(device->GetPrefMode(before), KIV_RAX_ERROR_SUCCESS);
    ASSERT_EQ(network->SetNetwork(true, OperatorInfo{}), KIV_RAX_ERROR_SUCCESS);
    // The recorder has not been cleared since the manual selection, so its callback still counts.
    // Waiting for one would return at once, before the automatic choice is done.
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_SET_NET_FINISHED_SUCCESSFULLY, 2));
    int selection = -1;
    sim->withState([&](modemsim::ModemState& s) {
        current = s.network.current;
        selection = s.network.selectionMode;
    });
    EXPECT_EQ(selection, 0);
    EXPECT_EQ(current, "46000") << "back on the home network";
    const auto sent = sim->commands();
    // The whole line must match, so a COPS command with further parameters does not count.
    EXPECT_NE(std::find(sent.begin(), sent.end(), "AT+COPS=0"), sent.end());
    int mode = -1;
    ASSERT_EQ(device->GetPrefMode(mode), KIV_RAX_ERROR_SUCCESS);
    EXPECT_EQ(mode, before) << "the radio preference stays";
}

TEST_F(AdapterNetworkTest, PreferredModeAndBandReadBack)
{
    INetworkSetting* network = startNetwork();
    ASSERT_NE(network, nullptr);
    for (int mode : {4, 1, 0}) {
        ASSERT_EQ(network->SetPrefMode(mode), KIV_RAX_ERROR_SUCCESS) << mode;
        // Starting from -1 exposes a read that reports success without writing a value. The mode
        // is set through the functor but read through the device.
        int read = -1;
        ASSERT_EQ(device->GetPrefMode(read), KIV_RAX_ERROR_SUCCESS);
        EXPECT_EQ(read, mode);
    }
    int band = -1;
    ASSERT_EQ(network->GetNetBand(band), KIV_RAX_ERROR_SUCCESS);
    // The new band must differ from the current one, or the final comparison would pass even if
    // nothing had been set: 1 becomes 2, and every other value becomes 1.
    const int other = band == 1 ? 2 : 1;
    ASSERT_EQ(network->SetNetBand(other), KIV_RAX_ERROR_SUCCESS);
    ASSERT_EQ(network->GetNetBand(band), KIV_RAX_ERROR_SUCCESS);
    EXPECT_EQ(band, other);
}

TEST(AdapterNetworkRules, ServiceNamesAndNetworkCodes)
{
    // The flag decides between two types for the same name: "4G" is 24 with it and 18 without, "H"
    // is 26 or 17. A combined name has its own result: "HSPA+ LTE" gives 18, "LTE" alone 21. An
    // empty name counts as no service.
    const struct {
        const wchar_t* name;
        bool zpas;
        int type;
    } cases[] = {{L"HSPA+ LTE", false, 18}, {L"4G", true, 24},    {L"4G", false, 18}, {L"EVDO", false, 6},
                 {L"umts", false, 7},       {L"No Service", false, 0}, {L"H", true, 26}, {L"H", false, 17},
                 {L"", false, 0},           {L"LTE", false, 21}};
    // A failure prints only the length of the name, so 9 means "HSPA+ LTE", while 4 may be "EVDO"
    // or "umts".
    for (const auto& c : cases)
        EXPECT_EQ(CNetworkSetting::ServiceTypeOf(c.name, c.zpas), c.type) << std::wstring(c.name).size();
}

TEST(AdapterNetworkRules, NetworkCodesKeepTheirMncLength)
{
    // The arguments are MCC, MNC and the number of MNC digits. The MCC is padded to three digits
    // and the MNC to the given count, so 1, 1, 3 becomes 001001.
    EXPECT_EQ(CNetworkSetting::NetworkCode(460, 1, 2), L"46001");
    EXPECT_EQ(CNetworkSetting::NetworkCode(1, 1, 2), L"00101");
    EXPECT_EQ(CNetworkSetting::NetworkCode(1, 1, 3), L"001001");
    EXPECT_EQ(CNetworkSetting::NetworkCode(310, 100, 2), L"310100") << "an MNC above 99 has three digits";
    EXPECT_EQ(CNetworkSetting::NetworkCode(0, 0, 2), L"") << "no network";

    // The length of a scanned code tells the MNC's length: 310010 has six characters, three of
    // them the MCC, which leaves three, while 26201 leaves two.
    const std::vector<OperatorInfo> scanned{{L"310010", L"A", 1, L"2"}, {L"26201", L"B", 1, L"2"}};
    const struct {
        unsigned mcc, mnc, homeMcc, homeMnc;
        int homeDigits, digits;
    } cases[] = {
        {1, 1, 1, 1, 3, 3},       // the home network: the SIM's length
        {1, 1, 1, 1, 2, 2},       //
        {1, 2, 1, 1, 3, 3},       // same country as home
        {310, 10, 262, 1, 2, 3},  // known from the scan
        {262, 1, 262, 2, 3, 2},   // the scan's text wins over the country
        {234, 15, 262, 1, 2, 2},  // nothing known: two
        {310, 120, 0, 0, 0, 3},   // above 99
        {1, 1, 1, 1, -1, 2},      // the SIM did not tell
    };
    // In the fifth row, 262/1 shares its country with a home network of three digits, but the scan
    // holds 26201, so the answer is 2. With neither scan nor home to go by, an MNC up to 99 gets
    // two digits and a larger one three.
    for (const auto& c : cases)
        EXPECT_EQ(CNetworkSetting::MncDigits(c.mcc, c.mnc, c.homeMcc, c.homeMnc, c.homeDigits, scanned), c.digits)
            << c.mcc << "/" << c.mnc;
}

} // namespace
} // namespace adaptertest

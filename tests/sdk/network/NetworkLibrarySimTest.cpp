// The network family through PemSdk.so against a simulated WCDMA modem: the
// cache after initialisation, registration notices and the refresh, the
// operator scan, manual and automatic registration, preferences and band,
// and the service provider name rules.
#include <mutex>
#include <ostream>

#include "NetworkLibrary.h"
#include "modemsim/NetworkEvents.h"

namespace {

using namespace pemtest::network;

// Three networks of three access technologies, the last one forbidden.
constexpr const char* kOperators = "operators = 2,PEM Telecom,PEMTEL,46000,2;1,Other Net,OTHER,46001,7;"
                                   "3,Barred Net,BARRED,46002,0\n";

std::string profile(const std::string& more = {})
{
    return std::string("[network]\nrssi = 23\nscan_ms = 200\n") + kOperators +
           "[vendor]\nnetwork_type = UMTS\nservice_domain = CS_PS\nserving = PEM Telecom,460,00\n"
           "home = PEM Telecom,460,00\nroaming = off\nrssi = -71,-9,-83\n" +
           more;
}

class NetworkLibrarySimTest : public NetworkLibraryTest {};

TEST_F(NetworkLibrarySimTest, GettersReportTheSimulatorsNetworkAfterInit)
{
    start(profile());

    u8 level = 0, ber = 9;
    s32 radio = -1;
    ASSERT_EQ(api->GetSignalStrength(&level, &ber, &radio), PEM_ERROR_SUCCESS);
    EXPECT_EQ(level, 23);
    EXPECT_EQ(ber, 0);
    EXPECT_EQ(radio, KV_RADIO_UMTS);

    const ServingNetwork s = serving();
    EXPECT_EQ(s.state, KV_REG_REGISTERED);
    EXPECT_EQ(s.cs, KV_DOMAIN_AVAILABLE);
    EXPECT_EQ(s.ps, KV_DOMAIN_AVAILABLE);
    EXPECT_EQ(s.ran, 2);
    EXPECT_EQ(s.roaming, KV_HOME);
    EXPECT_EQ(s.mcc, 460);
    EXPECT_EQ(s.mnc, 0);
    EXPECT_EQ(s.networkType, "UMTS");
    EXPECT_EQ(s.operatorName, "PEM Telecom");

    u16 mcc = 0, mnc = 9;
    char home[32] = {};
    ASSERT_EQ(api->GetHomeNetwork(&mcc, &mnc, sizeof home, home), PEM_ERROR_SUCCESS);
    EXPECT_EQ(mcc, 460);
    EXPECT_EQ(mnc, 0);
    EXPECT_STREQ(home, "PEM Telecom");

    _KV_RES_CREG_T creg{};
    ASSERT_EQ(api->GetCregMode(&creg), PEM_ERROR_SUCCESS);
    EXPECT_EQ(creg.n, 2);
    EXPECT_EQ(creg.stat, 1);
    EXPECT_STREQ(creg.lac, "2A3B");
    EXPECT_STREQ(creg.ci, "01C2D3E4");

    _KV_RES_ZRSSI_T zrssi{};
    ASSERT_EQ(api->GetZRSSIInfo(&zrssi), PEM_ERROR_SUCCESS);
    EXPECT_EQ(zrssi.rssi, -71);
    EXPECT_EQ(zrssi.ecio, -9);
    EXPECT_EQ(zrssi.rscp, -83);

    s32 rf[3] = {};
    ASSERT_EQ(api->GetRFInfo(&rf[0], &rf[1], &rf[2]), PEM_ERROR_SUCCESS);
    EXPECT_EQ(rf[0], KV_RADIO_UMTS);
    EXPECT_EQ(rf[1], 0);
    EXPECT_EQ(rf[2], 1);

    // The SIM's provider name (display condition 0) on the home network.
    EXPECT_EQ(spn(), std::make_pair(s32{KV_SPN_PROVIDER_NAME_ONLY}, std::wstring(L"PEM Telecom")));

    // A name that does not fit is not copied, and the call still succeeds.
    char small[4] = {'x', 'x', 'x', 'x'};
    s32 v[5];
    u16 m[2];
    EXPECT_EQ(api->GetServingNetwork(&v[0], &v[1], &v[2], &v[3], &v[4], &m[0], &m[1], sizeof small, small, 0, nullptr),
              PEM_ERROR_SUCCESS);
    EXPECT_EQ(small[0], 'x');
}

TEST_F(NetworkLibrarySimTest, GuardsAndLifeCycle)
{
    start(profile());
    EXPECT_EQ(api->InitNetWorkService(), PEM_ERROR_INITIALIZED);
    EXPECT_EQ(api->GetSignalStrength(nullptr, nullptr, nullptr), PEM_ERROR_INVALID_PARAMETER);
    ASSERT_EQ(api->UninitNetWorkService(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(api->UninitNetWorkService(), PEM_ERROR_NOT_INITIALIZED);
    _KV_RES_CREG_T creg{};
    EXPECT_EQ(api->GetCregMode(&creg), PEM_ERROR_NOT_INITIALIZED);

    // Initialised again, then the device goes away: every getter says so.
    ASSERT_EQ(api->InitNetWorkService(), PEM_ERROR_SUCCESS);
    ASSERT_EQ(api->CloseDevice(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(api->GetCregMode(&creg), PEM_ERROR_DEVICE_NOT_ONLINE);
    EXPECT_EQ(api->ScanNetwork(nullptr, nullptr), PEM_ERROR_DEVICE_NOT_ONLINE);

    // The callback needs an attached SDK, not the service.
    EXPECT_EQ(api->SetCregNotifyCallback(nullptr), PEM_ERROR_SUCCESS);
    ASSERT_EQ(api->SdkDetach(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(api->SetCregNotifyCallback(nullptr), PEM_ERROR_NOT_ATTACHED);
}

// The caller's registration callback, as a test sees it.
struct CregCalls {
    static void record(s32 status, char* lac, char* cellId)
    {
        std::lock_guard lock(mutex);
        calls.push_back({status, lac ? lac : "", cellId ? cellId : ""});
    }
    struct Call {
        s32 status;
        std::string lac;
        std::string ci;
    };
    static std::vector<Call> all()
    {
        std::lock_guard lock(mutex);
        return calls;
    }
    static inline std::mutex mutex;
    static inline std::vector<Call> calls;
};

TEST_F(NetworkLibrarySimTest, RegistrationChangeReachesCallbackAndCacheWithinOnePass)
{
    start(profile());
    ASSERT_EQ(api->SetCregNotifyCallback(&CregCalls::record), PEM_ERROR_SUCCESS);

    // Notices on; the modem reports the new cell.
    const modemsim::RegistrationChange roaming{5, "3C4D", "0A0B0C0D"};
    ASSERT_EQ(api->SetCregMode(2), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(modemsim::changeRegistration(*sim, roaming));
    ASSERT_TRUE(eventually([] { return !CregCalls::all().empty(); }));
    const auto call = CregCalls::all().front();
    EXPECT_EQ(call.status, 5);
    EXPECT_EQ(call.lac, "3C4D");
    EXPECT_EQ(call.ci, "0A0B0C0D");

    // The next pass reads it and leaves the notices as the program set them.
    const auto passed = [&](const std::string& line) {
        const auto lines = sim->commands();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    sim->clearTranscript();
    ASSERT_TRUE(eventually([&] {
        _KV_RES_CREG_T creg{};
        api->GetCregMode(&creg);
        return creg.stat == 5 && std::string(creg.ci) == "0A0B0C0D";
    }));
    ASSERT_TRUE(eventually([&] { return passed("AT+CSQ;+CREG=2;+CREG?;+CREG=2;+ZPAS?;+ZDON?;+ZRSSI"); }));
    int mode = -1;
    sim->withState([&](modemsim::ModemState& s) { mode = s.network.circuit.mode; });
    EXPECT_EQ(mode, 2);
    // Off again: the passes after it turn them off after their read.
    ASSERT_EQ(api->SetCregMode(0), PEM_ERROR_SUCCESS);
    sim->clearTranscript();
    EXPECT_TRUE(eventually([&] { return passed("AT+CSQ;+CREG=2;+CREG?;+CREG=0;+ZPAS?;+ZDON?;+ZRSSI"); }));

    // A NULL callback silences it.
    ASSERT_EQ(api->SetCregNotifyCallback(nullptr), PEM_ERROR_SUCCESS);
}

TEST_F(NetworkLibrarySimTest, ScanListsOperatorsWithStatusAndTechnology)
{
    start(profile());
    _KV_RES_COPS_T rows[10] = {};
    u32 count = 10;
    ASSERT_EQ(api->ScanNetwork(rows, &count), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommandLike("AT+COPS=?"), "AT+COPS=?");
    ASSERT_EQ(count, 3u);
    struct Row {
        const char* numeric;
        const char* shortName;
        const char* longName;
        s32 act;
        s32 status;
    };
    const Row expected[] = {{"46000", "PEMTEL", "PEM Telecom", 2, 2},
                            {"46001", "OTHER", "Other Net", 7, 1},
                            {"46002", "BARRED", "Barred Net", 0, 3}};
    for (u32 i = 0; i < count; ++i) {
        EXPECT_EQ(rows[i].reserved, 0u);
        EXPECT_STREQ(rows[i].numeric, expected[i].numeric);
        EXPECT_STREQ(rows[i].shortName, expected[i].shortName);
        EXPECT_STREQ(rows[i].longName, expected[i].longName);
        EXPECT_EQ(rows[i].accessTechnology, expected[i].act);
        EXPECT_EQ(rows[i].status, expected[i].status);
    }

    // Room for two: the first two.
    _KV_RES_COPS_T two[2] = {};
    count = 2;
    ASSERT_EQ(api->ScanNetwork(two, &count), PEM_ERROR_SUCCESS);
    ASSERT_EQ(count, 2u);
    EXPECT_STREQ(two[1].numeric, "46001");

    // A scan the modem refuses writes nothing; the registration state is the
    // cached one again at once.
    sim->setHandler("+COPS", modemsim::Form::Test,
                    [](modemsim::ModemState&, const modemsim::Request&) { return modemsim::Reply::cme("no network service"); });
    count = 2;
    EXPECT_EQ(api->ScanNetwork(two, &count), PEM_ERROR_FALSE);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(serving().state, KV_REG_REGISTERED);
}

TEST_F(NetworkLibrarySimTest, ManualRegistrationThenBackToAutomatic)
{
    start(profile());
    ASSERT_EQ(api->SetNetworkRegistrationMode(1, "46001", 1, 7), PEM_ERROR_SUCCESS);
    EXPECT_EQ(commandsStartingWith("AT+COPS=1").back(), "AT+COPS=1,2,46001,7");
    sim->withState([](modemsim::ModemState& s) {
        EXPECT_EQ(s.network.selectionMode, 1);
        EXPECT_EQ(s.network.current, "46001");
    });
    // The refresh runs again and finds the modem roaming on the chosen network.
    ASSERT_TRUE(eventually([&] { return serving().operatorName == "Other Net"; }));
    const ServingNetwork chosen = serving();
    EXPECT_EQ(chosen.mcc, 460);
    EXPECT_EQ(chosen.mnc, 1);
    EXPECT_EQ(chosen.roaming, KV_ROAMING);

    // The forbidden network refuses; unknown modes and codes never reach the modem.
    EXPECT_EQ(api->SetNetworkRegistrationMode(1, "46002", 3, 0), PEM_ERROR_FALSE);
    sim->clearTranscript();
    EXPECT_EQ(api->SetNetworkRegistrationMode(3, "46001", 1, 7), PEM_ERROR_NOT_SUPPORTED);
    EXPECT_EQ(api->SetNetworkRegistrationMode(1, "", 1, 7), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(api->SetNetworkRegistrationMode(1, "46001\r", 1, 7), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(api->SetNetworkRegistrationMode(1, nullptr, 1, 7), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(commandsStartingWith("AT+COPS=").empty());

    // Automatic: the modem chooses again (AT+COPS=0); the radio preference stays.
    sim->clearTranscript();
    ASSERT_EQ(api->SetNetworkRegistrationMode(0, nullptr, 0, 0), PEM_ERROR_SUCCESS);
    EXPECT_EQ(commandsStartingWith("AT+COPS=").back(), "AT+COPS=0");
    EXPECT_TRUE(commandsStartingWith("AT+ZSNT=").empty());
    sim->withState([](modemsim::ModemState& s) {
        EXPECT_EQ(s.network.selectionMode, 0);
        EXPECT_EQ(s.network.current, "46000");
    });
}

TEST_F(NetworkLibrarySimTest, PreferenceAndBandReadBackThroughEveryRow)
{
    start(profile());
    struct Row {
        s32 preference;
        const char* command;
        s32 readBack;
    };
    const Row rows[] = {{0, "AT+ZSNT=0,0,0", 0},  {1, "AT+ZSNT=0,0,1", 1},  {2, "AT+ZSNT=0,0,2", 2},
                        {3, "AT+ZSNT=1,0,0", 3},  {4, "AT+ZSNT=2,0,0", 4},  {5, "AT+ZSNT=0,1,2", 5},
                        {9, "AT+ZSNT=6,0,0", 9},  {12, "AT+ZSNT=7,0,0", 12}, {13, "AT+ZSNT=0,0,3", 13},
                        {7, "AT+ZSNT=0,0,2", 2}};
    for (const Row& row : rows) {
        ASSERT_EQ(api->SetNetworkPreference(row.preference), PEM_ERROR_SUCCESS) << row.preference;
        EXPECT_EQ(commandsStartingWith("AT+ZSNT=").back(), row.command);
        s32 read = -1;
        ASSERT_EQ(api->GetNetworkPreference(&read), PEM_ERROR_SUCCESS) << row.preference;
        EXPECT_EQ(read, row.readBack) << row.preference;
    }

    // An answer outside the table is a failed read with no output.
    sim->withState([](modemsim::ModemState& s) { s.vendor.network.zsnt = {4, 0, 0}; });
    s32 untouched = 77;
    EXPECT_EQ(api->GetNetworkPreference(&untouched), PEM_ERROR_FALSE);
    EXPECT_EQ(untouched, 77);

    const std::pair<s32, const char*> zdsnt[] = {{3, "AT+ZDSNT=1"}, {4, "AT+ZDSNT=2"}, {9, "AT+ZDSNT=0"}};
    for (auto [preference, command] : zdsnt) {
        ASSERT_EQ(api->SetNetworkZdsntPreference(preference), PEM_ERROR_SUCCESS);
        EXPECT_EQ(lastCommandLike(command), command);
    }

    ASSERT_EQ(api->SetNetworkBandPreference(3), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommandLike("AT+ZBANDI=3"), "AT+ZBANDI=3");
    s32 band = -1;
    ASSERT_EQ(api->GetNetworkBandPreference(&band), PEM_ERROR_SUCCESS);
    EXPECT_EQ(band, 3);
}

// The service provider name as the SIM asks to show it.
struct SpnCase {
    const char* name;
    std::string spnFile;  // EF_SPN, 17 bytes
    std::string spdiFile; // EF_SPDI, 64 bytes; empty: none on the SIM
    std::string vendor;   // serving, home, roaming
    std::string config;   // [FEATURE] lines
    s32 status;
    std::wstring spnName;
    s32 roaming;
};

void PrintTo(const SpnCase& c, std::ostream* os) { *os << c.name; }

std::string filled(const std::string& hex, std::size_t bytes) { return hex + std::string(2 * bytes - hex.size(), 'F'); }

const std::string kHome = "serving = PEM Telecom,460,00\nhome = PEM Telecom,460,00\nroaming = off\n";
const std::string kAbroad = "serving = Roam Net,208,10\nhome = PEM Telecom,262,02\nroaming = on\n";
const std::string kPartner = "serving = Partner,262,02\nhome = PEM Telecom,262,01\nroaming = on\n";

const SpnCase kSpnCases[] = {
    {"NetworkNameToo", filled("015045", 17), "", kHome, "", KV_SPN_PROVIDER_AND_NETWORK_NAME, L"PE", KV_HOME},
    {"AbroadBoth", filled("015045", 17), "", kAbroad, "", KV_SPN_PROVIDER_AND_NETWORK_NAME, L"PE", KV_ROAMING},
    {"HomeProviderOnly", filled("025045", 17), "", kHome, "", KV_SPN_PROVIDER_NAME_ONLY, L"PE", KV_HOME},
    {"AbroadNetworkOnly", filled("025045", 17), "", kAbroad, "", KV_SPN_NETWORK_NAME_ONLY, L"PE", KV_ROAMING},
    {"PartnerInSpdi", filled("025045", 17), filled("A305800362F220", 64), kPartner, "", KV_SPN_PROVIDER_NAME_ONLY,
     L"PE", KV_ROAMING},
    {"PresetList", filled("025045", 17), "", kAbroad, "JudgeRoamByZdonRoamStatus=1\nPresetMccMnc=20810;26202\n",
     KV_SPN_PROVIDER_NAME_ONLY, L"PE", KV_ROAMING},
    {"PresetListMissingHome", filled("025045", 17), "", kAbroad,
     "JudgeRoamByZdonRoamStatus=1\nPresetMccMnc=20810\n", KV_SPN_NETWORK_NAME_ONLY, L"PE", KV_ROAMING},
    {"NoName", filled("01", 17), "", kHome, "", KV_SPN_NETWORK_NAME_ONLY, L"", KV_HOME},
};

class SpnDisplayRuleTest : public NetworkLibraryTest, public ::testing::WithParamInterface<SpnCase> {};

TEST_P(SpnDisplayRuleTest, StatusAndNameFollowTheSimAndTheNetwork)
{
    const SpnCase& c = GetParam();
    std::string files = "[simfile]\n28486 = " + c.spnFile + "\n";
    if (!c.spdiFile.empty()) files += "28621 = " + c.spdiFile + "\n";
    start("[vendor]\n" + c.vendor + files, c.config);
    EXPECT_EQ(spn(), std::make_pair(c.status, c.spnName));
    EXPECT_EQ(serving().roaming, c.roaming);

    // A buffer one character too small leaves the name out, not the status.
    s32 status = -1;
    wchar_t tooSmall[2] = {L'x', L'x'};
    if (c.spnName.size() == 2) {
        EXPECT_EQ(api->GetSpnInfo(&status, 2, tooSmall), PEM_ERROR_SUCCESS);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(tooSmall[0], L'x');
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SpnDisplayRuleTest, ::testing::ValuesIn(kSpnCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// A modem that keeps the GSM alphabet sends operator names as GSM codes ("@"
// is the code of "¡", "$" of "¤"): they reach the host as UTF-8, whether the
// modem refused plain text or answered OK and still reports "GSM" to
// AT+CSCS?. A modem that took plain text keeps its names as sent.
TEST_F(NetworkLibrarySimTest, OperatorNamesInTheGsmAlphabetAreConverted)
{
    const std::string names = "[network]\nrssi = 23\nscan_ms = 200\noperators = 2,T@Net$,T@N,46000,2\n"
                              "[vendor]\nnetwork_type = UMTS\nservice_domain = CS_PS\nserving = T@Net$,460,00\n"
                              "home = T@Net$,460,00\nroaming = off\nrssi = -71,-9,-83\n";
    start(names);
    EXPECT_EQ(serving().operatorName, "T@Net$") << "plain text as sent";

    enum class Modem { RefusesPlainText, TakesPlainText, SaysOkKeepsGsm };
    const struct {
        Modem modem;
        const char* longName;
        const char* shortName;
    } cases[] = {{Modem::RefusesPlainText, "T\u00A1Net\u00A4", "T\u00A1N"},
                 {Modem::TakesPlainText, "T@Net$", "T@N"},
                 {Modem::SaysOkKeepsGsm, "T\u00A1Net\u00A4", "T\u00A1N"}}; // last: its handler stays
    for (const auto& c : cases) {
        api->UninitNetWorkService();
        api->CloseDevice();
        if (c.modem != Modem::TakesPlainText)
            sim->withState([](modemsim::ModemState& s) { s.security.settings.charset = "GSM"; });
        if (c.modem == Modem::RefusesPlainText) sim->failNext("+CSCS=", 1, "+CME ERROR: operation not supported");
        if (c.modem == Modem::SaysOkKeepsGsm)
            sim->setHandler("+CSCS", modemsim::Form::Set,
                            [](modemsim::ModemState&, const modemsim::Request&) { return modemsim::Reply::ok(); });
        ASSERT_EQ(api->OpenDevice(root.file("dev/atttyUSB0").c_str()), PEM_ERROR_SUCCESS);
        ASSERT_EQ(api->StartDevice(), PEM_ERROR_SUCCESS);
        ASSERT_EQ(api->InitNetWorkService(), PEM_ERROR_SUCCESS);
        EXPECT_EQ(serving().operatorName, c.longName);
        _KV_RES_COPS_T rows[4] = {};
        u32 count = 4;
        ASSERT_EQ(api->ScanNetwork(rows, &count), PEM_ERROR_SUCCESS);
        ASSERT_EQ(count, 1u);
        EXPECT_STREQ(rows[0].longName, c.longName);
        EXPECT_STREQ(rows[0].shortName, c.shortName);
    }
}

} // namespace

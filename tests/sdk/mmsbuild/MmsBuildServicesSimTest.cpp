// PemMms.so's own service rules against the simulated modem: call waiting
// by its presentation setting, emergency numbers in 50-byte slots, "+ZSMSD"
// with the caller's value, CDMA numbers in 50 bytes, preferred modes 0 to 5,
// network caches that survive a failed query, scan records without their
// leading word, and the Icera subset (identity, lock counter, toolkit menu).
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SdkLibrary.h"
#include "SimCommands.h"
#include "TempRoot.h"
#include "modemsim/Simulator.h"
#include "pem/PemDevice.h"
#include "pem/PemNetwork.h"
#include "pem/PemPhonebook.h"
#include "pem/PemSimToolkit.h"
#include "pem/PemSms.h"
#include "pem/PemToolkit.h"
#include "pem/PemVoice.h"

namespace {

using namespace std::chrono_literals;

#define KV(name) lib->fn<decltype(&::KV_##name)>("KV_" #name)

class MmsBuildServicesTest : public pemtest::TempRootTest {
protected:
    void TearDown() override
    {
        if (!lib) return;
        KV(UninitNetWorkService)();
        KV(UninitPhoneBookService)();
        KV(UninitSmsService)();
        KV(UninitVoiceService)();
        KV(CloseDevice)();
        KV(SdkDetach)();
    }
    // A started device on a modem of that profile, the SDK told its family
    // by config.ini lines of [FEATURE].
    void start(const std::string& profile = "", const std::string& feature = "",
               const std::function<void(modemsim::ModemState&)>& prepare = {})
    {
        open(profile, feature, prepare);
        ASSERT_EQ(KV(StartDevice)(), PEM_ERROR_SUCCESS);
    }
    // The device opened, not started.
    void open(const std::string& profile = "", const std::string& feature = "",
              const std::function<void(modemsim::ModemState&)>& prepare = {})
    {
        root.write("config.ini", "[FEATURE]\n" + feature);
        sim = std::make_unique<modemsim::Simulator>(root.path(), modemsim::Profile::parse(profile));
        if (prepare) sim->withState(prepare);
        sim->start();
        lib = std::make_unique<pemtest::SdkLibrary>("PemMms.so");
        ASSERT_EQ(KV(SdkAttach)(), PEM_ERROR_SUCCESS);
        ASSERT_EQ(KV(OpenDevice)(root.file("dev/atttyUSB0").c_str()), PEM_ERROR_SUCCESS);
    }
    std::vector<std::string> commandsStartingWith(const std::string& prefix) const
    {
        return pemtest::commandsStartingWith(*sim, prefix);
    }
    // Waits (bounded) until the modem has received n command lines with the prefix.
    bool waitForCommands(const std::string& prefix, std::size_t n) const
    {
        const auto end = std::chrono::steady_clock::now() + 15s;
        while (commandsStartingWith(prefix).size() < n) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    std::unique_ptr<modemsim::Simulator> sim;
    std::unique_ptr<pemtest::SdkLibrary> lib;
};

// The start codes of this build's numbering (one lower than the full
// build's after 801); a card still starting is asked again each second.
TEST_F(MmsBuildServicesTest, StartCodesFollowTheCard)
{
    using Card = modemsim::SimSecurity::Card;
    const struct {
        const char* why;
        std::function<void(modemsim::ModemState&)> prepare;
        s32 result;
    } cases[] = {
        {"no card", [](modemsim::ModemState& s) { s.security.sim.card = Card::Absent; }, 806},
        {"PIN", [](modemsim::ModemState& s) { s.security.sim.pinLock = true; }, 807},
        {"PUK",
         [](modemsim::ModemState& s) {
             s.security.sim.pinLock = true;
             s.security.sim.pinRetries = 0;
         },
         808},
        {"dead card", [](modemsim::ModemState& s) { s.security.sim.card = Card::Failure; }, 809},
        {"starting card",
         [](modemsim::ModemState& s) {
             s.simStartup.busyAfterPowerOn = 1500ms;
             s.simStartup.powerOn(s.security.sim, std::chrono::steady_clock::now());
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TearDown();
        sim.reset();
        open("", "", c.prepare);
        sim->clearTranscript();
        EXPECT_EQ(KV(StartDevice)(), c.result);
        if (c.result == 0) {
            EXPECT_GE(commandsStartingWith("AT+CPIN?").size(), 2u); // asked again
        }
    }
}

// The setting waits for the modem's answer, so a refusal is reported.
TEST_F(MmsBuildServicesTest, CallWaitingSetsAndReadsThePresentation)
{
    start();
    ASSERT_EQ(KV(InitVoiceService)(), PEM_ERROR_SUCCESS);
    const struct {
        s32 state, mode;
        s32 result;
        const char* line;
    } cases[] = {
        {1, 1, PEM_ERROR_SUCCESS, "AT+CCWA=1,1"},
        {0, 0, PEM_ERROR_SUCCESS, "AT+CCWA=0,0"},
        {1, 7, PEM_ERROR_FALSE, "AT+CCWA=1,7"}, // refused by the modem
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        sim->clearTranscript();
        EXPECT_EQ(KV(SetCallWaitingPara)(c.state, c.mode), c.result);
        EXPECT_EQ(commandsStartingWith("AT+CCWA"), std::vector<std::string>{c.line});
    }
    ASSERT_EQ(KV(SetCallWaitingPara)(1, 1), PEM_ERROR_SUCCESS);
    s32 state = -1;
    sim->clearTranscript();
    ASSERT_EQ(KV(GetCallWaitingPara)(&state), PEM_ERROR_SUCCESS);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(commandsStartingWith("AT+CCWA"), std::vector<std::string>{"AT+CCWA?"});
}

TEST_F(MmsBuildServicesTest, EmergencyNumbersFillTheCallersCountAtMost)
{
    start();
    sim->withState([](modemsim::ModemState& s) { s.calls.emergency = {"112", "911", "110", "999", "000"}; });
    ASSERT_EQ(KV(InitVoiceService)(), PEM_ERROR_SUCCESS);
    const struct {
        u8 asked, got;
    } cases[] = {{2, 2}, {8, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.asked));
        char numbers[8][KV_EMERGENCY_NUMBER_SIZE];
        std::memset(numbers, 'x', sizeof numbers);
        u8 count = c.asked;
        ASSERT_EQ(KV(GetEmergencyCall)(&count, numbers), PEM_ERROR_SUCCESS);
        EXPECT_EQ(count, c.got);
        EXPECT_STREQ(numbers[0], "112");
        EXPECT_STREQ(numbers[1], "911");
        EXPECT_EQ(numbers[c.got][0], 'x'); // nothing past the numbers copied
    }
}

TEST_F(MmsBuildServicesTest, NewMessageStorageUsesTheModemsOwnValue)
{
    start();
    ASSERT_EQ(KV(InitSmsService)(), PEM_ERROR_SUCCESS);
    const struct {
        s32 location, result;
        const char* line;
    } cases[] = {
        {2, PEM_ERROR_SUCCESS, "AT+ZSMSD=2"},
        {1, PEM_ERROR_SUCCESS, "AT+ZSMSD=1"},
        {0, PEM_ERROR_FALSE, "AT+ZSMSD=0"}, // passed on unchanged; this modem knows 1 and 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        sim->clearTranscript();
        EXPECT_EQ(KV(SetStorageForNewSms)(c.location), c.result);
        EXPECT_EQ(commandsStartingWith("AT+ZSMSD"), std::vector<std::string>{c.line});
    }
    ASSERT_EQ(KV(SetStorageForNewSms)(2), PEM_ERROR_SUCCESS);
    s32 location = -1;
    ASSERT_EQ(KV(GetStorageForNewSms)(&location), PEM_ERROR_SUCCESS);
    EXPECT_EQ(location, 2);
}

// A CDMA number longer than its 50-byte field is refused before the modem
// sees anything; the longest that fits goes on to the modem.
TEST_F(MmsBuildServicesTest, CdmaNumbersFitTheirField)
{
    start();
    ASSERT_EQ(KV(InitSmsService)(), PEM_ERROR_SUCCESS);
    wchar_t text[] = L"hello";
    std::string tooLong(50, '1');
    sim->clearTranscript();
    EXPECT_EQ(KV(SendCdmaSMS)(tooLong.data(), 129, text, 0), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(commandsStartingWith("AT^H").empty());
    std::string longest(49, '1');
    KV(SendCdmaSMS)(longest.data(), 129, text, 0); // this modem has no CDMA messages
    EXPECT_FALSE(commandsStartingWith("AT^HSMSSS=").empty());
}

// Modes 0 to 5 only: the full build's 9, 12 and 13 get the "any other" row.
TEST_F(MmsBuildServicesTest, PreferredModesZeroToFive)
{
    start();
    ASSERT_EQ(KV(InitNetWorkService)(), PEM_ERROR_SUCCESS);
    const struct {
        s32 mode;
        const char* line;
        s32 readBack;
    } cases[] = {
        {0, "AT+ZSNT=0,0,0", 0}, {1, "AT+ZSNT=0,0,1", 1}, {3, "AT+ZSNT=1,0,0", 3},
        {4, "AT+ZSNT=2,0,0", 4}, {5, "AT+ZSNT=0,1,2", 5}, {2, "AT+ZSNT=0,0,2", 2},
        {9, "AT+ZSNT=0,0,2", 2}, {12, "AT+ZSNT=0,0,2", 2}, {13, "AT+ZSNT=0,0,2", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        sim->clearTranscript();
        ASSERT_EQ(KV(SetNetworkPreference)(c.mode), PEM_ERROR_SUCCESS);
        EXPECT_EQ(commandsStartingWith("AT+ZSNT="), std::vector<std::string>{c.line});
        s32 mode = -1;
        ASSERT_EQ(KV(GetNetworkPreference)(&mode), PEM_ERROR_SUCCESS);
        EXPECT_EQ(mode, c.readBack);
    }
    // Values only an LTE modem holds read by their band value.
    sim->withState([](modemsim::ModemState& s) { s.vendor.network.zsnt = {6, 0, 0}; });
    s32 mode = -1;
    ASSERT_EQ(KV(GetNetworkPreference)(&mode), PEM_ERROR_SUCCESS);
    EXPECT_EQ(mode, 2);
}

// A refresh whose network queries fail keeps what the last one learnt; an
// LTE network has no radio value of its own here.
TEST_F(MmsBuildServicesTest, RefreshKeepsItsCachesWhenAQueryFails)
{
    start();
    sim->withState([](modemsim::ModemState& s) { s.vendor.network.networkType = "LTE"; });
    ASSERT_EQ(KV(InitNetWorkService)(), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(waitForCommands("AT+ZDON?", 1));
    s32 reg = 0, cs = 0, ps = 0, ran = -1, roaming = 0;
    u16 mcc = 0, mnc = 0;
    char name[32] = {}, oper[64] = {};
    const auto serving = [&] {
        return KV(GetServingNetwork)(&reg, &cs, &ps, &ran, &roaming, &mcc, &mnc, sizeof name, name, sizeof oper,
                                     oper);
    };
    ASSERT_EQ(serving(), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(name, "LTE");
    u8 level = 0, errorRate = 0;
    s32 radio = -1;
    ASSERT_EQ(KV(GetSignalStrength)(&level, &errorRate, &radio), PEM_ERROR_SUCCESS);
    EXPECT_EQ(radio, KV_RADIO_OTHER);
    const std::string known = oper;
    EXPECT_FALSE(known.empty());

    for (const char* cmd : {"+ZPAS", "+ZDON"}) {
        sim->setHandler(cmd, modemsim::Form::Read,
                        [](modemsim::ModemState&, const modemsim::Request&) { return modemsim::Reply::error(); });
    }
    sim->clearTranscript();
    ASSERT_TRUE(waitForCommands("AT+ZDON?", 1)); // the next pass, 5 s on
    ASSERT_EQ(serving(), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(name, "LTE");
    EXPECT_EQ(oper, known);
    ASSERT_EQ(KV(GetSignalStrength)(&level, &errorRate, &radio), PEM_ERROR_SUCCESS);
    EXPECT_EQ(radio, KV_RADIO_OTHER);
    // The pass asks nothing else of the modem.
    for (const auto& c : sim->commands()) {
        EXPECT_TRUE(c == "AT+CSQ" || c == "AT+ZPAS?" || c == "AT+ZDON?") << c;
    }
}

// Every operator with a numeric code comes back in this build's record,
// which starts with the code.
TEST_F(MmsBuildServicesTest, ScanFillsThisBuildsRecords)
{
    start();
    ASSERT_EQ(KV(InitNetWorkService)(), PEM_ERROR_SUCCESS);
    _KV_RES_COPS_T results[8] = {};
    u32 count = 8;
    ASSERT_EQ(KV(ScanNetwork)(results, &count), PEM_ERROR_SUCCESS);
    ASSERT_GE(count, 2u);
    for (u32 i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(std::strlen(results[i].numeric), 5u);
        EXPECT_GT(std::strlen(results[i].longName), 0u);
        EXPECT_GE(results[i].status, 1);
    }
    _KV_RES_COPS_T one[2] = {};
    std::memset(&one[1], 0x5A, sizeof one[1]);
    count = 1;
    ASSERT_EQ(KV(ScanNetwork)(one, &count), PEM_ERROR_SUCCESS);
    EXPECT_EQ(count, 1u);
    EXPECT_STREQ(one[0].numeric, results[0].numeric);
    EXPECT_EQ(static_cast<unsigned char>(one[1].numeric[0]), 0x5A); // the caller's count holds
}

// The extended book is used only for a USIM that offers it, on every modem
// (an LTE modem included).
TEST_F(MmsBuildServicesTest, ExtendedPhonebookNeedsAUsim)
{
    const struct {
        int usim;
        const char* read;
    } cases[] = {{1, "AT+ZCPBR="}, {0, "AT+CPBR="}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.usim);
        TearDown();
        sim.reset();
        start("[device]\nfamily = lte\n[phonebook]\nextended = on\nsim_entries = 1:+4930111:Anna\n",
              "IsLteModem=1\n", [&](modemsim::ModemState& s) { s.vendor.sim.usim = c.usim; });
        sim->clearTranscript();
        ASSERT_EQ(KV(InitPhoneBookService)(), PEM_ERROR_SUCCESS);
        // Reads of entries, not the test forms that ask for the ranges.
        const auto reads = [&](const std::string& prefix) {
            std::size_t n = 0;
            for (const auto& line : commandsStartingWith(prefix)) n += line.back() != '?';
            return n;
        };
        EXPECT_GT(reads(c.read), 0u);
        EXPECT_EQ(reads(c.usim ? "AT+CPBR=" : "AT+ZCPBR="), 0u);
        KV(UninitPhoneBookService)();
    }
}

// On an Icera modem this build keeps only the firmware query, the toolkit's
// main menu and its item selection of the family's own commands.
TEST_F(MmsBuildServicesTest, IceraSubset)
{
    start("[device]\nfamily = icera\n", "DeviceTypeIsIcera=1\n");
    char text[256] = {};
    const struct {
        decltype(&::KV_GetFirmwareRevision) read;
        const char* line;
    } identity[] = {
        {KV(GetFirmwareRevision), "ATI"},
        {KV(GetHardwareRevision), "AT+ZPCB?"},
        {KV(GetModelID), "AT+CGMM"},
        {KV(GetManufacturer), "AT+CGMI"},
    };
    for (const auto& c : identity) {
        SCOPED_TRACE(c.line);
        sim->clearTranscript();
        c.read(255, text);
        EXPECT_EQ(sim->commands(), std::vector<std::string>{c.line});
    }
    sim->clearTranscript();
    s32 left = -1;
    KV(GetLockLefttimes)(&left);
    EXPECT_EQ(sim->commands(), std::vector<std::string>{"AT+ZNCK?"});

    sim->clearTranscript();
    ASSERT_EQ(KV(CATGetMainMenu)(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(sim->commands(), std::vector<std::string>{"AT*TSTMENU"}); // no profile download first
    _AT_STK_ICERA_MENU_T menu{};
    EXPECT_EQ(KV(GetCATEventResult)(KV_CAT_MAIN_MENU, 1556, &menu), PEM_ERROR_INVALID_PARAMETER);
    sim->clearTranscript();
    ASSERT_EQ(KV(GetCATEventResult)(KV_CAT_MAIN_MENU, sizeof menu, &menu), PEM_ERROR_SUCCESS);
    EXPECT_TRUE(sim->commands().empty()); // nothing fetched first
    EXPECT_NE(std::string(menu.title).find("50454D"), std::string::npos) << menu.title; // "PEM..."

    sim->clearTranscript();
    EXPECT_EQ(KV(CATSendMenuCommand)(KV_CAT_MENU_MAIN, 2), PEM_ERROR_SUCCESS);
    EXPECT_EQ(KV(CATSendMenuCommand)(KV_CAT_MENU_SUB, 31), PEM_ERROR_INVALID_PARAMETER);
    KV(CATSendMenuBackCommand)(1);
    EXPECT_EQ(sim->commands(), (std::vector<std::string>{"AT*TSTMS=2,1", "AT+ZBK=0"}));
}

// A scan keeps at most 16 characters of an operator's short name; the
// rest of the row is read as usual.
TEST_F(MmsBuildServicesTest, ScanKeepsSixteenCharactersOfTheShortName)
{
    const struct {
        const char* sent;
        const char* kept;
    } cases[] = {
        {"Short", "Short"},
        {"SixteenCharsName", "SixteenCharsName"},
        {"SeventeenCharName", "SeventeenCharNam"},
        {"NineteenCharsOfName", "NineteenCharsOfN"},
        {"AVeryLongOperatorShortName", "AVeryLongOperato"},
    };
    start({}, {}, [&](modemsim::ModemState& s) {
        s.network.operators.clear();
        int mnc = 1;
        for (const auto& c : cases) s.network.operators.push_back({1, "Long name", c.sent, "4600" + std::to_string(mnc++), 2});
    });
    ASSERT_EQ(KV(InitNetWorkService)(), PEM_ERROR_SUCCESS);
    _KV_RES_COPS_T results[8] = {};
    u32 count = 8;
    ASSERT_EQ(KV(ScanNetwork)(results, &count), PEM_ERROR_SUCCESS);
    ASSERT_EQ(count, std::size(cases));
    for (u32 i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].sent);
        EXPECT_STREQ(results[i].shortName, cases[i].kept);
        EXPECT_STREQ(results[i].longName, "Long name");
        EXPECT_EQ(results[i].numeric, "4600" + std::to_string(i + 1));
        EXPECT_EQ(results[i].accessTechnology, 2);
    }
}

// An Icera modem's "+CMGD=?" answer is read as the list of indexes in use,
// never as the range of the store.
TEST_F(MmsBuildServicesTest, IceraIndexListIsReadAsAList)
{
    start("[device]\nfamily = icera\n", "DeviceTypeIsIcera=1\n", [](modemsim::ModemState& s) {
        s.sms.store("SM")->messages[2] = {1, "00"};
        s.sms.store("SM")->messages[5] = {1, "00"};
    });
    ASSERT_EQ(KV(InitSmsService)(), PEM_ERROR_SUCCESS);
    const struct {
        const char* answer;
        std::vector<s32> indexes;
    } cases[] = {
        {"+CMGD: (2,5),(0-4)", {2, 5}},
        {"+CMGD: (2,4-6),(0-4)", {2, 4, 5, 6}},
        {"+CMGD: (7),(0-4)", {7}},
        {"+CMGD: (),(0-4)", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        sim->setHandler("+CMGD", modemsim::Form::Test, [answer = std::string(c.answer)](modemsim::ModemState&,
                                                                                         const modemsim::Request&) {
            return modemsim::Reply::ok({answer});
        });
        s32 list[16] = {};
        s32 size = 16;
        ASSERT_EQ(KV(GetSMSIndexList)(KV_SMS_LOCATION_SIM, &size, list), PEM_ERROR_SUCCESS);
        EXPECT_EQ(std::vector<s32>(list, list + size), c.indexes);
    }
}

// SMS start asks the store by its test form until it answers, as often as
// config.ini allows, then sets PDU mode.
TEST_F(MmsBuildServicesTest, SmsStartPollsTheStoreTestForm)
{
    const struct {
        int refusals;
        int result;
        std::size_t tests;
        std::size_t pduMode;
    } cases[] = {
        {0, PEM_ERROR_SUCCESS, 1, 1},
        {2, PEM_ERROR_SUCCESS, 3, 1},
        {3, PEM_ERROR_SMS_NOT_SUPPORTED, 3, 0}, // two retries allowed
    };
    start({}, "[SMS_FEATURE]\nTIMER_CPMS.MAXNUM = 2\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusals);
        KV(UninitSmsService)();
        sim->clearFaults();
        sim->clearTranscript();
        if (c.refusals > 0) sim->failNext("+CPMS", c.refusals, "+CMS ERROR: 314");
        EXPECT_EQ(KV(InitSmsService)(), c.result);
        EXPECT_EQ(commandsStartingWith("AT+CPMS=?").size(), c.tests);
        EXPECT_TRUE(commandsStartingWith("AT+CPMS?").empty());
        EXPECT_EQ(commandsStartingWith("AT+CMGF=0").size(), c.pduMode);
    }
}

// Ending the SMS or phonebook service needs the device open: on a closed
// device the service stays started and ends once the device is back.
TEST_F(MmsBuildServicesTest, ServiceUninitNeedsAnOpenDevice)
{
    start();
    ASSERT_EQ(KV(InitSmsService)(), PEM_ERROR_SUCCESS);
    ASSERT_EQ(KV(InitPhoneBookService)(), PEM_ERROR_SUCCESS);
    const struct {
        const char* name;
        decltype(&::KV_UninitSmsService) uninit;
    } services[] = {
        {"sms", KV(UninitSmsService)},
        {"phonebook", KV(UninitPhoneBookService)},
    };
    ASSERT_EQ(KV(CloseDevice)(), PEM_ERROR_SUCCESS);
    for (const auto& s : services) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.uninit(), PEM_ERROR_DEVICE_NOT_OPENED);
    }
    ASSERT_EQ(KV(OpenDevice)(root.file("dev/atttyUSB0").c_str()), PEM_ERROR_SUCCESS);
    for (const auto& s : services) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.uninit(), PEM_ERROR_SUCCESS);
        EXPECT_EQ(s.uninit(), PEM_ERROR_NOT_INITIALIZED);
    }
}

#undef KV

} // namespace

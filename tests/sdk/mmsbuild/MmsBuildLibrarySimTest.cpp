// PemMms.so against the simulated modem, called the way a host compiled for
// it calls: the start codes of this build, the network-lock PIN state, and
// the five functions whose arguments differ from the full build.
#include <filesystem>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SdkLibrary.h"
#include "SimCommands.h"
#include "TempRoot.h"
#include "modemsim/Simulator.h"
#include "pem/PemData.h"
#include "pem/PemNetwork.h"
#include "pem/PemDevice.h"
#include "pem/PemPhonebook.h"
#include "pem/PemSms.h"
#include "pem/PemVoice.h"

namespace {

// Stringizing ties the symbol to its header declaration: PEM_BIND(OpenDevice) becomes
// OpenDevice(lib.fn<decltype(&::KV_OpenDevice)>("KV_OpenDevice")). The member, its type and the
// looked-up name thus cannot drift apart, and a name the headers do not declare fails to compile.
#define PEM_BIND(name) name(lib.fn<decltype(&::KV_##name)>("KV_" #name))
#define PEM_FIELD(name) decltype(&::KV_##name) name

// Table of typed entry points, filled once from the loaded library, so tests call the functions as
// they are declared in the pem headers. A new function needs both a PEM_FIELD and a PEM_BIND; a
// field without its bind would be left uninitialized.
struct MmsApi {
    explicit MmsApi(const pemtest::SdkLibrary& lib)
        : PEM_BIND(SdkAttach), PEM_BIND(SdkDetach), PEM_BIND(OpenDevice), PEM_BIND(StartDevice),
          PEM_BIND(CloseDevice), PEM_BIND(GetPINStatus), PEM_BIND(VerifyPIN), PEM_BIND(SetPINProtection),
          PEM_BIND(InitVoiceService), PEM_BIND(UninitVoiceService), PEM_BIND(SetCcfcPara),
          PEM_BIND(InitDataService), PEM_BIND(UninitDataService), PEM_BIND(SetDefaultProfile),
          PEM_BIND(StartDataSession), PEM_BIND(GetIPAddress), PEM_BIND(InitSmsService),
          PEM_BIND(UninitSmsService), PEM_BIND(SendSMS),
          PEM_BIND(InitPhoneBookService), PEM_BIND(UninitPhoneBookService), PEM_BIND(GetPhonebookEntry),
          PEM_BIND(SetPhonebookEntry),
          PEM_BIND(InitNetWorkService), PEM_BIND(UninitNetWorkService)
    {
    }
    PEM_FIELD(SdkAttach);
    PEM_FIELD(SdkDetach);
    PEM_FIELD(OpenDevice);
    PEM_FIELD(StartDevice);
    PEM_FIELD(CloseDevice);
    PEM_FIELD(GetPINStatus);
    PEM_FIELD(VerifyPIN);
    PEM_FIELD(SetPINProtection);
    PEM_FIELD(InitVoiceService);
    PEM_FIELD(UninitVoiceService);
    PEM_FIELD(SetCcfcPara);
    PEM_FIELD(InitDataService);
    PEM_FIELD(UninitDataService);
    PEM_FIELD(SetDefaultProfile);
    PEM_FIELD(StartDataSession);
    PEM_FIELD(GetIPAddress);
    PEM_FIELD(InitSmsService);
    PEM_FIELD(UninitSmsService);
    PEM_FIELD(SendSMS);
    PEM_FIELD(InitPhoneBookService);
    PEM_FIELD(UninitPhoneBookService);
    PEM_FIELD(GetPhonebookEntry);
    PEM_FIELD(SetPhonebookEntry);
    PEM_FIELD(InitNetWorkService);
    PEM_FIELD(UninitNetWorkService);
};

#undef PEM_BIND
#undef PEM_FIELD

// The PIN lock is on, so a start is refused until 2468 is verified, which unlock() relies on. Slot
// 1 of the SIM book is taken, which is why the phonebook test finds its new entry in slot 2.
constexpr const char* kProfile = "[sim]\n"
                                 "pin_lock = on\n"
                                 "pin = 2468\n"
                                 "puk = 86420135\n"
                                 "[phonebook]\n"
                                 "extended = off\n"
                                 "sim_entries = 1:+4930111:Anna\n";

class MmsBuildLibraryTest : public pemtest::TempRootTest {
protected:
    // Leaves the device opened but not started, so that each test can go through unlock() and see
    // the start codes itself. The files and the simulator come first because the library is then
    // attached and opened against them.
    void SetUp() override
    {
        // WriteLog=1 switches on the log files that loggedTo() searches.
        root.write("config.ini", "[FEATURE]\nWriteLog=1\n");
        root.write("etc/ppp/options", "lock\n");
        sim = std::make_unique<modemsim::Simulator>(root.path(), modemsim::Profile::parse(kProfile));
        sim->start();
        lib = std::make_unique<pemtest::SdkLibrary>("PemMms.so");
        api = std::make_unique<MmsApi>(*lib);
        ASSERT_EQ(api->SdkAttach(), PEM_ERROR_SUCCESS);
        ASSERT_EQ(api->OpenDevice(root.file("dev/atttyUSB0").c_str()), PEM_ERROR_SUCCESS);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when SetUp stopped early, and then there may be no
        // function table to call through. The results below are ignored because a test starts just
        // the services it needs; services end before the device closes, and the detach comes last.
        if (!api) return;
        api->UninitNetWorkService();
        api->UninitPhoneBookService();
        api->UninitSmsService();
        api->UninitDataService();
        api->UninitVoiceService();
        api->CloseDevice();
        api->SdkDetach();
    }
    // What the build logged to the file name (dated, in the working folder).
    std::string loggedTo(const std::string& name) const
    {
        // Matches by the end of the name because the front holds the date. With no match the
        // result is empty, so a caller checks for text that must be present before it checks that
        // a secret is absent.
        for (const auto& entry : std::filesystem::directory_iterator(root.path()))
            if (entry.path().filename().string().ends_with(name)) return root.read(entry.path().filename().string());
        return {};
    }
    // Refused start, PIN, second start: the sequence leaves the device ready for the services. It
    // also puts an AT+CPIN= command on the line, which the tracing test looks for in the log.
    void unlock()
    {
        EXPECT_EQ(api->StartDevice(), 807); // PIN required, one lower than the full build
        s32 pinLeft = 0, pukLeft = 0;
        ASSERT_EQ(api->VerifyPIN(1, "2468", &pinLeft, &pukLeft), PEM_ERROR_SUCCESS);
        ASSERT_EQ(api->StartDevice(), PEM_ERROR_SUCCESS);
    }
    std::vector<std::string> commandsStartingWith(const std::string& prefix) const
    {
        return pemtest::commandsStartingWith(*sim, prefix);
    }

    // Members are destroyed in reverse order: the function pointers go first, then the library
    // they came from, then the simulator behind the device. Reordering these declarations would
    // change that.
    std::unique_ptr<modemsim::Simulator> sim;
    std::unique_ptr<pemtest::SdkLibrary> lib;
    std::unique_ptr<MmsApi> api;
};

TEST_F(MmsBuildLibraryTest, StartCodesAndPinStatesUseThisBuildsNumbers)
{
    unlock();

    // A network-locked SIM is never read as ready.
    sim->withState([](modemsim::ModemState& s) { s.security.sim.netLock = true; });
    // The SIM was ready after unlock() and just netLock has changed since, so the state expected
    // below can come from nothing else.
    s32 state = 0, pinLeft = 0, pukLeft = 0;
    ASSERT_EQ(api->GetPINStatus(1, &state, &pinLeft, &pukLeft), PEM_ERROR_SUCCESS);
    EXPECT_EQ(state, KV_PIN_STATE_NET_PIN_REQUIRED);
}

TEST_F(MmsBuildLibraryTest, PinProtectionAlwaysUsesTheSimPinLock)
{
    unlock();
    sim->clearTranscript();
    // Starting at -1 shows that the 1 expected below was written by the call and is not a
    // leftover.
    s32 lock = -1, pinLeft = 0, pukLeft = 0;
    // The identifier is not used: any value queries and sets the SIM PIN lock.
    ASSERT_EQ(api->SetPINProtection(4711, 2, "2468", 1, &lock, &pinLeft, &pukLeft), PEM_ERROR_SUCCESS);
    // Mode 2 is the query, and it reports the pin_lock = on of the profile. Mode 0 in the next
    // call then clears that lock.
    EXPECT_EQ(lock, 1);
    ASSERT_EQ(api->SetPINProtection(0, 0, "2468", 1, &lock, &pinLeft, &pukLeft), PEM_ERROR_SUCCESS);
    // Looks at the modem's own state, so a success code without a real change would still fail.
    sim->withState([](modemsim::ModemState& s) { EXPECT_FALSE(s.security.sim.pinLock); });
    const auto clck = commandsStartingWith("AT+CLCK=");
    // Without this check the loop would pass on an empty list. The rfind with position 0 in the
    // loop is a "starts with" test.
    ASSERT_FALSE(clck.empty());
    for (const auto& c : clck) EXPECT_EQ(c.rfind("AT+CLCK=\"SC\",", 0), 0u) << c;
}

TEST_F(MmsBuildLibraryTest, ForwardingAnswersInFourFields)
{
    unlock();
    ASSERT_EQ(api->InitVoiceService(), PEM_ERROR_SUCCESS);
    s32 status = -1, cls = -1, type = -1;
    char number[KV_CCFC_MMS_NUMBER_SIZE + 4];
    // With the buffer full of 'x', the string comparison below holds just when the call wrote the
    // terminator too.
    std::fill(std::begin(number), std::end(number), 'x');
    // Mode 3 registers a number and mode 2 queries it. The registration passes null for all four
    // answers, so they are optional there; type 145 marks an international number and must come
    // back from the query.
    ASSERT_EQ(api->SetCcfcPara(0, 3, "+4930999", 145, 1, nullptr, nullptr, nullptr, nullptr), PEM_ERROR_SUCCESS);
    ASSERT_EQ(api->SetCcfcPara(0, 2, "", 129, 1, &status, &cls, number, &type), PEM_ERROR_SUCCESS);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(cls, 1);
    EXPECT_STREQ(number, "+4930999");
    EXPECT_EQ(type, 145);
    // A number longer than the request's field is refused before the modem sees it.
    sim->clearTranscript();
    // 26 digits, with the remaining arguments valid, so the refusal can be put down to the length.
    EXPECT_EQ(api->SetCcfcPara(0, 3, std::string(26, '1').c_str(), 129, 1, &status, &cls, number, &type),
              PEM_ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(commandsStartingWith("AT+CCFC=").empty());
}

// The device's writes and reads are traced, the PIN masked.
TEST_F(MmsBuildLibraryTest, DeviceTrafficIsTracedWithItsSecretsMasked)
{
    unlock();
    const std::string steps = loggedTo("CommWorkerlog.txt");
    EXPECT_NE(steps.find("Write enter!"), std::string::npos);
    EXPECT_NE(steps.find("Write Success!"), std::string::npos);
    const std::string traffic = loggedTo("DataCard.txt");
    // Proves that the PIN command is in the log, which gives the absence of 2468 two lines down
    // its meaning.
    EXPECT_NE(traffic.find("Write AT+CPIN="), std::string::npos) << traffic;
    EXPECT_NE(traffic.find("Read "), std::string::npos);
    EXPECT_EQ(traffic.find("2468"), std::string::npos) << "the PIN never reaches the log";
}

TEST_F(MmsBuildLibraryTest, DataProfileHasNoDialNumberAndIpv4Only)
{
    unlock();
    EXPECT_EQ(api->InitDataService(4), PEM_ERROR_INVALID_PARAMETER); // no ECM in this build
    ASSERT_EQ(api->InitDataService(1), PEM_ERROR_SUCCESS);

    u32 pdp = 1, auth = 1;
    char name[] = "dial-up", apn[] = "internet", user[] = "web", password[] = "s3cret";
    // This call and the next differ in the first argument alone, so the refusal of 3 is due to
    // that value.
    EXPECT_EQ(api->SetDefaultProfile(3, &pdp, nullptr, nullptr, nullptr, &auth, name, apn, user, password),
              PEM_ERROR_INVALID_PARAMETER);
    ASSERT_EQ(api->SetDefaultProfile(1, &pdp, nullptr, nullptr, nullptr, &auth, name, apn, user, password),
              PEM_ERROR_SUCCESS);
    // No dial number was passed in, yet the chat script holds one: the library supplies it.
    EXPECT_NE(root.read("etc/ppp/chat-kvisp").find("*99#"), std::string::npos);
    EXPECT_NE(root.read("etc/ppp/pap-secrets").find("\"web\""), std::string::npos);
    // The connection objects log to their own file.
    const std::string connectLog = loggedTo("ConnectManager.log");
    EXPECT_NE(connectLog.find("Init connectType=1"), std::string::npos) << connectLog;
    EXPECT_NE(connectLog.find("PortMonit_GetAtPortCount="), std::string::npos) << connectLog;
    EXPECT_EQ(connectLog.find("s3cret"), std::string::npos);

    u32 type = 1, reason = 0, ip = 0, mask = 0, dhcp = 0, server = 0;
    EXPECT_EQ(api->StartDataSession(&type, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr),
              PEM_ERROR_INVALID_PARAMETER);
    (void)reason;
    char mac[24] = {};
    // The start above was refused, so there is no session and no address to report.
    EXPECT_EQ(api->GetIPAddress(sizeof mac, mac, &ip, &mask, &dhcp, &server), PEM_ERROR_DATA_DISCONNECTED);
}

// The small field records round-trip an entry; texts longer than this
// build writes, or filling a field without a terminator, are refused before
// the modem sees them.
TEST_F(MmsBuildLibraryTest, PhonebookRoundTripAndLongTextsRefused)
{
    unlock();
    ASSERT_EQ(api->InitPhoneBookService(), PEM_ERROR_SUCCESS);
    // Index 0 leaves the choice of slot to the library. The zeroed fields and the size less one
    // keep a terminator in place, unless fillName overwrites the whole field. The 128-character
    // case reaches the limit uncut just as long as the text field holds at least 129 characters.
    const auto write = [&](const std::string& number, const std::string& name, bool fillName = false) {
        _KV_PB_FIELD_T fields[2] = {};
        fields[0].kind = KV_PB_NUMBER;
        std::strncpy(fields[0].text, number.c_str(), sizeof fields[0].text - 1);
        fields[1].kind = KV_PB_NAME;
        std::strncpy(fields[1].text, name.c_str(), sizeof fields[1].text - 1);
        if (fillName) std::memset(fields[1].text, '4', sizeof fields[1].text);
        _KV_PB_ENTRY_T entry{0, 2, fields, 0};
        return api->SetPhonebookEntry(0, &entry);
    };
    // Four hex digits a letter: 0042 is B, and five letters make 20 characters.
    const std::string bernd = "004200650072006E0064"; // "Bernd" in UCS-2 hex
    ASSERT_EQ(write("+4930222", bernd), PEM_ERROR_SUCCESS);

    _KV_PB_FIELD_T fields[2] = {};
    fields[0].kind = KV_PB_NUMBER;
    fields[1].kind = KV_PB_NAME;
    // The index starts at the largest u32, so the 2 expected below must have been filled in by the
    // read.
    _KV_PB_ENTRY_T entry{static_cast<u32>(-1), 2, fields, 0};
    ASSERT_EQ(api->GetPhonebookEntry(0, 2, 2, &entry), PEM_ERROR_SUCCESS);
    EXPECT_EQ(entry.index, 2u);
    EXPECT_STREQ(fields[0].text, "+4930222");
    EXPECT_STREQ(fields[1].text, bernd.c_str());

    sim->clearTranscript();
    // Each row breaks one limit and is otherwise valid: '4' is a hex digit, and 128 of them make
    // 32 whole UCS-2 units, so the content gives no other ground for refusal.
    const struct {
        std::string number, name;
        bool fill;
    } refused[] = {
        {std::string(44, '1'), bernd, false},    // number over 43 characters
        {"+4930333", std::string(128, '4'), false}, // name over 127 characters
        {"+4930333", "", true},                  // name filling its field, no terminator
    };
    for (const auto& r : refused) EXPECT_EQ(write(r.number, r.name, r.fill), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(commandsStartingWith("AT+CPBW=").empty());
}

// Each authentication choice offers pppd exactly the methods whose secrets
// file holds the credentials; "both" writes both files and refuses neither.
TEST_F(MmsBuildLibraryTest, AuthenticationChoiceWritesMatchingSecrets)
{
    unlock();
    ASSERT_EQ(api->InitDataService(1), PEM_ERROR_SUCCESS);
    const struct {
        u32 auth;
        bool pap, chap;
    } cases[] = {{1, true, false}, {2, false, true}, {3, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.auth);
        // Emptied on each pass, so that credentials left by the previous choice cannot satisfy or
        // spoil the checks.
        for (const char* f : {"etc/ppp/pap-secrets", "etc/ppp/chap-secrets"}) root.write(f, "");
        u32 pdp = 1, auth = c.auth;
        char name[] = "dial-up", apn[] = "internet", user[] = "web", password[] = "s3cret";
        ASSERT_EQ(api->SetDefaultProfile(1, &pdp, nullptr, nullptr, nullptr, &auth, name, apn, user, password),
                  PEM_ERROR_SUCCESS);
        // The options file is not reset between passes, so old refusals must be taken out again:
        // choice 1 expects refuse-chap, choice 2 expects refuse-pap without refuse-chap, and
        // choice 3 expects neither.
        const std::string options = root.read("etc/ppp/options");
        EXPECT_EQ(root.read("etc/ppp/pap-secrets").find("\"s3cret\"") != std::string::npos, c.pap);
        EXPECT_EQ(root.read("etc/ppp/chap-secrets").find("\"s3cret\"") != std::string::npos, c.chap);
        EXPECT_EQ(options.find("refuse-pap") == std::string::npos, c.pap) << options;
        EXPECT_EQ(options.find("refuse-chap") == std::string::npos, c.chap) << options;
    }
}

// The first refresh pass after the start comes after 5 s, not the full
// build's 10 s (the bound leaves room for a loaded machine).
TEST_F(MmsBuildLibraryTest, NetworkRefreshRunsEveryFiveSeconds)
{
    unlock();
    ASSERT_EQ(api->InitNetWorkService(), PEM_ERROR_SUCCESS);
    // Drops whatever the service start itself sent, so that an AT+CSQ found below belongs to a
    // later refresh.
    sim->clearTranscript();
    const auto start = std::chrono::steady_clock::now();
    // Polls every 50 ms and gives up after 9 s, which stays below 10 s so that the longer interval
    // would fail.
    while (commandsStartingWith("AT+CSQ").empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(9))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(commandsStartingWith("AT+CSQ").empty());
}

// The network may take many seconds to accept a message: the send waits the
// full two minutes, so a slow acceptance is reported sent and never retried.
TEST_F(MmsBuildLibraryTest, SlowlyAcceptedMessageIsSentOnce)
{
    unlock();
    ASSERT_EQ(api->InitSmsService(), PEM_ERROR_SUCCESS);
    sim->clearTranscript();
    sim->setDelay("+CMGS=", std::chrono::seconds(8));
    // The 48 hex digits are 24 octets. In PDU mode the length leaves out the service centre part,
    // here the single leading 00, which gives the 23 passed below.
    std::string pdu = "0011000B916407281553F80000AA0AE8329BFD4697D9EC37";
    EXPECT_EQ(api->SendSMS(0, 23, pdu.data()), PEM_ERROR_SUCCESS);
    // Comparing the whole list also catches a retry, which would add a second element.
    EXPECT_EQ(commandsStartingWith("AT+CMGS="), std::vector<std::string>{"AT+CMGS=23"});
}

} // namespace

// The simulator's pure parsers: command lines, fault keys, the line engine,
// profiles and the control language of pem-modemsim.
#include "CommandLine.h"
#include "Control.h"
#include "LineEngine.h"
#include "VoiceFrames.h"
#include "modemsim/Handler.h"
#include "modemsim/Profile.h"
#include "modemsim/State.h"

#include "modemsim/UssdState.h"

#include <gtest/gtest.h>

using namespace modemsim;

namespace {

// One input line and its expected parse. `commands` is compared only when `valid` is true, so
// rejected lines leave it empty here.
struct LineCase {
    const char* line;
    bool isCommand;
    bool valid;
    std::vector<ParsedCommand> commands;
};

TEST(CommandLine, SplitsLinesIntoCommands)
{
    // Names come out in upper case while arguments keep theirs. A digit after a basic command is
    // an Execute argument (E0), but an S register with "=" is a Set. A semicolon separates
    // extended commands except inside quotes, so the +CPBW line gives two commands with "a;b"
    // intact, and D takes the rest of the line, its semicolon included. The noise case is two
    // literals because "\x01A" would be read as one longer hex escape.
    const LineCase cases[] = {
        {"AT", true, true, {{"", Form::Execute, ""}}},
        {"at", true, true, {{"", Form::Execute, ""}}},
        {"aT+cgmi", true, true, {{"+CGMI", Form::Execute, ""}}},
        {"ATE0", true, true, {{"E", Form::Execute, "0"}}},
        {"ATE0V1", true, true, {{"E", Form::Execute, "0"}, {"V", Form::Execute, "1"}}},
        {"AT+CPIN?", true, true, {{"+CPIN", Form::Read, ""}}},
        {"AT+CGSN=?", true, true, {{"+CGSN", Form::Test, ""}}},
        {"AT+CMGS=23", true, true, {{"+CMGS", Form::Set, "23"}}},
        {"AT+CPBW=1,\"a;b\",129;+CGMI",
         true,
         true,
         {{"+CPBW", Form::Set, "1,\"a;b\",129"}, {"+CGMI", Form::Execute, ""}}},
        {"AT^SYSINFO", true, true, {{"^SYSINFO", Form::Execute, ""}}},
        {"AT&F", true, true, {{"&F", Form::Execute, ""}}},
        {"ATS0=1", true, true, {{"S0", Form::Set, "1"}}},
        {"ATD*99#", true, true, {{"D", Form::Execute, "*99#"}}},
        {"ATD+4912345;", true, true, {{"D", Form::Execute, "+4912345;"}}},
        {"\x7f\x01" "AT+CGMM", true, true, {{"+CGMM", Form::Execute, ""}}},
        {"hello", false, false, {}},
        {"A", false, false, {}},
        {"AT+", true, false, {}},
        {"AT&", true, false, {}},
        {"AT#?", true, false, {}},
        {"AT=1", true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ParsedLine parsed = parseCommandLine(c.line);
        EXPECT_EQ(parsed.isCommand, c.isCommand);
        EXPECT_EQ(parsed.valid, c.valid);
        // What the parser leaves in `commands` for a rejected line is not part of the contract
        // tested here.
        if (c.valid) {
            EXPECT_EQ(parsed.commands, c.commands);
        }
    }
}

TEST(CommandLine, FaultKeysNameACommandWithAnOptionalForm)
{
    struct Case {
        const char* text;
        const char* name;
        std::optional<Form> form;
    };
    // The AT prefix is optional and the suffix picks the form: "?" is Read, "=" is Set, "=?" is
    // Test. Without a suffix the form stays empty rather than becoming Execute. Plain "AT" gives
    // the empty name, the same name parseCommandLine gives a bare AT.
    const Case cases[] = {
        {"+CGMI", "+CGMI", std::nullopt}, {"AT+cgmi", "+CGMI", std::nullopt},
        {"AT+CPIN?", "+CPIN", Form::Read}, {"+CMGS=", "+CMGS", Form::Set},
        {"+CGSN=?", "+CGSN", Form::Test},  {"AT", "", std::nullopt},
        {"E", "E", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CommandKey key = parseCommandKey(c.text);
        EXPECT_EQ(key.name, c.name);
        EXPECT_EQ(key.form, c.form);
    }
}

TEST(LineEngine, CutsLinesAndBodiesAndBoundsThem)
{
    LineEngine engine;
    // Feeds one byte at a time and keeps the events that come back; most bytes produce none. The
    // engine is captured by reference, so its mode carries over from one call to the next.
    auto feedAll = [&](std::string_view bytes) {
        std::vector<LineEngine::Event> events;
        for (char c : bytes)
            if (auto ev = engine.feed(c))
                events.push_back(*ev);
        return events;
    };
    using Kind = LineEngine::Event::Kind;

    // The leading line feed is ignored, the backspace removes the X, and the carriage return ends
    // the line. The line feed after it must not produce a second, empty line, hence exactly one
    // event.
    auto events = feedAll("\nATX\bI\r\n");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Line);
    EXPECT_EQ(events[0].text, "ATI");

    // In a body, CR and LF are ordinary text and only 0x1a completes it; the terminator is not
    // part of the text. The engine then leaves body mode by itself.
    engine.expectBody();
    events = feedAll("0011\r\n00\x1a");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Body);
    EXPECT_EQ(events[0].text, "0011\r\n00");
    EXPECT_FALSE(engine.inBody());

    // ESC drops the body. The next input is cut into lines again without any further call, which
    // the following block relies on.
    engine.expectBody();
    events = feedAll("abc\x1b");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::BodyCancelled);

    // An overlong line gives one Overflow event, not one for each extra byte, and its remainder is
    // not taken for a command: the AT after the carriage return arrives as a line of its own.
    events = feedAll(std::string(LineEngine::kMaxLine + 10, 'A') + "\rAT\r");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Kind::Overflow);
    EXPECT_EQ(events[1].kind, Kind::Line);
    EXPECT_EQ(events[1].text, "AT");
}

TEST(SplitArgs, HonoursQuotes)
{
    // Quotes are stripped and protect the comma inside them, and the gap between two commas stays
    // as an empty argument so that later positions do not shift. Empty input gives no arguments,
    // not one empty one.
    EXPECT_EQ(splitArgs("1,\"a,b\",,3"), (std::vector<std::string>{"1", "a,b", "", "3"}));
    EXPECT_TRUE(splitArgs("").empty());
}

TEST(Profile, DefaultsGiveAStandardModemOnAt0)
{
    Profile profile;
    EXPECT_EQ(profile.family(), "standard");
    EXPECT_EQ(profile.ports(),
              (std::vector<PortId>{{Role::At, 0}, {Role::Modem, 1}, {Role::Diag, 2}}));
    EXPECT_FALSE(profile.get("identity.imei").empty());
}

TEST(Profile, FileValuesOverrideDefaultsAndPortsReplaceThem)
{
    // Section names and the family ignore case, and blanks around a value are trimmed while those
    // inside stay. The "\\n" is a backslash and an n in the profile text, which becomes a break
    // between two ATI lines.
    Profile profile = Profile::parse("# test modem\n"
                                     "[Device]\n"
                                     "family = LTE\n"
                                     "[ports]\n"
                                     "at = 2, 5\n"
                                     "voice=4\n"
                                     "[identity]\n"
                                     "  model =  X 200  \n"
                                     "ati = Line one\\nLine two\n");
    EXPECT_EQ(profile.family(), "lte");
    // Naming any port drops the whole default list: Modem 1 and Diag 2 are gone although the file
    // does not mention them.
    EXPECT_EQ(profile.ports(), (std::vector<PortId>{{Role::At, 2}, {Role::At, 5}, {Role::Voice, 4}}));
    EXPECT_EQ(profile.get("identity.model"), "X 200");
    // A key missing from a section that is present still falls back to its default.
    EXPECT_EQ(profile.get("identity.manufacturer"), Profile().get("identity.manufacturer"));

    ModemState state = ModemState::fromProfile(profile);
    EXPECT_EQ(state.identity.ati, (std::vector<std::string>{"Line one", "Line two"}));
}

TEST(Profile, UssdSectionAddsCodesOverTheBuiltInNetwork)
{
    // Text after "=" becomes the answer, except "!silent", which marks a code that gets none.
    const UssdState ussd = UssdState::fromProfile(
        Profile::parse("[ussd]\n*282# = Your number is: 0712\n*999# = now answers\n*555# = !silent\n"));
    ASSERT_EQ(ussd.services.count("*282#"), 1u);
    EXPECT_EQ(ussd.services.at("*282#").text, "Your number is: 0712");
    EXPECT_EQ(ussd.services.at("*282#").status, 0);
    EXPECT_FALSE(ussd.services.at("*282#").silent);
    EXPECT_FALSE(ussd.services.at("*999#").silent) << "a profile replaces a built-in code";
    EXPECT_TRUE(ussd.services.at("*555#").silent);
    EXPECT_EQ(ussd.services.at("*100#").text, "Balance: 12.34 EUR") << "built-in codes stay";
}

TEST(Profile, RejectsMalformedFilesWithTheLine)
{
    // In order: an unclosed section header, a key before any section, a line without "=", an
    // unknown port role, a port that is not a number, the same port twice, and a port number out
    // of range.
    const char* bad[] = {
        "[identity\nmodel=x\n",
        "model=x\n",
        "[identity]\nmodel\n",
        "[ports]\nserial=1\n",
        "[ports]\nat=one\n",
        "[ports]\nat=1, 1\n",
        "[ports]\nat=100\n",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Profile::parse(text), ProfileError);
    }
    EXPECT_THROW(Profile::load("/nonexistent/profile.ini"), ProfileError);
    try {
        // Blank lines count towards the reported number: [a] is 1, k=v is 2, the empty line is 3
        // and "broken" is 4.
        Profile::parse("[a]\nk=v\n\nbroken\n");
        // Reached only when nothing was thrown; without it the test would then pass unnoticed.
        FAIL();
    } catch (const ProfileError& e) {
        EXPECT_NE(std::string(e.what()).find("line 4"), std::string::npos);
    }
}

TEST(Profile, ShippedProfilesLoadAndNameTheirFamily)
{
    for (const char* family : {"standard", "lte", "icera", "cdma"}) {
        SCOPED_TRACE(family);
        Profile profile = Profile::load(std::string(MODEMSIM_PROFILE_DIR "/") + family + ".ini");
        EXPECT_EQ(profile.family(), family);
        // Comparing the first entry makes the order of the ports part of what is checked, not just
        // their presence.
        EXPECT_EQ(profile.ports().front(), (PortId{Role::At, 0}));
        Registry registry;
        EXPECT_NO_THROW(registerFamily(registry, profile.family()));
    }
}

TEST(Registry, EveryFamilyAnswersTheGeneralCommandsAndUnknownOnesAreRefused)
{
    Registry registry;
    EXPECT_THROW(registerFamily(registry, "analog"), ProfileError);
    for (const char* family : {"standard", "lte", "icera", "cdma"}) {
        // A fresh registry for each family, so that a handler registered by one cannot satisfy the
        // check for the next.
        Registry r;
        registerFamily(r, family);
        EXPECT_NE(r.find("+CGMI", Form::Execute), nullptr) << family;
    }
}

TEST(Control, ParsesTheStdinLanguage)
{
    using Verb = ControlCommand::Verb;
    std::string error;

    // Without an "@port" part the port stays empty, which differs from naming the first port.
    auto urc = parseControl("urc +CREG: 1", error);
    ASSERT_TRUE(urc);
    EXPECT_EQ(urc->verb, Verb::Urc);
    EXPECT_EQ(urc->text, "+CREG: 1");
    EXPECT_FALSE(urc->port);

    // The port is written as its link name: the role before "ttyUSB" and the number after it.
    auto onModem = parseControl("urc@modemttyUSB1 RING", error);
    ASSERT_TRUE(onModem);
    EXPECT_EQ(onModem->port, (PortId{Role::Modem, 1}));

    // The parser sees backslash escapes as typed and decodes them to five bytes: CR, LF, A, 0x1a
    // and one backslash.
    auto raw = parseControl("raw \\r\\nA\\x1a\\\\", error);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->text, std::string("\r\nA\x1a\\"));

    // The last word is the number of milliseconds and what precedes it is the command key.
    auto delay = parseControl("delay AT+CGMI 250", error);
    ASSERT_TRUE(delay);
    EXPECT_EQ(delay->text, "AT+CGMI");
    EXPECT_EQ(delay->number, 250);

    // The verb ignores case and surrounding blanks.
    auto quit = parseControl("  QUIT ", error);
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->verb, Verb::Quit);

    // The network changes the GUI's end-to-end tests make.
    auto roaming = parseControl("register 5", error);
    ASSERT_TRUE(roaming);
    EXPECT_EQ(roaming->verb, Verb::Register);
    EXPECT_EQ(roaming->number, 5);
    auto signal = parseControl("signal 31", error);
    ASSERT_TRUE(signal);
    EXPECT_EQ(signal->verb, Verb::Signal);
    EXPECT_EQ(signal->number, 31);
    // The name is the whole rest of the line, spaces included.
    auto name = parseControl("operator Far Away Net", error);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->verb, Verb::Operator);
    EXPECT_EQ(name->text, "Far Away Net");

    // Messages arriving from the network and the stores as the tests read them.
    struct MessageCase {
        const char* line;
        Verb verb;
        const char* text;
    };
    // Hex digits and store names are normalised to upper case, and verbs without an argument leave
    // the text empty. The list type is spelled out because nested braces alone cannot be deduced
    // in a range-for.
    for (const auto& [line, verb, text] : std::initializer_list<MessageCase>{
             {"sms 00040b914151ff", Verb::Sms, "00040B914151FF"},
             {"cbm 0011aa", Verb::Cbm, "0011AA"},
             {"sent", Verb::Sent, ""},
             {"store sr", Verb::Store, "SR"},
             {"store SM", Verb::Store, "SM"},
             // calls as the far end makes them
             {"ring +4917012345", Verb::Ring, "+4917012345"},
             {"ring 030111", Verb::Ring, "030111"},
             {"answer", Verb::Answer, ""},
             {"hangup", Verb::Hangup, ""},
             {"voice", Verb::Voice, ""},
             {"videocall +4917012345", Verb::VideoCall, "+4917012345"},
             {"videohangup", Verb::VideoHangUp, ""},
             {"fail +CUSD", Verb::Fail, "+CUSD"},
             {"silent", Verb::Silent, ""},
             {"speak", Verb::Speak, ""},
             {"break", Verb::Break, ""}}) {
        auto parsed = parseControl(line, error);
        ASSERT_TRUE(parsed) << line << ": " << error;
        EXPECT_EQ(parsed->verb, verb) << line;
        EXPECT_EQ(parsed->text, text) << line;
    }

    // Among these are values just past the limits (register 6 and signal 32, where 5 and 31 are
    // accepted above), hex with an odd digit count or a wrong digit, incomplete escapes, and extra
    // words after verbs that take none.
    for (const char* bad : {"dance", "urc", "raw \\q", "raw \\x4", "chunk -1", "delay 5", "delay +CGMI x",
                            "unplug now", "urc@serial0 RING", "register 6", "register", "signal 32", "signal x",
                            "operator", "sms", "sms 0G", "sms 123", "cbm", "sent now", "store", "store XX", "ring",
                            "ring +", "ring 12a", "ring 1\"2", "answer now", "hangup 1", "voice 2",
                            "videocall", "videohangup now", "fail", "silent now", "speak up", "break now"}) {
        // Cleared first, so that a message left by the previous case cannot pass for this one's.
        error.clear();
        EXPECT_FALSE(parseControl(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(VoiceSignal, FramesHoldTwentyMillisecondsThatDoNotRepeat)
{
    VoiceSignal signal;
    const std::string a = signal.nextFrame(VoiceStream::Coding::MuLaw);
    const std::string b = signal.nextFrame(VoiceStream::Coding::MuLaw);
    // At 8000 samples a second, 20 ms is 160 samples: 160 bytes with one byte each in mu-law, 320
    // with two bytes each in PCM.
    EXPECT_EQ(a.size(), 160u);
    // Successive frames differ, so a test can tell a lost or repeated frame from a good one.
    EXPECT_NE(a, b);
    EXPECT_EQ(signal.nextFrame(VoiceStream::Coding::Pcm).size(), 320u);

    // Settings made with set() use the dotted "section.key" names and reach the voice state
    // through fromProfile, as file values do.
    Profile profile;
    profile.set("voice.coding", "pcm");
    profile.set("voice.frame_ms", "2");
    ModemState state = ModemState::fromProfile(profile);
    EXPECT_EQ(state.voice.coding, VoiceStream::Coding::Pcm);
    EXPECT_EQ(state.voice.frameMs, 2);
    EXPECT_EQ(ModemState::fromProfile(Profile()).voice.coding, VoiceStream::Coding::MuLaw);
}

} // namespace

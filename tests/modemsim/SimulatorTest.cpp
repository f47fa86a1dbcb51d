// The simulator over real pseudo-terminals: ports, framing, echo, identity
// answers, prompt and body, and the transcript.
#include "SimFixture.h"

#include <filesystem>
#include <sys/stat.h>

using namespace modemsim;
using namespace simtest;
namespace fs = std::filesystem;

namespace {

TEST_F(SimTest, PortsAppearUnderTheSysrootAndVanishOnStop)
{
    // Without a profile the ports are at 0, modem 1 and diag 2, numbers that other tests here use
    // in their port ids.
    EXPECT_EQ(sim->linkPath(Role::At, 0), root.file("dev/atttyUSB0"));
    for (const char* name : {"dev/atttyUSB0", "dev/modemttyUSB1", "dev/diagttyUSB2"}) {
        struct stat st {};
        // stat follows the link, so the character device found is the terminal behind it and not
        // the link.
        ASSERT_EQ(::stat(root.file(name).c_str(), &st), 0) << name;
        EXPECT_TRUE(S_ISCHR(st.st_mode)) << name;
    }
    EXPECT_FALSE(present(root.file("dev/extatttyUSB0")));
    // The client goes first, so that no one holds the port when the simulator stops.
    at.reset();
    sim->stop();
    EXPECT_TRUE(fs::is_empty(root.file("dev")));
}

TEST_F(SimTest, EchoesUntilAte0AndFramesAnswers)
{
    EXPECT_EQ(at->transact("AT"), "AT\r\r\nOK\r\n");
    // The command is matched without regard to case, but the echo returns the bytes as typed.
    EXPECT_EQ(at->transact("at+cgmi"), "at+cgmi\r\r\nPEM Mobile\r\n\r\nOK\r\n");
    // Echo is still on while ATE0 arrives, so this command is echoed itself; in the same way ATE1
    // below is not.
    EXPECT_EQ(at->transact("ATE0"), "ATE0\r\r\nOK\r\n");
    EXPECT_EQ(at->transact("AT"), "\r\nOK\r\n");
    EXPECT_EQ(at->transact("ATE1"), "\r\nOK\r\n");
    EXPECT_EQ(at->transact("AT"), "AT\r\r\nOK\r\n");
}

TEST_F(SimTest, AnswersIdentityCommandsInTheirStandardFormats)
{
    echoOff();
    struct Case {
        const char* command;
        const char* answer;
    };
    // Each information line has its own \r\n before and after, so two lines in a row have an empty
    // one between them. Commands joined by a semicolon share one final OK, as the last case shows.
    const Case cases[] = {
        {"AT+CGMI", "\r\nPEM Mobile\r\n\r\nOK\r\n"},
        {"AT+GMI", "\r\nPEM Mobile\r\n\r\nOK\r\n"},
        {"AT+CGMM", "\r\nPM100\r\n\r\nOK\r\n"},
        {"AT+CGMR", "\r\nPM100_V1.0.0B01\r\n\r\nOK\r\n"},
        {"AT+CGSN", "\r\n356938035643809\r\n\r\nOK\r\n"},
        {"AT+CGSN=1", "\r\n+CGSN: \"356938035643809\"\r\n\r\nOK\r\n"},
        {"AT+CGMI=?", "\r\nOK\r\n"},
        {"ATI",
         "\r\nManufacturer: PEM Mobile\r\n\r\nModel: PM100\r\n\r\nRevision: PM100_V1.0.0B01\r\n"
         "\r\nIMEI: 356938035643809\r\n\r\n+GCAP: +CGSM,+DS,+ES\r\n\r\nOK\r\n"},
        {"AT+CGMI;+CGMM", "\r\nPEM Mobile\r\n\r\nPM100\r\n\r\nOK\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(at->transact(c.command), c.answer) << c.command;
}

TEST_F(SimTest, UnknownOrMalformedCommandsAnswerError)
{
    echoOff();
    // In turn: a name nobody handles, a form the command does not have, a value out of range, and
    // a prefix with no name.
    for (const char* command : {"AT+NOSUCH", "AT+CGMI?", "ATE7", "AT+"})
        EXPECT_EQ(at->transact(command, "ERROR\r\n"), "\r\nERROR\r\n") << command;
    // A failing command ends its line: what came before it stands, what follows is not run.
    EXPECT_EQ(at->transact("AT+CGMI;+NOSUCH;+CGMM", "ERROR\r\n"), "\r\nPEM Mobile\r\n\r\nERROR\r\n");
    // Text that is no command is ignored; the next command is answered normally.
    at->send("hello\r");
    // Any answer to "hello" would stand in front of this one and break the comparison.
    EXPECT_EQ(at->transact("AT"), "\r\nOK\r\n");
}

TEST_F(SimTest, ProfileIdentityIsAnswered)
{
    // The client and then the fixture's simulator are released before a second simulator starts on
    // the same root.
    at.reset();
    sim.reset();
    // The \\n reaches the parser as a backslash and an n, since a real line break would end the
    // value. The ATI answer shows it turned into two lines.
    Profile profile = Profile::parse("[ports]\nat=3\n[identity]\nmodel=Z9\nati=Z9 modem\\nrev 7\n");
    sim = std::make_unique<Simulator>(root.path(), profile);
    sim->start();
    ASSERT_EQ(sim->linkPath(Role::At), root.file("dev/atttyUSB3"));
    at = std::make_unique<PortClient>(sim->linkPath(Role::At));
    echoOff();
    EXPECT_EQ(at->transact("AT+CGMM"), "\r\nZ9\r\n\r\nOK\r\n");
    EXPECT_EQ(at->transact("ATI"), "\r\nZ9 modem\r\n\r\nrev 7\r\n\r\nOK\r\n");
}

TEST_F(SimTest, HandlersAnswerWithErrorResultsAndCustomFinals)
{
    echoOff();
    // A handler is registered for a name and a form: Read is the command with "?", Set the one
    // with "=", Execute the bare one.
    sim->setHandler("+CPIN", Form::Read, [](ModemState&, const Request&) { return Reply::cme("SIM PIN required"); });
    sim->setHandler("+CMGR", Form::Set, [](ModemState&, const Request& r) {
        return r.args == "1" ? Reply::cms(321) : Reply::ok({"+CMGR: 0,,22", "0011"});
    });
    // The dial string follows D directly, with no "=", and still arrives in args: ATD*99# gives
    // "*99#".
    sim->setHandler("D", Form::Execute, [](ModemState&, const Request& r) {
        return r.args == "*99#" ? Reply::text("CONNECT") : Reply::text("NO CARRIER");
    });
    // These results do not end in OK, so the text to read up to is passed along.
    EXPECT_EQ(at->transact("AT+CPIN?", "required\r\n"), "\r\n+CME ERROR: SIM PIN required\r\n");
    EXPECT_EQ(at->transact("AT+CMGR=1", "321\r\n"), "\r\n+CMS ERROR: 321\r\n");
    EXPECT_EQ(at->transact("AT+CMGR=2"), "\r\n+CMGR: 0,,22\r\n\r\n0011\r\n\r\nOK\r\n");
    EXPECT_EQ(at->transact("ATD*99#", "CONNECT\r\n"), "\r\nCONNECT\r\n");
}

TEST_F(SimTest, RefusedCommandsChangeNothingAndAnswerAgainAfterwards)
{
    echoOff();
    // The two refusals are used up by matching commands only. The first write is refused, the read
    // in between is answered normally, the second write is refused, and the third one stores the
    // entry that the last read returns.
    sim->failNext("+CPBW=", 2, "+CME ERROR: memory failure");
    EXPECT_EQ(at->transact("AT+CPBW=1,\"111\",129,\"A\"", "failure\r\n"), "\r\n+CME ERROR: memory failure\r\n");
    EXPECT_EQ(at->transact("AT+CPBR=1", "OK\r\n"), "\r\nOK\r\n") << "the refused write stored nothing";
    EXPECT_EQ(at->transact("AT+CPBW=1,\"111\",129,\"A\"", "failure\r\n"), "\r\n+CME ERROR: memory failure\r\n");
    EXPECT_EQ(at->transact("AT+CPBW=1,\"111\",129,\"A\"", "OK\r\n"), "\r\nOK\r\n");
    EXPECT_EQ(at->transact("AT+CPBR=1", "OK\r\n"), "\r\n+CPBR: 1,\"111\",129,\"A\"\r\n\r\nOK\r\n");
}

class PromptTest : public SimTest {
protected:
    void SetUp() override
    {
        // The base SetUp creates the simulator, so it has to run before a handler can be set.
        SimTest::SetUp();
        // A message command in the shape of AT+CMGS: prompt, then the PDU body.
        sim->setHandler("+CMGS", Form::Set, [this](ModemState&, const Request&) {
            // The inner function runs once the body is complete and gets the original request, so
            // req.args is still the "3" of AT+CMGS=3. Both functions hold this; TearDown destroys
            // the simulator while the fixture is still alive.
            return Reply::prompt([this](ModemState&, const Request& req, const std::string& body) {
                ++sends;
                return Reply::ok({"+CMGS: " + std::to_string(body.size()) + "," + req.args});
            });
        });
        echoOff();
    }
    // Counts the bodies handed to the handler, so a cancelled prompt leaves it at 0.
    int sends = 0;
};

TEST_F(PromptTest, BodyEndedByCtrlZIsAnswered)
{
    EXPECT_EQ(at->transact("AT+CMGS=3", "> "), "\r\n> ");
    at->send("00112233\x1a");
    // The 8 is the number of characters in "00112233", without the Ctrl-Z; the 3 is the command's
    // argument.
    EXPECT_EQ(at->readUntil("OK\r\n"), "\r\n+CMGS: 8,3\r\n\r\nOK\r\n");
    EXPECT_EQ(sim->bodies(), std::vector<std::string>{"00112233"});
    EXPECT_EQ(sends, 1);
    // Back in command mode.
    EXPECT_EQ(at->transact("AT"), "\r\nOK\r\n");
}

TEST_F(PromptTest, EscCancelsTheBody)
{
    EXPECT_EQ(at->transact("AT+CMGS=3", "> "), "\r\n> ");
    at->send("0011\x1b");
    // Esc ends the prompt with a bare OK, and the handler is not called.
    EXPECT_EQ(at->readUntil("OK\r\n"), "\r\nOK\r\n");
    EXPECT_EQ(sends, 0);
    // The dropped "0011" must not turn up in front of the next command.
    EXPECT_EQ(at->transact("AT+CGMM"), "\r\nPM100\r\n\r\nOK\r\n");
}

TEST_F(PromptTest, BodyInTheSameWriteAsTheCommandIsTaken)
{
    // The bytes after the carriage return are already there when the prompt is issued. They must
    // be taken as the body and not parsed as a command.
    at->send("AT+CMGS=3\r0011\x1a");
    EXPECT_EQ(at->readUntil("OK\r\n"), "\r\n> \r\n+CMGS: 4,3\r\n\r\nOK\r\n");
}

TEST_F(SimTest, TranscriptRecordsExactTraffic)
{
    at->send("ATE0\r");
    // The \n after the first \r makes no command of its own, yet it is kept in the received bytes
    // compared below.
    at->send("AT+CGMI\r\nAT+CGMM\r");
    ASSERT_TRUE(sim->waitForCommands(3));
    EXPECT_EQ(sim->commands(), (std::vector<std::string>{"ATE0", "AT+CGMI", "AT+CGMM"}));
    EXPECT_EQ(sim->commands(kAt0), sim->commands());
    EXPECT_TRUE(sim->commands({Role::Modem, 1}).empty());
    // A command can be on record before its answer is fully written, so the test waits for the
    // last answer before it compares the whole output.
    ASSERT_TRUE(sim->waitForSent(kAt0, "PM100\r\n\r\nOK\r\n"));
    EXPECT_EQ(sim->received(kAt0), "ATE0\rAT+CGMI\r\nAT+CGMM\r");
    EXPECT_EQ(sim->sent(kAt0), "ATE0\r\r\nOK\r\n\r\nPEM Mobile\r\n\r\nOK\r\n\r\nPM100\r\n\r\nOK\r\n");
    // No fourth command was sent, so this wait runs out and returns false; 1 ms keeps that short.
    EXPECT_FALSE(sim->waitForCommands(4, std::chrono::milliseconds(1)));

    sim->clearTranscript();
    EXPECT_TRUE(sim->commands().empty());
    EXPECT_EQ(sim->received(kAt0), "");
}

TEST_F(SimTest, EveryAtPortHasItsOwnInterpreter)
{
    PortClient modem(sim->linkPath(Role::Modem));
    PortClient diag(sim->linkPath(Role::Diag));
    ASSERT_TRUE(modem.isOpen() && diag.isOpen());
    echoOff();
    // The modem port still echoes: ATE0 on the at port is that port's setting.
    EXPECT_EQ(modem.transact("ATZ"), "ATZ\r\r\nOK\r\n");
    EXPECT_EQ(sim->commands({Role::Modem, 1}), std::vector<std::string>{"ATZ"});

    // The diag port takes bytes without answering them as AT commands.
    const std::string frame("\x7e\x01\x00\x7e", 4);
    // The frame contains a zero byte, which is why it is built with an explicit length of 4.
    diag.send(frame);
    sim->injectRaw({Role::Diag, 2}, "\x7e");
    EXPECT_EQ(diag.readUntil("\x7e"), "\x7e");
    ASSERT_TRUE(sim->waitForReceived({Role::Diag, 2}, frame));
    EXPECT_EQ(sim->received({Role::Diag, 2}), frame);
    // The injected byte is all that was sent: the frame was neither echoed nor answered.
    EXPECT_EQ(sim->sent({Role::Diag, 2}), "\x7e");
}

TEST_F(SimTest, HandlersReachOtherPortsAfterTheirAnswer)
{
    echoOff();
    PortClient modem(sim->linkPath(Role::Modem));
    // The lines in after follow the answer on the port that asked; notices go to the port of the
    // role they name.
    sim->setHandler("D", Form::Execute, [](ModemState&, const Request&) {
        Reply reply = Reply::text("CONNECT 7200000");
        reply.after = {"+DATA: on modem"};
        reply.notices = {{Role::At, "+CON_STATUS: 1"}};
        return reply;
    });
    // Echo was turned off on the AT port alone, so the modem port's text starts with the echoed
    // command.
    EXPECT_EQ(modem.transact("ATD*99#", "modem\r\n"), "ATD*99#\r\r\nCONNECT 7200000\r\n\r\n+DATA: on modem\r\n");
    EXPECT_EQ(at->readUntil("1\r\n"), "\r\n+CON_STATUS: 1\r\n");
}

TEST_F(SimTest, PortSurvivesTheClientClosingAndReopening)
{
    echoOff();
    for (int round = 0; round < 3; ++round) {
        at = std::make_unique<PortClient>(sim->linkPath(Role::At));
        ASSERT_TRUE(at->isOpen());
        // The answer comes without echo in every round, so ATE0 outlives the client that sent it:
        // the setting belongs to the port.
        EXPECT_EQ(at->transact("AT+CGMM"), "\r\nPM100\r\n\r\nOK\r\n") << round;
        at.reset();
    }
    // An unsolicited result sent while nobody has the port open waits for the next reader.
    sim->injectUnsolicited("+CREG: 1");
    at = std::make_unique<PortClient>(sim->linkPath(Role::At));
    EXPECT_EQ(at->readUntil("+CREG: 1\r\n"), "\r\n+CREG: 1\r\n");
}

} // namespace

namespace {

using NoSimTest = pemtest::TempRootTest;

TEST_F(NoSimTest, VoicePortStreamsTheFarEndAndRecordsTheNearEnd)
{
    Profile profile = Profile::parse("[ports]\nat=0\nvoice=3\n[voice]\ncoding=pcm\nframe_ms=1\n");
    Simulator sim(root.path(), profile);
    sim.start();
    const PortId voice{Role::Voice, 3};
    PortClient client(sim.linkPath(voice));
    ASSERT_TRUE(client.isOpen());
    // Three PCM frames reach the reader exactly as the transcript has them.
    const std::string heard = client.readAtLeast(3 * 320);
    // An ASSERT, because a short read would make the prefix comparison below prove too little.
    ASSERT_GE(heard.size(), 3 * 320u);
    // The stream goes on after the read, so the transcript may be longer; it is cut to what the
    // client heard.
    EXPECT_EQ(sim.sent(voice).substr(0, heard.size()), heard);

    client.send("near end");
    EXPECT_TRUE(sim.waitForReceived(voice, "near end"));
    EXPECT_TRUE(sim.commands().empty()) << "audio is no command";
}

TEST_F(NoSimTest, StaleLinksAreReplacedButForeignFilesAreLeftAlone)
{
    fs::create_directories(root.file("dev"));
    fs::create_symlink("/dev/pts/9999", root.file("dev/atttyUSB0")); // left by a killed run
    {
        // The inner block lets the destructor take the link away without a call to stop(), which
        // the check after it relies on.
        Simulator sim(root.path());
        sim.start();
        PortClient at(sim.linkPath(Role::At));
        EXPECT_EQ(at.transact("AT"), "AT\r\r\nOK\r\n");
    }
    EXPECT_FALSE(present(root.file("dev/atttyUSB0")));

    // A regular file under the second port's name makes start() fail after the AT port is already
    // up, so the clean-up of a half-finished start is covered too.
    root.write("dev/modemttyUSB1", "a real device, say");
    Simulator sim(root.path());
    EXPECT_THROW(sim.start(), std::system_error);
    EXPECT_FALSE(sim.running());
    EXPECT_EQ(root.read("dev/modemttyUSB1"), "a real device, say");
    EXPECT_FALSE(present(root.file("dev/atttyUSB0"))); // the ports opened before were undone
}

} // namespace

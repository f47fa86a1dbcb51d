// pem-modemsim as a program: profile file, ports under --root, control
// commands on standard input, clean end on quit, end of input or SIGTERM.
#include "PortClient.h"
#include "Program.h"
#include "TempRoot.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using simtest::PortClient;
using simtest::Program;

// The numbers in the profile reappear in the link names: at=4 becomes dev/atttyUSB4 and voice=1
// becomes dev/voicettyUSB1. A change in launch() therefore means a change in every path the tests
// open.
class ProgramTest : public pemtest::TempRootTest {
protected:
    // Starts the program with a profile of an at port 4 and a voice port 1.
    std::unique_ptr<Program> launch(const std::string& more = {})
    {
        // The extra text lands after the [identity] section, so it has to start with a section
        // header of its own, as "[calls]\nanswer=off\n" does.
        root.write("modem.ini", "[ports]\nat=4\nvoice=1\n[identity]\nmanufacturer=Demo Maker\n" + more);
        auto program = std::make_unique<Program>(
            PEM_MODEMSIM_PROGRAM, std::vector<std::string>{"--root", root.path(), "--profile", root.file("modem.ini")});
        EXPECT_TRUE(program->started());
        // The start-up lines are read here, in order, so that the next line() in a test is the
        // reply to its first command. The checks are EXPECT because ASSERT needs a function that
        // returns void.
        EXPECT_EQ(program->line(), "port " + root.file("dev/atttyUSB4"));
        EXPECT_EQ(program->line(), "port " + root.file("dev/voicettyUSB1"));
        EXPECT_EQ(program->line(), "ready");
        return program;
    }
};

TEST_F(ProgramTest, ServesAProfileAndFollowsStdinCommands)
{
    auto program = launch();
    {
        // The inner block ends this client before the replug; the one further down opens the new
        // link afresh.
        PortClient at(root.file("dev/atttyUSB4"));
        ASSERT_TRUE(at.isOpen());
        // The echo is the command with its carriage return, and the answer opens with \r\n, which
        // gives the \r\r\n in the middle.
        EXPECT_EQ(at.transact("AT+CGMI"), "AT+CGMI\r\r\nDemo Maker\r\n\r\nOK\r\n");

        program->say("urc +CREG: 1,\"00C3\",\"0010\"");
        EXPECT_EQ(program->line(), "ok");
        EXPECT_EQ(at.readUntil("\"0010\"\r\n"), "\r\n+CREG: 1,\"00C3\",\"0010\"\r\n");

        program->say("frobnicate");
        // rfind with position 0 can match at the very start only, so this tests the prefix and
        // leaves the wording after it free.
        EXPECT_EQ(program->line().rfind("error: ", 0), 0u);

        program->say("commands");
        EXPECT_EQ(program->line(), "command AT+CGMI");
        EXPECT_EQ(program->line(), "ok");

        program->say("unplug");
        EXPECT_EQ(program->line(), "ok");
        // The "ok" has been read by now, so the unplug is done and the link can be checked without
        // waiting.
        EXPECT_FALSE(simtest::present(root.file("dev/atttyUSB4")));
        EXPECT_TRUE(at.waitForHangup());
    }
    program->say("replug");
    EXPECT_EQ(program->line(), "ok");
    PortClient at(root.file("dev/atttyUSB4"));
    ASSERT_TRUE(at.isOpen());
    EXPECT_EQ(at.transact("AT"), "AT\r\r\nOK\r\n");

    program->say("quit");
    EXPECT_EQ(program->line(), "ok");
    // wait() returns after the process has ended, so the links checked next are what it left
    // behind.
    EXPECT_EQ(program->wait(), 0);
    EXPECT_FALSE(simtest::present(root.file("dev/atttyUSB4")));
    EXPECT_FALSE(simtest::present(root.file("dev/voicettyUSB1")));
}

TEST_F(ProgramTest, DeliversMessagesAndListsStoresAndSentPdus)
{
    // "Hi" from +4915112345678, no service centre
    const std::string deliver = "00040D91945111325476F800006221310100000002C834";
    auto program = launch();
    PortClient at(root.file("dev/atttyUSB4"));
    ASSERT_TRUE(at.isOpen());
    EXPECT_EQ(at.transact("AT+CMGF=0"), "AT+CMGF=0\r\r\nOK\r\n");

    program->say("sms " + deliver);
    EXPECT_EQ(program->line(), "ok");
    EXPECT_NE(at.readUntil("+CMTI: \"SM\",1\r\n").find("+CMTI: \"SM\",1"), std::string::npos);
    program->say("store SM");
    // The index 1 is the one the +CMTI notice gave.
    EXPECT_EQ(program->line(), "stored 1 0 " + deliver);
    EXPECT_EQ(program->line(), "ok");
    program->say("store sr");
    // A store with nothing in it lists no lines, just the closing ok.
    EXPECT_EQ(program->line(), "ok");

    // a submit of "Hi" to +49151125327 goes out and is listed as sent
    const std::string submit = "0001000B919451115223F7000002C834";
    // The length leaves out the leading service-centre octet: the PDU is 32 hex digits, 16 octets,
    // and 16 - 1 = 15.
    at.send("AT+CMGS=15\r");
    EXPECT_NE(at.readUntil("> ").find("> "), std::string::npos);
    at.take();
    at.send(submit + "\x1a");
    EXPECT_NE(at.readUntil("\r\nOK\r\n").find("+CMGS: 0"), std::string::npos);
    program->say("sent");
    EXPECT_EQ(program->line(), "sent " + submit);
    EXPECT_EQ(program->line(), "ok");

    // a full store loses the message, and says so
    for (int i = 0; i < 40; ++i) {
        // Fills the store without knowing its size; the bound of 40 keeps the loop finite. The
        // message after it must be refused again, which shows that the store stays full.
        program->say("sms " + deliver);
        if (program->line() != "ok")
            break;
    }
    program->say("sms " + deliver);
    EXPECT_EQ(program->line().rfind("error: ", 0), 0u);
    program->say("quit");
    EXPECT_EQ(program->line(), "ok");
}

TEST_F(ProgramTest, TheFarEndRingsAnswersAndHangsUpAndVoiceBytesAreCounted)
{
    // With answering off, the outgoing call below stays in the alerting state until the test says
    // "answer".
    auto program = launch("[calls]\nanswer=off\n");
    PortClient at(root.file("dev/atttyUSB4"));
    ASSERT_TRUE(at.isOpen());

    program->say("ring +4917012345");
    EXPECT_EQ(program->line(), "ok");
    EXPECT_EQ(at.readUntil("0\r\n"), "\r\nRING\r\n\r\n+CLIP: \"+4917012345\",145,,,,0\r\n");
    at.take();
    program->say("hangup");
    EXPECT_EQ(program->line(), "ok");
    EXPECT_EQ(at.readUntil("STOPRING\r\n"), "\r\nSTOPRING\r\n") << "the caller gave up";
    at.take();

    // an outgoing call that alerts until the far end answers
    at.send("AT\r");
    // A plain AT round trip first, so that the comparison after dialling starts at the echo of
    // ATD.
    at.readUntil("OK\r\n");
    at.take();
    at.send("ATD030111;\r");
    EXPECT_EQ(at.readUntil("RINGBACK\r\n"), "ATD030111;\r\r\nOK\r\n\r\nRINGBACK\r\n");
    at.take();
    program->say("answer");
    EXPECT_EQ(program->line(), "ok");
    EXPECT_NE(at.readUntil("VOICE CONNECT\r\n").find("VOICE CONNECT"), std::string::npos);

    // the voice port counts what the computer sent and what it streamed
    PortClient voice(root.file("dev/voicettyUSB1"));
    ASSERT_TRUE(voice.isOpen());
    voice.send(std::string(320, '\x55'));
    voice.readAtLeast(320);
    std::size_t in = 0, out = 0;
    // The program may not have read all 320 bytes yet, so the counters are polled. Each round also
    // reads the "ok", or the next round would take it for the counter line.
    for (int tries = 0; tries < 100 && in < 320; ++tries) {
        program->say("voice");
        const std::string line = program->line();
        ASSERT_EQ(line.rfind("voice ", 0), 0u) << line;
        EXPECT_EQ(program->line(), "ok");
        std::sscanf(line.c_str(), "voice %zu %zu", &in, &out);
    }
    EXPECT_EQ(in, 320u);
    // The port goes on streaming, so this count has a lower bound only, while the incoming one is
    // exact.
    EXPECT_GE(out, 320u);
    program->say("quit");
    EXPECT_EQ(program->line(), "ok");
}

TEST_F(ProgramTest, EndOfInputAndSigtermEndItCleanly)
{
    auto program = launch();
    program->closeInput();
    EXPECT_EQ(program->wait(), 0);
    EXPECT_FALSE(simtest::present(root.file("dev/atttyUSB4")));

    // The second program starts before the assignment destroys the first, which wait() has already
    // reaped.
    program = launch();
    program->signal(SIGTERM);
    // Death by the signal itself would make wait() return -1, so 0 shows that the program caught
    // SIGTERM and exited by itself.
    EXPECT_EQ(program->wait(), 0);
    EXPECT_FALSE(simtest::present(root.file("dev/atttyUSB4")));
}

TEST_F(ProgramTest, BadProfileOrArgumentsFail)
{
    root.write("bad.ini", "[ports]\nprinter=1\n");
    Program badProfile(PEM_MODEMSIM_PROGRAM, {"--root", root.path(), "--profile", root.file("bad.ini")});
    // The two failures have different statuses: 1 for a profile it refuses, 2 for a bad command
    // line.
    EXPECT_EQ(badProfile.wait(), 1);
    Program badArgs(PEM_MODEMSIM_PROGRAM, {"--colour"});
    EXPECT_EQ(badArgs.wait(), 2);
    EXPECT_FALSE(root.exists("dev"));
}

} // namespace

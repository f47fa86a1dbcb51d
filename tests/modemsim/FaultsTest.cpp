// Faults on demand: split output, unsolicited results between and inside
// answers, garbage, silence, delays, and the modem being pulled and returned.
#include "SimFixture.h"

#include <filesystem>
#include <thread>

using namespace modemsim;
using namespace simtest;

namespace {

TEST_F(SimTest, SplitOutputArrivesWholeInSeveralReads)
{
    echoOff();
    for (std::size_t chunk : {1u, 2u, 5u}) {
        SCOPED_TRACE(chunk);
        sim->setChunkSize(chunk);
        const int before = at->reads();
        EXPECT_EQ(at->transact("AT+CGMI"), "\r\nPEM Mobile\r\n\r\nOK\r\n");
        // 20 bytes in pieces of at most 5: the reader cannot get them in one read.
        EXPECT_GE(at->reads() - before, 2);
    }
    sim->setChunkSize(0);
    EXPECT_EQ(at->transact("AT+CGMM"), "\r\nPM100\r\n\r\nOK\r\n");
}

TEST_F(SimTest, UnsolicitedLinesLandBetweenAndInsideAnswers)
{
    echoOff();
    sim->injectUnsolicited("+CMTI: \"SM\",3");
    EXPECT_EQ(at->readUntil("3\r\n"), "\r\n+CMTI: \"SM\",3\r\n");
    at->take();

    sim->injectMidAnswer("ATI", "RING");
    EXPECT_EQ(at->transact("ATI"),
              "\r\nManufacturer: PEM Mobile\r\n\r\nRING\r\n\r\nModel: PM100\r\n\r\nRevision: PM100_V1.0.0B01\r\n"
              "\r\nIMEI: 356938035643809\r\n\r\n+GCAP: +CGSM,+DS,+ES\r\n\r\nOK\r\n");
    // An answer without information lines gets it before its final result; once only.
    sim->injectMidAnswer("AT", "+CREG: 2");
    EXPECT_EQ(at->transact("AT"), "\r\n+CREG: 2\r\n\r\nOK\r\n");
    EXPECT_EQ(at->transact("AT"), "\r\nOK\r\n");
}

TEST_F(SimTest, GarbageGoesInFrontOfTheNextAnswerOnly)
{
    echoOff();
    const std::string garbage("\xff\x00zz", 4);
    sim->injectGarbage(garbage);
    EXPECT_EQ(at->transact("AT+CGMM"), garbage + "\r\nPM100\r\n\r\nOK\r\n");
    EXPECT_EQ(at->transact("AT+CGMM"), "\r\nPM100\r\n\r\nOK\r\n");
}

TEST_F(SimTest, SilencedCommandsAreRecordedButNeverAnswered)
{
    echoOff();
    sim->setNoAnswer("AT+CGMI");
    sim->setNoAnswer("+CGSN?"); // only the read form
    at->send("AT+CGMI\r");
    EXPECT_EQ(at->transact("AT+CGSN"), "\r\n356938035643809\r\n\r\nOK\r\n");
    EXPECT_EQ(sim->commands(), (std::vector<std::string>{"ATE0", "AT+CGMI", "AT+CGSN"}));
    EXPECT_EQ(sim->sent(kAt0).find("PEM Mobile"), std::string::npos);

    sim->clearFaults();
    EXPECT_EQ(at->transact("AT+CGMI"), "\r\nPEM Mobile\r\n\r\nOK\r\n");
}

TEST_F(SimTest, ASilentModemTakesLinesAndSaysNothingUntilItSpeaksAgain)
{
    sim->setSilent();
    at->send("AT+CGMI\r");
    ASSERT_TRUE(sim->waitForCommands(1));
    at->send("AT\r");
    ASSERT_TRUE(sim->waitForCommands(2));
    EXPECT_EQ(sim->commands(), (std::vector<std::string>{"AT+CGMI", "AT"}));
    EXPECT_EQ(sim->sent(kAt0), "") << "no echo, no answer";

    sim->unplug();
    sim->replug();
    at = std::make_unique<PortClient>(sim->linkPath(kAt0));
    at->send("AT\r");
    ASSERT_TRUE(sim->waitForCommands(3));
    EXPECT_EQ(sim->sent(kAt0), "") << "a replug keeps the hang";

    sim->setSilent(false);
    echoOff();
    EXPECT_EQ(at->transact("AT+CGMI"), "\r\nPEM Mobile\r\n\r\nOK\r\n");
}

TEST_F(SimTest, DelayedAnswerStillComesAndOtherPortsKeepWorking)
{
    echoOff();
    sim->setDelay("+CGMM", std::chrono::milliseconds(20));
    EXPECT_EQ(at->transact("AT+CGMM"), "\r\nPM100\r\n\r\nOK\r\n");

    // A long delay on one port holds neither the other ports nor the injector.
    sim->setDelay("+CGMI", std::chrono::hours(1));
    at->send("AT+CGMI\r");
    ASSERT_TRUE(sim->waitForCommands(3));
    PortClient modem(sim->linkPath(Role::Modem));
    EXPECT_EQ(modem.transact("AT"), "AT\r\r\nOK\r\n");
    sim->injectUnsolicited("+CSQ: 20,99");
    EXPECT_EQ(at->readUntil("99\r\n"), "\r\n+CSQ: 20,99\r\n");
}

TEST_F(SimTest, StopEndsAPendingDelay)
{
    sim->setDelay("AT", std::chrono::hours(1));
    at->send("AT\r");
    ASSERT_TRUE(sim->waitForCommands(1));
    sim->stop(); // returns at once instead of after the delay
    EXPECT_FALSE(sim->running());
}

TEST_F(SimTest, UnplugRemovesPortsAndReplugBringsAFreshModem)
{
    echoOff();
    sim->unplug();
    EXPECT_FALSE(sim->plugged());
    EXPECT_FALSE(present(root.file("dev/atttyUSB0")));
    EXPECT_FALSE(present(root.file("dev/modemttyUSB1")));
    EXPECT_TRUE(at->waitForHangup());
    sim->injectUnsolicited("+CREG: 0"); // nowhere to go; dropped

    sim->replug();
    EXPECT_TRUE(sim->plugged());
    EXPECT_TRUE(present(root.file("dev/atttyUSB0")));
    at = std::make_unique<PortClient>(sim->linkPath(Role::At));
    ASSERT_TRUE(at->isOpen());
    // The modem restarted: echo is on again.
    EXPECT_EQ(at->transact("AT"), "AT\r\r\nOK\r\n");
}

// A port that breaks keeps its name: the link stays but its terminal is gone with the
// master end, and the side that held it open reads the hang-up, as with a real pty. A replug puts a new terminal behind the name.
TEST_F(SimTest, ABrokenPortKeepsItsNameButNotItsTerminalUntilReplugged)
{
    echoOff();
    const std::string link = root.file("dev/atttyUSB0");
    const std::string before = std::filesystem::read_symlink(link).string();
    sim->hangUpPorts();
    EXPECT_FALSE(sim->plugged());
    EXPECT_TRUE(present(link)) << "the name stays";
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), before);
    EXPECT_FALSE(std::filesystem::exists(link)) << "the terminal behind it is gone";
    EXPECT_TRUE(at->waitForHangup());

    sim->replug();
    EXPECT_TRUE(sim->plugged());
    at = std::make_unique<PortClient>(sim->linkPath(Role::At));
    ASSERT_TRUE(at->isOpen());
    EXPECT_EQ(at->transact("AT"), "AT\r\r\nOK\r\n");
}

TEST_F(SimTest, InjectionsFromManyThreadsNeverCutALine)
{
    echoOff();
    sim->setChunkSize(3);
    std::string all;
    std::thread reader([&] { all = at->readUntil("+DONE\r\n"); });
    std::vector<std::thread> injectors;
    for (int t = 0; t < 4; ++t)
        injectors.emplace_back([&, t] {
            for (int i = 0; i < 5; ++i)
                sim->injectUnsolicited("+URC: " + std::to_string(t));
        });
    for (auto& thread : injectors)
        thread.join();
    sim->injectUnsolicited("+DONE");
    reader.join();

    std::size_t lines = 0;
    for (std::size_t pos = 0; (pos = all.find("\r\n+URC: ", pos)) != std::string::npos; pos += 9) {
        EXPECT_EQ(all.substr(pos + 9, 2), "\r\n") << all;
        ++lines;
    }
    EXPECT_EQ(lines, 20u);
    EXPECT_EQ(all.size(), 20 * 11 + 9u);
}

} // namespace

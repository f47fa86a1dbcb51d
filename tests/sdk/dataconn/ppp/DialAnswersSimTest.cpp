// The simulated modem's answers to the dial-up commands that chat sends.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "TempRoot.h"
#include "modemsim/Simulator.h"

namespace {

using Answer = modemsim::DialupState::Answer;
// Writes dial commands to the simulator's modem port through its device link and checks the final
// result that comes back. answered() does one round trip, and the tests use withState() to choose
// the network's answer beforehand or to read the dial counters afterwards.
const modemsim::PortId kModemPort{modemsim::Role::Modem, 1};

class DialAnswersSimTest : public pemtest::TempRootTest {
protected:
    void SetUp() override
    {
        sim.start();
        fd = open(sim.linkPath(kModemPort).c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(fd, 0);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when fd can still be negative.
        if (fd >= 0)
            close(fd);
    }

    // Sends the line and waits for the modem to have answered `final`.
    bool answered(const std::string& line, const std::string& final)
    {
        // Without this, the CONNECT of an earlier dial would satisfy the wait for the next one.
        sim.clearTranscript();
        const std::string bytes = line + "\r";
        if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            return false;
        return sim.waitForSent(kModemPort, "\r\n" + final + "\r\n");
    }

    modemsim::Simulator sim{root.path()};
    int fd = -1;
};

TEST_F(DialAnswersSimTest, PacketDataNumbersConnectAsTheStateAsks)
{
    for (const char* number : {"ATD*99#", "ATD*99***1#", "ATDT*98#", "ATD#777"}) {
        EXPECT_TRUE(answered(number, "CONNECT")) << number;
    }
    EXPECT_TRUE(answered("ATH", "OK"));
    sim.withState([](modemsim::ModemState& s) {
        EXPECT_EQ(s.dialup.dials, 4);
        // lastNumber holds what follows ATD without the T or P of the dial mode, so the last of
        // the four dials leaves #777.
        EXPECT_EQ(s.dialup.lastNumber, "#777");
        EXPECT_FALSE(s.dialup.online);
    });

    const struct {
        Answer answer;
        const char* final;
    } outcomes[] = {{Answer::NoCarrier, "NO CARRIER"}, {Answer::Busy, "BUSY"}};
    for (const auto& o : outcomes) {
        sim.withState([&](modemsim::ModemState& s) { s.dialup.answer = o.answer; });
        EXPECT_TRUE(answered("ATD*99#", o.final)) << o.final;
    }
}

TEST_F(DialAnswersSimTest, OtherNumbersAndVoiceCallsAreNotDataCalls)
{
    EXPECT_TRUE(answered("ATD12345", "NO CARRIER"));
    EXPECT_TRUE(answered("ATD*99***x#", "NO CARRIER"));
    EXPECT_TRUE(answered("ATD12345;", "OK")); // a voice call
    sim.withState([](modemsim::ModemState& s) { EXPECT_EQ(s.dialup.dials, 0); });
}

TEST_F(DialAnswersSimTest, ASilentNetworkLeavesTheDialUnanswered)
{
    sim.withState([](modemsim::ModemState& s) { s.dialup.answer = Answer::NoAnswer; });
    ASSERT_TRUE(answered("AT", "OK"));
    // Drops the AT exchange, so that the wait for one command below is met by the dial itself.
    sim.clearTranscript();
    // answered() would wait for a result that never comes, so the dial is written directly; its 7
    // characters and the carriage return make 8 bytes.
    ASSERT_EQ(write(fd, "ATD*99#\r", 8), 8);
    ASSERT_TRUE(sim.waitForCommands(1));
    // The modem stays silent on the dial; the next command still gets its answer.
    EXPECT_TRUE(answered("AT", "OK"));
    EXPECT_EQ(sim.sent(kModemPort).find("CONNECT"), std::string::npos);
}

} // namespace

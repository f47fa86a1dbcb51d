// Whole dial-up sessions: the dial-up object starts the stand-in pppd, which
// runs the real chat program with the SDK's chat script on the simulated
// modem port and brings up ppp0 in the test's own network namespace.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "DialupNetFixture.h"
#include "pem/PemErrors.h"

namespace {

using ppptest::kModemPort;
using ppptest::kSystemOptions;
using Answer = modemsim::DialupState::Answer;

class DialupSessionTest : public ppptest::DialupNetTest {
protected:
    u32 state()
    {
        u32 s = 99;
        Con_GetConnectionState(&s);
        return s;
    }

    bool modemReceived(const std::string& line)
    {
        for (const auto& c : sim.commands(kModemPort))
            if (c == line)
                return true;
        return false;
    }

    // What must hold after every end of a session.
    void expectSessionEnded(pid_t pppd)
    {
        EXPECT_EQ(state(), CONNECTION_STATE_DISCONNECTED);
        EXPECT_EQ(root.read("etc/ppp/options"), kSystemOptions);
        EXPECT_FALSE(root.exists("etc/ppp/ppp0.lnk"));
        EXPECT_FALSE(root.exists("var/run/ppp0.pid"));
        EXPECT_EQ(if_nametoindex("ppp0"), 0u);
        if (pppd > 0) {
            EXPECT_TRUE(kill(pppd, 0) != 0 && errno == ESRCH) << "pppd " << pppd << " is left";
        }
    }

    pid_t pppdPid() { return static_cast<pid_t>(std::atoi(root.read("var/run/ppp0.pid").c_str())); }

    // A datagram out through ppp0, so its counters move.
    void sendThroughLink()
    {
        const int s = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(9);
        inet_pton(AF_INET, "10.64.64.1", &to.sin_addr);
        sendto(s, "ping", 4, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        close(s);
    }
};

TEST_F(DialupSessionTest, ConnectsReadsTheLinkAndDisconnects)
{
    ASSERT_EQ(applyProfile(), PEM_ERROR_SUCCESS);
    // Two sessions: the second needs no new profile, the first one's end
    // restored the system's options and the start installs the SDK's again.
    for (int session = 0; session < 2; ++session) {
        SCOPED_TRACE(session);
        const std::size_t reports = log.states().size();
        ASSERT_EQ(Con_Connect(), PEM_ERROR_SUCCESS);
        ASSERT_TRUE(log.waitForReports(reports + 1));
        ASSERT_EQ(log.states().back(), CONNECTION_STATE_CONNECTED);
        EXPECT_EQ(state(), CONNECTION_STATE_CONNECTED);

        EXPECT_TRUE(modemReceived("AT+CGDCONT=1,\"IP\",\"internet\""));
        EXPECT_TRUE(modemReceived("ATD*99#"));
        EXPECT_NE(root.read("etc/ppp/options"), kSystemOptions);
        EXPECT_EQ(root.read("etc/ppp/resolv.conf"), "nameserver 10.11.12.13\nnameserver 10.11.12.14\n");

        ConnectionBaseInfo info{};
        ASSERT_EQ(Con_GetConnectionBaseInfo(&info), PEM_ERROR_SUCCESS);
        EXPECT_STREQ(info.ipAddress, "10.64.64.64");
        EXPECT_STREQ(info.subNetMask, "255.255.255.255");
        ConnectionNetworkAdapterInfo adapter{};
        ASSERT_EQ(Con_GetConnectionNetworkAdapterInfo(&adapter), PEM_ERROR_SUCCESS);
        EXPECT_STREQ(adapter.adapterName, "pppd");

        sendThroughLink();
        RxTxCount count{};
        for (int i = 0; i < 1000 && (count.TxBytes == 0 || count.RxBytes == 0); ++i) {
            usleep(10000);
            Con_GetRxTxCount(&count);
        }
        EXPECT_GT(count.TxBytes, 0u);
        EXPECT_GT(count.RxBytes, 0u); // the stand-in's network echoes
        EXPECT_GE(count.TxPackets, 1u);

        if (session == 0) {
            // A profile applied while connected rewrites the files but never
            // takes the SDK's own options for the system's.
            ASSERT_EQ(applyProfile({.apn = L"other"}), PEM_ERROR_SUCCESS);
            EXPECT_NE(root.read("etc/ppp/chat-kvisp").find("\"other\""), std::string::npos);
            EXPECT_EQ(root.read("etc/ppp/options_bak"), kSystemOptions);
        }

        const pid_t pppd = pppdPid();
        ASSERT_GT(pppd, 0);
        ASSERT_EQ(Con_Disconnect(), PEM_ERROR_SUCCESS);
        EXPECT_EQ(state(), CONNECTION_STATE_DISCONNECTING);
        ASSERT_TRUE(log.waitForReports(reports + 2));
        EXPECT_EQ(log.states().back(), CONNECTION_STATE_DISCONNECTED);
        expectSessionEnded(pppd);
    }
}

TEST_F(DialupSessionTest, AChatFailureEndsTheAttemptDisconnected)
{
    for (Answer answer : {Answer::NoCarrier, Answer::Busy, Answer::NoAnswer}) {
        SCOPED_TRACE(static_cast<int>(answer));
        answerDialsWith(answer);
        ASSERT_EQ(applyProfile(), PEM_ERROR_SUCCESS);
        const std::size_t reports = log.states().size();
        const std::size_t commands = sim.commands(kModemPort).size();
        ASSERT_EQ(Con_Connect(), PEM_ERROR_SUCCESS);
        EXPECT_EQ(state(), CONNECTION_STATE_CONNECTING);
        ASSERT_TRUE(log.waitForReports(reports + 1));
        EXPECT_EQ(log.states().back(), CONNECTION_STATE_DISCONNECTED);
        EXPECT_GT(sim.commands(kModemPort).size(), commands); // chat talked to the modem
        u32 reason = 99;
        EXPECT_EQ(Con_GetConnectErrorCode(&reason), PEM_ERROR_SUCCESS);
        EXPECT_EQ(reason, 0u);
        expectSessionEnded(0);
    }
}

TEST_F(DialupSessionTest, AStateCallbackMayConnectAgain)
{
    answerDialsWith(Answer::Busy);
    ASSERT_EQ(applyProfile(), PEM_ERROR_SUCCESS);
    log.onReport = [this](u32 state) {
        if (state == CONNECTION_STATE_DISCONNECTED && log.states().size() == 1) {
            answerDialsWith(Answer::Connect);
            EXPECT_EQ(Con_Connect(), PEM_ERROR_SUCCESS);
        }
    };
    ASSERT_EQ(Con_Connect(), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(log.waitForReports(2));
    EXPECT_EQ(log.states(), (std::vector<u32>{CONNECTION_STATE_DISCONNECTED, CONNECTION_STATE_CONNECTED}));
}

TEST_F(DialupSessionTest, ADroppedLinkEndsTheSessionAndRestoresTheOptions)
{
    ASSERT_EQ(applyProfile(), PEM_ERROR_SUCCESS);
    ASSERT_EQ(Con_Connect(), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(log.waitForReports(1));
    ASSERT_EQ(log.states().back(), CONNECTION_STATE_CONNECTED);
    const pid_t pppd = pppdPid();

    sim.injectUnsolicited(kModemPort, "NO CARRIER");
    ASSERT_TRUE(log.waitForReports(2));
    EXPECT_EQ(log.states().back(), CONNECTION_STATE_DISCONNECTED);
    expectSessionEnded(pppd);
}

TEST_F(DialupSessionTest, ReleasingTheObjectWhileConnectedLeavesNoPppd)
{
    ASSERT_EQ(applyProfile(), PEM_ERROR_SUCCESS);
    ASSERT_EQ(Con_Connect(), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(log.waitForReports(1));
    const pid_t pppd = pppdPid();

    ASSERT_EQ(Con_Uninit(CONNECT_OBJ_RAS), PEM_ERROR_SUCCESS);
    EXPECT_EQ(root.read("etc/ppp/options"), kSystemOptions);
    EXPECT_TRUE(kill(pppd, 0) != 0 && errno == ESRCH);
    EXPECT_EQ(if_nametoindex("ppp0"), 0u);
}

} // namespace

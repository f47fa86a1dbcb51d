// Whole dial-up sessions: the dial-up object starts the stand-in pppd, which
// runs the real chat program with the SDK's chat script on the simulated
// modem port and brings up ppp0 in the test's own network namespace.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <fstream>
#include <unistd.h>

#include "DialupNetFixture.h"
#include "pem/PemErrors.h"

extern char** environ;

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

    // Running, not a zombie nobody has reaped yet.
    static bool running(pid_t pid)
    {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const auto close = line.rfind(')');
        return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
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

// Regression: a process killed while connected left its pppd and ppp0 up; the
// next one took that link for its own and could never take it down. Here a
// program of its own connects and is killed; the dial-up object made
// afterwards ends the old pppd before anything dials, then dials and ends its
// own link.
TEST_F(DialupSessionTest, APppdLeftByAKilledProcessIsEndedBeforeTheNextDial)
{
    root.write("var/run/.present", ""); // the system's folder, there before any pppd
    int ready[2];
    ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], STDOUT_FILENO);
    char program[] = PEM_DIAL_AND_WAIT;
    char* argv[] = {program, nullptr};
    pid_t killed = -1;
    const int spawned = posix_spawn(&killed, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    ASSERT_EQ(spawned, 0);
    char byte = 0;
    pollfd answer{ready[0], POLLIN, 0};
    const bool answered = poll(&answer, 1, 60000) == 1 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    const pid_t orphan = pppdPid();
    kill(killed, SIGKILL);
    waitpid(killed, nullptr, 0);
    ASSERT_TRUE(answered) << "the dialling program said nothing";
    ASSERT_EQ(byte, 'y');
    ASSERT_GT(orphan, 0);
    ASSERT_EQ(kill(orphan, 0), 0) << "the killed process's pppd runs on";
    ASSERT_NE(if_nametoindex("ppp0"), 0u);
    ASSERT_TRUE(root.exists("var/run/pemdash-pppd.pid")) << "the killed process noted its pppd";

    // This process's dial-up object is made anew, as at a restart.
    ASSERT_EQ(Con_Uninit(CONNECT_OBJ_RAS), PEM_ERROR_SUCCESS);
    ASSERT_EQ(Con_Init(CONNECT_OBJ_RAS), PEM_ERROR_SUCCESS);
    ASSERT_EQ(Con_RegConnectionStateCallback(&onState), PEM_ERROR_SUCCESS);
    EXPECT_FALSE(running(orphan));
    EXPECT_EQ(if_nametoindex("ppp0"), 0u);
    EXPECT_FALSE(root.exists("etc/ppp/ppp0.lnk"));

    const std::size_t reports = log.states().size();
    ASSERT_EQ(applyProfile(), PEM_ERROR_SUCCESS);
    ASSERT_EQ(Con_Connect(), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(log.waitForReports(reports + 1));
    ASSERT_EQ(log.states().back(), CONNECTION_STATE_CONNECTED);
    const pid_t own = pppdPid();
    EXPECT_NE(own, orphan);
    ASSERT_EQ(Con_Disconnect(), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(log.waitForReports(reports + 2));
    expectSessionEnded(own);
}

} // namespace

// Dial-up through PemMms.so: the ten-argument profile and the twelve-argument
// start, pppd played by the stand-in in a network namespace of the test's
// own. The stand-in checks that the secrets files hold the credentials for
// the methods the options allow, so a connection proves the files agree.
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SdkLibrary.h"
#include "StateLog.h"
#include "TempRoot.h"
#include "modemsim/Simulator.h"
#include "pem/PemData.h"
#include "pem/PemDevice.h"

namespace {

using namespace std::chrono_literals;

#define KV(name) lib->fn<decltype(&::KV_##name)>("KV_" #name)

// Session states: 1 disconnected, 2 connected, 3 connecting, 4 disconnecting.
using SessionLog = ppptest::StateLog;

SessionLog* g_sessions = nullptr;
void onSession(u32 state, u32)
{
    if (g_sessions) g_sessions->add(state);
}

// Whether the process of the pid file still runs.
bool pppdRuns(const std::string& pidFile)
{
    std::ifstream in(pidFile);
    int pid = 0;
    if (!(in >> pid) || pid <= 0) return false;
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

class MmsBuildDialupTest : public pemtest::TempRootTest {
protected:
    void SetUp() override
    {
        if (::unshare(CLONE_NEWNET) != 0)
            GTEST_SKIP() << "needs a network namespace of its own: " << std::strerror(errno);
        setenv("PEM_PPPD", PEM_PPPD_STANDIN, 1);
        root.write("config.ini", "[FEATURE]\n");
        root.write("etc/ppp/options", "lock\n");
        sim.start();
        lib = std::make_unique<pemtest::SdkLibrary>("PemMms.so");
        ASSERT_EQ(KV(SdkAttach)(), PEM_ERROR_SUCCESS);
        ASSERT_EQ(KV(OpenDevice)(root.file("dev/atttyUSB0").c_str()), PEM_ERROR_SUCCESS);
        ASSERT_EQ(KV(StartDevice)(), PEM_ERROR_SUCCESS);
        g_sessions = &sessions;
        ASSERT_EQ(KV(SetSessionStateCallback)(onSession), PEM_ERROR_SUCCESS);
        ASSERT_EQ(KV(InitDataService)(1), PEM_ERROR_SUCCESS);
    }
    void TearDown() override
    {
        if (lib) {
            KV(UninitDataService)();
            KV(SetSessionStateCallback)(nullptr);
            KV(CloseDevice)();
            KV(SdkDetach)();
        }
        g_sessions = nullptr;
        unsetenv("PEM_PPPD");
        unsetenv("PEM_STANDIN_KEEP_MARKER");
    }
    s32 connect(u32 authentication)
    {
        u32 pdp = 1, auth = authentication;
        char name[] = "dial-up", apn[] = "internet", user[] = "web", password[] = "pw-Secret-42";
        const s32 set = KV(SetDefaultProfile)(1, &pdp, nullptr, nullptr, nullptr, &auth, name, apn, user, password);
        if (set != PEM_ERROR_SUCCESS) return set;
        u32 type = 1, reason = 99;
        const s32 rc = KV(StartDataSession)(&type, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, nullptr, &reason);
        EXPECT_EQ(reason, static_cast<u32>(rc));
        return rc;
    }

    modemsim::Simulator sim{root.path()};
    std::unique_ptr<pemtest::SdkLibrary> lib;
    SessionLog sessions;
};

// PAP alone, CHAP alone and both connect: pppd finds the credentials for
// whichever method the options leave it.
TEST_F(MmsBuildDialupTest, EachAuthenticationConnects)
{
    for (u32 auth : {1u, 2u, 3u}) {
        SCOPED_TRACE(auth);
        ASSERT_EQ(connect(auth), PEM_ERROR_SUCCESS);
        ASSERT_TRUE(sessions.waitFor(2));
        u32 address = 0, mask = 0, dhcp = 0, server = 0;
        char mac[24] = {};
        ASSERT_EQ(KV(GetIPAddress)(sizeof mac, mac, &address, &mask, &dhcp, &server), PEM_ERROR_SUCCESS);
        EXPECT_EQ(address, 0x0A404040u); // 10.64.64.64
        EXPECT_EQ(root.read("etc/ppp/chat-kvisp").find("ATD*99#") != std::string::npos, true);
        ASSERT_EQ(KV(StopDataSession)(), PEM_ERROR_SUCCESS);
        ASSERT_TRUE(sessions.waitFor(1));
        EXPECT_EQ(root.read("etc/ppp/options"), "lock\n");
    }
}

// A pppd that leaves its link marker behind: the disconnect removes it, so
// the connection is not reported up again.
TEST_F(MmsBuildDialupTest, DisconnectRemovesALeftoverLinkMarker)
{
    setenv("PEM_STANDIN_KEEP_MARKER", "1", 1);
    ASSERT_EQ(connect(1), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(sessions.waitFor(2));
    const std::string pidFile = root.file("var/run/ppp0.pid");
    ASSERT_TRUE(root.exists("etc/ppp/ppp0.lnk"));
    ASSERT_EQ(KV(StopDataSession)(), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(sessions.waitFor(1));
    EXPECT_FALSE(root.exists("etc/ppp/ppp0.lnk"));
    EXPECT_FALSE(pppdRuns(pidFile));
    std::this_thread::sleep_for(3s); // three passes of the state thread
    u32 state = 0;
    ASSERT_EQ(KV(GetSessionState)(&state), PEM_ERROR_SUCCESS);
    EXPECT_EQ(state, 1u);
    EXPECT_EQ(sessions.states().back(), 1u);
}

// Ending the data service while connected stops pppd and the threads that
// watch it before it returns; nothing reports afterwards.
TEST_F(MmsBuildDialupTest, UninitWhileConnectedStopsEverything)
{
    ASSERT_EQ(connect(2), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(sessions.waitFor(2));
    const std::string pidFile = root.file("var/run/ppp0.pid");
    ASSERT_EQ(KV(UninitDataService)(), PEM_ERROR_SUCCESS);
    EXPECT_FALSE(pppdRuns(pidFile));
    EXPECT_FALSE(root.exists("etc/ppp/ppp0.lnk"));
    const auto reported = sessions.states().size();
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(sessions.states().size(), reported);
    u32 state = 0;
    EXPECT_EQ(KV(GetSessionState)(&state), PEM_ERROR_NOT_INITIALIZED);
}

#undef KV

} // namespace

// Dial-up sessions through the data service: the profile applied with
// KVS_SetDefaultProfile, the session started and stopped with
// KVS_StartDataSession / KVS_StopDataSession, the outcome learnt from the
// session-state callback.
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <vector>

#include "DialupNetFixture.h"
#include "Public/KVS_State.h"
#include "Public/KV_LOG.h"
#include "dataconn/Wireless_Data_Service.h"
#include "pem/PemErrors.h"

namespace {

using namespace std::chrono_literals;
using ppptest::kModemPort;
using ppptest::kSystemOptions;
constexpr const char* kPassword = "pw-Secret-42";

// Session states: 1 disconnected, 2 connected, 3 connecting, 4 disconnecting.
using SessionLog = ppptest::StateLog;

// The callback is a plain function without a context argument, so it reaches the running test's
// log through this pointer, which is null outside a test.
SessionLog* g_sessions = nullptr;

void onSession(u32 state, u32 reason)
{
    EXPECT_EQ(reason, 0u);
    if (g_sessions)
        g_sessions->add(state);
}

class DialupDataServiceTest : public pemtest::TempRootTest {
protected:
    void SetUp() override
    {
        std::string why;
        if (!ppptest::enterOwnNetworkNamespace(why))
            GTEST_SKIP() << "needs a network namespace of its own (unshare(CLONE_NEWNET): " << why << ")";
        setenv("PEM_PPPD", PEM_PPPD_STANDIN, 1);
        pem::dataconn::DialupTiming timing;
        timing.tick = 20ms;
        timing.afterStart = 20ms;
        timing.afterStop = 0ms;
        timing.chatTimeoutSeconds = 1;
        pem::dataconn::setDialupTiming(timing);
        pem::dataconn::setDataServiceTiming({20ms, 5});
        root.write("etc/ppp/options", kSystemOptions);
        sim.start();
        KVS_SetSdkAttached(1);
        KVS_SetDeviceOpened(1);
        KVS_SetDeviceOnline(1);
        // Set before the callback is registered, so that the first report already finds a log.
        g_sessions = &sessions;
        ASSERT_EQ(KVS_SetSessionStateCallback(onSession), PEM_ERROR_SUCCESS);
        ASSERT_EQ(KVS_InitDataService(1), PEM_ERROR_SUCCESS);
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp skipped or failed before the service was initialised. The
        // service goes down before its callback and the log pointer are taken away.
        if (KVS_IsDataInit())
            KVS_UninitDataService();
        KVS_SetSessionStateCallback(nullptr);
        g_sessions = nullptr;
        KVS_SetSdkAttached(0);
        pem::dataconn::setDataServiceTiming({});
        unsetenv("PEM_PPPD");
    }

    s32 setProfile(const char* apn, const char* user, const char* password)
    {
        u32 pdp = 1, auth = 1; // PPP, PAP
        char name[] = "dial-up";
        // The API takes writable char pointers, so the constant arguments are copied into local
        // strings that live until the call returns.
        std::string a = apn, u = user, p = password;
        return KVS_SetDefaultProfile(1, &pdp, nullptr, nullptr, nullptr, &auth, name, a.data(), nullptr, u.data(),
                                     p.data());
    }

    s32 start()
    {
        // 99 is a marker: the check below fails unless the call overwrites it with the same code
        // that it returns, 0 on success included.
        u32 type = 1, reason = 99;
        const s32 rc = KVS_StartDataSession(&type, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            nullptr, nullptr, nullptr, nullptr, &reason);
        EXPECT_EQ(reason, static_cast<u32>(rc));
        return rc;
    }

    modemsim::Simulator sim{root.path()};
    SessionLog sessions;
};

TEST_F(DialupDataServiceTest, AProfileAndAStartConnectThroughPppd)
{
    KVLOGSETPATH((root.path() + "/log").c_str());
    KVSETWRITEFLAG(1); // every level
    ASSERT_EQ(setProfile("internet", "web", kPassword), PEM_ERROR_SUCCESS);
    EXPECT_EQ(root.read("etc/ppp/pap-secrets"), "\"web\"\t*\t\"" + std::string(kPassword) + "\"\n");

    ASSERT_EQ(start(), PEM_ERROR_SUCCESS);
    // Success from start() only means that the attempt began; the connection itself shows up here
    // as state 2.
    ASSERT_TRUE(sessions.waitFor(2));
    EXPECT_EQ(sessions.states().front(), 3u); // connecting was seen first

    u32 address = 0, mask = 0;
    ASSERT_EQ(KVS_GetIPAddress(0, nullptr, &address, &mask, nullptr, nullptr, nullptr), PEM_ERROR_SUCCESS);
    // The first octet is in the highest byte: 0x0A is 10 and each 0x40 is 64. The mask of all ones
    // covers this single address, as on a point-to-point link.
    EXPECT_EQ(address, 0x0A404040u); // 10.64.64.64
    EXPECT_EQ(mask, 0xFFFFFFFFu);
    char adapter[16] = {};
    ASSERT_EQ(KVS_GetCurrentNetworkAdapter(0, nullptr, sizeof adapter, adapter), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(adapter, "pppd");

    ASSERT_EQ(KVS_StopDataSession(), PEM_ERROR_SUCCESS);
    // The restored options and the missing PID file are checked only after state 1 has been
    // reported, because the session winds up apart from the caller.
    ASSERT_TRUE(sessions.waitFor(1));
    EXPECT_EQ(root.read("etc/ppp/options"), kSystemOptions);
    EXPECT_FALSE(root.exists("var/run/ppp0.pid"));
    u32 state = 0;
    EXPECT_EQ(KVS_GetSessionState(&state), PEM_ERROR_SUCCESS);
    EXPECT_EQ(state, 1u);
    KVSETWRITEFLAG(0);

    // The password is in the secrets file only: not in the logs, the options
    // or anything else under the root.
    bool logged = false;
    for (const auto& [path, text] : root.files()) {
        const std::string name = std::filesystem::path(path).filename().string();
        if (name == "pap-secrets") continue;
        // Remembers that a .txt file was among those searched; without one, finding no password
        // would prove nothing about the logs.
        logged = logged || name.find(".txt") != std::string::npos;
        EXPECT_EQ(text.find(kPassword), std::string::npos) << path;
    }
    EXPECT_TRUE(logged) << "no log was written";
}

TEST_F(DialupDataServiceTest, ANetworkThatDoesNotAnswerEndsDisconnected)
{
    sim.withState([](modemsim::ModemState& s) { s.dialup.answer = modemsim::DialupState::Answer::NoCarrier; });
    ASSERT_EQ(setProfile("internet", "web", "pw"), PEM_ERROR_SUCCESS);
    ASSERT_EQ(start(), PEM_ERROR_SUCCESS); // only the attempt started
    ASSERT_TRUE(sessions.waitFor(1));
    const auto states = sessions.states();
    EXPECT_EQ(std::count(states.begin(), states.end(), 2u), 0);
    EXPECT_EQ(root.read("etc/ppp/options"), kSystemOptions);
}

TEST_F(DialupDataServiceTest, AHostileProfileIsRefusedAndWritesNothing)
{
    // Each call spoils one field: the APN and the password carry a quote that would close their
    // quoted string, and the user name carries a line break that would add noauth as an option
    // line of its own.
    EXPECT_EQ(setProfile("internet\"\nOK 'ATH", "web", "pw"), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(setProfile("internet", "web\nnoauth", "pw"), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(setProfile("internet", "web", "pw\"\t*\t\"x"), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(root.read("etc/ppp/options"), kSystemOptions);
    EXPECT_FALSE(root.exists("etc/ppp/pap-secrets"));
    EXPECT_FALSE(root.exists("etc/ppp/chat-kvisp"));
}

} // namespace

// The data service without a modem: guards, initialisation, profiles, the
// refusals of the queries and the serialised state reports.
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Public/KVS_State.h"
#include "Public/SdkConfig.h"
#include "TempRoot.h"
#include "dataconn/ConnectInterface.h"
#include "dataconn/DataCounters.h"
#include "dataconn/SessionStates.h"
#include "dataconn/Wireless_Data_Service.h"
#include "pem/PemData.h"
#include "pem/PemErrors.h"

namespace {

using namespace std::chrono_literals;
using pem::dataconn::IpFamily;
using pem::dataconn::sessionStates;

// Session states reported to the IPv4 callback.
struct Reports {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<u32> states;
    int concurrent = 0;
    int maxConcurrent = 0;

    bool waitForCount(std::size_t n)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return states.size() >= n; });
    }
};
Reports* g_reports = nullptr;

void onSession(u32 state, u32 reason)
{
    EXPECT_EQ(reason, 0u);
    {
        std::lock_guard lock(g_reports->mutex);
        g_reports->maxConcurrent = std::max(g_reports->maxConcurrent, ++g_reports->concurrent);
    }
    std::this_thread::yield();
    std::lock_guard lock(g_reports->mutex);
    --g_reports->concurrent;
    g_reports->states.push_back(state);
    g_reports->changed.notify_all();
}

class DataServiceTest : public pemtest::TempRootTest {
protected:
    void SetUp() override
    {
        g_reports = &reports;
        pem::dataconn::setDataServiceTiming({5ms, 5});
        KVS_SetSdkAttached(1);
        KVS_SetDeviceOpened(1);
        KVS_SetDeviceOnline(1);
        KVS_SetPinReady(1);
        KVS_SetNetServiceReady(1);
    }
    void TearDown() override
    {
        KV_SetSessionStateCallback(nullptr);
        if (KVS_IsDataInit()) KV_UninitDataService();
        KVS_SetSdkAttached(0);
        pem::dataconn::setDataServiceTiming({});
    }
    Reports reports;
};

TEST_F(DataServiceTest, InitialisationRules)
{
    KVS_SetDeviceOnline(0);
    EXPECT_EQ(KV_InitDataService(4), PEM_ERROR_DEVICE_NOT_ONLINE);
    KVS_SetDeviceOnline(1);
    EXPECT_EQ(KV_InitDataService(0), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(KV_InitDataService(8), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(KV_InitDataService(2), PEM_ERROR_FALSE); // no NDIS object exists
    EXPECT_FALSE(KVS_IsDataInit());
    EXPECT_EQ(KV_UninitDataService(), PEM_ERROR_NOT_INITIALIZED);

    EXPECT_EQ(KV_InitDataService(4), 0);
    EXPECT_EQ(KV_InitDataService(4), PEM_ERROR_INITIALIZED);
    EXPECT_EQ(KV_InitDataService(7), PEM_ERROR_OTHER_TYPE_INITIALIZED);
    EXPECT_EQ(KV_UninitDataService(), 0);
    EXPECT_EQ(KV_UninitDataService(), PEM_ERROR_NOT_INITIALIZED);
    EXPECT_EQ(KV_InitDataService(7), 0);
}

TEST_F(DataServiceTest, GuardsBeforeInitialisation)
{
    u32 state = 0;
    EXPECT_EQ(KV_GetSessionState(&state), PEM_ERROR_NOT_INITIALIZED);
    EXPECT_EQ(KV_StopDataSession(), PEM_ERROR_NOT_INITIALIZED);
    EXPECT_EQ(KV_SetDefaultProfile(4, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr),
              PEM_ERROR_NOT_INITIALIZED);
    KVS_SetSdkAttached(0);
    EXPECT_EQ(KV_SetSessionStateCallback(onSession), PEM_ERROR_NOT_ATTACHED);
}

TEST_F(DataServiceTest, DefaultProfileIsStoredButNeverGivesDialNumberOrPassword)
{
    ASSERT_EQ(KV_InitDataService(7), 0);
    char apn[] = "internet", dial[] = "*99#", user[] = "user", password[] = "secret";
    u32 pdp = 9, auth = 3;
    // Types outside 1 to 4 keep the stored profile.
    EXPECT_EQ(KV_SetDefaultProfile(0, &pdp, nullptr, nullptr, nullptr, &auth, nullptr, apn, dial, user, password),
              PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(KV_SetDefaultProfile(5, &pdp, nullptr, nullptr, nullptr, &auth, nullptr, apn, dial, user, password),
              PEM_ERROR_INVALID_PARAMETER);
    u32 type = 99, outPdp = 99, ip = 99, dns1 = 99, dns2 = 99, outAuth = 99;
    char name[32], outApn[32], outUser[32];
    std::memset(name, 'x', sizeof name);
    EXPECT_EQ(KV_GetDefaultProfile(&type, &outPdp, &ip, &dns1, &dns2, &outAuth, sizeof name, name, sizeof outApn,
                                   outApn, sizeof outUser, outUser),
              0);
    EXPECT_EQ(type, 0u);
    EXPECT_STREQ(name, "default");
    EXPECT_STREQ(outApn, "");

    // Without a modem the ECM object cannot apply it, but it is stored.
    EXPECT_NE(KV_SetDefaultProfile(4, &pdp, nullptr, nullptr, nullptr, &auth, nullptr, apn, dial, user, password), 0);
    EXPECT_EQ(KV_GetDefaultProfile(&type, &outPdp, &ip, &dns1, &dns2, &outAuth, sizeof name, name, sizeof outApn,
                                   outApn, sizeof outUser, outUser),
              0);
    EXPECT_EQ(type, 4u);
    EXPECT_EQ(outPdp, 9u);
    EXPECT_EQ(outAuth, 3u);
    EXPECT_STREQ(outApn, "internet");
    EXPECT_STREQ(outUser, "user");
    // Regression: a text that filled the buffer came back unterminated. Now a
    // text is copied with its terminator when it fits; else the buffer stays.
    char small[9] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(KV_GetDefaultProfile(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 8, small, 0,
                                   nullptr),
              0);
    EXPECT_EQ(std::string(small, 9), "xxxxxxxxx");
    EXPECT_EQ(KV_GetDefaultProfile(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 9, small, 0,
                                   nullptr),
              0);
    EXPECT_STREQ(small, "internet");
}

// Regression: the profile was written by one API thread and read by another
// without a lock, so a reader could get the APN of one profile with the user
// of the other.
TEST_F(DataServiceTest, AProfileIsReadWholeWhileAnotherThreadSetsIt)
{
    ASSERT_EQ(KV_InitDataService(7), 0);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        char apns[2][8] = {"alpha", "bravo"}, users[2][8] = {"alpha", "bravo"};
        for (int i = 0; i < 400; ++i)
            KV_SetDefaultProfile(4, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, apns[i % 2], nullptr,
                                 users[i % 2], nullptr);
        done = true;
    });
    int reads = 0;
    while (!done || reads == 0) {
        char apn[32] = {}, user[32] = {};
        ASSERT_EQ(KV_GetDefaultProfile(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, sizeof apn,
                                       apn, sizeof user, user),
                  0);
        EXPECT_STREQ(apn, user) << "a profile read half old, half new";
        ++reads;
    }
    writer.join();
}

TEST_F(DataServiceTest, QueriesRefuseWhileDisconnected)
{
    ASSERT_EQ(KV_InitDataService(4), 0);
    uint64_t u64 = 0;
    u32 a = 0, b = 0;
    char text[64];
    EXPECT_EQ(KV_GetSessionDuration(nullptr), PEM_ERROR_DATA_DISCONNECTED);
    EXPECT_EQ(KV_GetByteTotals(&u64, &u64), PEM_ERROR_DATA_DISCONNECTED);
    EXPECT_EQ(KV_GetConnectionRate(&a, &b), PEM_ERROR_DATA_DISCONNECTED);
    EXPECT_EQ(KV_GetConnectionMaxSpeedInTheory(&a), PEM_ERROR_DATA_DISCONNECTED);
    EXPECT_EQ(KV_GetIPAddress(sizeof text, text, &a, &a, &a, &a, &a), PEM_ERROR_DATA_DISCONNECTED);
    EXPECT_EQ(KV_GetIPAddressIPv6(sizeof text, text, sizeof text, text), PEM_ERROR_DATA_DISCONNECTED);
    EXPECT_EQ(KV_GetDnsAddress(sizeof text, text, sizeof text, text), PEM_ERROR_DATA_DISCONNECTED);
    EXPECT_EQ(KV_GetDnsAddressIPV6(sizeof text, text, sizeof text, text), PEM_ERROR_DATA_DISCONNECTED);
    EXPECT_EQ(KV_GetDormancyState(nullptr), PEM_ERROR_DATA_DISCONNECTED);
    EXPECT_EQ(KVS_GetPacketStatus(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), PEM_ERROR_DATA_DISCONNECTED);
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(KV_GetCurrentNetworkAdapter(sizeof text, text, sizeof text, text), 0);
    EXPECT_STREQ(text, "");
    u32 reason = 99, connectType = 4;
    EXPECT_EQ(KV_StartDataSession(&connectType, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr),
              PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(KV_StartDataSession(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, &reason),
              PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(reason, 99u);
    EXPECT_EQ(KV_GetPortState(5, &a), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(KV_GetPortState(4, nullptr), PEM_ERROR_INVALID_PARAMETER);
}

TEST_F(DataServiceTest, AutoConnectRedialsWhileDisconnected)
{
    ASSERT_EQ(KV_SetSessionStateCallback(onSession), 0);
    ASSERT_EQ(KV_InitDataService(4), 0);
    u32 setting = 9;
    EXPECT_EQ(KV_GetAutoconnectState(&setting), 0);
    EXPECT_EQ(setting, 0u);
    // No modem answers: every attempt reports connecting, then disconnected.
    EXPECT_EQ(KV_SetAutoconnectState(7), 0);
    EXPECT_EQ(KV_GetAutoconnectState(&setting), 0);
    EXPECT_EQ(setting, 1u);
    ASSERT_TRUE(reports.waitForCount(4));
    EXPECT_EQ(KV_SetAutoconnectState(0), 0);
    std::lock_guard lock(reports.mutex);
    EXPECT_EQ(std::vector<u32>(reports.states.begin(), reports.states.begin() + 4),
              (std::vector<u32>{KV_SESSION_CONNECTING, KV_SESSION_DISCONNECTED, KV_SESSION_CONNECTING,
                                KV_SESSION_DISCONNECTED}));
}

TEST_F(DataServiceTest, ReportsOnlyChangesAndOneAtATime)
{
    ASSERT_EQ(KV_SetSessionStateCallback(onSession), 0);
    auto& states = sessionStates();
    states.onConnectionState(IpFamily::V4, 0); // equal to the last report: nothing
    states.onConnectionState(IpFamily::V4, 9); // unknown connection state: unchanged
    EXPECT_TRUE(reports.states.empty());

    // Changes from several threads at once are reported one after the other.
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&states, i] {
            for (int n = 0; n < 50; ++n) states.onConnectionState(IpFamily::V4, static_cast<u32>((i + n) % 4));
        });
    for (auto& t : threads) t.join();
    states.onConnectionState(IpFamily::V4, 2);
    EXPECT_EQ(reports.maxConcurrent, 1);
    EXPECT_EQ(states.state(IpFamily::V4), KV_SESSION_CONNECTED);
    EXPECT_TRUE(KVS_IsConnected());
    for (std::size_t i = 1; i < reports.states.size(); ++i) EXPECT_NE(reports.states[i], reports.states[i - 1]);

    // A null callback stops the reports; the state is still followed.
    KV_SetSessionStateCallback(nullptr);
    const std::size_t before = reports.states.size();
    states.onConnectionState(IpFamily::V4, 0);
    EXPECT_EQ(reports.states.size(), before);
    EXPECT_EQ(states.state(IpFamily::V4), KV_SESSION_DISCONNECTED);
    EXPECT_FALSE(KVS_IsConnected());
}

// The state thread's read of the IPv4 state, made to pause once right after
// reading until another thread's report has gone through (or, when that
// report has to wait for the read, half a second).
struct PausedRead {
    std::mutex mutex;
    std::condition_variable changed;
    bool armed = false;
    bool paused = false;
    bool reported = false;
    int reads = 0;
};
PausedRead g_read; // outlives the state thread

s32 pausingRead(u32* out, ConnectObj* self)
{
    *out = self->connectionState;
    std::unique_lock lock(g_read.mutex);
    ++g_read.reads;
    g_read.changed.notify_all();
    if (!g_read.armed) return PEM_ERROR_SUCCESS;
    g_read.armed = false;
    g_read.paused = true;
    g_read.changed.notify_all();
    g_read.changed.wait_for(lock, 500ms, [] { return g_read.reported; });
    return PEM_ERROR_SUCCESS;
}

TEST_F(DataServiceTest, APolledStateNeverOvertakesANewerReport)
{
    PausedRead& read = g_read;
    ASSERT_EQ(KV_SetSessionStateCallback(onSession), 0);
    ASSERT_EQ(Con_Init(CONNECT_OBJ_ECM), 0); // the service keeps this object
    ConnectObj* ecm = Con_GetConnectObj(CONNECT_OBJ_ECM);
    ASSERT_NE(ecm, nullptr);
    ecm->GetConnectionState = pausingRead; // before the state thread starts
    {
        std::lock_guard armLock(read.mutex);
        read.armed = true; // its first read: an idle thread reads no more until woken
    }
    ASSERT_EQ(KV_InitDataService(4), 0);

    // The state thread reads "disconnected"; then a call starts and reports
    // "connecting" from this thread, as the object does.
    std::unique_lock lock(read.mutex);
    ASSERT_TRUE(read.changed.wait_for(lock, 10s, [&] { return read.paused; }));
    lock.unlock();
    std::thread start([&] {
        ecm->connectionState = CONNECTION_STATE_CONNECTING;
        connectObjNotify(ecm->stateCallback, CONNECTION_STATE_CONNECTING);
        std::lock_guard done(read.mutex);
        read.reported = true;
        read.changed.notify_all();
    });
    start.join();
    // Two more reads: the paused cycle has applied what it read.
    lock.lock();
    const int reads = read.reads;
    ASSERT_TRUE(read.changed.wait_for(lock, 10s, [&] { return read.reads >= reads + 2; }));
    lock.unlock();

    std::lock_guard reportsLock(reports.mutex);
    EXPECT_EQ(reports.states, std::vector<u32>{KV_SESSION_CONNECTING});
    ecm->connectionState = CONNECTION_STATE_DISCONNECTED;
}

// Reads of the IPv4 state by the state thread.
std::atomic<int> g_stateReads{0};
s32 countingRead(u32* out, ConnectObj* self)
{
    *out = self->connectionState;
    ++g_stateReads;
    return PEM_ERROR_SUCCESS;
}

// At rest the state thread sleeps: it polls while a session is starting or up,
// and again only once a report or a dial wakes it.
TEST_F(DataServiceTest, TheStateThreadPollsOnlyWhileASessionIsStarting)
{
    ASSERT_EQ(KV_SetSessionStateCallback(onSession), 0);
    ASSERT_EQ(Con_Init(CONNECT_OBJ_ECM), 0);
    ConnectObj* ecm = Con_GetConnectObj(CONNECT_OBJ_ECM);
    ASSERT_NE(ecm, nullptr);
    ecm->GetConnectionState = countingRead;
    g_stateReads = 0;
    ASSERT_EQ(KV_InitDataService(4), 0); // ticks of 5 ms
    const auto readsOver = [](std::chrono::milliseconds span) {
        const int before = g_stateReads;
        std::this_thread::sleep_for(span);
        return g_stateReads - before;
    };
    std::this_thread::sleep_for(50ms);
    EXPECT_LE(readsOver(300ms), 1) << "polled at rest";

    // The object reports a session starting: every tick again until it ends.
    ecm->connectionState = CONNECTION_STATE_CONNECTING;
    connectObjNotify(ecm->stateCallback, CONNECTION_STATE_CONNECTING);
    ASSERT_TRUE(reports.waitForCount(1));
    EXPECT_GE(readsOver(300ms), 5) << "a starting session is not followed";
    ecm->connectionState = CONNECTION_STATE_CONNECTED; // no report: the poll finds it
    ASSERT_TRUE(reports.waitForCount(2));
    // Connected and at rest: the object reports the session's end, nothing polls.
    std::this_thread::sleep_for(50ms);
    EXPECT_LE(readsOver(300ms), 1) << "polled while connected";
    ecm->connectionState = CONNECTION_STATE_DISCONNECTED;
    connectObjNotify(ecm->stateCallback, CONNECTION_STATE_DISCONNECTED);
    ASSERT_TRUE(reports.waitForCount(3));
    std::this_thread::sleep_for(50ms);
    EXPECT_LE(readsOver(300ms), 1) << "polled after the session ended";
    {
        std::lock_guard lock(reports.mutex);
        EXPECT_EQ(reports.states, (std::vector<u32>{KV_SESSION_CONNECTING, KV_SESSION_CONNECTED,
                                                    KV_SESSION_DISCONNECTED}));
    }

    // A dial wakes it too: the dial fails without a modem, after "connecting".
    u32 type = 4, reason = 0;
    const int before = g_stateReads;
    KV_StartDataSession(&type, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, &reason);
    std::this_thread::sleep_for(100ms);
    EXPECT_GE(g_stateReads - before, 1) << "the dial did not wake the state thread";
}

std::vector<u32> g_ipv6Reports; // one report at a time; read after uninit
void onIpv6Session(u32 state, u32) { g_ipv6Reports.push_back(state); }

// Regression: the IPv6 session of the dial-up object stayed disconnected
// while its link was up.
TEST_F(DataServiceTest, TheDialUpObjectsIpv6SessionFollowsIpv4)
{
    root.write("config.ini", "[FEATURE]\nSupportIpv6=1\n");
    if (!SDKCFG_SupportIpv6()) GTEST_SKIP() << "the IPv6 flag was read before this test (run it alone)";
    g_ipv6Reports.clear();
    ASSERT_EQ(KV_SetSessionStateCallback(onSession), 0);
    ASSERT_EQ(KV_SetSessionStateCallbackIpv6(onIpv6Session), 0);
    ASSERT_EQ(KV_InitDataService(1), 0);
    ConnectObj* ras = Con_GetConnectObj(CONNECT_OBJ_RAS);
    ASSERT_NE(ras, nullptr);
    ASSERT_EQ(ras->GetConnectionStateIpv6, nullptr); // dial-up has no IPv6 family

    // A link comes up and goes again, reported as the dial-up monitor does;
    // the state thread polls both families.
    ras->connectionState = CONNECTION_STATE_CONNECTED;
    connectObjNotify(ras->stateCallback, CONNECTION_STATE_CONNECTED);
    ASSERT_TRUE(reports.waitForCount(1));
    for (int i = 0; i < 1000 && sessionStates().state(IpFamily::V6) != KV_SESSION_CONNECTED; ++i)
        std::this_thread::sleep_for(5ms);
    ras->connectionState = CONNECTION_STATE_DISCONNECTED;
    connectObjNotify(ras->stateCallback, CONNECTION_STATE_DISCONNECTED);
    ASSERT_TRUE(reports.waitForCount(2));
    for (int i = 0; i < 1000 && sessionStates().state(IpFamily::V6) != KV_SESSION_DISCONNECTED; ++i)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(reports.states, (std::vector<u32>{KV_SESSION_CONNECTED, KV_SESSION_DISCONNECTED}));
    ASSERT_EQ(KV_UninitDataService(), 0); // the state thread is joined
    EXPECT_EQ(g_ipv6Reports, (std::vector<u32>{KV_SESSION_CONNECTED, KV_SESSION_DISCONNECTED}));
    KV_SetSessionStateCallbackIpv6(nullptr);
}

std::vector<std::array<uint64_t, 3>> g_transferred;
void onTransferred(uint64_t duration, uint64_t tx, uint64_t rx) { g_transferred.push_back({duration, tx, rx}); }

TEST_F(DataServiceTest, DataTransferredReportStartsAgainWithEachSession)
{
    ASSERT_EQ(KV_InitDataService(4), 0);
    ConnectObj* ecm = Con_GetConnectObj(4);
    ASSERT_NE(ecm, nullptr);
    auto counts = [ecm](uint64_t duration, uint64_t tx) {
        RxTxCount c{};
        c.Duration = duration;
        c.TxBytes = tx;
        connectObjWrite(*ecm, &ConnectObj::rxTxCount, c);
    };
    g_transferred.clear();
    pem::dataconn::DataCounters counters;
    counters.setCallback(onTransferred);
    counters.setThresholds({1000, 0, 0});

    counters.markSessionStart();
    counters.refresh(); // the session's first counts are the snapshot
    counts(5000, 100);
    counters.refresh();
    ASSERT_EQ(g_transferred.size(), 1u);
    EXPECT_EQ(g_transferred[0], (std::array<uint64_t, 3>{5000, 100, 0}));

    // A new session starts below the old counts: no report from the wrapped
    // difference, only from its own growth.
    counters.markSessionStart();
    counts(1000, 10);
    counters.refresh();
    counts(1500, 10);
    counters.refresh();
    EXPECT_EQ(g_transferred.size(), 1u);
    counts(2001, 10);
    counters.refresh();
    ASSERT_EQ(g_transferred.size(), 2u);
    EXPECT_EQ(counters.total().Duration, 2001u);
}

} // namespace

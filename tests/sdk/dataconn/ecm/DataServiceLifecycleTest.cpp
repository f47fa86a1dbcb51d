// The data service's life cycle under several callers: calls under way while
// it is uninitialised, callbacks that uninitialise it, racing inits, and the
// state ladder after the device has gone.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Public/KVS_State.h"
#include "TempRoot.h"
#include "dataconn/ConnectInterface.h"
#include "dataconn/SessionStates.h"
#include "dataconn/Wireless_Data_Service.h"
#include "pem/PemData.h"
#include "pem/PemErrors.h"

namespace {

using namespace std::chrono_literals;

// Waits up to 10 s for a condition, checking every millisecond.
template <typename F>
bool eventually(F condition)
{
    for (int i = 0; i < 10000 && !condition(); ++i) std::this_thread::sleep_for(1ms);
    return condition();
}

class DataServiceLifecycleTest : public pemtest::TempRootTest {
protected:
    void SetUp() override
    {
        pem::dataconn::setDataServiceTiming({2ms, 1});
        KVS_SetSdkAttached(1);
        KVS_SetDeviceOpened(1);
        KVS_SetDeviceOnline(1);
        KVS_SetPinReady(1);
        KVS_SetNetServiceReady(1);
    }
    void TearDown() override
    {
        KV_SetAutoconnectState(0);
        KV_SetSessionStateCallback(nullptr);
        if (KVS_IsDataInit()) KV_UninitDataService();
        // A teardown handed to another thread is over once init works again.
        if (KV_InitDataService(4) == PEM_ERROR_SUCCESS) KV_UninitDataService();
        KVS_SetSdkAttached(0);
        pem::dataconn::setDataServiceTiming({});
    }
};

// A call held inside the connection object until the test lets it go.
struct HeldCall {
    std::mutex mutex;
    std::condition_variable changed;
    bool inside = false;
    bool release = false;
    bool freed = false;
    bool freedWhileInside = false;
    s32 (*free)(ConnectObj*) = nullptr;
};
HeldCall g_held;

s32 holdingAdapterInfo(ConnectionNetworkAdapterInfo* out, ConnectObj*)
{
    std::unique_lock lock(g_held.mutex);
    g_held.inside = true;
    g_held.changed.notify_all();
    g_held.changed.wait_for(lock, 5s, [] { return g_held.release; });
    out->adapterName[0] = '\0';
    g_held.inside = false;
    return PEM_ERROR_SUCCESS;
}

s32 recordingFree(ConnectObj* obj)
{
    {
        std::lock_guard lock(g_held.mutex);
        g_held.freed = true;
        g_held.freedWhileInside = g_held.inside;
    }
    return g_held.free(obj);
}

// Regression: a getter could read the connection object while uninit freed it.
TEST_F(DataServiceLifecycleTest, UninitFreesTheObjectOnlyAfterTheCallsOnIt)
{
    ASSERT_EQ(KV_InitDataService(4), 0);
    ConnectObj* ecm = Con_GetConnectObj(CONNECT_OBJ_ECM);
    ASSERT_NE(ecm, nullptr);
    g_held.free = ecm->Free;
    ecm->Free = recordingFree;
    ecm->GetConnectionNetworkAdapterInfo = holdingAdapterInfo;

    std::thread getter([] {
        char id[8], name[32];
        EXPECT_EQ(KV_GetCurrentNetworkAdapter(sizeof id, id, sizeof name, name), 0);
    });
    {
        std::unique_lock lock(g_held.mutex);
        ASSERT_TRUE(g_held.changed.wait_for(lock, 5s, [] { return g_held.inside; }));
    }
    std::thread uninit([] { EXPECT_EQ(KV_UninitDataService(), 0); });
    std::this_thread::sleep_for(100ms); // ample time to free the object under the call
    {
        std::lock_guard lock(g_held.mutex);
        EXPECT_FALSE(g_held.freed);
        g_held.release = true;
        g_held.changed.notify_all();
    }
    getter.join();
    uninit.join();
    EXPECT_TRUE(g_held.freed);
    EXPECT_FALSE(g_held.freedWhileInside);
}

std::atomic<int> g_uninitResult{-1};
std::atomic<int> g_lifecycleReports{0};
void uninitOnDisconnected(u32 state, u32)
{
    ++g_lifecycleReports;
    if (state == KV_SESSION_DISCONNECTED && g_uninitResult == -1) g_uninitResult = KV_UninitDataService();
}

// Regression: a session-state callback on the state thread that uninitialised
// the service made it join its own thread and abort the host.
TEST_F(DataServiceLifecycleTest, ASessionCallbackMayUninitialiseTheService)
{
    g_uninitResult = -1;
    ASSERT_EQ(KV_SetSessionStateCallback(uninitOnDisconnected), 0);
    ASSERT_EQ(KV_InitDataService(4), 0);
    // Without a modem every automatic attempt reports connecting, then
    // disconnected, from the state thread.
    ASSERT_EQ(KV_SetAutoconnectState(1), 0);
    ASSERT_TRUE(eventually([] { return g_uninitResult != -1; }));
    EXPECT_EQ(g_uninitResult, PEM_ERROR_SUCCESS);
    EXPECT_FALSE(KVS_IsDataInit());
    // The teardown finishes on its own; the service can start again.
    EXPECT_EQ(KV_InitDataService(4), PEM_ERROR_SUCCESS);
    EXPECT_EQ(KV_GetAutoconnectState(nullptr), PEM_ERROR_INVALID_PARAMETER);
}

// Regression: two inits at once could start the state thread twice, which
// terminated the process.
TEST_F(DataServiceLifecycleTest, RacingInitsLeaveOneService)
{
    for (int round = 0; round < 50; ++round) {
        std::atomic<int> go{0};
        std::vector<s32> results(4, -1);
        std::vector<std::thread> callers;
        for (std::size_t i = 0; i < results.size(); ++i)
            callers.emplace_back([&, i] {
                ++go;
                while (go < static_cast<int>(results.size())) std::this_thread::yield();
                results[i] = KV_InitDataService(4);
            });
        for (auto& c : callers) c.join();
        EXPECT_EQ(std::count(results.begin(), results.end(), PEM_ERROR_SUCCESS), 1) << "round " << round;
        ASSERT_EQ(KV_UninitDataService(), PEM_ERROR_SUCCESS);
    }
}

std::vector<u32> g_states;
std::mutex g_statesMutex;
void recordState(u32 state, u32)
{
    std::lock_guard lock(g_statesMutex);
    g_states.push_back(state);
}

// Regression: after the device was closed, a late report or a failing
// automatic redial raised the ladder back to connected.
TEST_F(DataServiceLifecycleTest, AClosedDeviceStaysClosed)
{
    g_states.clear();
    ASSERT_EQ(KV_SetSessionStateCallback(recordState), 0);
    ASSERT_EQ(KV_InitDataService(4), 0);
    KVS_SetDeviceOpened(0);
    ASSERT_EQ(_KVS_GetKvsState(), 1u);
    pem::dataconn::sessionStates().onConnectionState(pem::dataconn::IpFamily::V4, CONNECTION_STATE_CONNECTED);
    EXPECT_EQ(_KVS_GetKvsState(), 1u);
    EXPECT_FALSE(KVS_IsDeviceOpened());
    pem::dataconn::sessionStates().onConnectionState(pem::dataconn::IpFamily::V4, CONNECTION_STATE_DISCONNECTED);
    EXPECT_EQ(_KVS_GetKvsState(), 1u);
    std::lock_guard lock(g_statesMutex);
    EXPECT_EQ(g_states, (std::vector<u32>{KV_SESSION_CONNECTED, KV_SESSION_DISCONNECTED}));
}

TEST_F(DataServiceLifecycleTest, NoAutomaticRedialWhileTheDeviceIsNotOnline)
{
    g_states.clear();
    ASSERT_EQ(KV_SetSessionStateCallback(recordState), 0);
    ASSERT_EQ(KV_InitDataService(4), 0);
    KVS_SetDeviceOnline(0);
    ASSERT_EQ(KV_SetAutoconnectState(1), 0);
    std::this_thread::sleep_for(100ms); // fifty ticks of the state thread
    {
        std::lock_guard lock(g_statesMutex);
        EXPECT_TRUE(g_states.empty());
    }
    KVS_SetDeviceOnline(1);
    EXPECT_TRUE(eventually([] {
        std::lock_guard lock(g_statesMutex);
        return !g_states.empty();
    }));
}

} // namespace

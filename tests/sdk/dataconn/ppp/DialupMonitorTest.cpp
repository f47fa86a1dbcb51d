// The dial-up monitor's thread handling, with a pppd that cannot start: each
// session ends by itself a tick after it began and reports "disconnected"
// from the monitor thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "DialupTestProfile.h"
#include "TempRoot.h"
#include "dataconn/ConnectObj.h"
#include "dataconn/DialupTiming.h"
#include "pem/PemErrors.h"

namespace {

using namespace std::chrono_literals;

std::mutex g_gate; // what the state callback needs; a test may hold it
std::atomic<int> g_ended{0};

void onState(u32 state)
{
    if (state != CONNECTION_STATE_DISCONNECTED)
        return;
    std::lock_guard lock(g_gate);
    ++g_ended;
}

class DialupMonitorTest : public pemtest::TempRootTest {
protected:
    void SetUp() override
    {
        setenv("PEM_PPPD", root.file("no-such-pppd").c_str(), 1);
        pem::dataconn::DialupTiming timing;
        timing.tick = 1ms;
        timing.afterStart = 1ms;
        timing.afterStop = 0ms;
        pem::dataconn::setDialupTiming(timing);
        g_ended = 0;
        obj = newRasConnectObj();
        ASSERT_NE(obj, nullptr);
        obj->stateCallback = onState;
    }

    void TearDown() override
    {
        if (obj)
            obj->Free(obj);
        pem::dataconn::setDialupTiming({});
        unsetenv("PEM_PPPD");
    }

    // Bounded, so a broken build fails instead of hanging.
    static bool eventually(const std::function<bool()>& condition)
    {
        for (int i = 0; i < 30000 && !condition(); ++i)
            std::this_thread::sleep_for(1ms);
        return condition();
    }

    ConnectObj* obj = nullptr;
};

TEST_F(DialupMonitorTest, ConnectingWhileTheEndIsReportedDoesNotWaitForTheReport)
{
    // The caller holds what the report of the first session's end needs, as
    // the data service's state thread does when its session callback connects.
    std::unique_lock gate(g_gate);
    ASSERT_EQ(obj->Connect(obj), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(eventually([this] { return obj->connectionState == CONNECTION_STATE_DISCONNECTED; }));

    auto again = std::async(std::launch::async, [this] { return obj->Connect(obj); });
    const bool returned = again.wait_for(30s) == std::future_status::ready;
    gate.unlock(); // lets the report through either way
    ASSERT_TRUE(returned) << "connect() waited for the monitor thread, which waits for the caller";
    EXPECT_EQ(again.get(), PEM_ERROR_SUCCESS);

    // The second session runs and ends like the first.
    EXPECT_TRUE(eventually([] { return g_ended == 2; }));
    EXPECT_TRUE(eventually([this] { return obj->connectionState == CONNECTION_STATE_DISCONNECTED; }));
}

TEST_F(DialupMonitorTest, ConcurrentConnectsEachStartAtMostOneSession)
{
    // Each round races two connects against the thread of the session that
    // ended in the round before. One of them starts a session; the other is
    // refused, or starts the next one when the first has already ended. Every
    // session started ends once.
    int started = 0;
    for (int round = 1; round <= 50; ++round) {
        SCOPED_TRACE(round);
        std::atomic<bool> go{false};
        auto connect = [&] {
            while (!go) {
            }
            return obj->Connect(obj);
        };
        auto first = std::async(std::launch::async, connect);
        auto second = std::async(std::launch::async, connect);
        go = true;
        const int successes = (first.get() == PEM_ERROR_SUCCESS) + (second.get() == PEM_ERROR_SUCCESS);
        EXPECT_GE(successes, 1);
        started += successes;
        ASSERT_TRUE(eventually([&] { return g_ended == started; })) << g_ended << " of " << started;
        ASSERT_TRUE(eventually([this] { return obj->connectionState == CONNECTION_STATE_DISCONNECTED; }));
    }
}

TEST_F(DialupMonitorTest, ReleasingTheObjectWhileConnectingRestoresTheOptions)
{
    constexpr const char* kSystemOptions = "# system options\nlock\n";
    root.write("etc/ppp/options", kSystemOptions);
    const ConnectProfile profile = ppptest::makeProfile();
    ASSERT_EQ(obj->SetConnectProfile(&profile, obj), PEM_ERROR_SUCCESS);
    ASSERT_NE(root.read("etc/ppp/options"), kSystemOptions);

    // pppd did not start; the monitor waits long before it looks at the link.
    pem::dataconn::DialupTiming timing = pem::dataconn::dialupTiming();
    timing.afterStart = std::chrono::hours(1);
    pem::dataconn::setDialupTiming(timing);
    ASSERT_EQ(obj->Connect(obj), PEM_ERROR_SUCCESS);
    obj->Free(obj);
    obj = nullptr;
    EXPECT_EQ(root.read("etc/ppp/options"), kSystemOptions);
    EXPECT_FALSE(root.exists("etc/ppp/ppp0.lnk"));
}

} // namespace

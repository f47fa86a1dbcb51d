// The device's command worker: order, results, cancel before join,
// completions that post again or cancel, and requests queued after a delay.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <vector>

#include "Core/DeviceWorker.h"
#include "Core/RaxCallBack.h"

namespace {

using namespace std::chrono_literals;

// A latch the jobs wait on, opened by the test or by the worker's cancel.
struct Gate {
    std::mutex lock;
    std::condition_variable changed;
    bool open = false;
    void release()
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            open = true;
        }
        changed.notify_all();
    }
    bool wait(std::chrono::milliseconds bound)
    {
        std::unique_lock<std::mutex> hold(lock);
        return changed.wait_for(hold, bound, [this] { return open; });
    }
};

struct Results {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<int> values;
    void add(int value)
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            values.push_back(value);
        }
        changed.notify_all();
    }
    std::vector<int> waitFor(std::size_t count)
    {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait_for(hold, 5s, [&] { return values.size() >= count; });
        return values;
    }
};

TEST(AdapterDeviceWorker, RunsRequestsInOrderAndHandsBackEachResult)
{
    Results results; // outlives the worker: the last completion may still be notifying
    CDeviceWorker worker;
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(worker.Post("n", [i] { return i * 10; }, [&](int r) { results.add(r); }));
    EXPECT_EQ(results.waitFor(5), (std::vector<int>{10, 20, 30, 40, 50}));
    EXPECT_FALSE(worker.IsBusy());
}

// Quit while a slow exchange runs: the cancel ends the exchange (here: the
// gate standing for the port), the queue is answered without running, and
// the join does not wait for the modem.
TEST(AdapterDeviceWorker, CancelEndsTheRunningExchangeAndAnswersTheQueue)
{
    Gate port;
    Results results;
    CDeviceWorker worker([&] { port.release(); });
    std::promise<void> started;
    std::atomic<bool> queuedRan{false};
    ASSERT_TRUE(worker.Post("search", [&] {
        started.set_value();
        return port.wait(180s) ? int(KIV_RAX_ERROR_READ_FAILED) : 0;
    }, [&](int r) { results.add(r); }));
    ASSERT_TRUE(worker.Post("queued", [&] { queuedRan = true; return 0; }, [&](int r) { results.add(r); }));
    ASSERT_EQ(started.get_future().wait_for(5s), std::future_status::ready);
    EXPECT_EQ(worker.Running(), "search");

    const auto before = std::chrono::steady_clock::now();
    worker.Cancel();
    worker.Join();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
    EXPECT_FALSE(queuedRan.load());
    // The queued request is answered at the cancel (without running), the
    // running one with what its ended exchange gave; in either order.
    auto got = results.waitFor(2);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int>{KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE, KIV_RAX_ERROR_READ_FAILED}));
    EXPECT_FALSE(worker.Post("late", [] { return 0; }, [&](int r) { results.add(r); }));
}

TEST(AdapterDeviceWorker, CompletionsMayPostAgainOrCancel)
{
    Results results;
    auto worker = std::make_unique<CDeviceWorker>();
    CDeviceWorker* w = worker.get();
    ASSERT_TRUE(w->Post("first", [] { return 1; }, [&, w](int r) {
        results.add(r);
        w->Post("second", [] { return 2; }, [&, w](int r2) {
            results.add(r2);
            w->Cancel();
        });
    }));
    EXPECT_EQ(results.waitFor(2), (std::vector<int>{1, 2}));
    worker->Join();
    EXPECT_TRUE(worker->IsCancelled());
    worker.reset(); // the destructor after a cancel from inside does not hang
}

TEST(AdapterDeviceWorker, AJobThatThrowsFailsAloneAndNoThreadBeforeTheFirstRequest)
{
    {
        CDeviceWorker idle; // never started: nothing to join
        EXPECT_FALSE(idle.IsBusy());
    }
    Results results; // outlives the worker: the last completion may still be notifying
    CDeviceWorker worker;
    ASSERT_TRUE(worker.Post("bad", []() -> int { throw 1; }, [&](int r) { results.add(r); }));
    ASSERT_TRUE(worker.Post("good", [] { return 0; }, [&](int r) { results.add(r); }));
    EXPECT_EQ(results.waitFor(2), (std::vector<int>{KIV_RAX_ERROR_GENERAL_FAILURE, 0}));
}

// A poll queues its next pass with a delay: it waits without counting as
// busy, comes behind what is queued when it falls due, in the order of the
// due times; a cancel answers it unrun like the queue.
TEST(AdapterDeviceWorker, DelayedRequestsWaitIdleThenRunInTheOrderTheyFallDue)
{
    Results results;
    CDeviceWorker worker;
    ASSERT_TRUE(worker.PostAfter("late", 300ms, [] { return 3; }, [&](int r) { results.add(r); }));
    ASSERT_TRUE(worker.PostAfter("soon", 100ms, [] { return 2; }, [&](int r) { results.add(r); }));
    ASSERT_TRUE(worker.Post("now", [] { return 1; }, [&](int r) { results.add(r); }));
    EXPECT_EQ(results.waitFor(1), (std::vector<int>{1}));
    EXPECT_FALSE(worker.IsBusy()) << "a request not yet due keeps the device busy";
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(results.waitFor(3), (std::vector<int>{1, 2, 3}));
    EXPECT_GE(std::chrono::steady_clock::now() - before, 150ms);

    std::atomic<bool> ran{false};
    ASSERT_TRUE(worker.PostAfter("never", 60s, [&] { ran = true; return 0; }, [&](int r) { results.add(r); }));
    const auto cancelled = std::chrono::steady_clock::now();
    worker.Cancel();
    worker.Join();
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, 1s) << "the join waited for the delay";
    EXPECT_FALSE(ran.load());
    EXPECT_EQ(results.waitFor(4).back(), KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE);
    EXPECT_FALSE(worker.PostAfter("late", 1ms, [] { return 0; }, {}));
}

// Regression: a poll that fell due while a step of a long chain ran (a slow SIM
// answering seconds late) waited for the next step too, which the running step
// posts as it ends.
TEST(AdapterDeviceWorker, ARequestThatFellDueDuringAJobComesBeforeWhatTheJobPostsAfterwards)
{
    Results results;
    CDeviceWorker worker;
    ASSERT_TRUE(worker.Post(
        "step",
        [&] {
            worker.PostAfter("poll", 0ms, [] { return 2; }, [&](int r) { results.add(r); });
            worker.Post("next step", [] { return 3; }, [&](int r) { results.add(r); });
            return 1;
        },
        [&](int r) { results.add(r); }));
    EXPECT_EQ(results.waitFor(3), (std::vector<int>{1, 2, 3}));
}

} // namespace

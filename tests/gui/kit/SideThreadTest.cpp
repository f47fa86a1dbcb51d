// The start's worker: one thread runs the jobs in the order given; a job waited for
// before it began runs on the waiting thread and waits for nothing ahead of it.
#include "OvSideThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// What the jobs did, in the order they did it, and on which thread.
struct Journal {
    std::mutex lock;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    void note(int job)
    {
        std::lock_guard<std::mutex> hold(lock);
        order.push_back(job);
        threads.push_back(std::this_thread::get_id());
    }
};

// A job that holds the worker until released.
struct Gate {
    std::promise<void> entered, release;
    OvSideThread::Job queue()
    {
        return OvSideThread::Queue([this, open = release.get_future().share()] {
            entered.set_value();
            open.wait();
        });
    }
};

TEST(SideThreadTest, RunsTheJobsOneAtATimeOnOneWorkerInTheirOrder)
{
    Journal journal;
    std::promise<void> last;
    auto allRan = last.get_future();
    std::vector<OvSideThread::Job> jobs;
    for (int i = 0; i < 6; ++i)
        jobs.push_back(OvSideThread::Queue([&journal, &last, i] {
            journal.note(i);
            if (i == 5)
                last.set_value();
            else
                std::this_thread::sleep_for(1ms);  // one on a thread of its own is overtaken
        }));
    for (auto &job : jobs)
        ASSERT_TRUE(job.joinable());
    ASSERT_EQ(allRan.wait_for(5s), std::future_status::ready);
    for (auto &job : jobs)
        job.join();
    EXPECT_EQ(journal.order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_NE(journal.threads[0], std::this_thread::get_id());
    EXPECT_EQ(std::count(journal.threads.begin(), journal.threads.end(), journal.threads[0]), 6);
}

TEST(SideThreadTest, AJobNotBegunRunsOnItsWaiterWithoutWaitingForTheJobsAhead)
{
    Gate gate;
    OvSideThread::Job held = gate.queue();
    gate.entered.get_future().wait();
    Journal journal;
    OvSideThread::Job behind = OvSideThread::Queue([&journal] { journal.note(1); });
    OvSideThread::Job needed = OvSideThread::Queue([&journal] { journal.note(2); });

    auto waited = std::async(std::launch::async, [&needed] {
        const auto id = std::this_thread::get_id();
        needed.join();
        return id;
    });
    // The worker is still held: a waiter that waited for the queue would not return.
    const bool returned = waited.wait_for(2s) == std::future_status::ready;
    const std::vector<int> ranWhileHeld = [&journal] {
        std::lock_guard<std::mutex> hold(journal.lock);
        return journal.order;
    }();
    gate.release.set_value();
    const std::thread::id waiter = waited.get();
    ASSERT_TRUE(returned);
    ASSERT_EQ(ranWhileHeld, std::vector<int>{2});
    EXPECT_EQ(journal.threads[0], waiter);
    EXPECT_FALSE(needed.joinable());

    behind.join();
    held.join();
    // The job taken back is not run a second time by the worker.
    EXPECT_EQ(journal.order, (std::vector<int>{2, 1}));
}

TEST(SideThreadTest, AJobBegunIsWaitedForToItsEnd)
{
    Gate gate;
    OvSideThread::Job held = gate.queue();
    gate.entered.get_future().wait();
    auto waited = std::async(std::launch::async, [&held] { held.join(); });
    EXPECT_EQ(waited.wait_for(50ms), std::future_status::timeout);
    gate.release.set_value();
    EXPECT_EQ(waited.wait_for(5s), std::future_status::ready);
}

TEST(SideThreadTest, AJobAfterTheWorkerFoundItsQueueEmptyStillRuns)
{
    for (int round = 0; round < 50; ++round) {
        std::promise<void> ran;
        auto done = ran.get_future();
        OvSideThread::Job job = OvSideThread::Queue([&ran] { ran.set_value(); });
        // Not joined: the job must run on the worker alone, whether the last worker had
        // ended or was ending when it came.
        ASSERT_EQ(done.wait_for(5s), std::future_status::ready) << "round " << round;
        job.join();
        if (round % 2)
            std::this_thread::sleep_for(1ms);
    }
}

} // namespace

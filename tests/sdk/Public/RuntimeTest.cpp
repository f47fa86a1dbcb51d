/*
 * Checks the runtime helpers against the real system: semaphores, thread cancellation, zero-filled
 * allocation and library loading. The semaphore tests use absolute deadlines, and the thread tests
 * share atomic flags with the threads they start.
 */
#include "Public/CObject.h"
#include "Public/KivSemaphore.h"
#include "Public/Pem_SysFunc.h"
#include "Public/dl.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Uses the real-time clock because the semaphore deadline is an absolute time on that clock, not a
// duration.
timespec nowPlus(long seconds) {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    t.tv_sec += seconds;
    return t;
}

TEST(KivSemaphore, TimedWaitOutcomes) {
    struct Case {
        const char* name;
        int posts;
        long deadlineOffset; // seconds from now
        int result;
        int error;
    };
    const Case cases[] = {
        {"past deadline, not posted", 0, -10, -1, ETIMEDOUT},
        {"past deadline, posted", 1, -10, 0, 0},
        {"future deadline, posted", 1, 600, 0, 0},
    };
    for (const auto& tc : cases) {
        KivSemHandle sem = nullptr;
        ASSERT_EQ(kiv_sem_init(&sem, 0, 0), 0);
        for (int i = 0; i < tc.posts; ++i) ASSERT_EQ(kiv_sem_post(sem), 0);
        const timespec d = nowPlus(tc.deadlineOffset);
        errno = 0;
        // The deadline is passed as seconds and microseconds, hence the division by 1000. A
        // semaphore already posted is taken even when the deadline has passed; only an unposted
        // one fails, with ETIMEDOUT in errno.
        EXPECT_EQ(kiv_sem_timedwait(sem, d.tv_sec, d.tv_nsec / 1000), tc.result) << tc.name;
        if (tc.result != 0) {
            EXPECT_EQ(errno, tc.error) << tc.name;
        }
        EXPECT_EQ(kiv_sem_destroy(&sem), 0);
        EXPECT_EQ(sem, nullptr);
    }
    // For a null handle the wait returns 110 itself, whereas a timeout returns -1 and sets errno.
    EXPECT_EQ(kiv_sem_timedwait(nullptr, 0, 0), 110);
    EXPECT_EQ(kiv_sem_post(nullptr), -1);
}

TEST(KivSemaphore, PostFromAnotherThreadWakesTheWaiter) {
    KivSemHandle sem = nullptr;
    ASSERT_EQ(kiv_sem_init(&sem, 0, 0), 0);
    std::thread poster([&] { kiv_sem_post(sem); });
    const timespec d = nowPlus(600);
    // Either thread may go first, since an early post is counted. The 600 seconds are only an
    // upper limit.
    EXPECT_EQ(kiv_sem_timedwait(sem, d.tv_sec, 0), 0);
    poster.join();
    // The count is consumed: a second wait with a past deadline times out.
    const timespec past = nowPlus(-1);
    EXPECT_EQ(kiv_sem_timedwait(sem, past.tv_sec, 0), -1);
    kiv_sem_destroy(&sem);
}

std::atomic<bool> g_cleanedUp{false};

void* blockedInCancellationPoint(void*) {
    pthread_cleanup_push([](void*) { g_cleanedUp = true; }, nullptr);
    for (;;) pause();
    // Not reached, but required: push and pop are macros that must be paired in the same block.
    pthread_cleanup_pop(0);
    return nullptr;
}

TEST(CancelThread, CancelsABlockedThreadAndReleasesIt) {
    g_cleanedUp = false;
    pthread_t t;
    ASSERT_EQ(pthread_create(&t, nullptr, blockedInCancellationPoint, nullptr), 0);
    // The flag is checked straight after this call, so KV_CancelThread must not return before the
    // thread has run its cleanup handler.
    EXPECT_EQ(KV_CancelThread(t), 1);
    EXPECT_TRUE(g_cleanedUp);
}

struct Stubborn {
    std::atomic<bool> started{false};
    std::atomic<bool> stop{false};
};

void* ignoresCancellation(void* arg) {
    auto* s = static_cast<Stubborn*>(arg);
    // Must come before started is set; otherwise the test could cancel the thread while
    // cancellation is still enabled.
    pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, nullptr);
    s->started = true;
    while (!s->stop) std::this_thread::yield();
    return nullptr;
}

TEST(CancelThread, GivesUpOnAThreadThatIgnoresCancellation) {
    Stubborn s;
    pthread_t t;
    ASSERT_EQ(pthread_create(&t, nullptr, ignoresCancellation, &s), 0);
    while (!s.started) std::this_thread::yield();
    // The result is 1 although the thread still runs, so it does not prove that the thread has
    // ended. The join below must finish before s, which the thread reads, goes out of scope.
    EXPECT_EQ(KV_CancelThreadEx(t, 1, 3), 1);
    // Still running and still joinable.
    s.stop = true;
    EXPECT_EQ(pthread_join(t, nullptr), 0);
}

TEST(NewObject, IsZeroFilled) {
    struct Record {
        int (*fn)(int);
        u32 values[64];
    };
    auto* r = static_cast<Record*>(newObject(sizeof(Record)));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->fn, nullptr);
    for (u32 v : r->values) EXPECT_EQ(v, 0u);
    free(r);
}

TEST(Loader, LoadsLooksUpAndFrees) {
    void* lib = LoadLibraryA("libm.so.6");
    ASSERT_NE(lib, nullptr);
    using Cos = double (*)(double);
    auto cosine = reinterpret_cast<Cos>(GetProcAddress(lib, "cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);

    // Regression: the loader's errors went to the host program's standard
    // output; they belong in the SDK log.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(GetProcAddress(lib, "no_such_symbol_here"), nullptr);
    EXPECT_EQ(LoadLibraryA("/nonexistent/libnothing.so"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    EXPECT_EQ(FreeLibrary(lib), 0);
}

} // namespace

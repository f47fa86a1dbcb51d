#include "Public/Pem_SysFunc.h"

#include <cerrno>
#include <csignal>
#include <ctime>

namespace {

void sleepMs(u32 ms) {
    timespec t{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

timespec deadlineAfterMs(uint64_t ms) {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    t.tv_sec += static_cast<time_t>(ms / 1000);
    t.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    if (t.tv_nsec >= 1000000000L) {
        t.tv_sec += 1;
        t.tv_nsec -= 1000000000L;
    }
    return t;
}

} // namespace

s32 KV_CancelThreadEx(pthread_t thread, u32 pollMs, u32 maxPolls) {
    if (pthread_cancel(thread) != 0) return 0;
    // A joinable thread is waited for with a timed join: this sees its end at
    // once and releases it (a probe with signal 0 still succeeds on a thread
    // that has ended but was not joined, so it would wait the full time).
    const timespec deadline = deadlineAfterMs(static_cast<uint64_t>(pollMs) * maxPolls);
    int rc;
    do {
        rc = pthread_timedjoin_np(thread, nullptr, &deadline);
    } while (rc == EINTR);
    if (rc != EINVAL) return 1; // joined, or still running at the deadline
    // A detached thread: probe until it is gone.
    for (u32 i = 0; i < maxPolls; ++i) {
        const int probe = pthread_kill(thread, 0);
        if (probe == ESRCH || probe == EINVAL) break;
        sleepMs(pollMs);
    }
    return 1;
}

s32 KV_CancelThread(pthread_t thread) {
    return KV_CancelThreadEx(thread, 50, 150);
}

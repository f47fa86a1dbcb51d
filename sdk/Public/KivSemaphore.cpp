/*
 * Wraps heap-allocated semaphores: init hands out the pointer only once sem_init has succeeded,
 * waits restart after a signal, and destroy clears the caller's handle, so a second destroy
 * through it returns -1.
 */
#include "Public/KivSemaphore.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>

int kiv_sem_init(KivSemHandle* handle, int shared, unsigned value) {
    if (!handle) return -1;
    auto* sem = static_cast<sem_t*>(std::malloc(sizeof(sem_t)));
    if (!sem) {
        *handle = nullptr;
        return -1;
    }
    const int rc = sem_init(sem, shared, value);
    if (rc != 0) {
        std::free(sem);
        *handle = nullptr;
        return rc;
    }
    *handle = sem;
    return rc;
}

int kiv_sem_wait(KivSemHandle handle) {
    if (!handle) return -1;
    int rc;
    do {
        rc = sem_wait(handle);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

int kiv_sem_timedwait(KivSemHandle handle, long seconds, long microseconds) {
    if (!handle) return 110;
    timespec deadline{};
    // Whole seconds are carried over because tv_nsec must stay below 1000000000: 10 s and 2500000
    // us become 12 s and 500000000 ns.
    deadline.tv_sec = seconds + microseconds / 1000000;
    deadline.tv_nsec = (microseconds % 1000000) * 1000;
    int rc;
    do {
        // The deadline is absolute, so retrying after a signal does not lengthen the wait.
        rc = sem_timedwait(handle, &deadline);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

int kiv_sem_post(KivSemHandle handle) {
    return handle ? sem_post(handle) : -1;
}

int kiv_sem_destroy(KivSemHandle* handle) {
    if (!handle || !*handle) return -1;
    const int rc = sem_destroy(*handle);
    std::free(*handle);
    *handle = nullptr;
    return rc;
}

#pragma once
// Heap-allocated unnamed POSIX semaphores; the caller keeps the pointer.
#include <semaphore.h>

#include "pem/PemTypes.h"

PEM_BEGIN_C

typedef sem_t* KivSemHandle;

// Allocates and initialises; the sem_init result (-1 also when memory is short).
int kiv_sem_init(KivSemHandle* handle, int shared, unsigned value);
int kiv_sem_wait(KivSemHandle handle);
// Waits until the absolute CLOCK_REALTIME deadline {seconds, microseconds}.
// 110 for a NULL handle; otherwise sem_timedwait's result (-1 with errno
// ETIMEDOUT on time-out).
int kiv_sem_timedwait(KivSemHandle handle, long seconds, long microseconds);
// -1 for a NULL handle.
int kiv_sem_post(KivSemHandle handle);
// Destroys and frees the semaphore and clears the handle; nobody may use it afterwards.
int kiv_sem_destroy(KivSemHandle* handle);

PEM_END_C

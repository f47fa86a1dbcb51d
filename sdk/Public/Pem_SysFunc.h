#pragma once
// Thread cancellation with a bounded wait. KV_CancelThread itself is exported
// (pem/PemRuntime.h); this form takes the poll interval and count.
#include <pthread.h>

#include "pem/PemRuntime.h"

PEM_BEGIN_C
// Cancels the thread and waits at most pollMs x maxPolls milliseconds for its
// end. A joinable thread that ends in time is joined here (do not join it
// again); one still running at the deadline stays joinable. 0 when the cancel
// request failed, else 1.
s32 KV_CancelThreadEx(pthread_t thread, u32 pollMs, u32 maxPolls);
PEM_END_C

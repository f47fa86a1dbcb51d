/*
 * Keeps one atomic flag, stored as 0 or 1, for all threads.
 */
#include "services/SmsSendingFlag.h"

#include <atomic>

namespace {
std::atomic<u8> g_bSmsSending{0};
} // namespace

u8 IsSmsSending(void) { return g_bSmsSending.load(); }
void SetSmsSending(u8 sending) { g_bSmsSending.store(sending != 0 ? 1 : 0); }

/*
 * Holds the setting in a relaxed atomic: access from several threads is free of data races but
 * orders no other memory.
 */
#include "codec/SmsLanguage.h"

#include <atomic>

namespace {
std::atomic<int> g_nLanguage{0};
}

int SMS_GetLanguage() { return g_nLanguage.load(std::memory_order_relaxed); }

void SMS_SetLanguage(int language) { g_nLanguage.store(language, std::memory_order_relaxed); }

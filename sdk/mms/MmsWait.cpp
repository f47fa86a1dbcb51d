/*
 * Reads timing settings from the environment and turns them into exchange budgets and sleeps. The
 * settings are read again at each call, so a change takes effect at the next one. Both waits scale
 * with mmsSecondMs; exchangeBudgetMs does not.
 */
#include "mms/MmsWait.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "mms/MmsDeadline.h"

namespace pem::mms {
namespace {

// A whole number from the environment within [low, high], else fallback.
long settingOf(const char* name, long fallback, long low, long high)
{
    const char* text = ::secure_getenv(name);
    if (!text)
        return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Empty text, trailing characters and out-of-range values give the fallback, and so does an
    // overflow, which strtol clamps beyond high.
    return end != text && *end == '\0' && value >= low && value <= high ? value : fallback;
}

} // namespace

long mmsSecondMs()
{
    return settingOf("PEM_MMS_SECOND_MS", 1000, 0, 1000);
}

int64_t exchangeBudgetMs(uint64_t octets)
{
    const int64_t allowance = settingOf("PEM_MMS_DEADLINE_MS", 60000, 1, 3600000);
    const uint64_t rate = static_cast<uint64_t>(settingOf("PEM_MMS_MIN_RATE", 1024, 1, 1000000000));
    // Rounded up: at 1024 octets a second, 1 octet adds 1 ms.
    return allowance + static_cast<int64_t>((octets * 1000 + rate - 1) / rate);
}

void mmsWait(int milliseconds)
{
    // The product is in microseconds: 200 x 10 sleeps 2 ms.
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(milliseconds) * mmsSecondMs()));
}

void mmsWaitWithin(int milliseconds, const Deadline& deadline)
{
    const auto wanted = std::chrono::steady_clock::now() +
                        std::chrono::microseconds(static_cast<long>(milliseconds) * mmsSecondMs());
    std::this_thread::sleep_until(wanted < deadline.end() ? wanted : deadline.end());
}

} // namespace pem::mms

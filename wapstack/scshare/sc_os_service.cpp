// Settings the stack takes from its surroundings: the socket time-out.
#include "../SRC/sc_stack_internal.h"

#include <atomic>
#include <cstdlib>

namespace wapcore {
namespace {

constexpr int kDefaultTimeoutMs = 30000;
std::atomic<int> overrideMs{0};

} // namespace

// An override wins over the environment, which is read again on each call without one. Values
// outside 1 to 3600000, such as "0" or "abc", give the default.
int ioTimeoutMs()
{
    if (int ms = overrideMs.load(std::memory_order_relaxed); ms > 0)
        return ms;
    if (const char* env = std::getenv("PEM_WAPCORE_TIMEOUT_MS")) {
        const long ms = std::strtol(env, nullptr, 10);
        if (ms > 0 && ms <= 3600000)
            return static_cast<int>(ms);
    }
    return kDefaultTimeoutMs;
}

void setIoTimeoutMs(int ms)
{
    // Storing 0 clears the override.
    overrideMs.store(ms > 0 ? ms : 0, std::memory_order_relaxed);
}

} // namespace wapcore

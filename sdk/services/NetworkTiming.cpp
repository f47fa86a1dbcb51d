#include "services/NetworkTiming.h"

#include <algorithm>
#include <mutex>

namespace pem::services::network {

namespace {
std::mutex g_timingMutex;
NetworkTiming g_timing;
} // namespace

NetworkTiming networkTiming()
{
    std::lock_guard lock(g_timingMutex);
    return g_timing;
}

void setNetworkTiming(const NetworkTiming& timing)
{
    std::lock_guard lock(g_timingMutex);
    g_timing = timing;
    g_timing.ticksPerPass = std::max<u32>(g_timing.ticksPerPass, 1);
}

} // namespace pem::services::network

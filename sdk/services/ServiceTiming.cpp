#include "services/ServiceTiming.h"

#include <mutex>

namespace pem::services {

namespace {
std::mutex g_timingMutex;
ServiceTiming g_timing;
} // namespace

ServiceTiming serviceTiming()
{
    std::lock_guard lock(g_timingMutex);
    return g_timing;
}

void setServiceTiming(const ServiceTiming& timing)
{
    std::lock_guard lock(g_timingMutex);
    g_timing = timing;
}

} // namespace pem::services

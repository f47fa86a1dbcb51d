/*
 * Holds one shared ServiceTiming; readers get it by value, so a later set leaves their copy
 * unchanged.
 */
#include "services/ServiceTiming.h"

#include "Public/Guarded.h"

namespace pem::services {

namespace {
Guarded<ServiceTiming> g_timing;
} // namespace

ServiceTiming serviceTiming()
{
    return g_timing.get();
}

void setServiceTiming(const ServiceTiming& timing)
{
    g_timing.set(timing);
}

} // namespace pem::services

#include "at/transport/AtTransportTiming.h"

#include <mutex>

namespace pem::at {
namespace {

std::mutex g_timingMutex;
TransportTiming g_timing;

} // namespace

TransportTiming transportTiming()
{
    std::lock_guard lock(g_timingMutex);
    return g_timing;
}

void setTransportTiming(const TransportTiming& timing)
{
    std::lock_guard lock(g_timingMutex);
    g_timing = timing;
}

} // namespace pem::at

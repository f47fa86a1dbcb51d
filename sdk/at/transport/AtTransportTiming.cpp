#include "at/transport/AtTransportTiming.h"

#include "Public/Guarded.h"

namespace pem::at {
namespace {

Guarded<TransportTiming> g_timing;

} // namespace

TransportTiming transportTiming()
{
    return g_timing.get();
}

void setTransportTiming(const TransportTiming& timing)
{
    g_timing.set(timing);
}

} // namespace pem::at

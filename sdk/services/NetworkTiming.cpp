/*
 * Keeps the process-wide refresh pace in a guarded value that is read and replaced whole.
 */
#include "services/NetworkTiming.h"

#include <algorithm>

#include "Public/Guarded.h"

namespace pem::services::network {

namespace {
Guarded<NetworkTiming> g_timing;
} // namespace

NetworkTiming networkTiming()
{
    return g_timing.get();
}

void setNetworkTiming(const NetworkTiming& timing)
{
    NetworkTiming value = timing;
    // Clamped before it is stored, so no reader gets a 0 set here.
    value.ticksPerPass = std::max<u32>(value.ticksPerPass, 1);
    g_timing.set(value);
}

} // namespace pem::services::network

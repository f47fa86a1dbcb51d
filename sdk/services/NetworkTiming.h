#pragma once
// The pace of the network refresh thread: a refresh pass every ticksPerPass
// ticks (10 s by default, 5 s in the MMS build); the thread sleeps the whole
// interval at once. Not periodic: no pass of its own until the pace changes
// (the program asks for passes). Replaceable so tests run in milliseconds.
#include <chrono>

#include "Public/PemVariant.h"
#include "pem/PemTypes.h"

namespace pem::services::network {

struct NetworkTiming {
    std::chrono::milliseconds tick{100};
    u32 ticksPerPass = pem::variant::kNetworkRefreshTicks;
    bool periodic = true;
};

NetworkTiming networkTiming();
// NetworkTiming{} restores the defaults. A ticksPerPass of 0 counts as 1.
void setNetworkTiming(const NetworkTiming& timing);

} // namespace pem::services::network

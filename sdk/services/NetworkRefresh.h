#pragma once
// One refresh pass of the network cache: a fixed sequence of AT queries by
// modem family (standard, LTE, Icera), each step writing its records whole.
#include <chrono>
#include <mutex>
#include <stop_token>

#include "pem/PemTypes.h"

namespace pem::services::network {

// Runs the pass. A standard or LTE modem is asked its steps 1 to 6 on one
// command line (one exchange); when the modem does not answer it "OK" (a
// failing command, or a modem that takes one command per line) the pass asks
// them one at a time, and after three such lines in a row every pass does,
// until armPassLine. Before each step it ends early when the stop is requested,
// an SMS is being sent, an operator scan runs or the service guard refuses;
// the steps done keep their values. The initialisation's pass takes a token that never stops.
// A pass that finds another one running (or passes held off) does nothing.
void _GetNetworkInfo(std::stop_token stop = {});

// A pass for a caller that wants the modem's answers now: waits for a pass
// under way (or passes held off) to end, then runs its own.
void _GetNetworkInfoNow();

// When the last pass of any caller ended; the epoch before the first.
std::chrono::steady_clock::time_point lastPassEnd();

// Keeps passes off the modem while held: waits for a pass under way to end
// (it ends before its next step once g_IsSearching is raised), so that no
// refresh command queues behind an operator scan of up to 180 s and the
// refresh thread stays free to stop.
std::unique_lock<std::mutex> holdOffPasses();

// Lets the passes try the one command line again (a new start of the service,
// perhaps with another modem).
void armPassLine();

// The domains and the state ladder for a +ZPAS service-domain bit set: 0
// clears both domains and lowers the ladder to PIN ready; otherwise each
// domain by its bit and the ladder up to network service ready.
void _TranslateDomain(s32 bits);

} // namespace pem::services::network

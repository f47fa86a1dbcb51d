#pragma once
// The SIM card's start-up: for a while after it powers up (the modem plugged
// in, AT+CFUN from another level to 1, or AT+CFUN=1,1) the card answers
// "SIM busy" to everything that needs it.
//
// Profile key (optional):
//   [sim]  busy_after_power_on = 3000     (milliseconds; 0, the default: never busy)
#include "modemsim/Profile.h"
#include "modemsim/SimSecurity.h"

#include <chrono>

namespace modemsim {

struct SimStartup {
    using Clock = std::chrono::steady_clock;

    std::chrono::milliseconds busyAfterPowerOn{0};
    Clock::time_point busyUntil{};
    bool holding = false; // the card is busy because it is starting

    // The card powers up now: busy for busyAfterPowerOn (a card that is
    // absent or dead stays as it is).
    void powerOn(SimSecurity& sim, Clock::time_point now);
    // Ends the busy time once it has passed.
    void settle(SimSecurity& sim, Clock::time_point now);
    // The card is ready at once (tests).
    void finish(SimSecurity& sim);

    // Read from the profile; a modem that starts with full functionality
    // starts its card at once.
    static SimStartup fromProfile(const Profile& profile, SimSecurity& sim, int functionality);
};

} // namespace modemsim

#pragma once
// Network events made to happen on a running simulator: the serving cell or
// the registration changes. The modem reports the change with an unsolicited
// "+CREG: " while its +CREG notices are on (mode 1: status; mode 2: status,
// LAC, cell id and access technology while registered), as a real modem does.
#include "modemsim/Simulator.h"

#include <string>

namespace modemsim {

struct RegistrationChange {
    int stat = 1;    // 0 not registered, 1 home, 2 searching, 3 denied, 5 roaming
    std::string lac; // empty: unchanged
    std::string ci;  // empty: unchanged
};

// Applies the change to circuit and packet registration; true when a notice
// went out (the +CREG mode was 1 or 2).
bool changeRegistration(Simulator& sim, const RegistrationChange& change);

} // namespace modemsim

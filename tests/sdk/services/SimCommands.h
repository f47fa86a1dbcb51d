#pragma once
// The command lines a simulated modem received that start with a prefix, in order.
#include <string>
#include <vector>

#include "modemsim/Simulator.h"

namespace pemtest {

inline std::vector<std::string> commandsStartingWith(const modemsim::Simulator& sim, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const auto& c : sim.commands())
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

} // namespace pemtest

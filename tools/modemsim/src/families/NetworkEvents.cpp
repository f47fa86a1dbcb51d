/*
 * Applies a registration change from outside to a running simulator. Both domains are updated
 * inside withState, where the +CREG text is also built if circuit notices are on; the notice is
 * sent afterwards.
 */
#include "modemsim/NetworkEvents.h"

#include <optional>

namespace modemsim {

namespace {

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// The notice of 3GPP TS 27.007 7.2 for mode n.
std::string cregNotice(const Registration& r, int n)
{
    std::string line = "+CREG: " + std::to_string(r.stat);
    if (n == 2 && r.registered())
        line += "," + quoted(r.lac) + "," + quoted(r.ci) + "," + std::to_string(r.act);
    return line;
}

} // namespace

bool changeRegistration(Simulator& sim, const RegistrationChange& change)
{
    std::optional<std::string> notice;
    sim.withState([&](ModemState& state) {
        NetworkState& net = state.network;
        for (Registration* r : {&net.circuit, &net.packet}) {
            r->stat = change.stat;
            // An empty lac or ci means that the old value stays.
            if (!change.lac.empty()) r->lac = change.lac;
            if (!change.ci.empty()) r->ci = change.ci;
        }
        if (net.circuit.mode > 0) notice = cregNotice(net.circuit, net.circuit.mode);
    });
    // Unlike registerOn, this reports even an unchanged stat.
    if (notice) sim.injectUnsolicited(*notice);
    return notice.has_value();
}

} // namespace modemsim

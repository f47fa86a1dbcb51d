// Percent commands of the Icera modems: mode preference (%IPSYS), network
// state (%NWSTATE), home network (%IHPLMN), packet context activation and
// configuration (%IPDPACT, %IPDPCFG), firmware (%IFWR) and the PIN and PUK
// attempts left (%PINNUM).
#include "ArgCheck.h"
#include "Families.h"
#include "VendorText.h"

#include <string>
#include <vector>

namespace modemsim::families {

namespace {

VendorNetwork& iceraNet(ModemState& state) { return state.vendor.network; }

// AT%IPSYS=<mode>,<domain>.
Reply ipsysSet(ModemState& state, const Request& req)
{
    const auto values = intArgs(req.args, {{0, 5}, {0, 3}});
    if (!values)
        return Reply::error();
    iceraNet(state).ipsys = *values;
    return Reply::ok();
}

Reply ipsysRead(ModemState& state, const Request&)
{
    return Reply::ok({"%IPSYS: " + joinInts(iceraNet(state).ipsys)});
}

// "%NWSTATE: <state>,"<plmn>","<technology>","<release>"".
Reply nwstateExec(ModemState& state, const Request&)
{
    const VendorNetwork& n = iceraNet(state);
    return Reply::ok({"%NWSTATE: " + std::to_string(n.nwState) + "," + quoted(n.plmn) + "," +
                      quoted(n.technology) + "," + quoted(n.radioRelease)});
}

Reply ihplmnRead(ModemState& state, const Request&)
{
    const VendorNetwork& n = iceraNet(state);
    return Reply::ok({"%IHPLMN: " + quoted(n.homeMcc) + "," + quoted(n.homeMnc)});
}

// The context id and the first numbers of a packet context command; the
// texts that follow (and the trailing comma) are kept as they came.
bool contextArgs(const std::string& args, size_t numbers, int& cid)
{
    const std::vector<std::string> fields = splitArgs(args);
    if (fields.size() < numbers)
        return false;
    for (size_t i = 0; i < numbers; ++i)
        if (!argInt(fields[i]))
            return false;
    cid = *argInt(fields[0]);
    return cid >= 1 && cid <= 16;
}

// AT%IPDPACT=<cid>,<state>,<user>,<password>,
Reply ipdpactSet(ModemState& state, const Request& req)
{
    int cid = 0;
    if (!contextArgs(req.args, 2, cid))
        return Reply::error();
    iceraNet(state).pdpActivations[cid] = req.args;
    return Reply::ok();
}

// One "%IPDPACT: <cid>,<state>" line per context that was set (context 1
// inactive when none was).
Reply ipdpactRead(ModemState& state, const Request&)
{
    const auto& contexts = iceraNet(state).pdpActivations;
    if (contexts.empty())
        return Reply::ok({"%IPDPACT: 1,0"});
    std::vector<std::string> lines;
    for (const auto& [cid, args] : contexts) {
        const std::vector<std::string> fields = splitArgs(args);
        lines.push_back("%IPDPACT: " + std::to_string(cid) + "," + fields[1]);
    }
    return Reply::ok(lines);
}

// AT%IPDPCFG=<cid>,<n>,<n>,<text>,<text>,
Reply ipdpcfgSet(ModemState& state, const Request& req)
{
    int cid = 0;
    if (!contextArgs(req.args, 3, cid))
        return Reply::error();
    iceraNet(state).pdpConfigs[cid] = req.args;
    return Reply::ok();
}

Reply ifwrExec(ModemState& state, const Request&)
{
    return Reply::ok({"%IFWR: " + state.identity.revision});
}

Reply pinnumRead(ModemState& state, const Request&)
{
    const SimSecurity& sim = state.security.sim;
    return Reply::ok({"%PINNUM: " + std::to_string(sim.pinRetries) + "," + std::to_string(sim.pukRetries)});
}

} // namespace

void registerVendorIcera(Registry& registry)
{
    registry.add("%IPSYS", Form::Set, ipsysSet);
    registry.add("%IPSYS", Form::Read, ipsysRead);
    registry.add("%NWSTATE", Form::Execute, nwstateExec);
    registry.add("%IHPLMN", Form::Read, ihplmnRead);
    registry.add("%IPDPACT", Form::Set, ipdpactSet);
    registry.add("%IPDPACT", Form::Read, ipdpactRead);
    registry.add("%IPDPCFG", Form::Set, ipdpcfgSet);
    registry.add("%IFWR", Form::Execute, ifwrExec);
    registry.add("%PINNUM", Form::Read, pinnumRead);
}

} // namespace modemsim::families

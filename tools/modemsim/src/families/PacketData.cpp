// Packet domain (+CGATT, +CGACT, 3GPP TS 27.007 10.1.9 and 10.1.10) and the
// vendor USB-ethernet data calls: AT+ZMCON=<1|0> (IPv4) and
// AT+ZMCONV6=<1|0>,<n> (IPv6), announced by "+CON_STATUS: <status>,\"IPv4\""
// (2 connected, 0 ended) or, when the call cannot be made,
// "+ZMCON: <cause>,<n>" / "+ZMCONV6: <cause>,<n>"; +CON_STATUS?,
// +IPv4_info? and +IPv6_info? report the calls and their DNS servers.
#include "ArgCheck.h"
#include "Families.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace modemsim::families {

namespace {

Reply setAttach(ModemState& state, const Request& req)
{
    // Only the exact texts "0" and "1" are taken, so the comparison below needs no third case.
    if (req.args != "0" && req.args != "1")
        return Reply::cme("incorrect parameters");
    NetworkState& net = state.network;
    net.attached = req.args == "1";
    // A detach ends every context but keeps its entry, so +CGACT? still lists it with 0. Attaching
    // again does not reactivate any of them.
    if (!net.attached) {
        for (auto& [cid, active] : net.contexts)
            active = false;
    }
    return Reply::ok();
}

// AT+CGACT=<state>[,<cid>[,<cid>...]]; no cid: every defined context.
Reply setActivation(ModemState& state, const Request& req)
{
    const auto f = splitArgs(req.args);
    if (f.empty() || (f[0] != "0" && f[0] != "1"))
        return Reply::cme("incorrect parameters");
    NetworkState& net = state.network;
    const bool activate = f[0] == "1";
    // Activating needs a registration in the circuit domain; deactivating is possible without one.
    if (activate && !net.circuit.registered())
        return Reply::cme("no network service");
    // The context numbers are collected before anything changes, so in "1,2,x" the bad last value
    // also keeps context 2 from being activated.
    std::vector<int> cids;
    for (size_t i = 1; i < f.size(); ++i) {
        if (!isNumber(f[i]))
            return Reply::cme("incorrect parameters");
        cids.push_back(std::atoi(f[i].c_str()));
    }
    // Without a number the command applies to all known contexts. If none is known, an activation
    // creates context 1 and a deactivation is simply OK.
    if (cids.empty()) {
        for (const auto& [cid, active] : net.contexts)
            cids.push_back(cid);
        if (cids.empty() && activate)
            cids.push_back(1);
    }
    // An activation also attaches, so an earlier +CGATT=0 does not stand in its way.
    if (activate)
        net.attached = true;
    // The index operator creates a context that is not known yet, so even deactivating a new
    // number makes it appear in +CGACT? with 0.
    for (int cid : cids)
        net.contexts[cid] = activate;
    return Reply::ok();
}

Reply readActivation(ModemState& state, const Request&)
{
    std::vector<std::string> lines;
    for (const auto& [cid, active] : state.network.contexts)
        lines.push_back("+CGACT: " + std::to_string(cid) + "," + (active ? "1" : "0"));
    return Reply::ok(lines);
}

std::string statusNotice(const EcmCall& call, const char* family)
{
    return "+CON_STATUS: " + std::to_string(call.status) + ",\"" + family + "\"";
}

// Starts or stops one data call; the outcome follows the OK as a notice.
Reply dataCall(NetworkState& net, EcmCall& call, const std::string& start, const std::string& second,
               const char* family, const char* failNotice)
{
    Reply reply = Reply::ok();
    if (start == "1") {
        // A fail cause set in the call wins over the real state. Otherwise the cause is 1 while
        // the modem is detached or not registered, and 0 means that the call can be made.
        const int cause = call.failCause != 0 ? call.failCause : (!net.attached || !net.circuit.registered()) ? 1 : 0;
        if (cause != 0) {
            // The command itself still answers OK; only the notice tells of the failure. A
            // detached modem answers +ZMCONV6=1,5 with OK and then "+ZMCONV6: 1,5", with the
            // caller's second value echoed.
            reply.after.push_back(std::string(failNotice) + std::to_string(cause) + "," + second);
        } else if (call.status != 2) {
            // Reached only when the call is not up yet: starting it a second time gives OK without
            // another notice.
            call.status = 2;
            reply.after.push_back(statusNotice(call, family));
        }
    } else if (call.status == 2) {
        // Likewise, ending a call that is not connected gives OK and no notice, so each notice
        // here stands for a real change of status.
        call.status = 0;
        reply.after.push_back(statusNotice(call, family));
    }
    return reply;
}

// Gives exactly count quoted items. Those beyond the known addresses are empty, and so are all of
// them while the call is not connected: two items then read "","".
std::string addressList(const EcmCall& call, size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        const std::string address = call.status == 2 && i < call.addresses.size() ? call.addresses[i] : "";
        text += (i ? ",\"" : "\"") + address + "\"";
    }
    return text;
}

} // namespace

void registerPacketData(Registry& registry)
{
    registry.add("+CGATT", Form::Set, setAttach);
    registry.add("+CGATT", Form::Read, [](ModemState& state, const Request&) {
        return Reply::ok({std::string("+CGATT: ") + (state.network.attached ? "1" : "0")});
    });
    registry.add("+CGATT", Form::Test, [](ModemState&, const Request&) { return Reply::ok({"+CGATT: (0,1)"}); });

    registry.add("+CGACT", Form::Set, setActivation);
    registry.add("+CGACT", Form::Read, readActivation);
    registry.add("+CGACT", Form::Test, [](ModemState&, const Request&) { return Reply::ok({"+CGACT: (0,1)"}); });

    registry.add("+ZMCON", Form::Set, [](ModemState& state, const Request& req) {
        if (req.args != "0" && req.args != "1")
            return Reply::error();
        // This command has no second value, so a fixed "1" takes its place in the failure notice.
        return dataCall(state.network, state.network.ipv4, req.args, "1", "IPv4", "+ZMCON: ");
    });
    registry.add("+ZMCONV6", Form::Set, [](ModemState& state, const Request& req) {
        const auto f = splitArgs(req.args);
        // The second value only has to be a number; dataCall uses it for nothing but the failure
        // notice.
        if (f.size() != 2 || (f[0] != "0" && f[0] != "1") || !isNumber(f[1]))
            return Reply::error();
        return dataCall(state.network, state.network.ipv6, f[0], f[1], "IPv6", "+ZMCONV6: ");
    });
    registry.add("+CON_STATUS", Form::Read, [](ModemState& state, const Request&) {
        // Both calls are reported in any state, IPv4 first, in the same wording as the notices.
        return Reply::ok({statusNotice(state.network.ipv4, "IPv4"), statusNotice(state.network.ipv6, "IPv6")});
    });
    registry.add("+IPV4_INFO", Form::Read, [](ModemState& state, const Request&) {
        return Reply::ok({"+IPV4_info: " + addressList(state.network.ipv4, 2)});
    });
    // Three places here against two for IPv4; a shorter address list is filled up with empty
    // strings.
    registry.add("+IPV6_INFO", Form::Read, [](ModemState& state, const Request&) {
        return Reply::ok({"+IPV6_info: " + addressList(state.network.ipv6, 3)});
    });
}

} // namespace modemsim::families

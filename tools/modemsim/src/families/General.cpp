// General and identity commands: the bare AT, echo (E), reset (Z, &F), ATI,
// and the manufacturer, model, revision and serial number queries in their
// 3GPP TS 27.007 (+CGMI...) and V.250 (+GMI...) spellings.
#include "Families.h"

#include <string>

namespace modemsim::families {

namespace {

Reply setEcho(ModemState& state, const Request& req)
{
    if (req.args.empty() || req.args == "0")
        state.port(req.port).echo = false;
    else if (req.args == "1")
        state.port(req.port).echo = true;
    else
        return Reply::error();
    return Reply::ok();
}

Reply resetPort(ModemState& state, const Request& req)
{
    if (!req.args.empty() && req.args != "0")
        return Reply::error();
    state.port(req.port) = PortSettings{};
    return Reply::ok();
}

Reply identify(ModemState& state, const Request& req)
{
    if (!req.args.empty() && req.args != "0")
        return Reply::error();
    const Identity& id = state.identity;
    if (!id.ati.empty())
        return Reply::ok(id.ati);
    return Reply::ok({"Manufacturer: " + id.manufacturer, "Model: " + id.model,
                      "Revision: " + id.revision, "IMEI: " + id.imei, "+GCAP: +CGSM,+DS,+ES"});
}

// An identity query answers its text on a line of its own; its test form
// answers OK (3GPP TS 27.007, 5.1 to 5.4).
void addIdentity(Registry& registry, const std::string& name, std::string Identity::*field)
{
    registry.add(name, Form::Execute, [field](ModemState& state, const Request&) {
        return Reply::ok({state.identity.*field});
    });
    registry.add(name, Form::Test, [](ModemState&, const Request&) { return Reply::ok(); });
}

// AT+CGSN=<snt>: 0 the serial number (as the execute form), 1 the IMEI.
Reply serialNumberSet(ModemState& state, const Request& req)
{
    if (req.args == "0")
        return Reply::ok({state.identity.imei});
    if (req.args == "1")
        return Reply::ok({"+CGSN: \"" + state.identity.imei + "\""});
    return Reply::cme("operation not supported");
}

} // namespace

void registerGeneral(Registry& registry)
{
    registry.add("", Form::Execute, [](ModemState&, const Request&) { return Reply::ok(); });
    registry.add("E", Form::Execute, setEcho);
    registry.add("Z", Form::Execute, resetPort);
    registry.add("&F", Form::Execute, resetPort);
    registry.add("I", Form::Execute, identify);

    for (const char* name : {"+CGMI", "+GMI"})
        addIdentity(registry, name, &Identity::manufacturer);
    for (const char* name : {"+CGMM", "+GMM"})
        addIdentity(registry, name, &Identity::model);
    for (const char* name : {"+CGMR", "+GMR"})
        addIdentity(registry, name, &Identity::revision);
    for (const char* name : {"+CGSN", "+GSN"})
        addIdentity(registry, name, &Identity::imei);
    registry.add("+CGSN", Form::Set, serialNumberSet);
    registry.add("+CGSN", Form::Test, [](ModemState&, const Request&) {
        return Reply::ok({"+CGSN: (0,1)"});
    });
}

} // namespace modemsim::families

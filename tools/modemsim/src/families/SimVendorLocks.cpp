// Vendor SIM commands: automatic PIN verification (AT+ZVPIN switches it,
// AT+ZPSWD keeps the PIN the modem enters by itself after a restart) and the
// Icera lock counter AT%ILOCKNUM=<fac>,2 (attempts left for a facility code).
#include "ArgCheck.h"
#include "CmeErrors.h"
#include "Families.h"
#include "TextUtil.h"

#include <string>

namespace modemsim::families {

namespace {

// The SIM state number of the AT+ZVPIN? answer: 0 ready, 1 PIN required,
// 2 PUK required, 3 no usable card.
int zvpinSimState(const SimSecurity& sim)
{
    const std::string state = sim.pinState();
    if (state.empty())
        return 3;
    if (state == "SIM PIN")
        return 1;
    if (state == "SIM PUK")
        return 2;
    return 0;
}

Reply zvpinSet(ModemState& state, const Request& req)
{
    const auto enable = argInt(req.args);
    if (!enable || (*enable != 0 && *enable != 1))
        return cmeReply(state, CmeError::IncorrectParameters);
    state.security.sim.autoVerify = *enable == 1;
    return Reply::ok();
}

Reply zvpinRead(ModemState& state, const Request&)
{
    const SimSecurity& sim = state.security.sim;
    return Reply::ok({"+ZVPIN: " + std::to_string(sim.autoVerify ? 1 : 0) + "," +
                      std::to_string(zvpinSimState(sim))});
}

// AT+ZPSWD=<pin>, the code unquoted.
Reply zpswdSet(ModemState& state, const Request& req)
{
    if (!isDigits(req.args, 4, 8))
        return cmeReply(state, CmeError::IncorrectParameters);
    state.security.sim.storedPin = req.args;
    return Reply::ok();
}

Reply zpswdRead(ModemState& state, const Request&)
{
    return Reply::ok({"+ZPSWD: " + state.security.sim.storedPin});
}

// AT%ILOCKNUM=<fac>,<mode>: mode 2 reads the attempts left.
Reply ilocknumSet(ModemState& state, const Request& req)
{
    const auto args = splitArgs(req.args);
    const auto mode = args.size() == 2 ? argInt(args[1]) : std::nullopt;
    if (!mode || *mode != 2)
        return cmeReply(state, CmeError::IncorrectParameters);
    const SimSecurity& sim = state.security.sim;
    const std::string fac = text::upper(args[0]);
    int left = 0;
    if (fac == "PN")
        left = sim.netRetries;
    else if (fac == "SC")
        left = sim.pinRetries;
    else if (fac == "P2")
        left = sim.pin2Retries;
    else
        return cmeReply(state, CmeError::OperationNotSupported);
    return Reply::ok({"%ILOCKNUM: " + std::to_string(left)});
}

} // namespace

void registerAutoPin(Registry& registry)
{
    registry.add("+ZVPIN", Form::Set, zvpinSet);
    registry.add("+ZVPIN", Form::Read, zvpinRead);
    registry.add("+ZPSWD", Form::Set, zpswdSet);
    registry.add("+ZPSWD", Form::Read, zpswdRead);
}

void registerIceraLocks(Registry& registry)
{
    registry.add("%ILOCKNUM", Form::Set, ilocknumSet);
}

} // namespace modemsim::families

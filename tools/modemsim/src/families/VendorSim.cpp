// Vendor SIM settings and locks: SMS-PP download mode (+Zppdl), operation
// mode (+ZOPRT), card kind (+ZUSIM), PIN and PUK attempts left (+ZPINPUK),
// the network lock's unlock code and attempts (+ZNCK), and the two lock
// status reads (+ZLOCK, +ZSEC).
#include "ArgCheck.h"
#include "CmeErrors.h"
#include "Families.h"
#include "VendorText.h"

#include <string>

namespace modemsim::families {

namespace {

VendorSimSettings& settings(ModemState& state) { return state.vendor.sim; }

// A set form with one number within [min, max] stored into the field.
Handler setNumber(int VendorSimSettings::*field, int min, int max)
{
    return [field, min, max](ModemState& state, const Request& req) {
        const auto values = intArgs(req.args, {{min, max}});
        if (!values)
            return cmeReply(state, CmeError::IncorrectParameters);
        settings(state).*field = values->front();
        return Reply::ok();
    };
}

Handler readNumber(const std::string& name, int VendorSimSettings::*field)
{
    return [name, field](ModemState& state, const Request&) {
        return Reply::ok({name + ": " + std::to_string(settings(state).*field)});
    };
}

Reply zpinpukTest(ModemState& state, const Request&)
{
    const SimSecurity& sim = state.security.sim;
    return Reply::ok({"+ZPINPUK: " + std::to_string(sim.pinRetries) + "," + std::to_string(sim.pukRetries)});
}

Reply znckRead(ModemState& state, const Request&)
{
    return Reply::ok({"+ZNCK: " + std::to_string(state.security.sim.netRetries)});
}

// AT+ZNCK="<code>": the network lock's unlock code. Once the card is past
// its PIN this is the code the network lock asks for, entered as with
// AT+CPIN (wrong codes count down, the last one blocks).
Handler znckSet(Handler enterCode)
{
    return [enterCode](ModemState& state, const Request& req) {
        const SimSecurity& sim = state.security.sim;
        if (req.args.size() < 2 || req.args.front() != '"' || req.args.back() != '"')
            return cmeReply(state, CmeError::IncorrectParameters);
        if (auto error = simAccessError(sim))
            return cmeReply(state, *error);
        if (!sim.netLock)
            return cmeReply(state, CmeError::OperationNotAllowed);
        return enterCode(state, req);
    };
}

Reply zlockRead(ModemState& state, const Request&)
{
    return Reply::ok({"+ZLOCK: " + joinInts(settings(state).zlock)});
}

Reply zsecRead(ModemState& state, const Request&)
{
    return Reply::ok({"+ZSEC: " + joinInts(settings(state).zsec)});
}

} // namespace

void registerVendorSim(Registry& registry)
{
    registry.add("+ZPPDL", Form::Set, setNumber(&VendorSimSettings::ppdl, 0, 1));
    registry.add("+ZPPDL", Form::Read, readNumber("+Zppdl", &VendorSimSettings::ppdl));
    registry.add("+ZOPRT", Form::Set, setNumber(&VendorSimSettings::oprt, 0, 7));
    registry.add("+ZOPRT", Form::Read, readNumber("+ZOPRT", &VendorSimSettings::oprt));
    registry.add("+ZUSIM", Form::Test, readNumber("+ZUSIM", &VendorSimSettings::usim));
    registry.add("+ZPINPUK", Form::Test, zpinpukTest);
    registry.add("+ZNCK", Form::Read, znckRead);
    registry.add("+ZLOCK", Form::Read, zlockRead);
    registry.add("+ZSEC", Form::Read, zsecRead);
    // The unlock code goes the way of AT+CPIN when the family has it.
    if (const Handler* cpin = registry.find("+CPIN", Form::Set))
        registry.add("+ZNCK", Form::Set, znckSet(*cpin));
}

} // namespace modemsim::families

// The GPS receiver's vendor commands: state, switch and initialisation,
// positioning sessions (+ZGRUN; a started session reports its fixes as
// "+ZGPSR: " notices), location mode, quality of service, fix rate, the
// assisted-GPS server, time injection, and the XTRA assistance commands. The
// current values are read with the test form, the automatic download with
// the read form.
#include "ArgCheck.h"
#include "CmeErrors.h"
#include "Families.h"

#include <string>

namespace modemsim::families {

namespace {

GpsState& gps(ModemState& state) { return state.gps; }

std::string pair(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }

// A set form of `count` numbers; each stored through its member.
Handler setNumbers(std::vector<int GpsState::*> fields)
{
    // The member list is captured by value, because the handler is kept in the registry long after
    // the braces that listed the members are gone.
    return [fields](ModemState& state, const Request& req) {
        const auto args = splitArgs(req.args);
        // The number of values has to match the number of members exactly: a command registered
        // with two members refuses one value as well as three.
        if (args.size() != fields.size())
            return cmeReply(state, CmeError::IncorrectParameters);
        // All values are parsed before the first one is stored, so a bad second value leaves the
        // first member as it was.
        std::vector<int> values;
        for (const auto& a : args) {
            const auto v = argInt(a);
            if (!v)
                return cmeReply(state, CmeError::IncorrectParameters);
            values.push_back(*v);
        }
        // The i-th argument goes to the i-th member, so the order in the registration below is the
        // order of the values in the command. No range is checked here.
        for (std::size_t i = 0; i < fields.size(); ++i)
            gps(state).*fields[i] = values[i];
        return Reply::ok();
    };
}

Reply zgrunSet(ModemState& state, const Request& req)
{
    const auto mode = argInt(req.args);
    if (!mode)
        return cmeReply(state, CmeError::IncorrectParameters);
    // Only a start is refused while a session runs. A stop (0) passes at any time, even when no
    // session was started.
    if (*mode != 0 && gps(state).sessionMode != 0)
        return Reply::error(); // one session at a time
    gps(state).sessionMode = *mode;
    Reply reply = Reply::ok();
    // The fixes go into reply.after, so they follow the OK as notices. A start reports the whole
    // list at once; a stop reports nothing.
    if (*mode != 0)
        for (const auto& fix : gps(state).fixes)
            reply.after.push_back("+ZGPSR: " + fix);
    return reply;
}

Reply zgurlSet(ModemState& state, const Request& req)
{
    if (req.args.empty())
        return cmeReply(state, CmeError::IncorrectParameters);
    // The argument text is stored whole and is not split, so a comma in it stays part of the
    // value.
    gps(state).server = req.args;
    return Reply::ok();
}

Reply zgtimeinjSet(ModemState& state, const Request& req)
{
    const auto args = splitArgs(req.args);
    // The first value is only checked as a string of digits and is not converted, so it may be
    // larger than an int can hold. The second one has to parse as a number.
    if (args.size() != 2 || !isDigits(args[0], 1, 20) || !argInt(args[1]))
        return cmeReply(state, CmeError::IncorrectParameters);
    // Both values are kept together as the text that was sent, and only after both have passed the
    // check.
    gps(state).lastTimeInjection = req.args;
    return Reply::ok();
}

Reply zgqueryExec(ModemState& state, const Request&)
{
    // The assistance data has to be switched on with +ZGXTRA first; without it there is no
    // validity to report.
    if (!gps(state).xtra)
        return Reply::error();
    Reply reply = Reply::ok();
    // The validity is no part of the answer itself: it comes after the OK, as a notice.
    reply.after.push_back("+ZGPS_XTRA_VALID: " + gps(state).xtraValidity);
    return reply;
}

} // namespace

void registerGps(Registry& registry)
{
    registry.add("+ZGSTATE", Form::Set, setNumbers({&GpsState::enabled}));
    // The test form answers with the current value here, not with a range of allowed values as
    // +CREG=? does.
    registry.add("+ZGSTATE", Form::Test, [](ModemState& s, const Request&) {
        return Reply::ok({"+ZGSTATE: " + std::to_string(gps(s).enabled)});
    });
    // The value is checked to be a number but is not kept.
    registry.add("+ZGSWITCH", Form::Set, [](ModemState& s, const Request& req) {
        return argInt(req.args) ? Reply::ok() : cmeReply(s, CmeError::IncorrectParameters);
    });
    registry.add("+ZGINIT", Form::Execute, [](ModemState& s, const Request&) {
        // Needs an earlier +ZGSTATE with a value other than 0. The flag set below is not cleared
        // by the +ZGSTATE handler.
        if (gps(s).enabled == 0)
            return Reply::error(); // the receiver is off
        gps(s).initialised = true;
        return Reply::ok();
    });
    registry.add("+ZGRUN", Form::Set, zgrunSet);
    registry.add("+ZGMODE", Form::Set, setNumbers({&GpsState::locationMode}));
    registry.add("+ZGMODE", Form::Test, [](ModemState& s, const Request&) {
        return Reply::ok({"+ZGMODE: " + std::to_string(gps(s).locationMode)});
    });
    // The members are listed in the same order as in the test form's pair, so what is set as
    // "50,1" is read back as "50,1". Change both together.
    registry.add("+ZGQOS", Form::Set, setNumbers({&GpsState::accuracy, &GpsState::desiredLevel}));
    registry.add("+ZGQOS", Form::Test, [](ModemState& s, const Request&) {
        return Reply::ok({"+ZGQOS: " + pair(gps(s).accuracy, gps(s).desiredLevel)});
    });
    registry.add("+ZGFIXRATE", Form::Set, setNumbers({&GpsState::fixNumbers, &GpsState::fixInterval}));
    registry.add("+ZGFIXRATE", Form::Test, [](ModemState& s, const Request&) {
        return Reply::ok({"+ZGFIXRATE: " + pair(gps(s).fixNumbers, gps(s).fixInterval)});
    });
    registry.add("+ZGURL", Form::Set, zgurlSet);
    registry.add("+ZGURL", Form::Test, [](ModemState& s, const Request&) {
        return Reply::ok({"+ZGURL: \"" + gps(s).server + "\""});
    });
    registry.add("+ZGTIMEINJ", Form::Set, zgtimeinjSet);
    // Sets the flag that +ZGQUERY and +ZGSETDATA check; no command in this family clears it again.
    registry.add("+ZGXTRA", Form::Execute, [](ModemState& s, const Request&) {
        gps(s).xtra = true;
        return Reply::ok();
    });
    registry.add("+ZGQUERY", Form::Execute, zgqueryExec);
    registry.add("+ZGSETDATA", Form::Execute, [](ModemState& s, const Request&) {
        // Same precondition as +ZGQUERY: an ERROR until +ZGXTRA has been executed. The notice
        // after the OK has a fixed text.
        if (!gps(s).xtra)
            return Reply::error();
        Reply reply = Reply::ok();
        reply.after.push_back("+ZGPS_XTRA_FILE_DOWN: \"xtra.bin downloaded\"");
        return reply;
    });
    registry.add("+ZGAUTODOWN", Form::Set, setNumbers({&GpsState::autoDownload, &GpsState::autoInterval}));
    // The answer's prefix is in lower case although the command is registered in capitals, so a
    // client that compares exactly has to expect that.
    registry.add("+ZGAUTODOWN", Form::Read, [](ModemState& s, const Request&) {
        return Reply::ok({"+zgautodown: " + pair(gps(s).autoDownload, gps(s).autoInterval)});
    });
    registry.add("+ZGDELET", Form::Execute, [](ModemState&, const Request&) { return Reply::ok(); });
}

} // namespace modemsim::families

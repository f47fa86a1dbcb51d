// SIM security (3GPP TS 27.007, 8.3 to 8.5): AT+CPIN entering the PIN, PUK,
// PIN2, PUK2 or network personalisation code; AT+CPWD changing a password;
// AT+CLCK locking, unlocking and querying a facility. Wrong codes count down
// and block: the PIN into "SIM PUK", the PUK into a dead card ("SIM failure").
#include "ArgCheck.h"
#include "CmeErrors.h"
#include "Families.h"
#include "TextUtil.h"

#include <optional>
#include <string>
#include <vector>

namespace modemsim::families {

namespace {

using MaybeError = std::optional<CmeError>;

// A code that must match `expected`; a wrong one costs one of the retries,
// and the last one gives `whenBlocked` instead of "incorrect password".
struct Code {
    // The references point into SimSecurity, so a Code passed by value still updates the real
    // counter. It must not outlive that object.
    const std::string& expected;
    int& retries;
    int attempts;
    CmeError whenBlocked;
};

// With three retries, two wrong codes give "incorrect password" and the third gives `whenBlocked`.
// A correct code refills the counter to `attempts`.
MaybeError tryCode(Code code, const std::string& given)
{
    // Once blocked, even the correct code is refused and the counter stays as it is.
    if (code.retries <= 0)
        return code.whenBlocked;
    if (given == code.expected) {
        code.retries = code.attempts;
        return std::nullopt;
    }
    return --code.retries == 0 ? code.whenBlocked : CmeError::IncorrectPassword;
}

Code simPin(SimSecurity& sim)
{
    return {sim.pin, sim.pinRetries, SimSecurity::kPinAttempts, CmeError::SimPukRequired};
}
// Running out of PUK retries is final: pinState() then returns an empty string.
Code simPuk(SimSecurity& sim)
{
    return {sim.puk, sim.pukRetries, SimSecurity::kPukAttempts, CmeError::SimFailure};
}
Code simPin2(SimSecurity& sim)
{
    return {sim.pin2, sim.pin2Retries, SimSecurity::kPinAttempts, CmeError::SimPuk2Required};
}
Code simPuk2(SimSecurity& sim)
{
    return {sim.puk2, sim.puk2Retries, SimSecurity::kPukAttempts, CmeError::SimFailure};
}
Code networkCode(SimSecurity& sim)
{
    return {sim.netCode, sim.netRetries, SimSecurity::kNetAttempts, CmeError::NetPukRequired};
}

bool isPin(const std::string& code) { return isDigits(code, 4, 8); }

Reply answer(const ModemState& state, MaybeError error)
{
    return error ? cmeReply(state, *error) : Reply::ok();
}

// A PUK with a new code: the code is replaced and its counter restored.
MaybeError unblock(Code puk, const std::vector<std::string>& args, std::string& code, int& retries)
{
    // Checked before the PUK is tried, so a malformed new code costs no PUK retry.
    if (args.size() != 2 || !isPin(args[1]))
        return CmeError::IncorrectParameters;
    if (auto error = tryCode(puk, args[0]))
        return error;
    // Reached only after the PUK matched. tryCode has refilled the PUK counter; the blocked code's
    // own counter is restored here.
    code = args[1];
    retries = SimSecurity::kPinAttempts;
    return std::nullopt;
}

// What the arguments mean depends on what pinState() currently asks for: a PUK takes the PUK and a
// new code, the others take one code.
MaybeError enterCode(SimSecurity& sim, const std::vector<std::string>& args)
{
    const std::string state = sim.pinState();
    if (state == "SIM PUK") {
        auto error = unblock(simPuk(sim), args, sim.pin, sim.pinRetries);
        // The new PIN counts as entered; otherwise pinState() would ask for it at once when the
        // PIN lock is on.
        if (!error)
            sim.pinVerified = true;
        return error;
    }
    if (state == "SIM PUK2") {
        auto error = unblock(simPuk2(sim), args, sim.pin2, sim.pin2Retries);
        // Without this, the restored PIN2 counter would make pinState() go on to ask for "SIM
        // PIN2".
        if (!error)
            sim.pin2Requested = false;
        return error;
    }
    // A surplus argument is refused before tryCode, so it costs no retry.
    if (args.size() != 1)
        return CmeError::IncorrectParameters;
    if (state == "SIM PIN") {
        auto error = tryCode(simPin(sim), args[0]);
        if (!error)
            sim.pinVerified = true;
        return error;
    }
    if (state == "PH-NET PIN") {
        auto error = tryCode(networkCode(sim), args[0]);
        // This removes the lock itself, and SimSecurity::restart() does not set it again; AT+CLCK
        // with "PN" can.
        if (!error)
            sim.netLock = false;
        return error;
    }
    if (state == "SIM PIN2") {
        auto error = tryCode(simPin2(sim), args[0]);
        if (!error)
            sim.pin2Requested = false;
        return error;
    }
    return CmeError::OperationNotAllowed; // nothing asked for
}

Reply cpinSet(ModemState& state, const Request& req)
{
    const auto args = splitArgs(req.args);
    // The argument count and the card are checked first, so neither failure touches a retry
    // counter.
    if (args.empty() || args.size() > 2)
        return cmeReply(state, CmeError::IncorrectParameters);
    if (auto error = simCardError(state.security.sim))
        return cmeReply(state, *error);
    return answer(state, enterCode(state.security.sim, args));
}

Reply cpinRead(ModemState& state, const Request&)
{
    if (auto error = simCardError(state.security.sim))
        return cmeReply(state, *error);
    return Reply::ok({"+CPIN: " + state.security.sim.pinState()});
}

// AT+CPWD=<fac>,<old>,<new>
MaybeError changePassword(SimSecurity& sim, const std::vector<std::string>& args)
{
    if (args.size() != 3)
        return CmeError::IncorrectParameters;
    // Comes before any password comparison, so a refusal here leaves the counters alone.
    if (auto error = simAccessError(sim))
        return error;
    const std::string fac = text::upper(args[0]);
    const std::string& oldCode = args[1];
    const std::string& newCode = args[2];
    if (fac == "SC" || fac == "P2") {
        // The new code is checked first, so a bad one does not use up a retry of the old.
        if (!isPin(newCode))
            return CmeError::IncorrectParameters;
        const bool pin2 = fac == "P2";
        // Uses the same counter as AT+CPIN, so wrong old codes here can block the PIN or PIN2 too.
        if (auto error = tryCode(pin2 ? simPin2(sim) : simPin(sim), oldCode))
            return error;
        (pin2 ? sim.pin2 : sim.pin) = newCode;
        return std::nullopt;
    }
    auto it = sim.facilities.find(fac);
    if (it == sim.facilities.end())
        return CmeError::OperationNotSupported;
    if (!isDigits(newCode, 4, 8))
        return CmeError::IncorrectParameters;
    // Facility passwords have no retry counter, so a wrong one never blocks.
    if (oldCode != it->second.password)
        return CmeError::IncorrectPassword;
    it->second.password = newCode;
    return std::nullopt;
}

Reply cpwdSet(ModemState& state, const Request& req)
{
    return answer(state, changePassword(state.security.sim, splitArgs(req.args)));
}

// One lockable facility: its state and how its password is checked.
struct Lock {
    // Refers into SimSecurity, so setting it changes the real lock. When `code` is empty,
    // `password` must be set, as clckSet then dereferences it.
    bool& locked;
    std::optional<Code> code;        // a counted SIM code
    std::string* password = nullptr; // or a plain password
};

// "SC" and "PN" are checked by counted codes, the names in `facilities` by a plain password.
// Others, "P2" among them unless it is listed there, give nullopt.
std::optional<Lock> findLock(SimSecurity& sim, const std::string& fac)
{
    if (fac == "SC")
        return Lock{sim.pinLock, simPin(sim)};
    if (fac == "PN")
        return Lock{sim.netLock, networkCode(sim)};
    auto it = sim.facilities.find(fac);
    if (it == sim.facilities.end())
        return std::nullopt;
    return Lock{it->second.locked, std::nullopt, &it->second.password};
}

// AT+CLCK=<fac>,<mode>[,<passwd>[,<class>]]
Reply clckSet(ModemState& state, const Request& req)
{
    SimSecurity& sim = state.security.sim;
    const auto args = splitArgs(req.args);
    const auto mode = args.size() >= 2 ? argInt(args[1]) : std::nullopt;
    // Mode 0 unlocks, 1 locks and 2 queries. A fourth argument, the class, is accepted but not
    // used.
    if (!mode || *mode < 0 || *mode > 2 || args.size() > 4)
        return cmeReply(state, CmeError::IncorrectParameters);
    if (auto error = simAccessError(sim))
        return cmeReply(state, *error);
    const std::string fac = text::upper(args[0]);
    auto lock = findLock(sim, fac);
    if (!lock)
        return cmeReply(state, CmeError::OperationNotSupported);
    // A query returns before the password is looked at, so it needs none and costs no retry.
    if (*mode == 2)
        return Reply::ok({"+CLCK: " + std::to_string(lock->locked ? 1 : 0)});
    if (args.size() < 3)
        return cmeReply(state, CmeError::IncorrectParameters);
    if (lock->code) {
        if (auto error = tryCode(*lock->code, args[2]))
            return cmeReply(state, *error);
    } else if (args[2] != *lock->password) {
        return cmeReply(state, CmeError::IncorrectPassword);
    }
    lock->locked = *mode == 1;
    // The PIN has just been proven. Without this, switching the lock on could make pinState() ask
    // for it again at once.
    if (fac == "SC")
        sim.pinVerified = true;
    return Reply::ok();
}

} // namespace

// Must run before registerSimStartup, which wraps the +CPIN, +CPWD and +CLCK handlers already in
// the registry.
void registerSimSecurity(Registry& registry)
{
    registry.add("+CPIN", Form::Read, cpinRead);
    registry.add("+CPIN", Form::Set, cpinSet);
    registry.add("+CPIN", Form::Test, [](ModemState&, const Request&) { return Reply::ok(); });

    registry.add("+CPWD", Form::Set, cpwdSet);
    // These fixed texts repeat the facility names that SecurityState::fromProfile creates, so a
    // new facility has to be added in all three places.
    registry.add("+CPWD", Form::Test, [](ModemState&, const Request&) {
        return Reply::ok({"+CPWD: (\"SC\",8),(\"P2\",8),(\"AO\",4),(\"OI\",4),(\"OX\",4),(\"AI\",4),"
                          "(\"IR\",4),(\"AB\",4),(\"AG\",4),(\"AC\",4)"});
    });

    registry.add("+CLCK", Form::Set, clckSet);
    registry.add("+CLCK", Form::Test, [](ModemState&, const Request&) {
        return Reply::ok({"+CLCK: (\"SC\",\"PN\",\"AO\",\"OI\",\"OX\",\"AI\",\"IR\",\"AB\",\"AG\",\"AC\")"});
    });
}

} // namespace modemsim::families

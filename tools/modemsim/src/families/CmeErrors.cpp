/*
 * Turns the failures of the SIM and settings commands into the reply the modem sends. A caller
 * picks a CmeError, or gets one from simAccessError, and hands it to cmeReply, which reads the
 * error report mode from the modem state on each call. simAccessError asks simCardError first, so
 * trouble with the card itself hides a PIN or PUK that is still open. Both checks only inspect the
 * SIM; nullopt means no objection.
 */
#include "CmeErrors.h"

#include <string>

namespace modemsim::families {

const char* cmeText(CmeError error)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new one. Unknown, and a value cast from outside the enumeration, reach the return
    // below the switch.
    switch (error) {
    case CmeError::OperationNotAllowed: return "operation not allowed";
    case CmeError::OperationNotSupported: return "operation not supported";
    case CmeError::SimNotInserted: return "SIM not inserted";
    case CmeError::SimPinRequired: return "SIM PIN required";
    case CmeError::SimPukRequired: return "SIM PUK required";
    case CmeError::SimFailure: return "SIM failure";
    case CmeError::SimBusy: return "SIM busy";
    case CmeError::IncorrectPassword: return "incorrect password";
    case CmeError::SimPin2Required: return "SIM PIN2 required";
    case CmeError::SimPuk2Required: return "SIM PUK2 required";
    case CmeError::MemoryFull: return "memory full";
    case CmeError::InvalidIndex: return "invalid index";
    case CmeError::NotFound: return "not found";
    case CmeError::TextTooLong: return "text string too long";
    case CmeError::InvalidText: return "invalid characters in text string";
    case CmeError::DialStringTooLong: return "dial string too long";
    case CmeError::InvalidDialString: return "invalid characters in dial string";
    case CmeError::NetPinRequired: return "network personalization PIN required";
    case CmeError::NetPukRequired: return "network personalization PUK required";
    case CmeError::IncorrectParameters: return "incorrect parameters";
    case CmeError::Unknown: break;
    }
    return "unknown";
}

Reply cmeReply(const ModemState& state, CmeError error)
{
    // SimPinRequired becomes a plain ERROR in mode 0, carries "11" in mode 1 and "SIM PIN
    // required" in mode 2.
    switch (state.security.settings.errorMode) {
    case 0: return Reply::error();
    case 1: return Reply::cme(std::to_string(static_cast<int>(error)));
    default: return Reply::cme(cmeText(error));
    }
}

std::optional<CmeError> simCardError(const SimSecurity& sim)
{
    switch (sim.card) {
    case SimSecurity::Card::Absent: return CmeError::SimNotInserted;
    case SimSecurity::Card::Busy: return CmeError::SimBusy;
    case SimSecurity::Card::Failure: return CmeError::SimFailure;
    case SimSecurity::Card::Present: break;
    }
    // Reached for a present card only, so an absent or busy one reports that state whatever its
    // retry counter says.
    if (sim.pukRetries <= 0)
        return CmeError::SimFailure;
    return std::nullopt;
}

std::optional<CmeError> simAccessError(const SimSecurity& sim)
{
    if (auto error = simCardError(sim))
        return error;
    // Just these two exact texts block access; with another state the function returns nullopt.
    const std::string state = sim.pinState();
    if (state == "SIM PIN")
        return CmeError::SimPinRequired;
    if (state == "SIM PUK")
        return CmeError::SimPukRequired;
    return std::nullopt;
}

} // namespace modemsim::families

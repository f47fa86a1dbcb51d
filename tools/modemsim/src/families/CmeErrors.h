#pragma once
// Mobile equipment errors (3GPP TS 27.007, 9.2) as the error report mode of
// AT+CMEE asks for them: 0 a plain ERROR, 1 "+CME ERROR: <n>", 2 the text.
// Used by the SIM security and device settings commands.
#include "modemsim/Handler.h"

#include <optional>

namespace modemsim::families {

enum class CmeError {
    OperationNotAllowed = 3,
    OperationNotSupported = 4,
    SimNotInserted = 10,
    SimPinRequired = 11,
    SimPukRequired = 12,
    SimFailure = 13,
    SimBusy = 14,
    IncorrectPassword = 16,
    SimPin2Required = 17,
    SimPuk2Required = 18,
    MemoryFull = 20,
    InvalidIndex = 21,
    NotFound = 22,
    TextTooLong = 24,
    InvalidText = 25,
    DialStringTooLong = 26,
    InvalidDialString = 27,
    NetPinRequired = 40,
    NetPukRequired = 41,
    IncorrectParameters = 50,
    Unknown = 100,
};

const char* cmeText(CmeError error);

// The final result for the error in the modem's current error report mode.
Reply cmeReply(const ModemState& state, CmeError error);

// The card itself: missing, busy or dead (also when its PUK is used up).
std::optional<CmeError> simCardError(const SimSecurity& sim);
// What a command that needs the SIM gets: the card's error, then a PIN or
// PUK still to be entered; nullopt when the SIM can be used.
std::optional<CmeError> simAccessError(const SimSecurity& sim);

} // namespace modemsim::families

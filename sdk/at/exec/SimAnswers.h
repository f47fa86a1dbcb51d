#pragma once
// Pure readings of the SIM security answers: the PIN state in an AT+CPIN?
// answer and the result codes the PIN executors give for device errors.
#include <string_view>

#include "pem/PemTypes.h"

namespace pem::at::exec {

// The state text of an AT+CPIN? answer as modems send it: the first field,
// with or without quotes, leading blanks and a "+CPIN:" kept on the line.
std::string_view pinStateText(std::string_view data);

// The AtPinState of an AT+CPIN? answer: exactly "SIM PIN", "SIM PUK" or
// "PH-NET PIN"; READY otherwise ("SIM PIN2" and "SIM PUK2" included: the
// second codes do not lock the SIM).
s32 pinStateOfAnswer(std::string_view data);

// The result of AT+CPIN? answered by "+CME ERROR: <text>": SIM failure 26,
// SIM not inserted 28, SIM busy 27, else 29.
int pinQueryError(std::string_view text);

// The result of a failed AT+CPIN= or AT+CPWD= (result kind and error text):
// a "+CME ERROR: " holding "incorrect password" 24, else "SIM PUK required"
// 25; anything else 1.
int codeEntryError(u8 kind, std::string_view text);

// The result of a failed AT+CLCK= lock or unlock: "+CME ERROR: " as
// codeEntryError but 29 for other texts; a plain "ERROR" 24; anything else 1.
int lockChangeError(u8 kind, std::string_view text);

} // namespace pem::at::exec

#pragma once
// Choosing the new-message indication (AT+CNMI) a modem takes: its test answer
// lists the values of each parameter; the setting nearest to the one wanted is
// chosen among them, and only one that still announces new messages.
#include <array>
#include <string>
#include <string_view>

#include "pem/PemSms.h"

namespace pem::at::exec {

// The values each of the five parameters takes, one bit per value 0..31.
using CnmiSupport = std::array<unsigned, 5>;

// "(0-2),(0-3),(0,2),(0-2),(0,1)", also with "+CNMI:" kept on the line, blanks,
// or a lone value without brackets. False when not all five lists read.
bool readCnmiSupport(std::string_view data, CnmiSupport& support);

// The supported setting nearest to `wanted`: each parameter keeps its value when
// the modem takes it, else the closest that keeps announcing (mode: 3, 2, 1; mt: 1,
// 3, 2; ds: 2, 1, 0; bm and bfr: 0 first). False when the modem cannot announce
// new messages at all (no mode above 0 or no mt above 0).
bool chooseCnmi(const CnmiSupport& support, const _KV_NEW_SMS_INDICATION_T& wanted, _KV_NEW_SMS_INDICATION_T& chosen);

// "3,1,0,2,0".
std::string cnmiText(const _KV_NEW_SMS_INDICATION_T& setting);

} // namespace pem::at::exec

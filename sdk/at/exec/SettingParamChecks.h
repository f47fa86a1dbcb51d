#pragma once
// What the SIM security and device settings executors accept before a text
// goes into a command line. Pure checks on texts held in fixed fields: a text
// that does not end within its field is refused.
#include <cstddef>

namespace pem::at::exec {

// 4 to 8 digits.
bool isPin(const char* text, std::size_t field);
// 8 digits.
bool isPuk(const char* text, std::size_t field);
// A facility of +CLCK: two letters or digits ("SC", "PN", "P2", "AO").
bool isFacility(const char* text);
// The password of a facility other than a PIN, a network lock code: 4 to 16 digits.
bool isLockCode(const char* text, std::size_t field);
// Whether the facility's password is the SIM PIN (or PIN2).
bool facilityTakesPin(const char* facility);
// A character set name: letters, digits and '-', not empty.
bool isCharsetName(const char* text, std::size_t field);
// A PDP type: letters and digits, not empty.
bool isPdpType(const char* text, std::size_t field);
// Empty, or labels of letters, digits and '-' (1 to 63 each) joined by '.'.
bool isApn(const char* text, std::size_t field);
// Empty, or hexadecimal digits, '.' and ':' (an IPv4 or IPv6 address).
bool isPdpAddress(const char* text, std::size_t field);

} // namespace pem::at::exec

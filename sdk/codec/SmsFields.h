#pragma once
// The address and time stamp fields of SMS PDUs, in both directions.
#include <pem/PemCodec.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

// A number as the encoder writes it: its digits and whether it is international.
struct SmsNumber {
    std::string digits;
    bool international = false;
};

// Reads a number led by "+" or "00" (international) or by nothing. Nothing
// when the rest is not 1 to SMS_NUMBER_MAX_DIGITS decimal digits; an empty
// text gives an empty number.
std::optional<SmsNumber> SMS_ParseNumber(std::string_view text);

// TP-DA / TP-OA: digit count, type (0x91 or 0x81), swapped digits with an F
// filler, as upper-case hex.
std::string SMS_EncodeTpda(const SmsNumber& number);

// The service centre field: octet count (lower-case hex), type, swapped
// digits. An empty number gives "0181".
std::string SMS_EncodeSca(const SmsNumber& number);

// The 7-octet time stamp as 14 hex characters. The zone is written in
// quarter hours, with bit 3 of its octet set for a zone west of Greenwich.
std::string SMS_EncodeTimeStamp(const _KV_RAX_DATE_TIME& time);

// Reads a 7-octet time stamp: year to second; the zone is left 0. The two-digit
// year is placed by SMS_FullYear against the clock's year. A field with a digit
// that is not decimal gives an all-zero time.
_KV_RAX_DATE_TIME SMS_DecodeTimeStamp(std::span<const u8, 7> octets);

// How many years ahead of the current one a two-digit year may still lie.
inline constexpr int kSmsYearsAhead = 5;

// The four-digit year of a two-digit one: the year of the hundred that ends
// kSmsYearsAhead years after thisYear ("99" in 2026 is 1999, "31" is 2031, "32"
// is 1932).
int SMS_FullYear(unsigned twoDigits, int thisYear);

// Semi-octet digits of an address (swapped back, "F" filler dropped), at most
// maxDigits. Semi-octets above 9 read as "*", "#", "a", "b", "c".
std::string SMS_DecodeSemiOctets(std::span<const u8> octets, size_t maxDigits);

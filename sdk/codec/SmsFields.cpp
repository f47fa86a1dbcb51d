/*
 * Converts single PDU fields: the encoders return hex text ready to be joined, while the decoders
 * take octets already cut from a PDU. SMS_ParseNumber comes before the two address encoders, which
 * write the digits of an SmsNumber without checking them again. Apart from the clock read when a
 * time stamp is decoded, the results depend on the arguments alone.
 */
#include "codec/SmsFields.h"

#include "codec/HexText.h"
#include "codec/SmsPdu.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr u8 kTypeInternational = 0x91;
constexpr u8 kTypeUnknown = 0x81;

int smsClockYear() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    return gmtime_r(&now, &parts) ? parts.tm_year + 1900 : 2000;
}

std::string hexOctet(unsigned value, bool lowerCase) {
    char text[3];
    std::snprintf(text, sizeof text, lowerCase ? "%02x" : "%02X", value & 0xFFu);
    return text;
}

// Two decimal digits of a time value, semi-octets swapped.
void putSwapped(std::string& out, unsigned value) {
    out.push_back(static_cast<char>('0' + value % 10));
    out.push_back(static_cast<char>('0' + value / 10 % 10));
}

}  // namespace

std::optional<SmsNumber> SMS_ParseNumber(std::string_view text) {
    SmsNumber number;
    // Just one prefix is removed, so "+0049" keeps 0049 as its digits. The prefix does not count
    // towards the length limit below.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        number.international = true;
    } else if (text.starts_with("00")) {
        text.remove_prefix(2);
        number.international = true;
    }
    if (text.size() > SMS_NUMBER_MAX_DIGITS) return std::nullopt;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    // A prefix with no digits is refused, while a wholly empty text passes as an empty number.
    if (text.empty() && number.international) return std::nullopt;
    number.digits = text;
    return number;
}

std::string SMS_EncodeTpda(const SmsNumber& number) {
    // The length counts digits, not octets, and leaves out the filler: "+491" gives 03, 91 and
    // then 94F1.
    return hexOctet(static_cast<unsigned>(number.digits.size()), false) +
           hexOctet(number.international ? kTypeInternational : kTypeUnknown, false) +
           CODE_InvertNumbers(number.digits);
}

std::string SMS_EncodeSca(const SmsNumber& number) {
    // Here the length counts octets, including the type: 11 digits give 12 / 2 + 1 = 7, and no
    // digits give 1.
    const unsigned octets = static_cast<unsigned>((number.digits.size() + 1) / 2 + 1);
    return hexOctet(octets, true) + hexOctet(number.international ? kTypeInternational : kTypeUnknown, false) +
           CODE_InvertNumbers(number.digits);
}

std::string SMS_EncodeTimeStamp(const _KV_RAX_DATE_TIME& time) {
    std::string out;
    out.reserve(14);
    for (const unsigned v : {unsigned(time.year) % 100, unsigned(time.month), unsigned(time.day), unsigned(time.hour),
                             unsigned(time.minute), unsigned(time.second)})
        putSwapped(out, v % 100);
    // The cap of 79 keeps the tens at 7 or less, so bit 3 stays free for the sign. A zone of -210
    // minutes is 14 quarters and is written as "49".
    const int quarters = std::min(std::abs(time.timeZone / 15), 79);
    // Units in the high semi-octet; the tens and the sign bit in the low one.
    out.push_back(static_cast<char>('0' + quarters % 10));
    const unsigned tens = static_cast<unsigned>(quarters / 10) | (time.timeZone < 0 ? 0x8u : 0u);
    out.push_back("0123456789ABCDEF"[tens]);
    return out;
}

int SMS_FullYear(unsigned twoDigits, int thisYear) {
    const int year = thisYear - thisYear % 100 + static_cast<int>(twoDigits % 100);
    if (year > thisYear + kSmsYearsAhead) return year - 100;
    // Needed near the end of a century: in 2098 the digits 01 first give 2001, which is not above
    // 2003, and so become 2101.
    if (year <= thisYear + kSmsYearsAhead - 100) return year + 100;
    return year;
}

_KV_RAX_DATE_TIME SMS_DecodeTimeStamp(std::span<const u8, 7> octets) {
    unsigned values[6];
    for (size_t i = 0; i < 6; ++i) {
        const unsigned low = octets[i] & 0x0F;
        const unsigned high = octets[i] >> 4;
        if (low > 9 || high > 9) return {};
        // The first digit sits in the low half: octet 0x62 reads as 26.
        values[i] = low * 10 + high;
    }
    _KV_RAX_DATE_TIME time{};
    time.year = static_cast<u16>(SMS_FullYear(values[0], smsClockYear()));
    time.month = static_cast<u16>(values[1]);
    time.day = static_cast<u16>(values[2]);
    time.hour = static_cast<u16>(values[3]);
    time.minute = static_cast<u16>(values[4]);
    time.second = static_cast<u16>(values[5]);
    return time;
}

std::string SMS_DecodeSemiOctets(std::span<const u8> octets, size_t maxDigits) {
    static constexpr char kDigits[] = "0123456789*#abc";
    std::string digits;
    for (const u8 o : octets) {
        for (const unsigned nibble : {o & 0x0Fu, unsigned(o >> 4)}) {
            // The filler ends the whole reading, and it has to be caught before the lookup because
            // kDigits has no entry for 15.
            if (nibble == 0x0F || digits.size() >= maxDigits) return digits;
            digits.push_back(kDigits[nibble]);
        }
    }
    return digits;
}

#pragma once
// Measuring a message text and cutting it into SMS parts: the alphabet
// (GSM 7-bit with the default or a national table, else UCS-2), the codes
// and where each part begins and ends.
#include <pem/PemTypes.h>

#include <string_view>
#include <utility>
#include <vector>

struct SmsSplit {
    bool gsm7 = true;
    // GSM 7-bit written with a national table, announced by a shift element.
    bool nationalHeader = false;
    // Some code is an escape pair (the shift element is then a single shift).
    bool hasEscape = false;
    int language = 0;     // the national language of the shift element
    // GSM 7-bit: septets, an escape pair as two; UCS-2: UTF-16 code units.
    std::vector<u16> codes;
    // [begin, end) of each part in `codes`. An escape pair or a surrogate
    // pair is never cut across two parts.
    std::vector<std::pair<size_t, size_t>> parts;

    // Identifiers of the shift elements the parts carry: a locking shift for
    // a language with a locking table of its own (Portuguese), a single shift
    // when escapes are used, else the one the language's table suits.
    std::vector<u8> shiftElements() const;

    size_t codeCount() const { return codes.size(); }
    size_t lastPartCount() const { return parts.empty() ? 0 : parts.back().second - parts.back().first; }
};

// User data header octets (TP-UDHL included) a part carries.
size_t SMS_PartHeaderOctets(bool concatenated, size_t shiftElements);

// Codes one part holds: 160/153 septets by default, 155/149 with one shift
// element, 152/146 with two, 70/67 UCS-2 characters.
size_t SMS_PartCapacity(bool gsm7, bool concatenated, size_t shiftElements);

// The text measured and cut with the given national language (0 for none).
// An empty text is one empty GSM 7-bit part.
SmsSplit SMS_SplitSmsContent(std::wstring_view text, int language);

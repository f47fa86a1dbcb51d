/*
 * Measures a text and cuts it into SMS parts. The text is first turned into codes, GSM 7-bit when
 * the alphabet check accepts it and UTF-16 units otherwise. The alphabet, the national table and
 * the use of escapes then decide which header elements each part carries, and so how many codes
 * fit. Cutting comes last because it depends on all of these.
 */
#include "codec/SmsSplit.h"

#include "codec/CodecTable.h"
#include "codec/Gsm7Alphabet.h"
#include "codec/SeptetPacking.h"
#include "codec/SmsPdu.h"

#include <algorithm>

namespace {

constexpr size_t kConcatElementOctets = 5;  // 00 03 ref total seq
constexpr size_t kShiftElementOctets = 3;   // 24/25 01 language

bool isHighSurrogate(u16 unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// Code units of one character: a pair for a code point above U+FFFF.
void appendUtf16(std::vector<u16>& units, wchar_t c) {
    const u32 cp = static_cast<u32>(c);
    if (cp > 0xFFFF && cp <= 0x10FFFF) {
        // U+1F600 leaves 0xF600 after the subtraction: the upper ten bits 0x3D give D83D, the
        // lower ten 0x200 give DE00.
        units.push_back(static_cast<u16>(0xD800 + ((cp - 0x10000) >> 10)));
        units.push_back(static_cast<u16>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
        units.push_back(static_cast<u16>(cp));
    }
}

// Codes of the unit that starts at i: 2 for an escape or surrogate pair.
size_t unitLength(const SmsSplit& split, size_t i) {
    const u16 code = split.codes[i];
    const bool pair = split.gsm7 ? code == CODE_GSM_ESCAPE : isHighSurrogate(code);
    // A pair's first code at the very end counts as one, so cut() never steps past the codes.
    return pair && i + 1 < split.codes.size() ? 2 : 1;
}

// A text that fits one part carries no concatenation element. Otherwise every part, the last
// included, uses the smaller capacity: 71 UCS-2 units exceed 70 and become 67 and 4. A pair that
// would straddle the limit moves whole to the next part, which leaves this one a code short.
void cut(SmsSplit& split) {
    const size_t n = split.codes.size();
    const size_t shifts = split.shiftElements().size();
    if (n <= SMS_PartCapacity(split.gsm7, false, shifts)) {
        split.parts.emplace_back(0, n);
        return;
    }
    const size_t capacity = SMS_PartCapacity(split.gsm7, true, shifts);
    size_t begin = 0;
    while (begin < n) {
        size_t end = begin;
        while (end < n && end - begin + unitLength(split, end) <= capacity) end += unitLength(split, end);
        split.parts.emplace_back(begin, end);
        begin = end;
    }
}

}  // namespace

std::vector<u8> SmsSplit::shiftElements() const {
    if (!gsm7 || !nationalHeader) return {};
    if (language == CODE_LANGUAGE_PORTUGUESE)
        return hasEscape ? std::vector<u8>{SMS_IEI_LOCKING_SHIFT, SMS_IEI_SINGLE_SHIFT}
                         : std::vector<u8>{SMS_IEI_LOCKING_SHIFT};
    return {hasEscape ? SMS_IEI_SINGLE_SHIFT : SMS_IEI_LOCKING_SHIFT};
}

size_t SMS_PartHeaderOctets(bool concatenated, size_t shiftElements) {
    const size_t elements = (concatenated ? kConcatElementOctets : 0) + shiftElements * kShiftElementOctets;
    // The extra octet is the header's length field, present only with some element: concatenation
    // and one shift give 5 + 3 + 1 = 9.
    return elements == 0 ? 0 : elements + 1;
}

size_t SMS_PartCapacity(bool gsm7, bool concatenated, size_t shiftElements) {
    const size_t header = SMS_PartHeaderOctets(concatenated, gsm7 ? shiftElements : 0);
    return gsm7 ? SMS_TEXT_MAX_CHARS - CODE_HeaderSeptets(header) : (SMS_USER_DATA_MAX_OCTETS - header) / 2;
}

SmsSplit SMS_SplitSmsContent(std::wstring_view text, int language) {
    SmsSplit split;
    split.language = language;
    // Stays true for an empty text, which skips the check, so no shift element is announced for
    // it.
    bool defaultOnly = true;
    if (text.empty() || CODE_IsPureGsm7Code(text, language, &defaultOnly)) {
        split.nationalHeader = language != CODE_LANGUAGE_DEFAULT && !defaultOnly;
        const auto septets = CODE_Ucs2ToGsm7(text, split.nationalHeader ? language : CODE_LANGUAGE_DEFAULT);
        split.codes.assign(septets.begin(), septets.end());
        split.hasEscape = std::find(septets.begin(), septets.end(), CODE_GSM_ESCAPE) != septets.end();
    } else {
        split.gsm7 = false;
        for (const wchar_t c : text) appendUtf16(split.codes, c);
    }
    cut(split);
    return split;
}

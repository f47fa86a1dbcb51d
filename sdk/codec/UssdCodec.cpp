/*
 * Decodes a USSD response by its data coding scheme. One function maps the scheme to a text form
 * and a prefix length, and both the size estimate and the decoder use it, so they agree on how a
 * response is read.
 */
#include "codec/UssdCodec.h"

#include "codec/HexText.h"
#include "codec/LocaleText.h"
#include "codec/Ucs2Text.h"

#include <algorithm>
#include <span>

namespace {

// Longest UCS-2 response decoded, in octets.
constexpr size_t kMaxUcs2Octets = 800;

enum class UssdForm { LocaleText, Ucs2Hex, Nothing };

struct UssdLayout {
    UssdForm form;
    size_t skip;  // characters of language indication before the text
};

// The high four bits select the group and the low four its detail. 0x48 is group 4 with bits 3-2
// equal to 10, so UCS-2 hex; 0x11 is group 1 with low 1, so two characters are skipped.
UssdLayout layoutFor(int dcs) {
    const unsigned scheme = static_cast<unsigned>(dcs) & 0xFF;
    const unsigned group = scheme >> 4;
    const unsigned low = scheme & 0x0F;
    switch (group) {
    case 1:  // language indication: 0 three characters, 1 two characters
        return {UssdForm::LocaleText, low == 0 ? 3u : low == 1 ? 2u : 0u};
    case 4: case 5: case 6: case 7:  // general data coding: alphabet in bits 3-2
        return {(low & 0x0C) == 0x08 ? UssdForm::Ucs2Hex : UssdForm::LocaleText, 0};
    case 14:  // reserved for WAP
        return {UssdForm::Nothing, 0};
    default:  // 0, 2, 3, 8 to 13 and data coding/message class (15)
        return {UssdForm::LocaleText, 0};
    }
}

}  // namespace

size_t USSD_PreDecodeUssdResponse(std::string_view text, int dcs) {
    const UssdLayout layout = layoutFor(dcs);
    switch (layout.form) {
    // Four hex digits make one character. This is an upper bound, as decoding stops at a zero
    // character or at the octet limit.
    case UssdForm::Ucs2Hex: return text.size() / 4;
    case UssdForm::Nothing: return 0;
    case UssdForm::LocaleText: break;
    }
    return text.size() > layout.skip ? text.size() - layout.skip : 0;
}

std::optional<std::wstring> USSD_DecodeUssdResponse(std::string_view text, int dcs) {
    const UssdLayout layout = layoutFor(dcs);
    switch (layout.form) {
    // An empty text rather than nullopt, which is kept for hex that fails to parse.
    case UssdForm::Nothing: return std::wstring();
    case UssdForm::Ucs2Hex: {
        const auto octets = CODE_String2Bytes(text);
        if (!octets) return std::nullopt;
        const std::span<const u8> all(*octets);
        return CODE_DecodeUcs2(all.first(std::min(all.size(), kMaxUcs2Octets)));
    }
    case UssdForm::LocaleText: break;
    }
    // The min keeps substr from throwing when the response is shorter than its language
    // indication.
    return CODE_MultibyteToWide(text.substr(std::min(layout.skip, text.size())));
}

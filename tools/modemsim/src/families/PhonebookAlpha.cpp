// SIM alpha identifiers as the simulated card stores phonebook names: the
// GSM default alphabet with its extension table, and the UCS-2 forms 0x80,
// 0x81 and 0x82.
#include "modemsim/PhonebookState.h"

#include <algorithm>
#include <array>

namespace modemsim::alpha {

namespace {

// The index is the GSM code. Slot 0x1B is the escape position; its 0x00A0 is what fromGsm returns
// for an escape with no octet after it.
constexpr std::array<char16_t, 128> kGsm = {
    0x0040, 0x00A3, 0x0024, 0x00A5, 0x00E8, 0x00E9, 0x00F9, 0x00EC, 0x00F2, 0x00C7, 0x000A, 0x00D8, 0x00F8, 0x000D, 0x00C5, 0x00E5,
    0x0394, 0x005F, 0x03A6, 0x0393, 0x039B, 0x03A9, 0x03A0, 0x03A8, 0x03A3, 0x0398, 0x039E, 0x00A0, 0x00C6, 0x00E6, 0x00DF, 0x00C9,
    0x0020, 0x0021, 0x0022, 0x0023, 0x00A4, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x00A1, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x00C4, 0x00D6, 0x00D1, 0x00DC, 0x00A7,
    0x00BF, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x00E4, 0x00F6, 0x00F1, 0x00FC, 0x00E0,
};
constexpr std::uint8_t kEscape = 0x1B;

// `code` is the octet after the escape: 0x1B 0x65 gives 0x20AC, the euro sign, so such a character
// costs two octets.
struct Extension {
    std::uint8_t code;
    char16_t ch;
};
constexpr Extension kExtension[] = {{0x0A, 0x000C}, {0x14, 0x005E}, {0x28, 0x007B}, {0x29, 0x007D}, {0x2F, 0x005C},
                                    {0x3C, 0x005B}, {0x3D, 0x007E}, {0x3E, 0x005D}, {0x40, 0x007C}, {0x65, 0x20AC}};

// The escape slot is skipped, so 0x00A0 has no code here. Matching it would emit a bare 0x1B,
// which fromGsm would pair with the next octet.
std::optional<std::uint8_t> gsmCode(char16_t ch)
{
    for (std::size_t i = 0; i < kGsm.size(); ++i)
        if (kGsm[i] == ch && i != kEscape) return static_cast<std::uint8_t>(i);
    return std::nullopt;
}

std::optional<std::uint8_t> extensionCode(char16_t ch)
{
    for (const auto& e : kExtension)
        if (e.ch == ch) return e.code;
    return std::nullopt;
}

// Decodes one character; `usedNext` tells the caller to step over the second octet of an escape
// pair.
char16_t fromGsm(std::uint8_t code, std::optional<std::uint8_t> next, bool& usedNext)
{
    usedNext = false;
    if (code == kEscape && next) {
        for (const auto& e : kExtension)
            if (e.code == *next) {
                usedNext = true;
                return e.ch;
            }
        // An unknown pair gives a space and leaves the next octet unread: 0x1B 0x41 decodes to a
        // space, then "A".
        return u' ';
    }
    // The mask keeps the index inside the 128 entries, because decode() can pass octets of 0x80
    // and above after the first.
    return kGsm[code & 0x7F];
}

// 0x81 and 0x82: N characters after the header, each a GSM code or, with
// bit 8 set, base + the low seven bits.
std::u16string decodeWindow(const AlphaId& octets, std::size_t header, char16_t base)
{
    std::u16string out;
    // The count is in characters, not octets: an escape pair adds one to out.size(). Octets beyond
    // the count are ignored, and short data ends the loop early.
    const std::size_t count = octets[1];
    for (std::size_t i = header; i < octets.size() && out.size() < count; ++i) {
        const std::uint8_t o = octets[i];
        if (o & 0x80) {
            out += static_cast<char16_t>(base + (o & 0x7F));
        } else {
            bool usedNext = false;
            out += fromGsm(o, i + 1 < octets.size() ? std::optional(octets[i + 1]) : std::nullopt, usedNext);
            if (usedNext) ++i;
        }
    }
    return out;
}

// Emits codes below 0x80 only, so decode() cannot take the first octet for one of the UCS-2 forms.
AlphaId encodeGsm(const std::u16string& name)
{
    AlphaId out;
    for (char16_t ch : name) {
        if (auto code = gsmCode(ch)) {
            out.push_back(*code);
        } else if (auto ext = extensionCode(ch)) {
            out.push_back(kEscape);
            out.push_back(*ext);
        } else {
            // Empty means "not possible in this form"; encode() skips such candidates.
            return {};
        }
    }
    return out;
}

// The characters outside the GSM basic table, which the 0x81/0x82 window must hold.
std::vector<char16_t> outsideGsm(const std::u16string& name)
{
    // Extension characters such as 0x20AC count as outside too, since encodeWindow writes no
    // escape pairs.
    std::vector<char16_t> chars;
    for (char16_t ch : name)
        if (!gsmCode(ch)) chars.push_back(ch);
    return chars;
}

AlphaId encodeWindow(const std::u16string& name, int form)
{
    const std::vector<char16_t> wide = outsideGsm(name);
    // With no wide character there is nothing to place the window by, and the count must fit one
    // octet.
    if (wide.empty() || name.size() > 255) return {};
    const char16_t low = *std::min_element(wide.begin(), wide.end());
    const char16_t high = *std::max_element(wide.begin(), wide.end());
    char16_t base = low;
    AlphaId out;
    if (form == 0x81) {
        // The header octet holds bits 7 to 14, so the window starts at a multiple of 0x80. For
        // 0x0416 the base is 0x0400, the header octet 0x08 and the character octet 0x96. From
        // 0x8000 up the mask drops the top bit, and the span test then rejects the name.
        base = static_cast<char16_t>(low & 0x7F80);
        if (base > 0x7F80 || high - base > 0x7F) return {};
        out = {0x81, static_cast<std::uint8_t>(name.size()), static_cast<std::uint8_t>(base >> 7)};
    } else {
        // Here the window starts at the lowest character itself, so 0x0470 with 0x0490 fits
        // although it crosses a 0x80 boundary. The price is one more header octet.
        if (high - base > 0x7F) return {};
        out = {0x82, static_cast<std::uint8_t>(name.size()), static_cast<std::uint8_t>(base >> 8),
               static_cast<std::uint8_t>(base & 0xFF)};
    }
    for (char16_t ch : name) {
        if (auto code = gsmCode(ch))
            out.push_back(*code);
        else
            out.push_back(static_cast<std::uint8_t>(0x80 | (ch - base)));
    }
    return out;
}

} // namespace

std::u16string decode(const AlphaId& octets)
{
    std::u16string out;
    if (octets.empty()) return out;
    switch (octets[0]) {
    case 0x80:
        // High octet first; a lone last octet is ignored.
        for (std::size_t i = 1; i + 1 < octets.size(); i += 2) {
            const char16_t ch = static_cast<char16_t>(octets[i] << 8 | octets[i + 1]);
            if (ch == 0x0000 || ch == 0xFFFF) break;
            out += ch;
        }
        return out;
    case 0x81:
        return octets.size() < 3 ? out : decodeWindow(octets, 3, static_cast<char16_t>(octets[2] << 7));
    case 0x82:
        return octets.size() < 4 ? out : decodeWindow(octets, 4, static_cast<char16_t>(octets[2] << 8 | octets[3]));
    default:
        // This form has no count, so 0xFF marks the end of the text.
        for (std::size_t i = 0; i < octets.size() && octets[i] != 0xFF; ++i) {
            bool usedNext = false;
            out += fromGsm(octets[i], i + 1 < octets.size() ? std::optional(octets[i + 1]) : std::nullopt, usedNext);
            if (usedNext) ++i;
        }
        return out;
    }
}

// Form 0 is the GSM alphabet; a value other than 0, 0x81 and 0x82 gives the 0x80 form, which takes
// any name.
AlphaId encodeAs(const std::u16string& name, int form)
{
    if (form == 0) return encodeGsm(name);
    if (form == 0x81 || form == 0x82) return encodeWindow(name, form);
    AlphaId out{0x80};
    for (char16_t ch : name) {
        out.push_back(static_cast<std::uint8_t>(ch >> 8));
        out.push_back(static_cast<std::uint8_t>(ch & 0xFF));
    }
    return out;
}

AlphaId encode(const std::u16string& name)
{
    AlphaId best = encodeAs(name, 0x80);
    // The shortest form wins, and a tie keeps the earlier one. 0x0416 0x0443 0x043A needs seven
    // octets as 0x80, six as 0x81 and seven as 0x82, so 0x81 is used.
    for (int form : {0, 0x81, 0x82}) {
        AlphaId candidate = encodeAs(name, form);
        if (!candidate.empty() && candidate.size() < best.size()) best = candidate;
    }
    // The 0x80 form of an empty name is still one octet, the marker, so it is cleared here.
    if (name.empty()) best.clear();
    return best;
}

std::u16string fromUtf8(const std::string& text)
{
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        char32_t cp = 0;
        std::size_t len = 1;
        if (c < 0x80) cp = c;
        else if ((c >> 5) == 0x6) cp = c & 0x1F, len = 2;
        else if ((c >> 4) == 0xE) cp = c & 0x0F, len = 3;
        else cp = u'?', len = 1;
        for (std::size_t k = 1; k < len && i + k < text.size(); ++k)
            cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out += static_cast<char16_t>(cp);
        i += len;
    }
    return out;
}

std::string toUtf8(const std::u16string& text)
{
    std::string out;
    for (char16_t ch : text) {
        if (ch < 0x80) {
            out += static_cast<char>(ch);
        } else if (ch < 0x800) {
            out += static_cast<char>(0xC0 | ch >> 6);
            out += static_cast<char>(0x80 | (ch & 0x3F));
        } else {
            // Three bytes carry 4, 6 and 6 bits: 0x20AC becomes E2 82 AC.
            out += static_cast<char>(0xE0 | ch >> 12);
            out += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (ch & 0x3F));
        }
    }
    return out;
}

} // namespace modemsim::alpha

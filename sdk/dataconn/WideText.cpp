// UTF-8 and wide text.
#include "dataconn/WideText.h"

namespace pem::dataconn {
namespace {

// Converts between UTF-8 and wide text one code point at a time, with bad input replaced instead
// of rejected. Both directions share the same validity test and replacement character, and both
// stop at a caller-given limit on a character boundary.
constexpr char32_t kReplacement = 0xFFFD;

// Surrogates, 0xD800 to 0xDFFF, are not characters of their own and count as invalid.
bool validCodePoint(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// Decodes one character at the front of text and removes it.
char32_t decodeOne(std::string_view& text)
{
    const auto lead = static_cast<unsigned char>(text.front());
    int extra = 0;
    char32_t c = 0;
    if (lead < 0x80) c = lead;
    else if ((lead & 0xE0) == 0xC0) c = lead & 0x1F, extra = 1;
    else if ((lead & 0xF0) == 0xE0) c = lead & 0x0F, extra = 2;
    else if ((lead & 0xF8) == 0xF0) c = lead & 0x07, extra = 3;
    else {
        text.remove_prefix(1);
        return kReplacement;
    }
    text.remove_prefix(1);
    for (int i = 0; i < extra; ++i) {
        // The byte that breaks a sequence stays in text and is decoded next: E2 82 41 gives one
        // replacement character and then "A".
        if (text.empty() || (static_cast<unsigned char>(text.front()) & 0xC0) != 0x80) return kReplacement;
        c = (c << 6) | (static_cast<unsigned char>(text.front()) & 0x3F);
        text.remove_prefix(1);
    }
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms: C0 AF decodes to 0x2F, below the 0x80 minimum for two bytes.
    if (c < kMinimum[extra] || !validCodePoint(c)) return kReplacement;
    return c;
}

void encodeOne(char32_t c, std::string& out)
{
    if (!validCodePoint(c)) c = kReplacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

std::wstring utf8ToWide(std::string_view text, std::size_t maxChars)
{
    std::wstring out;
    while (!text.empty() && out.size() < maxChars) out.push_back(static_cast<wchar_t>(decodeOne(text)));
    return out;
}

std::string wideToUtf8(std::wstring_view text, std::size_t maxBytes)
{
    std::string out;
    for (wchar_t w : text) {
        std::string one;
        encodeOne(static_cast<char32_t>(w), one);
        // Characters are added whole or not at all: with maxBytes 4, a 2-byte character followed
        // by a 3-byte one yields only the first.
        if (out.size() + one.size() > maxBytes) break;
        out += one;
    }
    return out;
}

} // namespace pem::dataconn

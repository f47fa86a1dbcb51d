/*
 * Encodes wide text as UTF-8 one character at a time, building each sequence apart so that the
 * byte limit never splits one.
 */
#include "codec/Utf8Text.h"

#include <pem/PemTypes.h>

std::string CODE_WideToUtf8(std::wstring_view text, size_t maxBytes) {
    std::string out;
    for (const wchar_t c : text) {
        u32 cp = static_cast<u32>(c);
        // Surrogates and values beyond Unicode have no UTF-8 form, so U+FFFD replaces them and
        // takes three bytes.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        char one[4];
        size_t n = 0;
        if (cp < 0x80) {
            one[n++] = static_cast<char>(cp);
        } else if (cp < 0x800) {
            one[n++] = static_cast<char>(0xC0 | cp >> 6);
            one[n++] = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            one[n++] = static_cast<char>(0xE0 | cp >> 12);
            one[n++] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            one[n++] = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            one[n++] = static_cast<char>(0xF0 | cp >> 18);
            one[n++] = static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            one[n++] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            one[n++] = static_cast<char>(0x80 | (cp & 0x3F));
        }
        // Stops at the first character that does not fit, even if a later one would: "a€b" with a
        // limit of 3 gives "a", since the euro sign needs three bytes more.
        if (maxBytes != std::string::npos && out.size() + n > maxBytes) break;
        out.append(one, n);
    }
    return out;
}

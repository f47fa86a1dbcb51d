/*
 * Walks the text with mbrtowc, carrying one conversion state from character to character and
 * resuming one byte later when a sequence cannot be read.
 */
#include "codec/LocaleText.h"

#include <cwchar>

std::wstring CODE_MultibyteToWide(std::string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    std::mbstate_t state{};
    size_t pos = 0;
    while (pos < text.size()) {
        wchar_t c = 0;
        const size_t used = std::mbrtowc(&c, text.data() + pos, text.size() - pos, &state);
        if (used == 0) break;  // NUL
        if (used == static_cast<size_t>(-1) || used == static_cast<size_t>(-2)) {
            // Invalid or cut short: one replacement character for the byte.
            wide.push_back(L'\uFFFD');
            // The state is unspecified after an error, so it is cleared before the next byte is
            // tried.
            state = std::mbstate_t{};
            ++pos;
            continue;
        }
        wide.push_back(c);
        pos += used;
    }
    return wide;
}

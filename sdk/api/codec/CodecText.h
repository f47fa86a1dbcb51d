#pragma once
// Bounded reads of the caller's texts and the trace form of wide texts,
// shared by the codec services.
#include <cstddef>
#include <cwchar>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace pem::codec {

// The caller's text up to its terminator; nothing for NULL or a text without
// a terminator in its first `limit` characters.
template <typename Char>
std::optional<std::basic_string_view<Char>> boundedText(const Char* text, size_t limit) {
    if (text == nullptr) return std::nullopt;
    size_t n = 0;
    while (n <= limit && text[n] != Char{}) ++n;
    if (n > limit) return std::nullopt;
    return std::basic_string_view<Char>(text, n);
}

// A wide text as UTF-8 for the trace.
std::string traceText(std::wstring_view text);

}  // namespace pem::codec

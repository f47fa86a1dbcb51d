#pragma once
// Copies a codec result into a caller's fixed buffer, always terminated.
#include <algorithm>
#include <cstddef>
#include <string_view>

namespace pem_codec_detail {

template <typename Char>
bool copyText(std::basic_string_view<Char> text, Char* out, size_t capacity) {
    if (out == nullptr || text.size() >= capacity) return false;
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = Char{};
    return true;
}

}  // namespace pem_codec_detail

// Copies the text and a terminator into out, whose capacity counts elements
// including the terminator. When they do not fit, nothing is written and the
// result is false.
inline bool CODE_CopyText(std::wstring_view text, wchar_t* out, size_t capacity) {
    return pem_codec_detail::copyText(text, out, capacity);
}

inline bool CODE_CopyText(std::string_view text, char* out, size_t capacity) {
    return pem_codec_detail::copyText(text, out, capacity);
}

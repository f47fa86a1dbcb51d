#pragma once
// Copies a codec result into a caller's fixed buffer, always terminated.
#include <cstddef>
#include <string_view>

#include "Public/TextCopy.h"

// Copies the text and a terminator into out, whose capacity counts elements
// including the terminator. When they do not fit, nothing is written and the
// result is false.
inline bool CODE_CopyText(std::wstring_view text, wchar_t* out, size_t capacity) {
    return pem::copyWhole(text, out, capacity);
}

inline bool CODE_CopyText(std::string_view text, char* out, size_t capacity) {
    return pem::copyWhole(text, out, capacity);
}

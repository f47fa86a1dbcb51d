#pragma once
// Wide text to UTF-8, for numbers and names kept in char text and for logs.
#include <cstddef>
#include <string>
#include <string_view>

// The text as UTF-8, cut before the first character that would take it past
// maxBytes.
std::string CODE_WideToUtf8(std::wstring_view text, size_t maxBytes = std::string::npos);

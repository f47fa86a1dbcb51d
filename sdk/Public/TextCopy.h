#pragma once
// Bounded copies of texts into callers' fixed buffers. The capacity counts
// elements including the terminator; the output is always terminated.
#include <algorithm>
#include <cstddef>
#include <string_view>

namespace pem {

// The whole text and its terminator, or nothing at all: false (and out
// untouched) when they do not fit or out is null.
template <typename Char>
bool copyWhole(std::basic_string_view<Char> text, Char* out, std::size_t capacity)
{
    if (out == nullptr || text.size() >= capacity) return false;
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = Char{};
    return true;
}

inline bool copyWhole(std::string_view text, char* out, std::size_t capacity)
{
    return copyWhole<char>(text, out, capacity);
}

inline bool copyWhole(std::wstring_view text, wchar_t* out, std::size_t capacity)
{
    return copyWhole<wchar_t>(text, out, capacity);
}

// As much of the text as fits before the terminator; nothing when out is
// null or has no room at all.
inline void copyCut(std::string_view text, char* out, std::size_t capacity)
{
    if (out == nullptr || capacity == 0) return;
    const std::size_t n = std::min(text.size(), capacity - 1);
    text.copy(out, n);
    out[n] = '\0';
}

template <std::size_t N>
void copyCut(char (&out)[N], std::string_view text)
{
    copyCut(text, out, N);
}

} // namespace pem

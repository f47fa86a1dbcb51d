#pragma once
// UTF-8 to and from the wide texts of ConnectProfile (one wchar_t per code
// point), without touching the process's locale.
#include <string>
#include <string_view>

namespace pem::dataconn {

// Invalid sequences become U+FFFD. At most maxChars characters.
std::wstring utf8ToWide(std::string_view text, std::size_t maxChars);
// Code points that are not valid become U+FFFD. Stops before a character
// that would make the result longer than maxBytes.
std::string wideToUtf8(std::wstring_view text, std::size_t maxBytes);

// Copies into a fixed wide array, cut to fit and terminated.
template <std::size_t N>
void copyWide(wchar_t (&out)[N], std::wstring_view text)
{
    const std::size_t n = text.size() < N ? text.size() : N - 1;
    text.copy(out, n);
    out[n] = L'\0';
}

// The text of a wide array up to its terminator (or its end).
template <std::size_t N>
std::wstring_view wideOf(const wchar_t (&in)[N])
{
    std::size_t n = 0;
    while (n < N && in[n] != L'\0') ++n;
    return {in, n};
}

} // namespace pem::dataconn

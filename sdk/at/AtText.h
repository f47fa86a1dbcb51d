#pragma once
// Character conversions of modem texts: big-endian UCS-2 (UTF-16) bodies and
// the UTF-8 the SDK keeps them in between.
#include <cstddef>
#include <string>
#include <string_view>

namespace pem::at {

// Decodes big-endian 16-bit units (a trailing odd byte is ignored; surrogate
// pairs are joined, lone ones become U+FFFD; U+0000 is skipped) into UTF-8.
std::string ucs2BeToUtf8(std::string_view bytes);

// Decodes big-endian UCS-2 into wide characters, at most capacity - 1 of them,
// zero-terminated. The number written, or -1 for an odd byte count or no room.
int ucs2BeToWide(std::string_view bytes, wchar_t* wide, std::size_t capacity);

// Decodes UTF-8 into wide characters; a byte that starts no valid sequence
// stands for itself (Latin-1). At most capacity - 1, zero-terminated; the
// number written.
std::size_t utf8ToWide(std::string_view text, wchar_t* wide, std::size_t capacity);

} // namespace pem::at

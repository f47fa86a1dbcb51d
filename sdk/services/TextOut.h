#pragma once
// Text outputs of the service layer: the caller gives a size that counts
// characters without the terminator and a buffer of size + 1 bytes.
#include <cstring>
#include <string_view>

#include "Public/TextCopy.h"
#include "pem/PemTypes.h"

namespace pem::services {

// Copies the text and its terminator when it has at most size characters;
// false and the buffer untouched otherwise.
inline bool copyWhenFits(std::string_view text, u8 size, char* out)
{
    return pem::copyWhole(text, out, std::size_t{size} + 1);
}

// The text of a zero-filled work buffer of n bytes, bounded by n.
inline std::string_view bufferText(const char* buffer, std::size_t n) { return {buffer, strnlen(buffer, n)}; }
template <std::size_t N>
std::string_view bufferText(const char (&buffer)[N])
{
    return bufferText(buffer, N);
}

} // namespace pem::services

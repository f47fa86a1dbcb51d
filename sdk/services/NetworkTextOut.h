#pragma once
// Text outputs of the network service: the caller's size is the buffer's
// size, and a text is copied (with its terminator) only when it is shorter;
// otherwise the buffer is left as it was.
#include <cstring>
#include <string_view>

#include "pem/PemTypes.h"

namespace pem::services::network {

inline bool copyWhenShorter(std::string_view text, u8 size, char* out)
{
    if (out == nullptr || text.size() >= size) return false;
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    return true;
}

} // namespace pem::services::network

#pragma once
// Searching modem text while ignoring what stands inside double quotes, so an
// operator name or a message text never passes for a result or a separator.
#include <cstddef>
#include <string_view>

#include "pem/PemTypes.h"

namespace pem::at {

inline constexpr std::size_t npos = std::string_view::npos;

// First position p >= from where pattern occurs and text[0, p) holds an even
// number of double quotes; npos when there is none or the pattern is empty.
std::size_t findOutsideQuotes(std::string_view text, std::string_view pattern, std::size_t from = 0);

} // namespace pem::at

PEM_BEGIN_C
// The same for zero-terminated texts: the occurrence or NULL.
const char* _Find_Sub_Str(const char* text, const char* pattern);
const char* ATCodec_Find_Sub_Str(const char* text, const char* pattern);
PEM_END_C

#pragma once
// Multibyte text of the process's character-type locale to wide text.
#include <string>
#include <string_view>

// Converts up to the end of the text or its first NUL. A byte that does not
// start a valid character in the locale gives U+FFFD.
std::wstring CODE_MultibyteToWide(std::string_view text);

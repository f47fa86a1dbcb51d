#pragma once
// USSD response text by its data coding scheme (the coding groups of the
// cell broadcast data coding scheme).
#include <optional>
#include <string>
#include <string_view>

// Characters the response decodes to at most (low 8 bits of dcs are used).
size_t USSD_PreDecodeUssdResponse(std::string_view text, int dcs);

// The response as wide text: UCS-2 schemes from hex, the others as multibyte
// text of the current locale (after a language indication where the scheme
// has one). Nothing for a UCS-2 text that is not valid hex.
std::optional<std::wstring> USSD_DecodeUssdResponse(std::string_view text, int dcs);

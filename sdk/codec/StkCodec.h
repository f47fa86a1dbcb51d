#pragma once
// SIM toolkit texts: menus and texts from the SIM, input back to it.
#include <optional>
#include <string>
#include <string_view>

// Input text as hex: GSM codes when it fits the default GSM tables, else "80"
// and UCS-2.
std::string STK_EncodeInput(std::wstring_view text);

// A menu item or text (hex alpha text) to wide text.
std::optional<std::wstring> STK_DecodeMenuInfo(std::string_view hex);

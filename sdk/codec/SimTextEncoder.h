#pragma once
// The hex form in which names and toolkit input go to the SIM.
#include <string>
#include <string_view>

// GSM codes as two hex digits each (unpacked, escapes as two codes) when the
// text fits the default GSM tables; otherwise "80" and UCS-2 hex.
std::string CODE_EncodeSimText(std::wstring_view text);

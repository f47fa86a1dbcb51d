#pragma once
// Folding of the accented letters that some networks refuse in SMS text,
// applied when "sdk.config.ini" [FEATURE_SWITCH] FEATURE_SMS_DisposeSpecialChar is set.
#include <string>

// True when the character was replaced.
bool DisposeSpecialChar(wchar_t& c);
// The text with every listed letter folded (unchanged when the key is off).
std::wstring DisposeSmsSpecialChar(const std::wstring& text);

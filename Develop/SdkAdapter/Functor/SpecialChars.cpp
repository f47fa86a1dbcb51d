/*
 * Replaces a fixed set of accented letters with their base letters, one character in place or a
 * whole text as a copy.
 */
#include "Functor/SpecialChars.h"

#include "SdkTools/CommonConfig.h"

bool DisposeSpecialChar(wchar_t& c)
{
    // Zero means no match. Codes outside the ranges pass unchanged: 0xC3 becomes "A", but 0xC9
    // stays.
    wchar_t folded = 0;
    if (c >= 0xC0 && c <= 0xC3) folded = L'A';
    else if (c == 0xCA) folded = L'E';
    else if (c == 0xCD) folded = L'I';
    else if (c >= 0xD3 && c <= 0xD5) folded = L'O';
    else if (c == 0xDA) folded = L'U';
    else if (c >= 0xE1 && c <= 0xE3) folded = L'a';
    else if (c == 0xEA) folded = L'e';
    else if (c == 0xED) folded = L'i';
    else if (c >= 0xF3 && c <= 0xF5) folded = L'o';
    else if (c == 0xFA) folded = L'u';
    if (folded == 0) return false;
    c = folded;
    return true;
}

std::wstring DisposeSmsSpecialChar(const std::wstring& text)
{
    if (KVCFG_ReadInt("FEATURE_SWITCH", "FEATURE_SMS_DisposeSpecialChar", 0, "sdk.config.ini") == 0) return text;
    std::wstring out = text;
    // Each letter is replaced by exactly one other, so the length of the text does not change.
    for (auto& c : out) DisposeSpecialChar(c);
    return out;
}

#pragma once
// Wiping a code held as a wide string, for the adapter and the services. No Qt.
#include <string>

// Wipes a wide string's characters before it is released.
inline void WipeWide(std::wstring& text)
{
    for (auto& c : text) c = L'\0';
    text.clear();
}

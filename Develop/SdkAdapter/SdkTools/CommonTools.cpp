// Conversions between the GUI's wide text and the SDK's byte text.
#include "SdkTools/CommonTools.h"

#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <vector>

// max counts wide characters. When the text fills all of them, mbstowcs adds no terminator. An
// empty src converts zero characters and so returns false.
bool CharToWchar(const char* src, wchar_t* dst, std::size_t max)
{
    if (src == nullptr || dst == nullptr) return false;
    return std::mbstowcs(dst, src, max) != 0;
}

bool WcharToChar(const wchar_t* src, char* dst, std::size_t max)
{
    if (src == nullptr || dst == nullptr) return false;
    return std::wcstombs(dst, src, max) != 0;
}

std::wstring CharToWstring(const char* src, std::size_t max)
{
    if (src == nullptr || max == 0) return {};
    // max counts bytes here. The bounded copy lets src come from a fixed field without a
    // terminator, which mbstowcs itself needs.
    const std::string bounded(src, strnlen(src, max));
    // A multibyte text never yields more wide characters than it has bytes, so one place per byte
    // plus the terminator is enough.
    std::vector<wchar_t> buffer(bounded.size() + 1, L'\0');
    const std::size_t n = std::mbstowcs(buffer.data(), bounded.c_str(), buffer.size() - 1);
    if (n == static_cast<std::size_t>(-1)) return {};
    return std::wstring(buffer.data(), n);
}

std::string WstringToString(const std::wstring& text)
{
    // The first pass only measures; the second writes exactly that many bytes, and the string
    // supplies its own terminator.
    const std::size_t need = std::wcstombs(nullptr, text.c_str(), 0);
    if (need == static_cast<std::size_t>(-1)) return {};
    std::string out(need, '\0');
    std::wcstombs(out.data(), text.c_str(), need);
    return out;
}

void WstringToKvwchar(const std::wstring& wide, wchar_t* dst, std::size_t count)
{
    if (dst == nullptr || count == 0) return;
    const std::size_t n = std::min(wide.size(), count - 1);
    std::wmemcpy(dst, wide.data(), n);
}

uint32_t ParsewstringToDword(const std::wstring& wide, RADIX_FOR_DWORD radix)
{
    uint32_t result = 0;
    for (wchar_t c : wide) {
        if (radix == RADIX_16) {
            if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(std::towupper(c));
            // 48 is '0' and 55 is 'A' - 10, hence the raising of lower-case letters first. "1f"
            // gives 1, then 1 * 16 + 15 = 31. Past 32 bits the result wraps: decimal "4294967296"
            // gives 0.
            const uint32_t value = c <= 64 ? static_cast<uint32_t>(c - 48) : static_cast<uint32_t>(c - 55);
            result = result * 16 + value;
        } else {
            result = result * static_cast<uint32_t>(radix) + static_cast<uint32_t>(c - 48);
        }
    }
    return result;
}

// A text that fails to convert arrives as an empty string and gives 0, the same as null or "0".
uint32_t ParseDwordString(const char* text, RADIX_FOR_DWORD radix)
{
    if (text == nullptr) return 0;
    return ParsewstringToDword(CharToWstring(text, std::strlen(text)), radix);
}

bool WstringToField(const std::wstring& text, char* field, std::size_t size)
{
    if (field == nullptr || size == 0) return false;
    std::memset(field, 0, size);
    const std::string bytes = WstringToString(text);
    // WstringToString reports an error as an empty result, so only an empty input may legitimately
    // produce one.
    if (bytes.empty() && !text.empty()) return false;
    // Refuses instead of cutting, and keeps one byte for the terminator: a field of 4 takes "abc"
    // but not "abcd". The field is already cleared, so after a refusal it holds an empty text.
    if (bytes.size() >= size) return false;
    std::memcpy(field, bytes.data(), bytes.size());
    return true;
}

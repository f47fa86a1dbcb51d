#pragma once
// Byte/wide conversion under the process's locale and number-text parsing by
// radix: the adapter's common free functions.
#include <cstddef>
#include <cstdint>
#include <string>

enum RADIX_FOR_DWORD { RADIX_10 = 10, RADIX_16 = 16 };

// mbstowcs of at most max wide characters; false only when nothing was converted.
bool CharToWchar(const char* src, wchar_t* dst, std::size_t max);
// wcstombs of at most max bytes; same result rule.
bool WcharToChar(const wchar_t* src, char* dst, std::size_t max);
// A byte string of at most max characters as a wide string; empty on a conversion error.
std::wstring CharToWstring(const char* src, std::size_t max);
// The wide text as bytes under the current locale; empty on a conversion error.
std::string WstringToString(const std::wstring& text);
// At most count - 1 characters into a zeroed buffer; no terminator written.
void WstringToKvwchar(const std::wstring& wide, wchar_t* dst, std::size_t count);
// Unchecked, unsigned, wrapping: hexadecimal digits by value, others as decimal.
uint32_t ParseDwordString(const char* text, RADIX_FOR_DWORD radix);
uint32_t ParsewstringToDword(const std::wstring& wide, RADIX_FOR_DWORD radix);
// Copies the wide text into a zero-filled byte field of `size` bytes (always
// terminated); false when it does not convert or does not fit.
bool WstringToField(const std::wstring& text, char* field, std::size_t size);

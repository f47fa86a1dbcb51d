#pragma once
// A zero-filled byte field for a PIN, PUK, password or unlock code on its
// way to the SDK; wiped when it goes out of scope.
#include <cstddef>
#include <string>
#include <string.h>

#include "SdkTools/CommonTools.h"
#include "WipeWide.h"

template <std::size_t N>
class SecretField {
public:
    SecretField() = default;
    SecretField(const SecretField&) = delete;
    SecretField& operator=(const SecretField&) = delete;
    ~SecretField() { explicit_bzero(m_Bytes, N); }

    // False when the text does not convert or does not fit with its terminator.
    bool Set(const std::wstring& text) { return WstringToField(text, m_Bytes, N); }
    char* Get() { return m_Bytes; }

private:
    char m_Bytes[N] = {};
};

#pragma once
// A PIN, PUK or unlock code on its way to the adapter, as a wide string wiped when it
// goes out of scope.
#include "SdkTools/SecretField.h"

#include <QString>
#include <string>

class OvSecretCode {
public:
    explicit OvSecretCode(const QString &code) : m_Text(code.toStdWString()) {}
    ~OvSecretCode() { WipeWide(m_Text); }
    OvSecretCode(const OvSecretCode &) = delete;
    OvSecretCode &operator=(const OvSecretCode &) = delete;

    const std::wstring &get() const { return m_Text; }

private:
    std::wstring m_Text;
};

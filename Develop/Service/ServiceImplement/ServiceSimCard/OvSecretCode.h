#pragma once
// A PIN, PUK or unlock code on its way to the adapter, as a wide string wiped when it
// goes out of scope.
#include "WipeWide.h"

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

// Two codes on their way to the device's command worker (PUK and new PIN, old and new
// PIN), shared by the request's copies and wiped when the last one goes.
struct OvSecretCodePair {
    OvSecretCodePair(const QString &firstCode, const QString &secondCode) : first(firstCode), second(secondCode) {}
    OvSecretCode first;
    OvSecretCode second;
};

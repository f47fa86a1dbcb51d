#include "OvLogRedact.h"

#include <QRegularExpression>

namespace OvLogRedact {

QString Mask(const QString &message)
{
    // Parameters of the AT commands that carry codes: everything after '='.
    static const QRegularExpression atCodes(
        QStringLiteral(R"((AT\s*\+\s*(?:CPIN2?|CLCK|CPWD)\s*=)[^\r\n]*)"),
        QRegularExpression::CaseInsensitiveOption);
    // "pin=1234", "Password: secret", "puk = \"12345678\"".
    static const QRegularExpression keyed(
        QStringLiteral(R"(\b((?:pin2?|puk2?|password|passwd|pwd|passcode|lockcode|unlockcode|secret|userpass)\s*[=:]\s*)(\"[^\"]*\"|\S+))"),
        QRegularExpression::CaseInsensitiveOption);

    if (message.isEmpty())
        return message;
    QString out = message;
    out.replace(atCodes, QStringLiteral("\\1***"));
    out.replace(keyed, QStringLiteral("\\1***"));
    return out;
}

} // namespace OvLogRedact

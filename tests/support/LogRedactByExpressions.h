#pragma once
// The log's masking of secrets as it was first written, two regular expressions
// applied in turn: the reference its scan is checked against (tests and fuzzer).
#include <QRegularExpression>
#include <QString>

inline QString LogMaskByExpressions(const QString &message)
{
    static const QRegularExpression atCodes(QStringLiteral(R"((AT\s*\+\s*(?:CPIN2?|CLCK|CPWD)\s*=)[^\r\n]*)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression keyed(
        QStringLiteral(
            R"(\b((?:pin2?|puk2?|password|passwd|pwd|passcode|lockcode|unlockcode|secret|userpass)\s*[=:]\s*)(\"[^\"]*\"|\S+))"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = message;
    out.replace(atCodes, QStringLiteral("\\1***"));
    out.replace(keyed, QStringLiteral("\\1***"));
    return out;
}

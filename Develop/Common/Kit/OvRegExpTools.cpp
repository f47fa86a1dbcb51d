#include "OvRegExpTools.h"

#include <QRegularExpression>

namespace {

// A web address: a required prefix (http://, www., ftp://, https://), a host name of dotted
// labels ending in a top-level domain of letters, or a dotted four-part address, an optional
// port and an optional path of characters other than the apostrophe, the bar and white space.
// The host is taken whole or not at all (an atomic group that no later part can shorten):
// "http://evil.example/x" never links to "http://evil.ex". The address parts try their
// longest forms first, so "255" is never cut to "25".
const QRegularExpression &webAddress()
{
    static const QRegularExpression re(
        QStringLiteral("((?:(http:\\/\\/|www\\.|ftp:\\/\\/|https:\\/\\/)(?>(?:(?:([a-z0-9](?:[-a-z0-9]*[a-z0-9])?\\.))+"
                       "[a-z]{2,63}(?![-a-z0-9]))|"
                       "(?:(?:25[0-5]|2[0-4]\\d|[01]?\\d\\d?)\\.(?:25[0-5]|2[0-4]\\d|[01]?\\d\\d?)\\."
                       "(?:25[0-5]|2[0-4]\\d|[01]?\\d\\d?)\\.(?:25[0-5]|2[0-4]\\d|[01]?\\d\\d?)(?![\\d.]\\d)))"
                       "(?::(\\d{1,5}))?)(\\/[^\\'|\\t|\\r|\\s]+)?)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

QString escapedPlain(const QString &text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br />"));
}

QString linkTarget(const QString &address)
{
    if (address.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QStringLiteral("http://") + address;
    return address;
}

} // namespace

QString OvRegExpTools::visibleText(QString text)
{
    return text.replace(QChar(0), QChar(QChar::ReplacementCharacter));
}

QString OvRegExpTools::encodeUrlInSmsText(QString text, QString)
{
    // Links are found in the raw text and every piece is escaped on its own, so the sender's
    // text can never open or close markup, and the target is always a quoted attribute.
    text = visibleText(text);
    QString result;
    qsizetype done = 0;
    auto it = webAddress().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += escapedPlain(text.mid(done, match.capturedStart() - done));
        const QString address = match.captured(1);
        result += QStringLiteral("<a href=\"%1\">%2</a>")
                      .arg(linkTarget(address).toHtmlEscaped(), address.toHtmlEscaped());
        done = match.capturedEnd();
    }
    result += escapedPlain(text.mid(done));
    return result;
}

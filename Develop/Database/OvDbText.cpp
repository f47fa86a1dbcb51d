#include "OvDbText.h"

namespace OvDbText {

bool Truth(const QString &text)
{
    return !(text.isEmpty() || text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

bool NumberTruth(const QString &text)
{
    return text.trimmed().toLongLong() != 0;
}

quint64 ToU64(const QVariant &value)
{
    bool ok = false;
    const quint64 number = value.toString().trimmed().toULongLong(&ok);
    return ok ? number : 0;
}

int ToInt(const QVariant &value)
{
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    return ok ? number : 0;
}

namespace {

bool IsAscii(QByteArrayView utf8)
{
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

// ASCII text is read without making a QString first; other text goes the QString way,
// whose trimming knows every Unicode space.
template <class Number>
Number StoredNumber(QByteArrayView utf8, Number (*viaText)(const QVariant &),
                    Number (QByteArrayView::*parse)(bool *, int) const)
{
    if (!IsAscii(utf8))
        return viaText(QVariant(QString::fromUtf8(utf8)));
    bool ok = false;
    const Number number = (utf8.trimmed().*parse)(&ok, 10);
    return ok ? number : 0;
}

quint64 ToU64(QByteArrayView utf8)
{
    return StoredNumber<quint64>(utf8, ToU64, &QByteArrayView::toULongLong);
}

int ToInt(QByteArrayView utf8)
{
    return StoredNumber<int>(utf8, ToInt, &QByteArrayView::toInt);
}

QString DateTime(const QDateTime &value)
{
    return value.toString(SmsDateTimeFormat);
}

namespace {

// Digits text[from, from + count) as a number, or -1.
int Digits(const QString &text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

} // namespace

// The stored form is read by hand: lists parse it once or twice per row, and the
// general format parser costs tens of microseconds a call.
QDateTime ParseDateTime(const QString &text)
{
    if (text.size() == 19 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-') &&
        text.at(10) == QLatin1Char(' ') && text.at(13) == QLatin1Char(':') && text.at(16) == QLatin1Char(':')) {
        const QDate date(Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2));
        const QTime time(Digits(text, 11, 2), Digits(text, 14, 2), Digits(text, 17, 2));
        if (date.isValid() && time.isValid())
            return QDateTime(date, time);
        return QDateTime();
    }
    return QDateTime::fromString(text, Qt::ISODate);
}

} // namespace OvDbText

QString OvDbText::EscapeLineField(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1String("\\nn"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\tt"));
    return text;
}

QString OvDbText::UnescapeLineField(QString text)
{
    text.replace(QLatin1String("\\nn"), QLatin1String("\n"));
    text.replace(QLatin1String("\\tt"), QLatin1String("\t"));
    return text;
}

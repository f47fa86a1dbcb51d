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

QString DateTime(const QDateTime &value)
{
    return value.toString(SmsDateTimeFormat);
}

QDateTime ParseDateTime(const QString &text)
{
    QDateTime value = QDateTime::fromString(text, SmsDateTimeFormat);
    if (!value.isValid())
        value = QDateTime::fromString(text, Qt::ISODate);
    return value;
}

} // namespace OvDbText

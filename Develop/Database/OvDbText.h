#pragma once
// How the tables store values: every column but the ID is text, flags are "1" or
// "0", numbers decimal, local date-times in one fixed-width form that sorts as text.
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QVariant>

// The form of every stored local date-time.
inline const QString SmsDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

namespace OvDbText {

inline QString Flag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

// Empty text, "0" and "false" (any case) are false; any other text is true.
bool Truth(const QString &text);
// The text read as a decimal integer, not 0.
bool NumberTruth(const QString &text);

quint64 ToU64(const QVariant &value);
int ToInt(const QVariant &value);
// The same rules over stored UTF-8 text.
quint64 ToU64(QByteArrayView utf8);
int ToInt(QByteArrayView utf8);

QString DateTime(const QDateTime &value);
// A stored date-time; unreadable text gives a null date-time.
QDateTime ParseDateTime(const QString &text);

// A text field of an export line: a line feed becomes the three characters
// backslash, n, n and a TAB backslash, t, t, so the field stays on its line and in
// its column. Reading turns every such run back.
QString EscapeLineField(QString text);
QString UnescapeLineField(QString text);

} // namespace OvDbText

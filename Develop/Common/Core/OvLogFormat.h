#pragma once
// Pure text and frame building of the log: dated file names, file lines, the
// log-server message and its frames on the local socket.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace OvLogFormat {

// Code units of text one frame can carry: the 16-bit length counts 4 + 2 x units.
inline constexpr int kMaxFrameUnits = (0x7FFF - 4) / 2;

// "Service.log" on 12 March 2026 -> "Service20260312.log"; only the first ".log"
// takes the date; a name without ".log" is returned unchanged.
QString DatedFileName(const QString &name, const QDate &date);

// "DEBUG", "NOTICE", "WARNING", "ERROR"; another level as its number.
QString LevelName(int level);

QString TimeStamp(const QDateTime &time);  // "yyyy-MM-dd hh:mm:ss:zzz"

// "%1 [%2]%3: %4"
QString FileLine(const QString &time, quint64 threadId, const QString &level, const QString &message);
// "%1@[%2]@%3:@%4@%5"
QString ServerMessage(const QString &time, quint64 threadId, const QString &level,
                      const QString &message, const QString &fileName);

// One or more frames: qint16 rest length, quint32 byte length, UTF-16BE text.
// Text longer than one frame allows is split, never inside a surrogate pair.
QList<QByteArray> Frames(const QString &text, int maxUnits = kMaxFrameUnits);

// Calendar days between a file's date and today above which the clean-up deletes it.
inline constexpr int kKeepDays = 6;
bool IsExpired(const QDate &fileDate, const QDate &today);

} // namespace OvLogFormat

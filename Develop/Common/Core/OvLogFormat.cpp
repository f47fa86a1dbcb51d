/*
 * Builds the log's file names, lines and socket frames from the arguments alone, keeping no state
 * between calls. Frames() cuts a text into pieces, and OneFrame() encodes each with its two length
 * fields.
 */
#include "OvLogFormat.h"

#include <QtEndian>

namespace OvLogFormat {

QString DatedFileName(const QString &name, const QDate &date)
{
    const int at = name.indexOf(QLatin1String(".log"));
    if (at < 0)
        return name;
    QString dated = name;
    dated.insert(at, date.toString(QStringLiteral("yyyyMMdd")));
    return dated;
}

QString LevelName(int level)
{
    switch (level) {
    case 0: return QStringLiteral("DEBUG");
    case 1: return QStringLiteral("NOTICE");
    case 2: return QStringLiteral("WARNING");
    case 3: return QStringLiteral("ERROR");
    default: return QString::number(level);
    }
}

QString TimeStamp(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz"));
}

QString FileLine(const QString &time, quint64 threadId, const QString &level, const QString &message)
{
    // The arg() overload with several strings replaces all places in one pass, so a "%1" inside
    // the message stays as written.
    return QStringLiteral("%1 [%2]%3: %4").arg(time, QString::number(threadId), level, message);
}

QString ServerMessage(const QString &time, quint64 threadId, const QString &level,
                      const QString &message, const QString &fileName)
{
    return QStringLiteral("%1@[%2]@%3:@%4@%5")
        .arg(time, QString::number(threadId), level, message, fileName);
}

static QByteArray OneFrame(QStringView text)
{
    const quint32 bytes = quint32(text.size()) * 2;
    QByteArray frame(int(2 + 4 + bytes), Qt::Uninitialized);
    auto *out = reinterpret_cast<uchar *>(frame.data());
    // The first length counts the second length field plus the text: "Hi" gives 4 + 4 = 8 in a
    // frame of 10 bytes. Callers keep the text within kMaxFrameUnits, or this would overflow.
    qToBigEndian<qint16>(qint16(4 + bytes), out);
    qToBigEndian<quint32>(bytes, out + 2);
    for (qsizetype i = 0; i < text.size(); ++i)
        qToBigEndian<quint16>(text[i].unicode(), out + 6 + 2 * i);
    return frame;
}

QList<QByteArray> Frames(const QString &text, int maxUnits)
{
    QList<QByteArray> frames;
    // A surrogate pair needs two units to stay whole.
    if (maxUnits < 2)
        maxUnits = 2;
    qsizetype pos = 0;
    // The body runs at least once, so an empty text still gives one frame.
    do {
        qsizetype take = qMin<qsizetype>(maxUnits, text.size() - pos);
        if (pos + take < text.size() && take > 1 && text.at(pos + take - 1).isHighSurrogate())
            --take;
        frames.append(OneFrame(QStringView(text).mid(pos, take)));
        pos += take;
    } while (pos < text.size());
    return frames;
}

bool IsExpired(const QDate &fileDate, const QDate &today)
{
    // A file dated 1 March is kept on 7 March (6 days) and expires on 8 March; an invalid date
    // never expires.
    return fileDate.isValid() && fileDate.daysTo(today) > kKeepDays;
}

} // namespace OvLogFormat

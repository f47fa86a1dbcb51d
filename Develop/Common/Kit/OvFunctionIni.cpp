/*
 * Reads and rewrites single ini items in a list of text lines. ReadIniItem and WriteIniItem both
 * load the lines, let findKeyLine locate the item, then cut out its value or replace its line and
 * write all lines back.
 */
#include "OvFunctionIni.h"

#include "OvWholeFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

namespace {

std::optional<QStringConverter::Encoding> encodingOf(const QString &codecName)
{
    // An unknown codec name gives no value, which the callers treat as a failure.
    return QStringConverter::encodingForName(codecName.toLatin1().constData());
}

QStringList splitLines(const QString &text)
{
    // Example: "a\r\nb\n" splits into "a\r", "b" and "", and ends as "a" and "b".
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast(); // the line end of the last line starts no further line
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

} // namespace

OvFunctionIni::OvFunctionIni(const QString &path)
    : m_path(path)
{
}

QStringList OvFunctionIni::getIniFileStringList(const QString &codecName) const
{
    const auto encoding = encodingOf(codecName);
    QFile file(m_path);
    if (!encoding || !file.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder decode(*encoding);
    return splitLines(decode(file.readAll()));
}

int OvFunctionIni::findKeyLine(const QStringList &lines, const QString &section, const QString &key)
{
    const QString header = QLatin1Char('[') + section + QLatin1Char(']');
    int index = 0;
    while (index < lines.size() && lines.at(index).trimmed() != header)
        ++index;
    if (index == lines.size())
        return -1; // no header: the section holds no line at all

    // The next line starting with "[" ends the search, so a second section of the same name is not
    // looked at. Of duplicate keys the first wins.
    for (++index; index < lines.size(); ++index) {
        const QString line = lines.at(index).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            return -1;
        if (line.split(QLatin1Char('=')).constFirst().trimmed() == key)
            return index;
    }
    return -1;
}

QString OvFunctionIni::valueOfLine(const QString &line, const QString &defaultValue)
{
    const QStringList parts = line.split(QLatin1Char('='));
    // "key=a=b" has three parts and a bare "key" has one, so both give the default; "key=" gives
    // an empty value.
    return parts.size() == 2 ? parts.at(1).trimmed() : defaultValue;
}

int OvFunctionIni::getKeyPosWithSectionTag(const QString &section, const QString &key) const
{
    // The index counts from the file's first line, not from the section header.
    return findKeyLine(getIniFileStringList(), section, key);
}

QString OvFunctionIni::ReadIniItem(const QString &section, const QString &key, const QString &defaultValue) const
{
    const QStringList lines = getIniFileStringList();
    const int pos = findKeyLine(lines, section, key);
    return pos < 0 ? defaultValue : valueOfLine(lines.at(pos), defaultValue);
}

bool OvFunctionIni::WriteIniItem(const QString &section, const QString &key, const QString &value,
                                 const QString &codecName)
{
    const auto encoding = encodingOf(codecName);
    if (!encoding || !QFile::exists(m_path))
        return false;
    QStringList lines = getIniFileStringList(codecName);
    const int pos = findKeyLine(lines, section, key);
    if (pos < 0)
        return false;
    // The whole line is replaced, so spaces around the old key and value are lost.
    lines[pos] = key + QLatin1Char('=') + value;

    QStringEncoder encode(*encoding);
    QByteArray bytes;
    // Each line ends in a plain "\n", so "\r\n" line ends are not kept.
    for (const QString &line : std::as_const(lines)) {
        bytes += encode(line);
        bytes += '\n';
    }
    // Written whole or not at all: a full disk never leaves half a file.
    return OvWholeFile::Write(m_path, bytes, OvWholeFile::Shared);
}

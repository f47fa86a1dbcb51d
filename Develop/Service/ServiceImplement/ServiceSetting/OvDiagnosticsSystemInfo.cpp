/*
 * Reads the start of the issue file for the system line and takes word size, language and
 * architecture from the current OvSystemFacts. Nothing is kept here, so a pin set through
 * pinForTests shows in the next call.
 */
#include "OvDiagnosticsSystemInfo.h"

#include "OvSystemFacts.h"
#include "pem/PemSysPath.h"

#include <QFile>

namespace {

constexpr qint64 kIssueLineLimit = 64;

} // namespace

QString OvDiagnosticsSystemInfo::systemLineFromIssue(const QByteArray &start)
{
    QByteArray bytes = start.left(kIssueLineLimit);
    // The zero byte is then sought in what this cut leaves, so whichever stop byte comes first
    // ends the line: "ab", 0x00, "c", 0xFF gives "ab".
    const qsizetype end = bytes.indexOf('\xFF');
    if (end >= 0)
        bytes.truncate(end);
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    QString line = QString::fromLatin1(bytes);
    const qsizetype newline = line.indexOf(QLatin1Char('\n'));
    if (newline >= 0)
        line.truncate(newline);
    return line;
}

QString OvDiagnosticsSystemInfo::getLinuxSystemVersion()
{
    QFile issue(QString::fromStdString(pem::sysPath("/etc/issue")));
    if (!issue.open(QIODevice::ReadOnly))
        return QString();
    return systemLineFromIssue(issue.read(kIssueLineLimit));
}

// The machine's facts are kept in one place, shared with the update client.
QString OvDiagnosticsSystemInfo::wordSize()
{
    return OvSystemFacts::Current().wordSize;
}

QString OvDiagnosticsSystemInfo::language()
{
    return OvSystemFacts::Current().language;
}

QString OvDiagnosticsSystemInfo::architecture()
{
    return OvSystemFacts::Current().architecture;
}

void OvDiagnosticsSystemInfo::pinForTests(const QString &wordSize, const QString &language, const QString &architecture)
{
    // Dropped first, so that Current() below starts from the machine's own facts and an empty
    // argument does not keep a string pinned earlier.
    OvSystemFacts::Unpin();
    if (wordSize.isEmpty() && language.isEmpty() && architecture.isEmpty())
        return;
    OvSystemFacts facts = OvSystemFacts::Current();
    if (!wordSize.isEmpty())
        facts.wordSize = wordSize;
    if (!language.isEmpty())
        facts.language = language;
    if (!architecture.isEmpty())
        facts.architecture = architecture;
    OvSystemFacts::Pin(facts);
}

#include "OvDiagnosticsSystemInfo.h"

#include "pem/PemSysPath.h"

#include <QFile>
#include <QLocale>
#include <QSysInfo>

namespace {

constexpr qint64 kIssueLineLimit = 64;

struct PinnedFacts {
    QString wordSize;
    QString language;
    QString architecture;
};

PinnedFacts &pinned()
{
    static PinnedFacts facts;
    return facts;
}

} // namespace

QString OvDiagnosticsSystemInfo::systemLineFromIssue(const QByteArray &start)
{
    QByteArray bytes = start.left(kIssueLineLimit);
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

QString OvDiagnosticsSystemInfo::wordSize()
{
    if (!pinned().wordSize.isEmpty())
        return pinned().wordSize;
    return QStringLiteral("%1bit").arg(QSysInfo::WordSize);
}

QString OvDiagnosticsSystemInfo::language()
{
    if (!pinned().language.isEmpty())
        return pinned().language;
    return QLocale::languageToString(QLocale::system().language());
}

QString OvDiagnosticsSystemInfo::architecture()
{
    if (!pinned().architecture.isEmpty())
        return pinned().architecture;
    return QSysInfo::currentCpuArchitecture();
}

void OvDiagnosticsSystemInfo::pinForTests(const QString &wordSize, const QString &language, const QString &architecture)
{
    pinned() = {wordSize, language, architecture};
}

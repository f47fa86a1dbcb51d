#include "OvProcessStatus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <unistd.h>

namespace {

// Calls visit with the /proc folder and each process's number, until visit returns true.
template <typename Visit>
bool AnyProcess(Visit visit)
{
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        entry.toULongLong(&isPid);
        if (isPid && visit(proc, entry))
            return true;
    }
    return false;
}

// The command names of the running processes, one a line, as the kernel lists them
// (the name "ps -c" shows); no program is started, so a caller at start-up is not
// held up by one.
QString RunningCommandNames()
{
    QString listing;
    AnyProcess([&listing](const QDir &proc, const QString &pid) {
        QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly))
            listing += QString::fromUtf8(comm.read(64)).trimmed() + QLatin1Char('\n');
        return false;
    });
    return listing;
}

} // namespace

OvProcessStatus *OvProcessStatus::GetInstance()
{
    static OvProcessStatus instance;
    return &instance;
}

bool OvProcessStatus::GetProssStatus(const QString &name, int waitMs)
{
    // Without the kernel's process list, the listing of "ps".
    if (!QFileInfo::exists(QStringLiteral("/proc/self/comm")))
        return GetProssStatusMac(name, waitMs);
    return listingHasProcess(RunningCommandNames(), name);
}

bool OvProcessStatus::GetProssStatusMac(const QString &name, int waitMs)
{
    if (name.isEmpty())
        return false;
    QProcess ps;
    ps.start(QStringLiteral("ps"), {QStringLiteral("-axc")});
    if (!ps.waitForFinished(waitMs))
        return false; // also when ps cannot start; an unfinished ps is killed with the object
    return listingHasProcess(QString::fromUtf8(ps.readAllStandardOutput()), name);
}

bool OvProcessStatus::runsProgram(const QString &programPath)
{
    const QString wanted = QFileInfo(programPath).canonicalFilePath();
    if (wanted.isEmpty())
        return false;
    const QString deleted = wanted + QStringLiteral(" (deleted)"); // replaced while it runs
    return AnyProcess([&](const QDir &proc, const QString &pid) {
        if (QFileInfo(proc.filePath(pid)).ownerId() != ::getuid())
            return false;
        const QString exe = QFile::symLinkTarget(proc.filePath(pid + QStringLiteral("/exe")));
        return exe == wanted || exe == deleted;
    });
}

bool OvProcessStatus::listingHasProcess(const QString &listing, const QString &name)
{
    if (name.isEmpty())
        return false;
    // The command is the last column; it must be the whole name, so "pppd" does not
    // match "xpppd".
    const QStringList lines = listing.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString text = line.trimmed();
        if (!text.endsWith(name, Qt::CaseSensitive))
            continue;
        const qsizetype before = text.size() - name.size() - 1;
        if (before < 0 || text.at(before).isSpace())
            return true;
    }
    return false;
}

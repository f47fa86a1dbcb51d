#include "OvProcessStatus.h"

#include <QProcess>
#include <QStringList>

OvProcessStatus *OvProcessStatus::GetInstance()
{
    static OvProcessStatus instance;
    return &instance;
}

bool OvProcessStatus::GetProssStatus(const QString &name, int waitMs)
{
    return GetProssStatusMac(name, waitMs);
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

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
    const QStringList lines = listing.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.trimmed().endsWith(name, Qt::CaseSensitive))
            return true;
    }
    return false;
}

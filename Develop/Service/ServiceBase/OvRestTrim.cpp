#include "OvRestTrim.h"

#include "OvDbSqliteBase.h"
#include "OvLog.h"
#include "OvSideWork.h"

#include <QCoreApplication>
#include <QPixmapCache>
#include <QTimer>

#include <malloc.h>

namespace OvRestTrim {

void ScheduleAfterStart(std::chrono::milliseconds delay)
{
    QTimer::singleShot(delay, QCoreApplication::instance(), [] { TrimNow(); });
}

long long TrimNow()
{
    // The services' side threads keep connections of their own.
    OvSideWork::PostToEveryStarted([] {
        OvDbSqliteBase::ReleaseCachedPages();
        OvDbSqliteBase::ForgetKeptStatements();
        malloc_trim(0);
    });
    const long long pages = OvDbSqliteBase::ReleaseCachedPages();
    // The pictures Qt keeps for their next use (the skin's pictures as read, the
    // vector icons as drawn): read or drawn again when next painted, the same. An empty
    // cache also stops its 30 s clock.
    QPixmapCache::clear();
    const int statements = OvDbSqliteBase::ForgetKeptStatements();
    // The start's transient blocks (the .ui files' parse, the configuration's and the
    // wordings' reads on their side threads) leave free pages inside the heaps that
    // the allocator keeps unless asked.
    malloc_trim(0);
    OvWriteLog(Ov_LOG_NOTICE,
               QStringLiteral("At rest: %1 KiB of cached database pages and %2 prepared statements dropped, heaps trimmed")
                   .arg(pages / 1024)
                   .arg(statements),
               QStringLiteral("main.log"));
    return pages;
}

} // namespace OvRestTrim

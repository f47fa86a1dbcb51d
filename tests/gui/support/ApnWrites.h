#pragma once
// Profile changes are written on the connection service's store thread: this waits
// until those asked for so far are written (or refused) and the list shows them.
#include "OvServiceRasInterface.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

namespace ovtest {

inline bool UntilApnsWritten(OvServiceRasInterface *ras, int timeoutMs = 30000)
{
    if (!ras)
        return false;
    bool done = false;
    ras->afterApnWrites([&done] { done = true; });
    const QDeadlineTimer deadline(timeoutMs);
    while (!done && !deadline.hasExpired())
        QTest::qWait(5);
    // The queued notices of the writes (the pages' refills) come after.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return done;
}

} // namespace ovtest

#pragma once
// Changes a service writes on its store thread, named by tickets in its bean: this
// waits until those asked for so far are written (or refused) and told.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

namespace ovtest {

// The two ends of a change made while another program holds the database: held
// shorter than the store thread waits (written after the hold), or longer (refused).
struct HeldWriteCase {
    const char *what;
    int storeWaitMs;
    bool written;
};
inline constexpr HeldWriteCase kHeldWriteCases[] = {
    {"held shorter than the store thread waits", 5000, true},
    {"held longer: the changes are refused", 200, false},
};

template <class Bean>
bool UntilWritten(const Bean *bean, int Bean::*asked, int Bean::*answered, int timeoutMs = 30000)
{
    if (!bean)
        return false;
    const int wanted = bean->*asked;
    const QDeadlineTimer deadline(timeoutMs);
    while (bean->*answered < wanted && !deadline.hasExpired())
        QTest::qWait(5);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return bean->*answered >= wanted;
}

} // namespace ovtest

/*
 * Counts days back to the start of a week or month cycle and sums saved amounts over such a span.
 */
#include "OvConnectCycle.h"

namespace OvConnectCycle {

int WeekInterDays(const QDate &today, unsigned markWeekDay)
{
    const int w = today.dayOfWeek();
    const int m = int(markWeekDay);
    // On a Wednesday (3) with mark Friday (5) the result is 3 - 5 + 7 = 5 days.
    return w < m ? w - m + 7 : w - m;
}

int MonthInterDays(const QDate &today, unsigned markMonthDay)
{
    const int d = today.day();
    const int m = int(markMonthDay);
    if (d >= m)
        return d - m;
    const int previousDays = today.addMonths(-1).daysInMonth();
    // On 10 March with mark 20, after a February of 28 days: 10 + 28 - 20 = 18.
    if (m < previousDays)
        return d + previousDays - m;
    // With mark 30 on that same day the cycle began on 28 February, 10 days back.
    return d;
}

quint64 SumBackward(const QVector<DatedAmount> &rowsInSavedOrder, const QDate &today, unsigned days)
{
    quint64 sum = 0;
    for (auto it = rowsInSavedOrder.crbegin(); it != rowsInSavedOrder.crend(); ++it) {
        if (!it->date.isValid())
            break;
        const qint64 d = it->date.daysTo(today);
        // The limit is inclusive: 6 days cover seven dates, today among them.
        if (d < 0 || quint64(d) > days)
            break;
        sum += it->amount;
    }
    return sum;
}

} // namespace OvConnectCycle

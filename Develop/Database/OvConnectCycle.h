#pragma once
// The day arithmetic behind the usage totals: where the current week or month
// cycle began, and the backward walk over saved connections. Pure: today is given.
#include <QDate>
#include <QVector>
#include <QtGlobal>

namespace OvConnectCycle {

// Days from the latest day with week day `markWeekDay` (1 Monday .. 7 Sunday,
// today included) to today: 0 to 6.
int WeekInterDays(const QDate &today, unsigned markWeekDay);

// Days from the start of the month cycle that begins on day `markMonthDay`; a
// month without that day starts the cycle on its last day.
int MonthInterDays(const QDate &today, unsigned markMonthDay);

// One saved connection as the walk sees it: its start date and its amount.
struct DatedAmount {
    QDate date;
    quint64 amount = 0;
};

// Walks from the last saved connection back towards the first and sums the
// amounts while a connection lies within `days` days before today (today is 0).
// The walk stops at the first one outside: older, in the future, or undated.
quint64 SumBackward(const QVector<DatedAmount> &rowsInSavedOrder, const QDate &today, unsigned days);

} // namespace OvConnectCycle

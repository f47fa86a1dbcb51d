// The R19K contact list and editor rules (see the header).
#include "OvR19KContactRules.h"

#include <algorithm>
#include <cstdlib>

namespace OvR19KContactRules {

QRect checkBoxHitRect(int left, int top, int width, int height)
{
    // A QRect built from two points includes both corners. A 200 by 50 cell at (0, 0) gives x 170
    // to 190 and y 30 to 50, so 21 pixels each way.
    return QRect(QPoint(left + width - 30, top + height - 20), QPoint(left + width - 10, top + height));
}

RowRange shiftRange(int anchor, int row)
{
    // Anchor 7 and row 3 give first 3 and last 3 + 4 = 7, the same range as anchor 3 and row 7.
    const int first = std::min(anchor, row);
    return {first, first + std::abs(row - anchor)};
}

SelectAllBox selectAllBox(int marked, int rows)
{
    // The test for rows keeps an empty list, where 0 marked equals 0 rows, from showing as
    // checked.
    if (rows > 0 && marked == rows)
        return SelectAllBox::Checked;
    return marked > 0 ? SelectAllBox::UncheckedKeepMarks : SelectAllBox::Unchecked;
}

int selectionStatus(int marked)
{
    return marked <= 0 ? 0 : (marked == 1 ? 1 : 2);
}

int copySource(const QList<int> &markedLocations, bool simReady)
{
    if (!simReady || markedLocations.isEmpty())
        return -1;
    const int first = markedLocations.first();
    // One differing location is enough to give up: 0, 0, 1 returns -1, while 1, 1 returns 1.
    for (int location : markedLocations)
        if (location != first)
            return -1;
    return first;
}

CopyCommands copyCommands(int source)
{
    switch (source) {
    case kLocationSim: return {true, false, true};
    case kLocationPc: return {false, true, true};
    case kLocationAll:
    case -1: return {false, false, true};
    default: return {false, false, false};
    }
}

QString smsNumbers(const QStringList &mobiles)
{
    QString text;
    // The separator also follows the last number, and an empty number leaves a bare one: "12" and
    // "" give "12;;".
    for (const QString &number : mobiles)
        text += number + QLatin1Char(';');
    return text;
}

QString rowText(const QString &name, const QString &mobile)
{
    return mobile.isEmpty() ? name : name + QLatin1Char('\n') + mobile;
}

QList<bool> simOffers(int homeMax, int officeMax, int emailMax)
{
    // Callers can index the list by OptionalRow, so the order must follow that enum; the fixed
    // false is NotesRow.
    return {homeMax > 0, officeMax > 0, emailMax > 0, false};
}

} // namespace OvR19KContactRules

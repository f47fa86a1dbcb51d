/*
 * Runs both tables' default-row deletions on one database path and combines their results.
 */
#include "OvBuiltInRows.h"

#include "OvApnDbAccessor.h"
#include "OvUssdDbAccessor.h"

namespace OvBuiltInRows {

bool DeleteDefaultApnAndUssd(const QString &databasePath)
{
    OvApnDbAccessor apn(databasePath);
    OvUssdDbAccessor ussd(databasePath);
    const bool apnCleared = apn.DeleteDefaultApn();
    // The USSD deletion stands first in the &&, so a failed APN deletion does not skip it.
    return ussd.DeleteDefaultUSSD() && apnCleared;
}

} // namespace OvBuiltInRows

// Stand-in until the local database exists; the database issue replaces this file.
#include "OvBuiltInRows.h"

namespace OvBuiltInRows {

bool DeleteDefaultApnAndUssd(const QString &)
{
    return false;
}

} // namespace OvBuiltInRows

#pragma once
// Removes the built-in APN profiles and USSD shortcuts from the local database, so a
// restored configuration brings its own defaults back. Until the local database is
// built this answers false and removes nothing.
#include <QString>

namespace OvBuiltInRows {
bool DeleteDefaultApnAndUssd(const QString &databasePath);
}

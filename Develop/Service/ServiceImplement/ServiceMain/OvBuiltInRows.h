#pragma once
// Removes the built-in APN profiles (presets and operator-matched ones) and the
// built-in USSD shortcuts from the local database, so a restored configuration brings
// its own defaults back; the user's own profiles and shortcuts stay.
#include <QString>

namespace OvBuiltInRows {
// True when both tables were cleared of their built-in rows.
bool DeleteDefaultApnAndUssd(const QString &databasePath);
}

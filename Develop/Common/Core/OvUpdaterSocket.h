#pragma once
// Where the updater link's socket lives: the server name in this user's private
// runtime folder (the folder the log server and the configuration locks use), never
// a bare name in the shared temporary folder.
#include <QString>

namespace OvUpdaterSocket {

inline const QString Name = QStringLiteral("239CA982-4E64-43d6-8FB5-2F0E4032E88D_D");

// The socket's full path; empty when this user has no private folder.
QString Path();

} // namespace OvUpdaterSocket

#pragma once
// Decides which URLs the browser launcher may open: http, https and ftp URLs with a host
// (every kind of link the message text makes) and files inside the program's Help
// folder. Returns the argument to hand to the launcher, or an empty text when the URL
// is refused.
#include <QString>

namespace OvUrlPolicy {
QString LaunchArgument(const QString &url, const QString &helpDir);
}

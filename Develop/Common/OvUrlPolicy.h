#pragma once
// Decides which URLs the browser launcher may open: http and https URLs with a host,
// and files inside the program's Help folder. Returns the argument to hand to the
// launcher, or an empty text when the URL is refused.
#include <QString>

namespace OvUrlPolicy {
QString LaunchArgument(const QString &url, const QString &helpDir);
}

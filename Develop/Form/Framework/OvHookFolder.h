#pragma once
// Where the test hook may listen and write. The hook drives the whole program, so it
// listens only inside a folder of the user's own that no one else can enter (its
// owner, not a link, no rights for group or others), never takes a path that holds
// anything but a socket, and writes its screenshots only into that folder.
#include <QString>

namespace OvHookFolder {

// Why the hook may not listen on the socket path; empty when it may. A stale socket
// left at the path by an earlier run is fine (the caller replaces it); any other
// file there is refused and left alone.
QString Refusal(const QString &socketPath);

// The file a screenshot asked as `asked` (a file name, or a path in the folder) is
// written to; empty, with *why set, when it would land outside the folder or on
// something other than a plain file.
QString ShotFile(const QString &folder, const QString &asked, QString *why);

} // namespace OvHookFolder

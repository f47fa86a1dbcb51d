#pragma once
// The desktop session's autostart entry of the program: "pemdash.desktop" in the
// "autostart" folder of the user's configuration folder ($XDG_CONFIG_HOME, else
// ~/.config). The entry starts the running program's own file; nothing is run here.
#include <QString>

namespace OvAutostartEntry {

// Full path of the entry file.
QString path();
// The entry's text for a program file; empty when the path cannot be written into
// an entry (a line break in it).
QString entryText(const QString &program);
// Writes the entry (atomically) or removes it; true when the folder now
// matches `on`.
bool apply(bool on);

} // namespace OvAutostartEntry

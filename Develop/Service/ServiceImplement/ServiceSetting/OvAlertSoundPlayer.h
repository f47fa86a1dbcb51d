#pragma once
// Plays a sound file without waiting: the program folder's "Data/aplay.sh" is started
// detached with the file as its one argument (an argument vector, never a command
// line), so any file name reaches the player unchanged. Every sound of the program
// (alerts, previews, the ring tone) goes through here.
#include <QString>
#include <QStringList>

#include <functional>

namespace OvAlertSoundPlayer {

// The player script: <program folder>/Data/aplay.sh.
QString program();
// Starts the player for the file; false for an empty name or when it could not be
// started.
bool play(const QString &file);

// Tests watch the launches here: program and arguments, the launch's result returned.
// An empty function restores the real detached start.
using Launcher = std::function<bool(const QString &program, const QStringList &arguments)>;
void setLauncher(Launcher launcher);

} // namespace OvAlertSoundPlayer

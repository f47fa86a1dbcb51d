#pragma once
// Plays a sound file without waiting: the program folder's "Data/aplay.sh" is started
// detached with the file as its one argument (an argument vector, never a command
// line), so any file name reaches the player unchanged.
#include <QString>

namespace OvAlertSoundPlayer {

// The player script: <program folder>/Data/aplay.sh.
QString program();
// Starts the player for the file; false for an empty name or when it could not be
// started.
bool play(const QString &file);

} // namespace OvAlertSoundPlayer

#include "OvAlertSoundPlayer.h"

#include "OvGlobalEnv.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char **environ;

namespace {

OvAlertSoundPlayer::Launcher &soundLauncher()
{
    static OvAlertSoundPlayer::Launcher current;
    return current;
}

} // namespace

void OvAlertSoundPlayer::setLauncher(Launcher launcher)
{
    soundLauncher() = std::move(launcher);
}

QString OvAlertSoundPlayer::program()
{
    return OvGlobalEnv::GetAppWorkingPath() + QStringLiteral("/Data/aplay.sh");
}

bool OvAlertSoundPlayer::play(const QString &file)
{
    // An empty name would start the player with nothing to play.
    if (file.trimmed().isEmpty())
        return false;
    if (soundLauncher())
        return soundLauncher()(program(), QStringList{file});
    // posix_spawn shares the caller's memory until the exec, so starting the player
    // costs the GUI thread well under a millisecond (a fork of the whole program took
    // 50 to 100 ms, and held up the incoming call's caller on the dial pad).
    const QByteArray path = program().toLocal8Bit();
    const QByteArray argument = file.toLocal8Bit();
    char *argv[] = {const_cast<char *>(path.constData()), const_cast<char *>(argument.constData()), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, path.constData(), nullptr, nullptr, argv, environ) != 0)
        return false;
    // Nothing stops the player; a thread of its own collects it when it ends.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

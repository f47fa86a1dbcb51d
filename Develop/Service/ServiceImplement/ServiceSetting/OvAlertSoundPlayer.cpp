#include "OvAlertSoundPlayer.h"

#include "OvGlobalEnv.h"

#include <QProcess>

QString OvAlertSoundPlayer::program()
{
    return OvGlobalEnv::GetAppWorkingPath() + QStringLiteral("/Data/aplay.sh");
}

bool OvAlertSoundPlayer::play(const QString &file)
{
    // An empty name would start the player with nothing to play.
    if (file.trimmed().isEmpty())
        return false;
    return QProcess::startDetached(program(), {file});
}

#include "OvAlertSoundPlayer.h"

#include "OvGlobalEnv.h"

#include <QProcess>

QString OvAlertSoundPlayer::program()
{
    return OvGlobalEnv::GetAppWorkingPath() + QStringLiteral("/Data/aplay.sh");
}

bool OvAlertSoundPlayer::play(const QString &file)
{
    return QProcess::startDetached(program(), {file});
}

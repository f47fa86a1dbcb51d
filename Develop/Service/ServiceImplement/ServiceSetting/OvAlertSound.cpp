#include "OvAlertSound.h"

#include "OvAlertSoundPlayer.h"

#include "OvFunctionConfig.h"

namespace {

const QString kAlertSection = QStringLiteral("AlertConfig");

OvAlertSound::Launcher &launcher()
{
    static OvAlertSound::Launcher current;
    return current;
}

int normalised(int sound)
{
    return sound == OvAlertSound::Disconnected || sound == OvAlertSound::NewSms || sound == OvAlertSound::IncomingCall
               ? sound
               : OvAlertSound::Connected;
}

} // namespace

QString OvAlertSound::fileKey(int sound)
{
    switch (normalised(sound)) {
    case Disconnected:
        return QStringLiteral("DefaultDisonnectAlert");
    case NewSms:
        return QStringLiteral("DefaultSmsAlert");
    case IncomingCall:
        return QStringLiteral("DefaultCallAlert");
    default:
        return QStringLiteral("DefaultConnectAlert");
    }
}

QString OvAlertSound::muteKey(int sound)
{
    switch (normalised(sound)) {
    case Disconnected:
        return QStringLiteral("isDisConnectMute");
    case NewSms:
        return QStringLiteral("isSmsMute");
    case IncomingCall:
        return QStringLiteral("isCallMute");
    default:
        return QStringLiteral("isConnectMute");
    }
}

void OvAlertSound::setLauncher(Launcher l)
{
    launcher() = std::move(l);
}

bool OvAlertSound::playAlertSound(const QString &file)
{
    if (launcher())
        return !file.trimmed().isEmpty() && launcher()(OvAlertSoundPlayer::program(), QStringList{file});
    return OvAlertSoundPlayer::play(file);
}

bool OvAlertSound::playAlertSoundType(int sound)
{
    const OvFunctionConfig config(kOvConfigFileName);
    bool numeric = false;
    const int mute = config.ReadConfigItem(kAlertSection, muteKey(sound), QString()).trimmed().toInt(&numeric);
    if (numeric && mute != 0)
        return true;
    const QString file = config.ReadConfigItem(kAlertSection, fileKey(sound), QString());
    if (file.trimmed().isEmpty())
        return true;
    return playAlertSound(file);
}

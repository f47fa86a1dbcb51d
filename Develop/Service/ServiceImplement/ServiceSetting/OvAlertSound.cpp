#include "OvAlertSound.h"

#include "OvAlertSoundPlayer.h"

#include "OvConfigValue.h"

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
    if (OvConfig::isOn({kAlertSection, muteKey(sound)}))
        return true;
    const QString file = OvConfig::text({kAlertSection, fileKey(sound)});
    if (file.trimmed().isEmpty())
        return true;
    return playAlertSound(file);
}

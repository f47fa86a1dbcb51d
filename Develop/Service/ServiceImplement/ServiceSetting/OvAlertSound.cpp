/*
 * Turns an alert event into its file and mute keys, both lookups folding the number through one
 * helper so they agree on the event, and forwards play requests: a file name straight to the
 * player, an event to the system settings service.
 */
#include "OvAlertSound.h"

#include "OvServiceManager.h"
#include "OvServiceSystemSettingInterface.h"

namespace {

// Any value outside 1 to 3 becomes Connected, so 7 or -1 ends in the default branch of both key
// switches.
int normalisedAlert(int sound)
{
    return sound == OvAlertSound::Disconnected || sound == OvAlertSound::NewSms || sound == OvAlertSound::IncomingCall
               ? sound
               : OvAlertSound::Connected;
}

} // namespace

QString OvAlertSound::fileKey(int sound)
{
    switch (normalisedAlert(sound)) {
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
    switch (normalisedAlert(sound)) {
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

bool OvAlertSound::playAlertSound(const QString &file)
{
    return OvAlertSoundPlayer::play(file);
}

bool OvAlertSound::playAlertSoundType(int sound)
{
    // qobject_cast yields null for a null module or one of another type, which the return below
    // turns into false.
    auto *settings =
        qobject_cast<OvServiceSystemSettingInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceSystemSetting));
    // The number is passed on as given, not folded here.
    return settings && settings->playAlertSoundType(sound);
}

/*
 * Starts a configured sound file for a connection, message or call event through an external
 * script. The event number picks two keys in one config section, one for muting and one for the
 * file. A muted event or one with no file ends early and still counts as success; otherwise the
 * file goes to a replaceable launcher or, when none is set, to a detached process.
 */
#include "OvAlertSound.h"

#include "OvFunctionConfig.h"
#include "OvGlobalEnv.h"

#include <QProcess>

namespace {

const QString kAlertSection = QStringLiteral("AlertConfig");
const QString kPlayerScript = QStringLiteral("/Data/aplay.sh");

OvAlertSound::Launcher &launcher()
{
    // Built on first use and empty until setLauncher fills it, so playback falls through to
    // QProcess.
    static OvAlertSound::Launcher current;
    return current;
}

// Any number outside the three listed becomes Connected, so both key lookups always yield a key.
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
    // An empty name would start the script with nothing to play.
    if (file.trimmed().isEmpty())
        return false;
    const QString program = OvGlobalEnv::GetAppWorkingPath() + kPlayerScript;
    const QStringList arguments{file};
    if (launcher())
        return launcher()(program, arguments);
    return QProcess::startDetached(program, arguments);
}

bool OvAlertSound::playAlertSoundType(int sound)
{
    const OvFunctionConfig config(kOvConfigFileName);
    bool numeric = false;
    // Only a non-zero integer mutes: "1" is silent, while "0", an empty value or "true" fails the
    // test and the sound plays.
    const int mute = config.ReadConfigItem(kAlertSection, muteKey(sound), QString()).trimmed().toInt(&numeric);
    if (numeric && mute != 0)
        return true;
    const QString file = config.ReadConfigItem(kAlertSection, fileKey(sound), QString());
    if (file.trimmed().isEmpty())
        return true;
    return playAlertSound(file);
}

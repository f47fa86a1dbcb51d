// The four alert sounds (data connection up, data connection down, new SMS, incoming
// call): a sound file, a mute switch and, for SMS and calls, a personal switch each,
// kept in section AlertConfig of "OvConfig.xml" and mirrored in the read-bean.
#include "OvServiceSystemSetting.h"

#include "OvAlertSound.h"
#include "OvAlertSoundPlayer.h"
#include "OvConfigValue.h"
#include "OvGlobalEnv.h"

#include <QDir>
#include <QMutexLocker>

namespace {

OvConfigEntry alertEntry(const QString &key)
{
    return {QStringLiteral("AlertConfig"), key};
}

QString readAlert(const QString &key, const QString &fallback)
{
    return OvConfig::text(alertEntry(key), fallback);
}

void writeAlert(const QString &key, const QString &value)
{
    OvConfig::write(alertEntry(key), value);
}

QString flagText(bool on)
{
    return OvConfig::switchText(on);
}

QString defaultSound(const QString &name)
{
    return OvGlobalEnv::GetSoundAbsolutePath() + QDir::separator() + name;
}

// "-1" stands for an absent switch: it reads as off and is noted to be stored as "0".
bool loadSwitch(const QString &key)
{
    const QString value = readAlert(key, QStringLiteral("-1"));
    if (value == QLatin1String("-1")) {
        OvConfig::noteMissing(alertEntry(key), QStringLiteral("0"));
        return false;
    }
    return OvConfig::switchFromText(value);
}

// One alert's file and mute switch; a first start (mute switch absent) also stores
// the file key where the file lacks it, so the section then holds the default path.
void loadAlert(const QString &fileKey, const QString &muteKey, const QString &defaultName, QString &file, bool &mute)
{
    file = readAlert(fileKey, defaultSound(defaultName));
    if (readAlert(muteKey, QStringLiteral("-1")) == QLatin1String("-1"))
        OvConfig::noteMissing(alertEntry(fileKey), file);
    mute = loadSwitch(muteKey);
}

// The personal switch's key of the SMS and call alerts.
QString personalKey(int sound)
{
    return sound == OvAlertSound::NewSms ? QStringLiteral("isPersonalSmsAlert") : QStringLiteral("isPersonalCallAlert");
}

// One alert back to its default file, unmuted, personal switch (where it has one) off.
void resetAlert(int sound, const QString &defaultName, QString &file, bool &mute, bool *personal)
{
    file = defaultSound(defaultName);
    mute = false;
    writeAlert(OvAlertSound::fileKey(sound), file);
    writeAlert(OvAlertSound::muteKey(sound), flagText(false));
    if (personal) {
        *personal = false;
        writeAlert(personalKey(sound), flagText(false));
    }
}

} // namespace

bool OvServiceSystemSetting::initAlertSettings()
{
    loadAlertSettings();
    OvConfig::writeNotedAhead();
    return true;
}

void OvServiceSystemSetting::loadAlertSettings()
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    auto *b = bean();
    loadAlert(QStringLiteral("DefaultConnectAlert"), QStringLiteral("isConnectMute"), QStringLiteral("online.wav"),
              b->m_ConnectAlertFile, b->m_IsConnectMute);
    loadAlert(QStringLiteral("DefaultDisonnectAlert"), QStringLiteral("isDisConnectMute"), QStringLiteral("offline.wav"),
              b->m_DisconnectAlertFile, b->m_IsDisConnectMute);
    loadAlert(QStringLiteral("DefaultSmsAlert"), QStringLiteral("isSmsMute"), QStringLiteral("sms.wav"),
              b->m_SmsAlertFile, b->m_IsSmsMute);
    b->m_IsPersonalSmsAlert = loadSwitch(QStringLiteral("isPersonalSmsAlert"));
    loadAlert(QStringLiteral("DefaultCallAlert"), QStringLiteral("isCallMute"), QStringLiteral("call.wav"),
              b->m_CallAlertFile, b->m_IsCallMute);
    b->m_IsPersonalCallAlert = loadSwitch(QStringLiteral("isPersonalCallAlert"));
    emit b->signalAlertSettingChanged();
}

// Plays whatever the mute switches say; the file goes to the player as one argument.
bool OvServiceSystemSetting::playAlertSound(const QString &file)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    OvAlertSoundPlayer::play(file);
    return true;
}

// No lock: the configuration is read anew at every call and the player starts detached.
bool OvServiceSystemSetting::playAlertSoundType(int sound)
{
    switch (sound) {
    case OvAlertSound::Disconnected:
        return playDisconnectedSound();
    case OvAlertSound::NewSms:
        return playSmsSound();
    case OvAlertSound::IncomingCall:
        return playCallSound();
    default:
        return playConnectedSound();
    }
}

bool OvServiceSystemSetting::playConnectedSound()
{
    return playEventSound(OvAlertSound::Connected);
}

bool OvServiceSystemSetting::playDisconnectedSound()
{
    return playEventSound(OvAlertSound::Disconnected);
}

bool OvServiceSystemSetting::playSmsSound()
{
    return playEventSound(OvAlertSound::NewSms);
}

bool OvServiceSystemSetting::playCallSound()
{
    return playEventSound(OvAlertSound::IncomingCall);
}

// The stored file and mute switch at this moment, not the read-bean's copy: a value
// written by hand or by another program counts at the next alert.
bool OvServiceSystemSetting::playEventSound(int sound)
{
    if (OvConfig::isOn(alertEntry(OvAlertSound::muteKey(sound))))
        return true;
    playAlertSound(readAlert(OvAlertSound::fileKey(sound), QString()));
    return true;
}

// ---------------------------------------------------------------- resets

void OvServiceSystemSetting::resetConnectAlert()
{
    resetAlert(OvAlertSound::Connected, QStringLiteral("online.wav"), m_Bean.m_ConnectAlertFile,
               m_Bean.m_IsConnectMute, nullptr);
}

void OvServiceSystemSetting::resetDisconnectAlert()
{
    resetAlert(OvAlertSound::Disconnected, QStringLiteral("offline.wav"), m_Bean.m_DisconnectAlertFile,
               m_Bean.m_IsDisConnectMute, nullptr);
}

void OvServiceSystemSetting::resetSmsAlert()
{
    resetAlert(OvAlertSound::NewSms, QStringLiteral("sms.wav"), m_Bean.m_SmsAlertFile, m_Bean.m_IsSmsMute,
               &m_Bean.m_IsPersonalSmsAlert);
}

void OvServiceSystemSetting::resetCallAlert()
{
    resetAlert(OvAlertSound::IncomingCall, QStringLiteral("call.wav"), m_Bean.m_CallAlertFile, m_Bean.m_IsCallMute,
               &m_Bean.m_IsPersonalCallAlert);
}

void OvServiceSystemSetting::resetAlertSettings()
{
    resetConnectAlert();
    resetDisconnectAlert();
    resetSmsAlert();
    resetCallAlert();
}

bool OvServiceSystemSetting::setDataConectedAlert(const QString &file, bool mute)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    writeAlert(QStringLiteral("DefaultConnectAlert"), file);
    writeAlert(QStringLiteral("isConnectMute"), flagText(mute));
    bean()->m_ConnectAlertFile = file;
    bean()->m_IsConnectMute = mute;
    return true;
}

bool OvServiceSystemSetting::setDataDisconectedAlert(const QString &file, bool mute)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    writeAlert(QStringLiteral("DefaultDisonnectAlert"), file);
    writeAlert(QStringLiteral("isDisConnectMute"), flagText(mute));
    bean()->m_DisconnectAlertFile = file;
    bean()->m_IsDisConnectMute = mute;
    return true;
}

bool OvServiceSystemSetting::setSmsIncommingAlert(const QString &file, bool mute, bool personal)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    writeAlert(QStringLiteral("DefaultSmsAlert"), file);
    writeAlert(QStringLiteral("isSmsMute"), flagText(mute));
    writeAlert(QStringLiteral("isPersonalSmsAlert"), flagText(personal));
    bean()->m_SmsAlertFile = file;
    bean()->m_IsSmsMute = mute;
    bean()->m_IsPersonalSmsAlert = personal;
    return true;
}

bool OvServiceSystemSetting::setCallIncommingAlert(const QString &file, bool mute, bool personal)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    writeAlert(QStringLiteral("DefaultCallAlert"), file);
    writeAlert(QStringLiteral("isCallMute"), flagText(mute));
    writeAlert(QStringLiteral("isPersonalCallAlert"), flagText(personal));
    bean()->m_CallAlertFile = file;
    bean()->m_IsCallMute = mute;
    bean()->m_IsPersonalCallAlert = personal;
    return true;
}

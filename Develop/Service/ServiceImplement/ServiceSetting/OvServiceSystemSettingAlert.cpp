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

// "-1" stands for an absent switch: it reads as off and is written as "0".
bool loadSwitch(const QString &key)
{
    const QString value = readAlert(key, QStringLiteral("-1"));
    if (value == QLatin1String("-1")) {
        writeAlert(key, QStringLiteral("0"));
        return false;
    }
    return OvConfig::switchFromText(value);
}

// One alert's file and mute switch; a first start (mute switch absent) also writes
// the file key, so the section then holds the default path.
void loadAlert(const QString &fileKey, const QString &muteKey, const QString &defaultName, QString &file, bool &mute)
{
    file = readAlert(fileKey, defaultSound(defaultName));
    if (readAlert(muteKey, QStringLiteral("-1")) == QLatin1String("-1"))
        writeAlert(fileKey, file);
    mute = loadSwitch(muteKey);
}

} // namespace

bool OvServiceSystemSetting::initAlertSettings()
{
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
    return true;
}

// Plays whatever the mute switches say; the file goes to the player as one argument.
bool OvServiceSystemSetting::playAlertSound(const QString &file)
{
    QMutexLocker lock(&m_Mutex);
    OvAlertSoundPlayer::play(file);
    return true;
}

// No lock: the configuration is read anew at every call and the player starts detached.
bool OvServiceSystemSetting::playAlertSoundType(int sound)
{
    OvAlertSound::playAlertSoundType(sound);
    return true;
}

bool OvServiceSystemSetting::setDataConectedAlert(const QString &file, bool mute)
{
    QMutexLocker lock(&m_Mutex);
    writeAlert(QStringLiteral("DefaultConnectAlert"), file);
    writeAlert(QStringLiteral("isConnectMute"), flagText(mute));
    bean()->m_ConnectAlertFile = file;
    bean()->m_IsConnectMute = mute;
    return true;
}

bool OvServiceSystemSetting::setDataDisconectedAlert(const QString &file, bool mute)
{
    QMutexLocker lock(&m_Mutex);
    writeAlert(QStringLiteral("DefaultDisonnectAlert"), file);
    writeAlert(QStringLiteral("isDisConnectMute"), flagText(mute));
    bean()->m_DisconnectAlertFile = file;
    bean()->m_IsDisConnectMute = mute;
    return true;
}

bool OvServiceSystemSetting::setSmsIncommingAlert(const QString &file, bool mute, bool personal)
{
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
    QMutexLocker lock(&m_Mutex);
    writeAlert(QStringLiteral("DefaultCallAlert"), file);
    writeAlert(QStringLiteral("isCallMute"), flagText(mute));
    writeAlert(QStringLiteral("isPersonalCallAlert"), flagText(personal));
    bean()->m_CallAlertFile = file;
    bean()->m_IsCallMute = mute;
    bean()->m_IsPersonalCallAlert = personal;
    return true;
}

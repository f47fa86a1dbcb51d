/*
 * Keeps the state that forms read from the update service and turns its changes into signals. A
 * reset restores defaults and reads the switches again from the configuration, so a changed switch
 * shows only after the next reset. The signals carry no data, so the fields a form will read must
 * be set before the signal is emitted.
 */
#include "OvServiceUpdateBeanForUiRead.h"

#include "OvConfigKeys.h"

namespace {
bool updateSwitch(const char *key)
{
    return OvConfig::isOn({OvConfigSection::Update, QString::fromLatin1(key)});
}
} // namespace

void OvServiceUpdateBeanForUiRead::clearStatus()
{
    m_IsAutoUpdate = true;
    m_ServerAddress.clear();
    m_FrequencyIndex = 3;
    m_IsAutoUpdateDisplay = false;
    m_UpdaterMessage.clear();
    m_IsUpdateEnabled = OvConfig::isOn(OvConfigKey::EnableUpdate);
    m_IsReadUIVersionFromFW = updateSwitch("ReadUIVersionFromFW");
    m_IsAutoDownloadViaGSM = updateSwitch("AutoDownloadViaGSM");
    m_IsAutoDownloadViaHotSpot = updateSwitch("AutoDownloadViaHotSpot");
    m_IsAutoDownloadViaWLAN = updateSwitch("AutoDownloadViaWLAN");
}

void OvServiceUpdateBeanForUiRead::emitUpdateSignal(UPDATE_SIGNAL_TYPE type)
{
    switch (type) {
    case UPDATE_SIGNAL_MESSAGE_FROM_UPDATER: emit signalRecvMsgFormUpdater(); break;
    case UPDATE_SIGNAL_UI_VERSION_IN_FW: emit signalUpdateUIVersionByFW(); break;
    case UPDATE_SIGNAL_USER_CANCEL_UPDATE: emit signalUpdateUserCanelUpdate(); break;
    }
}

void OvServiceUpdateBeanForUiRead::setCheckResult(CheckResult result)
{
    // Stored before the signal, so a directly connected slot already reads the new result. An
    // unchanged result is signalled too.
    m_CheckResult = result;
    emit signalCheckResultChanged();
}

QString OvServiceUpdateBeanForUiRead::checkResultWordingId(CheckResult result)
{
    switch (result) {
    case CheckNone: break;
    case CheckRunning: return QStringLiteral("UpdateResult_Checking_str");
    case CheckUpToDate: return QStringLiteral("UpdateResult_UpToDate_str");
    case CheckFound: return QStringLiteral("UpdateResult_Found_str");
    case CheckFailed: return QStringLiteral("UpdateResult_CheckFailed_str");
    case CheckNoUpdater: return QStringLiteral("UpdateResult_NoUpdater_str");
    case CheckNotConfigured: return QStringLiteral("UpdateResult_NotConfigured_str");
    }
    // Reached for CheckNone and for a value outside the enum. Without a default label the compiler
    // can warn when a new result has no wording.
    return {};
}

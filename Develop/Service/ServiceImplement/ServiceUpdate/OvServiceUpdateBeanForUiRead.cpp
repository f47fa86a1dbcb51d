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

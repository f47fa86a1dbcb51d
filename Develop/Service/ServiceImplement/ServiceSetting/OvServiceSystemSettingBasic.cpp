// The basic switches: roaming hint, automatic connect and reconnect, quitting when the
// modem is removed, starting when a modem is plugged in and starting with the desktop
// session. Each is kept in "OvConfig.xml" and mirrored in the read-bean.
#include "OvServiceSystemSetting.h"

#include "OvAutostartEntry.h"
#include "OvConfigKeys.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceManager.h"

#include <QMutexLocker>

namespace {

OvConfigEntry basicEntry(const char *key)
{
    return {QStringLiteral("BasicConfig"), QLatin1String(key)};
}
const OvConfigEntry kAutoConnect = basicEntry("isAutoConnect");
const OvConfigEntry kAutoReconnect = basicEntry("isAutoReonnect");
const OvConfigEntry kStartWhenDeviceInserted = basicEntry("isStartWhenDeviceInserted");
const OvConfigEntry kStartWithOs = basicEntry("isStartWithOs");

bool connectionIsDown()
{
    OvServiceBase *service = OvServiceManager::GetInstance()->GetServiceModule(ServiceConnect);
    auto *bean = service ? qobject_cast<OvServiceConnectBeanForUiRead *>(service->GetBeanForUiRead()) : nullptr;
    return !bean || bean->m_ConnectState == CONNECT_STATE_DISCONNECTED;
}

} // namespace

bool OvServiceSystemSetting::initBasicSettings()
{
    loadBasicSettings();
    OvConfig::writeNotedAhead();
    return true;
}

void OvServiceSystemSetting::loadBasicSettings()
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    auto *b = bean();
    b->m_IsRoamHint = OvConfig::isOn(OvConfigKey::RoamHint, true);
    b->m_IsAutoConnect = OvConfig::isOn(kAutoConnect);
    const QString reconnect = OvConfig::text(kAutoReconnect, QStringLiteral("-1"));
    if (reconnect == QLatin1String("-1")) {
        b->m_IsAutoReconnect = false;
        OvConfig::noteMissing(kAutoReconnect, OvConfig::switchText(false));
    } else {
        b->m_IsAutoReconnect = OvConfig::switchFromText(reconnect);
    }
    b->m_IsStartWhenDeviceInserted = OvConfig::isOn(kStartWhenDeviceInserted, true);
    b->m_IsStartWithOs = OvConfig::isOn(kStartWithOs);
    // A switch the file lacks is stored as off; one it holds is not written again (a
    // write reads the whole file back first).
    const QString quit = OvConfig::text(OvConfigKey::QuitAppDeviceRemoved, QStringLiteral("-1"));
    if (quit == QLatin1String("-1")) {
        b->m_IsQuitAppDeviceRemoved = false;
        OvConfig::noteMissing(OvConfigKey::QuitAppDeviceRemoved, OvConfig::switchText(false));
    } else {
        b->m_IsQuitAppDeviceRemoved = OvConfig::switchFromText(quit);
    }
    emit b->signalBasicSettingChanged();
}

bool OvServiceSystemSetting::setRoamHintState(bool on)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    OvConfig::writeSwitch(OvConfigKey::RoamHint, on);
    bean()->m_IsRoamHint = on;
    return true;
}

bool OvServiceSystemSetting::setAutoConnectState(bool on)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    OvConfig::writeSwitch(kAutoConnect, on);
    bean()->m_IsAutoConnect = on;
    bean()->m_HasTriedAutoConnect = !connectionIsDown();
    return true;
}

bool OvServiceSystemSetting::setAutoReconnectState(bool on)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    OvConfig::writeSwitch(kAutoReconnect, on);
    bean()->m_IsAutoReconnect = on;
    return true;
}

bool OvServiceSystemSetting::setAutoQuitApp(bool on)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    if (on != bean()->m_IsQuitAppDeviceRemoved) {
        OvConfig::writeSwitch(OvConfigKey::QuitAppDeviceRemoved, on);
        bean()->m_IsQuitAppDeviceRemoved = on;
    }
    return true;
}

// Starting when a modem is plugged in is the main service's decision at run time; no
// system file is involved, so storing the choice is the whole of it.
bool OvServiceSystemSetting::setStartWhenDeviceInserted(bool on)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    if (on == bean()->m_IsStartWhenDeviceInserted)
        return false;
    OvConfig::writeSwitch(kStartWhenDeviceInserted, on);
    bean()->m_IsStartWhenDeviceInserted = on;
    return true;
}

// Starting with the desktop session: an autostart entry in the user's configuration
// folder, written or removed; the choice is stored only when that succeeded.
bool OvServiceSystemSetting::setStartWithOs(bool on)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    if (on == bean()->m_IsStartWithOs)
        return false;
    if (!OvAutostartEntry::apply(on))
        return false;
    OvConfig::writeSwitch(kStartWithOs, on);
    bean()->m_IsStartWithOs = on;
    return true;
}

bool OvServiceSystemSetting::isSupportModuleFunc(int func)
{
    static const char *const kNames[] = {"Connect", "Statistics", "Phonebook", "Sms", "Call",
                                         "Ussd",    "Stk",        "Settings",  "Help"};
    if (func < MainFunc_Connect || func > MainFunc_Help)
        return false;
    return OvConfig::isEnabled({QStringLiteral("MainFunction"), QStringLiteral("MainFunc_") + QLatin1String(kNames[func])});
}

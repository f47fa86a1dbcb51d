// The basic switches: roaming hint, automatic connect and reconnect, quitting when the
// modem is removed, starting when a modem is plugged in and starting with the desktop
// session. Each is kept in "OvConfig.xml" and mirrored in the read-bean.
#include "OvServiceSystemSetting.h"

#include "OvAutostartEntry.h"
#include "OvFunctionConfig.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceManager.h"

#include <QMutexLocker>

namespace {

const QString kBasic = QStringLiteral("BasicConfig");
const QString kPublic = QStringLiteral("PublicConfig");

QString readItem(const QString &section, const QString &key, const QString &fallback)
{
    return OvFunctionConfig(kOvConfigFileName).ReadConfigItem(section, key, fallback);
}

void writeFlag(const QString &section, const QString &key, bool on)
{
    OvFunctionConfig(kOvConfigFileName).WriteConfigItem(section, key, on ? QStringLiteral("1") : QStringLiteral("0"));
}

bool isOn(const QString &value)
{
    return value.toInt() != 0;
}

bool connectionIsDown()
{
    OvServiceBase *service = OvServiceManager::GetInstance()->GetServiceModule(ServiceConnect);
    auto *bean = service ? qobject_cast<OvServiceConnectBeanForUiRead *>(service->GetBeanForUiRead()) : nullptr;
    return !bean || bean->m_ConnectState == CONNECT_STATE_DISCONNECTED;
}

} // namespace

bool OvServiceSystemSetting::initBasicSettings()
{
    QMutexLocker lock(&m_Mutex);
    auto *b = bean();
    b->m_IsRoamHint = isOn(readItem(kBasic, QStringLiteral("isRoamHint"), QStringLiteral("1")));
    b->m_IsAutoConnect = isOn(readItem(kBasic, QStringLiteral("isAutoConnect"), QStringLiteral("0")));
    const QString reconnect = readItem(kBasic, QStringLiteral("isAutoReonnect"), QStringLiteral("-1"));
    if (reconnect == QLatin1String("-1")) {
        b->m_IsAutoReconnect = false;
        writeFlag(kBasic, QStringLiteral("isAutoReonnect"), false);
    } else {
        b->m_IsAutoReconnect = isOn(reconnect);
    }
    b->m_IsStartWhenDeviceInserted = isOn(readItem(kBasic, QStringLiteral("isStartWhenDeviceInserted"), QStringLiteral("1")));
    b->m_IsStartWithOs = isOn(readItem(kBasic, QStringLiteral("isStartWithOs"), QStringLiteral("0")));
    const QString quit = readItem(kPublic, QStringLiteral("IsQuitAppDeviceRemoved"), QStringLiteral("0"));
    if (quit == QLatin1String("0")) {
        b->m_IsQuitAppDeviceRemoved = false;
        writeFlag(kPublic, QStringLiteral("IsQuitAppDeviceRemoved"), false);
    } else {
        b->m_IsQuitAppDeviceRemoved = isOn(quit);
    }
    emit b->signalBasicSettingChanged();
    return true;
}

bool OvServiceSystemSetting::setRoamHintState(bool on)
{
    QMutexLocker lock(&m_Mutex);
    writeFlag(kBasic, QStringLiteral("isRoamHint"), on);
    bean()->m_IsRoamHint = on;
    return true;
}

bool OvServiceSystemSetting::setAutoConnectState(bool on)
{
    QMutexLocker lock(&m_Mutex);
    writeFlag(kBasic, QStringLiteral("isAutoConnect"), on);
    bean()->m_IsAutoConnect = on;
    bean()->m_HasTriedAutoConnect = !connectionIsDown();
    return true;
}

bool OvServiceSystemSetting::setAutoReconnectState(bool on)
{
    QMutexLocker lock(&m_Mutex);
    writeFlag(kBasic, QStringLiteral("isAutoReonnect"), on);
    bean()->m_IsAutoReconnect = on;
    return true;
}

bool OvServiceSystemSetting::setAutoQuitApp(bool on)
{
    QMutexLocker lock(&m_Mutex);
    if (on != bean()->m_IsQuitAppDeviceRemoved) {
        writeFlag(kPublic, QStringLiteral("IsQuitAppDeviceRemoved"), on);
        bean()->m_IsQuitAppDeviceRemoved = on;
    }
    return true;
}

// Starting when a modem is plugged in is the main service's decision at run time; no
// system file is involved, so storing the choice is the whole of it.
bool OvServiceSystemSetting::setStartWhenDeviceInserted(bool on)
{
    QMutexLocker lock(&m_Mutex);
    if (on == bean()->m_IsStartWhenDeviceInserted)
        return false;
    writeFlag(kBasic, QStringLiteral("isStartWhenDeviceInserted"), on);
    bean()->m_IsStartWhenDeviceInserted = on;
    return true;
}

// Starting with the desktop session: an autostart entry in the user's configuration
// folder, written or removed; the choice is stored only when that succeeded.
bool OvServiceSystemSetting::setStartWithOs(bool on)
{
    QMutexLocker lock(&m_Mutex);
    if (on == bean()->m_IsStartWithOs)
        return false;
    if (!OvAutostartEntry::apply(on))
        return false;
    writeFlag(kBasic, QStringLiteral("isStartWithOs"), on);
    bean()->m_IsStartWithOs = on;
    return true;
}

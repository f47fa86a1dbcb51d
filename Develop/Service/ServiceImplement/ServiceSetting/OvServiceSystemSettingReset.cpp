// The factory reset: SMS settings, alert sounds, APN profiles, USSD shortcuts,
// automatic connect and start with the desktop session go back to their factory values,
// in that order, and the read-bean announces it once at the end. Steps that reach the
// modem (SMS settings, the default profile) are the other services' requests: the reset
// returns at once and the modem takes them on its worker afterwards.
#include "OvServiceSystemSetting.h"

#include "OvApnDbAccessor.h"
#include "OvAutostartEntry.h"
#include "OvConfigKeys.h"
#include "OvDbItemBase.h"
#include "OvGlobalEnv.h"
#include "OvServiceManager.h"
#include "OvServiceRasInterface.h"
#include "OvServiceSmsInterface.h"
#include "OvServiceUssdInterface.h"
#include "OvUssdDbAccessor.h"

#include <memory>

namespace {

// The profile the reset makes the default: the first preset.
constexpr int kFactoryApnId = 1;
// SMS validity choice of a fresh installation.
constexpr SMS_STORE_TIME_SPAN kFactorySmsTimeSpan = 3;

OvConfigEntry trayEntry(const char *key)
{
    return {QStringLiteral("TrayIconFunction"), QLatin1String(key)};
}

template <class Interface>
Interface *serviceOf(ServiceModuleId id)
{
    return qobject_cast<Interface *>(OvServiceManager::GetInstance()->GetServiceModule(id));
}

} // namespace

bool OvServiceSystemSetting::resetFactoryDefaultSettings()
{
    OV_SERVICE_TRACE;
    resetSmsSettings();
    resetAlertSettings();
    resetApnSettings();
    resetUssdSettings();
    resetAutoConnect();
    resetSystemSettings();
    emit m_Bean.signalResetFactoryDefaultSettings();
    return true;
}

// Without a modem the SMS service changes nothing; its answers are not looked at.
void OvServiceSystemSetting::resetSmsSettings()
{
    auto *sms = serviceOf<OvServiceSmsInterface>(ServiceSms);
    if (!sms)
        return;
    sms->saveSmsStoreTimeSpan(kFactorySmsTimeSpan);
    sms->setStorageForNewSms(LOCATION_PC);
    sms->enableStatusReport(false);
}

void OvServiceSystemSetting::resetApnSettings()
{
    OV_SERVICE_TRACE;
    auto *connect = serviceOf<OvServiceRasInterface>(ServiceConnect);
    if (!connect)
        return;
    // Presets the configuration marks deletable go with the user's profiles; a table
    // left empty gets the configured presets back, numbered from 1 again. The default
    // follows once they are written.
    const bool dropUserApns = OvConfig::amount(trayEntry("NoDeleteUserCreatedApnsWhenRetoreFactory")) == 0;
    connect->resetApns(dropUserApns, [this, connect, database = OvGlobalEnv::GetDBAbsolutePath()] {
        connect->processResetDefaultApnSettings();
        // A table without profile 1 (no presets configured) has nothing to make the
        // default: sending it would hand the modem an empty access point name.
        std::unique_ptr<OvDbItemBase> factory(OvApnDbAccessor(database).GetItem(kFactoryApnId));
        if (!factory) {
            WriteLog(QStringLiteral("OvServiceSystemSetting::resetApnSettings   no profile %1, default kept")
                         .arg(kFactoryApnId),
                     Ov_LOG_WARNING);
            return;
        }
        connect->processSetDefaultApn(kFactoryApnId);
    });
}

// Off the GUI thread, tried again while another program holds the database; the list
// is read again once the shortcuts are gone.
void OvServiceSystemSetting::resetUssdSettings()
{
    m_StoreWork.postUntilDone(
        [database = OvGlobalEnv::GetDBAbsolutePath()] { return OvUssdDbAccessor(database).DeleteUndefaultUSSD(); }, this,
        m_StoreRetryMs, [this] { return !m_Ended; },
        [] {
            if (auto *ussd = serviceOf<OvServiceUssdInterface>(ServiceUssd))
                ussd->processLoadRecordsByGroupId(0);
        });
}

bool OvServiceSystemSetting::Deinit()
{
    m_Ended = true;
    m_StoreWork.waitForDone();
    return true;
}

void OvServiceSystemSetting::resetAutoConnect()
{
    setAutoConnectState(false);
    setAutoReconnectState(false);
}

// The configured factory value is stored as it is; only 1 means on. The session's
// autostart entry follows, so the switch never claims what the desktop will not do.
void OvServiceSystemSetting::resetSystemSettings()
{
    const quint64 value = OvConfig::amount(trayEntry("DeafultValuOfStartWithOsWhenRestoreFactory"));
    OvConfig::write({QStringLiteral("BasicConfig"), QStringLiteral("isStartWithOs")}, QString::number(value));
    m_Bean.m_IsStartWithOs = value == 1;
    if (!OvAutostartEntry::apply(m_Bean.m_IsStartWithOs))
        WriteLog(QStringLiteral("OvServiceSystemSetting::resetSystemSettings   autostart entry not changed"),
                 Ov_LOG_WARNING);
}

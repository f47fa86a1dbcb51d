// The update service: settings, the facts for the updater, messages both ways and the
// firmware-held version check. Nothing here waits on the modem: the switch to the
// download mode goes to the device's worker and is reported when it is done.
#include "OvServiceUpdate.h"

#include "Interface/IAbstractDevice.h"
#include "Interface/IFunctorManager.h"
#include "Interface/ISettingFunctors.h"
#include "OvConfigKeys.h"
#include "OvGlobalEnv.h"
#include "OvLocalClientUpdate.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceNetCardBeanForUiRead.h"
#include "OvUpdateVersionRules.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

namespace {

const OvConfigEntry kServiceAddress{OvConfigSection::Update, QStringLiteral("ServiceAddress")};

OvConfigEntry updateKey(const char *key)
{
    return {OvConfigSection::Update, QString::fromLatin1(key)};
}

// The result can be null, so callers test it before reading.
OvServiceNetCardBeanForUiRead *netCardBean()
{
    return static_cast<OvServiceNetCardBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceNetCard));
}

} // namespace

OvServiceUpdate::OvServiceUpdate() = default;
OvServiceUpdate::~OvServiceUpdate() = default;

OvServiceBeanBase *OvServiceUpdate::GetBeanForUiRead() const
{
    return &m_Bean;
}

bool OvServiceUpdate::Init()
{
    OV_SERVICE_TRACE;
    // The link is created only when updates are switched on. Without it sendToUpdater() gives
    // false for every message, so the other methods need no check of their own to stay silent.
    if (OvConfig::isOn(OvConfigKey::EnableUpdate)) {
        if (!m_Link)
            m_Link = new OvLocalClientUpdate(this);
        if (!m_Link->isConnectedToUpdater()) {
            m_Link->setupNewConnectToUpdater();
            // Connected even if the updater was not reached, because sendToUpdater() tries again
            // later on the same link object. Qt::UniqueConnection keeps a repeated Init() from
            // delivering each message twice.
            connect(m_Link, &OvLocalClientUpdate::signalMsgFromKovilso, this, &OvServiceUpdate::slotRecvMsgFromSocket,
                    Qt::UniqueConnection);
        }
    }
    // Also done with updates switched off, so the forms find the stored settings in the bean.
    initUpdateSettings();
    return true;
}

// The link stays as it is: it is a child of this object and is destroyed with it. Telling the
// updater that the program ends is the work of closeKovilso().
bool OvServiceUpdate::Deinit()
{
    return true;
}

// The way out for every message to the updater. It connects on demand, which can hold the calling
// thread for up to ConnectWaitMs (500 ms by default) when the updater does not answer.
bool OvServiceUpdate::sendToUpdater(const QString &message, bool flush)
{
    if (!m_Link)
        return false;
    if (!m_Link->isConnectedToUpdater())
        m_Link->setupNewConnectToUpdater();
    if (!m_Link->isConnectedToUpdater()) {
        WriteLog(QStringLiteral("OvServiceUpdate::sendToUpdater updater not reachable, dropped ") + message,
                 Ov_LOG_DEBUG);
        return false;
    }
    // The link takes its text by non-const reference, so it gets a copy.
    QString text = message;
    if (flush)
        return m_Link->sendMessageAndFlush(text);
    // Without flush, true means that the message was handed to a connected link; only the flushing
    // way reports whether the bytes have left.
    m_Link->sendMessage(text);
    return true;
}

// ---------------------------------------------------------------- messages to the updater

bool OvServiceUpdate::startUpdate(bool automatic)
{
    OV_SERVICE_TRACE;
    // A check the user asked for always ends in a standing the forms can show.
    const auto tell = [this, automatic](OvServiceUpdateBeanForUiRead::CheckResult result) {
        if (!automatic)
            m_Bean.setCheckResult(result);
    };
    if (!OvConfig::isOn(OvConfigKey::EnableUpdate)) {
        tell(OvServiceUpdateBeanForUiRead::CheckNotConfigured);
        return false;
    }
    // A missing network card bean counts as an empty IMEI.
    const QString imei = netCardBean() ? netCardBean()->m_Imei.trimmed() : QString();
    // An empty IMEI stops the check unless NeedCheckIMEI is 0; the fallback passed for that key is
    // 1, which keeps the check on.
    if (imei.isEmpty()) {
        WriteLog(QStringLiteral("IMEI is empty!!!!"), Ov_LOG_WARNING);
        // The forms tell the user that the modem's identity is missing.
        if (OvConfig::number(updateKey("NeedCheckIMEI"), 1) != 0)
            return false;
    }
    // The updater tells the two kinds of check apart by the text: "1" for an automatic one, "2"
    // for one the user asked for.
    if (!sendToUpdater(automatic ? QStringLiteral("1") : QStringLiteral("2"))) {
        tell(OvServiceUpdateBeanForUiRead::CheckNoUpdater);
        return false;
    }
    // This standing is what lets slotRecvMsgFromSocket() accept an outcome. An automatic check
    // does not set it, so its outcome is not shown.
    tell(OvServiceUpdateBeanForUiRead::CheckRunning);
    return true;
}

bool OvServiceUpdate::enableUpdate()
{
    OV_SERVICE_TRACE;
    // Connects to the updater if needed. The result is not passed on: the method gives true even
    // when the updater cannot be reached, and the failure shows only in the log.
    sendToUpdater(QStringLiteral("3"));
    return true;
}

bool OvServiceUpdate::disableUpdate()
{
    OV_SERVICE_TRACE;
    // Only on a live link: turning updates off never wakes the updater.
    if (m_Link && m_Link->isConnectedToUpdater())
        sendToUpdater(QStringLiteral("4"));
    return true;
}

bool OvServiceUpdate::postSavedReportInfo()
{
    OV_SERVICE_TRACE;
    // Without a network connection nothing is sent, and the method still gives true.
    if (isNetWorkConnected())
        sendToUpdater(QStringLiteral("7"));
    return true;
}

bool OvServiceUpdate::closeKovilso()
{
    OV_SERVICE_TRACE;
    // With updates switched off there is no updater to tell, and false is returned at once.
    // Otherwise the result says whether the message has really left.
    if (!OvConfig::isOn(OvConfigKey::EnableUpdate))
        return false;
    // The program is about to end: the message must have left before it does.
    return sendToUpdater(QStringLiteral("close"), true);
}

bool OvServiceUpdate::postDataDiconnectInfoToKovilso()
{
    OV_SERVICE_TRACE;
    sendToUpdater(QStringLiteral("8"));
    return true;
}

bool OvServiceUpdate::updateKovilsoWording()
{
    OV_SERVICE_TRACE;
    sendToUpdater(QStringLiteral("9"));
    return true;
}

void OvServiceUpdate::startEnforceUpdate()
{
    OV_SERVICE_TRACE;
    sendToUpdater(QStringLiteral("10"));
}

bool OvServiceUpdate::setHttpDeviceDownloadMode()
{
    OV_SERVICE_TRACE;
    // True means only that the switch was requested. The worker's result comes back later and goes
    // to the updater as a message, so the updater must wait for that text.
    return SendRequest(
        "SetDeviceDownloadMode", [](IAbstractDevice &device) { return device.SetDeviceDownloadMode(); },
        [this](int switched) {
            // Any result other than 0 is reported as "switchsucceed", and 0 as "switchfailed".
            sendToUpdater(switched != 0 ? QStringLiteral("switchsucceed") : QStringLiteral("switchfailed"));
        });
}

// ---------------------------------------------------------------- messages from the updater

void OvServiceUpdate::slotRecvMsgFromSocket(QString &message)
{
    // Stored first for every message, known or not. "close" and "switch" raise the same signal, so
    // a slot tells them apart by reading this text.
    m_Bean.m_UpdaterMessage = message;
    if (!m_Link)
        return;
    if (message == QLatin1String("close")) {
        m_Bean.emitUpdateSignal(UPDATE_SIGNAL_MESSAGE_FROM_UPDATER);
        // Comes after the signal, so the forms hear of the message before the connection goes
        // down.
        m_Link->disconnectSocket();
        WriteLog(QStringLiteral("OvServiceUpdate::slotRecvMsgFromSocket receive close form updater"), Ov_LOG_DEBUG);
    } else if (message == QLatin1String("userCancelUpdate")) {
        m_Bean.emitUpdateSignal(UPDATE_SIGNAL_USER_CANCEL_UPDATE);
        WriteLog(QStringLiteral("OvServiceUpdate::slotRecvMsgFromSocket receive userCancelUpdate form updater"),
                 Ov_LOG_DEBUG);
    } else if (message == QLatin1String("switch")) {
        m_Bean.emitUpdateSignal(UPDATE_SIGNAL_MESSAGE_FROM_UPDATER);
        WriteLog(QStringLiteral("OvServiceUpdate::slotRecvMsgFromSocket receive switch form updater"), Ov_LOG_DEBUG);
    } else if (m_Bean.m_CheckResult == OvServiceUpdateBeanForUiRead::CheckRunning) {
        // The outcome of the user's check (automatic checks are not reported).
        if (message == QLatin1String("uptodate"))
            m_Bean.setCheckResult(OvServiceUpdateBeanForUiRead::CheckUpToDate);
        else if (message == QLatin1String("found"))
            m_Bean.setCheckResult(OvServiceUpdateBeanForUiRead::CheckFound);
        else if (message == QLatin1String("checkfailed"))
            m_Bean.setCheckResult(OvServiceUpdateBeanForUiRead::CheckFailed);
    }
}

// ---------------------------------------------------------------- settings

void OvServiceUpdate::initUpdateSettings()
{
    m_Bean.m_IsAutoUpdate = OvConfig::isOn(OvConfigKey::EnableAutoUpdate);
    // The configuration holds hours, while the bean holds the position of that choice in the
    // forms' list; setUpdateSettings() converts in the same way.
    m_Bean.m_FrequencyIndex =
        OvUpdateVersionRules::FrequencyIndex(int(OvConfig::number(OvConfigKey::UpdateFrequency)));
    m_Bean.m_ServerAddress = OvConfig::text(kServiceAddress);
    m_Bean.m_IsAutoUpdateDisplay = OvConfig::isOn(updateKey("isAutoUpdateDisplay"));
    m_Bean.m_IsDisplayUpdateSettings = OvConfig::isOn(updateKey("DisplayUpdateSettings"));
}

// Puts the settings in three places: the bean for the forms, the program's configuration, and the
// updater's own file if there is one.
bool OvServiceUpdate::setUpdateSettings(bool autoUpdate, int hours, const QString &server)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    m_Bean.m_IsAutoUpdate = autoUpdate;
    m_Bean.m_FrequencyIndex = OvUpdateVersionRules::FrequencyIndex(hours);
    m_Bean.m_ServerAddress = server;
    OvConfig::writeSwitch(OvConfigKey::EnableAutoUpdate, autoUpdate);
    OvConfig::writeNumber(OvConfigKey::UpdateFrequency, hours);
    OvConfig::write(kServiceAddress, server);
    // The updater's own settings, only when it is installed beside the program.
    const QString ini = OvGlobalEnv::GetAppWorkingPath() + QStringLiteral("/UpdateCfg.ini");
    if (QFileInfo::exists(ini)) {
        QSettings settings(ini, QSettings::IniFormat);
        // Zero hours also means off for the updater. With autoUpdate true and hours 0, the
        // updater's switch is written as off while the program's own EnableAutoUpdate stays on.
        settings.setValue(QStringLiteral("UPDATE/ENABLE_UPDATE"), OvConfig::switchText(autoUpdate && hours != 0));
        settings.setValue(QStringLiteral("UPDATE/UPDATE_FREQUENCE"), QString::number(hours));
        settings.setValue(QStringLiteral("Service/ServiceURL"), server);
        // QSettings writes lazily; sync() forces the write now, so that status() tells whether it
        // worked. A failure is logged and does not change the result.
        settings.sync();
        if (settings.status() != QSettings::NoError)
            WriteLog(QStringLiteral("OvServiceUpdate::setUpdateSettings could not write ") + ini, Ov_LOG_WARNING);
    }
    return true;
}

// Gives the update address the adapter holds for Linux, or an empty string when there is no
// device, no connection functor, or the adapter reports an error.
QString OvServiceUpdate::startUpdateByHttpRequest(bool automatic)
{
    OV_SERVICE_TRACE;
    Q_UNUSED(automatic);
    const DevicePtr device = GetPreferedDevice();
    if (!device)
        return {};
    IConnectionSetting *setting = device->GetFunctorMgr()->GetConnectionSettingFunctor();
    if (!setting)
        return {};
    // The adapter answers from what it holds; nothing is asked of the modem here.
    std::wstring windowsAddress, macAddress, linuxAddress;
    // The call fills the addresses of all three systems at once, and 0 means success.
    if (setting->GetUpdateAddress(windowsAddress, macAddress, linuxAddress) != 0)
        return {};
    return QString::fromStdWString(linuxAddress);
}

// ---------------------------------------------------------------- firmware-held version

bool OvServiceUpdate::needUPdateByCheakVersionInFirmware(const QString &firmwareText)
{
    OV_SERVICE_TRACE;
    // The firmware's version is offered once in the life of this object. A call that finds nothing
    // newer does not set the flag, so a later call can still make the offer.
    if (m_HasOfferedFirmwareVersion)
        return false;
    // The position of the LINUX entries in the tables of getSoftVersionBySystem(); both versions
    // must be looked up with the same number to be comparable.
    const int linuxOs = 2;
    const QString installed = getSoftVersionBySystem(linuxOs, compareInternalVersion());
    const QString firmware = OvUpdateVersionRules::FirmwareVersionFor(firmwareText, linuxOs);
    if (!OvUpdateVersionRules::IsFirmwareVersionNewer(installed, firmware))
        return false;
    // Set before the signal, so a slot that asks again gets false instead of a second offer.
    m_HasOfferedFirmwareVersion = true;
    m_Bean.emitUpdateSignal(UPDATE_SIGNAL_UI_VERSION_IN_FW);
    return true;
}

QString OvServiceUpdate::getSoftVersionBySystem(int os, bool internal)
{
    static const char *const released[] = {"PCSoftVersion_WINDOWS", "PCSoftVersion_MAC", "PCSoftVersion_LINUX"};
    static const char *const inner[] = {"PCSoftInterVersion_WINDOWS", "PCSoftInterVersion_MAC",
                                        "PCSoftInterVersion_LINUX"};
    // Each table has three entries, so -1 or 3 gives an empty string instead of a read outside the
    // table.
    if (os < 0 || os > 2)
        return {};
    // For example, os 2 with internal true reads PCSoftInterVersion_LINUX, and with internal false
    // PCSoftVersion_LINUX.
    return OvConfig::text({OvConfigSection::Public, QString::fromLatin1(internal ? inner[os] : released[os])});
}

bool OvServiceUpdate::compareInternalVersion()
{
    return OvConfig::isOn(updateKey("CompareInternalVersion"));
}

// ---------------------------------------------------------------- helpers

bool OvServiceUpdate::isNetWorkConnected() const
{
    QMutexLocker lock(&m_Mutex);
    const auto *connection =
        static_cast<OvServiceConnectBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceConnect));
    // A missing connection bean counts as not connected, and so does any state other than
    // CONNECT_STATE_CONNECTED.
    return connection && connection->m_ConnectState == CONNECT_STATE_CONNECTED;
}

QString OvServiceUpdate::getMainUIExecPath() const
{
    QMutexLocker lock(&m_Mutex);
    // Section -1 is the part after the last slash: "/opt/app/ui" gives "ui", without the folder.
    return QCoreApplication::applicationFilePath().section(QLatin1Char('/'), -1);
}

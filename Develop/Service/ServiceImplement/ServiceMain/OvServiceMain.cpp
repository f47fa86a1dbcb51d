#include "OvServiceMain.h"

#include "Core/GuiThreadCheck.h"
#include "Interface/FunctorOf.h"
#include "Interface/IFunctorManager.h"
#include "Interface/INetworkSetting.h"
#include "Interface/ISdkController.h"
#include "Interface/ITeleFunctors.h"
#include "OvBuiltInRows.h"
#include "OvCallbackEvent.h"
#include "OvConfigRecovery.h"
#include "OvDbSqliteBase.h"
#include "OvDbRecovery.h"
#include "OvConfigKeys.h"
#include "OvFunctionConfig.h"
#include "OvGlobalEnv.h"
#include "OvLanguageTool.h"
#include "OvLaunchAppTool.h"
#include "OvMainUi.h"
#include "OvModemWatch.h"
#include "OvProcessStatus.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceUpdateInterface.h"
#include "OvTestabilityInterface.h"
#include "SdkApi/LoadLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <memory>
#include <system_error>
#include <thread>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// How long the start-up form shows before the main window (none below 1 ms).
int startUpFormMs()
{
    if (!OvConfig::isOn({QStringLiteral("BasicConfig"), QStringLiteral("needStartUpForm")}))
        return 0;
    return int(OvConfig::number({QStringLiteral("BasicConfig"), QStringLiteral("startUpDurationInMS")}));
}

// The main window opens at start, rather than minimized.
bool mainWindowOpensAtStart()
{
    return OvConfig::number({QStringLiteral("OvFormMainConfig"), QStringLiteral("FormMainFirstShowBySelfOrSysTray")}, 1) != 0;
}

// The adapter events the main service handles, in the order they are registered.
const std::initializer_list<KIV_RAX_CALLBACK> kMainEvents = {
    KIV_RAX_CALLBACK_CONTROLLER_REMOVED,
    KIV_RAX_CALLBACK_CONTROLLER_INSERTED,
    KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_SUCCESSFULLY,
    KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_FAILED,
    KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_NOT_INSERTED,
    KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_INVALID,
    KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_FAILURE,
    KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PIN,
    KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PUK,
    KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_LOCKNET,
};

const QString kUpdateInfoFile = QStringLiteral("UpdateInfo.xml");
const QString kUpdaterName = QStringLiteral("Kovilso");
constexpr int kFunctionalityOff = 0;      // radio off, at quit
constexpr int kFunctionalityOffline = 4;  // before a suspend

// The write end of the pipe the signal handler wakes the GUI thread through.
int g_SignalPipe[2] = {-1, -1};

void OnQuitSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_SignalPipe[1], &byte, 1);
}

// Lists the message stores for messages whose notice was lost (on the device's worker).
int RescanSmsStores(IAbstractDevice &device)
{
    return WithFunctor(device, &IFunctorManager::GetSmsFunctor, [](ISmsFunctor &sms) { return sms.RescanStores(); });
}

} // namespace

OvServiceMain::OvServiceMain()
{
    // The probe asks the radio's state (AT+CFUN?), which a modem answers in any state,
    // and when the watch asks for it lists the message stores in the same job. Only a
    // modem that answered is asked for its lists: a silent one would hold the worker
    // for each list's long wait.
    m_ModemWatch = new OvModemWatch(
        [this](bool listStores, OvModemWatch::Answer answer) {
            return SendRequest(
                "ModemProbe",
                [listStores](IAbstractDevice &device) {
                    int functionality = 0;
                    const int result = device.GetFunctionality(functionality);
                    if (result == KIV_RAX_ERROR_SUCCESS && listStores)
                        RescanSmsStores(device);
                    return result;
                },
                [answer = std::move(answer)](int result) { answer(result == KIV_RAX_ERROR_SUCCESS); });
        },
        [this] {
            // What may hold the worker with a command the modem takes long to answer: a
            // send, a network search or choice, a dial. The steps of the stores' reads
            // do not count: a silent modem leaves those unanswered too.
            if (OvServiceManager::GetInstance()->isInOperation())
                return true;
            const DevicePtr device = GetPreferedDevice();
            IAbstractDevice *raw = device.get();
            const INetworkSetting *network = FunctorOf(raw, &IFunctorManager::GetNetworkSettingFunctor);
            const IVoiceFunctor *voice = FunctorOf(raw, &IFunctorManager::GetVoiceFunctor);
            const auto *connect =
                qobject_cast<OvServiceConnectBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceConnect));
            const bool dialling = connect && (connect->m_ConnectState == CONNECT_STATE_CONNECTING ||
                                              connect->m_ConnectState == CONNECT_STATE_DISCONNECTING);
            return dialling || (network && network->IsRunningLongTimeOperation()) ||
                   (voice && voice->IsRunningLongTimeOperation());
        },
        this);
    connect(m_ModemWatch, &OvModemWatch::silenceChanged, this, &OvServiceMain::onModemSilenceChanged);
    // At rest the watch's probes list the stores: their own slow round pauses.
    connect(m_ModemWatch, &OvModemWatch::atRestChanged, this, [this](bool atRest) {
        if (const auto sms = HoldFunctor(GetPreferedDevice(), &IFunctorManager::GetSmsFunctor))
            sms->SetStoresListedElsewhere(atRest);
    });
}

OvServiceMain::~OvServiceMain() = default;

OvServiceBeanBase *OvServiceMain::GetBeanForUiRead() const
{
    return &m_Bean;
}

// ---------------------------------------------------------------- start-up

void OvServiceMain::OpenSdkLibrariesAhead()
{
    StartSdkLibraryPreload();
}

bool OvServiceMain::Init()
{
    OV_SERVICE_TRACE;
    OvDbSqliteBase::setQuitting(false);
    // Another instance is asked about before anything is written or started, so a
    // second start leaves the running program's updater record and companions alone.
    if (Controller()->IsAlreadyRun()) {
        // A lock that cannot be had at all is no other instance: its true reason is told.
        m_StartRefusal = QString::fromStdString(Controller()->RunLockFailure());
        if (!m_StartRefusal.isEmpty()) {
            WriteLog(QStringLiteral("OvServiceMain::doInit   ") + m_StartRefusal, Ov_LOG_ERROR);
            return false;
        }
        WriteLog(QStringLiteral("OvServiceMain::doInit   IsAlreadyRun"), Ov_LOG_DEBUG);
        m_AnotherInstance = true;
        return false;
    }
    restoreOvConfigItems();
    if (OvConfig::isOn(OvConfigKey::EnableUpdate) &&
        IsKovilsoRunning())
        return false;
    OvTestPlugin();
    return doInit();
}

void OvServiceMain::recordMainPathForUpdate()
{
    OvFunctionConfig updateInfo(kUpdateInfoFile);
    const QString program = QCoreApplication::applicationFilePath();
    updateInfo.WriteConfigItem(QStringLiteral("UpdatingInfo"), QStringLiteral("MainUIExecPath"),
                               program.section(QLatin1Char('/'), -1));
    updateInfo.WriteConfigItem(QStringLiteral("UpdatingInfo"), QStringLiteral("MainUIPid"),
                               QString::number(QCoreApplication::applicationPid()));
}

void OvServiceMain::restoreOvConfigItems()
{
    const QString folder = OvGlobalEnv::GetCofigAbsolutePath() + QDir::separator();
    const QString restoreFile = folder + QStringLiteral("OvConfig_Restore.xml");
    const QString listFile = folder + QStringLiteral("OvConfigRestoreList.ini");
    if (!QFileInfo::exists(restoreFile) || !QFileInfo::exists(listFile))
        return;
    QFile list(listFile);
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QStringList lines = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return;

    OvFunctionConfig restored(restoreFile, false);
    for (const QString &line : lines) {
        const QStringList parts = line.trimmed().split(QLatin1Char('@'), Qt::KeepEmptyParts);
        if (parts.size() != 2)
            continue;
        const QString value = restored.ReadConfigItem(parts[1], parts[0], QString());
        if (!value.isEmpty())
            OvConfig::write({parts[1], parts[0]}, value);
    }
    restoreApnAndUssd();
    OvLanguageTool::InitLanguage();
    QFile::remove(restoreFile);
}

void OvServiceMain::restoreApnAndUssd()
{
    OvBuiltInRows::DeleteDefaultApnAndUssd(OvGlobalEnv::GetDBAbsolutePath());
    OvConfig::writeSwitch(OvConfigKey::NeedReadDefaultApn, true);
    OvConfig::writeSwitch(OvConfigKey::NeedReadDefaultUssd, true);
}

void OvServiceMain::checkDatabase()
{
    QString keptAs;
    switch (OvDbRecovery::Check(OvGlobalEnv::GetDBAbsolutePath(), keptAs)) {
    case OvDbRecovery::State::Readable: return;
    case OvDbRecovery::State::Unusable:
        WriteLog(QStringLiteral("OvServiceMain::checkDatabase   unreadable database could not be moved aside"),
                 Ov_LOG_ERROR);
        return;
    case OvDbRecovery::State::MovedAside:
        WriteLog(QStringLiteral("OvServiceMain::checkDatabase   unreadable database kept as ") + keptAs, Ov_LOG_WARNING);
        OvConfigRecovery::NoteRecovered(keptAs);
        break;
    case OvDbRecovery::State::New: break;
    }
    // A new database gets the shipped profiles (and the default one) as at first start.
    restoreApnAndUssd();
}

bool OvServiceMain::IsKovilsoRunning()
{
    // Only this folder's updater replaces this program's files; another user's, or
    // that of another copy of the program, is no reason to stay closed.
    return OvProcessStatus::runsProgram(getKovilsoExecPath());
}

bool OvServiceMain::doInit()
{
    OvMainUi::InitFormName();
    doPrelaunch();
    WriteLog(QStringLiteral("OvServiceMain::doInit   after Prelaunch"), Ov_LOG_DEBUG);
    m_Bean.ClearStatus();
    checkDatabase();
    // A start that opens a window lets the services and the tray do what no window
    // needs before it (the contacts' list, docking) just after its first paint.
    const bool paintExpected = startUpFormMs() >= 1 || mainWindowOpensAtStart();
    if (paintExpected)
        OvMainUi::ExpectFirstPaint();
    // The services and the SDK start before the window is built: the modem's start
    // runs on its device's worker, so its commands and pauses pass while the window is
    // built and painted (their results reach the window as events after its paint).
    if (!initServiceAndSdk())
        return false;
    noteServicesStarted();
    // A modem found by the SDK's start is opened now, so its start-up runs while the
    // window is built rather than after it.
    QCoreApplication::sendPostedEvents(nullptr, OvEventType::ServiceCallback);
    if (OvConfig::isOn({QStringLiteral("BasicConfig"), QStringLiteral("needStartUpForm")}))
        showStartUpForm();
    else
        startMainUiPart();
    return true;
}

void OvServiceMain::doPrelaunch()
{
    WriteLog(QStringLiteral("OvServiceMain::doPrelaunch  enter"), Ov_LOG_DEBUG);
    const int count = int(OvConfig::number({QStringLiteral("Prelaunch"), QStringLiteral("PrelaunchCount")}));
    if (count <= 0)
        return;
    WriteLog(QStringLiteral("OvServiceMain::doPrelaunch  prelaunchCount > 0"), Ov_LOG_DEBUG);
    launchApp(readLaunchList(QStringLiteral("Prelaunch"), QStringLiteral("PrelaunchCount"),
                             QStringLiteral("PrelaunchItem")));
}

void OvServiceMain::doPostlaunch()
{
    launchApp(readLaunchList(QStringLiteral("Postlaunch"), QStringLiteral("PostlaunchCount"),
                             QStringLiteral("PostlaunchItem")));
}

QList<LaunchAppInfo> OvServiceMain::readLaunchList(const QString &countSection, const QString &countKey,
                                                   const QString &itemName)
{
    QList<LaunchAppInfo> apps;
    const int count = int(OvConfig::number({countSection, countKey}));
    for (int i = 0; i < count; ++i)
        apps.append(readAppInfo(itemName + QString::number(i)));
    return apps;
}

LaunchAppInfo OvServiceMain::readAppInfo(const QString &item)
{
    // Items of both lists live in section Prelaunch.
    const QString section = QStringLiteral("Prelaunch");
    LaunchAppInfo info;
    info.m_AppName = getExecAppPath(OvConfig::text({section, item + QStringLiteral("_Name")}));
    info.m_NeedWait = OvConfig::isOn({section, item + QStringLiteral("_NeedWait")});
    info.m_WaitTimeoutInMs = int(OvConfig::number({section, item + QStringLiteral("_WaitTimeoutInMs")}));
    return info;
}

QString OvServiceMain::getExecAppPath(const QString &name)
{
    return name == kUpdaterName ? getKovilsoExecPath() : name;
}

QString OvServiceMain::getKovilsoExecPath()
{
    return OvGlobalEnv::GetAppWorkingPath() + QLatin1Char('/') + kUpdaterName;
}

void OvServiceMain::launchApp(const QList<LaunchAppInfo> &apps)
{
    // Started detached with an argument vector, never through a shell; nothing waits.
    for (const LaunchAppInfo &info : apps) {
        if (info.m_AppName.isEmpty()) {
            WriteLog(QStringLiteral("OvServiceMain::launchApp  info.m_AppName.isEmpty()"), Ov_LOG_DEBUG);
            continue;
        }
        WriteLog(QStringLiteral("OvServiceMain::launchApp before start ") + info.m_AppName, Ov_LOG_DEBUG);
        if (QFileInfo(info.m_AppName).isFile())
            OvLaunchAppTool::GetInstance()->launchApp(info.m_AppName, {});
        else
            OvLaunchAppTool::GetInstance()->launchApp(info.m_AppName);
    }
}

void OvServiceMain::addCallbackToSdk()
{
    AddCallBacks(kMainEvents);
}

bool OvServiceMain::initServiceAndSdk()
{
    // From here on the SDK is called from the devices' workers and the
    // services' side threads only (checked in debug and test builds).
    gui_thread_check::MarkGuiThread();
    addCallbackToSdk();
    initAllSubService();
    WriteLog(QStringLiteral("OvServiceMain::initServiceAndSdk   Service init ok"), Ov_LOG_DEBUG);
    const int code = Controller()->Init();
    if (code != 0) {
        WriteLog(QStringLiteral("OvServiceMain::initServiceAndSdk   sdk init error, code=%1").arg(code), Ov_LOG_ERROR);
        return false;
    }
    WriteLog(QStringLiteral("OvServiceMain::initServiceAndSdk   sdk init ok"), Ov_LOG_DEBUG);
    return true;
}

void OvServiceMain::noteServicesStarted()
{
    m_Bean.m_ServicesStarted = true;
    emit m_Bean.signalServicesStarted();
}

void OvServiceMain::initSingleSubService(ServiceModuleId id)
{
    WriteLog(QStringLiteral("OvServiceMain::initSingleSubService   id=%1").arg(int(id)), Ov_LOG_DEBUG);
    if (OvServiceBase *service = OvServiceManager::GetInstance()->GetServiceModule(id))
        service->Init();
}

void OvServiceMain::initSmsSubService()
{
    if (OvConfig::isEnabled({QStringLiteral("MainFunction"), QStringLiteral("MainFunc_Sms")}))
        initSingleSubService(ServiceSms);
}

void OvServiceMain::initAllSubService()
{
    for (ServiceModuleId id : {ServiceNetwork, ServiceSimCard, ServiceNetCard, ServiceConnect})
        initSingleSubService(id);
    initSmsSubService();
    for (ServiceModuleId id : {ServicePhoneBook, ServiceUssd, ServiceStk, ServiceVoice, ServiceSystemSetting, ServiceUpdate})
        initSingleSubService(id);
    if (isSupportWifi())
        initSingleSubService(ServiceWifiConnect);
    if (isSupportVideoCall())
        initSingleSubService(ServiceVideoCall);
}

void OvServiceMain::deInitAllSubService()
{
    // System settings (10) has nothing to undo.
    for (ServiceModuleId id : {ServiceNetwork, ServiceSimCard, ServiceNetCard, ServiceConnect, ServiceSms,
                               ServicePhoneBook, ServiceUssd, ServiceStk, ServiceVoice, ServiceUpdate}) {
        OvServiceManager::GetInstance()->GetServiceModule(id)->Deinit();
    }
    if (isSupportWifi())
        OvServiceManager::GetInstance()->GetServiceModule(ServiceWifiConnect)->Deinit();
    if (isSupportVideoCall())
        OvServiceManager::GetInstance()->GetServiceModule(ServiceVideoCall)->Deinit();
}

bool OvServiceMain::isSupportWifi()
{
    return OvConfig::isOn({OvConfigSection::Public, QStringLiteral("IsSupportWifi")});
}

bool OvServiceMain::isSupportVideoCall()
{
    return OvConfig::isOn({OvConfigSection::Public, QStringLiteral("IsSupportVideoCall")});
}

void OvServiceMain::showStartUpForm()
{
    const int ms = startUpFormMs();
    if (ms < 1) {
        startMainUiPart();
        return;
    }
    initStartUpTimer(ms);
    OvMainUi::ShowStartUpForm();
    OvMainUi::BuildMainWindow();
}

void OvServiceMain::initStartUpTimer(int ms)
{
    if (m_StartUpTimer)
        return;
    m_StartUpTimer = new QTimer(this);
    m_StartUpTimer->setSingleShot(true);
    m_StartUpTimer->setInterval(ms);
    connect(m_StartUpTimer, &QTimer::timeout, this, &OvServiceMain::slotStarUpFormTimeOut);
    m_StartUpTimer->start();
}

void OvServiceMain::slotStarUpFormTimeOut()
{
    OvMainUi::HideStartUpForm();
    startMainUiPart();
}

void OvServiceMain::startMainUiPart()
{
    initFormMain();
    doPostlaunch();
    if (!m_PowerListener.startListen())
        WriteLog(QStringLiteral("OvServiceMain::doInit  startListen failed"), Ov_LOG_DEBUG);
}

void OvServiceMain::initFormMain()
{
    OvMainUi::BuildMainWindow();
    WriteLog(QStringLiteral("OvServiceMain::initFormMain   formMain init ok"), Ov_LOG_DEBUG);
    // What the modem told while the window was built (its ports found and opened) is
    // taken in before the window is shown, so its first frame shows it, instead of a
    // second frame just after the first.
    QCoreApplication::sendPostedEvents(nullptr, OvEventType::ServiceCallback);
    OvMainUi::ShowMainWindow(!mainWindowOpensAtStart());
}

void OvServiceMain::writeAppStartedFlag(const QString &value)
{
    OvConfig::write({OvConfigSection::Public, QStringLiteral("AppStartedFlag")}, value);
}

void OvServiceMain::installQuitOnSignals()
{
    if (m_SignalNotifier || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_SignalPipe) != 0)
        return;
    m_SignalNotifier = new QSocketNotifier(g_SignalPipe[0], QSocketNotifier::Read, this);
    connect(m_SignalNotifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(g_SignalPipe[0], &byte, 1);
        WriteLog(QStringLiteral("OvServiceMain  quit requested by signal"), Ov_LOG_NOTICE);
        quitApp();
    });
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

// ---------------------------------------------------------------- events

void OvServiceMain::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case OvEventType::StartupFinished:
        // Both records are synced to disk: written once the window is on the screen.
        // The updater's record names this process; the flag says the start is done.
        OvMainUi::RunAfterFirstPaint(this, [this] {
            if (m_Quitting)
                return;
            recordMainPathForUpdate();
            writeAppStartedFlag(QStringLiteral("1"));
        });
        event->accept();
        break;
    case OvEventType::SystemSuspend:
        onPowerStateSuspend();
        event->accept();
        break;
    case OvEventType::SystemResume:
        onPowerStateResume();
        event->accept();
        break;
    default:
        break;
    }
    OvServiceMainInterface::customEvent(event);
}

void OvServiceMain::DoCallback(KIV_RAX_CALLBACK id, std::wstring deviceName)
{
    switch (id) {
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_SUCCESSFULLY:
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_FAILED:
        if (deviceName != m_Bean.m_PreferedDeviceName) {
            WriteLog(QStringLiteral("OnDeviceStartupFinishedSuccessfully incorrect id"), Ov_LOG_WARNING);
            return;
        }
        if (id == KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_SUCCESSFULLY) {
            OvCallingRecorder::WriteAccessLog(QStringLiteral("OvServiceMain::onDeviceCallbackRaised  KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_SUCCESSFULLY"), false);
            m_Bean.m_DeviceStatus = OvServiceMainBeanForUiRead::DeviceStarted;
            m_Bean.m_SimStatus = OvServiceMainBeanForUiRead::SimOk;
            m_Bean.m_StartupRetrying = false;
            m_ModemWatch->start();
        } else {
            OvCallingRecorder::WriteAccessLog(QStringLiteral("OvServiceMain::onDeviceCallbackRaised  KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_FAILED"), false);
            m_Bean.m_DeviceStatus = OvServiceMainBeanForUiRead::DeviceStartFailed;
            onStartupFailed(deviceName);
        }
        m_StartupAskedUser = false;
        m_Bean.EmitSignalStatusChanged();
        break;
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PIN:
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PUK:
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_LOCKNET:
        m_StartupAskedUser = true;
        break;
    case KIV_RAX_CALLBACK_CONTROLLER_REMOVED:
        OvCallingRecorder::WriteAccessLog(QStringLiteral("OvServiceMain::onControllerCallbackRaised  KIV_RAX_CALLBACK_CONTROLLER_REMOVED"), false);
        onControllerCallback_DeviceRemoved();
        break;
    case KIV_RAX_CALLBACK_CONTROLLER_INSERTED:
        OvCallingRecorder::WriteAccessLog(QStringLiteral("OvServiceMain::onControllerCallbackRaised  KIV_RAX_CALLBACK_CONTROLLER_INSERTED"), false);
        onControllerCallback_DeviceInserted();
        break;
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_NOT_INSERTED:
        OvCallingRecorder::WriteAccessLog(QStringLiteral("OvServiceMain::onDeviceCallbackSIMNotReady KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_NOT_INSERTED"), false);
        m_Bean.m_SimStatus = OvServiceMainBeanForUiRead::SimNotInserted;
        m_Bean.EmitSignalStatusChanged();
        break;
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_INVALID:
        OvCallingRecorder::WriteAccessLog(QStringLiteral("OvServiceMain::onDeviceCallbackSIMNotReady KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_INVALID"), false);
        m_Bean.m_SimStatus = OvServiceMainBeanForUiRead::SimInvalid;
        m_Bean.EmitSignalStatusChanged();
        break;
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_FAILURE:
        OvCallingRecorder::WriteAccessLog(QStringLiteral("OvServiceMain::onDeviceCallbackSIMNotReady KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_FAILURE"), false);
        m_Bean.m_SimStatus = OvServiceMainBeanForUiRead::SimFailure;
        m_Bean.EmitSignalStatusChanged();
        break;
    default:
        OvCallingRecorder::WriteAccessLog(QStringLiteral("OvServiceMain::DoCallback default"), false);
        OvServiceMainInterface::DoCallback(id, deviceName);
        break;
    }
}

void OvServiceMain::OtherModemCameOrWent(KIV_RAX_CALLBACK id, const std::wstring &deviceName)
{
    WriteLog(QStringLiteral("OvServiceMain: the modem at %1 %2; the program stays on %3")
                 .arg(QString::fromStdWString(deviceName),
                      id == KIV_RAX_CALLBACK_CONTROLLER_INSERTED ? QStringLiteral("came") : QStringLiteral("went"),
                      QString::fromStdWString(m_Bean.m_PreferedDeviceName)),
             Ov_LOG_NOTICE);
}

// ---------------------------------------------------------------- device

bool OvServiceMain::processRestartDatacard()
{
    QMutexLocker lock(&m_Mutex);
    onControllerCallback_DeviceInserted();
    return true;
}

void OvServiceMain::onControllerCallback_DeviceInserted()
{
    m_Bean.ClearStatus();
    const auto devices = Controller()->GetDeviceCollection();
    if (devices.empty()) {
        WriteLog(QStringLiteral("OvServiceMain::OnDeviceInserted   dm.empty"), Ov_LOG_NOTICE);
        return;
    }
    if (devices.size() > 1)
        WriteLog(QStringLiteral("OvServiceMain::OnDeviceInserted   %1 devices, the first is used").arg(devices.size()),
                 Ov_LOG_DEBUG);
    openDevice();
}

void OvServiceMain::openDevice()
{
    OV_SERVICE_TRACE;
    if (m_Opening)
        return;  // the open under way answers for this arrival too
    const std::vector<std::wstring> ports = Controller()->GetPortStrVector();
    const DevicePtr device = ports.empty() ? nullptr : Controller()->GetRaxDevice(ports.front());
    // A port without a device object (it went between the two questions) is a failed open.
    if (!device) {
        openDeviceFinished(std::wstring(), KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE, KIV_RAX_ERROR_DEVICE_NOT_OPENED);
        return;
    }
    // The open probes the modem (a silent one for minutes): it runs on the device's
    // worker and the window stays live; quit, removal and suspend cancel it. An open
    // that succeeds starts the device there and then, so the start-up's commands run
    // while the GUI thread still builds the window instead of waiting for it to take
    // the open's result; its events follow that result on the GUI thread. Quit,
    // removal and suspend shut the device down, which ends a start-up under way.
    const std::wstring name = device->GetDeviceName();
    auto started = std::make_shared<int>(KIV_RAX_ERROR_DEVICE_NOT_OPENED);
    m_Opening = SendRequestTo(
        device, "OpenDevice",
        [started](IAbstractDevice &opening) {
            const int opened = opening.Open();
            if (opened == KIV_RAX_ERROR_SUCCESS)
                *started = opening.Start();
            return opened;
        },
        [this, name, started](int result) {
            m_Opening = false;
            openDeviceFinished(name, result, *started);
        });
    if (!m_Opening)
        openDeviceFinished(name, KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE, KIV_RAX_ERROR_DEVICE_NOT_OPENED);
}

void OvServiceMain::openDeviceFinished(const std::wstring &name, int opened, int started)
{
    if (m_Quitting || m_Bean.m_IsSuspended)
        return;
    const DevicePtr device = name.empty() ? nullptr : Controller()->GetRaxDevice(name);
    if (!name.empty() && !device)
        return;  // removed (or shut down) while it opened: its removal speaks for it
    if (opened == KIV_RAX_ERROR_SUCCESS) {
        m_OpenFailedCount = 0;
        if (started == KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY) {
            m_Bean.SetPreferedDeviceName(device->GetDeviceName());
            m_Bean.m_DeviceStatus = OvServiceMainBeanForUiRead::DeviceOpened;
            m_Bean.EmitSignalStatusChanged();
        }
        return;
    }
    WriteLog(QStringLiteral("OvServiceMain::openDevice   open failed, code=%1, failures before=%2")
                 .arg(opened)
                 .arg(m_OpenFailedCount),
             Ov_LOG_WARNING);
    if (m_OpenFailedCount < kMaxOpenRetries) {
        processOpenDeviceFailed();
        ++m_OpenFailedCount;
    }
}

void OvServiceMain::processOpenDeviceFailed()
{
    if (Controller()->IsInited()) {
        Controller()->Deinit();
        Controller()->IsAlreadyRun();
    }
    // The services drop the device; this is no removal, so the quit-on-removal rule
    // does not apply.
    m_AnnouncingFailedOpen = true;
    postDeviceRemoveMsg();
    m_AnnouncingFailedOpen = false;
    QTimer::singleShot(m_OpenRetryDelayMs, this, &OvServiceMain::slotInitDevice);
}

void OvServiceMain::onStartupFailed(const std::wstring &name)
{
    // A declined code ends the start-up on purpose; a SIM problem does not go away by
    // asking again. Only a modem that did not answer is tried again.
    m_Bean.m_StartupRetrying = !m_StartupAskedUser && m_Bean.m_SimStatus == OvServiceMainBeanForUiRead::SimOk;
    if (!m_Bean.m_StartupRetrying)
        return;
    WriteLog(QStringLiteral("OvServiceMain::onStartupFailed   start-up tried again in %1 ms").arg(m_OpenRetryDelayMs),
             Ov_LOG_WARNING);
    QTimer::singleShot(m_OpenRetryDelayMs, this, [this, name] {
        if (m_Quitting || m_Bean.m_IsSuspended || m_Bean.m_PreferedDeviceName != name ||
            m_Bean.m_DeviceStatus != OvServiceMainBeanForUiRead::DeviceStartFailed)
            return;
        const DevicePtr device = Controller()->GetRaxDevice(name);
        if (device && device->IsOpened())
            device->Start();
    });
}

void OvServiceMain::slotInitDevice()
{
    initServiceAndSdk();
}

void OvServiceMain::postDeviceRemoveMsg()
{
    OvCallbackEvent event(QEvent::Type(OvEventType::ServiceCallback), KIV_RAX_CALLBACK_CONTROLLER_REMOVED,
                          m_Bean.m_PreferedDeviceName);
    OvServiceManager::GetInstance()->sendEvent(&event);
}

void OvServiceMain::onModemSilenceChanged(bool silent)
{
    const int from = silent ? OvServiceMainBeanForUiRead::DeviceStarted : OvServiceMainBeanForUiRead::DeviceNotAnswering;
    if (m_Bean.m_DeviceStatus != from)
        return;
    WriteLog(silent ? QStringLiteral("OvServiceMain: the modem does not answer")
                    : QStringLiteral("OvServiceMain: the modem answers again"),
             silent ? Ov_LOG_ERROR : Ov_LOG_NOTICE);
    m_Bean.m_DeviceStatus =
        silent ? OvServiceMainBeanForUiRead::DeviceNotAnswering : OvServiceMainBeanForUiRead::DeviceStarted;
    m_Bean.EmitSignalStatusChanged();
    if (silent)
        return;
    // The notices of messages that came meanwhile are lost: the stores are listed now.
    SendRequest("RescanSmsStores", RescanSmsStores, [](int) {});
}

void OvServiceMain::onControllerCallback_DeviceRemoved()
{
    m_ModemWatch->stop();
    m_Bean.ClearStatus();
    m_Bean.m_DeviceStatus = OvServiceMainBeanForUiRead::DeviceRemoved;
    m_Bean.EmitSignalStatusChanged();
    if (m_AnnouncingFailedOpen || m_Quitting)
        return;
    const bool quitOnRemoval =
        OvConfig::isOn(OvConfigKey::QuitAppDeviceRemoved);
    if (quitOnRemoval && !m_Bean.m_IsSuspended) {
        quitApp();
        return;
    }
    checkQuitStateOnSupend();
    // Another modem still plugged in is the one the program works on now.
    if (!m_Quitting && !m_Bean.m_IsSuspended && !Controller()->GetDeviceCollection().empty()) {
        WriteLog(QStringLiteral("OvServiceMain::onControllerCallback_DeviceRemoved   another modem is still there: opened"),
                 Ov_LOG_NOTICE);
        openDevice();
    }
}

void OvServiceMain::checkQuitStateOnSupend()
{
    if (m_Bean.m_IsSuspended &&
        OvConfig::isOn({OvConfigSection::Public, QStringLiteral("IsQuitAppOnSuspend")}))
        quitApp();
}

// ---------------------------------------------------------------- quit

void OvServiceMain::quitApp()
{
    if (m_Quitting)
        return;
    if (auto *update = dynamic_cast<OvServiceUpdateInterface *>(
            OvServiceManager::GetInstance()->GetServiceModule(ServiceUpdate)))
        update->closeKovilso();
    OvMainUi::CloseAllForms();
    processDoQuitProcess();
}

bool OvServiceMain::processDoQuitProcess()
{
    QMutexLocker lock(&m_Mutex);
    m_Quitting = true;
    m_ModemWatch->stop();
    // A database another program holds keeps no thread waiting past a short bound: the
    // writes still waiting fail and roll back whole (new messages stay on the modem,
    // which keeps its copy until a row is stored, and are read at the next start).
    OvDbSqliteBase::setQuitting(true);
    // The flag's write to disk (synced before the rename) runs beside the shutdown
    // instead of after it; it is joined before the quit returns.
    std::thread flagWriter;
    try {
        flagWriter = std::thread([this] { writeAppStartedFlag(QStringLiteral("0")); });
    } catch (const std::system_error &) {
        writeAppStartedFlag(QStringLiteral("0"));
    }
    // The radio goes off if the modem answers within the grace; then every exchange
    // is cancelled before any thread is joined, so the quit never waits on the modem.
    shutDownDevice(kFunctionalityOff);
    // A quit from a start that failed before its services started has none to end.
    if (m_Bean.m_ServicesStarted)
        deInitAllSubService();
    m_Bean.m_ServicesStarted = false;
    Deinit();
    if (flagWriter.joinable())
        flagWriter.join();
    QCoreApplication::quit();
    return true;
}

bool OvServiceMain::Deinit()
{
    RemoveCallBacks(kMainEvents);
    Controller()->Deinit();
    m_PowerListener.stopListen();
    return true;
}

void OvServiceMain::shutDownDevice(int functionality)
{
    const DevicePtr device = GetPreferedDevice();
    if (!device)
        return;
    // The radio switch waits its turn behind ordinary requests, within the grace.
    // Behind a long operation (a network search, a phonebook read) it could not
    // start within the grace anyway, so that operation is cancelled at once, as is
    // an open still probing a silent modem.
    const bool switched = !device->IsRunningLongOperation() && device->IsOpened() &&
                          device->Request("SetFunctionality",
                                          [raw = device.get(), functionality] { return raw->SetFunctionality(functionality); },
                                          {});
    device->Shutdown(switched ? m_ShutdownGraceMs : 0);
}

// ---------------------------------------------------------------- power

void OvServiceMain::onPowerStateSuspend()
{
    QEvent::Type suspend = QEvent::Type(OvEventType::SystemSuspend);
    OvEvent event(suspend);
    QCoreApplication::sendEvent(OvServiceManager::GetInstance()->GetServiceModule(ServiceConnect), &event);
    m_Bean.m_IsSuspended = true;
    if (Controller()->IsInited()) {
        shutDownDevice(kFunctionalityOffline);
        Controller()->Deinit();
        Controller()->IsAlreadyRun();
    }
    postDeviceRemoveMsg();
}

void OvServiceMain::onPowerStateResume()
{
    initServiceAndSdk();
    m_Bean.m_IsSuspended = false;
}

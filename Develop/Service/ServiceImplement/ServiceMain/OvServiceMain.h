#pragma once
// The main service (service 0), conductor of the program: start-up (single instance,
// updater hand-over, restored configuration, companion programs, the services and
// the SDK controller, the first window), the modem's arrival and removal with the
// open retries, the quit in a fixed order, and suspend and resume.
#include "OvPowerStateListener.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceMainInterface.h"
#include "OvServiceModuleId.h"

#include <QList>
#include <QString>

class OvModemWatch;
class QSocketNotifier;
class QTimer;

// One companion program to start.
struct LaunchAppInfo {
    QString m_AppName;  // the program, or a command line split into words (no shell)
    bool m_NeedWait = false;
    int m_WaitTimeoutInMs = 0;
};

class OvServiceMain : public OvServiceMainInterface {
    Q_OBJECT
public:
    static constexpr int kDefaultOpenRetryDelayMs = 10000;
    static constexpr int kMaxOpenRetries = 10;
    // How long quit and suspend let the radio switch run before they cancel it.
    static constexpr int kDefaultShutdownGraceMs = 400;

    OvServiceMain();
    ~OvServiceMain() override;

    OvServiceBeanBase *GetBeanForUiRead() const override;
    bool Init() override;
    bool Deinit() override;
    void DoCallback(KIV_RAX_CALLBACK id, std::wstring deviceName) override;
    void OtherModemCameOrWent(KIV_RAX_CALLBACK id, const std::wstring &deviceName) override;

    // Init refused because another instance of the program runs.
    bool AnotherInstanceFound() const { return m_AnotherInstance; }
    // Init refused because the single-instance lock cannot be had at all: why
    // ("cannot create the lock file: <path>: <reason>"); empty otherwise.
    const QString &StartRefusal() const { return m_StartRefusal; }

    bool processRestartDatacard() override;
    bool processDoQuitProcess() override;
    void quitApp() override;

    // The wait between a failed open and the new initialisation (10 s), and between a
    // failed start-up of a silent modem and the next one.
    void setOpenRetryDelayMs(int ms) { m_OpenRetryDelayMs = ms; }
    int openFailedCount() const { return m_OpenFailedCount; }
    void setShutdownGraceMs(int ms) { m_ShutdownGraceMs = ms; }
    // The watch of the running modem's answers (its pace, for tests).
    OvModemWatch &modemWatch() { return *m_ModemWatch; }
    // An open runs on the device's worker.
    bool isOpeningDevice() const { return m_Opening; }
    // SIGTERM and SIGINT quit the program in order (installed by Init).
    void installQuitOnSignals();
    // Opens the modem libraries on a thread of their own, as the program starts: Init's
    // single-instance check then finds them open.
    static void OpenSdkLibrariesAhead();

protected:
    void customEvent(QEvent *event) override;

private slots:
    void slotStarUpFormTimeOut();
    void slotInitDevice();

private:
    void recordMainPathForUpdate();
    void restoreOvConfigItems();
    void restoreApnAndUssd();
    // Moves an unreadable database aside; a new one gets the shipped profiles.
    void checkDatabase();
    bool IsKovilsoRunning();
    bool doInit();
    void doPrelaunch();
    void doPostlaunch();
    QList<LaunchAppInfo> readLaunchList(const QString &countSection, const QString &countKey,
                                        const QString &itemName);
    LaunchAppInfo readAppInfo(const QString &item);
    QString getExecAppPath(const QString &name);
    QString getKovilsoExecPath();
    void launchApp(const QList<LaunchAppInfo> &apps);
    void addCallbackToSdk();
    bool initServiceAndSdk();
    // Tells the forms built before that the services have read their stores.
    void noteServicesStarted();
    void initAllSubService();
    void initSingleSubService(ServiceModuleId id);
    void initSmsSubService();
    void deInitAllSubService();
    bool isSupportWifi();
    bool isSupportVideoCall();
    void showStartUpForm();
    void initStartUpTimer(int ms);
    void startMainUiPart();
    void initFormMain();
    void writeAppStartedFlag(const QString &value);

    void onControllerCallback_DeviceInserted();
    void onControllerCallback_DeviceRemoved();
    void openDevice();
    // The open's result and the start's (run on the worker right after an open that succeeded).
    void openDeviceFinished(const std::wstring &name, int opened, int started);
    // Switches the preferred device's radio (within the grace), then shuts it down.
    void shutDownDevice(int functionality);
    void processOpenDeviceFailed();
    // A start-up that failed without a SIM problem or a declined code (the modem did
    // not answer) is run again after the retry delay while the modem stays plugged.
    void onStartupFailed(const std::wstring &name);
    void postDeviceRemoveMsg();
    void checkQuitStateOnSupend();
    void onPowerStateSuspend();
    void onPowerStateResume();
    // The running modem stopped answering, or answers again.
    void onModemSilenceChanged(bool silent);

    mutable OvServiceMainBeanForUiRead m_Bean;
    OvPowerStateListener m_PowerListener;
    QTimer *m_StartUpTimer = nullptr;
    int m_OpenFailedCount = 0;
    int m_OpenRetryDelayMs = kDefaultOpenRetryDelayMs;
    bool m_AnnouncingFailedOpen = false;  // the removal being announced is a failed open
    bool m_Quitting = false;
    bool m_AnotherInstance = false;
    QString m_StartRefusal;
    bool m_Opening = false;
    bool m_StartupAskedUser = false;  // the running start-up asked for a PIN, PUK or unlock code
    int m_ShutdownGraceMs = kDefaultShutdownGraceMs;
    QSocketNotifier *m_SignalNotifier = nullptr;
    OvModemWatch *m_ModemWatch = nullptr;
};

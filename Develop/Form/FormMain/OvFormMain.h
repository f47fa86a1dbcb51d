#pragma once
// The main window: a frameless window with a title bar (menu, minimise, close), a row
// of function buttons, one page area and a strip of status indicators (device, SIM,
// signal, network type, roaming, operator, provider name, data connection) that follow
// the read-beans. It walks the user through the SIM start-up (PIN, PUK, network-unlock
// code, invalid SIM) as the SIM service reports each step, with at most one SIM code
// dialog open at a time, and holds the main menu (log, help, language, diagnostics,
// airplane mode, manual update, guide, manual, factory reset) and the update prompts.
#include "OvFormBase.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvSmsTypes.h"

#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QSize>

#include <functional>

class OvFormInputLockNetCode;
class OvFormInputPin;
class OvFormInputPuk;
class OvStackedWidget;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QWidget;

class OvFormMain : public OvFormBase {
    Q_OBJECT
public:
    // Values of the SIM read-bean's start state as the window reads them.
    enum SimStartStep { SimStepNone = 0, SimStepPin = 1, SimStepPuk = 2, SimStepLockNet = 3, SimStepInvalid = 4, SimStepReady = 5 };

    explicit OvFormMain(OvFormBase *parent = nullptr);
    ~OvFormMain() override;

    void translateFormCtrl() override;

    // Shows the page of the id and remembers the page before it; returns that one.
    virtual int setFrontWidget(int formId);
    int getCurFormId() const { return m_CurFormId; }
    void setPreFromId(int formId) { m_PreFormId = formId; }
    // The top-left point that centres a widget of the size on this window, or (0, 0)
    // while the window is hidden.
    QPoint getPopUpWindowShowPos(QSize size) const;
    // Places a pop-up over the visible main window, else centres it on the screen.
    static void movePopUpToMainCenter(OvFormBase &form);
    // Ends the program: with askUser the close warning asks first (unless
    // OvFormMainConfig/FormMainUICloseInformation says not to), without it the forms
    // are asked whether they agree; then the window fades out (when its fade is on)
    // and the program quits. False when the close was refused.
    bool closeMainForm(bool askUser);
    // Enables or disables the function buttons (not menu, minimise, close).
    virtual void setMainButtonStatus(bool enabled);
    void refreshTitleLable(int formId);
    // Adds one page to the page area (nothing without one); edition windows stack
    // their own pages with it.
    void addSingleWidgetToMainStackedWidget(int formId);
    // Shows the named function button when MainFunction/<key> reads "enabled" exactly,
    // hides it otherwise; false when it is hidden or missing.
    bool mainFormIconWetherDisplay(const char *buttonName, const QString &key);
    // The function buttons of the MainFunction section, each shown or hidden by its key.
    void showConfiguredFunctionButtons();
    // Warns once the SIM's message store is full (SMS service count at the capacity).
    void warningSmsSimFull();
    // Tells the compose form which page to return to (1: the phonebook page).
    void setNewSMSPrivousState(int previous);
    // Tells the contact editor from which SMS box a contact is being made (24: none).
    void setNewContactPrivousState(int box);
    int getPreFormId() const { return m_PreFormId; }

    // Parts of the window that live in their own files (tray icon, status panels)
    // attach here: every hook runs once at the end of each main window's build.
    static void AddBuildHook(std::function<void(OvFormMain &)> hook);

    // ---- SIM start-up and status strip
    // The SIM code dialog now open (PIN, PUK or network-unlock), or null.
    OvFormBase *activeSimDialog() const { return m_ActiveSimDialog.data(); }
    // How many SIM code dialogs have been opened since the window was built.
    int simDialogRuns() const { return m_SimDialogRuns; }
    // 0 no notes, 1 message boxes, 2 notes in the PIN dialog (PublicConfig/
    // TypeOfCtrlForEnablePinInOvFormSecuritySetting).
    static int getPinWidget();
    static QString simStatusPicture(int step);
    static QString simStatusTipId(int step);
    static QString deviceStatusPicture(int status);
    static QString deviceStatusTipId(int status);
    static QString dataStatusPicture(int state);
    static QString dataStatusTipId(int state);
    static QString signalPicture(int level);
    QString simStatusTipIdShown() const { return m_SimStatusTipId; }
    QString deviceStatusTipIdShown() const { return m_DeviceStatusTipId; }
    QString dataStatusTipIdShown() const { return m_DataStatusTipId; }

    // ---- menu and files
    QMenu *mainMenu() const { return m_pMainMenu; }
    QMenu *languageMenu() const { return m_pLanguageMenu; }
    QAction *airplaneModeAction() const { return m_pActAirplaneMode; }
    QAction *resetDefaultSettingsAction() const { return m_pActResetDefaultSettings; }
    QAction *aboutAction() const { return m_pActAbout; }
    QAction *manualUpdateAction() const { return m_pActManualUpdate; }
    QString helpFilePath() const;
    static QString quickStartGuidePath();
    static QString userManualPath();
    static QString logFilePath();
    // Count text of the indicator buttons: below 100 as is, else "99+".
    static QString getUnreadSmsCountTip(int count);
    // The signal level the window shows (0 without service or with the radio off) and
    // the network's shown name (operator, airplane mode or no network).
    static int shownSignalLevel();
    static QString shownNetworkName(OvFormBase &form);
    // Unread messages and missed calls on the indicator buttons (hidden at 0 or less).
    void showUnreadSmsCount(int count);
    void showMissedCallCount(int count);

signals:
    // For the tray icon and the status panels, which live in their own files.
    // The function buttons were enabled or disabled (the tray's actions follow).
    void signalMainButtonStatusChanged(bool enabled);
    // The SIM cannot be used (network-locked in mode 0): the tray shows the tooltip.
    void signalSimFailedTip(const QString &text);
    // The window was translated again.
    void signalTranslated();
    // The window is about to end the program (the tray hides).
    void signalAboutToQuit();
    // A SIM step was handled; the step as the SIM read-bean gave it.
    void signalSimStepShown(int step);

public slots:
    void slotSetFrontWidget(FormId formId) { setFrontWidget(formId); }
    virtual void slotBackToPreForm();
    virtual void slotMinimizeMainForm();
    virtual void slotCloseButtonClick();
    virtual void slotCloseMainForm();
    virtual void slotInternetButtonClicked();
    virtual void slotSmsButtonClicked();
    // The unread-message indicator follows the SMS service's new-message count.
    void slotHasNewMessage();
    virtual void slotPbButtonClicked();
    virtual void slotSettingButtonClicked();
    virtual void slotUssdButtonClicked();
    virtual void slotStkButtonClicked();
    virtual void slotVoiceButtonClicked();
    virtual void slotVoiceRecordButtonClicked();
    virtual void slotHomeButtonClicked();

    // What the window shows of the services, read again once they have read their
    // stores (a start that opens the window starts them after its first paint).
    virtual void slotServicesStarted();

    // SIM and status strip
    virtual void slotSimCardStatusChanged();
    virtual void slotDeviceStatusChanged();
    virtual void slotRefreshNetworkStatus();
    virtual void slotDeviceRemoved();
    // The modem went while connected: told once, in a notice that closes itself.
    void slotConnectionLost();
    virtual void slotConnectStatusChanged(DATA_CONNECT_STATE state);
    virtual void slotConnectedSuccessWhenV4orV6Failed(CONNECT_STATE_IPV4V6 outcome);
    virtual void slotShowV4v6Info();
    virtual void slotAirplaneModeClicked();
    virtual void slotAirplaneModeSwitched(bool succeeded);

    // Menu, files and updates
    virtual void slotMainMenu();
    virtual void slotMainMenuWillHide();
    virtual void slotLanMenuWillShow();
    virtual void slotInitLanguageMenu();
    virtual void slotClickLanMenu(QAction *action);
    virtual void slotHelpButtonClicked();
    virtual void slotQuickStartGuideButtonClicked();
    virtual void slotUserManualButtonClicked();
    virtual void slotOpenLog();
    virtual void slotDiagnoseForm();
    virtual void slotResetDefaultSettings();
    virtual void slotSetResetDefaultSettingsActionStauts();
    virtual void slotShowAbout();
    virtual void slotManualUpdate();
    virtual void slotAlertUpdateMessage();
    virtual void slotAlertUpdateUIVersionByFW();
    virtual void slotAlertNewVersionInFW();
    virtual void slotRecvMsgFromUpdater();
    // Tells the user how a check for updates they asked for ended, unless the update
    // page that shows it is in sight.
    void slotUpdateCheckResult();
    virtual void slotQuitUIForUpdate();

    // Entry points for other forms
    virtual void slotNewSmsButtonClicked(const QString &number);
    virtual void slotSmsSaveButtonClicked(const QString &number);
    virtual void slotSmsSaveButtonClicked(const QString &number, int location);
    virtual void slotCallWithNumber(const QString &number);
    // A call offered from a list's hover toolbar is asked first ("Call ...?"): a click
    // aimed at the row beneath must never dial.
    bool askToCall(const QString &number);
    virtual void slotNewReciveSMSClicked();
    virtual void slotCallingSignClicked();
    virtual void slotMissedCallSignClicked();
    // Calls: an incoming call brings the call page forward (unless a service is busy),
    // the call sign shows while connected, the missed-call sign while calls are unread.
    virtual void slotHasNewIncomingCall();
    virtual void slotCallStatusChanged();
    virtual void setMissCallButtonStatus();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;
    void customEvent(QEvent *event) override;
    // Dialogs opened before the window came up, or before its native window was made
    // anew, stay in front of it.
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    // A click on the SIM picture after a declined PIN or PUK asks for it again.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Ctrl+Alt+Shift+P opens the hidden credits; other keys as every form.
    void keyPressEvent(QKeyEvent *event) override;
    // The window is dragged by its title bar only (anywhere without one).
    void mousePressEvent(QMouseEvent *event) override;
    // A close from the window manager takes the road of the close button.
    void closeEvent(QCloseEvent *event) override;
    // The end of the closing fade quits.
    void customEvent_AnimationFinished(QEvent *event) override;

    // Takes the registry's forms out of a stack of the window, so they outlive it.
    static void releaseStackedPages(QStackedWidget *stack);
    // The pages of the page area, added once by the build.
    virtual void addMainStackedWidget();
    // The page shown first (and the first back target).
    virtual int getInitFormId();
    // Builds the page chosen but not yet built: the first page is built with the window
    // when it is on the screen in the window's first frame, else when it is first shown
    // (a switch of page, an expanding window).
    void buildCurrentPage();
    // Whether the page area is on the screen when the window is first shown.
    virtual bool pagesOnScreenAtStart() const { return true; }

    // SIM walk (OvFormMainSim.cpp)
    virtual void doWithSimWaitPin(int triesLeft);
    virtual void showPinInputForm(int triesLeft);
    virtual void acceptPinForm();
    virtual void inputPinPassword(const QString &pin);
    virtual void showPukInputForm(int triesLeft);
    virtual void showUnlockForm(int triesLeft, const QString &imei);
    virtual void checkPinOrPukCode();
    virtual void checkPinOrPukCodeNoPinErrorBox();
    virtual void doWithSimStartSuccess();
    virtual void showNetworkInfo();
    // The signal picture of a level 0 to 5; no picture for other values.
    virtual QPixmap getSignalLevelPixmap(int level);
    virtual void modifyNetworkType(const QString &type);
    void setSimcardStatus(int step);
    // The start-up ended because the user cancelled the PIN or PUK dialog.
    static bool simCodeDeclined();
    // Runs the start-up again, which asks for the declined code once more.
    void offerSimCodeAgain();
    void SetDeviceStatus(int status);
    void setAirplaneModeMenuStatus(int status);
    void setAirplaneModeMenuUnenable();
    bool getAirplaneModeSetStatus();
    void syncAirplaneModeAction();
    void showLockNetForm(int triesLeft, const QString &imei);
    void checkUnlockCode();
    void showIncorrectSimMsg();
    void showIncorrectSimMsgAndExit();
    void setPinOrPukFormBeforeShow();
    void setRoamLabel(const QString &roamState);
    void setNetworkTypeText(const QString &type);
    bool getNetworkNameShowModel();
    void showSimProblemMsg(int simStatus);

    // Menu (OvFormMainMenu.cpp)
    virtual void createContextMenu();
    void bindMenuSlot();
    virtual void refreshMenu();
    void createLanguageChangeMenu();
    void doHttpManualUpdate();
    void doNormalManualUpdate();
    void quitUiForUpdate();
    bool uninstallCurrentUI();
    static bool readUIVersonInFW();
    void quitMainUI();

    // Widgets and state that edition windows build on.
    QPushButton *m_pButtonClose = nullptr;
    QPushButton *m_pButtonMinimize = nullptr;
    QPushButton *m_pButtonMenu = nullptr;
    QStackedWidget *m_pStackedMainFunc = nullptr;
    OvStackedWidget *m_pMainStack = nullptr;
    // Bound only by edition windows: the stack of the connect page, the data button.
    QStackedWidget *m_pStackedWidgetConnect = nullptr;
    QPushButton *m_pButtonDataRecord = nullptr;
    QPushButton *m_pButtonShortMessage = nullptr;
    QPushButton *m_pButtonPhonebook = nullptr;
    QPushButton *m_pButtonSettings = nullptr;
    QPushButton *m_pButtonUssd = nullptr;
    QPushButton *m_pButtonStk = nullptr;
    QPushButton *m_pButtonCall = nullptr;
    QPushButton *m_pButtonCallhis = nullptr;
    QPushButton *m_pButtonHome = nullptr;
    QLabel *m_pLabelMainTitle = nullptr;
    QLabel *m_pLabelSignal = nullptr;
    QLabel *m_pLabelRoamStatus = nullptr;
    QLabel *m_pLabelOperator = nullptr;
    QPushButton *m_pButtonMissedCallSign = nullptr;
    QAction *m_pActLog = nullptr;
    QAction *m_pActHelp = nullptr;
    QAction *m_pActDiagnose = nullptr;
    // Sizes of a function button under the mouse and without it.
    QSize m_BtnMouseInSize{70, 70};
    QSize m_BtnMouseOutSize{41, 41};
    // Hover zoom of the function buttons (BasicConfig/isZoomMainFucButton).
    bool m_ZoomMainFucButton = true;
    int m_CurFormId = -1;
    int m_PreFormId = -1;

private:
    // The hover zoom: the buttons watched, their centres taken at the first show, and
    // the zoom of one watched button on enter or leave.
    void watchZoomButtons();
    void recordZoomCentres();
    void zoomOnHover(QObject *watched, bool entered);
    // Applies PublicConfig/MainWindowWidth and MainWindowHeight as the window's
    // maximum size when both are whole numbers above 0.
    void applyMaximumSize();
    // Shows what the window reads of the services: missed calls, unread messages,
    // network, device, connection and the reset entry.
    void showServicesState();
    // How a SIM code dialog ended; a superseded one (the SIM moved on or the modem
    // went while it was open) sends nothing.
    enum SimDialogEnd { SimDialogAccepted, SimDialogCancelled, SimDialogSuperseded };
    // One SIM code dialog at a time: runs the dialog for the step unless the SIM has
    // moved on.
    SimDialogEnd runSimDialog(OvFormBase *dialog, int step);
    // Closes the open SIM code dialog as if cancelled.
    void closeActiveSimDialog();
    // Brings the open dialog of the same step up to date with the SIM read-bean.
    void refreshActiveSimDialog();
    // The SIM read-bean's start state.
    static int currentSimStep();
    void bindFunctionButton(const char *name, void (OvFormMain::*slot)());
    void switchPage(const char *titleId, int formId);

    QLabel *m_pLabelDatacardStatus = nullptr;
    QLabel *m_pLabelSimStatus = nullptr;
    QLabel *m_pLabelDataStatus = nullptr;
    QLabel *m_pLabelNetworkType = nullptr;
    QLabel *m_pLabelSpn = nullptr;
    QWidget *m_pWidgetTitleBar = nullptr;
    QPushButton *m_pButtonV4V6Info = nullptr;
    QPushButton *m_pButtonNewSmsSign = nullptr;
    QPushButton *m_pButtonUnreadSmsCount = nullptr;
    QPushButton *m_pButtonUnreadCallCount = nullptr;
    QPushButton *m_pButtonCallingSign = nullptr;

    QMenu *m_pMainMenu = nullptr;
    QMenu *m_pLanguageMenu = nullptr;
    QAction *m_pActAirplaneMode = nullptr;
    QAction *m_pActManualUpdate = nullptr;
    QAction *m_pActQuickStartGuide = nullptr;
    QAction *m_pActUserManual = nullptr;
    QAction *m_pActResetDefaultSettings = nullptr;
    // The About entry, last in the menu (MainFunction/MainMenu_MainWindowMenu_About,
    // present unless set to anything but "enabled").
    QAction *m_pActAbout = nullptr;

    QString m_DataStatusTipId = QStringLiteral("Status_Data_Disconnect");
    QString m_DeviceStatusTipId = QStringLiteral("Status_Device_Off");
    QString m_SimStatusTipId = QStringLiteral("Status_Sim_Not_Insert");
    bool m_PinSubmitted = true;
    bool m_ShowNetworkType3G2G = false;
    bool m_ShowNetworkType4G = false;
    bool m_V4Failed = false;
    bool m_SmsPageShown = false;
    int m_ShownSimProblem = 0;
    // Centres of the zoomable buttons in their parents, from the first show.
    QHash<const QWidget *, QPoint> m_BtnCenters;
    // The close went through: the window fades out or the program quits, and a close
    // from the window manager meanwhile asks nothing more.
    bool m_Closing = false;

    // The SIM walk: set while a step is handled (warnings and the dialog run nested
    // event loops); a SIM change meanwhile is remembered and handled when the walk ends.
    bool m_InSimWalk = false;
    bool m_SimStepPending = false;
    QPointer<OvFormBase> m_ActiveSimDialog;
    int m_ActiveSimStep = SimStepNone;
    int m_SimDialogRuns = 0;
};

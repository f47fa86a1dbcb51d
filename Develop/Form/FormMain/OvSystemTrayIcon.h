#pragma once
// The icon in the desktop's notification area: a picture and a tooltip for the state
// of the modem and of the data connection (with the rates while connected, when so
// configured), a blink while a new message waits, the main window restored on a
// double-click, and a small menu whose commands the main window carries out.
#include "OvConnectionTypes.h"
#include "OvTrayWindowCopies.h"

#include <QIcon>
#include <QSystemTrayIcon>

#include <array>

class OvFormMain;
class QAction;
class QMenu;

// The states the icon can show; each has its picture and its tooltip wording.
enum TrayIconStatus {
    TrayIconStatus_Undefined = 0,
    TrayIconStatus_NoDevice = 1,
    TrayIconStatus_DeviceInit = 2,
    TrayIconStatus_DeviceOnline = 3,
    TrayIconStatus_DeviceReady = 4,
    TrayIconStatus_NoSim = 5,
    TrayIconStatus_SimFailed = 6,
    TrayIconStatus_SimInvalid = 7,
    TrayIconStatus_NoSignal = 8,
    TrayIconStatus_LimitService = 9,
    TrayIconStatus_DataDisconnect = 10,
    TrayIconStatus_DataConnecting = 11,
    TrayIconStatus_DataConnected = 12,
    TrayIconStatus_DataDisconnecting = 13,
    TrayIconStatus_DataFailed = 14,
    TrayIconStatus_NewSms = 15,
};

class OvSystemTrayIcon : public QSystemTrayIcon {
    Q_OBJECT
public:
    explicit OvSystemTrayIcon(QObject *parent = nullptr);
    ~OvSystemTrayIcon() override;

    // Texts of the menu commands from their wording ids again.
    virtual void translateFormCtrl();
    // Enables or disables the reset-factory command.
    void setActionStatus(bool enabled);
    // Shows the status: picture and tooltip, or only the tooltip while a new message
    // blinks.
    void setSystemTrayIconStatus(TrayIconStatus status);
    // Stops the blink and shows the device-ready look.
    void setTrayIconDeviceReady();
    virtual QString getDataRateText(quint64 bitsPerSecond);

    // The picture file and the tooltip wording id of a status; empty outside 0 to 15.
    static QString pictureName(int status);
    static QString tooltipWordingId(int status);

    // For the tests and the test hook: what the icon shows and holds.
    TrayIconStatus currentStatus() const { return m_Status; }
    QString currentPictureName() const { return m_PictureName; }
    bool isBlinking() const { return m_BlinkTimerId != 0; }
    QMenu *trayMenu() const { return m_TrayMenu; }
    QMenu *languageMenu() const { return m_LanguageMenu; }
    QAction *resetFactoryAction() const { return m_ResetFactoryAction; }
    QAction *exitAction() const { return m_ExitAction; }
    // The blink interval, 500 ms; tests make it shorter.
    static void setBlinkInterval(int ms);
    // Every main window built from now on gets its tray icon (once per process).
    static void installOnMainWindows();
    // The tray icon of a main window, or null.
    static OvSystemTrayIcon *of(const OvFormMain *main);

public slots:
    virtual void slotMessageClicked();
    virtual void slotIconActivated(QSystemTrayIcon::ActivationReason reason);
    virtual void slotDeviceStatusChanged();
    virtual void slotSimCardStatusChanged();
    virtual void slotNewSms();
    virtual void slotNetworkStatusChanged();
    virtual void slotConnectStatusChanged(DATA_CONNECT_STATE state);
    virtual void slotShowAppHelp();
    virtual void slotQuitApp();
    virtual void slotMaximizeMainWindow();
    virtual void slotDiagnoseForm();
    virtual void slotConnectFailed();
    virtual void slotClickLanMenu(QAction *action);
    virtual void slotLanMenuWillShow();
    virtual void slotShowAboutForm();
    virtual void slotResetFactorySettings();
    virtual void sloVoiceStatusChanged();
    virtual void slotManualUpdate();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void createContextMenu();
    void createLanguageChangeMenu();
    void bindServiceSignal();
    QString connectedTooltip();
    void showPicture(int status);
    // A blink tick's picture: from its copy on the X server once Qt has painted it.
    void showBlinkPicture(int status);
    void stopBlinkTimer();
    void restoreMainWindow(OvFormMain *main);
    // Calls the main window's slot of that name, when the window and the slot exist.
    bool callMainWindow(const char *slot, QGenericArgument argument = QGenericArgument());

    QMenu *m_TrayMenu = nullptr;
    QMenu *m_LanguageMenu = nullptr;
    bool m_LanguageMenuWanted = false;  // the configuration shows the language entries
    QAction *m_OpenAction = nullptr;
    QAction *m_DiagnoseAction = nullptr;
    QAction *m_HelpAction = nullptr;
    QAction *m_AboutAction = nullptr;
    QAction *m_ResetFactoryAction = nullptr;
    QAction *m_UpdateAction = nullptr;
    QAction *m_ExitAction = nullptr;
    int m_BlinkTimerId = 0;
    bool m_BlinkShowsNewSms = false;
    bool m_UnreadInTray = false;
    bool m_Leaving = false;  // the program is quitting: the icon stays out of the tray
    bool m_SupportHttpSms = false;
    QString m_DownloadRateText;
    QString m_UploadRateText;
    QString m_DurationText;
    QString m_RateTooltip;
    TrayIconStatus m_Status = TrayIconStatus_Undefined;
    QString m_PictureName;
    std::array<QIcon, TrayIconStatus_NewSms + 1> m_Pictures;  // by status, read on first use
    OvTrayWindowCopies m_BlinkCopies;
};

/*
 * Turns the read-beans' states into the tray icon's picture and tooltip, and passes menu commands
 * on to the main window. A bean's signal enters a slot, which picks a status for
 * setSystemTrayIconStatus; the picture follows through showPicture unless a new message waits,
 * when the blink timer draws instead. Commands such as help and about go through callMainWindow,
 * which looks up the window's slot by name and reports whether it could be called.
 * installOnMainWindows registers the build hook that makes the icon as a child of the main window.
 */
#include "OvSystemTrayIcon.h"

#include "FormMain/OvFormMain.h"
#include "OvDataTransformTool.h"
#include "OvConfigValue.h"
#include "OvLanguageTool.h"
#include "OvMainUi.h"
#include "OvPictureTool.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvServiceSmsInterface.h"
#include "OvServiceSystemSettingBeanForUiRead.h"
#include "OvServiceSystemSettingInterface.h"
#include "OvServiceVoiceBeanForUiRead.h"
#include "OvTopFormManager.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QTimerEvent>

#include <array>

namespace {

// One row of the table below: a picture's file name and the id of a wording, not the wording
// itself.
struct StatusLook {
    const char *picture;
    const char *tooltip;
};

// Picture (skin folder) and tooltip wording of each status, by status number.
constexpr std::array<StatusLook, 16> kTrayLooks = {{
    {"trayicon_nodevice.svg", "TrayIcon_NoDevice_Tip"},
    {"trayicon_nodevice.svg", "TrayIcon_NoDevice_Tip"},
    {"trayicon_deviceInit.svg", "TrayIcon_DeviceInit_Tip"},
    {"trayicon_deviceon.svg", "TrayIcon_DeviceOnline_Tip"},
    {"trayicon_deviceready.svg", "TrayIcon_DeviceReady_Tip"},
    {"trayicon_nosim.svg", "TrayIcon_NoSim_Tip"},
    {"trayicon_nosim.svg", "TrayIcon_SIMFailed_Tip"},
    {"trayicon_siminvalid.svg", "TrayIcon_SimInvalid_Tip"},
    {"trayicon_nosignal.svg", "TrayIcon_NoSignal_Tip"},
    {"trayicon_nosignal.svg", "TrayIcon_LimitService_Tip"},
    {"trayicon_disconnect.svg", "TrayIcon_DataDisconnect_Tip"},
    {"trayicon_connecting.svg", "TrayIcon_DataConnecting_Tip"},
    {"trayicon_connected.svg", "TrayIcon_DataConnected_Tip"},
    {"trayicon_disconnecting.svg", "TrayIcon_DataDisconnecting_Tip"},
    {"trayicon_connectfailed.svg", "TrayIcon_DataFailed_Tip"},
    {"trayicon_newsms.svg", "TrayIcon_NewSms_Tip"},
}};

// The status is the row index, so the rows must keep the enum's order. The check catches a status
// put in before NewSms without a row, but not two rows swapped. With 16 rows,
// TrayIconStatus_NewSms is 15.
static_assert(kTrayLooks.size() == TrayIconStatus_NewSms + 1);

// In milliseconds, shared by all tray icons and read when a blink timer starts.
int g_BlinkInterval = 500;

const QString kEnabled = QStringLiteral("enabled");

// An empty id, which tooltipWordingId gives for a status outside the table, yields an empty text
// without asking the language tool.
QString wording(const QString &id)
{
    return id.isEmpty() ? QString() : OvLanguageTool::GetInstance()->GetWording(id);
}

// The cast is unchecked: Bean must be the class, or a base class, of the bean kept under this id.
// Callers that need only signalStatusChanged ask for OvServiceBeanBase.
template <class Bean>
Bean *readBean(ServiceModuleId id)
{
    return static_cast<Bean *>(OvServiceManager::GetReadBean(id));
}

OvServiceSmsBeanForUiRead *smsBean()
{
    return readBean<OvServiceSmsBeanForUiRead>(ServiceSms);
}

// Null when there is no main form or it is of another class, so callers test the result.
OvFormMain *systemTrayIconMainWindow()
{
    return qobject_cast<OvFormMain *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::Main));
}

} // namespace

// The order matters. The two settings are read before the signals are bound, because one of them
// chooses the SMS signal. The menu exists before setActionStatus, which does nothing without its
// action. The last call picks up a device status reached before the signals were connected.
OvSystemTrayIcon::OvSystemTrayIcon(QObject *parent)
    : QSystemTrayIcon(parent)
    , m_TrayMenu(new QMenu)
{
    setObjectName(QStringLiteral("systemTrayIcon"));
    m_TrayMenu->setObjectName(QStringLiteral("menuTray"));
    setSystemTrayIconStatus(TrayIconStatus_NoDevice);
    m_SupportHttpSms = OvConfig::isOn({OvConfigSection::Public, QStringLiteral("IsSupportHttpSms")});
    m_UnreadInTray = OvConfig::isOn({OvConfigSection::Public, QStringLiteral("isSomeSmsUnreadInTray")});
    createContextMenu();
    setActionStatus(false);
    bindServiceSignal();
    connect(this, &QSystemTrayIcon::messageClicked, this, &OvSystemTrayIcon::slotMessageClicked);
    connect(this, &QSystemTrayIcon::activated, this, &OvSystemTrayIcon::slotIconActivated);
    slotDeviceStatusChanged();
}

OvSystemTrayIcon::~OvSystemTrayIcon()
{
    stopBlinkTimer();
    // The menu is a widget and cannot have this non-widget object as its parent, and
    // setContextMenu does not take ownership, so it is deleted by hand. The language menu is its
    // child and goes with it.
    delete m_TrayMenu;
}

void OvSystemTrayIcon::installOnMainWindows()
{
    // A second call would add a second hook, and with it a second icon for the same window.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    OvFormMain::AddBuildHook([](OvFormMain &main) {
        // The window owns the icon, which is also how of() finds it again among the direct
        // children.
        auto *tray = new OvSystemTrayIcon(&main);
        connect(&main, &OvFormMain::signalTranslated, tray, &OvSystemTrayIcon::translateFormCtrl);
        connect(&main, &OvFormMain::signalMainButtonStatusChanged, tray, &OvSystemTrayIcon::setActionStatus);
        connect(&main, &OvFormMain::signalSimFailedTip, tray, &QSystemTrayIcon::setToolTip);
        // The quit can come before the delayed docking below has run. The flag keeps that step
        // from showing the icon again after it was hidden here.
        connect(&main, &OvFormMain::signalAboutToQuit, tray, [tray] {
            tray->m_Leaving = true;
            tray->hide();
        });
        // The icon joins the tray just after the window's first paint when the start
        // opens a window: docking asks the display (and the session bus) for the tray's
        // host, which the window need not wait for. A start minimized docks it at once.
        OvMainUi::RunAfterFirstPaintOrNow(tray, [tray] {
            if (!tray->m_Leaving)
                tray->setVisible(true);
        });
    });
}

OvSystemTrayIcon *OvSystemTrayIcon::of(const OvFormMain *main)
{
    return main ? main->findChild<OvSystemTrayIcon *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// Zero and negative values fall back to 500 ms. A blink that is already running keeps its old
// interval until the timer is started again.
void OvSystemTrayIcon::setBlinkInterval(int ms)
{
    g_BlinkInterval = ms > 0 ? ms : 500;
}

// Out-of-range numbers give an empty name, which showPicture takes as "no icon": 12 gives
// trayicon_connected.svg, 16 gives nothing.
QString OvSystemTrayIcon::pictureName(int status)
{
    if (status < 0 || status >= static_cast<int>(kTrayLooks.size()))
        return {};
    return QLatin1String(kTrayLooks.at(static_cast<std::size_t>(status)).picture);
}

QString OvSystemTrayIcon::tooltipWordingId(int status)
{
    if (status < 0 || status >= static_cast<int>(kTrayLooks.size()))
        return {};
    return QLatin1String(kTrayLooks.at(static_cast<std::size_t>(status)).tooltip);
}

// Runs once, from the constructor; a second run would connect each slot twice.
void OvSystemTrayIcon::bindServiceSignal()
{
    connect(readBean<OvServiceBeanBase>(ServiceMain), &OvServiceBeanBase::signalStatusChanged, this,
            &OvSystemTrayIcon::slotDeviceStatusChanged);
    connect(readBean<OvServiceBeanBase>(ServiceSimCard), &OvServiceBeanBase::signalStatusChanged, this,
            &OvSystemTrayIcon::slotSimCardStatusChanged);
    OvServiceSmsBeanForUiRead *sms = smsBean();
    // Only one of the two SMS signals is connected, so slotNewSms has a single source in either
    // mode.
    if (m_SupportHttpSms)
        connect(sms, &OvServiceSmsBeanForUiRead::signalSmsPlayNewSMSAlert, this, &OvSystemTrayIcon::slotNewSms);
    else
        connect(sms, &OvServiceSmsBeanForUiRead::signalSmsPlayNewSMS, this, &OvSystemTrayIcon::slotNewSms);
    connect(readBean<OvServiceBeanBase>(ServiceNetwork), &OvServiceBeanBase::signalStatusChanged, this,
            &OvSystemTrayIcon::slotNetworkStatusChanged);
    auto *connectBean = readBean<OvServiceConnectBeanForUiRead>(ServiceConnect);
    connect(connectBean, &OvServiceConnectBeanForUiRead::signalConnectStatusChanged, this,
            &OvSystemTrayIcon::slotConnectStatusChanged);
    connect(connectBean, &OvServiceConnectBeanForUiRead::signalConnectFailed, this,
            &OvSystemTrayIcon::slotConnectFailed);
    connect(readBean<OvServiceBeanBase>(ServiceVoice), &OvServiceBeanBase::signalStatusChanged, this,
            &OvSystemTrayIcon::sloVoiceStatusChanged);
    connect(readBean<OvServiceSystemSettingBeanForUiRead>(ServiceSystemSetting),
            &OvServiceSystemSettingBeanForUiRead::signalLanguageInitFinished, this,
            &OvSystemTrayIcon::createLanguageChangeMenu);
}

// ---- menu

void OvSystemTrayIcon::createContextMenu()
{
    // Every action is made and owned by the tray icon, even if the settings keep it out of the
    // menu. Translation and enabling can therefore treat them all alike.
    const auto makeAction = [this](QAction *&action, const char *name, void (OvSystemTrayIcon::*slot)()) {
        action = new QAction(this);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, slot);
    };
    makeAction(m_OpenAction, "actionTrayOpen", &OvSystemTrayIcon::slotMaximizeMainWindow);
    makeAction(m_DiagnoseAction, "actionTrayDiagnose", &OvSystemTrayIcon::slotDiagnoseForm);
    makeAction(m_HelpAction, "actionTrayHelp", &OvSystemTrayIcon::slotShowAppHelp);
    makeAction(m_AboutAction, "actionTrayAbout", &OvSystemTrayIcon::slotShowAboutForm);
    makeAction(m_ResetFactoryAction, "actionTrayResetFactory", &OvSystemTrayIcon::slotResetFactorySettings);
    makeAction(m_UpdateAction, "actionTrayUpdate", &OvSystemTrayIcon::slotManualUpdate);
    makeAction(m_ExitAction, "actionTrayExit", &OvSystemTrayIcon::slotQuitApp);
    translateFormCtrl();

    // The default is written as a word and handed on as a bool: "enabled" becomes true, any other
    // word false. Help and exit have true as their default, the other entries false.
    const auto enabled = [](const char *section, const char *key, const char *defaultValue) {
        return OvConfig::isEnabled({QLatin1String(section), QLatin1String(key)}, QLatin1String(defaultValue) == kEnabled);
    };
    // Must be set before createLanguageChangeMenu, which returns at once while it is false.
    m_LanguageMenuWanted = enabled("TrayIconFunction", "TrayIcon_TrayMenu_Language", "disabled");
    // The window's own entry first: the menu is where a user looks for it.
    m_TrayMenu->addAction(m_OpenAction);
    // The language menu is placed by position, so the open entry and this separator must stay the
    // first two items.
    m_TrayMenu->addSeparator();
    createLanguageChangeMenu();
    if (enabled("TrayIconFunction", "TrayIcon_TrayMenu_Diagnose", "disabled"))
        m_TrayMenu->addAction(m_DiagnoseAction);
    if (enabled("MainFunction", "MainMenu_MainWindowMenu_Help", "enabled"))
        m_TrayMenu->addAction(m_HelpAction);
    if (enabled("TrayIconFunction", "TrayIcon_TrayMenu_About", "disabled"))
        m_TrayMenu->addAction(m_AboutAction);
    if (enabled("TrayIconFunction", "TrayIcon_TrayMenu_ResetFactory", "disabled"))
        m_TrayMenu->addAction(m_ResetFactoryAction);
    if (enabled("TrayIconFunction", "TrayIcon_TrayMenu_Update", "disabled"))
        m_TrayMenu->addAction(m_UpdateAction);
    if (enabled("TrayIconFunction", "TrayIcon_TrayMenu_Exit", "enabled"))
        m_TrayMenu->addAction(m_ExitAction);
    setContextMenu(m_TrayMenu);
}

// The language entries head the menu when there is more than one language. The list
// may be read after the menu is made (the settings service starts after the window's
// first paint): the entries are made again each time it is read.
void OvSystemTrayIcon::createLanguageChangeMenu()
{
    auto *settings = readBean<OvServiceSystemSettingBeanForUiRead>(ServiceSystemSetting);
    if (!m_LanguageMenuWanted || settings->m_LanguageList.size() < 2)
        return;
    // The submenu is kept and only emptied, so its place in the tray menu and its two connections
    // are not made twice. clear() also deletes the old entries, which the submenu owns.
    if (m_LanguageMenu) {
        m_LanguageMenu->clear();
    } else {
        // Position 2 is counted at the time of the call. During createContextMenu only two items
        // exist, value(2) is null and the submenu is appended; when the list arrives later, it
        // goes in before the first entry that follows the separator.
        m_LanguageMenu = new QMenu(wording(QStringLiteral("MainMenu_Lan_Str")), m_TrayMenu);
        m_LanguageMenu->setObjectName(QStringLiteral("menuTrayLanguage"));
        // After the window's own entry and its separator.
        m_TrayMenu->insertMenu(m_TrayMenu->actions().value(2), m_LanguageMenu);
        connect(m_LanguageMenu, &QMenu::triggered, this, &OvSystemTrayIcon::slotClickLanMenu);
        connect(m_LanguageMenu, &QMenu::aboutToShow, this, &OvSystemTrayIcon::slotLanMenuWillShow);
    }
    const QString current = settings->getDefaultLanguage();
    for (const KeyValueStruct &language : std::as_const(settings->m_LanguageList)) {
        QAction *action = m_LanguageMenu->addAction(language.value);
        action->setCheckable(true);
        // The entry carries the language key, which slotClickLanMenu passes on when the tray has
        // to change the language itself; the visible text is only for the user.
        action->setData(language.key);
        action->setChecked(language.key == current);
    }
}

// Runs while the menu is made and again on each signalTranslated of the main window. The language
// submenu's title is not set here but when that submenu is created.
void OvSystemTrayIcon::translateFormCtrl()
{
    const auto setText = [](QAction *action, const char *id) {
        if (action)
            action->setText(wording(QLatin1String(id)));
    };
    setText(m_OpenAction, "TrayIcon_Open_Str");
    setText(m_DiagnoseAction, "MainMenu_Diagnose_Str");
    setText(m_HelpAction, "TrayIcon_Help_Str");
    setText(m_AboutAction, "TrayIcon_About_Str");
    setText(m_ResetFactoryAction, "TrayIcon_ResetFactory_Str");
    setText(m_UpdateAction, "TrayIcon_Update_Str");
    setText(m_ExitAction, "TrayIcon_Exit_Str");
    // The blink sets its tooltip once: a new language gives it again.
    if (m_Status == TrayIconStatus_NewSms)
        setSystemTrayIconStatus(TrayIconStatus_NewSms);
}

// Governs only the factory reset entry. Several slots call it with a condition of their own and
// the latest call decides; the conditions are not combined.
void OvSystemTrayIcon::setActionStatus(bool enabled)
{
    if (m_ResetFactoryAction)
        m_ResetFactoryAction->setEnabled(enabled);
}

// ---- status

// Each status's picture is read from the skin the first time it is shown and kept:
// the new-message blink swaps two of them twice a second, and a tick neither looks
// files up nor makes a new icon.
void OvSystemTrayIcon::showPicture(int status)
{
    // The name is kept even when the icon does not change, so it tells which picture is meant to
    // be shown.
    m_PictureName = pictureName(status);
    if (m_PictureName.isEmpty()) {
        setIcon(QIcon());
        return;
    }
    // A name that is not empty proves that the status lies within the table, so it can serve as
    // the index here.
    QIcon &picture = m_Pictures.at(static_cast<std::size_t>(status));
    if (picture.isNull())
        picture = QIcon(OvPictureTool::GetFilePixmap(m_PictureName));
    // Setting the same icon again would make the platform redraw the tray for nothing; equal cache
    // keys mean the same icon.
    if (picture.cacheKey() != icon().cacheKey())
        setIcon(picture);
}

// Records the status and its tooltip at once, but the picture only when no new message waits. If a
// connection is made during the blink, the tooltip changes to the connected one and the picture
// stays with the blink; the next tick then puts NewSms back as the status.
void OvSystemTrayIcon::setSystemTrayIconStatus(TrayIconStatus status)
{
    m_Status = status;
    const QString tip = status == TrayIconStatus_DataConnected ? connectedTooltip() : wording(tooltipWordingId(status));
    // While a new message waits the blink owns the picture.
    if (!smsBean()->m_HasNewSms)
        showPicture(status);
    // Compared with the tooltip actually shown, not with the last one set here, because
    // signalSimFailedTip writes to setToolTip directly.
    if (tip != toolTip())
        setToolTip(tip);
}

QString OvSystemTrayIcon::getDataRateText(quint64 bitsPerSecond)
{
    return OvDataTransformTool::getDataRateText(bitsPerSecond, 2);
}

QString OvSystemTrayIcon::connectedTooltip()
{
    // Only a number other than 0 turns the rates on; "enabled" reads as 0.
    if (!OvConfig::isOn({QStringLiteral("TrayIconFunction"), QStringLiteral("TrayIcon_Connected_RateShow")}))
        return wording(QStringLiteral("TrayIcon_DataConnected_Tip"));
    // The read-bean holds the rates in bit/s, as every page shows them.
    const ConnectionDataItem &info = readBean<OvServiceConnectBeanForUiRead>(ServiceConnect)->m_ConnectionInfo;
    // The figures are read at the moment of the call, so the tooltip is as fresh as the last
    // setSystemTrayIconStatus with DataConnected. It has three lines: upload, download and
    // duration.
    m_DownloadRateText = getDataRateText(info.m_RxRate);
    m_UploadRateText = getDataRateText(info.m_TxRate);
    m_DurationText = OvDataTransformTool::getDurationText(info.m_DurationInMS, 2, QLatin1Char('0'));
    m_RateTooltip = wording(QStringLiteral("TrayIcon_UploadRate_Tip")) + m_UploadRateText + QLatin1Char('\n') +
                    wording(QStringLiteral("TrayIcon_DownloadRate_Tip")) + m_DownloadRateText + QLatin1Char('\n') +
                    wording(QStringLiteral("TrayIcon_ConnectDuration_Tip")) + m_DurationText;
    return m_RateTooltip;
}

// The SIM status comes first and the device status counts only while it is 0. With SIM status 2
// and device status 2 the icon shows SimInvalid, not DeviceOnline.
void OvSystemTrayIcon::slotDeviceStatusChanged()
{
    const auto *main = readBean<OvServiceMainBeanForUiRead>(ServiceMain);
    if (main->m_SimStatus != 0) {
        switch (main->m_SimStatus) {
        case 1:
            setSystemTrayIconStatus(TrayIconStatus_NoSim);
            break;
        case 2:
            setSystemTrayIconStatus(TrayIconStatus_SimInvalid);
            break;
        case 3:
            setSystemTrayIconStatus(TrayIconStatus_SimFailed);
            break;
        // An unlisted SIM status leaves the icon as it is, and the return below still keeps the
        // device status from being looked at.
        default:
            break;
        }
        return;
    }
    switch (main->m_DeviceStatus) {
    case 0:
    case 5:
        setSystemTrayIconStatus(TrayIconStatus_NoDevice);
        break;
    case 1:
        setSystemTrayIconStatus(TrayIconStatus_DeviceInit);
        break;
    case 2:
        setSystemTrayIconStatus(TrayIconStatus_DeviceOnline);
        break;
    case 4:
        setSystemTrayIconStatus(TrayIconStatus_SimFailed);
        break;
    default:
        // Started: the network and connection rules take over.
        break;
    }
}

// Without valid network data the present icon stays. A service type below 2 shows NoSignal
// whatever the connection does; from 2 on the connection state decides.
void OvSystemTrayIcon::slotNetworkStatusChanged()
{
    const auto *network = readBean<OvServiceNetworkBeanForUiRead>(ServiceNetwork);
    if (!network->m_IsInfoValid)
        return;
    if (network->m_ServiceType < 2) {
        setSystemTrayIconStatus(TrayIconStatus_NoSignal);
        return;
    }
    switch (readBean<OvServiceConnectBeanForUiRead>(ServiceConnect)->m_ConnectState) {
    case CONNECT_STATE_DISCONNECTED:
        setSystemTrayIconStatus(TrayIconStatus_DeviceReady);
        break;
    case CONNECT_STATE_CONNECTED:
        setSystemTrayIconStatus(TrayIconStatus_DataConnected);
        break;
    // The states in between, connecting and disconnecting, are shown by slotConnectStatusChanged,
    // so a network update does not overwrite them.
    default:
        break;
    }
}

void OvSystemTrayIcon::slotConnectStatusChanged(DATA_CONNECT_STATE state)
{
    switch (state) {
    case CONNECT_STATE_DISCONNECTED:
        setSystemTrayIconStatus(TrayIconStatus_DeviceReady);
        break;
    case CONNECT_STATE_CONNECTED:
        setSystemTrayIconStatus(TrayIconStatus_DataConnected);
        break;
    case CONNECT_STATE_CONNECTING:
        setSystemTrayIconStatus(TrayIconStatus_DataConnecting);
        break;
    case CONNECT_STATE_DISCONNECTING:
        setSystemTrayIconStatus(TrayIconStatus_DataDisconnecting);
        break;
    default:
        break;
    }
    // Factory reset is offered only while disconnected: connecting, connected and disconnecting
    // all turn it off, and so does an unlisted state.
    setActionStatus(state == CONNECT_STATE_DISCONNECTED);
}

// Only start step 5 enables the reset entry; any other step, lower or higher, disables it.
void OvSystemTrayIcon::slotSimCardStatusChanged()
{
    setActionStatus(readBean<OvServiceSimCardBeanForUiRead>(ServiceSimCard)->m_SimStartStep == 5);
}

void OvSystemTrayIcon::slotConnectFailed()
{
    // The connecting state had disabled the reset entry; a failed attempt gives it back without
    // waiting for a disconnected state.
    setActionStatus(true);
}

// The reset entry is open only while the call state is 0.
void OvSystemTrayIcon::sloVoiceStatusChanged()
{
    setActionStatus(readBean<OvServiceVoiceBeanForUiRead>(ServiceVoice)->m_CallState == 0);
}

// ---- blinking

void OvSystemTrayIcon::stopBlinkTimer()
{
    if (m_BlinkTimerId != 0)
        killTimer(m_BlinkTimerId);
    // Zero stands for "no timer" in slotNewSms and timerEvent, so it must be put back whenever the
    // timer is killed.
    m_BlinkTimerId = 0;
    m_BlinkCopies.reset();
}

void OvSystemTrayIcon::slotNewSms()
{
    if (!smsBean()->m_HasNewSms)
        return;
    // With the unread mode on, a running blink goes on undisturbed when another message comes.
    // Otherwise each new message restarts the timer, and the next tick is a full interval away.
    if (m_UnreadInTray) {
        if (m_BlinkTimerId == 0)
            m_BlinkTimerId = startTimer(g_BlinkInterval);
        return;
    }
    stopBlinkTimer();
    m_BlinkTimerId = startTimer(g_BlinkInterval);
}

void OvSystemTrayIcon::timerEvent(QTimerEvent *event)
{
    // Ticks of other timers belong to the base class. The test for 0 keeps a stopped blink from
    // matching.
    if (event->timerId() != m_BlinkTimerId || m_BlinkTimerId == 0) {
        QSystemTrayIcon::timerEvent(event);
        return;
    }
    OvServiceSmsBeanForUiRead *sms = smsBean();
    // The two modes end differently. The unread mode has the SMS service load the unread messages
    // on every tick and blinks until that list is empty; the other mode blinks until m_HasNewSms
    // is cleared.
    if (m_UnreadInTray) {
        if (auto *service =
                qobject_cast<OvServiceSmsInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceSms)))
            service->loadUnreadSmsMeSimList();
        if (sms->m_UnreadSmsList.isEmpty()) {
            stopBlinkTimer();
            // Calls showPicture directly, since setSystemTrayIconStatus would leave the picture
            // alone if m_HasNewSms were still set.
            showPicture(TrayIconStatus_DeviceReady);
            return;
        }
    } else if (!sms->m_HasNewSms) {
        stopBlinkTimer();
        return;
    }
    // The status once, not every tick: a tick only swaps the picture.
    if (m_Status != TrayIconStatus_NewSms)
        setSystemTrayIconStatus(TrayIconStatus_NewSms);
    // The flag names the picture for this tick and is turned over for the next. Starting from
    // false, the ticks show DeviceReady, NewSms, DeviceReady and so on.
    showBlinkPicture(m_BlinkShowsNewSms ? TrayIconStatus_NewSms : TrayIconStatus_DeviceReady);
    m_BlinkShowsNewSms = !m_BlinkShowsNewSms;
}

void OvSystemTrayIcon::showBlinkPicture(int status)
{
    // Slot 0 is the new-message picture, slot 1 the ready one. When m_BlinkCopies reports success,
    // only the picture's name is left to record; otherwise the normal way through showPicture sets
    // the icon.
    if (m_BlinkCopies.show(status == TrayIconStatus_NewSms ? 0 : 1)) {
        m_PictureName = pictureName(status);
        return;
    }
    showPicture(status);
}

// Ends the blink even while m_HasNewSms is still set. In that case the status call changes only
// the tooltip, which is why the picture is set separately after it. Clearing the flag makes a
// later blink begin with the ready picture.
void OvSystemTrayIcon::setTrayIconDeviceReady()
{
    stopBlinkTimer();
    setSystemTrayIconStatus(TrayIconStatus_DeviceReady);
    showPicture(TrayIconStatus_DeviceReady);
    m_BlinkShowsNewSms = false;
}

// ---- commands, carried out by the main window

bool OvSystemTrayIcon::callMainWindow(const char *slot, QGenericArgument argument)
{
    // False means that there is no main window, that it has no such slot or that the call failed,
    // and lets a caller fall back on its own way. True says only that the slot ran, not what came
    // of it.
    OvFormMain *main = systemTrayIconMainWindow();
    if (!main)
        return false;
    // The lookup needs the full normalised signature: "slotClickLanMenu" with a QAction * argument
    // becomes "slotClickLanMenu(QAction*)", and a call without an argument gets "()".
    const QByteArray signature = QMetaObject::normalizedSignature(
        argument.name() ? QByteArray(slot) + '(' + argument.name() + ')' : QByteArray(slot) + "()");
    // Checked first because invokeMethod prints a warning when the method does not exist.
    if (main->metaObject()->indexOfMethod(signature.constData()) < 0)
        return false;
    // The direct call finishes before this returns, so a pointer argument need only live as long
    // as the call.
    return QMetaObject::invokeMethod(main, slot, Qt::DirectConnection, argument);
}

void OvSystemTrayIcon::slotMessageClicked() {}

void OvSystemTrayIcon::slotIconActivated(QSystemTrayIcon::ActivationReason reason)
{
    // A click, as a double click, brings the window back (the menu is the right button's).
    if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger)
        slotMaximizeMainWindow();
}

void OvSystemTrayIcon::restoreMainWindow(OvFormMain *main)
{
    // A hidden window may still carry the minimised state. Setting the state to active replaces
    // it, so show() opens the window and not just its taskbar entry.
    if (main->isHidden()) {
        main->setWindowState(Qt::WindowActive);
        main->show();
        return;
    }
    if (main->isMinimized())
        main->showNormal();
    // Also reached when the window is already open but behind others, to bring it to the front.
    main->activateWindow();
}

void OvSystemTrayIcon::slotMaximizeMainWindow()
{
    // A waiting message is opened first, then the window is brought up. With HTTP SMS the tray
    // ends the blink itself here; otherwise the blink runs until timerEvent finds its end
    // condition.
    if (smsBean()->m_HasNewSms) {
        callMainWindow("slotNewReciveSMSClicked");
        if (m_SupportHttpSms)
            setTrayIconDeviceReady();
    }
    if (OvFormMain *main = systemTrayIconMainWindow())
        restoreMainWindow(main);
}

void OvSystemTrayIcon::slotDiagnoseForm()
{
    OvFormMain *main = systemTrayIconMainWindow();
    if (!main)
        return;
    // A hidden window is brought back before the diagnose form is asked for.
    if (main->isHidden())
        restoreMainWindow(main);
    callMainWindow("slotDiagnoseForm");
}

void OvSystemTrayIcon::slotShowAppHelp()
{
    callMainWindow("slotHelpButtonClicked");
}

void OvSystemTrayIcon::slotQuitApp()
{
    // slotCloseMainForm asks the forms and then the user. If the user declines, the call still
    // counts as made, so the question is not put a second time; the lines below take the same two
    // steps when the slot cannot be called.
    if (callMainWindow("slotCloseMainForm"))
        return;
    if (OvFormMain *main = systemTrayIconMainWindow(); main && OvTopFormManager::GetInstance()->QueryFormShouldClose())
        main->closeMainForm(true);
}

void OvSystemTrayIcon::slotShowAboutForm()
{
    callMainWindow("slotShowAbout");
}

void OvSystemTrayIcon::slotResetFactorySettings()
{
    callMainWindow("slotResetDefaultSettings");
}

void OvSystemTrayIcon::slotManualUpdate()
{
    callMainWindow("slotManualUpdate");
}

void OvSystemTrayIcon::slotClickLanMenu(QAction *action)
{
    if (!action || !m_LanguageMenu)
        return;
    // The entries are checkable but in no exclusive group, so the single tick is kept by hand.
    // This also restores the tick when the current language is clicked, which would otherwise have
    // switched it off.
    for (QAction *entry : m_LanguageMenu->actions())
        entry->setChecked(false);
    action->setChecked(true);
    if (callMainWindow("slotClickLanMenu", Q_ARG(QAction *, action)))
        return;
    // Without the main window's menu the language changes here.
    if (auto *settings = qobject_cast<OvServiceSystemSettingInterface *>(
            OvServiceManager::GetInstance()->GetServiceModule(ServiceSystemSetting)))
        settings->setDefaultLanguage(action->data().toString());
}

void OvSystemTrayIcon::slotLanMenuWillShow()
{
    if (!m_LanguageMenu)
        return;
    // Done on aboutToShow, so menuZoom gets the menu before it appears.
    if (OvFormMain *main = systemTrayIconMainWindow())
        main->menuZoom(m_LanguageMenu);
}

/*
 * Fills the home page from the service beans and opens the matching pages of the main window.
 * Every service signal leads to slotRefreshOverview, which reads all values afresh, so no signal
 * has to carry data and their order does not matter. The page buttons do not open forms
 * themselves: they look up the main window's own button and click it, or call one of its slots by
 * name. Most methods first ask hasOverview, which is true only once bindFormCtrlToWidget has found
 * the network name label.
 */
#include "OvFormHome.h"

#include "FormMain/OvFormMain.h"
#include "OvDataTransformTool.h"
#include "OvFormId.h"
#include "OvLanguageTool.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceNetCardBeanForUiRead.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvServiceVoiceBeanForUiRead.h"
#include "OvTopFormManager.h"

#include <QLabel>
#include <QPushButton>

namespace {
// Object-name id of "HomeForm".
constexpr FormNameId kHomeNameId = 2;

// The main window's buttons of the pages the overview opens.
#define HOME_CONNECTION_BUTTONS {"pushButtonInternet", "pushButtonDataRecord"}
#define HOME_MESSAGES_BUTTONS {"pushButtonShortMessage"}
// Order is preference: the call-log button is taken when it is shown, the call button otherwise.
// These lists are macros so that the braces reach the initializer_list parameters directly.
#define HOME_CALLS_BUTTONS {"pushButtonCallhis", "pushButtonCall"}

// Picks the text for a count: 3 gives the counted wording of id, while 0 or less gives the plain
// wording of noneId. Without a language tool the text is empty.
QString homeCountWording(const QString &id, const QString &noneId, int count)
{
    const OvLanguageTool *tool = OvLanguageTool::GetInstance();
    if (!tool)
        return {};
    return count > 0 ? tool->GetCountWording(id, count) : tool->GetWording(noneId);
}
} // namespace

OvFormHome::OvFormHome(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kHomeNameId));
}

void OvFormHome::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormHome"), QStringLiteral("OvFormHome::GenerateFormCtrl load ui file failed"));
}

// A widget the .ui file lacks leaves its pointer null. The network name label decides for the
// whole overview, so a .ui file with an overview must keep that name.
void OvFormHome::bindFormCtrlToWidget()
{
    m_pLabelNetworkName = child<QLabel>("labelNetworkName");
    m_pLabelNetworkDetail = child<QLabel>("labelNetworkDetail");
    m_pLabelConnectionState = child<QLabel>("labelConnectionState");
    m_pLabelConnectionDetail = child<QLabel>("labelConnectionDetail");
    m_pLabelMessagesCount = child<QLabel>("labelMessagesCount");
    m_pLabelCallsCount = child<QLabel>("labelCallsCount");
    m_pButtonConnection = child<QPushButton>("pushButtonHomeConnection");
    m_pButtonMessages = child<QPushButton>("pushButtonHomeMessages");
    m_pButtonCalls = child<QPushButton>("pushButtonHomeCalls");
}

// The handlers read the counts when clicked, not when connected, so the choice between the plain
// page and the new items follows the current state.
void OvFormHome::bindCtrlSlot()
{
    if (m_pButtonConnection)
        connect(m_pButtonConnection, &QPushButton::clicked, this, [this] { openPage(HOME_CONNECTION_BUTTONS, nullptr, false); });
    if (m_pButtonMessages)
        connect(m_pButtonMessages, &QPushButton::clicked, this, [this] {
            openPage(HOME_MESSAGES_BUTTONS, "slotNewReciveSMSClicked", getSmsReadBean()->m_NewSmsCount > 0);
        });
    if (m_pButtonCalls)
        connect(m_pButtonCalls, &QPushButton::clicked, this, [this] {
            const OvServiceVoiceBeanForUiRead *voice = getVoiceReadBean();
            const bool missed = voice && voice->m_UnreadMissedCallCount > 0;
            // With missed calls waiting, the main window's slot decides what is shown, and the
            // call-log step below is skipped.
            openPage(HOME_CALLS_BUTTONS, "slotMissedCallSignClicked", missed);
            // A window without a call-log button keeps the log on its call page.
            QPushButton *calls = mainButton(HOME_CALLS_BUTTONS);
            // For example, with pushButtonCallhis hidden the lookup yields pushButtonCall; its
            // page is open by now, and the call module is then told to switch to the log. The slot
            // is found by name at run time, so renaming it breaks this without a compile error.
            if (!missed && calls && calls->objectName() == QLatin1String("pushButtonCall"))
                if (OvFormBase *module = GetFormManager()->GetOvForm(OvForms::CallModule))
                    QMetaObject::invokeMethod(module, "slotToCallLog");
        });
}

void OvFormHome::bindServiceSignal()
{
    if (!hasOverview())
        return;
    const auto refresh = [this] { slotRefreshOverview(); };
    connect(getNetworkReadBean(), &OvServiceBeanBase::signalStatusChanged, this, refresh);
    connect(getNetCardReadBean(), &OvServiceNetCardBeanForUiRead::signalAirplaneModeSwitched, this, refresh);
    connect(getNetCardReadBean(), &OvServiceNetCardBeanForUiRead::signalDeviceRemoved, this, refresh);
    OvServiceConnectBeanForUiRead *connectBean = getConnectReadBean();
    connect(connectBean, &OvServiceConnectBeanForUiRead::signalConnectStatusChanged, this, refresh);
    // The connection time changes while nobody may be looking, so a hidden page skips the work;
    // showEvent catches up when it appears.
    connect(connectBean, &OvServiceConnectBeanForUiRead::signalConnectTimeChanged, this, [this] {
        if (isVisible())
            slotRefreshOverview();
    });
    OvServiceSmsBeanForUiRead *sms = getSmsReadBean();
    // The loop works only while these signals share one signature, because the braced list needs a
    // single member pointer type.
    for (auto signal : {&OvServiceSmsBeanForUiRead::signalSmsPlayNewSMS, &OvServiceSmsBeanForUiRead::signalSmsUnreadCountChanged,
                        &OvServiceSmsBeanForUiRead::signalSmsCountChanged, &OvServiceSmsBeanForUiRead::signalSmsAllReaded})
        connect(sms, signal, this, refresh);
    // The voice bean may be null, unlike the others used here, so its signals are connected only
    // when it exists.
    if (OvServiceVoiceBeanForUiRead *voice = getVoiceReadBean()) {
        connect(voice, &OvServiceVoiceBeanForUiRead::signalMissedCallCountChanged, this, refresh);
        connect(voice, &OvServiceBeanBase::signalStatusChanged, this, refresh);
    }
}

// A page without the overview keeps its .ui file's texts.
void OvFormHome::translateFormCtrl()
{
    if (!hasOverview())
        return;
    OvFormBase::translateFormCtrl();
    slotRefreshOverview();
}

// translateFormCtrl also fills in the values, so the page has its content before the first signal
// arrives.
void OvFormHome::initFormCtrl()
{
    if (!hasOverview())
        return;
    translateFormCtrl();
    // A page the window does not offer has no button here either.
    SetCtrlVisible(m_pButtonConnection, mainButton(HOME_CONNECTION_BUTTONS) != nullptr);
    SetCtrlVisible(m_pButtonMessages, mainButton(HOME_MESSAGES_BUTTONS) != nullptr);
    SetCtrlVisible(m_pButtonCalls, mainButton(HOME_CALLS_BUTTONS) != nullptr);
}

// Brings the connection time up to date, since its signal is ignored while the page is hidden.
void OvFormHome::showEvent(QShowEvent *event)
{
    OvFormBase::showEvent(event);
    if (hasOverview())
        slotRefreshOverview();
}

// Rewrites all labels on each call and keeps no earlier state, so it may be called at any time and
// as often as needed.
void OvFormHome::slotRefreshOverview()
{
    if (!hasOverview())
        return;
    SetLabelText(m_pLabelNetworkName, OvFormMain::shownNetworkName(*this));
    // The level is clamped to 0..5 to fit the fixed "/5": 7 shows as 5/5 and -1 as 0/5.
    QString detail = QStringLiteral("%1 %2/5").arg(GetWording(QStringLiteral("Main_Signal_Str"))).arg(qBound(0, OvFormMain::shownSignalLevel(), 5));
    // Roaming is mentioned only outside airplane mode, whatever the network bean still reports.
    if (!getNetCardReadBean()->m_IsAirplaneMode && getNetworkReadBean()->isRoamOn())
        detail += QStringLiteral(" · ") + GetWording(QStringLiteral("Home_Roaming_Str"));
    SetLabelText(m_pLabelNetworkDetail, detail);

    const OvServiceConnectBeanForUiRead *connectBean = getConnectReadBean();
    // The starting value also serves every state the switch does not name: those read as
    // disconnected and have no time.
    QString state = QStringLiteral("Internet_Disconnected_Str");
    QString time;
    switch (connectBean->m_ConnectState) {
    case CONNECT_STATE_CONNECTED:
        state = QStringLiteral("Internet_Connected_Str");
        time = GetWording(QStringLiteral("TrayIcon_ConnectDuration_Tip")) +
               OvDataTransformTool::getDurationText(connectBean->m_ConnectionInfo.m_DurationInMS);
        break;
    case CONNECT_STATE_CONNECTING: state = QStringLiteral("Internet_Connecting_Str"); break;
    default: break;
    }
    SetLabelText(m_pLabelConnectionState, GetWording(state));
    SetLabelText(m_pLabelConnectionDetail, time);
    // Only the connected state fills the time, so the line disappears while connecting or
    // disconnected.
    SetCtrlVisible(m_pLabelConnectionDetail, !time.isEmpty());

    SetLabelText(m_pLabelMessagesCount, homeCountWording(QStringLiteral("Home_UnreadMessages_Str"),
                                                         QStringLiteral("Home_NoUnreadMessages_Str"),
                                                         getSmsReadBean()->m_NewSmsCount));
    const OvServiceVoiceBeanForUiRead *voice = getVoiceReadBean();
    // A missing voice bean counts as 0 and gives the no-missed-calls text.
    SetLabelText(m_pLabelCallsCount, homeCountWording(QStringLiteral("Home_MissedCalls_Str"),
                                                      QStringLiteral("Home_NoMissedCalls_Str"),
                                                      voice ? voice->m_UnreadMissedCallCount : 0));
}

// Returns the first match in list order, so callers put the preferred button first. Null means
// that the main window is absent or offers none of them.
QPushButton *OvFormHome::mainButton(std::initializer_list<const char *> names) const
{
    OvFormBase *main = GetFormManager()->GetOvForm(OvForms::Main);
    if (!main)
        return nullptr;
    for (const char *name : names)
        if (auto *button = main->child<QPushButton>(name); button && !button->isHidden())
            return button;
    return nullptr;
}

// The page opens as from the main window's own button, so its selector and title follow;
// with something new waiting the main window's own way to it is taken.
void OvFormHome::openPage(std::initializer_list<const char *> buttons, const char *slotWhenNew, bool hasNew)
{
    // The button is required even when the slot will be called: a page the window does not offer
    // is not opened for new items either. Finding it also proves that the main window exists for
    // the call below.
    QPushButton *button = mainButton(buttons);
    if (!button)
        return;
    // A slot name that does not match fails only at run time. click() acts like the user's own
    // click and does nothing on a disabled button.
    if (hasNew && slotWhenNew)
        QMetaObject::invokeMethod(GetFormManager()->GetOvForm(OvForms::Main), slotWhenNew);
    else
        button->click();
}

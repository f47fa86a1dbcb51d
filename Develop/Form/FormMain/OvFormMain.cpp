#include "OvFormMain.h"

#include "OvMainStatusText.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceMain.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvStackedWidget.h"
#include "OvSystemTrayIcon.h"
#include "OvTopFormManager.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// Object-name id of "MainForm".
constexpr FormNameId kObjectNameId = 1;
// Highest signal level the network service reports.
constexpr int kMaxSignalLevel = 5;

// The pages of the page area, in the order they are added.
constexpr FormId kBasePages[] = {OvForms::Home,     OvForms::Connect,    OvForms::Sms,
                                 OvForms::PhoneBook, OvForms::Setting,   OvForms::UssdModule,
                                 OvForms::Stk,      OvForms::CallModule, OvForms::CallLog};

QString SignalBars(int level)
{
    level = qBound(0, level, kMaxSignalLevel);
    return QString(level, QChar(0x25AE)) + QString(kMaxSignalLevel - level, QChar(0x25AF));
}

} // namespace

OvFormMain::OvFormMain(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kObjectNameId));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    EnableDrag(true);
}

// The pages belong to the registry: they leave the page area before the window goes.
OvFormMain::~OvFormMain()
{
    if (!m_pStackedMainFunc)
        return;
    while (QWidget *page = m_pStackedMainFunc->widget(0)) {
        m_pStackedMainFunc->removeWidget(page);
        page->hide();
        page->setParent(nullptr, page->windowFlags() | Qt::Dialog);
    }
}

void OvFormMain::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormMain"), QStringLiteral("OvFormMain::GenerateFormCtrl load ui file failed"));
}

void OvFormMain::bindFormCtrlToWidget()
{
    m_pButtonClose = child<QPushButton>("pushButtonClose");
    m_pButtonMinimize = child<QPushButton>("pushButtonMinimize");
    m_pStackedMainFunc = child<QStackedWidget>("stackedMainFunc");
    m_pLabelMainTitle = child<QLabel>("labelMainTitle");
    m_pLabelDatacardStatus = child<QLabel>("labelDatacardStatus");
    m_pLabelSimStatus = child<QLabel>("labelSimStatus");
    m_pLabelSignal = child<QLabel>("labelSignal");
    m_pLabelNetworkType = child<QLabel>("labelNetworkType");
    m_pLabelRoamStatus = child<QLabel>("labelRoamStatus");
    m_pLabelOperator = child<QLabel>("labelOperator");
    m_pLabelSpn = child<QLabel>("labelSPN");
}

void OvFormMain::bindFunctionButton(const char *name, FormId page)
{
    if (auto *button = child<QPushButton>(name))
        connect(button, &QPushButton::clicked, this, [this, page] { setFrontWidget(page); });
}

void OvFormMain::bindCtrlSlot()
{
    if (m_pButtonClose)
        connect(m_pButtonClose, &QPushButton::clicked, this, &OvFormMain::slotCloseButtonClick);
    if (m_pButtonMinimize)
        connect(m_pButtonMinimize, &QPushButton::clicked, this, &OvFormMain::slotMinimizeMainForm);
    bindFunctionButton("pushButtonHome", OvForms::Home);
    bindFunctionButton("pushButtonInternet", OvForms::Connect);
    bindFunctionButton("pushButtonShortMessage", OvForms::Sms);
    bindFunctionButton("pushButtonPhonebook", OvForms::PhoneBook);
    bindFunctionButton("pushButtonSettings", OvForms::Setting);
    bindFunctionButton("pushButtonUssd", OvForms::UssdModule);
    bindFunctionButton("pushButtonStk", OvForms::Stk);
    bindFunctionButton("pushButtonCall", OvForms::CallModule);
    bindFunctionButton("pushButtonCallhis", OvForms::CallLog);
}

void OvFormMain::bindServiceSignal()
{
    connect(getMainReadBean(), &OvServiceBeanBase::signalStatusChanged, this, &OvFormMain::slotDeviceStatusChanged);
    connect(getNetworkReadBean(), &OvServiceBeanBase::signalStatusChanged, this, &OvFormMain::slotRefreshNetworkStatus);
}

void OvFormMain::initFormCtrl()
{
    if (m_pStackedMainFunc) {
        m_pMainStack = new OvStackedWidget(OvForms::Home, this);
        m_pMainStack->setBackWidget(m_pStackedMainFunc, false);
        for (FormId page : kBasePages)
            m_pMainStack->addWidgetToBack(page);
    }
    m_CurFormId = OvForms::Home;
    m_PreFormId = OvForms::Home;
    m_pAppTrayIcon = new OvSystemTrayIcon(this);
    m_pAppTrayIcon->setVisible(true);
    slotDeviceStatusChanged();
}

void OvFormMain::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    if (m_pAppTrayIcon)
        m_pAppTrayIcon->translateFormCtrl();
    slotDeviceStatusChanged();
}

int OvFormMain::setFrontWidget(int formId)
{
    const int previous = m_CurFormId;
    if (formId == m_CurFormId)
        return previous;
    if (m_pMainStack)
        m_pMainStack->setCurrentWidgetToBack(formId, true);
    m_PreFormId = m_CurFormId;
    m_CurFormId = formId;
    return previous;
}

void OvFormMain::slotBackToPreForm()
{
    if (m_PreFormId >= 0)
        setFrontWidget(m_PreFormId);
}

QPoint OvFormMain::getPopUpWindowShowPos(QSize size) const
{
    if (!isVisible())
        return {};
    const QRect frame = geometry();
    return {frame.x() + frame.width() / 2 - size.width() / 2, frame.y() + frame.height() / 2 - size.height() / 2};
}

void OvFormMain::slotMinimizeMainForm()
{
    showMinimized();
}

void OvFormMain::slotCloseButtonClick()
{
    closeMainForm(false);
}

void OvFormMain::closeMainForm(bool)
{
    WriteLog(QStringLiteral("the user closes the program"), Ov_LOG_NOTICE);
    if (m_pAppTrayIcon)
        m_pAppTrayIcon->hide();
    if (auto *service = static_cast<OvServiceMain *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceMain)))
        service->quitApp();
}

void OvFormMain::slotDeviceStatusChanged()
{
    const OvServiceMainBeanForUiRead *main = getMainReadBean();
    SetLabelText(m_pLabelDatacardStatus, OvMainStatusText::Device(main->m_DeviceStatus));
    const bool started = main->m_DeviceStatus == OvServiceMainBeanForUiRead::DeviceStarted;
    SetLabelText(m_pLabelSimStatus, started ? OvMainStatusText::Sim(main->m_SimStatus) : QString());
    slotRefreshNetworkStatus();
}

void OvFormMain::slotRefreshNetworkStatus()
{
    const OvServiceNetworkBeanForUiRead *network = getNetworkReadBean();
    const bool started = getMainReadBean()->m_DeviceStatus == OvServiceMainBeanForUiRead::DeviceStarted;
    if (!started || !network->m_IsInfoValid) {
        SetLabelText(m_pLabelSignal, OvMainStatusText::Wording("Main_NoSignal_Str", "No signal"));
        SetLabelText(m_pLabelOperator, OvMainStatusText::Wording("Main_NoOperator_Str", "No network"));
        clearLabel(m_pLabelNetworkType);
        clearLabel(m_pLabelRoamStatus);
        clearLabel(m_pLabelSpn);
        return;
    }
    SetLabelText(m_pLabelSignal, SignalBars(network->m_SignalLevel));
    SetLabelToolTip(m_pLabelSignal, QString::number(network->m_SignalLevel));
    SetLabelText(m_pLabelNetworkType, network->m_ServiceName);
    SetLabelText(m_pLabelRoamStatus, network->isRoamOn() ? OvMainStatusText::Wording("Main_Roaming_Str", "roaming") : QString());
    SetLabelText(m_pLabelOperator, network->m_PlmnDisplayName.isEmpty() ? network->m_NetworkName : network->m_PlmnDisplayName);
    SetLabelText(m_pLabelSpn, network->m_SpnDisplayName);
}

// The SMS page (see the header).
#include "OvFormSms.h"

#include "FormMain/OvFormMain.h"
#include "FormSetting/OvSettingsStack.h"
#include "FormSms/OvFormSmsRead.h"
#include "OvConfigKeys.h"
#include "OvConfigValue.h"
#include "OvFormSlotByName.h"
#include "OvFormMessageBox.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvSmsFormServices.h"

#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeView>

namespace {
// Object-name id of "SmsForm".
constexpr FormNameId kSmsNameId = 7;
// The SMS alert of the system settings' alert sounds.
constexpr int kSmsAlertSound = 2;

// Formats by the system's locale, not by the language chosen for the wording; an invalid time
// gives an empty string.
QString shortTime(const QDateTime &time)
{
    return QLocale::system().toString(time, QLocale::ShortFormat);
}
} // namespace

OvFormMain *OvSmsForms::mainWindow()
{
    return qobject_cast<OvFormMain *>(GetFormManager()->GetOvForm(OvForms::Main));
}

// Null when the form is not registered or has another type, which is why the callers test it.
OvFormSms *OvSmsForms::smsPage()
{
    return qobject_cast<OvFormSms *>(GetFormManager()->GetOvForm(OvForms::Sms));
}

OvFormSms::OvFormSms(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kSmsNameId));
}

OvServiceSmsInterface *OvFormSms::getServiceSms() { return OvSmsForms::smsService(); }
OvServiceSystemSettingInterface *OvFormSms::getServiceSystemSetting() { return OvSmsForms::systemSettingService(); }

int OvFormSms::getCurrentSmsDisplayMode() const
{
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    // Mode 0 is the box view and 1 the chat view; without a bean the page behaves as in box mode.
    return bean ? bean->m_DisplayMode : 0;
}

bool OvFormSms::checkIsSupportSmsChat()
{
    return OvConfig::isOn({OvConfigSection::Public, QStringLiteral("SmsChatSupport")});
}

void OvFormSms::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormSms"), QStringLiteral("OvFormSms::GenerateFormCtrl load ui file failed"));
}

void OvFormSms::bindFormCtrlToWidget()
{
    m_pButtonSmsMode = child<QPushButton>("pushButtonSmsMode");
    m_pButtonNewMessage = child<QPushButton>("pushButtonNewMessage");
    m_pTreeSmsBox = child<QTreeView>("treeViewSmsBox");
    m_pStackedSms = child<QStackedWidget>("stackedWidgetSms");
}

void OvFormSms::bindCtrlSlot()
{
    // Only a click by the user arrives here. Code that wants to reopen a box, such as Cancel in
    // the compose form, calls the slot itself.
    if (m_pTreeSmsBox)
        connect(m_pTreeSmsBox, &QTreeView::clicked, this, [this](const QModelIndex &index) { slotOnTreeviewSmsBoxClicked(index); });
    if (m_pButtonSmsMode)
        connect(m_pButtonSmsMode, &QPushButton::clicked, this, [this] { slotSwitchSmsMode(); });
    if (m_pButtonNewMessage)
        connect(m_pButtonNewMessage, &QPushButton::clicked, this, [this] { slotNewMessage(); });
}

void OvFormSms::bindServiceSignal()
{
    OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    if (!bean)
        return;
    using Bean = OvServiceSmsBeanForUiRead;
    connect(bean, &Bean::signalSmsPlayNewSMSAlert, this, [this] { slotPlayNewSMSAlert(); });
    connect(bean, &Bean::signalSmsSendStatusReport, this, [this] { slotPlaySMSReportAlert(); });
    connect(bean, &Bean::signalSmsAllReaded, this, [this] { slotShowSIMStatus(); });
    connect(bean, &Bean::signalSIMRemoved, this, [this] { slotShowSIMRemoved(); });
    connect(bean, &Bean::signalClass0SmsReceived, this, [this] { slotShowClass0Sms(); });
    connect(bean, &Bean::signalSmsCellBroadcastReceived, this, [this] { slotShowCellBroadcastSms(); });
    connect(bean, &Bean::signalSmsSendingNumber, this, [this] { slotSmsIsSending(); });
    connect(bean, &Bean::signalSmsSendFinished, this, [this] { slotSmsSendFinished(); });
}

void OvFormSms::initFormCtrl()
{
    OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    // Without the tree or the bean nothing below runs, so the stack gets no pages either.
    if (!m_pTreeSmsBox || !bean)
        return;
    m_pTreeSmsBox->header()->hide();
    m_pTreeSmsBox->setModel(&bean->m_BoxModel);
    // expandAll works on the current model, so it has to follow setModel.
    m_pTreeSmsBox->expandAll();
    // The pages must be in the stack before initSmsChatForm brings one of them to the front.
    addSmsStackedWidget();
    initSmsChatForm();
}

void OvFormSms::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    updateWording();
    // The page in front is set up and translated along with this form; the other stacked pages are
    // not touched here.
    if (OvFormBase *front = GetFormManager()->GetOvForm(m_FrontFormId)) {
        front->initFormUi();
        front->translateFormCtrl();
    }
    if (m_pTreeSmsBox) {
        // reset makes the view read the changed wording but also collapses it, so the tree is
        // expanded again.
        m_pTreeSmsBox->reset();
        m_pTreeSmsBox->expandAll();
    }
}

void OvFormSms::updateWording()
{
    OvServiceSmsInterface *sms = getServiceSms();
    if (!sms)
        return;
    QStringList pc;
    // Seven wordings, numbered 0 to 6, are handed over in this order; the list has to stay in step
    // with the service's PC tree.
    for (int i = 0; i <= 6; ++i)
        pc << GetWording(QStringLiteral("SMSFormSms_PCTree_Str%1").arg(i));
    sms->translatePcBoxTreeWording(pc);
    // The SIM branch is the second top-level row. While it is missing, its wording is skipped, and
    // slotShowSIMStatus repeats the translation later.
    if (!m_pTreeSmsBox || !m_pTreeSmsBox->model() || !m_pTreeSmsBox->model()->index(1, 0).isValid())
        return;
    sms->translateSimBoxTreeWording({GetWording(QStringLiteral("SMSFormSms_SIMTreeNode_Str")),
                                     GetWording(QStringLiteral("SMSFormSms_SIMTreeInbox_Str")),
                                     GetWording(QStringLiteral("SMSFormSms_SIMTreeOutbox_Str")),
                                     GetWording(QStringLiteral("SMSFormSms_SIMTreeDraftbox_Str"))});
}

// ---------------------------------------------------------------- the stack

void OvFormSms::addWidgetToSmsStackedWidget(int formId)
{
    OvSettingsStack::addPage(m_pStackedSms, formId);
}

// A form that ShowSmsBox or setFrontWidget is to bring up belongs in this list, since this is
// where the stack gets its pages.
QList<int> OvFormSms::stackedPageIds() const
{
    return {OvForms::SmsCount,       OvForms::SmsBox,     OvForms::NewSmsBox, OvForms::SmsChat,
            OvForms::SmsChatSession, OvForms::SmsSimList, OvForms::SmsRead,   OvForms::SmsCapacity};
}

void OvFormSms::addSmsStackedWidget()
{
    for (int id : stackedPageIds())
        addWidgetToSmsStackedWidget(id);
}

void OvFormSms::setFrontWidget(int formId)
{
    if (!m_pStackedSms)
        return;
    OvSettingsStack::showPage(m_pStackedSms, formId);
    // translateFormCtrl uses this id to find the page to refresh, and
    // readContentInfoClass0OrCellBroadcast saves it, so page changes should go through here.
    // Without a stack it keeps its old value.
    m_FrontFormId = formId;
}

void OvFormSms::ShowSmsBox(int formId)
{
    // The page is shown before the warning, so the message appears over the list it is about.
    setFrontWidget(formId);
    if (formId == OvForms::SmsSimList)
        tellSimReadFailed();
}

// Opening a SIM box whose messages could not be read tells the user so: an empty box
// would say the SIM holds none.
void OvFormSms::tellSimReadFailed()
{
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    if (bean && bean->m_SimSmsReadFailed)
        OvFormMessageBox::Warning(GetWording(QStringLiteral("Warning_SmsSimReadFailed_Str")), OvMsgBoxOk);
}

void OvFormSms::slotSmsStackedWidgetChanged(int) {}
void OvFormSms::slotNewMessage() { ShowSmsBox(OvForms::NewSmsBox); }
void OvFormSms::slotShowSmsCapacity() { setFrontWidget(OvForms::SmsCapacity); }

// Loads the box, brings the list to the front and then has it adapt to the new box. The warning
// about a failed SIM read comes last, over the finished page.
void OvFormSms::ShowInfoSMSBoxClicked(SMS_BOX_TYPE box)
{
    if (OvServiceSmsInterface *sms = getServiceSms())
        sms->loadSmsForOneBox(box);
    setFrontWidget(OvForms::SmsBox);
    onSmsSwitchBox();
    // The range test relies on the SIM boxes having consecutive values from SMS_BOX_SIM_INBOX to
    // SMS_BOX_SIM_KIND5; a SIM box added outside it would open without the warning. SMS_BOX_SIM
    // itself is tested separately.
    if (box == SMS_BOX_SIM || (box >= SMS_BOX_SIM_INBOX && box <= SMS_BOX_SIM_KIND5))
        tellSimReadFailed();
}

void OvFormSms::onSmsSwitchBox()
{
    // The slot is found by its name, so renaming it on the box list breaks this call without a
    // compile error.
    OvCallFormSlot(OvForms::SmsBox, "DoSmsSwitchBox");
}

void OvFormSms::resetSearchResult()
{
    OvCallFormSlot(OvForms::SmsChat, "slotSearchSmsPcContent");
}

void OvFormSms::setNewSMSPrivousState(int previous)
{
    if (OvFormMain *main = OvSmsForms::mainWindow())
        main->setNewSMSPrivousState(previous);
}

// ---------------------------------------------------------------- modes and boxes

void OvFormSms::initSmsChatForm()
{
    const bool chat = checkIsSupportSmsChat();
    SetCtrlVisible(m_pButtonSmsMode, chat);
    // Without chat support the mode button stays hidden and no mode is applied here.
    if (!chat)
        return;
    if (getCurrentSmsDisplayMode() == 1)
        toSmsChatMode();
    else
        toSmsBoxMode();
}

void OvFormSms::slotIntSmsChatForm() { initSmsChatForm(); }

// The chats are loaded before their page is shown. The button names the mode a click would switch
// to, not the current one.
void OvFormSms::toSmsChatMode()
{
    SetCtrlVisible(m_pTreeSmsBox, false);
    if (OvServiceSmsInterface *sms = getServiceSms())
        sms->loadAllChatSms(3, true);
    ShowSmsBox(OvForms::SmsChat);
    SetButtonText(m_pButtonSmsMode, GetWording(QStringLiteral("SMS_BoxMode_Str")));
}

// Shows the list page without loading a box; the messages come when a box is opened through
// showBox.
void OvFormSms::toSmsBoxMode()
{
    SetCtrlVisible(m_pTreeSmsBox, true);
    ShowSmsBox(OvForms::SmsBox);
    SetButtonText(m_pButtonSmsMode, GetWording(QStringLiteral("SMS_ChatMode_Str")));
}

void OvFormSms::slotSwitchSmsMode()
{
    OvServiceSmsInterface *sms = getServiceSms();
    if (!sms)
        return;
    if (getCurrentSmsDisplayMode() == 1) {
        // The page follows only after the service has accepted the change, so the visible view and
        // the stored mode stay the same when it refuses.
        if (sms->switchDisplayMode(0))
            toSmsBoxMode();
    } else if (sms->switchDisplayMode(1)) {
        toSmsChatMode();
    }
}

void OvFormSms::showBox(SMS_BOX_TYPE box)
{
    ShowInfoSMSBoxClicked(box);
    if (OvFormMain *main = OvSmsForms::mainWindow())
        main->setNewContactPrivousState(box);
}

void OvFormSms::slotOnTreeviewSmsBoxClicked(const QModelIndex &index)
{
    const auto box = SMS_BOX_TYPE(index.data(OvSmsBoxModel::BoxIdRole).toInt());
    // Kept so that Cancel in the compose form can open the same box again through
    // getCurrentTreeIndex.
    m_CurrentTreeIndex = index;
    showBox(box);
}

void OvFormSms::slotShowInbox() { showBox(m_SimPosChecked ? SMS_BOX_SIM_INBOX : SMS_BOX_PC_INBOX); }
void OvFormSms::slotShowOutbox() { showBox(m_SimPosChecked ? SMS_BOX_SIM_OUTBOX : SMS_BOX_PC_OUTBOX); }
void OvFormSms::slotShowDraftbox() { showBox(m_SimPosChecked ? SMS_BOX_SIM_DRAFT : SMS_BOX_PC_DRAFT); }

void OvFormSms::slotSetSimPosChecked(bool checked)
{
    // The flag stores the opposite of the argument: true leads to the PC inbox and false to the
    // SIM inbox. It also decides which outbox and draft box the other two slots open.
    m_SimPosChecked = !checked;
    slotShowInbox();
}

void OvFormSms::slotShowSIMStatus()
{
    // The whole translation is repeated because the SIM branch may have joined the tree since the
    // last one, and updateWording skips it while it is missing.
    translateFormCtrl();
}

// ---------------------------------------------------------------- alerts

void OvFormSms::slotPlayNewSMSAlert()
{
    // A missing settings service costs only the sound; the notice below still appears.
    if (OvServiceSystemSettingInterface *setting = getServiceSystemSetting())
        setting->playAlertSoundType(kSmsAlertSound);
    OvFormMessageBox::InformNewSms(GetWording(QStringLiteral("SMS_NewSMS_Tip_STR")));
}

void OvFormSms::slotPlaySMSReportAlert()
{
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    if (!bean)
        return;
    const OvSmsEntity &report = bean->m_StatusReport;
    bool number = false;
    // The report's content is read as a number, and only 1 means delivered. "0", an empty content
    // and "abc" all give the failure wording.
    const bool delivered = report.getContent().toInt(&number) == 1 && number;
    const QString status = GetWording(QLatin1String(delivered ? "SMS_Send_Report_Succeed" : "SMS_Send_Report_Failed"))
                               .replace(QStringLiteral("%1"), report.getName());
    // Both values go in with one arg call, so a "%2" inside the name is not replaced by the time.
    OvFormMessageBox::InformSentReport(QStringLiteral("%1\n%2").arg(status, shortTime(report.getSmsTime())));
}

void OvFormSms::slotShowClass0Sms()
{
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    if (!bean)
        return;
    // The wording is passed as an id and is not translated here, while the time is already
    // formatted.
    readContentInfoClass0OrCellBroadcast(true, QStringLiteral("SmsSimListForm_From_Str"), bean->m_Class0Number,
                                         shortTime(bean->m_Class0Time), bean->m_Class0Content);
}

void OvFormSms::slotShowCellBroadcastSms()
{
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    if (!bean)
        return;
    // A cell broadcast is shown without sender or time, so these fields are passed empty.
    readContentInfoClass0OrCellBroadcast(true, QString(), QString(), QString(), bean->m_CellBroadcastContent);
}

void OvFormSms::readContentInfoClass0OrCellBroadcast(bool flag, const QString &wordingId, const QString &number,
                                                     const QString &time, const QString &text)
{
    OvFormMain *main = OvSmsForms::mainWindow();
    // Both the main window's page and this page's front form are noted before the calls below
    // change them. Without a main window the SMS page stands in as the page left.
    const int pageLeft = main ? main->getCurFormId() : OvForms::Sms;
    m_PreFrontFormId = m_FrontFormId;
    if (main)
        main->slotSmsButtonClicked();
    if (OvFormSms *page = OvSmsForms::smsPage())
        page->ShowSmsBox(OvForms::SmsRead);
    if (auto *read = qobject_cast<OvFormSmsRead *>(GetFormManager()->GetOvForm(OvForms::SmsRead))) {
        // The page is initialised before it gets the message, so that the setup cannot overwrite
        // the content.
        read->initFormUi();
        read->showContentInfoClass0Sms(flag, wordingId, number, time, text);
        read->setVisible(true);
    }
    if (main)
        main->setPreFromId(pageLeft);
}

// ---------------------------------------------------------------- sending lock

void OvFormSms::slotSmsIsSending()
{
    // The signal may come once per recipient; repeating this changes nothing. The flag makes
    // formShouldClose refuse until the send has finished or the SIM is gone.
    m_Sending = true;
    if (OvFormMain *main = OvSmsForms::mainWindow())
        main->setMainButtonStatus(false);
}

void OvFormSms::slotSmsSendFinished()
{
    m_Sending = false;
    if (OvFormMain *main = OvSmsForms::mainWindow())
        main->setMainButtonStatus(true);
}

void OvFormSms::slotShowSIMRemoved()
{
    // Removing the SIM releases the lock as well; if a send broke off without a finished signal,
    // the main buttons would otherwise stay disabled and closing would stay refused.
    slotSmsSendFinished();
}

// Returns true when closing may go on. During a send the user gets a notice and the form stays
// open.
bool OvFormSms::formShouldClose()
{
    if (!m_Sending)
        return true;
    OvFormMessageBox::Information(GetWording(QStringLiteral("Warning_CloseUI_SmsSending_str")), OvMsgBoxOkClose, kNoticeMs);
    return false;
}

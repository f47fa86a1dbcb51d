// The compose form (see the header).
#include "OvFormNewSmsBox.h"

#include "FormMain/OvFormMain.h"
#include "FormPhoneBook/OvFormSelectContact.h"
#include "FormSms/OvFormSms.h"
#include "FormSms/OvFormSmsMasterplate.h"
#include "FormSms/OvSmsTextLimit.h"
#include "OvFormSlotByName.h"
#include "OvFormMessageBox.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceMainInterface.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvSmsFormServices.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {
// Object-name id of "NewSmsBoxForm".
constexpr FormNameId kNewSmsBoxNameId = 15;
// The test in slotSendNumberChanged and the cut in firstRecipients share this value and have to
// agree, or a line could be reported as too long and then left as it is.
constexpr int kMaxRecipients = 20;

// A new paragraph at the end, as QTextEdit::append makes one, but never read as markup.
void appendParagraph(QTextEdit *edit, const QString &text)
{
    if (!edit)
        return;
    QTextCursor cursor(edit->document());
    cursor.movePosition(QTextCursor::End);
    // An empty document already has one block, so another one here would put a blank line above
    // the text.
    if (!edit->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(text);
}

void setPlain(QTextEdit *edit, const QString &text)
{
    if (edit)
        edit->setPlainText(text);
}

// The text up to and including the ";" that ends its twentieth number, or the text
// itself when it holds no more than twenty; empty entries do not count.
QString firstRecipients(const QString &text)
{
    // In "1;;2;" the first ";" counts one, the second is skipped because inNumber is false, and
    // the third counts two. With 21 numbers the text ends right after the ";" of the twentieth.
    // Twenty numbers without a closing ";" count only nineteen here, so the whole text comes back.
    int numbers = 0;
    bool inNumber = false;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char(';')) {
            inNumber = true;
            continue;
        }
        if (inNumber && ++numbers == kMaxRecipients)
            return text.left(i + 1);
        inNumber = false;
    }
    return text;
}
} // namespace

OvFormNewSmsBox::OvFormNewSmsBox(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kNewSmsBoxNameId));
}

OvServiceMainInterface *OvFormNewSmsBox::getServiceMain()
{
    // The cast gives null when the registered module is not of this interface, so callers have to
    // test the result.
    return qobject_cast<OvServiceMainInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceMain));
}

OvServiceSmsInterface *OvFormNewSmsBox::getServiceSms() { return OvSmsForms::smsService(); }

void OvFormNewSmsBox::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormNewSmsBox"), QStringLiteral("OvFormNewSmsBox::GenerateFormCtrl load ui file failed"));
}

void OvFormNewSmsBox::bindFormCtrlToWidget()
{
    // These strings must match the object names in the loaded form; the compiler cannot check
    // them.
    m_pLineEditNumber = child<QLineEdit>("lineEditInputNumber");
    m_pTextEditContent = child<QTextEdit>("textEditSmsContent");
    m_pLabelCount = child<QLabel>("labelCount");
    m_pLabelTo = child<QLabel>("labelTo");
    m_pButtonSend = child<QPushButton>("pushButtonNewSend");
    m_pButtonCancel = child<QPushButton>("pushButtonNewCancel");
    m_pButtonSave = child<QPushButton>("pushButtonNewSave");
    m_pButtonMasterPlate = child<QPushButton>("pushButtonMasterPlate");
    m_pButtonSearch = child<QPushButton>("pushButtonSearch");
    // Without this a paste could keep its formatting in the editor, although what is counted and
    // sent is the bare text of toPlainText.
    if (m_pTextEditContent)
        m_pTextEditContent->setAcceptRichText(false);
    if (m_pLabelCount)
        m_pLabelCount->setTextFormat(Qt::PlainText);
}

void OvFormNewSmsBox::bindCtrlSlot()
{
    // The lambdas call virtual slots, so an override in a subclass is reached without connecting
    // again.
    if (m_pLineEditNumber)
        connect(m_pLineEditNumber, &QLineEdit::textChanged, this, [this](const QString &text) { slotSendNumberChanged(text); });
    if (m_pTextEditContent)
        connect(m_pTextEditContent, &QTextEdit::textChanged, this, [this] {
            // Counting comes first because it may cut the text; the buttons are then set from what
            // is left.
            slotCalculateCharactersNum();
            slotEnableBtStatusForSmsTextChanged();
        });
    if (m_pButtonCancel)
        connect(m_pButtonCancel, &QPushButton::clicked, this, [this] { slotToSmsMainForm(); });
    if (m_pButtonSave)
        connect(m_pButtonSave, &QPushButton::clicked, this, [this] { slotSaveButtonClicked(); });
    if (m_pButtonSend)
        connect(m_pButtonSend, &QPushButton::clicked, this, [this] { slotSendSmsRequest(); });
    if (m_pButtonMasterPlate)
        connect(m_pButtonMasterPlate, &QPushButton::clicked, this, [this] { slotMasterplateButtionClicked(); });
    if (m_pButtonSearch)
        connect(m_pButtonSearch, &QPushButton::clicked, this, [this] { slotToSelectContactForm(); });
}

void OvFormNewSmsBox::bindServiceSignal()
{
    if (auto *bean = getSmsReadBean()) {
        using Bean = OvServiceSmsBeanForUiRead;
        connect(bean, &Bean::signalSmsStartupReady, this, [this] { slotSmsStartupReady(); });
        connect(bean, &Bean::signalSmsSendFinished, this, [this] { slotSendSmsFinished(); });
        connect(bean, &Bean::signalSmsSendingNumber, this, [this] { slotSetSmsSendingInfo(); });
        connect(bean, &Bean::signalSIMRemoved, this, [this] { slotDeviceRemoved(); });
    }
    if (auto *main = getMainReadBean())
        connect(main, &OvServiceBeanBase::signalStatusChanged, this, [this] { slotSetSimCardStatus(); });
}

// The buttons are disabled after the fields are filled, because inserting the signature changes
// the text, and the slot for that change enables Save.
void OvFormNewSmsBox::initFormCtrl()
{
    initLineNumber();
    clearTextEdit(m_pTextEditContent);
    initSmsSignText();
    SetCtrlEnabled(m_pButtonSave, false);
    SetCtrlEnabled(m_pButtonSend, false);
    SetCtrlVisible(m_pButtonSearch, true);
    initSelectContactForm();
}

void OvFormNewSmsBox::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
}

void OvFormNewSmsBox::initLineNumber()
{
    clearLineEdit(m_pLineEditNumber);
    setLimitChar(m_pLineEditNumber, INPUT_CHECK_SMS_RECIPIENTS);
    // Qt keeps one entry per filter object, so running this again on a later initialisation does
    // not make eventFilter see a key twice.
    if (m_pLineEditNumber)
        m_pLineEditNumber->installEventFilter(this);
}

void OvFormNewSmsBox::initSelectContactForm()
{
    if (OvFormBase *picker = GetFormManager()->GetOvForm(OvForms::SelectContact))
        picker->initFormUi();
}

// ---------------------------------------------------------------- helpers

QStringList OvFormNewSmsBox::numbers() const
{
    // Empty entries are dropped, so "111;;222;" gives two numbers and a closing ";" adds none.
    return getLineEditText(m_pLineEditNumber).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

QString OvFormNewSmsBox::plainText() const
{
    return m_pTextEditContent ? m_pTextEditContent->toPlainText() : QString();
}

// Clearing the second field lets the textChanged slots find both empty, which disables Save and
// Send. Callers that still need the contents must read them first.
void OvFormNewSmsBox::clearNumberAndText()
{
    clearLineEdit(m_pLineEditNumber);
    clearTextEdit(m_pTextEditContent);
}

// The slots are called by name with an int argument, so renaming one or changing its parameter on
// the box list breaks this without a compile error.
void OvFormNewSmsBox::resetBoxListButtons()
{
    OvCallFormSlot(OvForms::SmsBox, "EnablePushButton", Q_ARG(int, 0));
    OvCallFormSlot(OvForms::SmsBox, "EnableMenu", Q_ARG(int, 0));
}

void OvFormNewSmsBox::initSmsSignText()
{
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    if (!bean || bean->m_SignEnable != QLatin1String("1"))
        return;
    // The invalid index asks the model about the list as a whole, not about one row. The signature
    // is added only while that list is one of the two inboxes.
    const int box = bean->m_RecordModel.data(QModelIndex(), OvSmsRecordModel::BoxRole).toInt();
    if (box != SMS_BOX_PC_INBOX && box != SMS_BOX_SIM_INBOX)
        return;
    // The newline leaves room above the signature. After "Hi" the editor holds "Hi", two blank
    // lines and then the signature; in an empty editor the signature lands on the third line.
    appendParagraph(m_pTextEditContent, QStringLiteral("\n"));
    appendParagraph(m_pTextEditContent, bean->m_SignContent);
}

// ---------------------------------------------------------------- entry points

void OvFormNewSmsBox::initFormFromPhoneBook(const QString &numbers)
{
    // Unlike reply and forward, this entry adds no signature.
    setLineEditText(m_pLineEditNumber, numbers);
    clearTextEdit(m_pTextEditContent);
}

void OvFormNewSmsBox::initFormForNewSms()
{
    clearNumberAndText();
}

// The signature comes last because it is appended to the editor; clearing the text afterwards
// would remove it.
void OvFormNewSmsBox::initFormReply(const QString &number)
{
    clearTextEdit(m_pTextEditContent);
    setLineEditText(m_pLineEditNumber, number);
    initSmsSignText();
}

// The signature is appended below the forwarded text, so setPlain, which replaces the whole
// content, has to run before it.
void OvFormNewSmsBox::initFormForward(const QString &text)
{
    clearLineEdit(m_pLineEditNumber);
    setPlain(m_pTextEditContent, text);
    initSmsSignText();
}

void OvFormNewSmsBox::initFormForward(const QMap<QString, QVariant> &message)
{
    // The message text is taken from the entry with key "5"; a map without that key forwards an
    // empty text.
    initFormForward(message.value(QStringLiteral("5")).toString());
}

// The row id is remembered so that slotSendSmsRequest can delete the stored draft once the service
// has taken the message. A rowId of -1 means there is no stored row, and the list stays empty.
void OvFormNewSmsBox::initFormDraft(int rowId, const QString &numbers, const QString &text)
{
    m_DraftIds.clear();
    clearNumberAndText();
    setLineEditText(m_pLineEditNumber, numbers);
    setPlain(m_pTextEditContent, text);
    if (rowId != -1)
        m_DraftIds << rowId;
}

void OvFormNewSmsBox::initFormNewMessage(const QString &numbers, QString text)
{
    setLineEditText(m_pLineEditNumber, numbers);
    setPlain(m_pTextEditContent, text);
}

void OvFormNewSmsBox::addContactsToNewSMSNumber(const QString &numbers)
{
    QString kept = getLineEditText(m_pLineEditNumber);
    clearLineEdit(m_pLineEditNumber);
    // The separator is added only where it is missing: "111" plus "222;333" becomes "111;222;333",
    // and "111;" gives the same result. Without it the last old and the first new number would run
    // together.
    if (!kept.isEmpty() && !kept.endsWith(QLatin1Char(';')))
        kept += QLatin1Char(';');
    setLineEditText(m_pLineEditNumber, kept + numbers);
}

void OvFormNewSmsBox::insertTemplate()
{
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    // The template goes in at the cursor and replaces a selection, leaving the rest of the text
    // alone. It is read from the bean, so it must be stored there before this slot is called.
    if (m_pTextEditContent && bean)
        m_pTextEditContent->insertPlainText(bean->m_TemplateContent);
}

void OvFormNewSmsBox::setNewSMSPrivousState(int previous)
{
    // The value 1 makes slotToSmsMainForm return through the main window's slotPbButtonClicked;
    // other values lead back to the SMS page.
    m_PreviousPage = previous;
}

void OvFormNewSmsBox::switchToChatSessionForm()
{
    // The flag is set by slotSendSmsRequest and cleared when checkReadyToSend refuses, so without
    // a send from this form the page is not changed.
    if (!m_SendRequested)
        return;
    if (OvFormSms *page = OvSmsForms::smsPage())
        page->ShowSmsBox(OvForms::SmsChatSession);
}

void OvFormNewSmsBox::showSmsChatListForm()
{
    if (OvServiceSmsInterface *sms = getServiceSms())
        sms->loadAllChatSms(3, true);
    if (OvFormSms *page = OvSmsForms::smsPage()) {
        page->ShowSmsBox(OvForms::SmsChat);
        page->resetSearchResult();
    }
    clearNumberAndText();
}

// ---------------------------------------------------------------- typing

bool OvFormNewSmsBox::eventFilter(QObject *watched, QEvent *event)
{
    // Enter closes the number being typed: "123" becomes "123;". The key is then swallowed, so the
    // line edit does not handle it as well. On an empty line, or after a ";", the event goes on to
    // the base class.
    if (watched == m_pLineEditNumber && m_pLineEditNumber && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const QString text = m_pLineEditNumber->text();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !text.isEmpty() && !text.endsWith(QLatin1Char(';'))) {
            m_pLineEditNumber->setText(text + QLatin1Char(';'));
            return true;
        }
    }
    return OvFormBase::eventFilter(watched, event);
}

void OvFormNewSmsBox::slotSendNumberChanged(const QString &text)
{
    setPushbuttonStatus();
    if (text.split(QLatin1Char(';'), Qt::SkipEmptyParts).size() <= kMaxRecipients)
        return;
    // Writing the shortened line changes the text again; the nested call counts twenty and
    // returns, so this does not loop. Pasting 21 numbers keeps the first twenty, and the warning
    // comes after the cut.
    setLineEditText(m_pLineEditNumber, firstRecipients(text));
    OvFormMessageBox::Warning(GetWording(QStringLiteral("SMS_SendNumberExceed_Str")), OvMsgBoxAll, OvMsgBoxWordingForm,
                              OvForms::MessageBox);
}

// Runs on recipient changes. Save needs a recipient or some text; Send also needs the service to
// be ready. An empty recipient line beside some text can leave Send enabled, and checkReadyToSend
// then catches it.
void OvFormNewSmsBox::setPushbuttonStatus()
{
    if (getLineEditText(m_pLineEditNumber).isEmpty() && plainText().isEmpty()) {
        SetCtrlEnabled(m_pButtonSave, false);
        SetCtrlEnabled(m_pButtonSend, false);
        return;
    }
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    SetCtrlEnabled(m_pButtonSave, true);
    SetCtrlEnabled(m_pButtonSend, bean && bean->m_SmsReady);
}

// Runs on text changes and, unless both fields are empty, leaves Send as it was. Typing a text
// into an empty form therefore enables Save alone; Send follows when a recipient is entered or the
// service reports ready.
void OvFormNewSmsBox::slotEnableBtStatusForSmsTextChanged()
{
    if (getLineEditText(m_pLineEditNumber).isEmpty() && plainText().isEmpty()) {
        SetCtrlEnabled(m_pButtonSave, false);
        SetCtrlEnabled(m_pButtonSend, false);
        return;
    }
    SetCtrlEnabled(m_pButtonSave, true);
}

// Becoming ready enables Send only when a recipient is present; a text alone is not enough here.
void OvFormNewSmsBox::slotSmsStartupReady()
{
    SetCtrlEnabled(m_pButtonSend, true);
    if (m_pLineEditNumber && m_pLineEditNumber->text().isEmpty())
        SetCtrlEnabled(m_pButtonSend, false);
}

void OvFormNewSmsBox::slotSetSimCardStatus()
{
    const OvServiceMainBeanForUiRead *main = getMainReadBean();
    // A started device changes nothing here; Send comes back through slotSmsStartupReady or an
    // edit of the recipients. Since leaving clears both fields, a repeated signal finds them empty
    // and does not change the page again.
    if (!main || main->m_DeviceStatus == OvServiceMainBeanForUiRead::DeviceStarted)
        return;
    SetCtrlEnabled(m_pButtonSend, false);
    // Only a compose session in progress is left as by Cancel.
    if (!getLineEditText(m_pLineEditNumber).isEmpty() || !plainText().isEmpty())
        slotToSmsMainForm();
}

// ---------------------------------------------------------------- length and count

void OvFormNewSmsBox::slotCalculateCharactersNum()
{
    const QString info = getSmsContentEncodeInfo();
    // The info is empty when there is no bean, and the label then keeps its last count.
    if (!info.isEmpty())
        SetLabelText(m_pLabelCount, info);
    m_PickerOpened = 0;
}

QString OvFormNewSmsBox::getSmsContentEncodeInfo()
{
    if (m_PickerOpened != 1)
        m_CheckedText = plainText();
    // The check comes first so that the count is built after the text has been measured and, if
    // needed, cut.
    checkSmsContentInputMaxLength();
    return getWordingContentEncodeInfo();
}

void OvFormNewSmsBox::checkSmsContentInputMaxLength()
{
    const QString measured = m_CheckedText;
    // The fixed limit on code points is applied first, so the search for a fitting prefix works on
    // a bounded text. Without the service this is the only limit.
    m_CheckedText = OvSmsTextLimit::firstCodePoints(m_CheckedText, OvSmsTextLimit::kMaxCodePoints);
    if (OvServiceSmsInterface *sms = getServiceSms())
        m_CheckedText = OvSmsTextLimit::longestFittingPrefix(m_CheckedText, [sms](const QString &text) {
            return sms->getSmsEncodeInfo(text);
        });
    // Returning here keeps an ordinary keystroke from rewriting the editor, which would move the
    // cursor and drop the undo history.
    if (m_CheckedText == measured)
        return;
    // What stays in the editor is what is counted and sent.
    setPlain(m_pTextEditContent, m_CheckedText);
    // setPlainText puts the cursor at the start, so without this the user would go on typing in
    // front of the shortened text. It also emits textChanged, so the count has already run again
    // on that text.
    if (m_pTextEditContent)
        m_pTextEditContent->moveCursor(QTextCursor::End);
    OvFormMessageBox::Information(GetWording(QStringLiteral("SMS_ContentsExceed_Str")), OvMsgBoxOkClose, kNoticeMs);
}

QString OvFormNewSmsBox::getWordingContentEncodeInfo()
{
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    if (!bean)
        return QString();
    // With 12 characters, a capacity of 160 and one part, the wording is followed by "12/160/1".
    return GetWording(QStringLiteral("SMS_CotentsInfo_Str")) +
           QStringLiteral("%1/%2/%3").arg(bean->m_EncodeTotalChars).arg(bean->m_PcSmsCapacity).arg(bean->m_EncodePartCount);
}

// ---------------------------------------------------------------- send, save, cancel

bool OvFormNewSmsBox::checkReadyToSend(const QString &text)
{
    if (getLineEditText(m_pLineEditNumber).isEmpty()) {
        OvFormMessageBox::Information(GetWording(QStringLiteral("SMS_NumberEmpty_Str")), OvMsgBoxOkClose, kNoticeMs);
        m_SendRequested = false;
        return false;
    }
    // The question is asked only for an empty text. Closing the box counts as a refusal too, since
    // just ResultAccepted goes on.
    if (text.isEmpty() &&
        OvFormMessageBox::Warning(GetWording(QStringLiteral("SMS_WarningSendEmptySms_Str")), OvMsgBoxAll,
                                  OvMsgBoxWordingForm, OvForms::MessageBox) != OvFormMessageBox::ResultAccepted) {
        m_SendRequested = false;
        return false;
    }
    return true;
}

void OvFormNewSmsBox::slotSendSmsRequest()
{
    const QString text = plainText();
    if (!checkReadyToSend(text))
        return;
    OvServiceSmsInterface *sms = getServiceSms();
    // The drafts are deleted only after sendSms has returned true, so a message the service
    // refuses keeps its stored draft.
    if (sms && sms->sendSms(text, numbers(), 0)) {
        sms->deleteSms(m_DraftIds, true);
        m_DraftIds.clear();
    }
    m_SendRequested = true;
    m_PreviousPage = 0;
}

void OvFormNewSmsBox::slotSetSmsSendingInfo()
{
    startSendSmsProgress();
}

void OvFormNewSmsBox::startSendSmsProgress()
{
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    // Set before the box opens, so that a SIM removal while it is up finds the flag and closes it.
    m_ProgressShown = true;
    const QString text = GetWording(QStringLiteral("SMS_SendTo_Str")) + QStringLiteral(" %1, ") +
                         GetWording(QStringLiteral("SMS_Sending_Str"));
    // The box has no buttons; stopSendSmsProgress or slotDeviceRemoved closes it. replace puts the
    // receiver in without scanning the inserted name again, so a "%1" inside a name stays as it
    // is.
    OvFormMessageBox::Information(QString(text).replace(QStringLiteral("%1"), bean ? bean->m_SendingReceiverName : QString()),
                                  OvMsgBoxNone, 0);
}

void OvFormNewSmsBox::stopSendSmsProgress()
{
    OvFormMessageBox::EndModel();
}

void OvFormNewSmsBox::slotSendSmsFinished()
{
    // Cleared before the summary opens; otherwise a SIM removal during the summary would close
    // that box as if it were the progress notice.
    m_ProgressShown = false;
    stopSendSmsProgress();
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    const int total = bean ? bean->m_SendTotalCount : 0;
    const int sent = bean ? bean->m_SendSuccessCount : 0;
    // The failed count is derived: a total of 5 with 3 sent shows 2 failed. Without a bean all
    // three are 0. Each arg works on its own short literal, so a percent sign in a translated
    // wording is not taken for a placeholder.
    const QString summary = GetWording(QStringLiteral("SMS_SendTotal_Str")) + QStringLiteral(": %1, ").arg(total) +
                            GetWording(QStringLiteral("SMS_SendSuccess_Str")) + QStringLiteral(": %1, ").arg(sent) +
                            GetWording(QStringLiteral("SMS_SendFailed_Str")) + QStringLiteral(": %1 ").arg(total - sent);
    OvFormMessageBox::Information(summary, OvMsgBoxOkClose, kNoticeMs);
    clearNumberAndText();
}

void OvFormNewSmsBox::slotDeviceRemoved()
{
    // Without a progress notice there is nothing to end, and another message box that may be open
    // is left alone.
    if (!m_ProgressShown)
        return;
    m_ProgressShown = false;
    OvFormMessageBox::EndModel();
}

void OvFormNewSmsBox::slotSaveButtonClicked()
{
    // Both fields are read before clearNumberAndText empties them. Saving comes before the draft
    // box is loaded, so that the list can include the new draft.
    const QString text = plainText();
    const QStringList recipients = numbers();
    if (OvServiceSmsInterface *sms = getServiceSms())
        sms->saveSms(text, recipients, 0);
    clearNumberAndText();
    slotToDraftboxPCSmsForm();
    m_PreviousPage = 0;
    resetBoxListButtons();
}

void OvFormNewSmsBox::slotToDraftboxPCSmsForm()
{
    if (OvServiceSmsInterface *sms = getServiceSms())
        sms->loadSmsForOneBox(SMS_BOX_PC_DRAFT);
    if (OvFormSms *page = OvSmsForms::smsPage())
        page->ShowSmsBox(OvForms::SmsBox);
}

// Cancel discards what was typed. slotSetSimCardStatus takes the same way out when the device is
// no longer started.
void OvFormNewSmsBox::slotToSmsMainForm()
{
    clearNumberAndText();
    if (m_PreviousPage == 1) {
        // Reset before leaving, so that the next Cancel goes to the SMS page unless the caller
        // sets the state again.
        m_PreviousPage = 0;
        if (OvFormMain *main = OvSmsForms::mainWindow())
            main->slotPbButtonClicked();
        return;
    }
    OvFormSms *page = OvSmsForms::smsPage();
    // In box mode the last tree entry is opened as if clicked, which loads that box afresh and
    // brings its list to the front.
    if (page && page->getCurrentSmsDisplayMode() == 0)
        page->slotOnTreeviewSmsBoxClicked(page->getCurrentTreeIndex());
    resetBoxListButtons();
}

// ---------------------------------------------------------------- templates and contacts

void OvFormNewSmsBox::slotMasterplateButtionClicked()
{
    auto *templates = qobject_cast<OvFormSmsMasterplate *>(GetFormManager()->GetOvForm(OvForms::SmsMasterplate));
    if (!templates)
        return;
    // Everything is prepared before exec, which does not return until the dialog is closed.
    templates->initFormUi();
    if (OvServiceSmsInterface *sms = getServiceSms())
        sms->loadAllSmsTemplate();
    OvFormMain::movePopUpToMainCenter(*templates);
    templates->exec();
}

void OvFormNewSmsBox::slotToSelectContactForm()
{
    m_PickerOpened = 1;
    auto *picker = qobject_cast<OvFormSelectContact *>(GetFormManager()->GetOvForm(OvForms::SelectContact));
    if (!picker)
        return;
    // However many contacts are chosen, the limit of twenty is applied by slotSendNumberChanged
    // once their numbers reach the recipient line.
    picker->initFormUi();
    OvFormMain::movePopUpToMainCenter(*picker);
    picker->resetModel();
    picker->SetLimitSelectedCount(false);
    picker->setContactSelectionMode(false);
    // On OK the picker hands the chosen numbers to addContactsToNewSMSNumber.
    picker->exec();
}

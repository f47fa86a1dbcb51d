// The R19K compose form (see the header).
#include "OvFormNewSms_R19K.h"

#include "FormSms/OvSmsFormKit.h"
#include "OvFormMessageBox.h"
#include "OvFormSms_R19K.h"
#include "OvFormWatercolour.h"
#include "OvR19KSmsRules.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvServiceSmsInterface.h"
#include "OvSmsEntity.h"
#include "FormSms/OvSmsFormServices.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

// Keeps one message being written and decides what becomes of it when the user sends it or leaves
// the form. Opening a stored message fills the text and the draft state (m_EditingDraft,
// m_DraftText, m_DraftIds); sending and leaving both use that state and then clear it through
// forgetDraft. Recipients pass through OvR19KSmsRules whether typed, picked or replied to. The
// progress of a send goes out as signalSetSmsStatusInfo, and the counter is filled from the SMS
// read bean.
OvFormNewSms_R19K::OvFormNewSms_R19K(OvFormBase *parent)
    : OvFormNewSmsBox(parent)
{
}

QStringList OvFormNewSms_R19K::getNoRepeatRecevieNumberList(const QStringList &numbers)
{
    return OvR19KSmsRules::noRepeatNumbers(numbers);
}

QString OvFormNewSms_R19K::getNoRepeatRecevieNumberString(const QString &numbers)
{
    return OvR19KSmsRules::noRepeatNumberString(numbers);
}

void OvFormNewSms_R19K::initFormCtrl()
{
    OvFormNewSmsBox::initFormCtrl();
    watercolourCtrl();
}

void OvFormNewSms_R19K::watercolourCtrl()
{
    // The pointer test makes a repeated call harmless: a hint that exists is not built a second
    // time. If the field is missing the pointer stays null, and translateWatercolourCtrl skips it.
    if (m_pLineEditNumber && !m_pNumberWatercolour) {
        // Each hint lives beside its field, in the field's own parent.
        m_pNumberWatercolour = new OvFormWatercolour(m_pLineEditNumber->parentWidget());
        m_pNumberWatercolour->watercolourCtrl(m_pLineEditNumber, QStringLiteral("NewSmsBoxForm_labelSendTo_Str"), 2, 0, true);
    }
    if (m_pTextEditContent && !m_pContentWatercolour) {
        m_pContentWatercolour = new OvFormWatercolour(m_pTextEditContent->parentWidget());
        m_pContentWatercolour->watercolourCtrl(m_pTextEditContent, QStringLiteral("NewSmsBoxForm_labelContent_Str"), 2, 0);
    }
}

void OvFormNewSms_R19K::translateFormCtrl()
{
    OvFormNewSmsBox::translateFormCtrl();
    translateWatercolourCtrl();
}

void OvFormNewSms_R19K::translateWatercolourCtrl()
{
    for (OvFormWatercolour *hint : {m_pNumberWatercolour, m_pContentWatercolour})
        if (hint)
            hint->translateWatercolourText();
}

void OvFormNewSms_R19K::bindCtrlSlot()
{
    OvFormNewSmsBox::bindCtrlSlot();
    // The cast gives null when the registered picker is of another type, and then nothing is
    // connected. Run once per form: a second call would add a second connection, and each pick
    // would be handled twice.
    if (auto *picker = qobject_cast<OvFormSelectContact_R19K *>(GetFormManager()->GetOvForm(OvForms::SelectContact)))
        connect(picker, &OvFormSelectContact_R19K::signalSelectCotactFinished, this,
                [this](const OvSelectContactItemList &items) { slotSelectContactFinished(items); });
}

void OvFormNewSms_R19K::bindServiceSignal()
{
    OvFormNewSmsBox::bindServiceSignal();
    if (auto *bean = getSmsReadBean())
        connect(bean, &OvServiceSmsBeanForUiRead::signalSmsSaveSuccess, this, [this] { slotSmsSaveSuccess(); });
}

// ---------------------------------------------------------------- entry points

void OvFormNewSms_R19K::slotToSelectContactForm()
{
    if (auto *page = qobject_cast<OvFormSms_R19K *>(OvSmsForms::smsPage()))
        page->toSelectContactForm();
}

void OvFormNewSms_R19K::initFormReply(const QString &numbers)
{
    // Must come before initSmsSignText, since clearing afterwards would remove whatever that call
    // puts into the text.
    clearTextEdit(m_pTextEditContent);
    setLineEditText(m_pLineEditNumber, getNoRepeatRecevieNumberString(numbers));
    initSmsSignText();
}

void OvFormNewSms_R19K::initFormForward(const QMap<QString, QVariant> &message)
{
    const QString text = message.value(QStringLiteral("5")).toString();
    // The text as it was opened. replaceEmptyNumberDraftFromChat compares it with the field on
    // leaving, so a draft that was not edited is not written again.
    m_DraftText = text;
    OvFormNewSmsBox::initFormForward(text);
    m_EditingDraft = message.value(QStringLiteral("6")).toBool();
    // Only the message just opened: ids of an earlier opening must never be deleted
    // with this draft.
    m_DraftIds.clear();
    if (message.contains(QStringLiteral("8")))
        m_DraftIds.append(message.value(QStringLiteral("8")).toInt());
}

void OvFormNewSms_R19K::slotSelectContactFinished(OvSelectContactItemList items)
{
    QStringList picked;
    for (const QVariant &item : items)
        picked << item.toMap().value(QStringLiteral("1")).toString();
    // Merges with what the field already holds, so numbers typed before the picker was opened are
    // taken into account and not simply overwritten.
    setLineEditText(m_pLineEditNumber, OvR19KSmsRules::mergePicked(getLineEditText(m_pLineEditNumber), picked));
}

void OvFormNewSms_R19K::slotSmsSaveSuccess()
{
    OvFormMessageBox::Information(GetWording(QStringLiteral("SMS_WarningSaveDraft_Str")), kNoticeButtons, kNoticeMs);
}

// ---------------------------------------------------------------- sending

void OvFormNewSms_R19K::slotSendSmsRequest()
{
    const QString text = plainText();
    if (!checkReadyToSend(text))
        return;
    const QStringList recipients = OvR19KSmsRules::recipientsOf(getLineEditText(m_pLineEditNumber));
    OvServiceSmsInterface *sms = getServiceSms();
    // A draft that is sent is no draft any more.
    if (sms && sms->sendSms(text, recipients, 0) && m_EditingDraft && !m_DraftIds.isEmpty())
        sms->deleteSms(m_DraftIds, true);
    // Has to follow the delete above, which still needs m_DraftIds. Without it, the next message
    // left on this form could be taken for the draft that was just sent.
    forgetDraft();
    showSendingConversation();
}

void OvFormNewSms_R19K::showSendingConversation()
{
    m_SendRequested = true;
    m_PreviousPage = 0;
    switchToChatSessionForm();
}

void OvFormNewSms_R19K::slotSetSmsSendingInfo()
{
    // The state runs 1 while sending, then 2 for success or 3 for failure from
    // slotSendSmsFinished. The fields are emptied only after the signal is out.
    SEND_NEWSMS_INFO info;
    info.state = 1;
    info.status = GetWording(QStringLiteral("SMS_Sending_Str"));
    emit signalSetSmsStatusInfo(info);
    clearNumberAndText();
}

void OvFormNewSms_R19K::slotSendSmsFinished()
{
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    SEND_NEWSMS_INFO info;
    // One delivered message is enough for success: with three recipients and a count of 1 the
    // state is 2. A missing bean or a count of 0 gives state 3, the only one with a detail text.
    if (bean && bean->m_SendSuccessCount != 0) {
        info.state = 2;
        info.status = GetWording(QStringLiteral("SMS_Send_Report_Succeed"));
    } else {
        info.state = 3;
        info.status = GetWording(QStringLiteral("SMS_Send_Report_Failed"));
        info.detail = GetWording(QStringLiteral("SMS_SendFailedRepeat_Str"));
    }
    emit signalSetSmsStatusInfo(info);
}

// ---------------------------------------------------------------- leaving

bool OvFormNewSms_R19K::isNumberHasDraft(const QString &number)
{
    OvServiceSmsInterface *sms = getServiceSms();
    OvSmsEntity draft;
    // Only the answer matters here; the draft that the service fills in is dropped. An empty
    // number is answered with false without asking the service.
    return !number.isEmpty() && sms && sms->getDraftForChatSession(number, draft);
}

void OvFormNewSms_R19K::replaceOneNumberDraft(const QStringList &numbers)
{
    // Any answer but acceptance leaves the stored draft as it is, and the newly typed text is not
    // saved.
    if (OvFormMessageBox::Warning(GetWording(QStringLiteral("SMS_WarningDropSms_Str")), OvMsgBoxAll, OvMsgBoxWordingYesNo,
                                  OvForms::MessageBox) != OvFormMessageBox::ResultAccepted)
        return;
    if (OvServiceSmsInterface *sms = getServiceSms()) {
        // The old draft goes first. The delete works by number, so after the save it could take
        // the new draft as well.
        sms->deleteChatSessionDraft(numbers.first());
        sms->saveSms(plainText(), numbers, 0);
    }
}

void OvFormNewSms_R19K::replaceEmptyNumberDraftFromChat()
{
    const QString text = plainText();
    OvServiceSmsInterface *sms = getServiceSms();
    // Writes only when the text differs from the opened draft and the id of the old one is known.
    // The new copy is saved with an empty recipient list.
    if (sms && text != m_DraftText && !m_DraftIds.isEmpty()) {
        sms->deleteSms(m_DraftIds, true);
        sms->saveSms(text, {}, 0);
    }
    forgetDraft();
}

void OvFormNewSms_R19K::forgetDraft()
{
    m_EditingDraft = false;
    m_DraftText = QString();
    m_DraftIds.clear();
}

void OvFormNewSms_R19K::slotToSmsMainForm()
{
    m_PreviousPage = 0;
    const QString typed = getLineEditText(m_pLineEditNumber);
    if (!typed.isEmpty() || !plainText().isEmpty()) {
        const QStringList recipients = OvR19KSmsRules::recipientsOf(typed);
        // The order of the cases matters. A single recipient with a stored draft is asked about
        // first, then an opened draft without a number is replaced, and the rest is saved as new.
        // With two recipients the first case is passed over, even if one of them has a draft.
        if (recipients.size() == 1 && isNumberHasDraft(recipients.first())) {
            replaceOneNumberDraft(recipients);
        } else if (m_EditingDraft && typed.isEmpty()) {
            replaceEmptyNumberDraftFromChat();
        } else if (OvServiceSmsInterface *sms = getServiceSms()) {
            sms->saveSms(plainText(), recipients, 0);
        }
    }
    forgetDraft();
    showSmsChatListForm();
}

// ---------------------------------------------------------------- counter

void OvFormNewSms_R19K::slotCalculateCharactersNum()
{
    // A flag of 1 keeps m_CheckedText as it was for this one call; the reset at the end lets the
    // next change update it again.
    if (m_PickerOpened != 1)
        m_CheckedText = plainText();
    checkSmsContentInputMaxLength();
    setSmsCount();
    m_PickerOpened = 0;
}

void OvFormNewSms_R19K::setSmsCount()
{
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    if (!bean)
        return;
    // An empty text counts as 0 parts whatever the bean holds, while the character total and the
    // capacity are shown as the bean has them.
    const int parts = plainText().isEmpty() ? 0 : bean->m_EncodePartCount;
    SetLabelText(m_pLabelCount, OvSmsFormKit::countText(GetWording(QStringLiteral("SMS_CotentsInfo_Str")),
                                                        bean->m_EncodeTotalChars, bean->m_PcSmsCapacity, parts));
}

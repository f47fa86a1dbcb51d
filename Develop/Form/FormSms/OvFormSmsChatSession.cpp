// The conversation view (see the header).
#include "OvFormSmsChatSession.h"

#include "FormSms/OvFormSms.h"
#include "FormSms/OvFormSmsChat.h"
#include "FormSms/OvSmsChatSessionDelegate.h"
#include "FormSms/OvSmsFormKit.h"
#include "OvFormMessageBox.h"
#include "OvLanguageTool.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvSmsFormServices.h"
#include "OvSubPages.h"

#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>

namespace {
// Object-name id of "SmsChatSessionForm".
constexpr FormNameId kSmsChatSessionNameId = 13;
// Items are numbered from 0 in the order forward, delete, copy. The picture and tooltip lists and
// the switch in slotSmsToolbarAction rely on that order, so a new button has to be added in each
// of them.
constexpr int kSmsChatSessionToolbarItems = 3;
// Texts longer than this are checked on their start only.
constexpr int kLongestChecked = 3522;
// The resend link of a bubble: 60 × 20, from 90 pixels left of the row's right end,
// 20 (30 for a group send) above its bottom.
constexpr int kResendWidth = 60, kResendHeight = 20, kResendLeft = 90, kResendTop = 20, kResendTopGroup = 30;
constexpr int kSmsChatSessionSortByTime = 3;

// The model hands out a whole message as one map with numeric string keys. This form reads "8" as
// the message id, "10" as the state (2 is failed), "11" as the group id, "5" as the text to
// forward, "1" as the number to reload and "0" as the side of the bubble. An invalid index gives
// an empty map, so rowId() is then 0 and failed() is false.
QMap<QString, QVariant> smsChatSessionRowMap(const QModelIndex &index) { return index.data(Qt::DisplayRole).toMap(); }
int rowId(const QModelIndex &index) { return smsChatSessionRowMap(index).value(QStringLiteral("8")).toInt(); }
bool failed(const QModelIndex &index) { return smsChatSessionRowMap(index).value(QStringLiteral("10")).toInt() == 2; }
// Null as long as there is no read bean, so callers test it before use. The model belongs to the
// bean and not to this form.
const OvSmsChatSessionModel *model()
{
    const OvServiceSmsBeanForUiRead *bean = OvFormBase::getSmsReadBean();
    return bean ? &bean->m_ChatSessionModel : nullptr;
}
} // namespace

OvFormSmsChatSession::OvFormSmsChatSession(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kSmsChatSessionNameId));
}

OvServiceSmsInterface *OvFormSmsChatSession::service() { return OvSmsForms::smsService(); }

QString OvFormSmsChatSession::getSmsChatNumber()
{
    // Facts about the whole conversation are asked with an invalid index and a special role,
    // because they belong to no single row. The name, group id and member list below work the same
    // way.
    return model() ? model()->data(QModelIndex(), OvSmsChatSessionModel::NumberRole).toString() : QString();
}

QString OvFormSmsChatSession::getSmsChatName()
{
    return model() ? model()->data(QModelIndex(), OvSmsChatSessionModel::NameRole).toString() : QString();
}

int OvFormSmsChatSession::getSmsGroupId()
{
    // 0 stands for a conversation with a single number, and is also the answer without a model.
    // Values from 1 up are group sends, and the whole form branches on this.
    return model() ? int(model()->data(QModelIndex(), OvSmsChatSessionModel::GroupIdRole).toUInt()) : 0;
}

QStringList OvFormSmsChatSession::getSmsGroupNumbers()
{
    if (!model())
        return {};
    QStringList numbers = model()->data(QModelIndex(), OvSmsChatSessionModel::NumberListRole).toStringList();
    // A member listed twice is kept once, at its first place, so recipients() does not name the
    // same number twice for one send.
    numbers.removeDuplicates();
    return numbers;
}

// ---------------------------------------------------------------- build steps

void OvFormSmsChatSession::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormSmsChatSession"),
                       QStringLiteral("OvFormSmsChatSession::GenerateFormCtrl load ui file failed"));
}

void OvFormSmsChatSession::bindFormCtrlToWidget()
{
    checkBoxSelect = child<QCheckBox>("checkBoxSelect");
    pushButtonSend = child<QPushButton>("pushButtonSend");
    pushButtonBack = child<QPushButton>("pushButtonBack");
    pushButtonDelete = child<QPushButton>("pushButtonDelete");
    textEditNewSms = child<QTextEdit>("textEditNewSms");
    tableViewChatSession = child<QTableView>("tableViewChatSession");
    labelSmsCount = child<QLabel>("labelSmsCount");
    textEditChatNumber = child<QTextEdit>("textEditChatNumber");
    // Outside text: always plain.
    for (QTextEdit *edit : {textEditNewSms, textEditChatNumber})
        if (edit)
            edit->setAcceptRichText(false);
    // The title follows the field's width.
    if (textEditChatNumber)
        textEditChatNumber->viewport()->installEventFilter(this);
    // Comes after the lookups because the toolbar is built into the table found above.
    createSessionToolbar();
}

void OvFormSmsChatSession::createSessionToolbar()
{
    m_SessionToolbar = new OvFormToolbar(this, OvForms::kToolbarNameId);
    // The toolbar lives inside the table, which is why getToolbarDisplayPos() answers in the
    // table's own coordinates.
    OvSubPages::buildIn(tableViewChatSession, m_SessionToolbar);
    m_SessionToolbar->hide();
}

void OvFormSmsChatSession::bindCtrlSlot()
{
    if (tableViewChatSession) {
        connect(tableViewChatSession, &QTableView::entered, this, [this](const QModelIndex &i) { slotTableViewEntered(i); });
        connect(tableViewChatSession, &QTableView::clicked, this, [this](const QModelIndex &i) { slotTableViewClicked(i); });
    }
    if (pushButtonBack)
        connect(pushButtonBack, &QPushButton::clicked, this, [this] { slotBackChatList(); });
    if (pushButtonSend)
        connect(pushButtonSend, &QPushButton::clicked, this, [this] { slotSendChatSms(); });
    if (pushButtonDelete)
        connect(pushButtonDelete, &QPushButton::clicked, this, [this] { slotDeleteSelectedSms(); });
    // stateChanged also fires when code changes the box. Code that only wants the box to mirror
    // the rows must block its signals, or slotSelectAllAction would overwrite every mark.
    if (checkBoxSelect)
        connect(checkBoxSelect, &QCheckBox::stateChanged, this, &OvFormSmsChatSession::slotSelectAllAction);
    // Text set by code arrives here too, so a draft loaded in showEvent() is measured and counted
    // just like typed text.
    if (textEditNewSms)
        connect(textEditNewSms, &QTextEdit::textChanged, this, [this] { slotNewSmsTextChanged(); });
    connect(m_SessionToolbar, &OvFormToolbar::signalToolbarItemAction, this,
            [this](ToolbarItem item, const QModelIndex &index) { slotSmsToolbarAction(item, index); });
    if (auto *compose = OvSmsFormKit::composeForm())
        connect(compose, &OvFormNewSmsBox::signalSetSmsStatusInfo, this,
                [this](SEND_NEWSMS_INFO info) { slotUpdateSmsStatus(info); });
}

void OvFormSmsChatSession::bindServiceSignal()
{
    if (OvServiceSmsBeanForUiRead *bean = getSmsReadBean()) {
        using Bean = OvServiceSmsBeanForUiRead;
        // Sending is a pair of states: signalSmsSendingNumber locks the controls and
        // signalSmsSendFinished unlocks them. signalSIMRemoved also unlocks them, for a send that
        // is cut off.
        connect(bean, &Bean::signalSmsStartupReady, this, [this] { slotSetSimCardStatus(); });
        connect(bean, &Bean::signalSmsSendingNumber, this, [this] { slotSetSmsSendingInfo(); });
        connect(bean, &Bean::signalSmsSendFinished, this, [this] { slotSendSmsFinished(); });
        connect(bean, &Bean::signalChatListNameListChanged, this, [this] { slotChatListNameChanged(); });
        connect(bean, &Bean::signalSIMRemoved, this, [this] { slotSimRemoved(); });
        connect(bean, &Bean::signalProgressChanged, this, [this] { slotProgressValueChanged(); });
    }
    if (OvServiceMainBeanForUiRead *main = getMainReadBean())
        connect(main, &OvServiceMainBeanForUiRead::signalStatusChanged, this, [this] { slotSimCardStatusChanged(); });
}

void OvFormSmsChatSession::initFormCtrl()
{
    setChatTableViewAttr();
    // The item count is set before setToolbarButtons(), which fetches buttons 0 to 2 and gives
    // them pictures.
    m_SessionToolbar->SetItemNumber(kSmsChatSessionToolbarItems);
    updateTableStatus();
    setToolbarButtons(false);
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    // Without a ready SMS service the Send button starts disabled; slotSetSimCardStatus() enables
    // it when the service reports that it is ready.
    SetCtrlEnabled(pushButtonSend, bean && bean->m_SmsReady);
}

void OvFormSmsChatSession::setChatTableViewAttr()
{
    if (!tableViewChatSession)
        return;
    tableViewChatSession->horizontalHeader()->hide();
    tableViewChatSession->verticalHeader()->hide();
    tableViewChatSession->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    tableViewChatSession->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Marks are kept in the model as check states and toggled by clicks, so the view's own
    // selection is switched off and cannot compete with them.
    tableViewChatSession->setSelectionMode(QAbstractItemView::NoSelection);
    // A long message can be taller than the view. Scrolling by whole rows would jump over its
    // hidden part, while scrolling by pixels reaches all of it.
    tableViewChatSession->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Lets eventFilter() see the mouse leave the table, which is what hides the hover toolbar.
    installCtrlToEventFilter(tableViewChatSession, true);
    tableViewChatSession->setShowGrid(false);
    setChatTableModel();
    setChatTableDelegate();
    // The conversation list announces which found message to show. The link is made once, here, so
    // the list form must already be registered with the form manager.
    if (auto *chat = qobject_cast<OvFormSmsChat *>(GetFormManager()->GetOvForm(OvForms::SmsChat)))
        connect(chat, &OvFormSmsChat::signalShowSearchItem, this, [this](int id) { slotShowSearchItemPosition(id); });
}

void OvFormSmsChatSession::setChatTableModel()
{
    OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    if (!bean)
        return;
    tableViewChatSession->setModel(&bean->m_ChatSessionModel);
    // Each reset of the model ends in slotSetChatViewStatus(), which scrolls down, clears the
    // select-all box and marks messages read. Loading code therefore does not do these steps
    // itself.
    connect(&bean->m_ChatSessionModel, &QAbstractItemModel::modelReset, this, [this] { slotSetChatViewStatus(); });
}

void OvFormSmsChatSession::setChatTableDelegate()
{
    // A view does not take ownership of its delegate, so the form is made the parent and deletes
    // it.
    m_pDelegate = new OvSmsChatSessionDelegate(this);
    connect(this, &OvFormSmsChatSession::signalUpdateSendingPic, m_pDelegate, &OvSmsChatSessionDelegate::slotUpdateSendingPic);
    tableViewChatSession->setItemDelegate(m_pDelegate);
}

void OvFormSmsChatSession::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    m_SessionToolbar->SetItemTooltip({GetWording(QStringLiteral("SMS_Forward_Str")), GetWording(QStringLiteral("SMS_Delete_Str")),
                                      GetWording(QStringLiteral("SMS_Copy_Str"))});
    // The counter text is built from a translated pattern, so it has to be made again after a
    // change of language.
    setSmsCount();
}

void OvFormSmsChatSession::showEvent(QShowEvent *event)
{
    OvFormBase::showEvent(event);
    // The loaded text is remembered as the starting point: slotBackChatList() compares the field
    // with it to tell whether the user edited the draft.
    m_DraftContent = loadDraft();
    if (textEditNewSms)
        textEditNewSms->setPlainText(m_DraftContent);
    showChatTitle();
}

void OvFormSmsChatSession::setButtonDeleteStatus(bool enabled) { SetCtrlEnabled(pushButtonDelete, enabled); }

// ---------------------------------------------------------------- state of the controls

void OvFormSmsChatSession::updateTableStatus()
{
    if (!tableViewChatSession || !tableViewChatSession->model())
        return;
    // This resets the view and not the model, so the rows are laid out afresh without modelReset
    // being emitted. The marks survive, and slotSetChatViewStatus() does not run.
    tableViewChatSession->reset();
    bool any = false;
    const QAbstractItemModel *m = tableViewChatSession->model();
    for (int r = 0; r < m->rowCount() && !any; ++r)
        any = m->index(r, 0).data(Qt::CheckStateRole).toBool();
    // Delete needs at least one marked row and no send in progress. The loop above stops at the
    // first mark it finds.
    SetCtrlEnabled(pushButtonDelete, any && !m_IsSending);
}

void OvFormSmsChatSession::setControlsEnabled(bool enabled)
{
    // The casts give the braced list one common element type; with three different pointer types
    // the loop would not compile. Back is locked during a send as well, so the user stays in the
    // conversation until it ends.
    for (QWidget *w : {static_cast<QWidget *>(pushButtonSend), static_cast<QWidget *>(pushButtonBack),
                       static_cast<QWidget *>(textEditNewSms)})
        SetCtrlEnabled(w, enabled);
    for (int i = 0; i < kSmsChatSessionToolbarItems; ++i)
        SetCtrlEnabled(m_SessionToolbar->GetItemButton(i), enabled);
}

// Works out which of the three actions are possible and sets picture and enabled state together so
// they agree. With the service ready and nothing being sent, a failed message can be forwarded and
// deleted but not copied. Without a ready service only delete remains, and during a send nothing
// does.
void OvFormSmsChatSession::setToolbarButtons(bool failedMessage)
{
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    const bool ready = bean && bean->m_SmsReady;
    const bool forward = !m_IsSending && ready;
    const bool remove = !m_IsSending;
    const bool copy = !m_IsSending && ready && !failedMessage;
    const QString skin = QStringLiteral("Skin/");
    auto pick = [&](bool on, const char *enabled, const char *disabled) {
        return skin + QLatin1String(on ? enabled : disabled);
    };
    m_SessionToolbar->SetToolItemPic(
        {pick(forward, "icon_message_forward_Enable.png", "icon_message_forward_Disable.png"),
         pick(remove, "icon_message_delete_Enable.png", "icon_message_delete_Disable.png"),
         pick(copy, "messagecopynormal.png", "messagecopyDisable.png")},
        {skin + "icon_message_forward_Hover.png", skin + "icon_message_delete_Hover.png", skin + "messagecopyhover.png"});
    SetCtrlEnabled(m_SessionToolbar->GetItemButton(0), forward);
    SetCtrlEnabled(m_SessionToolbar->GetItemButton(1), remove);
    SetCtrlEnabled(m_SessionToolbar->GetItemButton(2), copy);
    m_SessionToolbar->SetItemTooltip({GetWording(QStringLiteral("SMS_Forward_Str")), GetWording(QStringLiteral("SMS_Delete_Str")),
                                      GetWording(QStringLiteral("SMS_Copy_Str"))});
}

void OvFormSmsChatSession::setCheckBoxSelectedState()
{
    if (!checkBoxSelect || !tableViewChatSession || !tableViewChatSession->model())
        return;
    const QAbstractItemModel *m = tableViewChatSession->model();
    int checked = 0;
    for (int r = 0; r < m->rowCount(); ++r)
        checked += m->index(r, 0).data(Qt::CheckStateRole).toBool() ? 1 : 0;
    // The box follows the marks without changing them.
    const QSignalBlocker quiet(checkBoxSelect);
    // The test for more than zero matters for an empty list, where 0 of 0 rows would otherwise
    // tick the box. With three rows, two marks leave it clear and three tick it.
    checkBoxSelect->setChecked(checked > 0 && checked == m->rowCount());
}

void OvFormSmsChatSession::setSmsCount()
{
    // The figures are those the service left in the bean when it last measured a text, so
    // slotNewSmsTextChanged() calls getSmsEncodeInfo() before it comes here.
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    if (!bean)
        return;
    // An empty input counts nothing (after Send the service still holds the sent text's figures).
    const bool empty = getTextEditText(textEditNewSms).isEmpty();
    const int parts = empty ? 0 : bean->m_EncodePartCount;
    const int chars = empty ? 0 : bean->m_EncodeTotalChars;
    SetLabelText(labelSmsCount, OvSmsFormKit::countText(GetWording(QStringLiteral("SMS_CotentsInfo_Str")), chars,
                                                       bean->m_PcSmsCapacity, parts));
}

// ---------------------------------------------------------------- sending and drafts

QStringList OvFormSmsChatSession::recipients() const
{
    // A single conversation gives a list of one number and a group send gives its members. A
    // negative id gives an empty list.
    const int group = getSmsGroupId();
    if (group == 0)
        return {getSmsChatNumber()};
    return group >= 1 ? getSmsGroupNumbers() : QStringList();
}

void OvFormSmsChatSession::slotSendChatSms()
{
    OvServiceSmsInterface *sms = service();
    if (!sms || !textEditNewSms)
        return;
    // An empty message may be sent, but only after the user confirms it.
    const QString text = textEditNewSms->toPlainText();
    if (text.isEmpty() && OvFormMessageBox::Warning(GetWording(QStringLiteral("SMS_WarningSendEmptySms_Str")), OvMsgBoxAll) !=
                              OvFormMessageBox::ResultAccepted)
        return;
    // Taken before the send, so that the reload below goes to the conversation that was open when
    // the user pressed Send.
    const int group = getSmsGroupId();
    const QString number = getSmsChatNumber();
    // If the service refuses the message, the text and its stored draft stay as they are and the
    // user can try again. On success clearing the field also runs slotNewSmsTextChanged(), which
    // brings the counter back to zero.
    if (sms->sendSms(text, recipients(), group)) {
        textEditNewSms->clear();
        deleteDraftSms();
        if (group >= 1)
            sms->loadChatSessionData(group, true);
        else
            sms->loadChatSessionData(number, true);
    }
    updateTableStatus();
}

// slotSendChatSms() has checked that the service exists before it calls this. A number has at most
// one draft to remove here, whereas a group send can yield several, which are deleted one by one
// by id.
void OvFormSmsChatSession::deleteDraftSms()
{
    OvServiceSmsInterface *sms = service();
    const int group = getSmsGroupId();
    if (group == 0) {
        OvSmsEntity draft;
        if (sms->getDraftForChatSession(getSmsChatNumber(), draft))
            sms->deleteSms({draft.getID()}, true);
    } else if (group >= 1) {
        QList<OvSmsEntity> drafts;
        if (sms->getDraftForChatSession(group, drafts))
            for (const OvSmsEntity &draft : drafts)
                sms->deleteSms({draft.getID()}, true);
    }
}

QString OvFormSmsChatSession::loadDraft() const
{
    OvServiceSmsInterface *sms = service();
    if (!sms)
        return {};
    const int group = getSmsGroupId();
    if (group == 0) {
        OvSmsEntity draft;
        if (sms->getDraftForChatSession(getSmsChatNumber(), draft))
            return draft.getContent();
    } else if (group >= 1) {
        QList<OvSmsEntity> drafts;
        // A group send may come back with several stored drafts; the first one supplies the text
        // for the field.
        if (sms->getDraftForChatSession(group, drafts) && !drafts.isEmpty())
            return drafts.first().getContent();
    }
    return {};
}

void OvFormSmsChatSession::saveDraft(const QString &text)
{
    if (OvServiceSmsInterface *sms = service())
        sms->saveSms(text, recipients(), getSmsGroupId());
    OvFormMessageBox::Information(GetWording(QStringLiteral("SMS_WarningSaveDraft_Str")), OvMsgBoxOkClose, kNoticeMs);
}

// Leaves the conversation and settles the draft first. An edited draft is replaced only if the
// user accepts, so with "Hi" stored and "Hi all" typed, refusing keeps "Hi". An unedited draft is
// stored again without a question, and new text without an earlier draft is simply saved. The
// order matters, because backToChatList() empties the input field.
void OvFormSmsChatSession::slotBackChatList()
{
    OvServiceSmsInterface *sms = service();
    if (!sms)
        return;
    const QString text = getTextEditText(textEditNewSms);
    const int group = getSmsGroupId();
    const QString number = getSmsChatNumber();
    // Stored drafts are removed before the new one is saved, so that the old and new texts do not
    // stand side by side. It captures by reference, which is fine because it is called only within
    // this method.
    auto dropDrafts = [&] {
        if (group == 0)
            sms->deleteChatSessionDraft(number);
        else
            sms->deleteChatSessionDraft(group);
    };
    bool hasDraft = false;
    if (group == 0) {
        OvSmsEntity draft;
        hasDraft = sms->getDraftForChatSession(number, draft);
    } else if (group >= 1) {
        QList<OvSmsEntity> drafts;
        hasDraft = sms->getDraftForChatSession(group, drafts);
    }
    if (hasDraft) {
        if (text != m_DraftContent) {
            if (OvFormMessageBox::Warning(GetWording(QStringLiteral("SMS_WarningDropSms_Str")), OvMsgBoxAll,
                                          OvMsgBoxWordingYesNo) == OvFormMessageBox::ResultAccepted) {
                dropDrafts();
                saveDraft(text);
            }
        } else {
            dropDrafts();
            saveDraft(text);
        }
    } else if (!text.isEmpty()) {
        saveDraft(text);
    }
    // Only a conversation with a number can hold incoming messages, so a group send has nothing to
    // mark as read.
    if (group == 0)
        sms->setChatSmsStatusToRead(number);
    backToChatList();
}

void OvFormSmsChatSession::backToChatList()
{
    // The list is reloaded before it is shown, so it appears with the changes made in this
    // conversation.
    if (OvServiceSmsInterface *sms = service())
        sms->loadAllChatSms(kSmsChatSessionSortByTime, true);
    if (OvFormSms *page = OvSmsForms::smsPage()) {
        page->ShowSmsBox(OvForms::SmsChat);
        page->resetSearchResult();
    }
    m_SessionToolbar->hide();
    // Comes last and discards whatever is in the field. Callers that want to keep the text must
    // have saved it by now.
    clearTextEdit(textEditNewSms);
}

// Keeps the input within what the service can encode. The text is first cut to kLongestChecked,
// then shortened by one character at a time until getSmsEncodeInfo() accepts it. A pasted text of
// 4000 characters is therefore tried from 3522 downwards, and the user is told about the cut.
void OvFormSmsChatSession::slotNewSmsTextChanged()
{
    OvServiceSmsInterface *sms = service();
    if (!sms || !textEditNewSms)
        return;
    const QString full = textEditNewSms->toPlainText();
    QString text = full.left(kLongestChecked);
    while (!text.isEmpty() && !sms->getSmsEncodeInfo(text))
        text.chop(1);
    if (text != full) {
        // Without the blocker setPlainText() would emit textChanged and enter this slot again. It
        // also puts the cursor at the start, so the cursor is moved to the end for the user to
        // type on.
        const QSignalBlocker quiet(textEditNewSms);
        textEditNewSms->setPlainText(text);
        textEditNewSms->moveCursor(QTextCursor::End);
        // If the loop went down to an empty text, its last call was for a refused one. Measuring
        // the final text again brings the service's figures in line with the field before
        // setSmsCount() reads them.
        sms->getSmsEncodeInfo(text);
        OvFormMessageBox::Information(GetWording(QStringLiteral("SMS_ContentsExceed_Str")), OvMsgBoxOkClose, kNoticeMs);
    }
    setSmsCount();
}

// ---------------------------------------------------------------- clicks, marks, resend

bool OvFormSmsChatSession::checkIsInResendRect(const QModelIndex &index) const
{
    if (!tableViewChatSession || !index.isValid())
        return false;
    // Everything is converted to screen coordinates to match QCursor::pos(). For a row 600 wide
    // and 80 high with its corner at (100, 200), the area starts at x = 100 + 600 - 90 = 610 and y
    // = 200 + 80 - 20 = 260, or y = 250 for a group send. These numbers must stay in step with
    // where the delegate draws the link.
    const QRect cell = tableViewChatSession->visualRect(index);
    const QPoint topLeft = tableViewChatSession->viewport()->mapToGlobal(cell.topLeft());
    const int top = smsChatSessionRowMap(index).value(QStringLiteral("11")).toInt() >= 1 ? kResendTopGroup : kResendTop;
    const QRect area(topLeft.x() + cell.width() - kResendLeft, topLeft.y() + cell.height() - top, kResendWidth, kResendHeight);
    return area.contains(QCursor::pos());
}

void OvFormSmsChatSession::slotTableViewClicked(const QModelIndex &index)
{
    // A click in the link's area never changes the mark, even on a message that did not fail;
    // doResendSms() then does nothing. A click elsewhere in the row toggles its mark.
    if (checkIsInResendRect(index)) {
        if (m_IsSending)
            return;
        doResendSms(index);
    } else {
        tableViewChatSession->model()->setData(index, !index.data(Qt::CheckStateRole).toBool(), Qt::CheckStateRole);
        setCheckBoxSelectedState();
    }
    bool any = false;
    const QAbstractItemModel *m = tableViewChatSession->model();
    for (int r = 0; r < m->rowCount() && !any; ++r)
        any = m->index(r, 0).data(Qt::CheckStateRole).toBool();
    // The toolbar acts on one message and the marks on many, so it gives way as soon as a row is
    // marked and returns when the last mark is gone.
    m_SessionToolbar->setVisible(!any);
    updateTableStatus();
}

void OvFormSmsChatSession::doResendSms(const QModelIndex &index)
{
    // Only failed messages are sent again; the area is tested for every row, whether or not it
    // failed. Unlike slotResendChatSms(), this does not reload the conversation.
    if (failed(index))
        if (OvServiceSmsInterface *sms = service())
            sms->resendSms(rowId(index));
}

void OvFormSmsChatSession::slotResendChatSms(const QModelIndex &index)
{
    OvServiceSmsInterface *sms = service();
    if (!sms || !failed(index))
        return;
    if (sms->resendSms(rowId(index)))
        sms->loadChatSessionData(smsChatSessionRowMap(index).value(QStringLiteral("1")).toString(), true);
}

void OvFormSmsChatSession::slotSelectAllAction(int state)
{
    m_SessionToolbar->hide();
    QAbstractItemModel *m = tableViewChatSession ? tableViewChatSession->model() : nullptr;
    // The box's state is written to every row, and a partly checked box would count as checked.
    // updateTableStatus() afterwards redraws the view and sets the Delete button.
    for (int r = 0; m && r < m->rowCount(); ++r)
        m->setData(m->index(r, 0), state != 0, Qt::CheckStateRole);
    updateTableStatus();
}

// ---------------------------------------------------------------- hover toolbar

QPoint OvFormSmsChatSession::getToolbarDisplayPos(const QModelIndex &index) const
{
    const int columnX = tableViewChatSession->columnViewportPosition(index.column());
    const int width = tableViewChatSession->columnWidth(index.column());
    // The toolbar goes to the side of the column that the row's "0" flag picks: in a column 800
    // wide it starts at 40 when the flag is set and at 584 when it is not.
    const int x = columnX + int(width * (smsChatSessionRowMap(index).value(QStringLiteral("0")).toBool() ? 0.05 : 0.73));
    const int y0 = tableViewChatSession->rowViewportPosition(index.row());
    const int h = tableViewChatSession->rowHeight(index.row());
    const int H = tableViewChatSession->height();
    int y;
    // Aims at the middle of the visible part of a row too tall for the view. With a view 400 high
    // and a row of 600, a top at 100 gives 100 + 300 / 2 = 250. A top at -100 fills the view and
    // gives 200. A top at -300 leaves 300 visible and gives 150. A row that fits uses its own
    // middle.
    if (h <= H)
        y = y0 + h / 2;
    else if (y0 >= 0)
        y = y0 + (H - y0) / 2;
    else if (y0 + h > H)
        y = H / 2;
    else
        y = (y0 + h) / 2;
    return {x, y};
}

void OvFormSmsChatSession::slotTableViewEntered(const QModelIndex &index)
{
    m_SessionToolbar->hide();
    m_SessionToolbar->move(getToolbarDisplayPos(index));
    // The toolbar hands this index back with its action, so it must be set before the toolbar is
    // shown. Position, index and buttons are prepared even when a marked row keeps the toolbar
    // hidden, because slotTableViewClicked() may show it later without a new hover.
    m_SessionToolbar->SetModelIndex(index);
    setToolbarButtons(failed(index));
    const QAbstractItemModel *m = tableViewChatSession->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data(Qt::CheckStateRole).toBool())
            return;
    m_SessionToolbar->show();
}

bool OvFormSmsChatSession::eventFilter(QObject *watched, QEvent *event)
{
    if (tableViewChatSession && watched == tableViewChatSession && event->type() == QEvent::Leave) {
        // The pointer is checked against the table's rectangle, so a Leave that comes while it is
        // still inside keeps the toolbar. The event is consumed either way.
        const QRect area(tableViewChatSession->mapToGlobal(QPoint(0, 0)), tableViewChatSession->size());
        if (!area.contains(QCursor::pos()))
            m_SessionToolbar->hide();
        return true;
    }
    // The title is cut to the field's width, so it is built again on each resize. The event itself
    // goes on to the base class.
    if (textEditChatNumber && watched == textEditChatNumber->viewport() && event->type() == QEvent::Resize)
        showChatTitle();
    return OvFormBase::eventFilter(watched, event);
}

void OvFormSmsChatSession::slotSmsToolbarAction(ToolbarItem item, const QModelIndex &index)
{
    switch (item) {
    case 0:
        slotForwardChatSms(index);
        break;
    case 1:
        slotDeleteChatSms(index);
        break;
    case 2:
        slotCopyChatSms(index);
        break;
    default:
        break;
    }
    // After the action the row may be gone or moved, so the toolbar does not stay on screen with
    // its old index.
    m_SessionToolbar->hide();
}

// ---------------------------------------------------------------- delete, copy, forward

void OvFormSmsChatSession::slotDeleteSelectedSms()
{
    if (OvFormMessageBox::Warning(GetWording(QStringLiteral("SMS_Delete_Item_Str")), OvMsgBoxAll) ==
        OvFormMessageBox::ResultAccepted) {
        // The ids are collected before anything is deleted, because deleting reloads the model and
        // the row numbers would no longer fit.
        QVector<int> ids;
        const QAbstractItemModel *m = tableViewChatSession->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data(Qt::CheckStateRole).toBool())
                ids << rowId(m->index(r, 0));
        deleteChatSessionSms(ids);
        m_SessionToolbar->hide();
        setCheckBoxSelectedState();
    }
    updateTableStatus();
    // Covers several messages deleted at once. If the only message was deleted,
    // deleteChatSessionSms() has already gone back to the list, and the isVisible() test keeps
    // that from happening twice.
    if (isVisible() && tableViewChatSession->model()->rowCount() == 0)
        backToChatList();
}

void OvFormSmsChatSession::slotDeleteChatSms(const QModelIndex &index)
{
    if (OvFormMessageBox::Warning(GetWording(QStringLiteral("SMS_Delete_Item_Str")), OvMsgBoxAll) !=
        OvFormMessageBox::ResultAccepted)
        return;
    deleteChatSessionSms({rowId(index)});
    m_SessionToolbar->hide();
}

void OvFormSmsChatSession::deleteChatSessionSms(const QVector<int> &ids)
{
    OvServiceSmsInterface *sms = service();
    if (!sms || ids.isEmpty())
        return;
    // Row count, group and number are read before the delete, since they come from the model that
    // the reloads below refill.
    const int rowsBefore = tableViewChatSession->model()->rowCount();
    const int group = getSmsGroupId();
    const QString number = getSmsChatNumber();
    sms->deleteSms(ids, true);
    // The conversation is about to become empty, so the form is left the same way as with the Back
    // button, including the handling of the draft.
    if (rowsBefore == 1)
        slotBackChatList();
    sms->loadAllChatSms(kSmsChatSessionSortByTime, true);
    if (group >= 1)
        sms->loadChatSessionData(group, false);
    else
        sms->loadChatSessionData(number, false);
}

void OvFormSmsChatSession::slotCopyChatSms(const QModelIndex &index)
{
    OvServiceSmsInterface *sms = service();
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    if (!sms || !bean)
        return;
    // Checked before the question, so the user is not asked to confirm a copy that has no room on
    // the SIM.
    if (sms->getSimSmsCount() == int(bean->m_SmsConfig.m_SimCapacity)) {
        // The SIM's message store is full (the phonebook has its own warning).
        OvFormMessageBox::Information(GetWording(QStringLiteral("Warning_SimSmsFull_str")), OvMsgBoxOkClose, kNoticeMs);
        return;
    }
    if (OvFormMessageBox::Warning(GetWording(QStringLiteral("SMS_Copy_Item_Str")), OvMsgBoxAll) !=
        OvFormMessageBox::ResultAccepted)
        return;
    // The SIM answers later: the counts are shown when the copy has ended.
    auto shown = std::make_shared<QMetaObject::Connection>();
    *shown = connect(getSmsReadBean(), &OvServiceSmsBeanForUiRead::signalSmsProgressFinished, this, [shown] {
        // Makes the link good for one copy; otherwise each further copy would add another result
        // box. The handle sits in a shared pointer because the lambda needs it, yet it is only
        // filled in when connect() returns.
        QObject::disconnect(*shown);
        const OvServiceSmsBeanForUiRead *b = getSmsReadBean();
        OvSmsFormKit::showResult(OvLanguageTool::GetInstance()->GetWording(QStringLiteral("SMS_Copy_Result")),
                                 b->m_CopySuccessCount, b->m_CopyFailedCount);
    });
    // The link is made before the copy starts, so an early finish is not missed. If the copy does
    // not start, it is removed, or the end of some later operation would show this result.
    if (!sms->copySmsBetweenPcSim({rowId(index)}, false))
        QObject::disconnect(*shown);
}

void OvFormSmsChatSession::slotForwardChatSms(const QModelIndex &index)
{
    // The new-message form gets the text before the page switches to it. Only the content is
    // passed on, so the user chooses the recipient.
    if (OvFormNewSmsBox *compose = OvSmsFormKit::composeForm())
        compose->initFormForward(smsChatSessionRowMap(index).value(QStringLiteral("5")).toString());
    if (OvFormSms *page = OvSmsForms::smsPage())
        page->ShowSmsBox(OvForms::NewSmsBox);
}

// ---------------------------------------------------------------- bean signals

void OvFormSmsChatSession::slotSetSimCardStatus()
{
    setToolbarButtons(false);
    SetCtrlEnabled(pushButtonSend, true);
}

void OvFormSmsChatSession::slotSimCardStatusChanged()
{
    // This only ever disables Send. A started device does not yet mean a ready SMS service, so
    // enabling is left to slotSetSimCardStatus().
    const OvServiceMainBeanForUiRead *main = getMainReadBean();
    if (main && main->m_DeviceStatus != OvServiceMainBeanForUiRead::DeviceStarted)
        SetCtrlEnabled(pushButtonSend, false);
}

void OvFormSmsChatSession::slotSimRemoved()
{
    // The flag is cleared first because the refreshes below read it. setControlsEnabled() turns
    // Send on with the rest, so its real state is set last, from the service's readiness.
    m_IsSending = false;
    setControlsEnabled(true);
    updateTableStatus();
    setToolbarButtons(false);
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    SetCtrlEnabled(pushButtonSend, bean && bean->m_SmsReady);
}

void OvFormSmsChatSession::slotSetSmsSendingInfo()
{
    // Set before the box is cleared, because clearing a ticked box can lead through
    // slotSelectAllAction() to updateTableStatus(), which keeps Delete disabled only if it sees
    // the flag.
    m_IsSending = true;
    setControlsEnabled(false);
    setCheckBoxState(checkBoxSelect, false);
}

void OvFormSmsChatSession::slotSendSmsFinished()
{
    m_IsSending = false;
    setControlsEnabled(true);
}

void OvFormSmsChatSession::showChatTitle()
{
    if (!textEditChatNumber)
        return;
    // One line: a group's members side by side, cut with "…" where the field ends, and
    // every name in the tooltip.
    textEditChatNumber->setLineWrapMode(QTextEdit::NoWrap);
    // Both side margins of the document and 2 spare pixels are taken off the width. With Qt's
    // default margin of 4 that is 10, so a field 300 wide leaves 290 for the names.
    const int margin = 2 * int(textEditChatNumber->document()->documentMargin()) + 2;
    const QString names = getSmsChatName();
    textEditChatNumber->setPlainText(OvSmsFormKit::chatTitle(names, textEditChatNumber->fontMetrics(),
                                                             textEditChatNumber->viewport()->width() - margin));
    textEditChatNumber->setToolTip(OvSmsFormKit::chatTitle(names));
}

void OvFormSmsChatSession::slotChatListNameChanged()
{
    showChatTitle();
}

void OvFormSmsChatSession::slotSetChatViewStatus()
{
    if (tableViewChatSession)
        tableViewChatSession->scrollToBottom();
    // Without the blocker, clearing the box would run slotSelectAllAction() and write a mark state
    // to every row just loaded.
    const QSignalBlocker quiet(checkBoxSelect);
    setCheckBoxState(checkBoxSelect, false);
    markShownMessagesRead();
}

// A message that arrives in the conversation on screen is seen: it is marked read, so
// the unread badge counts only what the user has not seen (a group send has no
// incoming messages).
void OvFormSmsChatSession::markShownMessagesRead()
{
    const QAbstractItemModel *rows = model();
    // A conversation loaded while this form is hidden has not been seen, so its messages stay
    // unread.
    if (!rows || !isVisible() || getSmsGroupId() != 0)
        return;
    bool unread = false;
    // One unread message is enough to stop the search, since the service is then asked to mark the
    // whole number. With none unread, the service is not called.
    for (int r = 0; r < rows->rowCount() && !unread; ++r)
        unread = rows->index(r, 0).data().toMap().value(smsInfoKey(SmsInfo_ExtendType)).toInt() == SMS_EXTEND_UNREAD;
    const QString number = rows->data(QModelIndex(), OvSmsChatSessionModel::NumberRole).toString();
    if (unread && !number.isEmpty())
        if (OvServiceSmsInterface *sms = service())
            sms->setChatSmsStatusToRead(number);
}

void OvFormSmsChatSession::slotUpdateSmsStatus(SEND_NEWSMS_INFO)
{
    if (tableViewChatSession)
        tableViewChatSession->reset();
}

void OvFormSmsChatSession::slotShowSearchItemPosition(int id)
{
    const QAbstractItemModel *m = tableViewChatSession ? tableViewChatSession->model() : nullptr;
    if (!m || m->rowCount() == 0)
        return;
    // The last row is the fallback when the id is not in this conversation, for instance because
    // the message has been deleted meanwhile.
    QModelIndex target = m->index(m->rowCount() - 1, 0);
    for (int r = 0; r < m->rowCount(); ++r)
        if (rowId(m->index(r, 0)) == id) {
            target = m->index(r, 0);
            break;
        }
    tableViewChatSession->scrollTo(target, QAbstractItemView::PositionAtCenter);
}

void OvFormSmsChatSession::slotProgressValueChanged() { OvSmsFormKit::followProgress(); }

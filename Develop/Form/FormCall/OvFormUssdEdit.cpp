// The USSD shortcut editor (see the header).
#include "OvFormUssdEdit.h"

#include "FormCall/OvFormUssdModule.h"
#include "OvFormMessageBox.h"
#include "OvServiceUssdBeanForUiRead.h"
#include "OvTopFormManager.h"
#include "OvUssdListModel.h"
#include "OvUssdStkServices.h"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTextEdit>

namespace {
// Object-name id of "UssdFormEdit".
constexpr FormNameId kUssdEditNameId = 44;
constexpr int kPromptMs = 3000;
} // namespace

OvFormUssdEdit::OvFormUssdEdit(QWidget *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kUssdEditNameId));
}

// Asked for at each use; callers test it for null.
OvServiceUssdInterface *OvFormUssdEdit::getServiceUssdInterface() { return OvCallForms::ussdService(); }

void OvFormUssdEdit::popupPromptMessage(const QString &text)
{
    OvFormMessageBox::Information(text, OvMsgBoxOk, kPromptMs);
}

void OvFormUssdEdit::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormUssdEdit"),
                       QStringLiteral("OvFormUssdEdit::GenerateFormCtrl load ui file failed"));
}

void OvFormUssdEdit::bindFormCtrlToWidget()
{
    m_pButtonClose = child<QPushButton>("pushButtonUssdEditClose");
    m_pListView = child<QListView>("listViewUssd");
    m_pButtonApply = child<QPushButton>("pushButtonUssdApply");
    m_pButtonAdd = child<QPushButton>("pushButtonUssdAdd");
    m_pButtonEdit = child<QPushButton>("pushButtonUssdEdit");
    m_pButtonDelete = child<QPushButton>("pushButtonUssdDelete");
    m_pLineEditName = child<QLineEdit>("lineEditUssdName");
    m_pLineEditCode = child<QLineEdit>("lineEditUssdCode");
    m_pTextEditInfo = child<QTextEdit>("textEditUssdInfo");
}

void OvFormUssdEdit::bindCtrlSlot()
{
    if (m_pListView) {
        connect(m_pListView, &QListView::clicked, this, [this] { slotSelectUssdRowChanged(); });
        connect(m_pListView, &QListView::entered, this, [this] { slotSelectUssdRowChanged(); });
    }
    const std::pair<QPushButton *, void (OvFormUssdEdit::*)()> buttons[] = {
        {m_pButtonAdd, &OvFormUssdEdit::slotAddUssdItem},
        {m_pButtonDelete, &OvFormUssdEdit::slotDelelteUssdItem},
        {m_pButtonEdit, &OvFormUssdEdit::slotEditUssdItem},
        {m_pButtonApply, &OvFormUssdEdit::slotApplyUssdItemEdit},
        {m_pButtonClose, &OvFormUssdEdit::slotToUssdSendForm},
    };
    // The button and slot names are structured bindings, which lambdas could not capture directly
    // before C++20, so slot is copied by an init-capture.
    for (const auto &[button, slot] : buttons)
        if (button)
            connect(button, &QPushButton::clicked, this, [this, slot = slot] { (this->*slot)(); });
}

void OvFormUssdEdit::bindServiceSignal()
{
    // Queued so that the result is handled after the running slot has returned. A result emitted
    // inside a process call would otherwise arrive before m_WriteTicket was stored, and would be
    // dropped as unknown.
    if (OvServiceUssdBeanForUiRead *bean = getUssdReadBean())
        connect(bean, &OvServiceUssdBeanForUiRead::signalUssdRecordsWritten, this,
                &OvFormUssdEdit::slotUssdRecordsWritten, Qt::QueuedConnection);
}

// Second half of a write: the add, update or delete was taken earlier under a ticket, and this
// tells how it ended. Success needs no action, as the page was reloaded and locked when the write
// was sent.
void OvFormUssdEdit::slotUssdRecordsWritten(int ticket, bool written)
{
    // Only the latest write is followed: with m_WriteTicket at 7, a result for 6 is ignored. 0
    // means no write is pending, so a result numbered 0 must not match the idle state.
    if (ticket != m_WriteTicket || ticket == 0)
        return;
    m_WriteTicket = 0;
    if (written)
        return;
    const OvServiceUssdBeanForUiRead *bean = getUssdReadBean();
    // A failed delete has no typed text to put back, so a message is enough.
    if (m_WriteIsDelete) {
        popupPromptMessage(GetWording(QStringLiteral("Warning_UssdNotDeleted_Str")));
        return;
    }
    // Nothing of it was kept: the fields as typed, to apply again.
    m_IsAdding = m_WriteWasAdding;
    // These copies were taken in slotApplyUssdItemEdit before the fields were cleared. With
    // m_IsAdding restored as well, a failed add is tried again as an add, while a failed edit
    // needs a current row before Apply will take it.
    setLineEditText(m_pLineEditName, m_TypedName);
    setLineEditText(m_pLineEditCode, m_TypedCode);
    if (m_pTextEditInfo)
        m_pTextEditInfo->setPlainText(m_TypedInfo);
    setUssdEditEnabled(true);
    SetCtrlEnabled(m_pButtonApply, true);
    // The bean's flag tells a name already in use from other failures; without a bean the general
    // wording is used.
    popupPromptMessage(GetWording(bean && bean->m_IsRecordNameExist ? QStringLiteral("Warning_SameUssdName_str")
                                                                     : QStringLiteral("Warning_UssdNotSaved_Str")));
}

void OvFormUssdEdit::initFormCtrl()
{
    OvServiceUssdBeanForUiRead *bean = getUssdReadBean();
    if (m_pListView) {
        m_pListView->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_pListView->setSelectionMode(QAbstractItemView::SingleSelection);
        if (bean && bean->m_UssdListModel)
            m_pListView->setModel(bean->m_UssdListModel);
    }
    // Accepts digits, stars and hashes only: "*100#" passes, while the letter in "12a" cannot be
    // typed. An empty field is merely incomplete to the validator, so slotApplyUssdItemEdit tests
    // for it. The field is the validator's parent because setValidator does not take ownership.
    if (m_pLineEditCode)
        m_pLineEditCode->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("(\\*)?[0-9\\*#]+#*")), m_pLineEditCode));
    // Pasted text loses its formatting, in keeping with the plain text the records are shown and
    // stored with.
    if (m_pTextEditInfo)
        m_pTextEditInfo->setAcceptRichText(false);
    setUssdEditEnabled(false);
    // Edit and Delete wait for a picked row and Apply for an edit or add; Add is left usable from
    // the start.
    for (QPushButton *button : {m_pButtonEdit, m_pButtonDelete, m_pButtonApply})
        SetCtrlEnabled(button, false);
}

// The info box is made read-only and not disabled, so a long text can still be scrolled and copied
// while the fields are locked.
void OvFormUssdEdit::setUssdEditEnabled(bool enabled)
{
    SetCtrlEnabled(m_pLineEditName, enabled);
    SetCtrlEnabled(m_pLineEditCode, enabled);
    setTextEditReadOnly(m_pTextEditInfo, !enabled);
}

void OvFormUssdEdit::clearFields()
{
    clearLineEdit(m_pLineEditName);
    clearLineEdit(m_pLineEditCode);
    clearTextEdit(m_pTextEditInfo);
}

// The group id kept here goes into each saved record and chooses the records that reloadLocked
// loads, so it has to be set before the user edits. The list itself is not loaded here.
void OvFormUssdEdit::setInitUssdEditState(int groupId)
{
    clearFields();
    m_GroupId = groupId;
}

// Gives -1 when there is no list or no current row. This is the view's current index, which can
// outlast a cleared selection.
int OvFormUssdEdit::currentRow() const
{
    if (!m_pListView)
        return -1;
    const QModelIndex index = m_pListView->currentIndex();
    return index.isValid() ? index.row() : -1;
}

void OvFormUssdEdit::showRecord(int row)
{
    OvServiceUssdInterface *ussd = getServiceUssdInterface();
    const OvServiceUssdBeanForUiRead *bean = getUssdReadBean();
    if (!ussd || !bean)
        return;
    // This call has to come first: it makes the given row the bean's current record, which the
    // reference below reads.
    ussd->processGetUssdRecord(row);
    const OvUssdRecord &record = bean->m_CurrentRecord;
    setLineEditText(m_pLineEditName, record.getCodeName());
    setLineEditText(m_pLineEditCode, record.getCodeBody());
    if (m_pTextEditInfo)
        m_pTextEditInfo->setPlainText(record.getCodeInfo());
}

// Picking a row shows it locked and ends an add or edit in progress. Edit and Delete follow the
// record's own flags, which showRecord has just brought into the bean.
void OvFormUssdEdit::slotSelectUssdRowChanged()
{
    const int row = currentRow();
    if (row < 0)
        return;
    showRecord(row);
    const OvServiceUssdBeanForUiRead *bean = getUssdReadBean();
    SetCtrlEnabled(m_pButtonEdit, bean && bean->m_CurrentRecord.getEditStatus());
    SetCtrlEnabled(m_pButtonDelete, bean && bean->m_CurrentRecord.getDeleteStatus());
    SetCtrlEnabled(m_pButtonApply, false);
    setUssdEditEnabled(false);
    m_IsAdding = false;
}

void OvFormUssdEdit::slotAddUssdItem()
{
    // This flag, not the list, tells Apply to create a record: clearSelection below removes the
    // highlight but leaves the current index, so currentRow may still give the old row.
    m_IsAdding = true;
    clearFields();
    if (m_pListView)
        m_pListView->clearSelection();
    setUssdEditEnabled(true);
    SetCtrlEnabled(m_pButtonApply, true);
    SetCtrlEnabled(m_pButtonDelete, false);
    setWidgetFocus(m_pLineEditName);
}

void OvFormUssdEdit::slotEditUssdItem()
{
    const int row = currentRow();
    if (row < 0) {
        popupPromptMessage(GetWording(QStringLiteral("Warning_SelectUssdCommand_str")));
        return;
    }
    // Reads the record again, so the edit starts from the stored values and not from text left in
    // the fields.
    showRecord(row);
    setUssdEditEnabled(true);
    m_IsAdding = false;
    SetCtrlEnabled(m_pButtonApply, true);
}

// Also empties and locks the fields, so a caller that still needs the typed text has to copy it
// first.
void OvFormUssdEdit::reloadLocked()
{
    if (OvServiceUssdInterface *ussd = getServiceUssdInterface())
        ussd->processLoadRecordsByGroupId(m_GroupId);
    clearFields();
    setUssdEditEnabled(false);
}

void OvFormUssdEdit::slotDelelteUssdItem()
{
    const int row = currentRow();
    if (row < 0) {
        popupPromptMessage(GetWording(QStringLiteral("Warning_SelectUssdCommand_str")));
        return;
    }
    if (OvFormMessageBox::Warning(GetWording(QStringLiteral("Warning_DeleteUssdShortcut_str")), OvMsgBoxAll,
                                  OvMsgBoxWordingForm, OvForms::MessageBox) != OvFormMessageBox::ResultAccepted)
        return;
    m_IsAdding = false;
    if (OvServiceUssdInterface *ussd = getServiceUssdInterface()) {
        // True means the delete was taken and its result will come under the ticket read here;
        // false means it was refused at once, and no result is awaited.
        if (ussd->processDeleteUssdRecord(row)) {
            m_WriteTicket = getUssdReadBean()->m_WriteTicket;
            m_WriteIsDelete = true;
        } else {
            popupPromptMessage(GetWording(QStringLiteral("Warning_UssdNotDeleted_Str")));
        }
    }
    // Runs in both cases, so the list shows what the service now holds.
    reloadLocked();
    // Nothing is picked any more.
    SetCtrlEnabled(m_pButtonEdit, false);
    SetCtrlEnabled(m_pButtonDelete, false);
}

// First half of a save: checks the fields, hands the record to the service, remembers ticket and
// text for slotUssdRecordsWritten, then locks the page without waiting for the result.
void OvFormUssdEdit::slotApplyUssdItemEdit()
{
    const QString name = getLineEditText(m_pLineEditName);
    const QString code = getLineEditText(m_pLineEditCode);
    if (name.isEmpty() || code.isEmpty()) {
        popupPromptMessage(GetWording(QStringLiteral("Warning_UssdNameNotNull_str")));
        return;
    }
    OvServiceUssdInterface *ussd = getServiceUssdInterface();
    if (!ussd)
        return;
    OvUssdRecord record;
    record.setCodeName(name);
    record.setCodeBody(code);
    record.setCodeInfo(getTextEditText(m_pTextEditInfo));
    record.setGroupId(m_GroupId);
    if (m_IsAdding) {
        // A refusal here returns before anything is cleared: the fields stay open with their text
        // and m_IsAdding stays set, so the user can change the name and apply again.
        if (!ussd->processAddUssdRecord(record)) {
            popupPromptMessage(GetWording(QStringLiteral("Warning_SameUssdName_str")));
            setWidgetFocus(m_pLineEditName);
            return;
        }
    } else if (currentRow() < 0) {
        // The list was reloaded under the edit: nothing says which shortcut to change.
        popupPromptMessage(GetWording(QStringLiteral("Warning_SelectUssdCommand_str")));
        return;
    } else if (!ussd->processUpdateUssdRecord(currentRow(), record)) {
        popupPromptMessage(GetWording(QStringLiteral("Warning_SameUssdName_str")));
        return;
    }
    // Read right after the accepted call, so that it is the number of this write.
    m_WriteTicket = getUssdReadBean()->m_WriteTicket;
    m_WriteIsDelete = false;
    // Has to be copied before m_IsAdding is reset below; a failed write needs it to restore the
    // mode.
    m_WriteWasAdding = m_IsAdding;
    // Kept because reloadLocked clears the fields while the write may still fail.
    m_TypedName = name;
    m_TypedCode = code;
    m_TypedInfo = record.getCodeInfo();
    m_IsAdding = false;
    reloadLocked();
    SetCtrlEnabled(m_pButtonApply, false);
    SetCtrlEnabled(m_pButtonEdit, false);
    SetCtrlEnabled(m_pButtonDelete, false);
}

void OvFormUssdEdit::slotToUssdSendForm()
{
    // Without a USSD module the button does nothing.
    if (OvFormUssdModule *module = OvFormUssdModule::instance())
        module->selectUssdSubForm(OvForms::UssdSend);
}

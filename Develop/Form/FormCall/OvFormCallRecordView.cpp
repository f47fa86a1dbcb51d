/*
 * Runs the detail page for one phone number. initRecordViewListData stores the number, has the
 * voice service load its calls into the read-bean's model and then refreshes the controls that
 * depend on the rows. Check marks live in the model, so a click in a check box changes the row's
 * data first, and the select-all box and the delete button are then worked out again from the
 * rows. Deleting sends the checked rows' ids to the service and reloads the same number. Dialling,
 * messaging and saving are handed to other forms with the stored number.
 */
#include "OvFormCallRecordView.h"

#include "FormMain/OvFormMain.h"
#include "OvCallRecordChecks.h"
#include "OvFormCallRecordDelegate.h"
#include "OvFormMessageBox.h"
#include "OvFormSlotByName.h"
#include "OvServiceManager.h"
#include "OvServiceVoiceBeanForUiRead.h"
#include "OvServiceVoiceInterface.h"
#include "OvTopFormManager.h"
#include "OvVoiceEntity.h"
#include "OvVoiceRecordNumberModel.h"

#include <QCheckBox>
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

// Object-name id of "CallRecordViewForm".
constexpr FormNameId kCallRecordViewNameId = 72;

// Null when the main form is not there or has another type; the SMS and save buttons then do
// nothing.
OvFormMain *callRecordViewMainWindow()
{
    return qobject_cast<OvFormMain *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::Main));
}

} // namespace

OvFormCallRecordView::OvFormCallRecordView(QWidget *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kCallRecordViewNameId));
}

OvFormCallRecordView::~OvFormCallRecordView()
{
    // The model belongs to the voice read-bean and outlives the page.
    if (m_pTable)
        m_pTable->setModel(nullptr);
}

// Looked up anew on each call and null when the module is missing or of another type, so callers
// test the result before use.
OvServiceVoiceInterface *OvFormCallRecordView::getServiceVoice() const
{
    return dynamic_cast<OvServiceVoiceInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceVoice));
}

void OvFormCallRecordView::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormCallRecordView"),
                       QStringLiteral("OvFormCallRecordView::GenerateFormCtrl  load ui file failed"));
}

// The strings have to match the object names in the .ui file; the compiler cannot notice a
// mismatch.
void OvFormCallRecordView::bindFormCtrlToWidget()
{
    m_pButtonCall = child<QPushButton>("pushButtonCall");
    m_pButtonSms = child<QPushButton>("pushButtonSendMessage");
    m_pButtonSave = child<QPushButton>("pushButtonSaveNumber");
    m_pButtonDelSelected = child<QPushButton>("pushButtonDelSelected");
    m_pCheckSelectAll = child<QCheckBox>("checkBoxSelected");
    m_pButtonBack = child<QPushButton>("pushButtonBack");
    m_pTable = child<QTableView>("tableRecordView");
    m_pLabelName = child<QLabel>("labelPhoneName");
    m_pLabelNumber = child<QLabel>("labelPhoneNumber");
}

void OvFormCallRecordView::bindCtrlSlot()
{
    // Skips a button the .ui file did not supply. The slots are virtual, so a subclass override is
    // the one that runs.
    const auto onClick = [this](QPushButton *button, void (OvFormCallRecordView::*slot)()) {
        if (button)
            connect(button, &QPushButton::clicked, this, slot);
    };
    onClick(m_pButtonCall, &OvFormCallRecordView::slotDialCall);
    onClick(m_pButtonSms, &OvFormCallRecordView::slotSendMessage);
    onClick(m_pButtonSave, &OvFormCallRecordView::slotSaveNumber);
    onClick(m_pButtonBack, &OvFormCallRecordView::slotBackDisplayCallRecord);
    // clicked, unlike toggled, is not emitted by setChecked, so setting the box from code to match
    // the rows does not come back here and change every row.
    if (m_pCheckSelectAll)
        connect(m_pCheckSelectAll, &QCheckBox::clicked, this, &OvFormCallRecordView::slotSelectAllAction);
    onClick(m_pButtonDelSelected, &OvFormCallRecordView::slotDeleteSelectedRecord);
    if (m_pTable)
        connect(m_pTable, &QTableView::clicked, this, &OvFormCallRecordView::slotChangeCheckState);
}

void OvFormCallRecordView::initFormCtrl()
{
    setCallRecordViewListAttr();
    for (QPushButton *button : {m_pButtonCall, m_pButtonSms, m_pButtonSave})
        setWidgetFocusPolicy(button, Qt::NoFocus);
}

void OvFormCallRecordView::setCallRecordViewListAttr()
{
    // A view does not take ownership of its delegate; the page is its parent and frees it.
    m_pDelegate = new OvFormCallRecordViewDelegate(this);
    if (!m_pTable)
        return;
    // Without a read-bean the table gets no model and stays empty.
    const OvServiceVoiceBeanForUiRead *bean = getVoiceReadBean();
    m_pTable->setModel(bean ? bean->m_NumberViewModel : nullptr);
    m_pTable->setItemDelegate(m_pDelegate);
    m_pTable->horizontalHeader()->hide();
    m_pTable->verticalHeader()->hide();
    // The column fills the table's width, and ResizeToContents below takes each row's height from
    // the delegate's sizeHint.
    m_pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_pTable->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_pTable->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Rows are chosen by their check flag, not by the view's selection. clicked is still emitted
    // with selection off, and slotChangeCheckState relies on that.
    m_pTable->setSelectionMode(QAbstractItemView::NoSelection);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setContextMenuPolicy(Qt::ActionsContextMenu);
    installCtrlToEventFilter(m_pTable, true);
}

void OvFormCallRecordView::translateFormCtrl()
{
    // Fixed English texts; the back button keeps the text of its .ui file.
    SetButtonToolTip(m_pButtonCall, QStringLiteral("Dial Call"));
    SetButtonToolTip(m_pButtonSms, QStringLiteral("Send Message"));
    SetButtonToolTip(m_pButtonSave, QStringLiteral("Save Number"));
    SetButtonToolTip(m_pButtonDelSelected, QStringLiteral("Delete"));
    SetButtonText(m_pButtonCall, QStringLiteral("Call"));
    SetButtonText(m_pButtonSms, QStringLiteral("SMS"));
    SetButtonText(m_pButtonSave, QStringLiteral("Save"));
}

// The rows are loaded before the select-all box and the delete button are refreshed, because both
// are worked out from the model's rows.
void OvFormCallRecordView::initRecordViewListData(const QString &name, const QString &number)
{
    m_Name = name;
    m_Number = number;
    // The placeholder name "Unknown" is shown as an empty label, while m_Name keeps the word as it
    // was passed.
    SetLabelText(m_pLabelName, name == QLatin1String("Unknown") ? QString() : name);
    SetLabelText(m_pLabelNumber, number);
    if (OvServiceVoiceInterface *voice = getServiceVoice())
        voice->processLoadOneNumberRecords(number);
    setCheckBoxSelectedState();
    updateTableStatus();
}

// The slot is found by its name at run time, so renaming slotCreateVoiceCallButtonClicked or
// changing its QString argument has to be matched here by hand.
void OvFormCallRecordView::slotDialCall()
{
    OvCallFormSlot(OvForms::CallModule, "slotCreateVoiceCallButtonClicked", Q_ARG(QString, m_Number));
}

void OvFormCallRecordView::slotSendMessage()
{
    if (OvFormMain *main = callRecordViewMainWindow())
        main->slotNewSmsButtonClicked(m_Number);
}

void OvFormCallRecordView::slotSaveNumber()
{
    if (OvFormMain *main = callRecordViewMainWindow())
        main->slotSmsSaveButtonClicked(m_Number);
}

void OvFormCallRecordView::slotBackDisplayCallRecord()
{
    OvCallFormSlot(OvForms::CallModule, "slotToCallLog");
}

// Uses the mouse position at the moment of the call, since the clicked signal carries only the
// index. It therefore has to be asked while the click is being handled.
bool OvFormCallRecordView::isInCheckRect(const QModelIndex &index) const
{
    return OvCallRecordChecks::isInCheckRect(m_pTable, index, QCursor::pos());
}

void OvFormCallRecordView::changeOneItemCheckState(const QModelIndex &index)
{
    OvCallRecordChecks::toggle(m_pTable, index);
}

// A click elsewhere in the row changes nothing. Inside the box the row is toggled first, as both
// refreshes read the new flag.
void OvFormCallRecordView::slotChangeCheckState(const QModelIndex &index)
{
    if (!isInCheckRect(index))
        return;
    changeOneItemCheckState(index);
    setCheckBoxSelectedState();
    updateTableStatus();
}

// The box already shows the state the user gave it, so only the table and the delete button need
// refreshing.
void OvFormCallRecordView::slotSelectAllAction(bool checked)
{
    OvCallRecordChecks::setAll(m_pTable, checked);
    updateTableStatus();
}

int OvFormCallRecordView::getCurrentModelRowCount() const
{
    return OvCallRecordChecks::rowCount(m_pTable);
}

// "Selected" means checked here; the view's own selection is switched off.
QModelIndexList OvFormCallRecordView::getSelectedModelIndexList() const
{
    return OvCallRecordChecks::checkedRows(m_pTable);
}

void OvFormCallRecordView::setCheckBoxSelectedState()
{
    OvCallRecordChecks::refreshSelectAll(m_pTable, m_pCheckSelectAll);
}

void OvFormCallRecordView::setEnabledStatus(bool enabled)
{
    SetCtrlEnabled(m_pButtonDelSelected, enabled);
}

// reset() makes the view take up the model's rows again. Delete is enabled only while at least one
// row is checked, so this has to run after each change of the flags or rows.
void OvFormCallRecordView::updateTableStatus()
{
    if (m_pTable)
        m_pTable->reset();
    setEnabledStatus(!getSelectedModelIndexList().isEmpty());
}

// The service takes a list of ids, here a list of one. A map without a readable id gives 0.
void OvFormCallRecordView::deleteOneCallRecord(QVariantMap map)
{
    if (OvServiceVoiceInterface *voice = getServiceVoice())
        voice->processDeleteRecords({int(map.value(OvVoiceKey::Id).toUInt())});
}

void OvFormCallRecordView::slotDeleteSelectedRecord()
{
    if (OvFormMessageBox::Warning(QStringLiteral("Do you want to delete selected Record?"), OvMsgBoxAll,
                                  OvMsgBoxWordingForm, OvForms::MessageBox) != OvFormMessageBox::ResultAccepted)
        return;
    const QModelIndexList checked = getSelectedModelIndexList();
    // Goes from last to first: with the list in row order, a row taken out of the model does not
    // shift those still to be read.
    for (auto it = checked.crbegin(); it != checked.crend(); ++it)
        deleteOneCallRecord(it->data(Qt::DisplayRole).toMap());
    // Reloads the number the page was opened with, so the table and the delete button below follow
    // the calls that are left.
    if (OvServiceVoiceInterface *voice = getServiceVoice())
        voice->processLoadOneNumberRecords(m_Number);
    updateTableStatus();
}

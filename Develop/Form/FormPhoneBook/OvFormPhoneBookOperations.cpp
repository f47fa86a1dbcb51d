// The classic page's operations: new, edit, view and delete contacts, SMS to contacts
// or a group, search, cut, copy and paste between the stores, file import and export,
// groups, the switch to the list mode and the progress dialog of bulk operations.
#include "OvFormPhoneBook.h"

#include "FormMain/OvFormMain.h"
#include "OvConfigValue.h"
#include "OvFormMessageBox.h"
#include "OvFormPhonebookModule.h"
#include "OvFormProgress.h"
#include "OvFormSlotByName.h"
#include "OvPbFileDialog.h"
#include "OvPbNameEditor.h"
#include "OvGroupRecord.h"
#include "OvPbColumns.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvSmsTypes.h"
#include "OvServicePhonebookInterface.h"
#include "OvSmsTypes.h"
#include "OvTopFormManager.h"
#include "Types/OvStoreTypes.h"

#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTreeView>

#include <utility>

namespace {

// The SMS box value that tells the contact editor it was opened from the phonebook.
constexpr int kPhoneBookOperationsNotFromSmsBox = 24;
// The compose form returns to the phonebook page.
constexpr int kPhoneBookOperationsComposeBackToPhonebook = 1;
// RecordModes: the contact editor returns to the list mode.
constexpr int kPhoneBookOperationsRecordModeList = 0;
// The only askUser result that lets an operation go ahead on this page; every other result counts
// as a refusal.
constexpr int kAccepted = 1;
// Setting that turns off the question about lost details before a paste to the SIM.
// canRecordsPasteToSim reads it with 0 as default, so the question is asked unless another number
// is stored.
const OvConfigEntry kNoLossQuestion{OvConfigSection::Public,
                                    QStringLiteral("NoNeedAlertInfoLostWhenCopyContactsFromPCToSIM")};

OvFormMain *phoneBookOperationsMainWindow()
{
    return qobject_cast<OvFormMain *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::Main));
}

// Shows the contact editor through the module page.
void showContactEditor()
{
    if (OvFormPhonebookModule *module = OvFormPhonebookModule::instance())
        module->slotToCreateContacts();
}

// Tells the editor that it was opened from the phonebook, so that a state left by an earlier
// opening from an SMS box does not decide where it returns.
void setEditorReturnsToPhonebook()
{
    // Through the main window when there is one (there always is, but in tests).
    if (auto *main = qobject_cast<OvFormMain *>(OvTopFormManager::GetInstance()->GetCachedForm(OvForms::Main)))
        main->setNewContactPrivousState(kPhoneBookOperationsNotFromSmsBox);
    else
        OvCallUnbuiltFormSlot(OvForms::CreateContact, "setNewContactPrivousState", Q_ARG(SMS_BOX_TYPE, SMS_BOX_TYPE(kPhoneBookOperationsNotFromSmsBox)));
}

} // namespace

// ---------------------------------------------------------------- message boxes and files

int OvFormPhoneBook::askUser(const QString &wordingId)
{
    // Offers the full set of buttons and returns the result, which callers compare with kAccepted.
    // warnUser below shows the same kind of box with OK alone, for messages that leave nothing to
    // decide.
    return OvFormMessageBox::Warning(GetWording(wordingId), OvMsgBoxAll, OvMsgBoxWordingForm, OvForms::MessageBox);
}

int OvFormPhoneBook::warnUser(const QString &wordingId)
{
    return OvFormMessageBox::Warning(GetWording(wordingId), OvMsgBoxOk, OvMsgBoxWordingForm, OvForms::MessageBox);
}

void OvFormPhoneBook::notifyUser(const QString &text, bool withClose)
{
    // Takes finished text, not a wording id, so texts with a name filled in can be shown too.
    // kNoticeMs is passed along as the notice's time.
    OvFormMessageBox::Information(text, withClose ? OvMsgBoxOkClose : OvMsgBoxOk, kNoticeMs);
}

QString OvFormPhoneBook::chooseFile(bool save)
{
    return OvChooseContactFile(this, save);
}

int OvFormPhoneBook::WarningSameGroup()
{
    return warnUser(QStringLiteral("Warning_PhonebookSameGroup_str"));
}

int OvFormPhoneBook::WarningEmptyGroup()
{
    return warnUser(QStringLiteral("Warning_PhonebookEmptyGroup_str"));
}

int OvFormPhoneBook::warningExceedMaxLengthGroup()
{
    return warnUser(QStringLiteral("Warning_PhonebookExceedMaxLengthGroup_str"));
}

// ---------------------------------------------------------------- selection

QVector<int> OvFormPhoneBook::GetSelectedContactsIdList() const
{
    QVector<int> ids;
    if (!m_pTable || !m_pTable->selectionModel())
        return ids;
    // Here the id is the display data of its own column, so selectedRows is asked for that column
    // and gives one index for each fully selected row.
    for (const QModelIndex &row : m_pTable->selectionModel()->selectedRows(OvPbColumns::Id))
        ids.append(row.data().toInt());
    return ids;
}

QString OvFormPhoneBook::GetSelectedContactsPhoneNumber() const
{
    QString numbers;
    if (!m_pTable || !m_pTable->selectionModel())
        return numbers;
    // Every number is followed by ";", the last one too, which is the same list format as the
    // group's numbers below.
    for (const QModelIndex &row : m_pTable->selectionModel()->selectedRows(OvPbColumns::Mobile))
        numbers += row.data().toString() + QLatin1Char(';');
    return numbers;
}

QString OvFormPhoneBook::GetSelectedGroupPhoneNumbers() const
{
    QString numbers;
    QAbstractItemModel *model = m_pTable ? m_pTable->model() : nullptr;
    if (!model)
        return numbers;
    // Goes through all rows of the table, selected or not. The result is therefore the group's
    // numbers only while the table shows that group.
    for (int row = 0; row < model->rowCount(); ++row)
        numbers += model->index(row, OvPbColumns::Mobile).data().toString() + QLatin1Char(';');
    return numbers;
}

// ---------------------------------------------------------------- new, edit, view, delete

void OvFormPhoneBook::slotNewButtonClicked()
{
    // popup() returns while the menu is still open, so the menu cannot be deleted at the end of
    // this method. The previous one is deleted at the next call instead; on the first call a null
    // pointer does no harm.
    delete m_pNewMenu;
    m_pNewMenu = new QMenu(this);
    QAction *contact = m_pNewMenu->addAction(GetWording(QStringLiteral("FormPhonebook_newContact_Str")));
    contact->setObjectName(QStringLiteral("actionNewMenuContact"));
    connect(contact, &QAction::triggered, this, &OvFormPhoneBook::slotToCreateContacts);
    m_pNewMenu->addSeparator();
    QAction *group = m_pNewMenu->addAction(GetWording(QStringLiteral("FormPhonebook_newGroup_Str")));
    group->setObjectName(QStringLiteral("actionNewMenuGroup"));
    connect(group, &QAction::triggered, this, &OvFormPhoneBook::slotNewGroup);
    // Groups belong to the PC store, so with the SIM shown the entry is visible but disabled.
    group->setEnabled(m_CurrentLocation == LOCATION_PC);
    m_pNewMenu->popup(QCursor::pos());
}

void OvFormPhoneBook::slotToCreateContacts()
{
    // A PC contact may start in a group and gets an empty number; the SIM form takes neither.
    if (m_CurrentLocation == LOCATION_PC) {
        OvCallFormSlot(OvForms::CreateContact, "initFormForCreatPcContact", Q_ARG(int, groupForNewContact()),
                       Q_ARG(QString, QString()));
    } else {
        OvCallFormSlot(OvForms::CreateContact, "initFormForCreatSimContact");
    }
    setEditorReturnsToPhonebook();
    showContactEditor();
}

int OvFormPhoneBook::groupForNewContact() const
{
    // A group node preselects its group; the PC node none: its id 1 is also the id of
    // the first group, and the two are told apart only by their place in the tree.
    const QModelIndex current = m_pTree ? m_pTree->currentIndex() : QModelIndex();
    // Only a node with a parent is a group. The PC node with id 1 at the top gives -1, while the
    // group with id 1 below it gives 1.
    return current.isValid() && current.parent().isValid() ? nodeId(current) : -1;
}

void OvFormPhoneBook::slotToCreateContactsFromSMS(const QString &number)
{
    // No group is preselected and the sender's number is filled in. The editor's return state is
    // not touched here, so it stays as it was set before this call.
    OvCallFormSlot(OvForms::CreateContact, "initFormForCreatPcContact", Q_ARG(int, -1), Q_ARG(QString, number));
    showContactEditor();
}

void OvFormPhoneBook::slotToCreateContactsFromSimSMS(const QString &number)
{
    // Same as above for a SIM contact, which takes the number but no group.
    OvCallFormSlot(OvForms::CreateContact, "initFormForCreatSimContact", Q_ARG(QString, number));
    showContactEditor();
}

void OvFormPhoneBook::slotEditButtonClicked()
{
    openSelectedInEditor("initFormForEditContact");
}

void OvFormPhoneBook::slotViewButtonClicked()
{
    openSelectedInEditor("initFormForViewContact");
}

// Edit and View share this path and differ only in the slot they name. With several rows selected,
// the first id is the one that opens.
void OvFormPhoneBook::openSelectedInEditor(const char *editorSlot)
{
    const QVector<int> ids = GetSelectedContactsIdList();
    OvServicePhonebookInterface *service = getServicePhoneBookInterface();
    // The editor slot gets no id, so the record must be fetched through the service beforehand.
    // When that fails the editor is neither prepared nor shown.
    if (ids.isEmpty() || !service || !service->getPbRecordItem(ids.first()))
        return;
    setEditorReturnsToPhonebook();
    OvCallFormSlot(OvForms::CreateContact, editorSlot);
    showContactEditor();
}

void OvFormPhoneBook::slotDeleteClicked()
{
    const QVector<int> ids = GetSelectedContactsIdList();
    // The ids are taken before the question, so a selection that changes while the box is open
    // does not change what is deleted. With nothing selected no question is asked.
    if (ids.isEmpty() || askUser(QStringLiteral("Warning_PhonebookCheckDeleteContacts_str")) != kAccepted)
        return;
    if (OvServicePhonebookInterface *service = getServicePhoneBookInterface())
        service->deletePbRecord(ids);
    // The delete may have raised the flag through slotStartProgress; it is lowered so that the
    // next full store warning is not taken for part of a bulk run.
    m_BulkRunning = false;
    reloadCurrentView();
}

// ---------------------------------------------------------------- SMS

void OvFormPhoneBook::slotSMSButtonClicked()
{
    composeTo(GetSelectedContactsPhoneNumber());
}

void OvFormPhoneBook::slotSendGroupSmsAction()
{
    // Sends to everyone in the table, while the SMS button above takes only the selected rows.
    composeTo(GetSelectedGroupPhoneNumbers());
}

void OvFormPhoneBook::composeTo(const QString &numbers)
{
    if (OvFormMain *main = phoneBookOperationsMainWindow()) {
        // The return target is set before the compose form opens. Without a main window nothing
        // happens.
        main->setNewSMSPrivousState(kPhoneBookOperationsComposeBackToPhonebook);
        main->slotNewSmsButtonClicked(numbers);
    }
}

// ---------------------------------------------------------------- search and mode

void OvFormPhoneBook::slotSearchButtonClicked()
{
    const QString text = getLineEditText(m_pLineEditSearch);
    // The search is limited to the store and group shown now, unlike the list mode, which searches
    // both stores.
    if (OvServicePhonebookInterface *service = getServicePhoneBookInterface())
        service->searchPbContacts(m_CurrentLocation, m_CurrentGroupId, text);
    // An empty text ends the search, so the page goes back to what the tree's current node shows.
    if (text.isEmpty())
        slotSelectTreeItem();
}

void OvFormPhoneBook::slotChangeModeButtonClicked()
{
    // The search text and the button states are both put back before leaving, so nothing from this
    // visit remains when the page is shown again.
    setLineEditText(m_pLineEditSearch, QString());
    OvCallFormSlot(OvForms::CreateContact, "setNewContactPrivousMode", Q_ARG(int, kPhoneBookOperationsRecordModeList));
    EnablePushButton(NoneSelected);
    if (OvFormPhonebookModule *module = OvFormPhonebookModule::instance())
        module->slotToPhonebookListModeForm();
}

// ---------------------------------------------------------------- cut, copy, paste

void OvFormPhoneBook::slotCutContactRecord()
{
    keepSelection(true);
}

void OvFormPhoneBook::slotCopyContactRecord()
{
    keepSelection(false);
}

// Hands the selected ids to the service, which uses them at the next paste. Nothing moves between
// the stores yet.
void OvFormPhoneBook::keepSelection(bool cut)
{
    OvServicePhonebookInterface *service = getServicePhoneBookInterface();
    if (!service)
        return;
    const QVector<int> ids = GetSelectedContactsIdList();
    if (cut)
        service->cutPbRecords(ids);
    else
        service->copyPbRecords(ids);
    // Checked now because the paste comes later, perhaps with another selection.
    // canRecordsPasteToSim reads the kept result; for a paste to the PC it has no effect.
    m_RecordTooLong = service->checkRecordInfoTooLong(ids);
}

QString OvFormPhoneBook::getWarnTextWhenRcordToLongToSim()
{
    const OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    if (!bean)
        return {};
    // The bean says which of the two was too long. A number is reported with the full name; a name
    // is cut to ten characters and dots, so "Switchboard" becomes "Switchboar...".
    if (bean->m_TooLongIsNumber)
        return GetWording(QStringLiteral("Warning_PhonebookNumIsTooLong_str")).arg(bean->m_TooLongRecordName);
    return GetWording(QStringLiteral("Warning_PhonebookNameIsTooLong_str"))
        .arg(bean->m_TooLongRecordName.left(10) + QStringLiteral("..."));
}

bool OvFormPhoneBook::canRecordsPasteToSim()
{
    // A record that does not fit refuses the whole paste, and no setting changes that. It is
    // tested first, so the user is not asked about a paste that cannot happen.
    if (m_RecordTooLong) {
        notifyUser(getWarnTextWhenRcordToLongToSim(), true);
        return false;
    }
    // With the setting missing or 0 the user decides; with 1, for example, the paste goes ahead
    // without a question.
    if (OvConfig::number(kNoLossQuestion, 0) == 0)
        return askUser(QStringLiteral("Warning_PhonebookMoveItemConfirm_str")) == kAccepted;
    return true;
}

void OvFormPhoneBook::slotPasteContactRecord()
{
    // Only the SIM has these limits. For the PC the left side is false, so no question or notice
    // appears.
    if (m_CurrentLocation == LOCATION_SIM && !canRecordsPasteToSim())
        return;
    if (OvServicePhonebookInterface *service = getServicePhoneBookInterface())
        service->pastePbRecords(m_CurrentLocation, m_CurrentGroupId, m_DefaultPortraitPath);
    if (m_pTree) {
        // QTreeView::reset forgets which nodes were open, so they must be expanded again after it.
        m_pTree->reset();
        m_pTree->expandAll();
    }
}

void OvFormPhoneBook::copyContactsToLocation(int location)
{
    pasteSelectionTo(location, false);
}

void OvFormPhoneBook::moveContactsToLocation(int location)
{
    pasteSelectionTo(location, true);
}

void OvFormPhoneBook::pasteSelectionTo(int location, bool cut)
{
    OvServicePhonebookInterface *service = getServicePhoneBookInterface();
    if (!service)
        return;
    const QVector<int> ids = GetSelectedContactsIdList();
    // Checked before keepSelection, so that a refusal on the next line leaves the records cut or
    // copied earlier in the service untouched.
    m_RecordTooLong = service->checkRecordInfoTooLong(ids);
    if (location == LOCATION_SIM && !canRecordsPasteToSim())
        return;
    keepSelection(cut);
    // Paste works on what keepSelection has just handed over. -1 puts the records in no particular
    // group, since the target may be another store than the one shown.
    service->pastePbRecords(location, -1, m_DefaultPortraitPath);
    slotSelectRows();
}

// ---------------------------------------------------------------- files

void OvFormPhoneBook::slotSaveasButtonClicked()
{
    QString name = chooseFile(true);
    if (name.isEmpty())
        return;
    // The test ignores case: "list.TXT" stays and "list" becomes "list.txt". On this page the
    // suffix is added on every platform.
    if (name.right(4).toLower() != QLatin1String(".txt"))
        name += QStringLiteral(".txt");
    // The outcome comes through the callback, so the message is shown there and not after this
    // call.
    OvPbExportToFile(this, getServicePhoneBookInterface(), GetSelectedContactsIdList(), name, [this](bool saved) {
        warnUser(saved ? QStringLiteral("Warning_PhonebookSuccess_str") : QStringLiteral("Warning_PhonebookFailed_str"));
    });
}

void OvFormPhoneBook::slotImportFromFileClicked()
{
    const QString name = chooseFile(false);
    if (name.isEmpty())
        return;
    OvServicePhonebookInterface *service = getServicePhoneBookInterface();
    // False when there is no service as well as when the service refuses the file, so both end in
    // the same warning below.
    const bool started = service && service->importPbRecordsFromFile(m_CurrentLocation, m_CurrentGroupId, name);
    // Only a SIM import counts as a bulk run, during which warnStoreFullOnce lets one full store
    // warning through.
    m_BulkRunning = m_CurrentLocation == LOCATION_SIM && started;
    // The file is read and stored after the call; the outcome comes when the import ends.
    m_SimImportPending = started;
    // An import that never started leaves the pending flag false, so slotRecordHandlingResult
    // would say nothing about it; the failure is told here.
    if (!started)
        warnUser(QStringLiteral("Warning_PhonebookFailed_str"));
}

void OvFormPhoneBook::slotExportToOutLookClicked()
{
    if (OvServicePhonebookInterface *service = getServicePhoneBookInterface())
        service->exportPbRecordToOutlook(GetSelectedContactsIdList());
}

void OvFormPhoneBook::slotImportFromOutLookClicked()
{
    // Imports into the store and group shown now, whereas the list mode always imports to the PC.
    if (OvServicePhonebookInterface *service = getServicePhoneBookInterface())
        service->importPbRecordFromOutlook(m_CurrentLocation, m_CurrentGroupId);
}

// ---------------------------------------------------------------- groups

QString OvFormPhoneBook::getNewGroupName()
{
    const QString base = GetWording(QStringLiteral("FormPhonebook_DefaultNewGroupName_Str"));
    const QList<QString> taken = getExitGroupRecords().values();
    // Looks for the lowest free number: with 1 and 3 taken the result ends in 2. Of size + 1
    // different names at most size can be taken, so the loop always finds one.
    for (int n = 1; n <= taken.size() + 1; ++n) {
        const QString name = base + QString::number(n);
        if (!taken.contains(name))
            return name;
    }
    // Not reached, by the count above, but the method needs a value on every path.
    return base + QString::number(taken.size() + 1);
}

void OvFormPhoneBook::slotNewGroup()
{
    // One new group at a time: the next takes its number once this one is stored.
    if (m_GroupAddPending)
        return;
    OvGroupRecord group;
    // The name is a proposal that avoids the existing ones; slotGroupAdded opens it for editing
    // once the group is stored.
    group.setGroupName(getNewGroupName());
    OvServicePhonebookInterface *service = getServicePhoneBookInterface();
    // The group is stored after the call: its name is typed once it is there.
    m_GroupAddPending = service && service->addNewGroup(group);
}

void OvFormPhoneBook::slotGroupAdded()
{
    const OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    // exchange reads and lowers the flag in one step, so it goes down even if the bean or the tree
    // is missing and the next new group is not blocked. A group that was not started by
    // slotNewGroup opens no editor.
    if (!std::exchange(m_GroupAddPending, false) || !bean || !m_pTree)
        return;
    // The new node lies under the PC node and must be unfolded before it can be scrolled to and
    // edited.
    m_pTree->expandAll();
    // As on the group page, the new group's name is typed at once.
    const QModelIndex created = groupNodeNamed(bean->m_AddedGroup.getGroupName());
    if (created.isValid()) {
        // Scrolled into view first, so the editor opens where the user can see it.
        m_pTree->scrollTo(created);
        m_pTree->edit(created);
    }
}

void OvFormPhoneBook::slotPcChangeNotStored()
{
    const OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    // A refused change also ends the wait for a new group; otherwise slotNewGroup would go on
    // returning early.
    m_GroupAddPending = false;
    // -1 means the refused change was not a rename. A hidden page does not open an editor either.
    if (!bean || bean->m_RefusedGroupId == -1 || !m_pTree || !isVisible())
        return;
    // A rename the database refused: its editor opens again with what the user typed.
    OvOfferNameAgain(
        m_pTree,
        [tree = m_pTree, id = bean->m_RefusedGroupId] {
            // The group is looked up by id when the function is called, because an index kept from
            // before could be stale after the tree was loaded again. Only second-level nodes are
            // compared: the PC node has the same id as the first group.
            const QAbstractItemModel *model = tree->model();
            for (int row = 0; model && row < model->rowCount(); ++row) {
                const QModelIndex top = model->index(row, 0);
                for (int child = 0; child < model->rowCount(top); ++child)
                    if (nodeId(model->index(child, 0, top)) == id)
                        return model->index(child, 0, top);
            }
            // The group is no longer in the tree; an invalid index says so.
            return QModelIndex();
        },
        bean->m_RefusedGroupName);
}

void OvFormPhoneBook::slotEditGroupAction()
{
    // edit() needs a valid index, so without a current node nothing happens.
    if (m_pTree && m_pTree->currentIndex().isValid())
        m_pTree->edit(m_pTree->currentIndex());
}

void OvFormPhoneBook::slotUpdateGroupItem()
{
    if (m_pTree)
        m_pTree->expandAll();
}

void OvFormPhoneBook::slotDeleteGroupAction()
{
    if (!m_pTree || askUser(QStringLiteral("Warning_PhonebookCheckDeleteGroup_str")) != kAccepted)
        return;
    if (OvServicePhonebookInterface *service = getServicePhoneBookInterface())
        service->deleteGroup(nodeId(m_pTree->currentIndex()));
    m_pTree->expandAll();
}

// ---------------------------------------------------------------- bean signals

void OvFormPhoneBook::slotRecordHandlingResult()
{
    // A PC contact's save ended: its rows were merged into what is shown.
    if (const OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
        bean && bean->m_HandlingPc && bean->m_HandlingOperation != PB_HANDLING_DELETE)
        return;
    // A SIM run or a delete of PC contacts ended: show what the stores hold now.
    m_BulkRunning = false;
    // The table is reloaded before any message, so the user reads the outcome with the new
    // contents already behind the box.
    reloadCurrentView();
    const OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    // Only an import started from this page is reported. Other results, such as a delete, end with
    // the reload above, and the flag stays up until an import's result comes.
    if (!m_SimImportPending || !bean || bean->m_HandlingOperation != PB_HANDLING_IMPORT)
        return;
    m_SimImportPending = false;
    // A stopped import is told first, whatever the success flag says. Then come success, a failure
    // with its own wording and the general failure text.
    if (const QString stopped =
            OvPbImportStoppedText(*bean, GetWording(QStringLiteral("Warning_PhonebookImport_Cancelled_Str")));
        !stopped.isEmpty())
        notifyUser(stopped, false);
    else if (bean->m_HandlingSucceeded)
        notifyUser(GetWording(QStringLiteral("Warning_PhonebookSuccess_str")), false);
    else if (!bean->m_HandlingProblemId.isEmpty())
        warnUser(bean->m_HandlingProblemId); // the file itself was not read
    else
        warnUser(QStringLiteral("Warning_PhonebookFailed_str"));
}

void OvFormPhoneBook::slotSimRemoved()
{
    // New, search, paste and import all go by this field, so it must leave the SIM before the PC
    // contacts are loaded.
    m_CurrentLocation = LOCATION_PC;
    if (OvServicePhonebookInterface *service = getServicePhoneBookInterface())
        service->loadPbRecordModel(LOCATION_PC);
}

void OvFormPhoneBook::slotWarningSimMemoryFull()
{
    warnStoreFullOnce(QStringLiteral("Warning_SimFull_str"));
}

void OvFormPhoneBook::slotWarningPCMemoryFull()
{
    warnStoreFullOnce(QStringLiteral("Warning_PCFull_str"));
}

void OvFormPhoneBook::warnStoreFullOnce(const QString &wordingId)
{
    // The service tells a full store at every contact it still adds: a bulk operation
    // warns once (the flag goes back at the next operation's start).
    if (m_StoreFullWarned)
        return;
    // Set before the box is shown, because more signals may come in while it waits. In a bulk run
    // this silences the rest; outside one it stays false, so each full store is told.
    m_StoreFullWarned = m_BulkRunning;
    warnUser(wordingId);
}

void OvFormPhoneBook::slotPhonebookReady() {}

void OvFormPhoneBook::slotPasteFinished()
{
    // The paste is over, so later full store warnings are no longer held back.
    m_BulkRunning = false;
    const OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    // Only a failure is told here, and only while this page is visible; the list mode has its own
    // message for a finished paste.
    if (bean && !bean->m_PasteSucceeded && isVisible())
        warnUser(QStringLiteral("Warning_PhonebookPasteFailed_str"));
}

void OvFormPhoneBook::slotStartProgress()
{
    // Both flags are set before the dialog is looked up, so the single full store warning works
    // even when no dialog can be shown.
    m_BulkRunning = true;
    m_StoreFullWarned = false;
    auto *progress = qobject_cast<OvFormProgress *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::Progress));
    if (!progress)
        return;
    // Prepared first because the position below depends on the dialog's size. Without a visible
    // main window the dialog is shown where it stands.
    progress->initFormUi();
    auto *main = qobject_cast<OvFormMain *>(OvTopFormManager::GetInstance()->GetCachedForm(OvForms::Main));
    if (main && main->isVisible())
        progress->move(main->getPopUpWindowShowPos(progress->size()));
    progress->show();
}

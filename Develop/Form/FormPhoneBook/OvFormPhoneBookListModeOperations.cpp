// The list-mode page's operations: the hover toolbar's row actions, the table menu,
// shortcuts, search, file export and import, copying between the stores and the
// switches to the other phonebook pages.
#include "OvFormPhoneBookListMode.h"

#include "FormMain/OvFormMain.h"
#include "FormSms/OvFormNewSmsBox.h"
#include "OvContactRecordListModel.h"
#include "OvFormMessageBox.h"
#include "OvFormPhonebookModule.h"
#include "OvFormProgress.h"
#include "OvFormSlotByName.h"
#include "OvPbFileDialog.h"
#include "OvGlobalEnv.h"
#include "OvLanguageTool.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServicePhonebookInterface.h"
#include "OvSmsTypes.h"
#include "OvTopFormManager.h"

#include <QAction>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

namespace {

// The box result that the callers here compare askUser with: a delete or a PC to SIM copy is
// dropped on this value and goes ahead on another.
constexpr int kAnswerRejected = 2;
// The compose form returns to the phonebook page.
constexpr int kComposeBackToPhonebook = 1;
// RecordModes: the contact editor returns to the list mode or to the classic page.
constexpr int kRecordModeList = 0;
constexpr int kRecordModeClassic = 1;
// The SMS box value that tells the contact editor it was not opened from an SMS box.
constexpr int kPhoneBookListModeOperationsNotFromSmsBox = 24;
// Item data role under which a row gives its record's id. The service calls here work on these
// ids, so a selection is turned into ids before the service is called.
constexpr int kRoleRecordId = 86;
// Location value that covers both stores: the searches pass it to list SIM and PC contacts
// together, and the copy menu takes it as no single source.
constexpr int kAllStores = 3;

OvFormMain *phoneBookListModeOperationsMainWindow()
{
    return qobject_cast<OvFormMain *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::Main));
}

OvFormPhonebookModule *phoneBookListModeOperationsModule()
{
    return OvFormPhonebookModule::instance();
}

// The editor opened from this page returns here, and its Cancel leads back here rather
// than to an SMS box it was opened from earlier.
void editorReturnsHere()
{
    OvCallFormSlot(OvForms::CreateContact, "setNewContactPrivousMode", Q_ARG(int, kRecordModeList));
    // An existing main window takes the return state; only without one does the editor get it
    // through its slot. Q_ARG matches slots by type name, which is why the int constant is cast to
    // SMS_BOX_TYPE there.
    if (auto *main = qobject_cast<OvFormMain *>(OvTopFormManager::GetInstance()->GetCachedForm(OvForms::Main)))
        main->setNewContactPrivousState(kPhoneBookListModeOperationsNotFromSmsBox);
    else
        OvCallFormSlot(OvForms::CreateContact, "setNewContactPrivousState",
                       Q_ARG(SMS_BOX_TYPE, SMS_BOX_TYPE(kPhoneBookListModeOperationsNotFromSmsBox)));
}

} // namespace

// Looks the wording up in the current language, shows the box and hands back its result, which
// callers compare with kAnswerRejected.
int OvFormPhoneBookListMode::askUser(const QString &wordingId)
{
    return OvFormMessageBox::Warning(OvLanguageTool::GetInstance()->GetWording(wordingId), OvMsgBoxAll,
                                     OvMsgBoxWordingForm, OvForms::MessageBox);
}

void OvFormPhoneBookListMode::notifyUser(const QString &text)
{
    OvFormMessageBox::Information(text, OvMsgBoxOkClose, kNoticeMs);
}

QString OvFormPhoneBookListMode::rowNumber(const QModelIndex &index)
{
    // A row's display data is one map with numbers as text keys, and the phone number is under
    // "3". A row without that key gives an empty string.
    return index.data(Qt::DisplayRole).toMap().value(QStringLiteral("3")).toString();
}

// ---------------------------------------------------------------- selection and menu state

QVector<int> OvFormPhoneBookListMode::getSelectedContactsIdList()
{
    // Stays empty without a view or a selection model, so callers need no check of their own for a
    // page that is not built yet.
    QVector<int> ids;
    if (!m_pListView || !m_pListView->selectionModel())
        return ids;
    // selectedRows(0) gives one index for each fully selected row, so a record's id comes once
    // however many columns the table has.
    for (const QModelIndex &row : m_pListView->selectionModel()->selectedRows(0))
        ids << row.data(kRoleRecordId).toInt();
    return ids;
}

QString OvFormPhoneBookListMode::getSelectedContactsPhoneNumber()
{
    QString numbers;
    if (!m_pListView || !m_pListView->selectionModel())
        return numbers;
    // The separator follows every number, the last one too: rows with 111 and 222 give "111;222;".
    // A row without a number still adds its ";".
    for (const QModelIndex &row : m_pListView->selectionModel()->selectedRows(0))
        numbers += rowNumber(row) + QLatin1Char(';');
    return numbers;
}

// Sets the whole table menu from the number of selected rows. The actions in the first loop need
// no selection and stay enabled in all three states.
void OvFormPhoneBookListMode::setTableMenuStatus(TableMenuStatus status)
{
    for (Action always : {ActNew, ActSelectAll, ActImport, ActImportOutlook, ActCapacity})
        setActionEnable(m_pActions[always], true);
    // The editor shows a single contact, so Edit needs exactly one row; the actions in the loop
    // below also take several.
    setActionEnable(m_pActions[ActEdit], status == TableMenuOneSelected);
    for (Action some : {ActSms, ActUndoSelectAll, ActDelete, ActSaveas, ActExportOutlook})
        setActionEnable(m_pActions[some], status != TableMenuNoneSelected);
    // The Delete key follows the menu's Delete action. makeShotCuts reads this flag, so the two
    // must change together.
    m_DeleteKeyEnabled = status != TableMenuNoneSelected;
}

void OvFormPhoneBookListMode::slotSelectRows()
{
    // Counts the selection anew rather than trusting a signal's argument, so it can also be called
    // after a delete or a copy has changed the rows. A missing view counts as 0 rows.
    const int count = (m_pListView && m_pListView->selectionModel())
                          ? int(m_pListView->selectionModel()->selectedRows(0).size())
                          : 0;
    setTableMenuStatus(count == 0 ? TableMenuNoneSelected
                                  : (count == 1 ? TableMenuOneSelected : TableMenuSeveralSelected));
}

void OvFormPhoneBookListMode::slotUpdateTableMenuStatus(const QItemSelection &selected)
{
    if (selected.indexes().isEmpty())
        setTableMenuStatus(TableMenuNoneSelected);
    else
        slotSelectRows();
}

void OvFormPhoneBookListMode::setCopyToMenuStatusByLocation(int location)
{
    // With both stores or no known store there is no single source, so neither copy direction
    // makes sense.
    if (location == kAllStores || location == -1) {
        setCopyToMenuDisabled();
        return;
    }
    // Only the way to the other store is offered: for SIM records Copy to PC is enabled and Copy
    // to SIM disabled, for PC records the reverse.
    if (location == LOCATION_SIM) {
        setActionEnable(m_pActions[ActCopyToPc], true);
        setActionEnable(m_pActions[ActCopyToSim], false);
    } else if (location == LOCATION_PC) {
        setActionEnable(m_pActions[ActCopyToPc], false);
        setActionEnable(m_pActions[ActCopyToSim], true);
    }
    // Remembered for copyContactsToLocation, which uses it to decide whether to ask before
    // copying.
    m_CopySource = location;
}

void OvFormPhoneBookListMode::setCopyToMenuDisabled()
{
    setActionEnable(m_pActions[ActCopyToPc], false);
    setActionEnable(m_pActions[ActCopyToSim], false);
    // -1 means no usable source; copyContactsToLocation returns at once on it, even if it is
    // reached by another way than the menu.
    m_CopySource = -1;
}

void OvFormPhoneBookListMode::setSimMenuStatus(TableMenuStatus status)
{
    const OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    const QModelIndexList rows = (m_pListView && m_pListView->selectionModel())
                                     ? m_pListView->selectionModel()->selectedRows(0)
                                     : QModelIndexList();
    // Copying in either direction involves the SIM, so both actions are off until the bean reports
    // it ready, and also while nothing is selected.
    if (!bean || !bean->m_SimReady || rows.isEmpty()) {
        setCopyToMenuDisabled();
        return;
    }
    const auto locationOf = [](const QModelIndex &row) {
        // The store of a record is in the same display map as its number, under the key "10".
        return row.data(Qt::DisplayRole).toMap().value(QStringLiteral("10")).toInt();
    };
    const int location = locationOf(rows.first());
    // One copy has one source store. As soon as a row lies in another store than the first, both
    // directions are disabled and the search stops: SIM, SIM, PC ends at the third row.
    for (const QModelIndex &row : rows)
        if (locationOf(row) != location) {
            setCopyToMenuDisabled();
            return;
        }
    if (status != TableMenuNoneSelected)
        setCopyToMenuStatusByLocation(location);
    else
        setCopyToMenuDisabled();
}

void OvFormPhoneBookListMode::doShiftShotCut(const QModelIndex &index)
{
    if (!m_pListView || !m_pListView->model())
        return;
    QAbstractItemModel *model = m_pListView->model();
    // The range takes in both ends and works in either direction. With the anchor at row 7 and a
    // click on row 4, first is 4 and count is 4, so rows 4 to 7 are marked.
    const int first = std::min(m_ShiftAnchorRow, index.row());
    const int count = std::abs(index.row() - m_ShiftAnchorRow) + 1;
    // The marks go into the model as check states on column 0, not into the view's selection
    // model.
    for (int row = first; row < first + count; ++row)
        model->setData(model->index(row, 0), true, Qt::CheckStateRole);
    m_pListView->reset();
}

// ---------------------------------------------------------------- shortcuts

bool OvFormPhoneBookListMode::makeShotCuts(QKeyEvent *event)
{
    // Ctrl+C is claimed but starts nothing here. The modifiers are compared as a whole, so
    // Ctrl+Shift+C does not match; the same holds for Ctrl+A below.
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_C)
        return true;
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_A) {
        slotSelectAllContactRecord();
        return true;
    }
    // Passes the flag that setTableMenuStatus keeps, so the key obeys the same state as the menu's
    // Delete action.
    if (isResponseDeleteKey(event, m_DeleteKeyEnabled)) {
        slotDeleteClicked();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- row actions

void OvFormPhoneBookListMode::slotDealWithRecordListAction(ToolbarItem item, QModelIndex index)
{
    // Items 0, 1 and 2 are delete, edit and view. Another value returns before the hide below and
    // leaves the toolbar on screen.
    switch (item) {
    case 0: slotDriftDeleteClicked(index); break;
    case 1: slotDriftEditButtonClicked(index); break;
    case 2: slotDriftViewButtonClicked(index); break;
    default: return;
    }
    m_pToolbar->hide();
}

void OvFormPhoneBookListMode::slotDriftDeleteClicked(QModelIndex index)
{
    // The id is taken before the question. The model may change while the box waits for an answer,
    // and a QModelIndex is good only until then, whereas the id still names the same record.
    const int id = index.data(kRoleRecordId).toInt();
    if (askUser(QStringLiteral("Warning_PhonebookCheckDeleteContacts_str")) == kAnswerRejected)
        return;
    if (OvServicePhonebookInterface *service = getServicePhoneBookInterface())
        service->deletePbRecord({id});
}

// Shared by Edit and View, which differ only in the editor slot they name. The order is: fetch the
// record, set where the editor returns to, prepare the editor, then show its page.
void OvFormPhoneBookListMode::openRowInEditor(const QModelIndex &index, const char *editorSlot)
{
    OvServicePhonebookInterface *service = getServicePhoneBookInterface();
    // The editor slot gets no id, so the record has to be fetched through the service first. If
    // that fails, nothing is opened and the page stays as it is.
    if (!service || !service->getPbRecordItem(index.data(kRoleRecordId).toInt()))
        return;
    editorReturnsHere();
    OvCallFormSlot(OvForms::CreateContact, editorSlot);
    if (OvFormPhonebookModule *page = phoneBookListModeOperationsModule())
        page->slotToCreateContacts();
}

void OvFormPhoneBookListMode::slotDriftEditButtonClicked(QModelIndex index)
{
    openRowInEditor(index, "initFormForEditContact");
}

void OvFormPhoneBookListMode::slotDriftViewButtonClicked(QModelIndex index)
{
    openRowInEditor(index, "initFormForViewContact");
}

void OvFormPhoneBookListMode::slotDriftSmsButtonClicked(QModelIndex index)
{
    // A single number goes out as it is, without the ";" that getSelectedContactsPhoneNumber puts
    // after each one.
    switchToNewSmsBox(rowNumber(index));
}

void OvFormPhoneBookListMode::slotDriftCallButtonClicked(QModelIndex index)
{
    // Read once and before the question, so that the number the user agrees to is the number that
    // is called.
    const QString number = rowNumber(index);
    if (OvFormMain *main = phoneBookListModeOperationsMainWindow(); main && main->askToCall(number))
        main->slotCallWithNumber(number);
}

void OvFormPhoneBookListMode::slotDbClickedToView(QModelIndex index)
{
    // Unlike View in the hover toolbar, this does not go through slotDealWithRecordListAction and
    // so leaves the toolbar alone.
    slotDriftViewButtonClicked(index);
}

void OvFormPhoneBookListMode::switchToNewSmsBox(const QString &numbers)
{
    if (OvFormMain *main = phoneBookListModeOperationsMainWindow()) {
        // The return target is set before the compose form is opened, so the form already knows
        // where to go back to.
        main->setNewSMSPrivousState(kComposeBackToPhonebook);
        main->slotNewSmsButtonClicked(numbers);
    }
    // The compose form also gets the numbers directly, whether or not there was a main window to
    // open it.
    if (auto *compose = qobject_cast<OvFormNewSmsBox *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::NewSmsBox)))
        compose->initFormReply(numbers);
}

// ---------------------------------------------------------------- table menu

void OvFormPhoneBookListMode::slotEditButtonClicked()
{
    const QVector<int> ids = getSelectedContactsIdList();
    OvServicePhonebookInterface *service = getServicePhoneBookInterface();
    // The menu enables Edit for exactly one row, so the first id is the only one. The isEmpty test
    // must stay in front, since first() may not be called on an empty vector.
    if (ids.isEmpty() || !service || !service->getPbRecordItem(ids.first()))
        return;
    editorReturnsHere();
    OvCallFormSlot(OvForms::CreateContact, "initFormForEditContact");
    if (OvFormPhonebookModule *page = phoneBookListModeOperationsModule())
        page->slotToCreateContacts();
}

void OvFormPhoneBookListMode::slotToCreateContacts()
{
    // -1 stands for no group, so the new contact starts without one.
    toCreateCatactFormWithGroupId(-1);
}

void OvFormPhoneBookListMode::toCreateCatactFormWithGroupId(int groupId)
{
    editorReturnsHere();
    // The second argument is the number to fill in; it is empty because a contact made from this
    // page does not start from a message.
    OvCallFormSlot(OvForms::CreateContact, "initFormForCreatPcContact", Q_ARG(int, groupId), Q_ARG(QString, QString()));
    if (OvFormPhonebookModule *page = phoneBookListModeOperationsModule())
        page->slotToCreateContacts();
}

void OvFormPhoneBookListMode::slotSMSButtonClicked()
{
    switchToNewSmsBox(getSelectedContactsPhoneNumber());
}

void OvFormPhoneBookListMode::slotSelectAllContactRecord()
{
    if (m_pListView)
        m_pListView->selectAll();
}

void OvFormPhoneBookListMode::slotUndoSelestAllContactRecord()
{
    // QAbstractItemView::reset drops the selection along with the view's other state.
    if (m_pListView)
        m_pListView->reset();
}

void OvFormPhoneBookListMode::slotDeleteClicked()
{
    if (askUser(QStringLiteral("Warning_PhonebookCheckDeleteContacts_str")) == kAnswerRejected)
        return;
    if (OvServicePhonebookInterface *service = getServicePhoneBookInterface())
        service->deletePbRecord(getSelectedContactsIdList());
    // The deleted rows may have been the whole selection, so the menu and the Delete key are set
    // again from what is left.
    slotSelectRows();
}

QString OvFormPhoneBookListMode::chooseFile(bool save)
{
    return OvChooseContactFile(this, save);
}

void OvFormPhoneBookListMode::slotSaveasButtonClicked()
{
    QString path = chooseFile(true);
    if (path.isEmpty())
        return;
    // The suffix test ignores case: "list.TXT" stays, while "list.csv" becomes "list.csv.txt".
    // When GetCurrentOS gives 0 the path is used as chosen.
    if (OvGlobalEnv::GetCurrentOS() != 0 && path.right(4).toLower() != QLatin1String(".txt"))
        path += QStringLiteral(".txt");
    // The export reports through the callback, so the notice is shown from there and not after
    // this call.
    OvPbExportToFile(this, getServicePhoneBookInterface(), getSelectedContactsIdList(), path, [this](bool done) {
        notifyUser(GetWording(done ? QStringLiteral("Warning_PhonebookSuccess_str") : QStringLiteral("Warning_PhonebookFailed_str")));
    });
}

void OvFormPhoneBookListMode::slotImportFromFileClicked()
{
    const QString path = chooseFile(false);
    if (path.isEmpty())
        return;
    OvServicePhonebookInterface *service = getServicePhoneBookInterface();
    const OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    // Both are needed: the service starts the import and the bean's signal reports its end.
    if (!service || !bean) {
        notifyUser(GetWording(QStringLiteral("Warning_PhonebookFailed_str")));
        return;
    }
    // The file is read and stored after the call; the outcome is told when the import ends.
    // Told once the import run ended (the end of a contact's save meanwhile is not it).
    auto told = std::make_shared<QMetaObject::Connection>();
    *told = connect(
        bean, &OvServicePhoneBookBeanForUiRead::signalRecordHandlingResult, this,
        [this, bean, told] {
            // The connection stays in place for results of other operations and while the SIM is
            // still busy; the handler simply waits for the next signal.
            if (bean->m_HandlingOperation != PB_HANDLING_IMPORT || bean->m_SimBusy)
                return;
            // Makes the handler fire once. Without it, each import would leave one more handler
            // behind and a later import would be reported several times. The shared pointer lets
            // the lambda reach a connection that is only known after connect returns.
            disconnect(*told);
            if (const QString stopped =
                    OvPbImportStoppedText(*bean, GetWording(QStringLiteral("Warning_PhonebookImport_Cancelled_Str")));
                !stopped.isEmpty()) {
                // A stopped import is told as such and goes before success or failure.
                notifyUser(stopped);
                return;
            }
            // The general failure text is the fallback: success replaces it, and a failure with
            // its own problem id shows that more exact wording.
            QString id = QStringLiteral("Warning_PhonebookFailed_str");
            if (bean->m_HandlingSucceeded)
                id = QStringLiteral("Warning_PhonebookSuccess_str");
            else if (!bean->m_HandlingProblemId.isEmpty())
                id = bean->m_HandlingProblemId;
            notifyUser(GetWording(id));
        },
        Qt::QueuedConnection);
    // The handler is connected before the import starts, so no result can slip by. If the import
    // does not start, the handler is removed again and the failure is told here.
    if (!service->importPbRecordsFromFile(m_ImportLocation, getDefaultGroupId(), path)) {
        disconnect(*told);
        notifyUser(GetWording(QStringLiteral("Warning_PhonebookFailed_str")));
    }
}

void OvFormPhoneBookListMode::slotExportToOutLookClicked()
{
    if (OvServicePhonebookInterface *service = getServicePhoneBookInterface())
        service->exportPbRecordToOutlook(getSelectedContactsIdList());
}

void OvFormPhoneBookListMode::slotImportFromOutLookClicked()
{
    // The target is the PC store whatever rows are selected, since this page shows both stores and
    // has no current one.
    if (OvServicePhonebookInterface *service = getServicePhoneBookInterface())
        service->importPbRecordFromOutlook(LOCATION_PC, getDefaultGroupId());
}

void OvFormPhoneBookListMode::slotToContactCapacity()
{
    if (OvFormPhonebookModule *page = phoneBookListModeOperationsModule())
        page->slotToPbCapacity();
}

// ---------------------------------------------------------------- copying between the stores

void OvFormPhoneBookListMode::slotCopyContactsToPc()
{
    copyContactsToLocation(LOCATION_PC);
}

void OvFormPhoneBookListMode::slotCopyContactsToSim()
{
    OvServicePhonebookInterface *service = getServicePhoneBookInterface();
    if (!service)
        return;
    // A record that does not fit on the SIM stops the whole copy, and the text below names it from
    // the bean.
    if (!service->checkRecordInfoTooLong(getSelectedContactsIdList())) {
        copyContactsToLocation(LOCATION_SIM);
        return;
    }
    const OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    if (!bean)
        return;
    const QString name = bean->m_TooLongRecordName;
    // A too long number is reported with the contact's full name. A too long name is cut to ten
    // characters: "Switchboard" is shown as "Switchboar...".
    const QString text = bean->m_TooLongIsNumber
                             ? GetWording(QStringLiteral("Warning_PhonebookNumIsTooLong_str")).arg(name)
                             : GetWording(QStringLiteral("Warning_PhonebookNameIsTooLong_str"))
                                   .arg(name.left(10) + QStringLiteral("..."));
    notifyUser(text);
}

void OvFormPhoneBookListMode::copyContactsToLocation(int target)
{
    if (m_CopySource == -1)
        return;
    // Kept until slotPasteFinished, which picks its message by it. It must be set before the
    // paste, as the end may be reported while pastePbRecords is still running.
    m_CopyTarget = target;
    // Only PC to SIM asks first; the way to the PC goes ahead without a question.
    if (target == LOCATION_SIM && m_CopySource == LOCATION_PC &&
        askUser(QStringLiteral("Warning_PhonebookMoveItemConfirm_str")) == kAnswerRejected)
        return;
    if (OvServicePhonebookInterface *service = getServicePhoneBookInterface()) {
        // Paste takes no ids: it works on what copyPbRecords has just handed to the service, so
        // the copy must come first.
        service->copyPbRecords(getSelectedContactsIdList());
        service->pastePbRecords(target, getDefaultGroupId(), m_DefaultPortraitPath);
    }
    slotSelectRows();
}

void OvFormPhoneBookListMode::slotPasteFinished()
{
    const OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    // Without a target set by this page, the end of a paste is not reported here, so a paste that
    // was started elsewhere brings no message from this slot.
    if (bean && bean->m_HasCopiedRecords && (m_CopyTarget == LOCATION_SIM || m_CopyTarget == LOCATION_PC)) {
        const QString id = m_CopyTarget == LOCATION_SIM ? QStringLiteral("Warning_PhonebookCopyToSimSuccessCount_str")
                                                        : QStringLiteral("Warning_PhonebookCopyToPcSuccessCount_str");
        notifyUser(OvLanguageTool::GetInstance()->GetCountWording(id, bean->m_PastedCount));
    }
    m_CopyTarget = -1;
}

// ---------------------------------------------------------------- reloads and page switches

void OvFormPhoneBookListMode::reloadList()
{
    // A hidden page does not search; it only notes that its list is out of date, which saves a
    // search for every change nobody sees.
    if (!isVisible()) {
        m_ListStale = true;
        return;
    }
    m_ListStale = false;
    // The service reads the stores again only when the database changed since its
    // last read: the signals of one change (counts, readiness) cost one read.
    if (OvServicePhonebookInterface *service = getServicePhoneBookInterface())
        service->searchListModeContacts(kAllStores, getLineEditText(m_pLineEditSearch), false);
    // The new rows may need other heights than the old ones, so this comes after the search.
    resizeRowsToContents();
}

void OvFormPhoneBookListMode::slotResetRecordListMode()
{
    // The reload passes the current search text again, so a change in the stores does not throw
    // away the user's filter.
    reloadList();
}

void OvFormPhoneBookListMode::slotPhonebookReady()
{
    slotResetRecordListMode();
}

void OvFormPhoneBookListMode::slotSearchButtonClicked()
{
    // Same search as in reloadList, but without the visibility test and without touching
    // m_ListStale.
    if (OvServicePhonebookInterface *service = getServicePhoneBookInterface())
        service->searchListModeContacts(kAllStores, getLineEditText(m_pLineEditSearch), false);
    resizeRowsToContents();
}

void OvFormPhoneBookListMode::slotChangeModeButtonClicked()
{
    // The search text does not outlast the switch: coming back, the page starts with an empty
    // search field.
    if (m_pLineEditSearch)
        m_pLineEditSearch->clear();
    // Contacts opened from the classic page must return there, so the editor's return mode is
    // changed together with the page.
    OvCallFormSlot(OvForms::CreateContact, "setNewContactPrivousMode", Q_ARG(int, kRecordModeClassic));
    if (OvFormPhonebookModule *page = phoneBookListModeOperationsModule())
        page->slotToPhonebookForm();
}

void OvFormPhoneBookListMode::slotToContactsGroupList()
{
    if (OvFormPhonebookModule *page = phoneBookListModeOperationsModule())
        page->slotToContactsGroupList();
    if (OvServicePhonebookInterface *service = getServicePhoneBookInterface())
        service->loadGroupListModel();
}

void OvFormPhoneBookListMode::slotProgressStarted()
{
    // GetOvForm gives a general form pointer; the cast yields null for a missing or different
    // form, and then no progress is shown.
    auto *progress = qobject_cast<OvFormProgress *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::Progress));
    if (!progress)
        return;
    progress->initFormUi();
    OvFormMain *main = qobject_cast<OvFormMain *>(OvTopFormManager::GetInstance()->GetCachedForm(OvForms::Main));
    // The position is worked out from the dialog's size, hence after initFormUi. With no visible
    // main window there is nothing to place it by, and it is shown where it stands.
    if (main && main->isVisible())
        progress->move(main->getPopUpWindowShowPos(progress->size()));
    progress->show();
}

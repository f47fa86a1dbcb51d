// The classic page's building: controls, group tree, contact table, menus, enabling,
// counts and translation.
#include "OvFormPhoneBook.h"

#include "OvConfigValue.h"
#include "OvContactGroupModel.h"
#include "OvGlobalEnv.h"
#include "OvLanguageTool.h"
#include "OvPbColumns.h"
#include "OvPbGroupDelegate.h"
#include "OvPhoneBookDelegate.h"
#include "OvServiceManager.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServicePhonebookInterface.h"
#include "OvTopFormManager.h"
#include "Types/OvStoreTypes.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTreeView>

namespace {

// Object-name id of "PhonebookForm".
constexpr FormNameId kPhoneBookNameId = 21;
// This program runs on Linux; the address-book actions exist only on Windows.
constexpr int kThisSystem = OvGlobalEnv::OsLinux;
// Node ids of the two stores in the group tree; groups above this id are the user's.
constexpr int kSimNode = 0;
// This is also the store location: slotSelectTreeItem copies the node id into m_CurrentLocation,
// and getCurrentRecordTableCount compares that with LOCATION_PC, so the two values have to stay
// equal.
constexpr int kPcNode = 1;
// With 4 here, a group with node id 5 gets Edit and Delete in the tree menu, and a group with id 4
// does not.
constexpr int kLastDefaultGroup = 4;

// The setting is one string of column words joined by semicolons; setRecordTableColumnShowStatus
// hides the columns whose word is not in it.
const OvConfigEntry kColumnsEntry{OvConfigSection::Public, QStringLiteral("PhonebookRecordListHeader")};
// "Picture" is not in this list, so under these defaults the picture column is hidden and
// slotSelectTreeItem leaves it alone.
const QString kDefaultColumns = QStringLiteral("Name;MobilePhone;HomePhone;OfficePhone;Email;Groups");

} // namespace

// Gives -1 for an index without a model, since dynamic_cast of a null pointer is null, and for an
// index of another model type. Callers rely on this: the parent of a top-level row is an invalid
// index, so its id of -1 marks the row as a store.
int OvFormPhoneBook::nodeId(const QModelIndex &index)
{
    const auto *model = dynamic_cast<const OvContactGroupModel *>(index.model());
    return model ? model->GetNodeId(index) : -1;
}

OvFormPhoneBook::OvFormPhoneBook(QWidget *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kPhoneBookNameId));
    m_pGroupDelegate = new OvPbGroupDelegate;
    // A view does not take ownership of its delegate, so the form has to own this one and delete
    // it.
    m_pGroupDelegate->setParent(this);
    m_pRowDelegate = new OvPhoneBookDelegate(this);
    m_pHeaderDelegate = new OvPhoneBookHeaderDelegate(this);
    // Empty parts are kept: a word is looked up exactly.
    m_ConfiguredColumns = OvConfig::text(kColumnsEntry, kDefaultColumns).split(QLatin1Char(';'));
    // The default portrait of a new PC contact: the first of the built-in portraits.
    if (OvServicePhonebookInterface *service = getServicePhoneBookInterface())
        if (service->getPortraitImageList(QStringLiteral("boy")))
            m_DefaultPortraitPath = getPhoneBookReadBean()->m_PortraitImageList.value(0);
}

OvFormPhoneBook::~OvFormPhoneBook() = default;

OvServiceBase *OvFormPhoneBook::GetServicePhoneBook()
{
    return OvServiceManager::GetInstance()->GetServiceModule(ServicePhoneBook);
}

// qobject_cast returns null for a null module as well as for one of another type, so callers test
// the result before they use it.
OvServicePhonebookInterface *OvFormPhoneBook::getServicePhoneBookInterface()
{
    return qobject_cast<OvServicePhonebookInterface *>(GetServicePhoneBook());
}

void OvFormPhoneBook::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormPhoneBook"),
                       QStringLiteral("OvFormPhoneBook::GenerateFormCtrl load ui file failed"));
}

// Finds the controls by object name and makes the menu actions. It has to run before bindCtrlSlot,
// which connects the actions without a null test, and before initFormCtrl, which puts them into
// the menus.
void OvFormPhoneBook::bindFormCtrlToWidget()
{
    m_pTable = child<QTableView>("tableViewPhonebook");
    m_pTree = child<QTreeView>("treeViewPhonebook");
    m_pButtonNew = child<QPushButton>("pushButtonNew");
    m_pButtonView = child<QPushButton>("pushButtonView");
    m_pButtonDelete = child<QPushButton>("pushButtonDelete");
    m_pButtonSms = child<QPushButton>("pushButtonSMS");
    m_pButtonSaveas = child<QPushButton>("pushButtonSaveas");
    m_pButtonSearch = child<QPushButton>("pushButtonSearch");
    m_pButtonEdit = child<QPushButton>("pushButtonEdit");
    m_pButtonChangeMode = child<QPushButton>("pushButtonChangeMode");
    m_pLabelContactsSum = child<QLabel>("labelContactsSum");
    m_pLabelPcCapacity = child<QLabel>("labelPCCapacity");
    m_pLabelSimCapacity = child<QLabel>("labelSIMCapacity");
    m_pLineEditSearch = child<QLineEdit>("lineEditSearch");

    // Tree actions keep the text they are made with.
    auto treeAction = [this](const char *wordingId) {
        return new QAction(GetWording(QLatin1String(wordingId)), this);
    };
    m_pActTreeNewGroup = treeAction("FormPhonebook_newGroup_Str");
    m_pActTreeEditGroup = treeAction("FormPhonebook_TreeMenuEditGroup_Str");
    m_pActTreeDeleteGroup = treeAction("FormPhonebook_TreeMenuDeleteGroup_Str");
    m_pActTreeSendSms = treeAction("FormPhonebook_TreeMenuSendSms_Str");
    m_pActTreeNewContact = treeAction("FormPhonebook_newContact_Str");
    // These English texts last only until translateFormCtrl runs;
    // UpdatewordingPhonebookRightKeyMenu then replaces every one of them from here to the Outlook
    // import.
    m_pActEdit = new QAction(QStringLiteral("Edit"), this);
    m_pActNew = new QAction(QStringLiteral("New"), this);
    m_pActSms = new QAction(QStringLiteral("SMS"), this);
    m_pActCut = new QAction(QStringLiteral("Cut"), this);
    m_pActCopy = new QAction(QStringLiteral("Copy"), this);
    m_pActPaste = new QAction(QStringLiteral("Paste"), this);
    m_pActSelectAll = new QAction(QStringLiteral("Select all"), this);
    m_pActUndoSelectAll = new QAction(QStringLiteral("Undo select all"), this);
    m_pActDelete = new QAction(QStringLiteral("Delete"), this);
    m_pActSaveas = new QAction(QStringLiteral("Save as"), this);
    m_pActImport = new QAction(QStringLiteral("Import From File"), this);
    m_pActExportOutlook = new QAction(QStringLiteral("Export To Outlook"), this);
    m_pActImportOutlook = new QAction(QStringLiteral("Import From Outlook"), this);
    // Named, so that scripts and tests reach them as they reach the buttons.
    const std::pair<QAction *, const char *> names[] = {
        {m_pActTreeNewGroup, "actionTreeNewGroup"}, {m_pActTreeEditGroup, "actionTreeEditGroup"},
        {m_pActTreeDeleteGroup, "actionTreeDeleteGroup"}, {m_pActTreeSendSms, "actionTreeSendSms"},
        {m_pActTreeNewContact, "actionTreeNewContact"}, {m_pActEdit, "actionEdit"}, {m_pActNew, "actionNew"},
        {m_pActSms, "actionSms"}, {m_pActCut, "actionCut"}, {m_pActCopy, "actionCopy"}, {m_pActPaste, "actionPaste"},
        {m_pActSelectAll, "actionSelectAll"}, {m_pActUndoSelectAll, "actionUndoSelectAll"},
        {m_pActDelete, "actionDelete"}, {m_pActSaveas, "actionSaveas"}, {m_pActImport, "actionImportFromFile"},
        {m_pActExportOutlook, "actionExportToOutlook"}, {m_pActImportOutlook, "actionImportFromOutlook"},
    };
    for (const auto &[action, name] : names)
        action->setObjectName(QLatin1String(name));
    // A widget holds an action only once, so each gap in the table menu needs a separator of its
    // own. The loop variable is a reference to the pointer; without that the member array would
    // stay unfilled.
    for (QAction *&separator : m_pSeparators) {
        separator = new QAction(this);
        separator->setSeparator(true);
    }
    m_pTreeMenu = new QMenu(m_pTree ? static_cast<QWidget *>(m_pTree) : this);
}

// Buttons and menu entries with the same command share a slot, so a change to such a slot affects
// both ways in. Controls that were not found are skipped.
void OvFormPhoneBook::bindCtrlSlot()
{
    if (m_pTable) {
        connect(m_pTable, &QTableView::clicked, this, &OvFormPhoneBook::slotSelectRows);
        // The view emits entered only while mouse tracking is on, which initFormCtrl sets. With it
        // the buttons also follow the selection as the mouse passes over rows.
        connect(m_pTable, &QTableView::entered, this, &OvFormPhoneBook::slotSelectRows);
    }
    if (m_pTree) {
        connect(m_pTree, &QTreeView::customContextMenuRequested, this, &OvFormPhoneBook::ShowTreeGroupMenu);
        connect(m_pTree, &QTreeView::clicked, this, &OvFormPhoneBook::slotSelectTreeItem);
    }
    const std::pair<QPushButton *, void (OvFormPhoneBook::*)()> buttons[] = {
        {m_pButtonNew, &OvFormPhoneBook::slotNewButtonClicked},
        {m_pButtonView, &OvFormPhoneBook::slotViewButtonClicked},
        {m_pButtonDelete, &OvFormPhoneBook::slotDeleteClicked},
        {m_pButtonSms, &OvFormPhoneBook::slotSMSButtonClicked},
        {m_pButtonSaveas, &OvFormPhoneBook::slotSaveasButtonClicked},
        {m_pButtonEdit, &OvFormPhoneBook::slotEditButtonClicked},
        {m_pButtonSearch, &OvFormPhoneBook::slotSearchButtonClicked},
        {m_pButtonChangeMode, &OvFormPhoneBook::slotChangeModeButtonClicked},
    };
    for (const auto &[button, slot] : buttons)
        if (button)
            connect(button, &QPushButton::clicked, this, slot);
    // textChanged fires on each edit and also when code sets the text, so the search runs as the
    // user types, without the button.
    if (m_pLineEditSearch)
        connect(m_pLineEditSearch, &QLineEdit::textChanged, this, &OvFormPhoneBook::slotSearchButtonClicked);
    const std::pair<QAction *, void (OvFormPhoneBook::*)()> actions[] = {
        {m_pActTreeNewGroup, &OvFormPhoneBook::slotNewGroup},
        {m_pActTreeEditGroup, &OvFormPhoneBook::slotEditGroupAction},
        {m_pActTreeDeleteGroup, &OvFormPhoneBook::slotDeleteGroupAction},
        {m_pActTreeSendSms, &OvFormPhoneBook::slotSendGroupSmsAction},
        {m_pActTreeNewContact, &OvFormPhoneBook::slotToCreateContacts},
        {m_pActEdit, &OvFormPhoneBook::slotEditButtonClicked},
        {m_pActNew, &OvFormPhoneBook::slotToCreateContacts},
        {m_pActSms, &OvFormPhoneBook::slotSMSButtonClicked},
        {m_pActCut, &OvFormPhoneBook::slotCutContactRecord},
        {m_pActCopy, &OvFormPhoneBook::slotCopyContactRecord},
        {m_pActPaste, &OvFormPhoneBook::slotPasteContactRecord},
        {m_pActSelectAll, &OvFormPhoneBook::slotSelectAllContactRecord},
        {m_pActUndoSelectAll, &OvFormPhoneBook::slotUndoSelestAllContactRecord},
        {m_pActDelete, &OvFormPhoneBook::slotDeleteClicked},
        {m_pActSaveas, &OvFormPhoneBook::slotSaveasButtonClicked},
        {m_pActImport, &OvFormPhoneBook::slotImportFromFileClicked},
        {m_pActExportOutlook, &OvFormPhoneBook::slotExportToOutLookClicked},
        {m_pActImportOutlook, &OvFormPhoneBook::slotImportFromOutLookClicked},
    };
    for (const auto &[action, slot] : actions)
        connect(action, &QAction::triggered, this, slot);
}

// Connects the service's notices to this page's slots. Call it once per form: these connections
// are not unique, and a second call would make each slot run twice per signal.
void OvFormPhoneBook::bindServiceSignal()
{
    OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    if (!bean)
        return;
    using Bean = OvServicePhoneBookBeanForUiRead;
    connect(bean, &Bean::signalGroupItemChanged, this, &OvFormPhoneBook::slotUpdateGroupItem);
    connect(bean, &Bean::signalRecordHandlingResult, this, &OvFormPhoneBook::slotRecordHandlingResult);
    connect(bean, &Bean::signalSimStatusRemoved, this, &OvFormPhoneBook::slotSimRemoved);
    connect(bean, &Bean::signalSimMemoryFull, this, &OvFormPhoneBook::slotWarningSimMemoryFull);
    connect(bean, &Bean::signalPCMemoryFull, this, &OvFormPhoneBook::slotWarningPCMemoryFull);
    connect(bean, &Bean::signalRecordCountChanged, this, &OvFormPhoneBook::slotUpdateContactNum);
    connect(bean, &Bean::signalSimStatusReady, this, &OvFormPhoneBook::slotPhonebookReady);
    connect(bean, &Bean::signalProgressStart, this, &OvFormPhoneBook::slotStartProgress);
    connect(bean, &Bean::signalPasteFinished, this, &OvFormPhoneBook::slotPasteFinished);
    connect(bean, &Bean::signalGroupAdded, this, &OvFormPhoneBook::slotGroupAdded);
    connect(bean, &Bean::signalPcChangeNotStored, this, &OvFormPhoneBook::slotPcChangeNotStored);
}

// The order matters. The views get their models before bindSelectionModelSignal, because a view
// creates its selection model in setModel. The counts come last, because slotUpdateContactNum sets
// Select All by the number of contacts, while EnablePushButton just switches it on.
void OvFormPhoneBook::initFormCtrl()
{
    if (m_pTable) {
        m_pTable->setMouseTracking(true);
        // With this policy Qt builds the context menu from the table's own action list, so
        // SetRecordTableMenuAction only has to add actions to the table.
        m_pTable->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    SetRecordTableMenuAction();
    // The tree does not show a menu by itself; it emits customContextMenuRequested, which
    // bindCtrlSlot leads to ShowTreeGroupMenu.
    setWidgetContextMenuPolicy(m_pTree, Qt::CustomContextMenu);
    EnablePushButton(NoneSelected);
    setContactTableViewModel();
    setGroupTreeViewModel();
    SetGroupTableMenuAction();
    bindSelectionModelSignal();
    slotUpdateContactNum();
}

// The connection belongs to the present selection model. Giving the table a different model would
// create a new one, and this would have to be called again.
void OvFormPhoneBook::bindSelectionModelSignal()
{
    if (m_pTable && m_pTable->selectionModel())
        connect(m_pTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &OvFormPhoneBook::slotUpdateButtonStatus);
}

// The model lives in the service's bean, not in the form; the page only shows it and listens for
// its changes.
void OvFormPhoneBook::setGroupTreeViewModel()
{
    OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    if (!m_pTree || !bean)
        return;
    m_pTree->setItemDelegate(m_pGroupDelegate);
    m_pTree->setModel(&bean->m_GroupModel);
    m_pTree->expandAll();
    // The groups stay in view when the SIM node comes or goes and the tree is rebuilt.
    connect(&bean->m_GroupModel, &QAbstractItemModel::modelReset, m_pTree, &QTreeView::expandAll);
    connect(&bean->m_GroupModel, &QAbstractItemModel::rowsInserted, m_pTree, &QTreeView::expandAll);
    // A reset makes the tree lose its current row, so it is marked again from the stored location
    // and group. Qt calls slots in the order they were connected: the view's own reset, connected
    // in setModel, has finished by then and cannot clear the new mark.
    connect(&bean->m_GroupModel, &QAbstractItemModel::modelReset, this, &OvFormPhoneBook::markCurrentNode);
    m_pTree->setColumnHidden(1, true);
    m_pTree->header()->hide();
    m_pTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The column is as wide as its longest entry and, as the last section does not stretch, it is
    // not fitted to the view; long group names are reached by the horizontal scroll bar.
    m_pTree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_pTree->header()->setStretchLastSection(false);
}

// Rebuilds the menu from the current node. The SIM store gets Send SMS and New contact; the PC
// store and the built-in groups also get New group; a group with an id above kLastDefaultGroup
// gets Edit and Delete as well. With no current node the id is -1, which gives the same menu as
// the PC store.
void OvFormPhoneBook::SetGroupTableMenuAction()
{
    if (!m_pTreeMenu)
        return;
    // The actions belong to the form, so clear() only takes them out of the menu and they can be
    // added again below.
    m_pTreeMenu->clear();
    const QModelIndex current = m_pTree ? m_pTree->currentIndex() : QModelIndex();
    const int node = nodeId(current);
    // A store is told from a group by its level in the tree as well as by its id.
    const bool topLevel = current.isValid() && !current.parent().isValid();
    const bool simNode = topLevel && node == kSimNode;
    const bool pcNode = topLevel && node == kPcNode;
    if (!simNode)
        m_pTreeMenu->addAction(m_pActTreeNewGroup);
    if (!simNode && !pcNode && node > kLastDefaultGroup) {
        m_pTreeMenu->addAction(m_pActTreeEditGroup);
        m_pTreeMenu->addAction(m_pActTreeDeleteGroup);
    }
    m_pTreeMenu->addAction(m_pActTreeSendSms);
    m_pTreeMenu->addAction(m_pActTreeNewContact);
}

void OvFormPhoneBook::ShowTreeGroupMenu(const QPoint &pos)
{
    // The menu acts on the item right-clicked: it becomes the current one first, and
    // the contacts shown (which "Send SMS to group" addresses) follow it.
    if (m_pTree) {
        // The view's own press has made the row current already: what counts is
        // whether the table shows its contacts.
        const QModelIndex clicked = m_pTree->indexAt(pos);
        // A group row is compared with the stored group id; a store row counts as shown only when
        // no group is stored (-1) and the location matches. Example: the table shows the PC store
        // and group 5 is right-clicked. The press has made row 5 current, but the stored group is
        // still -1, so shown is false and the group gets loaded.
        const bool shown = clicked.parent().isValid() ? m_CurrentGroupId == nodeId(clicked)
                                                      : m_CurrentGroupId == -1 && m_CurrentLocation == nodeId(clicked);
        // A right-click on the empty part of the tree gives an invalid index: the current node and
        // the table stay as they are, and the menu is for that node.
        if (clicked.isValid() && (clicked != m_pTree->currentIndex() || !shown)) {
            m_pTree->setCurrentIndex(clicked);
            slotSelectTreeItem();
        }
    }
    // The commands are those of the node the menu is for, whatever changed meanwhile
    // (a rename, a rebuilt tree).
    SetGroupTableMenuAction();
    // The menu opens at the cursor's screen position; pos is relative to the tree's viewport and
    // would need mapping first. exec() returns only after the menu has closed.
    if (m_pTreeMenu)
        m_pTreeMenu->exec(QCursor::pos());
}

// The setting is negative: 0, which is also the default, means that the Outlook entries are
// wanted. As kThisSystem is Linux, the first test fails and the setting is not read at all.
bool OvFormPhoneBook::isNeedOutlookActionMenu()
{
    return kThisSystem == OvGlobalEnv::OsWindows &&
           OvConfig::number({QStringLiteral("PhoneBookConfig"), QStringLiteral("isNotNeedOutlookActionMenu")}, 0) == 0;
}

// The order of the calls is the order of the entries in the context menu. The SMS entry is present
// only when the SMS function is enabled in the configuration.
void OvFormPhoneBook::SetRecordTableMenuAction()
{
    if (!m_pTable)
        return;
    m_pTable->addAction(m_pActNew);
    if (OvConfig::isEnabled({QStringLiteral("MainFunction"), QStringLiteral("MainFunc_Sms")}))
        m_pTable->addAction(m_pActSms);
    m_pTable->addAction(m_pSeparators[0]);
    m_pTable->addActions({m_pActCut, m_pActCopy, m_pActPaste});
    m_pTable->addAction(m_pSeparators[1]);
    m_pTable->addActions({m_pActSelectAll, m_pActUndoSelectAll, m_pActDelete});
    m_pTable->addAction(m_pSeparators[2]);
    m_pTable->addActions({m_pActSaveas, m_pActImport});
    if (isNeedOutlookActionMenu()) {
        m_pTable->addAction(m_pSeparators[3]);
        m_pTable->addActions({m_pActExportOutlook, m_pActImportOutlook});
    }
}

void OvFormPhoneBook::setColumnVisible(const QString &word, int column)
{
    // Only hides: a column is never shown by this step.
    if (m_pTable && !m_ConfiguredColumns.contains(word))
        m_pTable->setColumnHidden(column, true);
}

// Needs the model to be set, as the header has no sections to hide before that. The check column
// is hidden whatever the setting says.
void OvFormPhoneBook::setRecordTableColumnShowStatus()
{
    if (!m_pTable)
        return;
    m_pTable->setColumnHidden(OvPbColumns::Check, true);
    // One index serves as table column and as position in kConfigWords, so both have to keep the
    // same order when a column is added.
    for (int column = OvPbColumns::Picture; column < OvPbColumns::Count; ++column)
        setColumnVisible(QLatin1String(OvPbColumns::kConfigWords[column]), column);
    if (m_ConfiguredColumns.contains(QStringLiteral("Picture")))
        m_pTable->setColumnWidth(OvPbColumns::Picture, 29);
}

// The steps after setModel depend on it: hiding columns needs the header's sections, and
// bindSelectionModelSignal, called later, needs the selection model.
void OvFormPhoneBook::setContactTableViewModel()
{
    OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    if (!m_pTable || !bean)
        return;
    m_pTable->setSortingEnabled(true);
    m_pTable->setItemDelegate(m_pRowDelegate);
    m_pTable->setModel(&bean->m_ContactsModel);
    // Cells are not edited in place; a contact is changed through the page's commands.
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // selectedRowCount relies on this: selectedRows() counts only rows that are selected in all
    // their columns.
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    setRecordTableColumnShowStatus();
    m_pTable->horizontalHeader()->setItemDelegate(m_pHeaderDelegate);
}

// Switches what needs a selected contact. New and Select All stay on because they need none; Paste
// and the imports are not touched here.
void OvFormPhoneBook::SetPhonebookFunctionsStatus(bool on)
{
    SetCtrlEnabled(m_pButtonNew, true);
    for (QPushButton *button : {m_pButtonView, m_pButtonDelete, m_pButtonSms, m_pButtonSaveas, m_pButtonEdit})
        SetCtrlEnabled(button, on);
    setActionEnable(m_pActNew, true);
    setActionEnable(m_pActSelectAll, true);
    for (QAction *action : {m_pActSms, m_pActCut, m_pActCopy, m_pActUndoSelectAll, m_pActDelete, m_pActSaveas,
                            m_pActExportOutlook, m_pActEdit})
        setActionEnable(action, on);
}

// Turns the selection commands on or off together, then takes View and Edit away when several rows
// are selected, as these work on one contact. The Edit menu action is not part of that second
// step, so callers set it afterwards.
void OvFormPhoneBook::EnablePushButton(PushButtonStatus status)
{
    SetPhonebookFunctionsStatus(status != NoneSelected);
    if (status == SeveralSelected) {
        SetCtrlEnabled(m_pButtonView, false);
        SetCtrlEnabled(m_pButtonEdit, false);
    }
}

// Counts whole rows, not cells; 0 when there is no table or it has no model yet.
int OvFormPhoneBook::selectedRowCount() const
{
    return m_pTable && m_pTable->selectionModel() ? int(m_pTable->selectionModel()->selectedRows().size()) : 0;
}

void OvFormPhoneBook::slotSelectRows()
{
    const int rows = selectedRowCount();
    EnablePushButton(rows == 1 ? OneSelected : rows == 0 ? NoneSelected : SeveralSelected);
    // Has to follow EnablePushButton, which turns this action on for any selection. With three
    // rows selected the status is SeveralSelected, and only this line switches the action off.
    setActionEnable(m_pActEdit, rows == 1);
}

// The argument holds only what this change added, not the whole selection, so the rows are counted
// afresh in slotSelectRows. A click that just takes a row out arrives here with an empty argument;
// the table's clicked signal then follows and the rows are counted again.
void OvFormPhoneBook::slotUpdateButtonStatus(const QItemSelection &selected)
{
    if (selected.isEmpty())
        EnablePushButton(NoneSelected);
    else
        slotSelectRows();
}

void OvFormPhoneBook::slotSelectAllContactRecord()
{
    if (m_pTable)
        m_pTable->selectAll();
    // selectAll() has already sent selectionChanged, and with it slotUpdateButtonStatus has run;
    // setting the status after it gives this slot the last word.
    EnablePushButton(SeveralSelected);
    setActionEnable(m_pActEdit, false);
}

void OvFormPhoneBook::slotUndoSelestAllContactRecord()
{
    if (m_pTable)
        m_pTable->clearSelection();
    EnablePushButton(NoneSelected);
    setActionEnable(m_pActEdit, true);
}

// Delete removes contacts only when at least one row is selected.
void OvFormPhoneBook::keyPressEvent(QKeyEvent *event)
{
    if (isResponseDeleteKey(event, true) && selectedRowCount() > 0)
        slotDeleteClicked();
    // The event arrives marked as accepted. Clearing that lets the key travel on to the parent
    // widget unless the base class accepts it, even after contacts were deleted.
    event->ignore();
    OvFormBase::keyPressEvent(event);
}

// Takes the number from the bean's counters, not from the rows of the table. A stored group comes
// first, since m_CurrentLocation is also set to the PC store while a group is shown.
int OvFormPhoneBook::getCurrentRecordTableCount() const
{
    const OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    if (!bean)
        return 0;
    if (m_CurrentGroupId != -1)
        return bean->m_GroupContactsCount;
    return m_CurrentLocation == LOCATION_PC ? bean->m_PcContactsCount : bean->m_SimContactsCount;
}

// Refreshes the count labels and also puts the buttons back to the state without a selection, so
// anyone who calls it has to expect the selection commands to be switched off.
void OvFormPhoneBook::slotUpdateContactNum()
{
    const OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    if (!bean)
        return;
    SetLabelText(m_pLabelContactsSum,
                 OvLanguageTool::GetInstance()->GetCountWording(QStringLiteral("PhoneBook_labelContactsSum_Str"),
                                                                getCurrentRecordTableCount()));
    // Each arg() fills the lowest place marker still left, so the wording needs %1 for the store,
    // %2 for the contacts in it and %3 for its capacity.
    SetLabelText(m_pLabelPcCapacity, GetWording(QStringLiteral("PhoneBook_labelPcCapacity_Str"))
                                         .arg(QStringLiteral("PC"))
                                         .arg(bean->m_PcContactsCount)
                                         .arg(bean->m_PcCapacity));
    SetLabelText(m_pLabelSimCapacity, GetWording(QStringLiteral("PhoneBook_labelSimCapacity_Str"))
                                          .arg(QStringLiteral("SIM"))
                                          .arg(bean->m_SimContactsCount)
                                          .arg(bean->m_SimCapacity));
    // Without a SIM phonebook (no modem, or not read yet) there is no SIM store to
    // count: "SIM: 0 of 0" would read as a SIM without room.
    SetCtrlVisible(m_pLabelSimCapacity, bean->m_SimCapacity > 0);
    EnablePushButton(NoneSelected);
    // Comes after EnablePushButton, which switches Select All on regardless; in the other order it
    // would stay on for an empty list.
    setActionEnable(m_pActSelectAll, getCurrentRecordTableCount() > 0);
}

// Turns the tree's current row into the stored location and group, then asks the service for those
// contacts. Other methods read the two members rather than the tree, so they are set before the
// load starts.
void OvFormPhoneBook::slotSelectTreeItem()
{
    SetGroupTableMenuAction();
    const QModelIndex current = m_pTree ? m_pTree->currentIndex() : QModelIndex();
    const int node = nodeId(current);
    // The picture column is hidden for the SIM store and shown for every other node, but only if
    // the configuration asks for it; otherwise it stays hidden as set at the start.
    if (m_pTable && m_ConfiguredColumns.contains(QStringLiteral("Picture")))
        m_pTable->setColumnHidden(OvPbColumns::Picture, node == kSimNode && !current.parent().isValid());
    // Without a current row the menu has been rebuilt, but the stored view and the table's
    // contacts are kept.
    if (node == -1)
        return;
    OvServicePhonebookInterface *service = getServicePhoneBookInterface();
    // The parent of a store row is invalid and gives -1; the parent of a group is the PC node and
    // gives 1. So group rows go past this branch.
    if (nodeId(current.parent()) == -1 && (node == kSimNode || node == kPcNode)) {
        m_CurrentLocation = node;
        // -1 means that no group is chosen and the whole store is shown.
        m_CurrentGroupId = -1;
        EnablePushButton(NoneSelected);
        if (service)
            service->loadPbRecordModel(m_CurrentLocation);
        return;
    }
    m_CurrentGroupId = node;
    // Groups exist only under the PC node, so choosing one also sets the location to the PC store.
    m_CurrentLocation = LOCATION_PC;
    EnablePushButton(NoneSelected);
    if (service)
        service->loadGroupRecords(m_CurrentGroupId);
}

// Each time the page appears, the tree is matched to the stored view and the contacts are
// requested again, so changes made while it was hidden are shown.
void OvFormPhoneBook::showEvent(QShowEvent *event)
{
    OvFormBase::showEvent(event);
    markCurrentNode();
    reloadCurrentView();
    slotUpdateContactNum();
}

// Works in the opposite direction to slotSelectTreeItem: it moves the tree's current row to the
// stored location or group and loads nothing. If the node is not in the tree, the current row and
// the stored values are left alone.
void OvFormPhoneBook::markCurrentNode()
{
    if (!m_pTree || !m_pTree->model() || !m_pTree->selectionModel())
        return;
    const QAbstractItemModel *model = m_pTree->model();
    const bool store = m_CurrentGroupId == -1;
    const QModelIndex current = m_pTree->currentIndex();
    // Nothing to do if the row is already right. A store must have no parent and a group must have
    // one: with the PC store as the view, a top-level row with id 1 passes, while a group row
    // fails on its level before its id matters.
    if (current.isValid() && current.parent().isValid() != store &&
        nodeId(current) == (store ? m_CurrentLocation : m_CurrentGroupId))
        return;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex top = model->index(row, 0);
        QModelIndex found = store && nodeId(top) == m_CurrentLocation ? top : QModelIndex();
        // Runs only when a group is sought, only below the PC node, and stops at the first match.
        for (int child = 0; !store && !found.isValid() && nodeId(top) == kPcNode && child < model->rowCount(top); ++child)
            if (nodeId(model->index(child, 0, top)) == m_CurrentGroupId)
                found = model->index(child, 0, top);
        if (found.isValid()) {
            // Set through the selection model, this does not emit the tree's clicked signal, so
            // slotSelectTreeItem does not run and the contacts are not loaded again.
            m_pTree->selectionModel()->setCurrentIndex(found, QItemSelectionModel::ClearAndSelect);
            SetGroupTableMenuAction();
            return;
        }
    }
}

// Looks only among the groups of the PC store. The name must match exactly, including case; the
// first match counts, and an invalid index means there is none.
QModelIndex OvFormPhoneBook::groupNodeNamed(const QString &name) const
{
    const QAbstractItemModel *model = m_pTree ? m_pTree->model() : nullptr;
    for (int row = 0; model && row < model->rowCount(); ++row) {
        const QModelIndex top = model->index(row, 0);
        if (nodeId(top) != kPcNode)
            continue;
        for (int child = 0; child < model->rowCount(top); ++child)
            if (model->index(child, 0, top).data().toString() == name)
                return model->index(child, 0, top);
    }
    return {};
}

// Requests the contacts again for the present view without changing which view that is.
void OvFormPhoneBook::reloadCurrentView()
{
    OvServicePhonebookInterface *service = getServicePhoneBookInterface();
    if (!service)
        return;
    // A search that is typed stays applied: the user goes on with the rows found.
    if (!getLineEditText(m_pLineEditSearch).isEmpty()) {
        slotSearchButtonClicked();
        return;
    }
    if (m_CurrentGroupId == -1)
        service->loadPbRecordModel(m_CurrentLocation);
    else
        service->loadGroupRecords(m_CurrentGroupId);
}

QStringList OvFormPhoneBook::getRecordListHeaderListStr()
{
    QStringList titles;
    for (const char *id : OvPbColumns::kHeaderWordings)
        titles << GetWording(QLatin1String(id));
    return titles;
}

// Covers the table's actions only; those of the tree menu are not in this list.
void OvFormPhoneBook::UpdatewordingPhonebookRightKeyMenu()
{
    const std::pair<QAction *, const char *> texts[] = {
        {m_pActEdit, "FormPhonebook_TableMenuEditContact_Str"},
        {m_pActNew, "FormPhonebook_TableMenuNewContact_Str"},
        {m_pActSms, "FormPhonebook_TableMenuSMS_Str"},
        {m_pActCut, "FormPhonebook_TableMenuCut_Str"},
        {m_pActCopy, "FormPhonebook_TableMenuCopy_Str"},
        {m_pActPaste, "FormPhonebook_TableMenuPaste_Str"},
        {m_pActSelectAll, "FormPhonebook_TableMenuSelectAll_Str"},
        {m_pActUndoSelectAll, "FormPhonebook_TableMenuUndoSelectAll_Str"},
        {m_pActDelete, "FormPhonebook_TableMenuDelete_Str"},
        {m_pActSaveas, "FormPhonebook_TableMenuSaveas_Str"},
        {m_pActImport, "FormPhonebook_TableMenuImportRecord_Str"},
        {m_pActExportOutlook, "FormPhonebook_TableMenuExportToOutlook_Str"},
        {m_pActImportOutlook, "FormPhonebook_TableMenuImportFromOutlook_Str"},
    };
    for (const auto &[action, id] : texts)
        setActionText(action, GetWording(QLatin1String(id)));
}

// The titles go to the service first; the header is then reset so that it reads them anew.
void OvFormPhoneBook::UpdatewordingPhonebookTableHeader()
{
    OvServicePhonebookInterface *service = getServicePhoneBookInterface();
    OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    if (!service || !bean || !m_pTable)
        return;
    service->translateHeader(getRecordListHeaderListStr());
    // If the table already has this model, Qt leaves the view as it is, so its selection model and
    // the connection made on it remain.
    m_pTable->setModel(&bean->m_ContactsModel);
    m_pTable->horizontalHeader()->reset();
}

void OvFormPhoneBook::updateTreeViewWording()
{
    OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    if (!bean || !m_pTree)
        return;
    OvContactGroupModel &model = bean->m_GroupModel;
    // These are row numbers, not node ids, and the two run the other way round: the PC store is
    // row 0 with id 1, the SIM store is row 1 with id 0.
    const QModelIndex pc = model.index(0, 0);
    const QModelIndex sim = model.index(1, 0);
    if (pc.isValid())
        model.setData(pc, GetWording(QStringLiteral("PhonebookForm_PcGroupToTree_str")), 85);
    // The SIM node comes and goes, so its row may be missing.
    if (sim.isValid())
        model.setData(sim, GetWording(QStringLiteral("PhonebookForm_SimGroupToTree_str")), 85);
    // reset() makes the tree forget which nodes were open, so they are expanded again right after
    // it.
    m_pTree->reset();
    m_pTree->expandAll();
}

void OvFormPhoneBook::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    UpdatewordingPhonebookRightKeyMenu();
    UpdatewordingPhonebookTableHeader();
    updateTreeViewWording();
    SetButtonText(m_pButtonChangeMode, GetWording(QStringLiteral("FormPhonebook_pushButtonChangeModeList_Str")));
    if (m_pLineEditSearch)
        m_pLineEditSearch->setPlaceholderText(GetWording(QStringLiteral("PhonebookForm_lineEditSearch_Tip")));
    // The count labels are made of wording and numbers, so a new language means building them
    // again.
    slotUpdateContactNum();
}

// Gives the text of the current row whatever it is, so with a store selected this is the store's
// name; it is empty when no row is current.
QString OvFormPhoneBook::getSelectedGroupName() const
{
    return m_pTree ? m_pTree->currentIndex().data().toString() : QString();
}

// Maps group id to group name for the groups under the first top-level row, which is the PC store.
// The map is sorted by id, not in tree order. In an empty model the PC index is invalid and its
// row count is 0, so the result is empty.
QMap<int, QString> OvFormPhoneBook::getExitGroupRecords() const
{
    QMap<int, QString> groups;
    if (!m_pTree || !m_pTree->model())
        return groups;
    QAbstractItemModel *model = m_pTree->model();
    const QModelIndex pc = model->index(0, 0);
    for (int row = 0; row < model->rowCount(pc); ++row) {
        const QModelIndex group = model->index(row, 0, pc);
        groups.insert(nodeId(group), group.data().toString());
    }
    return groups;
}

// Without a bean the SIM counts as not ready.
bool OvFormPhoneBook::getSimStatus() const
{
    const OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    return bean && bean->m_SimReady;
}

bool OvFormPhoneBook::getFormIconStatus(const QString &section, const QString &key, const QString &value)
{
    return OvConfig::text({section, key}, QString()) == value;
}

// The R19K contact list (see the header).
#include "OvFormPhonebook_R19K.h"

#include "FormPhoneBook/OvFormPhonebookModule.h"
#include "OvConfigValue.h"
#include "OvContactRecordListModel.h"
#include "OvContactsDelegate_R19K.h"
#include "OvFormCreateContact_R19K.h"
#include "OvFormWatercolour.h"
#include "OvGlobalEnv.h"
#include "OvR19KContactRules.h"
#include "OvR19KSearchHint.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServicePhonebookInterface.h"
#include "OvTopFormManager.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QMouseEvent>
#include <QTableView>

namespace {

namespace ContactListRules = OvR19KContactRules;

// The group a contact made on this page joins.
constexpr int kPhonebookR19KNewContactGroup = 4;
// Sizes the picture and tooltip tables and is the item count given to the toolbar. A new item
// needs an entry in both tables and a case in slotDealWithRecordListAction.
constexpr int kPhonebookR19KToolbarItems = 5;
// The position of "call" in the picture table, and so also case 2 in slotDealWithRecordListAction;
// it must move with them.
constexpr int kPhonebookR19KCallItem = 2;
// Measured from the top of the tool button, not from its lower edge.
constexpr int kPhonebookR19KMenuBelowButton = 30;

// In the order of OvFormPhonebook_R19K::ToolAction.
constexpr const char *kPhonebookR19KToolWordings[OvFormPhonebook_R19K::ToolActionCount] = {
    "FormPhonebook_PCSideAct_Str",         "FormPhonebook_SimSideAct_Str",       "FormPhonebook_PCAndSimAct_Str",
    "FormPhonebook_GroupsAct_Str",         "FormPhonebook_DeleteAct_Str",        "FormPhonebook_CopyToSimAct_Str",
    "FormPhonebook_CopyToPCAct_Str",       "FormPhonebook_SaveasAct_Str",        "FormPhonebook_ImportRecordAct_Str",
    "FormPhonebook_ExportToOutlookAct_Str", "FormPhonebook_ImportFromOutlookAct_Str", "FormPhonebook_ShowCapacityAct_Str",
};

// Object names of the tool menu's actions (for the test hook), in the same order.
constexpr const char *kPhonebookR19KToolNames[OvFormPhonebook_R19K::ToolActionCount] = {
    "actionShowPcContacts", "actionShowSimContacts", "actionShowAllContacts", "actionContactGroups",
    "actionDeleteContacts", "actionCopyContactsToSim", "actionCopyContactsToPc", "actionSaveContactsAs",
    "actionImportContacts", "actionExportContactsToOutlook", "actionImportContactsFromOutlook",
    "actionContactCapacity"};

// The toolbar's pictures and tooltips, in item order (view, SMS, call, edit, delete).
constexpr const char *kPhonebookR19KToolbarPictures[kPhonebookR19KToolbarItems] = {
    "icon_contact_check", "message_sms", "call", "icon_message_edit", "icon_message_delete"};
// Entry i belongs to picture i, so the two tables must keep the same order.
constexpr const char *kPhonebookR19KToolbarTips[kPhonebookR19KToolbarItems] = {
    "PhonebookForm_pushButtonView_Str", "PhonebookForm_pushButtonSMS_Str", "PhonebookForm_pushButtonDial_Str",
    "PhonebookForm_pushButtonEdit_Str", "PhonebookForm_pushButtonDelete_Str"};

// When this is false the two Outlook actions are not built and their places in m_pToolActions are
// taken to be null, which is why later loops test the pointer before adding or connecting.
bool phonebookR19KOutlookShown() { return OvGlobalEnv::GetCurrentOS() == 0; }

OvFormCreateContact_R19K *phonebookR19KEditor()
{
    // Null when the registered editor is of another type, so callers have to test the result.
    return qobject_cast<OvFormCreateContact_R19K *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::CreateContact));
}

} // namespace

OvFormPhonebook_R19K::OvFormPhonebook_R19K(QWidget *parent)
    : OvFormPhoneBookListMode(parent)
{
    // Read here at construction; both menu slots then use the stored value to decide whether a
    // menu opens with the zoom.
    m_MenuAnimation = animationSwitch(QStringLiteral("EnableMenuAnimation"));
}

OvFormPhonebook_R19K::~OvFormPhonebook_R19K() = default;

// ---------------------------------------------------------------- building

void OvFormPhonebook_R19K::bindFormCtrlToWidget()
{
    OvFormPhoneBookListMode::bindFormCtrlToWidget();
    m_pButtonToolMenu = child<QPushButton>("pushButtonToolMenu");
    m_pButtonNew = child<QPushButton>("pushButtonNew");
    m_pCheckBoxSelect = child<QCheckBox>("checkBoxSelect");
    m_pButtonSms = child<QPushButton>("pushButtonSms");
    m_pButtonDelSearch = child<QPushButton>("pushButtonDelSearchContent");
    // Comes after the button lookups because the menu takes the tool button as its parent, and
    // must be done before bindCtrlSlot, which connects to the menus without testing them.
    createToolMenu();
}

void OvFormPhonebook_R19K::createToolMenu()
{
    m_pToolMenu = new QMenu(m_pButtonToolMenu ? static_cast<QWidget *>(m_pButtonToolMenu) : this);
    m_pLocationMenu = m_pToolMenu->addMenu(QString());
    for (int i = 0; i < ToolActionCount; ++i) {
        // Skipped entries keep their index, so the ToolAction values still fit the wording and
        // name tables.
        if ((i == ToolExportOutlook || i == ToolImportOutlook) && !phonebookR19KOutlookShown())
            continue;
        // The page owns the actions. QMenu::addAction with an existing action does not take
        // ownership, so they do not go away with the menu.
        m_pToolActions[i] = new QAction(this);
        m_pToolActions[i]->setObjectName(QLatin1String(kPhonebookR19KToolNames[i]));
    }
    for (ToolAction place : {ToolPc, ToolSim, ToolPcAndSim}) {
        // The three places are checkable without an action group, so Qt does not keep them
        // exclusive; slotShowSwitchPositionContacts does that by hand.
        m_pToolActions[place]->setCheckable(true);
        m_pLocationMenu->addAction(m_pToolActions[place]);
    }
    // One place has to be checked from the start, because currentLocation works out the list to
    // load from these checks.
    m_pToolActions[ToolPcAndSim]->setChecked(true);
    m_pToolMenu->addAction(m_pToolActions[ToolGroups]);
    m_pToolMenu->addSeparator();
    for (ToolAction a : {ToolDelete, ToolCopyToSim, ToolCopyToPc})
        m_pToolMenu->addAction(m_pToolActions[a]);
    m_pToolMenu->addSeparator();
    for (ToolAction a : {ToolSaveas, ToolImport, ToolExportOutlook, ToolImportOutlook})
        if (m_pToolActions[a])
            m_pToolMenu->addAction(m_pToolActions[a]);
    m_pToolMenu->addSeparator();
    m_pToolMenu->addAction(m_pToolActions[ToolCapacity]);
}

void OvFormPhonebook_R19K::bindCtrlSlot()
{
    using F = OvFormPhonebook_R19K;
    OvFormPhoneBookListMode::bindCtrlSlot();
    // Buttons that the ui file lacks are passed over instead of being connected.
    const auto click = [this](QPushButton *button, void (F::*slot)()) {
        if (button)
            connect(button, &QPushButton::clicked, this, slot);
    };
    click(m_pButtonToolMenu, &F::slotShowCommonToolMenu);
    click(m_pButtonNew, &F::slotToCreateContacts);
    click(m_pButtonDelSearch, &F::slotDeleteSearchContents);
    click(m_pButtonSms, &F::slotSMSButtonClicked);
    if (m_pListView)
        connect(m_pListView, &QTableView::clicked, this, &F::slotChangeCheckState);
    if (m_pCheckBoxSelect)
        connect(m_pCheckBoxSelect, &QCheckBox::stateChanged, this, &F::slotSelectAllAction);
    // Connected to the location submenu alone. The tool menu's own triggered signal would also
    // report Groups, Delete and the others, and each of them would reload the list.
    connect(m_pLocationMenu, &QMenu::triggered, this, &F::slotShowSwitchPositionContacts);
    connect(m_pLocationMenu, &QMenu::aboutToShow, this, &F::slotPosMenuWillShow);
    // The table holds pointers to members of the base class. A slot in it that this class declared
    // again would have another pointer type, which does not convert, so such a slot needs a
    // connect of its own.
    const std::pair<ToolAction, void (OvFormPhoneBookListMode::*)()> commands[] = {
        {ToolGroups, &F::slotToContactsGroupList},     {ToolDelete, &F::slotDeleteClicked},
        {ToolCopyToSim, &F::slotCopyContactsToSim},    {ToolCopyToPc, &F::slotCopyContactsToPc},
        {ToolSaveas, &F::slotSaveasButtonClicked},     {ToolImport, &F::slotImportFromFileClicked},
        {ToolExportOutlook, &F::slotExportToOutLookClicked}, {ToolImportOutlook, &F::slotImportFromOutLookClicked},
        {ToolCapacity, &F::slotToContactCapacity}};
    for (const auto &[which, slot] : commands)
        if (m_pToolActions[which])
            connect(m_pToolActions[which], &QAction::triggered, this, slot);
}

void OvFormPhonebook_R19K::bindServiceSignal()
{
    OvFormPhoneBookListMode::bindServiceSignal();
    if (OvServiceMainBeanForUiRead *bean = getMainReadBean())
        connect(bean, &OvServiceMainBeanForUiRead::signalStatusChanged, this, &OvFormPhonebook_R19K::slotDeviceStatusChanged);
}

void OvFormPhonebook_R19K::initFormCtrl()
{
    OvFormPhoneBookListMode::initFormCtrl();
    setTableDelegate();
    setWidgetFocusPolicy(m_pCheckBoxSelect, Qt::NoFocus);
    setWidgetFocusPolicy(m_pButtonDelSearch, Qt::NoFocus);
    setInstallEventFilter(m_pLineEditSearch, this);
    slotSelectRows();
    // While the page is still hidden this only marks the list as stale, and showEvent does the
    // reading.
    slotResetRecordListMode();
    SetCtrlEnabled(m_pButtonSms, false);
    waterSearchLineEdit();
    if (m_pButtonDelSearch)
        m_pButtonDelSearch->setIcon(QIcon(OvGlobalEnv::GetSkinAbsolutePath() + QDir::separator() + QStringLiteral("icon-close.svg")));
    // The item is hidden, not removed, so edit and delete keep the numbers 3 and 4.
    SetCtrlVisible(m_pToolbar->GetItemButton(kPhonebookR19KCallItem), OvFormCreateContact_R19K::isCallSupported());
}

void OvFormPhonebook_R19K::setTableDelegate()
{
    if (!m_pListView)
        return;
    // Created once and owned by the page, since a Qt view does not take ownership of its delegate.
    if (!m_pContactsDelegate)
        m_pContactsDelegate = new OvContactsDelegate_R19K(this);
    m_pListView->setItemDelegate(m_pContactsDelegate);
    // The view's own selection is switched off. What the user selects is a mark stored in the
    // model under MobileSelectedRole, and the commands of this page go by those marks.
    m_pListView->setSelectionMode(QAbstractItemView::NoSelection);
    // Mouse presses in an item view arrive at its viewport, so a filter on the view itself would
    // not see them.
    m_pListView->viewport()->installEventFilter(this);
}

bool OvFormPhonebook_R19K::eventFilter(QObject *watched, QEvent *event)
{
    if (m_pListView && watched == m_pListView->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        const QModelIndex row = m_pListView->indexAt(press->position().toPoint());
        // A right press on an unmarked row makes it the only marked one, while a press on a marked
        // row leaves the marks alone. With rows 1 and 3 marked, a press on 5 leaves just 5, but a
        // press on 3 keeps both, so a command can still act on the pair.
        if (press->button() == Qt::RightButton && row.isValid() &&
            !row.data(OvContactRecordListModel::MobileSelectedRole).toBool()) {
            markAll(0);
            // The mark goes to column 0 whichever column was pressed, because markedRows reads
            // only that column.
            m_pListView->model()->setData(row.siblingAtColumn(0), true, OvContactRecordListModel::MobileSelectedRole);
            m_ShiftAnchorRow = row.row();
            m_pListView->viewport()->update();
            setSelectAllButtonStatus();
            setFormToolBarStatus();
            slotSelectRows();
        }
    }
    // The press is not swallowed: the base filter gets it after the marks have been set.
    return OvFormPhoneBookListMode::eventFilter(watched, event);
}

void OvFormPhonebook_R19K::waterSearchLineEdit()
{
    // Attached once; later calls keep the hint that is already there.
    if (!m_pWatercolour)
        m_pWatercolour = OvR19KSearchHint::attach(m_pLineEditSearch, m_pButtonDelSearch);
}

void OvFormPhonebook_R19K::initFormToolBarAttribute()
{
    m_pToolbar->initFormUi();
    const QString folder = QDir::fromNativeSeparators(OvGlobalEnv::GetSkinAbsolutePath()) + QLatin1Char('/');
    QStringList normal;
    QStringList hover;
    for (const char *picture : kPhonebookR19KToolbarPictures) {
        // Each picture name gives two files: "call" becomes call_Enable.png and call_Hover.png in
        // the skin folder. Both lists keep the item order.
        normal << folder + QLatin1String(picture) + QStringLiteral("_Enable.png");
        hover << folder + QLatin1String(picture) + QStringLiteral("_Hover.png");
    }
    m_pToolbar->SetToolItemPic(normal, hover);
    m_pToolbar->SetItemTooltip(m_ToolTips);
    m_pToolbar->SetItemNumber(kPhonebookR19KToolbarItems);
    if (m_pListView) {
        // As a child of the list the toolbar is positioned in the list's coordinates and is
        // clipped to it. It stays hidden until a row is entered.
        m_pToolbar->setParent(m_pListView);
        m_pToolbar->hide();
    }
    setInstallEventFilter(m_pLineEditSearch, this);
}

void OvFormPhonebook_R19K::translateFormCtrl()
{
    OvFormPhoneBookListMode::translateFormCtrl();
    translateToolMenu();
    // Without the clear, each change of language would add five more tips behind the old ones, and
    // the toolbar would go on getting the old wording first.
    m_ToolTips.clear();
    for (const char *tip : kPhonebookR19KToolbarTips)
        m_ToolTips << GetWording(QLatin1String(tip));
    m_pToolbar->SetItemTooltip(m_ToolTips);
    // The hint is drawn by the placeholder object, not by the field.
    if (m_pLineEditSearch)
        m_pLineEditSearch->setPlaceholderText(QString());
    if (m_pWatercolour)
        m_pWatercolour->translateWatercolourText();
}

void OvFormPhonebook_R19K::translateToolMenu()
{
    if (m_pLocationMenu)
        m_pLocationMenu->setTitle(GetWording(QStringLiteral("FormPhonebook_SwitchShowPCOrSimMenu_Str")));
    // The index ties action and wording together, so kPhonebookR19KToolWordings has to follow the
    // order of ToolAction.
    for (int i = 0; i < ToolActionCount; ++i)
        setActionText(m_pToolActions[i], GetWording(QLatin1String(kPhonebookR19KToolWordings[i])));
}

void OvFormPhonebook_R19K::showEvent(QShowEvent *event)
{
    // The list of the chosen location, not the base page's list of every store.
    OvFormBase::showEvent(event);
    // Set by slotResetRecordListMode when it was called on a hidden page. Qt already reports the
    // widget as visible during its show event, so the call now reads the list instead of marking
    // it stale again.
    if (m_ListStale)
        slotResetRecordListMode();
}

// ---------------------------------------------------------------- tool menu and location

void OvFormPhonebook_R19K::slotShowCommonToolMenu()
{
    m_pToolbar->hide();
    // Refreshes the enabled state just before the menu opens, so the commands fit the current
    // marks and whether the SIM is ready at this moment.
    slotSelectRows();
    if (!m_pToolMenu || !m_pButtonToolMenu)
        return;
    const QWidget *holder = m_pButtonToolMenu->parentWidget();
    // The position is relative to the button's parent, so the parent does the mapping: a button at
    // (10,4) opens the menu at (10,34) in the parent. A button without a parent has a global
    // position already.
    const QPoint below = m_pButtonToolMenu->pos() + QPoint(0, kPhonebookR19KMenuBelowButton);
    m_pToolMenu->popup(holder ? holder->mapToGlobal(below) : below);
    if (m_MenuAnimation)
        menuZoom(m_pToolMenu);
}

void OvFormPhonebook_R19K::slotPosMenuWillShow()
{
    if (!m_pLocationMenu)
        return;
    // Qt emits aboutToShow before the menu is on screen, so it is shown here first and the zoom
    // then works on a visible menu.
    m_pLocationMenu->setVisible(true);
    if (m_MenuAnimation)
        menuZoom(m_pLocationMenu);
}

void OvFormPhonebook_R19K::slotShowSwitchPositionContacts(QAction *action)
{
    // Done before the reload, so that slotResetRecordListMode finds an empty search and loads the
    // whole location.
    clearLineEdit(m_pLineEditSearch);
    // Pairs each place with the store that imports go to. The combined view has no single store,
    // so it imports to the PC.
    const struct {
        ToolAction which;
        int importLocation;
    } choices[] = {{ToolPc, ContactListRules::kLocationPc}, {ToolSim, ContactListRules::kLocationSim}, {ToolPcAndSim, ContactListRules::kLocationPc}};
    for (const auto &choice : choices) {
        if (action != m_pToolActions[choice.which])
            continue;
        // Sets all three checks on each choice. Clicking the place that is already checked makes
        // Qt uncheck it, and this puts the check back, so one place stays checked.
        for (ToolAction place : {ToolPc, ToolSim, ToolPcAndSim})
            m_pToolActions[place]->setChecked(place == choice.which);
        m_ImportLocation = choice.importLocation;
    }
    slotResetRecordListMode();
}

int OvFormPhonebook_R19K::currentLocation() const
{
    // Relies on one of the three places being checked; SIM is the answer when neither of the other
    // two is.
    if (m_pToolActions[ToolPcAndSim]->isChecked())
        return ContactListRules::kLocationAll;
    return m_pToolActions[ToolPc]->isChecked() ? ContactListRules::kLocationPc : ContactListRules::kLocationSim;
}

// ---------------------------------------------------------------- loading and searching

void OvFormPhonebook_R19K::slotResetRecordListMode()
{
    // A hidden page reads the list when it is shown next.
    if (!isVisible()) {
        m_ListStale = true;
        return;
    }
    m_ListStale = false;
    // An empty search shows every contact of the location: the service reads the
    // stores again when they changed since its last read.
    if (getLineEditText(m_pLineEditSearch).isEmpty()) {
        if (OvServicePhonebookInterface *service = getServicePhoneBookInterface())
            service->searchListModeContacts(currentLocation(), QString(), false);
    } else {
        // A search still in the field is run again for the current location, so a reload does not
        // throw away what the user was looking for.
        slotSearchButtonClicked();
    }
    resizeRowsToContents();
    // The reload can change the rows and their marks, so the select-all box, the cached count and
    // the enabled commands are all worked out again.
    setSelectAllButtonStatus();
    setFormToolBarStatus();
    slotSelectRows();
}

void OvFormPhonebook_R19K::slotSearchButtonClicked()
{
    // The toolbar holds the index of the row it was shown for, and that row may be gone after the
    // search.
    m_pToolbar->hide();
    if (OvServicePhonebookInterface *service = getServicePhoneBookInterface())
        service->searchListModeContacts(currentLocation(), getLineEditText(m_pLineEditSearch), false);
    resizeRowsToContents();
    setFormToolBarStatus();
    setCheckBoxState(m_pCheckBoxSelect, false);
    SetCtrlEnabled(m_pButtonSms, false);
}

void OvFormPhonebook_R19K::slotDeleteSearchContents()
{
    clearLineEdit(m_pLineEditSearch);
}

void OvFormPhonebook_R19K::slotDeviceStatusChanged()
{
    const OvServiceMainBeanForUiRead *bean = getMainReadBean();
    // Only removal reloads the list; other status changes leave the rows and marks as they are.
    if (bean && bean->m_DeviceStatus == OvServiceMainBeanForUiRead::DeviceRemoved)
        slotResetRecordListMode();
}

// ---------------------------------------------------------------- marks

QModelIndexList OvFormPhonebook_R19K::markedRows() const
{
    // Read from the model on each call, so the result cannot lag behind the marks. The rows come
    // in list order, and a missing view or model gives an empty list.
    QModelIndexList rows;
    const QAbstractItemModel *model = m_pListView ? m_pListView->model() : nullptr;
    for (int r = 0; model && r < model->rowCount(); ++r) {
        const QModelIndex row = model->index(r, 0);
        if (row.data(OvContactRecordListModel::MobileSelectedRole).toBool())
            rows << row;
    }
    return rows;
}

bool OvFormPhonebook_R19K::isInCheckRect(const QModelIndex &index)
{
    if (!m_pListView || !index.isValid())
        return false;
    // The cell's corner is mapped to global coordinates because QCursor::pos is global. The test
    // uses where the cursor is when the slot runs, not where the button was pressed.
    const QPoint origin = m_pListView->viewport()->mapToGlobal(
        QPoint(m_pListView->columnViewportPosition(index.column()), m_pListView->rowViewportPosition(index.row())));
    return ContactListRules::checkBoxHitRect(origin.x(), origin.y(), m_pListView->columnWidth(index.column()),
                                  m_pListView->rowHeight(index.row()))
        .contains(QCursor::pos());
}

void OvFormPhonebook_R19K::slotChangeCheckState(QModelIndex index)
{
    if (!isInCheckRect(index))
        return;
    // Compares the whole set of modifiers, so Shift together with Ctrl counts as a plain click and
    // toggles the one row.
    if (QGuiApplication::keyboardModifiers() == Qt::ShiftModifier) {
        doShiftShotCut(index);
    } else {
        const bool marked = index.data(OvContactRecordListModel::MobileSelectedRole).toBool();
        m_pListView->model()->setData(index, !marked, OvContactRecordListModel::MobileSelectedRole);
    }
    // Moved only after doShiftShotCut has used the old anchor. Set earlier, the anchor and the
    // clicked row would be the same and no range would be left.
    m_ShiftAnchorRow = index.row();
    m_pListView->viewport()->update();
    setSelectAllButtonStatus();
    setFormToolBarStatus();
    slotSelectRows();
}

void OvFormPhonebook_R19K::doShiftShotCut(const QModelIndex &index)
{
    QAbstractItemModel *model = m_pListView ? m_pListView->model() : nullptr;
    if (!model)
        return;
    const ContactListRules::RowRange range = ContactListRules::shiftRange(m_ShiftAnchorRow, index.row());
    // Rows in the range are marked and none is unmarked. The anchor may date from a longer list,
    // so the row count limits the loop: a range ending at 9 in a list of 4 rows stops at row 3.
    for (int r = range.first; r <= range.last && r < model->rowCount(); ++r)
        model->setData(model->index(r, 0), true, OvContactRecordListModel::MobileSelectedRole);
}

void OvFormPhonebook_R19K::markAll(int state)
{
    QAbstractItemModel *model = m_pListView ? m_pListView->model() : nullptr;
    // The state is 0 to unmark; callers pass 1 or, from the select-all box, Qt's value 2 for
    // checked. Where there is no view or model the loop does not run.
    for (int r = 0; model && r < model->rowCount(); ++r)
        model->setData(model->index(r, 0), state, OvContactRecordListModel::MobileSelectedRole);
}

void OvFormPhonebook_R19K::slotSelectAllAction(int state)
{
    m_pToolbar->hide();
    markAll(state);
    if (m_pListView)
        m_pListView->viewport()->update();
    // The select-all box is not updated here, as this slot is itself run by that box's change.
    setFormToolBarStatus();
    slotSelectRows();
}

void OvFormPhonebook_R19K::slotSelectAllContactRecord()
{
    // Marks the rows directly, because a box that is already checked emits nothing when it is
    // checked again.
    slotSelectAllAction(1);
    setCheckBoxState(m_pCheckBoxSelect, true);
}

void OvFormPhonebook_R19K::slotUndoSelestAllContactRecord()
{
    // With two of five rows marked the box is already unchecked, so unchecking it would emit
    // nothing and the two marks would stay. This direct call is what removes them.
    slotSelectAllAction(0);
    setCheckBoxState(m_pCheckBoxSelect, false);
}

void OvFormPhonebook_R19K::setSelectAllButtonStatus()
{
    if (!m_pCheckBoxSelect || !m_pListView || !m_pListView->model())
        return;
    switch (ContactListRules::selectAllBox(int(markedRows().size()), m_pListView->model()->rowCount())) {
    case ContactListRules::SelectAllBox::Checked:
        // Signals stay on here: if the box was unchecked, slotSelectAllAction runs with the value
        // 2 and marks the rows again.
        m_pCheckBoxSelect->setChecked(true);
        break;
    case ContactListRules::SelectAllBox::UncheckedKeepMarks: {
        // Unchecking a checked box emits stateChanged with 0, which runs slotSelectAllAction and
        // unmarks every row. With four marks to keep, all four would be lost. The blocker lasts
        // until the end of this case's braces.
        const QSignalBlocker quiet(m_pCheckBoxSelect);
        m_pCheckBoxSelect->setChecked(false);
        break;
    }
    case ContactListRules::SelectAllBox::Unchecked:
        m_pCheckBoxSelect->setChecked(false);
        break;
    }
}

void OvFormPhonebook_R19K::setFormToolBarStatus()
{
    // This cached count is what slotRecordListTableViewEntered tests, so it has to be refreshed
    // after each change of marks; an old value would show the toolbar over marked rows or keep it
    // away without any.
    m_MarkedCount = int(markedRows().size());
    if (m_MarkedCount > 0)
        m_pToolbar->hide();
}

QVector<int> OvFormPhonebook_R19K::getSelectedContactsIdList()
{
    QVector<int> ids;
    // Ids follow the order of the list; without marks the result is empty.
    for (const QModelIndex &row : markedRows())
        ids << row.data(OvContactRecordListModel::RecordIdRole).toInt();
    return ids;
}

QString OvFormPhonebook_R19K::getSelectedContactsPhoneNumber()
{
    QStringList mobiles;
    for (const QModelIndex &row : markedRows())
        mobiles << rowNumber(row);
    return ContactListRules::smsNumbers(mobiles);
}

// ---------------------------------------------------------------- enable rules

void OvFormPhonebook_R19K::slotSelectRows()
{
    const int marked = int(markedRows().size());
    // A plain cast between two enumerations, so the values that selectionStatus returns must stay
    // numerically equal to those of TableMenuStatus.
    const auto status = TableMenuStatus(ContactListRules::selectionStatus(marked));
    setTableMenuStatus(status);
    setToolMenuStatus(status);
    setSimMenuStatus(status);
    SetCtrlEnabled(m_pButtonSms, marked > 0);
}

void OvFormPhonebook_R19K::setToolMenuStatus(TableMenuStatus status)
{
    for (ToolAction some : {ToolDelete, ToolSaveas, ToolExportOutlook})
        setActionEnable(m_pToolActions[some], status != TableMenuNoneSelected);
    // These do not depend on marks. The SIM place and the two copy commands are left to
    // setSimMenuStatus, which also looks at the SIM.
    for (ToolAction always : {ToolPcAndSim, ToolGroups, ToolImportOutlook, ToolCapacity})
        setActionEnable(m_pToolActions[always], true);
}

void OvFormPhonebook_R19K::setSimMenuStatus(TableMenuStatus status)
{
    const OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    // A missing bean counts as a SIM that is not ready, which also disables the SIM place in the
    // menu.
    const bool ready = bean && bean->m_SimReady;
    setActionEnable(m_pToolActions[ToolSim], ready);
    QList<int> locations;
    // The locations stay empty without marks or without a ready SIM, so copySource decides on an
    // empty list in those cases.
    if (ready && status != TableMenuNoneSelected)
        for (const QModelIndex &row : markedRows())
            locations << row.data(OvContactRecordListModel::LocationRole).toInt();
    const int source = ContactListRules::copySource(locations, ready);
    if (source == -1)
        setCopyToMenuDisabled();
    else
        setCopyToMenuStatusByLocation(source);
}

void OvFormPhonebook_R19K::setCopyToMenuStatusByLocation(int location)
{
    const ContactListRules::CopyCommands commands = ContactListRules::copyCommands(location);
    // When the rules report no change, the actions keep their present state and only m_CopySource
    // is set. Otherwise the copy actions in both m_pActions and the tool menu are set, so the two
    // menus agree.
    if (commands.changes) {
        for (Action copy : {ActCopyToPc, ActCopyToSim})
            setActionEnable(m_pActions[copy], copy == ActCopyToPc ? commands.toPc : commands.toSim);
        setActionEnable(m_pToolActions[ToolCopyToPc], commands.toPc);
        setActionEnable(m_pToolActions[ToolCopyToSim], commands.toSim);
    }
    // The whole "or" is the condition. With changes true and both copies off the source becomes
    // -1; with changes false it is the given location, even though neither copy is offered.
    m_CopySource = commands.toPc || commands.toSim || !commands.changes ? location : -1;
}

void OvFormPhonebook_R19K::setCopyToMenuDisabled()
{
    // Since -1 is passed as the location, m_CopySource ends as -1 whichever way the rule answers.
    setCopyToMenuStatusByLocation(-1);
}

// ---------------------------------------------------------------- hover toolbar

void OvFormPhonebook_R19K::slotRecordListTableViewEntered(const QModelIndex &index)
{
    // The toolbar acts on a single row, so it stays away while rows are marked.
    if (m_MarkedCount > 0 || !m_pListView)
        return;
    const int y = int(OvConfig::number({QStringLiteral("PhonebookToolBar"), QStringLiteral("YPosition")}, 5));
    m_pToolbar->hide();
    // The index is set before the toolbar is shown, so a click on an item acts on the row just
    // entered and not on the previous one.
    m_pToolbar->SetModelIndex(index);
    // At the row's end, clear of the name a click selects.
    m_pToolbar->placeAtRowEnd(m_pListView, index, y, 34);
    m_pToolbar->show();
}

void OvFormPhonebook_R19K::slotDealWithRecordListAction(ToolbarItem item, QModelIndex index)
{
    // The numbers are positions in the picture and tooltip tables; an unknown item does nothing.
    switch (item) {
    case 0: slotDriftViewButtonClicked(index); break;
    case 1: slotDriftSmsButtonClicked(index); break;
    case 2: slotDriftCallButtonClicked(index); break;
    case 3: slotDriftEditButtonClicked(index); break;
    case 4: slotDriftDeleteClicked(index); break;
    default: break;
    }
}

void OvFormPhonebook_R19K::slotDriftEditButtonClicked(QModelIndex index)
{
    OvFormPhoneBookListMode::slotDriftEditButtonClicked(index);
}

void OvFormPhonebook_R19K::slotDriftViewButtonClicked(QModelIndex index)
{
    OvFormPhoneBookListMode::slotDriftViewButtonClicked(index);
}

// ---------------------------------------------------------------- new contacts

void OvFormPhonebook_R19K::slotToCreateContacts()
{
    toCreateCatactFormWithGroupId(kPhonebookR19KNewContactGroup);
}

void OvFormPhonebook_R19K::createContactsFromSMS(const QString &number)
{
    if (OvFormCreateContact_R19K *editor = phonebookR19KEditor()) {
        // The editor is set up first, then filled with the number, and its status set last, all
        // before the module switches to the page. Without an editor of this type the page is still
        // switched to, but not filled.
        editor->initFormUi();
        editor->initFormForCreatPcContact(kPhonebookR19KNewContactGroup, number);
        editor->initCreateFormStatus();
    }
    if (OvFormPhonebookModule *module = OvFormPhonebookModule::instance())
        module->slotToCreateContacts();
}

void OvFormPhonebook_R19K::createContactsFromSimSMS(const QString &number)
{
    if (OvFormCreateContact_R19K *editor = phonebookR19KEditor()) {
        editor->initFormUi();
        // Unlike the PC case no group is passed, only the number.
        editor->initFormForCreatSimContact(number);
        editor->initCreateFormStatus();
    }
    if (OvFormPhonebookModule *module = OvFormPhonebookModule::instance())
        module->slotToCreateContacts();
}

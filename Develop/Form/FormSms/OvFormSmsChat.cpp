// The conversation list (see the header).
#include "OvFormSmsChat.h"

#include "FormMain/OvFormMain.h"
#include "FormSms/OvFormNewSmsBox.h"
#include "FormSms/OvFormSms.h"
#include "FormSms/OvFormSmsSimList.h"
#include "FormSms/OvSmsFormKit.h"
#include "FormSms/OvSmsRecordListDelegate.h"
#include "OvFormMessageBox.h"
#include "OvFormSlotByName.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvSmsChatDelegete.h"
#include "OvSmsFormServices.h"
#include "OvSubPages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace {
// Object-name id of "SmsChatForm".
constexpr FormNameId kSmsChatNameId = 11;
// Has to match the three normal pictures, three hover pictures and three tooltips set in
// initSmsToolbar, and the cases 0 to 2 in slotGroupToolbarAction.
constexpr int kToolbarItems = 3;
// The main function "call" of the system settings.
constexpr int kCallFunction = 4;
// The tool menu opens this far below its button.
constexpr int kToolMenuDrop = 30;
// The check box the painter draws: from 30 to 10 pixels left of the row's right end,
// in the last 20 pixels of its height.
constexpr int kCheckLeft = 30, kCheckRight = 10, kCheckHeight = 20;
// Sort the conversations by time, newest first.
constexpr int kSortByTime = 3;

// A row's display data is a map with string keys. This form reads "1" as the number, "8" as a
// message id and "11" as the group id; a missing key reads as an empty string or 0. The map is a
// copy, so it outlives a reload of the model.
QMap<QString, QVariant> rowMap(const QModelIndex &index) { return index.data(Qt::DisplayRole).toMap(); }
} // namespace

// The search delegate is created here rather than with the other controls because bindCtrlSlot
// connects the search field to it and initFormCtrl installs it on the search table.
OvFormSmsChat::OvFormSmsChat(OvFormBase *parent)
    : OvFormBase(parent)
    , m_pSearchDelegate(new OvSmsRecordListDelegate(this))
{
    setObjectName(OvTopFormManager::GetFormObjName(kSmsChatNameId));
    m_MenuAnimation = animationSwitch(QStringLiteral("EnableMenuAnimation"));
}

OvServiceSmsInterface *OvFormSmsChat::service() { return OvSmsForms::smsService(); }

// Without a settings service the answer is no, and assembleTableMenu then leaves the call entry
// out of the menu.
bool OvFormSmsChat::isSupportCallFunc() const
{
    OvServiceSystemSettingInterface *setting = OvSmsForms::systemSettingService();
    return setting && setting->isSupportModuleFunc(kCallFunction);
}

// The marked rows are read from the model's check state, not from the view's selection, which
// holds at most one row. The result runs from the top row down; slotDeleteChatRecord relies on
// nothing but walking it backwards. Each call scans the whole model, and without a table or model
// the list is empty.
QModelIndexList OvFormSmsChat::getSelectedModelIndexList() const
{
    QModelIndexList rows;
    const QAbstractItemModel *model = m_pTableChat ? m_pTableChat->model() : nullptr;
    for (int r = 0; model && r < model->rowCount(); ++r)
        if (model->index(r, 0).data(Qt::CheckStateRole).toBool())
            rows << model->index(r, 0);
    return rows;
}

int OvFormSmsChat::checkedCount() const { return int(getSelectedModelIndexList().size()); }

// Group id 0 means a conversation with a single number, so the numbers are compared as exact
// strings. With any other id, say 7, only the group id counts and the number is ignored. An
// invalid index means that no row matches.
QModelIndex OvFormSmsChat::getModelIndexByNumber(const QString &number, int groupId) const
{
    const QAbstractItemModel *model = m_pTableChat ? m_pTableChat->model() : nullptr;
    for (int r = 0; model && r < model->rowCount(); ++r) {
        const QModelIndex index = model->index(r, 0);
        if (groupId == 0 ? index.data(OvSmsChatModel::NumberRole).toString() == number
                         : index.data(OvSmsChatModel::GroupIdRole).toInt() == groupId)
            return index;
    }
    return {};
}

// ---------------------------------------------------------------- build steps

void OvFormSmsChat::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormSmsChat"), QStringLiteral("OvFormSmsChat::GenerateFormCtrl load ui file failed"));
}

// The Latin text is only a starting value: translateFormCtrl reads the wordingId property and
// replaces it. The action has to be a child of the form, since that is how translateFormCtrl finds
// it.
QAction *OvFormSmsChat::makeAction(const char *name, const char *text, const QString &wordingId)
{
    auto *action = new QAction(QString::fromLatin1(text), this);
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty("wordingId", wordingId);
    return action;
}

void OvFormSmsChat::bindFormCtrlToWidget()
{
    m_pTableChat = child<QTableView>("tableViewChatList");
    m_pButtonNewSms = child<QPushButton>("pushButtonNewSms");
    m_pButtonDelete = child<QPushButton>("pushButtonDelete");
    m_pCheckBoxSelect = child<QCheckBox>("checkBoxSelect");
    m_pToolbar = new OvFormToolbar(this, OvForms::kToolbarNameId);
    OvSubPages::buildIn(m_pTableChat, m_pToolbar);
    // Hidden until the pointer enters a row, when slotTableViewEntered places and shows it.
    m_pToolbar->hide();
    m_pLineEditSearch = child<QLineEdit>("lineEditSearch");
    m_pButtonDelSearch = child<QPushButton>("pushButtonDelSearchContent");
    m_pButtonToolMenu = child<QPushButton>("pushButtonToolMenu");
    // The menu hangs on its button, or on the form if the button is missing, so it always exists
    // and the code below can fill it unchecked.
    m_pToolMenu = new QMenu(m_pButtonToolMenu ? static_cast<QWidget *>(m_pButtonToolMenu) : this);
    m_pToolMenu->setObjectName(QStringLiteral("menuTool"));
    // The tool menu and the table's context menu have separate actions for the same work, such as
    // m_pToolExport and m_pMenuExport. Both lead to the same slot, but each must be enabled and
    // disabled for itself, as updateTableStatus does.
    m_pToolImport = makeAction("actionToolImport", "Import", QStringLiteral("SMSFormBox_TableMenuImportAllSms_Str"));
    m_pToolExport = makeAction("actionToolExport", "Export", QStringLiteral("SMSFormBox_TableMenuExportSelSms_Str"));
    m_pToolShowSim = makeAction("actionToolShowSim", "SIM messages", QStringLiteral("SmsChatForm_actionShowSimSms_Str"));
    m_pToolSettings = makeAction("actionToolSettings", "Settings", QStringLiteral("SettingForm_pushButtonMessageSettings_Str"));
    m_pToolCapacity = makeAction("actionToolCapacity", "Capacity", QStringLiteral("FormSmsChat_TableMenuSmsCapacity_Str"));
    m_pToolMenu->addActions({m_pToolImport, m_pToolExport});
    m_pToolMenu->addSeparator();
    m_pToolMenu->addActions({m_pToolShowSim, m_pToolSettings});
    m_pToolMenu->addSeparator();
    m_pToolMenu->addAction(m_pToolCapacity);
    m_pTableSearch = child<QTableView>("tableViewSearch");

    m_pMenuSelectAll = makeAction("actionSelectAll", "Select all", QStringLiteral("FormSmsChat_TableMenuSelectAll_Str"));
    m_pMenuUnselectAll = makeAction("actionUnselectAll", "Unselect all", QStringLiteral("FormSmsChat_TableMenuUnselectAll_Str"));
    m_pMenuDelete = makeAction("actionDelete", "Delete", QStringLiteral("FormSmsChat_TableMenuDelete_Str"));
    m_pMenuCall = makeAction("actionCall", "Call", QStringLiteral("FormSmsChat_TableMenuCall_Str"));
    m_pMenuSaveNumber = makeAction("actionSaveNumber", "Save number", QStringLiteral("FormSmsChat_TableMenuSaveNumber_Str"));
    m_pMenuImport = makeAction("actionImport", "Import", QStringLiteral("FormSmsChat_TableMenuImport_Str"));
    m_pMenuExport = makeAction("actionExport", "Export", QStringLiteral("FormSmsChat_TableMenuExport_Str"));
    m_pMenuSettings = makeAction("actionSettings", "Sms settings", QStringLiteral("FormSmsChat_TableMenuSmsSetting_Str"));
    m_pMenuCapacity = makeAction("actionCapacity", "Capacity", QStringLiteral("FormSmsChat_TableMenuSmsCapacity_Str"));
}

void OvFormSmsChat::bindCtrlSlot()
{
    // Buttons come from the form's layout and may be missing, so they are checked; the actions
    // below are created in bindFormCtrlToWidget and need no check. The wrapping lambda also drops
    // the checked flag that the signals carry, as these slots take no argument.
    auto clicked = [this](QPushButton *button, void (OvFormSmsChat::*slot)()) {
        if (button)
            connect(button, &QPushButton::clicked, this, [this, slot] { (this->*slot)(); });
    };
    auto triggered = [this](QAction *action, void (OvFormSmsChat::*slot)()) {
        connect(action, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    };
    clicked(m_pButtonNewSms, &OvFormSmsChat::slotToNewSmsForm);
    connect(m_pToolbar, &OvFormToolbar::signalToolbarItemAction, this,
            [this](ToolbarItem item, const QModelIndex &index) { slotGroupToolbarAction(item, index); });
    if (m_pTableChat) {
        connect(m_pTableChat, &QTableView::entered, this, [this](const QModelIndex &i) { slotTableViewEntered(i); });
        // A double click opens the row even while other rows are marked; a single click in that
        // state does not, see slotChangeCheckState.
        connect(m_pTableChat, &QTableView::doubleClicked, this, [this](const QModelIndex &i) { slotTableDoubleClicked(i); });
        connect(m_pTableChat, &QTableView::clicked, this, [this](const QModelIndex &i) { slotChangeCheckState(i); });
    }
    // The signal has to be clicked and not toggled: it comes from the user only.
    // updateSelectAllBox also sets this box, and with toggled, unmarking one row of a full list
    // would clear the box and then unmark all the others.
    if (m_pCheckBoxSelect)
        connect(m_pCheckBoxSelect, &QCheckBox::clicked, this, [this](bool on) { slotSelectAllAction(on); });
    clicked(m_pButtonDelete, &OvFormSmsChat::slotDeleteChatRecord);
    clicked(m_pButtonDelSearch, &OvFormSmsChat::slotDeleteSearchContentButtonClicked);
    clicked(m_pButtonToolMenu, &OvFormSmsChat::slotShowCommonToolMenu);
    triggered(m_pToolShowSim, &OvFormSmsChat::slotShowSmsSimChat);
    triggered(m_pToolImport, &OvFormSmsChat::slotImportSmsFromFile);
    triggered(m_pToolExport, &OvFormSmsChat::slotExportSmsToFile);
    triggered(m_pToolSettings, &OvFormSmsChat::slotSwitchToSmsSetting);
    triggered(m_pToolCapacity, &OvFormSmsChat::slotToSmsCapacityForm);
    if (m_pLineEditSearch) {
        // Each change of the text first filters the messages and then hands the new key to the
        // delegate that paints the results. Clearing the field takes the same path.
        connect(m_pLineEditSearch, &QLineEdit::textChanged, this, [this] { slotSearchSmsPcContent(); });
        connect(m_pLineEditSearch, &QLineEdit::textChanged, m_pSearchDelegate, &OvSmsRecordListDelegate::slotSetSearchKey);
    }
    if (m_pTableSearch)
        connect(m_pTableSearch, &QTableView::doubleClicked, this, [this](const QModelIndex &i) { slotSearchSmsItemRead(i); });
    triggered(m_pMenuSelectAll, &OvFormSmsChat::slotTableMenuSelectAll);
    triggered(m_pMenuUnselectAll, &OvFormSmsChat::slotTableMenuUnselectAll);
    triggered(m_pMenuDelete, &OvFormSmsChat::slotDeleteChatRecord);
    triggered(m_pMenuCall, &OvFormSmsChat::slotTableMenuCallNumber);
    triggered(m_pMenuSaveNumber, &OvFormSmsChat::slotTableMenuSaveNumber);
    triggered(m_pMenuImport, &OvFormSmsChat::slotImportSmsFromFile);
    triggered(m_pMenuExport, &OvFormSmsChat::slotExportSmsToFile);
    triggered(m_pMenuSettings, &OvFormSmsChat::slotSwitchToSmsSetting);
    triggered(m_pMenuCapacity, &OvFormSmsChat::slotToSmsCapacityForm);
}

void OvFormSmsChat::bindServiceSignal()
{
    if (OvServiceSmsBeanForUiRead *bean = getSmsReadBean()) {
        using Bean = OvServiceSmsBeanForUiRead;
        // The first complete read does two things: it reloads the conversations and makes the SIM
        // list reachable. Later count changes only reload.
        connect(bean, &Bean::signalSmsAllReaded, this, [this] {
            slotAllSmsReaded();
            slotSmsSimReaded();
        });
        connect(bean, &Bean::signalSIMRemoved, this, [this] { slotSimRemoved(); });
        connect(bean, &Bean::signalSmsCountChanged, this, [this] { slotAllSmsReaded(); });
        connect(bean, &Bean::signalChatSmsLoaded, this, [this] { slotChatSmsLoaded(); });
        connect(bean, &Bean::signalProgressChanged, this, [this] { slotProgressValueChanged(); });
    }
    if (OvServicePhoneBookBeanForUiRead *pb = getPhoneBookReadBean()) {
        connect(pb, &OvServicePhoneBookBeanForUiRead::signalSimStatusReady, this, [this] { slotAllSmsReaded(); });
        connect(pb, &OvServicePhoneBookBeanForUiRead::signalSimStatusRemoved, this, [this] { slotAllSmsReaded(); });
    }
}

// The table gets its model before the load is requested, so the view follows the rows as they
// come. The status is worked out last, when the controls and menu entries it switches are in
// place.
void OvFormSmsChat::initFormCtrl()
{
    OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    getChatTableViewAttr();
    initSmsToolbar();
    if (OvServiceSmsInterface *sms = service())
        sms->loadAllChatSms(kSortByTime, true);
    SetCtrlVisible(m_pTableSearch, false);
    setActionEnable(m_pToolShowSim, false);
    if (m_pTableSearch && bean) {
        // The model belongs to the read bean, not to this form; the view only looks at it and the
        // search service fills it.
        m_pTableSearch->setModel(&bean->m_SearchListModel);
        m_pTableSearch->setItemDelegate(m_pSearchDelegate);
        m_pTableSearch->horizontalHeader()->hide();
        m_pTableSearch->verticalHeader()->hide();
        m_pTableSearch->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        m_pTableSearch->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        m_pTableSearch->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        m_pTableSearch->setSelectionMode(QAbstractItemView::SingleSelection);
        m_pTableSearch->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_pTableSearch->setMouseTracking(true);
    }
    setLimitChar(m_pLineEditSearch, INPUT_CHECK_CHAT_SEARCH);
    assembleTableMenu();
    // The messages may have been read before this form connected to the bean, and that signal
    // would then be missed, so the ready flag is checked once here.
    updateTableStatus();
    if (bean && bean->m_SmsReady)
        setActionEnable(m_pToolShowSim, true);
}

void OvFormSmsChat::getChatTableViewAttr()
{
    OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    if (!m_pTableChat || !bean)
        return;
    // Without a bean the table keeps no model, and the methods that walk the rows then find none.
    m_pTableChat->setModel(&bean->m_ChatModel);
    m_pTableChat->setItemDelegate(new OvSmsChatDelegete(this));
    m_pTableChat->horizontalHeader()->hide();
    m_pTableChat->verticalHeader()->hide();
    m_pTableChat->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_pTableChat->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_pTableChat->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // One row at most can be selected; marking several is done through the check state in the
    // model.
    m_pTableChat->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTableChat->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With this policy Qt builds the context menu from the actions added to the table itself,
    // which assembleTableMenu does.
    m_pTableChat->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Lets eventFilter see the table's Leave and key events before the table handles them.
    installCtrlToEventFilter(m_pTableChat, true);
}

// The position in these lists is the item number that slotGroupToolbarAction receives: 0 deletes,
// 1 saves the number, 2 opens the conversation. Reordering one list means reordering all three and
// the switch. It runs again from translateFormCtrl, because the tooltips are translated text.
void OvFormSmsChat::initSmsToolbar()
{
    m_pToolbar->SetItemNumber(kToolbarItems);
    m_pToolbar->SetToolItemPic({"Skin/messagedeletenormal.png", "Skin/messagecontactsnormal.png", "Skin/chatnormal.png"},
                               {"Skin/messagedelehover.png", "Skin/messagecontactshover.png", "Skin/chathover.png"});
    m_pToolbar->SetItemTooltip({GetWording(QStringLiteral("SMS_Delete_Str")), GetWording(QStringLiteral("SMS_SaveNumber_Str")),
                                GetWording(QStringLiteral("SMS_ViewChat_Str"))});
}

void OvFormSmsChat::assembleTableMenu()
{
    if (!m_pTableChat)
        return;
    auto separator = [this] {
        auto *s = new QAction(this);
        s->setSeparator(true);
        return s;
    };
    // The order of adding is the order in the context menu. The call action exists even when it is
    // not added here, so updateTableStatus can switch it without asking.
    m_pTableChat->addActions({m_pMenuSelectAll, m_pMenuUnselectAll, m_pMenuDelete, separator()});
    if (isSupportCallFunc())
        m_pTableChat->addAction(m_pMenuCall);
    m_pTableChat->addActions({m_pMenuSaveNumber, separator(), m_pMenuImport, m_pMenuExport, separator(), m_pMenuSettings,
                              separator(), m_pMenuCapacity});
}

void OvFormSmsChat::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    initSmsToolbar();
    // Covers all actions made by makeAction, in the tool menu and the context menu alike.
    // Separators carry no wordingId and are passed over.
    for (QAction *action : findChildren<QAction *>()) {
        const QString id = action->property("wordingId").toString();
        if (!id.isEmpty())
            action->setText(GetWording(id));
    }
    if (m_pLineEditSearch)
        m_pLineEditSearch->setPlaceholderText(GetWording(QStringLiteral("SmsChatForm_lineEditSearch_Tip")));
}

void OvFormSmsChat::showEvent(QShowEvent *event)
{
    updateTableStatus();
    OvFormBase::showEvent(event);
}

// ---------------------------------------------------------------- state of the controls

void OvFormSmsChat::updateTableStatus()
{
    // Resetting the view drops its selection and current row but leaves the check states, which
    // live in the model and are read right after.
    if (m_pTableChat)
        m_pTableChat->reset();
    const QModelIndexList checked = getSelectedModelIndexList();
    const bool any = !checked.isEmpty();
    setActionEnable(m_pToolExport, any);
    SetCtrlEnabled(m_pButtonDelete, any);
    // The Delete key bypasses the menu action, so it needs its own flag, kept in step with the
    // delete button for makeShotCuts.
    m_DeleteKeyEnabled = any;
    // Everything is switched on first and then narrowed, so no state is left over from the
    // previous call. Nothing marked leaves only "Select all"; one row with a number leaves all
    // entries on; two rows, or a single row without a number, lose saving and calling but can
    // still be deleted and exported.
    for (QAction *a : {m_pMenuDelete, m_pMenuSaveNumber, m_pMenuCall, m_pMenuExport, m_pMenuSelectAll, m_pMenuUnselectAll})
        setActionEnable(a, true);
    if (!any) {
        for (QAction *a : {m_pMenuUnselectAll, m_pMenuDelete, m_pMenuSaveNumber, m_pMenuCall, m_pMenuExport})
            setActionEnable(a, false);
    } else if (checked.size() > 1 || rowMap(checked.first()).value(QStringLiteral("1")).toString().isEmpty()) {
        setActionEnable(m_pMenuSaveNumber, false);
        setActionEnable(m_pMenuCall, false);
    }
}

void OvFormSmsChat::updateSelectAllBox()
{
    if (!m_pCheckBoxSelect || !m_pTableChat || !m_pTableChat->model())
        return;
    const int rows = m_pTableChat->model()->rowCount();
    // The test for rows matters on an empty list, where 0 marked of 0 rows would otherwise tick
    // the box.
    m_pCheckBoxSelect->setChecked(rows > 0 && checkedCount() == rows);
}

// The check box is only painted by the row delegate, so there is no widget to receive the click
// and the pointer has to be compared with the painted place. With the cell's bottom right corner
// at (500, 300) on the screen, the area reaches from (470, 280) to (490, 300). The constants must
// follow the painter, and the pointer is read when this runs, not when the button was pressed.
bool OvFormSmsChat::isInCheckArea(const QModelIndex &index) const
{
    if (!m_pTableChat)
        return false;
    const QRect cell = m_pTableChat->visualRect(index);
    const QPoint bottomRight = m_pTableChat->viewport()->mapToGlobal(cell.bottomRight());
    const QRect area(QPoint(bottomRight.x() - kCheckLeft, bottomRight.y() - kCheckHeight),
                     QPoint(bottomRight.x() - kCheckRight, bottomRight.y()));
    return area.contains(QCursor::pos());
}

void OvFormSmsChat::slotChangeCheckState(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // A click on the row itself opens it; only its check box marks it.
    if (!isInCheckArea(index)) {
        // Once something is marked, a click beside the check box does nothing, so a near miss
        // while marking does not leave the list.
        if (checkedCount() == 0)
            slotViemSmsChat(index);
        return;
    }
    QAbstractItemModel *model = m_pTableChat->model();
    // The modifiers are compared as a whole, so Shift together with Ctrl counts as a plain click
    // and toggles the row.
    if (QApplication::keyboardModifiers() == Qt::ShiftModifier) {
        // Both ends belong to the range, and it works in either direction: with the anchor at row
        // 5, Shift and a click on row 2 mark rows 2, 3, 4 and 5. A range only sets marks; it does
        // not clear any.
        const int from = std::min(m_AnchorRow, index.row()), to = std::max(m_AnchorRow, index.row());
        for (int r = from; r <= to; ++r)
            model->setData(model->index(r, 0), true, Qt::CheckStateRole);
    } else {
        changeOneItemCheckState(index);
    }
    updateSelectAllBox();
    // The anchor moves with each click on a check box, ranges included, so the next Shift click
    // starts from the row clicked last.
    m_AnchorRow = index.row();
    updateTableStatus();
    if (checkedCount() > 0)
        m_pToolbar->hide();
}

void OvFormSmsChat::changeOneItemCheckState(const QModelIndex &index)
{
    m_pTableChat->model()->setData(index, !index.data(Qt::CheckStateRole).toBool(), Qt::CheckStateRole);
}

// Marks or unmarks every row but leaves the "select all" box alone: when the box was clicked it
// already shows the new state, and the two menu slots below set it themselves.
void OvFormSmsChat::slotSelectAllAction(bool checked)
{
    m_pToolbar->hide();
    QAbstractItemModel *model = m_pTableChat ? m_pTableChat->model() : nullptr;
    for (int r = 0; model && r < model->rowCount(); ++r)
        model->setData(model->index(r, 0), checked, Qt::CheckStateRole);
    updateTableStatus();
}

void OvFormSmsChat::slotTableMenuSelectAll()
{
    slotSelectAllAction(true);
    setCheckBoxState(m_pCheckBoxSelect, true);
}

void OvFormSmsChat::slotTableMenuUnselectAll()
{
    slotSelectAllAction(false);
    setCheckBoxState(m_pCheckBoxSelect, false);
}

// ---------------------------------------------------------------- hover toolbar and keys

void OvFormSmsChat::slotTableViewEntered(const QModelIndex &index)
{
    // The hover toolbar acts on one row, so it stays away as long as rows are marked and the
    // delete button works on the marked ones.
    if (!m_pTableChat || checkedCount() > 0)
        return;
    // The toolbar is hidden, moved, told its row and only then shown, so it does not appear at the
    // old row or with the old index.
    m_pToolbar->hide();
    m_pToolbar->placeAtRowEnd(m_pTableChat, index, 3, kCheckLeft + 4);
    m_pToolbar->SetModelIndex(index);
    m_pToolbar->show();
}

// The item number is the position given in initSmsToolbar. The toolbar is hidden after any item,
// because the row it stood on may be gone or the page changed.
void OvFormSmsChat::slotGroupToolbarAction(ToolbarItem item, const QModelIndex &index)
{
    switch (item) {
    case 0:
        slotDeleteChatGroup(index);
        break;
    case 1:
        slotSaveNumber(index);
        break;
    case 2:
        slotViemSmsChat(index);
        break;
    default:
        break;
    }
    m_pToolbar->hide();
}

void OvFormSmsChat::dealWithMouseLeave()
{
    // The Leave event alone is not enough to hide the toolbar: if the pointer is still inside the
    // table's rectangle, for instance over the toolbar at the row's end, it has to stay usable.
    const QRect area(m_pTableChat->mapToGlobal(QPoint(0, 0)), m_pTableChat->size());
    if (!area.contains(QCursor::pos()))
        m_pToolbar->hide();
}

bool OvFormSmsChat::eventFilter(QObject *watched, QEvent *event)
{
    // The Leave event is used up here, while a key press is used up only if makeShotCuts took it;
    // all the rest goes to the base class.
    if (m_pTableChat && watched == m_pTableChat) {
        if (event->type() == QEvent::Leave) {
            dealWithMouseLeave();
            return true;
        }
        if (event->type() == QEvent::KeyPress && makeShotCuts(static_cast<QKeyEvent *>(event)))
            return true;
    }
    return OvFormBase::eventFilter(watched, event);
}

bool OvFormSmsChat::makeShotCuts(QKeyEvent *event)
{
    // Swallowed so that the table's built-in copy, which would put the current cell's data on the
    // clipboard, does not run.
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_C)
        return true;
    // Taken from the table too, since its own "select all" concerns the selection and not the
    // check marks.
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_A) {
        slotTableMenuSelectAll();
        return true;
    }
    // With nothing marked the key is not consumed and goes on to the table.
    if (event->key() == Qt::Key_Delete && m_DeleteKeyEnabled) {
        slotDeleteChatRecord();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- opening, deleting

void OvFormSmsChat::slotTableDoubleClicked(const QModelIndex &index) { slotViemSmsChat(index); }

// A row without a number has no conversation to show, so its content goes to the compose form; the
// others open as a conversation. Number and group id are copied out of the index first, because
// openConversation works with the values and not with the row.
void OvFormSmsChat::slotViemSmsChat(const QModelIndex &index)
{
    m_pToolbar->hide();
    OvServiceSmsInterface *sms = service();
    OvFormSms *page = OvSmsForms::smsPage();
    if (!sms || !page || !index.isValid())
        return;
    const QString number = index.data(OvSmsChatModel::NumberRole).toString();
    const int groupId = index.data(OvSmsChatModel::GroupIdRole).toInt();
    if (number.isEmpty()) {
        // The box is switched before the compose form is asked for and filled.
        page->ShowSmsBox(OvForms::NewSmsBox);
        if (OvFormNewSmsBox *compose = OvSmsFormKit::composeForm())
            compose->initFormForward(rowMap(index));
        return;
    }
    openConversation(number, groupId);
}

// Works from number and group alone, so a search hit without a row in the list can be opened as
// well. The session's delete button is switched off first, then the messages are loaded, and the
// page is shown last, with the data already requested.
void OvFormSmsChat::openConversation(const QString &number, int groupId)
{
    OvServiceSmsInterface *sms = service();
    OvFormSms *page = OvSmsForms::smsPage();
    if (!sms || !page)
        return;
    OvCallFormSlot(OvForms::SmsChatSession, "setButtonDeleteStatus", Q_ARG(bool, false));
    // A group send is not marked read by opening it.
    if (groupId == 0) {
        sms->loadChatSessionData(number, true);
        sms->setChatSmsStatusToRead(number);
    } else {
        sms->loadChatSessionData(groupId, true);
    }
    page->ShowSmsBox(OvForms::SmsChatSession);
}

// Takes the row's map instead of an index, so it keeps working after the list has been reloaded. A
// row without a number is a single message and is deleted by its id; group id 0 deletes by number,
// any other by group. A missing service counts as a failure, which the callers report.
bool OvFormSmsChat::deleteOneChatRecord(const QMap<QString, QVariant> &row)
{
    OvServiceSmsInterface *sms = service();
    if (!sms)
        return false;
    const QString number = row.value(QStringLiteral("1")).toString();
    const int groupId = row.value(QStringLiteral("11")).toInt();
    if (number.isEmpty())
        return sms->deleteSms({row.value(QStringLiteral("8")).toInt()}, true);
    if (groupId == 0)
        return sms->deleteChatSession(number);
    return sms->deleteChatSession(groupId);
}

void OvFormSmsChat::tellNotDeleted()
{
    WriteLog(QStringLiteral("OvFormSmsChat: a conversation was not deleted"), Ov_LOG_ERROR);
    OvFormMessageBox::Warning(GetWording(QStringLiteral("Warning_SmsNotDeleted_Str")), OvMsgBoxOk);
}

void OvFormSmsChat::slotDeleteChatRecord()
{
    if (OvFormMessageBox::Warning(GetWording(QStringLiteral("SMS_Delete_SelectedItem_Str")), OvMsgBoxAll) !=
        OvFormMessageBox::ResultAccepted)
        return;
    // While this is set, slotAllSmsReaded ignores the count signals, so the list is not reloaded
    // for each deleted conversation.
    m_Deleting = true;
    // The maps first: deleting a conversation reloads the list under the walk.
    QList<QMap<QString, QVariant>> rows;
    const QModelIndexList checked = getSelectedModelIndexList();
    for (auto it = checked.rbegin(); it != checked.rend(); ++it)
        rows << rowMap(*it);
    bool deleted = true;
    // The deletion stands before the && on purpose: turned round, the first failure would stop all
    // later ones. If the second of three rows fails, the third is still deleted, the result stays
    // false, and the user gets one warning at the end.
    for (const auto &row : rows)
        deleted = deleteOneChatRecord(row) && deleted;
    m_Deleting = false;
    // One load makes up for those held back above, and it runs after failures too, since some rows
    // may be gone.
    if (OvServiceSmsInterface *sms = service())
        sms->loadAllChatSms(kSortByTime, true);
    updateTableStatus();
    if (!deleted)
        tellNotDeleted();
}

void OvFormSmsChat::slotDeleteChatGroup(const QModelIndex &index)
{
    if (OvFormMessageBox::Warning(GetWording(QStringLiteral("SMS_Delete_Item_Str")), OvMsgBoxAll) !=
        OvFormMessageBox::ResultAccepted)
        return;
    // The map is copied out of the index before anything is deleted, and the index is not used
    // again, as the reload may make it stale.
    const bool deleted = deleteOneChatRecord(rowMap(index));
    if (OvServiceSmsInterface *sms = service())
        sms->loadAllChatSms(kSortByTime, true);
    m_pToolbar->hide();
    updateTableStatus();
    if (!deleted)
        tellNotDeleted();
}

void OvFormSmsChat::slotSaveNumber(const QModelIndex &index)
{
    if (OvFormMain *main = OvSmsForms::mainWindow())
        main->slotSmsSaveButtonClicked(rowMap(index).value(QStringLiteral("1")).toString());
}

void OvFormSmsChat::slotCallNumber(const QModelIndex &index)
{
    const QString number = rowMap(index).value(QStringLiteral("1")).toString();
    // The call starts only if the main window exists and its question was answered with yes; the
    // && keeps the question from being asked without a window.
    if (OvFormMain *main = OvSmsForms::mainWindow(); main && main->askToCall(number))
        main->slotCallWithNumber(number);
}

// updateTableStatus enables this entry only for exactly one marked row with a number, so the first
// marked row is the only one. The same holds for the call entry below.
void OvFormSmsChat::slotTableMenuSaveNumber()
{
    const QModelIndexList checked = getSelectedModelIndexList();
    if (!checked.isEmpty())
        slotSaveNumber(checked.first());
}

void OvFormSmsChat::slotTableMenuCallNumber()
{
    const QModelIndexList checked = getSelectedModelIndexList();
    if (!checked.isEmpty())
        slotCallNumber(checked.first());
}

void OvFormSmsChat::slotToNewSmsForm()
{
    if (OvFormSms *page = OvSmsForms::smsPage())
        page->ShowSmsBox(OvForms::NewSmsBox);
}

// ---------------------------------------------------------------- search

void OvFormSmsChat::slotSearchSmsPcContent()
{
    const QString text = getLineEditText(m_pLineEditSearch);
    // Without a search table the conversations stay in view.
    const bool searching = !text.isEmpty() && m_pTableSearch;
    // The two tables share the place and exactly one of them is shown. The delete button and the
    // "select all" box belong to the conversations and go with them; the marks themselves stay in
    // the model and are back when the search ends.
    SetCtrlVisible(m_pTableSearch, searching);
    SetCtrlVisible(m_pTableChat, !searching);
    SetCtrlVisible(m_pButtonDelete, !searching);
    SetCtrlVisible(m_pCheckBoxSelect, !searching);
    // An emptied field starts no filter: the results are hidden by then, and the old ones are
    // replaced by the next search.
    if (searching)
        if (OvServiceSmsInterface *sms = service())
            sms->filtrateSmsPCOrSim(text, SMS_BOX_PC);
}

void OvFormSmsChat::slotDeleteSearchContentButtonClicked()
{
    // Nothing more is needed: clearing the field emits textChanged, and slotSearchSmsPcContent
    // then brings the conversations back. An already empty field emits nothing.
    if (m_pLineEditSearch)
        m_pLineEditSearch->clear();
}

void OvFormSmsChat::slotSearchSmsItemRead(const QModelIndex &index)
{
    // All values are taken from the hit before the page changes, so none of the steps below
    // depends on the search model staying as it is.
    const QMap<QString, QVariant> row = rowMap(index);
    const QString number = row.value(QStringLiteral("1")).toString();
    const int groupId = row.value(QStringLiteral("11")).toInt();
    OvServiceSmsInterface *sms = service();
    OvFormSms *page = OvSmsForms::smsPage();
    if (!sms || !page)
        return;
    if (number.isEmpty()) {
        page->ShowSmsBox(OvForms::NewSmsBox);
        if (OvFormNewSmsBox *compose = OvSmsFormKit::composeForm())
            compose->initFormForward(row);
        return;
    }
    const QModelIndex conversation = getModelIndexByNumber(number, groupId);
    if (conversation.isValid()) {
        slotViemSmsChat(conversation);
    } else {
        // Grouped under a shorter or longer form of the number: opened by the number
        // (or the group) itself, which matches the same messages.
        m_pToolbar->hide();
        openConversation(number, groupId);
    }
    // Sent after the conversation has been opened, with the id of the hit, so that a listener can
    // point to that message. A hit without a number has left above and sends nothing.
    emit signalShowSearchItem(row.value(QStringLiteral("8")).toInt());
}

// ---------------------------------------------------------------- files, menus, refresh

void OvFormSmsChat::slotExportSmsToFile()
{
    // The file is chosen first; a cancelled dialog gives an empty name and ends the export before
    // any ids are collected.
    const QString file = OvSmsFormKit::chooseTextFile(this, true);
    OvServiceSmsInterface *sms = service();
    if (file.isEmpty() || !sms)
        return;
    QVector<int> ids;
    // A row without a number adds its own id, a conversation adds the ids of all its messages.
    // Marking a single message with id 7 and below it a conversation of 3, 4 and 5 exports 7, 3,
    // 4, 5.
    for (const QModelIndex &row : getSelectedModelIndexList()) {
        if (row.data(OvSmsChatModel::NumberRole).toString().isEmpty())
            ids << rowMap(row).value(QStringLiteral("8")).toInt();
        else
            for (const QVariant &id : row.data(OvSmsChatModel::IdListRole).toList())
                ids << id.toInt();
    }
    // File name and ids are captured by value, so the start function does not depend on the locals
    // of this slot. The second function receives the outcome and tells it for three seconds.
    OvSmsFormKit::exportToFile(
        *this, [sms, file, ids] { return sms->exportSelectedSms(file, ids); },
        [this](bool ok) {
            OvFormMessageBox::Information(GetWording(QLatin1String(ok ? "Warning_SmsSuccess_str" : "Warning_SmsFailed_str")),
                                          OvMsgBoxOkClose, 3000);
        });
}

void OvFormSmsChat::slotImportSmsFromFile()
{
    const QString file = OvSmsFormKit::chooseTextFile(this, false);
    OvServiceSmsInterface *sms = service();
    if (file.isEmpty() || !sms)
        return;
    // The outcome is told when the restore ends; the views follow the count signals.
    if (!OvSmsFormKit::restoreFromFile(*this, sms, file, [this] { updateTableStatus(); }))
        OvFormMessageBox::Warning(GetWording(QStringLiteral("Warning_SmsFailed_str")), OvMsgBoxOk);
}

void OvFormSmsChat::slotShowCommonToolMenu()
{
    if (!m_pButtonToolMenu)
        return;
    // A menu is a window of its own and is placed in screen coordinates, hence the way from button
    // to form to screen. A button whose corner is at (100, 200) opens the menu at (100, 230).
    m_pToolMenu->move(mapToGlobal(m_pButtonToolMenu->mapTo(this, QPoint(0, 0))) + QPoint(0, kToolMenuDrop));
    // show() returns at once, unlike exec(), which would hold back the animation until the menu
    // had closed.
    m_pToolMenu->show();
    if (m_MenuAnimation)
        menuZoom(m_pToolMenu);
}

void OvFormSmsChat::slotShowSmsSimChat()
{
    // The page is switched first and the SIM list looked up afterwards; its controls are prepared
    // before its messages are requested.
    if (OvFormSms *page = OvSmsForms::smsPage())
        page->ShowSmsBox(OvForms::SmsSimList);
    if (auto *sim = qobject_cast<OvFormSmsSimList *>(GetFormManager()->GetOvForm(OvForms::SmsSimList))) {
        sim->initFormUi();
        sim->initSimChat();
    }
}

void OvFormSmsChat::slotSwitchToSmsSetting()
{
    // The SMS settings live in the settings page.
    if (OvFormMain *main = OvSmsForms::mainWindow())
        main->slotSettingButtonClicked();
    OvCallFormSlot(OvForms::Setting, "slotSwitchToMessageSettingForm");
}

void OvFormSmsChat::slotToSmsCapacityForm()
{
    if (OvFormSms *page = OvSmsForms::smsPage())
        page->slotShowSmsCapacity();
}

// These two only switch the entry for the SIM list. The conversations are reloaded separately, by
// slotAllSmsReaded, which is connected to the phone book's SIM signals as well.
void OvFormSmsChat::slotSmsSimReaded() { setActionEnable(m_pToolShowSim, true); }
void OvFormSmsChat::slotSimRemoved() { setActionEnable(m_pToolShowSim, false); }

void OvFormSmsChat::slotAllSmsReaded()
{
    // Any load earlier in this pass may predate the change announced here (a draft
    // replaced after the page came back showed the old draft), so the list loads again.
    if (m_Deleting)
        return;
    if (OvServiceSmsInterface *sms = service())
        sms->loadAllChatSms(kSortByTime, true);
}

// Runs when a requested load has ended. The "select all" box is cleared because it described the
// previous rows, and the buttons and menu entries are worked out again from the new ones.
void OvFormSmsChat::slotChatSmsLoaded()
{
    setCheckBoxState(m_pCheckBoxSelect, false);
    updateTableStatus();
}

void OvFormSmsChat::slotProgressValueChanged() { OvSmsFormKit::followProgress(); }

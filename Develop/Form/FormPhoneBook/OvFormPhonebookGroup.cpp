/*
 * Runs the page that lists phone book groups with their contacts, where groups are added, renamed
 * and deleted, and contacts are moved or texted. The tree shows a model that lives in the phone
 * book read bean, and ticks are kept in that model and read back through its roles. Changes go to
 * the phone book service, after which the list is loaded again; the model reset that follows puts
 * buttons and actions back to their unticked state. Widgets, actions, menu and toolbar have to be
 * bound before signals are connected and before initFormCtrl sets their first state. Adding a
 * group and reopening a refused name are two-step: a flag or callback waits for the service's
 * signal or the refilled rows.
 */
#include "OvFormPhonebookGroup.h"

#include "FormMain/OvFormMain.h"
#include "OvConfigValue.h"
#include "OvFormMessageBox.h"
#include "OvFormPhonebookModule.h"
#include "OvGlobalEnv.h"
#include "OvGroupListDelegate.h"
#include "OvGroupRecord.h"
#include "OvLanguageTool.h"
#include "OvPbNameEditor.h"
#include "OvServiceManager.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServicePhonebookInterface.h"
#include "OvSubPages.h"
#include "OvTopFormManager.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>

#include <utility>

namespace {

// Object-name id of "PhonebookGroup".
constexpr FormNameId kPhonebookGroupNameId = 28;
// Target group when contacts are moved out of their own group, also handed to the service with
// each group deletion.
constexpr int kOthersGroupId = 4;
// Rename and delete are offered for groups the user made.
constexpr int kFirstCustomGroupId = 2000;
// The one answer from askUser that stops a deletion; the delete slots treat other return values as
// consent.
constexpr int kPhonebookGroupAnswerRejected = 2;

using Model = OvContactGroupListModel;

// Skin paths may come with native separators, so they are turned to forward slashes before the
// file name is added: on Windows, C:\skin and a.png give C:/skin/a.png.
QString skinPicture(const char *name)
{
    return QDir::fromNativeSeparators(OvGlobalEnv::GetSkinAbsolutePath()) + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

OvFormPhonebookGroup::OvFormPhonebookGroup(QWidget *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kPhonebookGroupNameId));
    m_EnableMenuAnimation =
        OvConfig::number({OvConfigSection::Animation, QStringLiteral("EnableMenuAnimation")}, 0) != 0;
}

// The tool menu is created without a parent, so Qt's parent-child cleanup does not reach it and it
// has to be deleted here. The actions it shows belong to the form and are not deleted with the
// menu.
OvFormPhonebookGroup::~OvFormPhonebookGroup()
{
    delete m_pToolMenu;
}

// Looks the service up anew on each call instead of keeping a pointer. The dynamic_cast gives null
// when the module is absent or of another type, so callers test the result before using it.
OvServicePhonebookInterface *OvFormPhonebookGroup::getServicePhoneBookInterface()
{
    return dynamic_cast<OvServicePhonebookInterface *>(
        OvServiceManager::GetInstance()->GetServiceModule(ServicePhoneBook));
}

int OvFormPhonebookGroup::askUser(const QString &text)
{
    return OvFormMessageBox::Warning(text, OvMsgBoxAll, OvMsgBoxWordingForm, OvForms::MessageBox);
}

void OvFormPhonebookGroup::notifyUser(const QString &text)
{
    OvFormMessageBox::Information(text, OvMsgBoxOk, kNoticeMs);
}

// ---------------------------------------------------------------- building

void OvFormPhonebookGroup::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormPhonebookGroup"),
                       QStringLiteral("OvFormPhonebookGroup::GenerateFormCtrl load ui file failed"));
}

// Must run before bindCtrlSlot and initFormCtrl, which use the menu, actions and toolbar made here
// without testing them. Widgets looked up by name are different: the code that follows allows for
// a null pointer there.
void OvFormPhonebookGroup::bindFormCtrlToWidget()
{
    m_pButtonCancel = child<QPushButton>("pushButtonCancel");
    m_pButtonNewGroup = child<QPushButton>("pushButtonNewGroup");
    m_pButtonToolMenu = child<QPushButton>("pushButtonToolMenu");
    m_pButtonSms = child<QPushButton>("pushButtonSms");
    m_pCheckBoxSelectAll = child<QCheckBox>("checkBoxSelectAll");
    m_pTree = child<QTreeView>("treeViewGroup");
    m_pToolMenu = new QMenu;
    m_pActSms = new QAction(GetWording(QStringLiteral("PbGroup_Menu_Sms")), this);
    m_pActEdit = new QAction(GetWording(QStringLiteral("PbGroup_Menu_Edit")), this);
    m_pActDelete = new QAction(GetWording(QStringLiteral("PbGroup_Menu_Delete")), this);
    m_pActMove = new QAction(GetWording(QStringLiteral("PbGroup_MoveToOthers_Str")), this);
    m_pToolbar = new OvFormToolbar(this, OvForms::kToolbarNameId);
    OvSubPages::buildIn(m_pTree, m_pToolbar);
    if (m_pTree)
        m_pToolbar->hide();
}

void OvFormPhonebookGroup::bindCtrlSlot()
{
    using F = OvFormPhonebookGroup;
    // Skips buttons that were not found, so a page without one of them still gets its other
    // connections.
    const auto click = [this](QPushButton *button, void (F::*slot)()) {
        if (button)
            connect(button, &QPushButton::clicked, this, slot);
    };
    click(m_pButtonCancel, &F::slotToPhonebookList);
    click(m_pButtonNewGroup, &F::slotNewGroup);
    click(m_pButtonToolMenu, &F::slotShowToolMenu);
    click(m_pButtonSms, &F::slotGroupSms);
    // Connected to clicked and not to toggled: Qt does not emit clicked when code calls
    // setChecked, so bringing the box in line with the rows does not tick or untick the rows in
    // turn.
    if (m_pCheckBoxSelectAll)
        connect(m_pCheckBoxSelectAll, &QCheckBox::clicked, this, &F::slotSelectAllGroup);
    connect(m_pActSms, &QAction::triggered, this, &F::slotGroupSms);
    connect(m_pActDelete, &QAction::triggered, this, &F::slotDeleteGroup);
    connect(m_pActEdit, &QAction::triggered, this, &F::slotEditGroup);
    connect(m_pActMove, &QAction::triggered, this, &F::slotMoveSelected2OtherGroup);
    connect(m_pToolbar, &OvFormToolbar::signalToolbarItemAction, this, &F::slotGroupToolbarAction);
    if (m_pTree) {
        connect(m_pTree, &QTreeView::entered, this, &F::slotTreeViewMouseEnterd);
        connect(m_pTree, &QTreeView::clicked, this, &F::slotTreeViewMouseClicked);
    }
}

// Starts in the state that fits an unticked tree: SMS, edit and delete are shown greyed, and the
// move action is hidden until contacts are ticked.
void OvFormPhonebookGroup::initFormCtrl()
{
    initTreeViewAttr();
    initDriftToolbar();
    assembleCommonToolMenu();
    SetCtrlEnabled(m_pButtonSms, false);
    for (QAction *action : {m_pActSms, m_pActEdit, m_pActDelete})
        setActionEnable(action, false);
    setActionVisble(m_pActMove, false);
}

// The actions got their text once, when they were created, so a language change has to set it
// again here along with the toolbar tips.
void OvFormPhonebookGroup::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    setActionText(m_pActSms, GetWording(QStringLiteral("PbGroup_Menu_Sms")));
    setActionText(m_pActEdit, GetWording(QStringLiteral("PbGroup_Menu_Edit")));
    setActionText(m_pActDelete, GetWording(QStringLiteral("PbGroup_Menu_Delete")));
    setActionText(m_pActMove, GetWording(QStringLiteral("PbGroup_MoveToOthers_Str")));
    setGroupToolbarTip();
}

void OvFormPhonebookGroup::setGroupListDelegate()
{
    m_pDelegate = new OvGroupListDelegate(this);
    if (m_pTree)
        m_pTree->setItemDelegate(m_pDelegate);
}

// Without a tree or a bean this returns before a model is set or a model signal is connected, so
// later methods test m_pTree->model() as well as the tree itself.
void OvFormPhonebookGroup::initTreeViewAttr()
{
    OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    if (!m_pTree || !bean)
        return;
    // The model is a member of the bean and setModel takes no ownership, so it is not destroyed
    // with this form. The connections below name this form as receiver, and Qt drops them when the
    // form goes.
    Model *model = &bean->m_GroupListModel;
    m_pTree->setModel(model);
    setGroupListDelegate();
    // QTreeView emits entered only while mouse tracking is on; without it the hover toolbar would
    // not follow the pointer from row to row.
    m_pTree->setMouseTracking(true);
    m_pTree->viewport()->setMouseTracking(true);
    // Clicks and keys open no editor. Renaming starts through explicit edit() calls, which work
    // regardless of the triggers.
    m_pTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTree->installEventFilter(m_pToolbar);
    m_pTree->header()->setSectionResizeMode(QHeaderView::Fixed);
    m_pTree->header()->setStretchLastSection(true);
    m_pTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With the ActionsContextMenu policy Qt builds the right-click menu from the widget's own
    // actions. The same action objects sit in the tool menu, so one change of state shows in both
    // places.
    m_pTree->addActions({m_pActSms, m_pActEdit, m_pActDelete, m_pActMove});
    m_pTree->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_pTree->setDragEnabled(true);
    m_pTree->setAcceptDrops(true);
    m_pTree->setDropIndicatorShown(true);
    m_pTree->setDragDropMode(QAbstractItemView::DragDrop);
    m_pTree->setDefaultDropAction(Qt::MoveAction);
    connect(model, &Model::dataShouldChange, this, &OvFormPhonebookGroup::slotGroupNameChanged);
    connect(model, &Model::dataChanged, this, &OvFormPhonebookGroup::slotTreeViewDataChanged);
    connect(model, &Model::modelReset, this, &OvFormPhonebookGroup::slotTreeViewModelReset);
    connect(model, &Model::dropItemFinished, this, &OvFormPhonebookGroup::slotDropItemFinished);
    connect(bean, &OvServicePhoneBookBeanForUiRead::signalGroupAdded, this, &OvFormPhonebookGroup::slotGroupAdded);
    connect(bean, &OvServicePhoneBookBeanForUiRead::signalPcChangeNotStored, this,
            &OvFormPhonebookGroup::slotPcChangeNotStored);
}

void OvFormPhonebookGroup::assembleCommonToolMenu()
{
    m_pToolMenu->addActions({m_pActSms, m_pActEdit, m_pActDelete, m_pActMove});
}

void OvFormPhonebookGroup::initDriftToolbar()
{
    m_pToolbar->SetItemNumber(3);
    setGroupToolbarTip();
}

void OvFormPhonebookGroup::setGroupToolbarTip()
{
    m_ToolbarTips = QStringList{GetWording(QStringLiteral("PbGroup_Sms_Str")), GetWording(QStringLiteral("PbGroup_Edit_Str")),
                                GetWording(QStringLiteral("PbGroup_Delete_Str"))};
    if (m_pToolbar)
        m_pToolbar->SetItemTooltip(m_ToolbarTips);
}

// The order SMS, edit, delete is shared by the pictures, the flags, the tips and the item numbers
// 0 to 2 in slotGroupToolbarAction; a change of order has to be made in all of them. Hover
// pictures do not depend on the flags, as a switched-off item is also disabled as a button.
void OvFormPhonebookGroup::setGroupToolbarButtonsStatus(bool sms, bool edit, bool remove)
{
    const auto pick = [](bool on, const char *enabled, const char *disabled) {
        return skinPicture(on ? enabled : disabled);
    };
    const QStringList normal{pick(sms, "message_sms_Enable.png", "message_sms_Disable.png"),
                             pick(edit, "group_edit_Enable.png", "group_edit_Disable.png"),
                             pick(remove, "group_delete_Enable.png", "group_delete_Disable.png")};
    const QStringList hover{skinPicture("message_sms_Hover.png"), skinPicture("group_edit_Hover.png"),
                            skinPicture("group_delete_Hover.png")};
    m_pToolbar->SetToolItemPic(normal, hover);
    const bool on[] = {sms, edit, remove};
    for (int i = 0; i < 3; ++i)
        SetCtrlEnabled(m_pToolbar->GetItemButton(i), on[i]);
    setGroupToolbarTip();
}

// ---------------------------------------------------------------- reading the ticks

QModelIndexList OvFormPhonebookGroup::groupRows() const
{
    QModelIndexList rows;
    if (!m_pTree || !m_pTree->model())
        return rows;
    QAbstractItemModel *model = m_pTree->model();
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, 0);
    return rows;
}

int OvFormPhonebookGroup::getSelectedGroupCount() const
{
    const QModelIndexList rows = groupRows();
    return int(std::count_if(rows.cbegin(), rows.cend(),
                             [](const QModelIndex &r) { return r.data(Model::TickRole).toBool(); }));
}

QVector<int> OvFormPhonebookGroup::getSelectedGroupIDs() const
{
    QVector<int> ids;
    for (const QModelIndex &row : groupRows())
        if (row.data(Model::TickRole).toBool())
            ids << row.data(Model::IdRole).toInt();
    return ids;
}

// All or nothing: a single default group among the ticked ones makes the result empty, so a mixed
// selection cannot be deleted in part. An empty result therefore means either no ticks or a
// default group among them.
QVector<int> OvFormPhonebookGroup::getCustomSelectedGroup() const
{
    const QVector<int> ids = getSelectedGroupIDs();
    for (int id : ids)
        if (id <= OvContactGroupModel::LastDefaultGroupId)
            return {};
    return ids;
}

// Collects ids of ticked contacts, not of groups. Each group row reports its own ticked children,
// so groups that are not ticked themselves are asked too.
QVector<int> OvFormPhonebookGroup::getCustomSelectedItemIDs() const
{
    QVector<int> ids;
    for (const QModelIndex &row : groupRows())
        for (const QVariant &id : row.data(Model::TickedChildIdsRole).toList())
            ids << id.toInt();
    return ids;
}

QList<QVariant> OvFormPhonebookGroup::getSelectedCatacts() const
{
    QList<QVariant> numbers;
    for (const QModelIndex &row : groupRows())
        numbers << row.data(Model::TickedChildNumbersRole).toList();
    return numbers;
}

// ---------------------------------------------------------------- ticks and states

QRect OvFormPhonebookGroup::checkArea(const QRect &row)
{
    return QRect(QPoint(row.left() + row.width() - 26, row.top() + 2), QPoint(row.left() + row.width() - 6, row.top() + 22));
}

// Takes the row's top from the pointer and not from the index, by rounding down to a whole row:
// with a row height of 30, a pointer at y 70 gives 60. This relies on equal row heights and on the
// first visible row starting at the viewport's top edge. Only the column comes from the index.
QPoint OvFormPhonebookGroup::getViewportPositon(const QModelIndex &index) const
{
    if (!m_pTree)
        return {};
    const int y = m_pTree->viewport()->mapFromGlobal(QCursor::pos()).y();
    const int rowHeight = OvGroupListDelegate::kRowHeight;
    return {m_pTree->columnViewportPosition(index.column()), (y / rowHeight) * rowHeight};
}

// The comparison is made in global coordinates, so the row's origin is mapped out of the viewport
// first. The pointer's present position decides, which ties this test to the handling of a mouse
// event.
bool OvFormPhonebookGroup::isInCheckRect(const QModelIndex &index)
{
    if (!m_pTree)
        return false;
    const QPoint origin = m_pTree->viewport()->mapToGlobal(getViewportPositon(index));
    const int width = m_pTree->columnWidth(index.column());
    return checkArea(QRect(origin, QSize(width, OvGroupListDelegate::kRowHeight))).contains(QCursor::pos());
}

// A click outside the check area changes no tick. Inside it the tick is inverted through the
// model, whose dataChanged signal then updates buttons and actions; the select-all box is not part
// of that update and is set here.
void OvFormPhonebookGroup::slotTreeViewMouseClicked(const QModelIndex &index)
{
    if (isInCheckRect(index) && m_pTree && m_pTree->model())
        m_pTree->model()->setData(index, !index.data(Model::TickRole).toBool(), Model::TickRole);
    setCheckBoxAllState();
}

void OvFormPhonebookGroup::slotSelectAllGroup(bool checked)
{
    if (!m_pTree || !m_pTree->model())
        return;
    for (const QModelIndex &row : groupRows())
        m_pTree->model()->setData(row, checked, Model::TickRole);
}

// An empty list leaves the box unticked; without that test, 0 ticked of 0 rows would count as
// everything selected.
void OvFormPhonebookGroup::setCheckBoxAllState()
{
    const QModelIndexList rows = groupRows();
    setCheckBoxState(m_pCheckBoxSelectAll, !rows.isEmpty() && getSelectedGroupCount() == rows.size());
}

void OvFormPhonebookGroup::slotTreeViewDataChanged()
{
    const int groups = getSelectedGroupCount();
    const bool contacts = !getCustomSelectedItemIDs().isEmpty();
    // The row toolbar is for an unticked tree: a tick made under it (the pointer still
    // on the row) takes it away too.
    if (groups > 0 || contacts)
        m_pToolbar->hide();
    SetCtrlEnabled(m_pButtonSms, contacts);
    if (groups == 0)
        dealWithUnGroupSelectedActionStataus(contacts);
    else
        dealWithGroupSelectedActionStataus(contacts);
}

// With contacts ticked but no group, SMS and move are offered and edit and delete disappear. With
// nothing ticked, SMS, edit and delete stay visible but greyed, and move is hidden.
void OvFormPhonebookGroup::dealWithUnGroupSelectedActionStataus(bool contactTicked)
{
    setActionVisble(m_pActSms, true);
    setActionEnable(m_pActSms, contactTicked);
    setActionVisble(m_pActEdit, !contactTicked);
    setActionEnable(m_pActEdit, false);
    setActionVisble(m_pActDelete, !contactTicked);
    setActionEnable(m_pActDelete, false);
    setActionVisble(m_pActMove, contactTicked);
    setActionEnable(m_pActMove, contactTicked);
}

// Edit needs exactly one ticked group and it must not be a default one, since slotEditGroup opens
// a single row. Delete accepts several groups as long as none is a default one. Moving contacts is
// not offered while a group is ticked.
void OvFormPhonebookGroup::dealWithGroupSelectedActionStataus(bool contactTicked)
{
    const QVector<int> ticked = getSelectedGroupIDs();
    setActionVisble(m_pActSms, true);
    setActionEnable(m_pActSms, contactTicked);
    setActionVisble(m_pActEdit, true);
    setActionEnable(m_pActEdit, ticked.size() == 1 && ticked.first() > OvContactGroupModel::LastDefaultGroupId);
    setActionVisble(m_pActDelete, true);
    setActionEnable(m_pActDelete, !getCustomSelectedGroup().isEmpty());
    setActionVisble(m_pActMove, false);
}

// Runs after each refill of the list and treats the new rows as unticked, so actions enabled for
// the former ticks cannot stay enabled.
void OvFormPhonebookGroup::slotTreeViewModelReset()
{
    SetCtrlEnabled(m_pButtonSms, false);
    for (QAction *action : {m_pActSms, m_pActEdit, m_pActDelete}) {
        setActionVisble(action, true);
        setActionEnable(action, false);
    }
    setActionVisble(m_pActMove, false);
    setActionEnable(m_pActMove, false);
    setCheckBoxState(m_pCheckBoxSelectAll, false);
}

// ---------------------------------------------------------------- hover toolbar

void OvFormPhonebookGroup::slotTreeViewMouseEnterd(const QModelIndex &index)
{
    const QList<QVariant> numbers = index.data(Model::AllChildNumbersRole).toList();
    if (index.parent().isValid() || !getCustomSelectedItemIDs().isEmpty() || getSelectedGroupCount() > 0) {
        m_pToolbar->hide();
        return;
    }
    const int id = index.data(Model::IdRole).toInt();
    setGroupToolbarButtonsStatus(!numbers.isEmpty(), id >= kFirstCustomGroupId, id >= kFirstCustomGroupId);
    m_pToolbar->hide();
    // At the row's end, clear of the group's name a click opens and of the check box
    // that ends the row.
    m_pToolbar->placeAtRowEnd(m_pTree, index, 3, 32);
    m_pToolbar->SetModelIndex(index);
    m_pToolbar->show();
}

void OvFormPhonebookGroup::slotGroupToolbarAction(ToolbarItem item, QModelIndex index)
{
    switch (item) {
    case 0: slotDriftGroupSms(index); break;
    case 1: slotDriftGroupEdit(index); break;
    case 2: slotDriftGroupDelete(index); break;
    default: break;
    }
    m_pToolbar->hide();
}

// ---------------------------------------------------------------- SMS

void OvFormPhonebookGroup::slotDriftGroupSms(QModelIndex index)
{
    const QList<QVariant> numbers = index.data(Model::AllChildNumbersRole).toList();
    if (!numbers.isEmpty())
        switchNewSmsForm(numbers);
}

// Serves both the SMS button and the SMS action. Numbers come from ticked contacts in the order of
// the rows, and repeated numbers are not filtered out.
void OvFormPhonebookGroup::slotGroupSms()
{
    const QList<QVariant> numbers = getSelectedCatacts();
    if (!numbers.isEmpty())
        switchNewSmsForm(numbers);
}

// A semicolon follows each number, the last one included: 100 and 200 become "100;200;". If the
// main form is not there or has another type, nothing is opened.
void OvFormPhonebookGroup::switchNewSmsForm(const QList<QVariant> &numbers)
{
    QString text;
    for (const QVariant &number : numbers)
        text += number.toString() + QLatin1Char(';');
    if (auto *main = qobject_cast<OvFormMain *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::Main)))
        main->slotNewSmsButtonClicked(text);
}

// ---------------------------------------------------------------- groups

void OvFormPhonebookGroup::slotNewGroup()
{
    OvServicePhonebookInterface *service = getServicePhoneBookInterface();
    // One new group at a time: the next takes its number once this one is stored.
    if (!service || !m_pTree || !m_pTree->model() || m_GroupAddPending)
        return;
    OvGroupRecord group;
    group.setGroupName(m_pTree->model()->index(0, 0).data(Model::NewGroupNameRole).toString());
    group.setGroupMemo(QString());
    // The group is stored after the call: its name is typed once it is there.
    m_GroupAddPending = service->addNewGroup(group);
}

void OvFormPhonebookGroup::slotGroupAdded()
{
    OvServicePhonebookInterface *service = getServicePhoneBookInterface();
    // The exchange comes first so that the flag is cleared even if a later test ends the method. A
    // group added while this form was not waiting for one opens no editor.
    if (!std::exchange(m_GroupAddPending, false) || !service || !m_pTree || !m_pTree->model())
        return;
    refillGroupListThen([this] {
        // With 6 rows the new group is row 4, as Others takes row 5. Fewer than 2 rows would give
        // a negative row number, hence the test.
        const int rows = m_pTree->model()->rowCount();
        if (rows < 2)
            return;
        // The new group sorts just before Others: its name is typed at once.
        const QModelIndex created = m_pTree->model()->index(rows - 2, 0);
        m_pTree->edit(created);
        m_pTree->scrollTo(created);
    });
}

// A large book's list is refilled on the services' side work and shown a moment later:
// what needs the refilled rows (an editor, which a refill would close) waits for it.
void OvFormPhonebookGroup::refillGroupListThen(std::function<void()> then)
{
    OvServicePhonebookInterface *service = getServicePhoneBookInterface();
    if (!service || !m_pTree || !m_pTree->model())
        return;
    // Connected before the load starts, so a reset that comes during the call is not missed. The
    // single-shot type removes the connection after one reset; otherwise later refills would run
    // the callback again. If the method returned above, the callback is dropped.
    connect(m_pTree->model(), &QAbstractItemModel::modelReset, this, std::move(then), Qt::SingleShotConnection);
    service->loadGroupListModel();
}

// Clearing the flag first lets the user try a new group again after a failed one. A refused id of
// -1 means there is no name to offer again, and a hidden form gets no editor, so both cases just
// reload the list.
void OvFormPhonebookGroup::slotPcChangeNotStored()
{
    m_GroupAddPending = false;
    const OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    OvServicePhonebookInterface *service = getServicePhoneBookInterface();
    if (!bean || !service || !m_pTree || !m_pTree->model())
        return;
    // The list shows what is stored again; a refused rename's editor opens again with
    // what the user typed.
    if (bean->m_RefusedGroupId == -1 || !isVisible()) {
        service->loadGroupListModel();
        return;
    }
    // Id and name are copied into the callback because the bean's fields may have changed by the
    // time the rows are refilled. The row is then searched by id, since indexes from before the
    // reset are no longer valid; an id that is gone gives an invalid index.
    refillGroupListThen([this, id = bean->m_RefusedGroupId, name = bean->m_RefusedGroupName] {
        OvOfferNameAgain(
            m_pTree,
            [this, id] {
                for (const QModelIndex &row : groupRows())
                    if (row.data(Model::IdRole).toInt() == id)
                        return row;
                return QModelIndex();
            },
            name);
    });
}

void OvFormPhonebookGroup::slotDriftGroupEdit(QModelIndex index)
{
    if (m_pTree)
        m_pTree->edit(index);
}

// Opens the first ticked row from the top and stops there; the action is enabled only for a single
// ticked group.
void OvFormPhonebookGroup::slotEditGroup()
{
    for (const QModelIndex &row : groupRows())
        if (row.data(Model::TickRole).toBool()) {
            m_pTree->edit(row);
            return;
        }
}

QStringList OvFormPhonebookGroup::defaultGroupNames()
{
    QStringList names;
    for (const char *id : {"GroupName_Colleague", "GroupName_Family", "GroupName_Friend", "GroupName_Others"})
        names << GetWording(QLatin1String(id));
    return names;
}

// Checks a typed name before it reaches the service. An empty name or one with leading white space
// gets the first warning, so " Work" is refused while "Work " passes this test. A default group's
// name, or one the model declines to commit, gets the second warning. The model takes the name
// before the service is told, and the return after each warning keeps a refused name from being
// stored.
void OvFormPhonebookGroup::slotGroupNameChanged(const QModelIndex &index, const QVariant &value)
{
    const QString name = value.toString();
    if (name.isEmpty() || name.at(0).isSpace()) {
        notifyUser(GetWording(QStringLiteral("Warning_PhonebookEmptyGroup_str")));
        return;
    }
    if (defaultGroupNames().contains(name) || !m_pTree->model()->setData(index, name, Model::CommitNameRole)) {
        notifyUser(GetWording(QStringLiteral("Warning_PhonebookSameGroup_str")));
        return;
    }
    OvGroupRecord group;
    group.setGroupName(name);
    if (OvServicePhonebookInterface *service = getServicePhoneBookInterface())
        service->updateGroup(index.data(Qt::DisplayRole).toMap().value(QStringLiteral("0")).toInt(), group);
}

void OvFormPhonebookGroup::slotDriftGroupDelete(QModelIndex index)
{
    // The id is read before the question is put, because a model reset while the box is open would
    // make the index invalid. A default group is left alone whatever the answer.
    const int id = index.data(Model::IdRole).toInt();
    if (askUser(GetWording(QStringLiteral("Warning_PhonebookDeleteGroupKeepContacts_str"))) == kPhonebookGroupAnswerRejected ||
        id <= OvContactGroupModel::LastDefaultGroupId)
        return;
    if (OvServicePhonebookInterface *service = getServicePhoneBookInterface()) {
        service->deleteAndModifyGroup(id, kOthersGroupId);
        service->loadGroupListModel();
    }
}

void OvFormPhonebookGroup::slotDeleteGroup()
{
    // The ticked ids are collected before the question, so the deletion covers what was ticked
    // when the user asked for it. The list is loaded once after the loop and not once per group.
    const QVector<int> ids = getCustomSelectedGroup();
    if (askUser(GetWording(QStringLiteral("Warning_PhonebookDeleteGroupKeepContacts_str"))) == kPhonebookGroupAnswerRejected)
        return;
    OvServicePhonebookInterface *service = getServicePhoneBookInterface();
    if (!service)
        return;
    for (int id : ids)
        service->deleteAndModifyGroup(id, kOthersGroupId);
    service->loadGroupListModel();
}

// ---------------------------------------------------------------- moving contacts

void OvFormPhonebookGroup::slotMoveSelected2OtherGroup()
{
    if (OvServicePhonebookInterface *service = getServicePhoneBookInterface())
        service->moveSelectedItemsToGroup(getCustomSelectedItemIDs(), kOthersGroupId);
}

// Stores the new group of dropped contacts. A drop that did not land on a row arrives with an
// invalid index and is ignored.
void OvFormPhonebookGroup::slotDropItemFinished(const IDVector &ids, const QModelIndex &index)
{
    if (index.row() < 0 || index.column() < 0 || !index.model())
        return;
    const int group = index.data(Model::IdRole).toInt();
    OvServicePhonebookInterface *service = getServicePhoneBookInterface();
    const OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    if (!service || !bean)
        return;
    // Each move is stored on the services' store thread: the groups' counts follow the end
    // of every one.
    auto remaining = std::make_shared<int>(0);
    // The handler has to cut its own connection, but the connection object exists only after
    // connect returns. The shared pointer is captured empty and filled by the assignment; it and
    // the counter also have to outlive this method, as results arrive later.
    auto told = std::make_shared<QMetaObject::Connection>();
    *told = connect(bean, &OvServicePhoneBookBeanForUiRead::signalRecordHandlingResult, this,
                    [this, bean, remaining, told] {
                        // The signal also reports other work, so results that are not updates of
                        // PC contacts are passed over and do not lower the counter.
                        if (!bean->m_HandlingPc || bean->m_HandlingOperation != PB_HANDLING_UPDATE)
                            return;
                        // With three dropped ids, one of them already in the target group, the
                        // counter reaches 2: the first result reloads the list, the second
                        // disconnects and reloads it a last time.
                        if (--*remaining <= 0)
                            disconnect(*told);
                        if (OvServicePhonebookInterface *service = getServicePhoneBookInterface())
                            service->loadGroupListModel();
                    });
    for (int id : ids) {
        // The ids come from a drag payload any program can offer: only PC contacts
        // this service knows are moved.
        if (!service->getPbRecordItem(id))
            continue;
        // The lookup leaves its result in the bean's m_CurrentRecord, which the next lookup
        // replaces, so a copy is edited. Comparing the ids makes sure the record is the one asked
        // for; a contact already in the target group is skipped to spare a needless store.
        OvContactRecord record = bean->m_CurrentRecord;
        if (record.getID() != id || record.getLocation() != LOCATION_PC || record.getGroupId() == group)
            continue;
        record.setGroupId(group);
        if (service->updatePbRecord(record))
            ++*remaining;
    }
    // If no update was accepted there is no result to wait for, and the handler would otherwise
    // stay connected and react to later, unrelated updates.
    if (*remaining == 0)
        disconnect(*told);
    // Brings the tree back in line with the service at once, also when no contact was moved.
    service->loadGroupListModel();
}

// ---------------------------------------------------------------- other

void OvFormPhonebookGroup::slotToPhonebookList()
{
    if (OvFormPhonebookModule *module = OvFormPhonebookModule::instance())
        module->slotToPhonebookListModeForm();
}

// The menu overlaps the button's lower edge by one pixel: a button 30 high puts the menu's top at
// 29. It is opened with show, which returns at once, so the zoom can start on the visible menu.
void OvFormPhonebookGroup::slotShowToolMenu()
{
    if (!m_pButtonToolMenu)
        return;
    m_pToolMenu->move(m_pButtonToolMenu->mapToGlobal(QPoint(0, m_pButtonToolMenu->height() - 1)));
    m_pToolMenu->show();
    if (m_EnableMenuAnimation)
        menuZoom(m_pToolMenu);
}

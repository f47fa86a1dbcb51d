/*
 * Shows the call log and acts on its rows. A filter button, a reload or a delete has the voice
 * service refill the model behind the table, then the select-all box, the delete button and both
 * menus are brought in line with the checked rows. The row actions meet in slots that take a model
 * index: the hover toolbar passes the row under the mouse, the menus a checked one, and the number
 * goes on to the call module or the main window. The current filter is shared state: it decides
 * what a reload loads and which records a delete removes.
 */
#include "OvFormCallRecord.h"

#include "FormMain/OvFormMain.h"
#include "OvCallRecordChecks.h"
#include "OvFormCallRecordDelegate.h"
#include "OvFormMessageBox.h"
#include "OvFormSlotByName.h"
#include "OvServiceManager.h"
#include "OvServiceVoiceBeanForUiRead.h"
#include "OvServiceVoiceInterface.h"
#include "OvSubPages.h"
#include "OvTopFormManager.h"
#include "OvVoiceEntity.h"
#include "OvVoiceRecordNumberModel.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace {

// Object-name id of "CallRecordForm".
constexpr FormNameId kCallRecordNameId = 71;

const QString kDeleteQuestion = QStringLiteral("Do you want to delete selected Record?");

// The pictures of the four filter buttons and of the tab strip, per filter shown.
struct FilterLook {
    const char *all;
    const char *received;
    const char *dialed;
    const char *missed;
    const char *strip;
};
// Indexed by Filter, so the rows follow the order of that enum: FilterMissed is 3 and takes the
// fourth row, where only the missed button has its _on picture and the strip is settab_4_04.png. A
// new filter needs a row here too.
constexpr FilterLook kLooks[] = {
    {"Skin/callRecordAll_on.png", "Skin/CallRecordReceived.png", "Skin/callRecordDialed.png",
     "Skin/callRecordMissed.png", "Skin/settab_4_01.png"},
    {"Skin/callRecordAll.png", "Skin/CallRecordReceived_on.png", "Skin/callRecordDialed.png",
     "Skin/callRecordMissed.png", "Skin/settab_4_02.png"},
    {"Skin/callRecordAll.png", "Skin/CallRecordReceived.png", "Skin/callRecordDialed_on.png",
     "Skin/callRecordMissed.png", "Skin/settab_4_03.png"},
    {"Skin/callRecordAll.png", "Skin/CallRecordReceived.png", "Skin/callRecordDialed.png",
     "Skin/callRecordMissed_on.png", "Skin/settab_4_04.png"},
};

// The selector holds the button's object name, so the sheet does not spread to children with other
// names. Both placeholders are filled in one arg call, which leaves a percent sign inside the name
// alone.
QString buttonSheet(const QPushButton *button, const char *picture)
{
    return QStringLiteral("QPushButton#%1{background-image:url(%2);background-position:center;"
                          "background-color:transparent;background-repeat:repeat-n;}")
        .arg(button->objectName(), QLatin1String(picture));
}

// The owner deletes the action with itself; a menu that shows the action does not own it.
QAction *namedAction(const QString &text, const char *name, QObject *owner)
{
    auto *action = new QAction(text, owner);
    action->setObjectName(QLatin1String(name));
    return action;
}

// Null when the registry gives no main window or a form of another class; the row actions that
// need it then do nothing.
OvFormMain *mainWindow()
{
    return qobject_cast<OvFormMain *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::Main));
}

} // namespace

OvFormCallRecord::OvFormCallRecord(QWidget *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kCallRecordNameId));
    // Read once at construction: a change of the switch counts from the next page built.
    m_MenuAnimation = animationSwitch(QStringLiteral("EnableMenuAnimation"));
}

OvFormCallRecord::~OvFormCallRecord()
{
    // The model belongs to the voice read-bean and outlives the page.
    if (m_pTable)
        m_pTable->setModel(nullptr);
}

// Looked up afresh for each call instead of kept. The result is null when the service is missing
// or is not a voice service, so callers test it before use.
OvServiceVoiceInterface *OvFormCallRecord::getServiceVoice() const
{
    return dynamic_cast<OvServiceVoiceInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceVoice));
}

void OvFormCallRecord::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormCallRecord"), QStringLiteral("OvFormCallRecord::GenerateFormCtrl  load ui file failed"));
}

// Must run before bindCtrlSlot, which connects the menu actions and the toolbar made here without
// a null test. For a widget the ui file lacks, the connections are skipped there.
void OvFormCallRecord::bindFormCtrlToWidget()
{
    m_pButtonAll = child<QPushButton>("pushButtonDisAll");
    m_pButtonReceived = child<QPushButton>("pushButtonReceived");
    m_pButtonDialed = child<QPushButton>("pushButtonDialed");
    m_pButtonMissed = child<QPushButton>("pushButtonMissed");
    m_pTabBackground = child<QWidget>("widgetLeftSide");
    m_pButtonMenu = child<QPushButton>("pushButtonMenu");
    m_pButtonDelSelected = child<QPushButton>("pushButtonDelSelected");
    m_pButtonBack = child<QPushButton>("pushButtonBack");
    m_pCheckSelectAll = child<QCheckBox>("checkBoxSelected");
    m_pTable = child<QTableView>("tableViewCallHistory");
    createButtonToolMenu();
    m_pToolbar = new OvFormToolbar(this, OvForms::kToolbarNameId);
    OvSubPages::buildIn(m_pTable, m_pToolbar);
    // Stays hidden until the mouse enters a row, as it has no row to act on before
    // slotTableViewEntered gives it one.
    m_pToolbar->hide();
}

// The menu hangs on its button, or on the page when there is no such button, so it has an owner
// either way. The actions belong to the page in both cases.
void OvFormCallRecord::createButtonToolMenu()
{
    m_pToolMenu = new QMenu(m_pButtonMenu ? static_cast<QWidget *>(m_pButtonMenu) : this);
    m_pMenuDial = namedAction(QStringLiteral("Dialed Call"), "callRecordMenuDial", this);
    m_pMenuSms = namedAction(QStringLiteral("Send Message"), "callRecordMenuSms", this);
    m_pMenuSeparator = new QAction(this);
    m_pMenuSeparator->setSeparator(true);
    m_pMenuSave = namedAction(QStringLiteral("Save PhoneNumber"), "callRecordMenuSave", this);
    m_pMenuDelete = namedAction(QStringLiteral("Delete Record"), "callRecordMenuDelete", this);
    m_pToolMenu->addActions({m_pMenuDial, m_pMenuSms, m_pMenuSeparator, m_pMenuSave, m_pMenuDelete});
}

// Connects what bindFormCtrlToWidget made and creates the right-click actions on the way.
// initFormCtrl puts those on the table, so it has to come later.
void OvFormCallRecord::bindCtrlSlot()
{
    // Leaves out a missing button, since connecting a null sender would only log a warning.
    const auto onClick = [this](QPushButton *button, void (OvFormCallRecord::*slot)()) {
        if (button)
            connect(button, &QPushButton::clicked, this, slot);
    };
    onClick(m_pButtonAll, &OvFormCallRecord::slotDisplayAllCall);
    onClick(m_pButtonReceived, &OvFormCallRecord::slotDisplayReceiveCall);
    onClick(m_pButtonDialed, &OvFormCallRecord::slotDisplayDialedCall);
    onClick(m_pButtonMissed, &OvFormCallRecord::slotDisplayMissCall);
    onClick(m_pButtonDelSelected, &OvFormCallRecord::slotRightMenuDeleteRecord);
    // clicked, unlike toggled, is not sent for setChecked, so bringing the box in line with the
    // rows from code does not in turn check or clear all of them.
    if (m_pCheckSelectAll)
        connect(m_pCheckSelectAll, &QCheckBox::clicked, this, &OvFormCallRecord::slotSelectAllAction);
    onClick(m_pButtonBack, &OvFormCallRecord::slotDisplayVoiceCall);
    onClick(m_pButtonMenu, &OvFormCallRecord::slotShowButtonToolMenu);
    connect(m_pMenuDial, &QAction::triggered, this, &OvFormCallRecord::slotRightMenuDial);
    connect(m_pMenuSms, &QAction::triggered, this, &OvFormCallRecord::slotRightMenuSendMessage);
    connect(m_pMenuSave, &QAction::triggered, this, &OvFormCallRecord::slotRightMenuSavePhoneNumber);
    connect(m_pMenuDelete, &QAction::triggered, this, &OvFormCallRecord::slotRightMenuDeleteRecord);
    connect(m_pToolbar, &OvFormToolbar::signalToolbarItemAction, this, &OvFormCallRecord::slotCallRecordToolbarAction);
    if (m_pTable) {
        connect(m_pTable, &QTableView::entered, this, &OvFormCallRecord::slotTableViewEntered);
        connect(m_pTable, &QTableView::clicked, this, &OvFormCallRecord::slotChangeCheckState);
    }
    createTableViewRightMenuItems();
    bindTableViewRightMenuItemsSlot();
    if (m_pTable)
        connect(m_pTable, &QTableView::doubleClicked, this, &OvFormCallRecord::slotCallRecordDoubleClicked);
}

void OvFormCallRecord::bindServiceSignal()
{
    // A call's row reaches the log a moment after the call ended: a history on screen
    // then shows it.
    if (OvServiceVoiceBeanForUiRead *voice = getVoiceReadBean())
        connect(voice, &OvServiceVoiceBeanForUiRead::signalCallLogChanged, this, [this] {
            // A hidden page skips the reload, as the call module reloads it when showing it.
            // Loading anyway could also clear the unread missed-call count while nobody sees the
            // list.
            if (isVisible())
                loadRecordInfoByCurRecordType();
        });
}

// A second set beside the tool menu's actions. Entries of the same kind lead to the same slots,
// but they are separate objects, so setTableRightMenuStates has to switch both sets.
void OvFormCallRecord::createTableViewRightMenuItems()
{
    m_pRightView = namedAction(QStringLiteral("View"), "callRecordRightView", this);
    m_pRightDelete = namedAction(QStringLiteral("Delete Record"), "callRecordRightDelete", this);
    m_pRightDial = namedAction(QStringLiteral("Dialed Call"), "callRecordRightDial", this);
    m_pRightSms = namedAction(QStringLiteral("Send Message"), "callRecordRightSms", this);
    m_pRightSave = namedAction(QStringLiteral("Save PhoneNumber"), "callRecordRightSave", this);
    m_pRightSeparator = new QAction(this);
}

void OvFormCallRecord::bindTableViewRightMenuItemsSlot()
{
    connect(m_pRightView, &QAction::triggered, this, &OvFormCallRecord::slotRightMenuView);
    connect(m_pRightDial, &QAction::triggered, this, &OvFormCallRecord::slotRightMenuDial);
    connect(m_pRightSms, &QAction::triggered, this, &OvFormCallRecord::slotRightMenuSendMessage);
    connect(m_pRightSave, &QAction::triggered, this, &OvFormCallRecord::slotRightMenuSavePhoneNumber);
    connect(m_pRightDelete, &QAction::triggered, this, &OvFormCallRecord::slotRightMenuDeleteRecord);
}

// Needs the actions from bindCtrlSlot and the toolbar from bindFormCtrlToWidget. The first load
// takes all calls, which matches the initial m_CurrentFilter of FilterAll.
void OvFormCallRecord::initFormCtrl()
{
    setCallRecordListAttr();
    initCallRecordToolbar();
    createTableViewRightMenu();
    for (QPushButton *button : {m_pButtonAll, m_pButtonReceived, m_pButtonDialed, m_pButtonMissed})
        setWidgetFocusPolicy(button, Qt::NoFocus);
    updateTableStatus();
    if (OvServiceVoiceInterface *voice = getServiceVoice())
        voice->processLoadAllRecords();
}

void OvFormCallRecord::setCallRecordListAttr()
{
    // Parented to the page because a view does not own its delegate.
    m_pDelegate = new OvFormCallRecordDelegate(this);
    if (!m_pTable)
        return;
    const OvServiceVoiceBeanForUiRead *bean = getVoiceReadBean();
    // The view does not own the model either; without a read-bean the table stays empty.
    m_pTable->setModel(bean ? bean->m_NumberListModel : nullptr);
    m_pTable->setItemDelegate(m_pDelegate);
    m_pTable->horizontalHeader()->hide();
    m_pTable->verticalHeader()->hide();
    m_pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_pTable->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_pTable->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The view keeps no selection of its own: what is chosen is the check flag in the model, which
    // the delegate paints as band and box.
    m_pTable->setSelectionMode(QAbstractItemView::NoSelection);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Makes a right click show the table's own actions, the ones createTableViewRightMenu adds.
    m_pTable->setContextMenuPolicy(Qt::ActionsContextMenu);
    // eventFilter depends on this to see the mouse leave the table.
    installCtrlToEventFilter(m_pTable, true);
}

// Pictures and tooltips share one order, dial, SMS, save, delete, and slotCallRecordToolbarAction
// switches on that position: item 0 dials, item 3 deletes. Moving an item means changing each list
// and the switch.
void OvFormCallRecord::initCallRecordToolbar()
{
    m_pToolbar->SetItemNumber(4);
    m_pToolbar->SetToolItemPic({QStringLiteral("Skin/call_Enable.png"), QStringLiteral("Skin/message_sms_Enable.png"),
                                QStringLiteral("Skin/icon_message_contacts_Enable.png"),
                                QStringLiteral("Skin/icon_message_delete_Enable.png")},
                               {QStringLiteral("Skin/call_Hover.png"), QStringLiteral("Skin/message_sms_Hover.png"),
                                QStringLiteral("Skin/icon_message_contacts_Hover.png"),
                                QStringLiteral("Skin/icon_message_delete_Hover.png")});
    m_pToolbar->SetItemTooltip({QStringLiteral("Dialed Call"), QStringLiteral("Send Message"),
                                QStringLiteral("Save PhoneNumber"), QStringLiteral("Delete Record")});
}

void OvFormCallRecord::createTableViewRightMenu()
{
    m_pRightSeparator->setSeparator(true);
    if (m_pTable)
        m_pTable->addActions({m_pRightView, m_pRightSeparator, m_pRightDial, m_pRightSms, m_pRightSave, m_pRightDelete});
}

void OvFormCallRecord::translateFormCtrl()
{
    // Fixed English texts, apart from the back button.
    const struct {
        QPushButton *button;
        const char *tip;
    } filters[] = {{m_pButtonAll, "All Call"},
                   {m_pButtonReceived, "Received Call"},
                   {m_pButtonDialed, "Dialed Call"},
                   {m_pButtonMissed, "Missed Call"}};
    for (const auto &f : filters) {
        SetButtonToolTip(f.button, QLatin1String(f.tip));
        // The button shows its picture alone, so a text from the ui file is taken away and the
        // tooltip names the filter.
        SetButtonText(f.button, QString());
    }
    SetButtonText(m_pButtonBack, GetWording(QStringLiteral("CallRecordForm_pushButtonBack_Str")));
}

// Restyles the whole row of buttons rather than the two that change, so it need not know which
// filter was shown before.
void OvFormCallRecord::styleFilterButtons(Filter shown)
{
    const FilterLook &look = kLooks[shown];
    const struct {
        QPushButton *button;
        const char *picture;
    } buttons[] = {{m_pButtonAll, look.all},
                   {m_pButtonReceived, look.received},
                   {m_pButtonDialed, look.dialed},
                   {m_pButtonMissed, look.missed}};
    for (const auto &b : buttons)
        if (b.button)
            b.button->setStyleSheet(buttonSheet(b.button, b.picture));
    if (m_pTabBackground)
        m_pTabBackground->setStyleSheet(
            QStringLiteral("QWidget#widgetLeftSide{border-image:url(%1);}").arg(QLatin1String(look.strip)));
}

// Only has the service refill the shared model; the callers then refresh the select-all box and
// the table.
void OvFormCallRecord::loadFilter(Filter filter)
{
    OvServiceVoiceInterface *voice = getServiceVoice();
    if (voice) {
        switch (filter) {
        case FilterAll: voice->processLoadAllRecords(); break;
        case FilterReceived: voice->processLoadAllRecordsByCallType(CALL_RECORD_RECEIVED); break;
        case FilterDialed: voice->processLoadAllRecordsByCallType(CALL_RECORD_DIALLED); break;
        case FilterMissed: voice->processLoadAllRecordsByCallType(CALL_RECORD_MISSED); break;
        }
    }
    // Set even without a service, because reloads and deletes go by it.
    m_CurrentFilter = filter;
}

void OvFormCallRecord::slotDisplayAllCall()
{
    styleFilterButtons(FilterAll);
    loadFilter(FilterAll);
    // A load clears every check flag: the box, the delete button and the menus follow.
    setCheckBoxSelectedState();
    updateTableStatus();
}

void OvFormCallRecord::slotDisplayReceiveCall()
{
    styleFilterButtons(FilterReceived);
    loadFilter(FilterReceived);
    setCheckBoxSelectedState();
    updateTableStatus();
}

void OvFormCallRecord::slotDisplayDialedCall()
{
    styleFilterButtons(FilterDialed);
    loadFilter(FilterDialed);
    setCheckBoxSelectedState();
    updateTableStatus();
}

void OvFormCallRecord::slotDisplayMissCall()
{
    styleFilterButtons(FilterMissed);
    loadFilter(FilterMissed);
    // The missed calls are now on screen, so they no longer count as unread.
    if (OvServiceVoiceInterface *voice = getServiceVoice())
        voice->processResetUnreadMissedCallCount();
    setCheckBoxSelectedState();
    updateTableStatus();
}

// Takes the steps of a filter button without restyling, as the filter stays the same. A value
// outside FilterAll to FilterMissed is turned away before the int is cast to Filter.
void OvFormCallRecord::loadRecordInfoByCurRecordType()
{
    if (m_CurrentFilter < FilterAll || m_CurrentFilter > FilterMissed)
        return;
    loadFilter(Filter(m_CurrentFilter));
    // Both of these lists contain the missed calls, so showing either means they were seen; the
    // received and dialled lists leave the count alone.
    if (m_CurrentFilter == FilterAll || m_CurrentFilter == FilterMissed)
        if (OvServiceVoiceInterface *voice = getServiceVoice())
            voice->processResetUnreadMissedCallCount();
    setCheckBoxSelectedState();
    updateTableStatus();
}

void OvFormCallRecord::slotDisplayVoiceCall()
{
    // The slot is found by its name as text, so a rename in OvFormCallModule has to be repeated
    // here without help from the compiler. The same goes for the other OvCallFormSlot calls.
    OvCallFormSlot(OvForms::CallModule, "slotToVoiceCall");
}

void OvFormCallRecord::slotShowButtonToolMenu()
{
    if (!m_pToolMenu || !m_pButtonMenu)
        return;
    // Places the menu under the button with one pixel of overlap: for a button 30 pixels high it
    // starts at y 29.
    m_pToolMenu->move(m_pButtonMenu->mapToGlobal(QPoint(0, m_pButtonMenu->height() - 1)));
    // Shown without exec, so the code goes on at once and the zoom works on a menu already
    // visible.
    m_pToolMenu->setVisible(true);
    if (m_MenuAnimation)
        menuZoom(m_pToolMenu);
}

// The record sits in column 0 as one map, so an index of another column leads to the same data. An
// invalid index gives an empty map, and the texts read from it are then empty.
QVariantMap OvFormCallRecord::rowMap(const QModelIndex &index) const
{
    if (!index.isValid() || !index.model())
        return {};
    return index.model()->index(index.row(), 0).data(Qt::DisplayRole).toMap();
}

void OvFormCallRecord::slotDialedCall(const QModelIndex &index)
{
    const QString number = rowMap(index).value(OvVoiceKey::Number).toString();
    OvCallFormSlot(OvForms::CallModule, "slotCreateVoiceCallButtonClicked", Q_ARG(QString, number));
}

void OvFormCallRecord::slotSendMessage(const QModelIndex &index)
{
    if (OvFormMain *main = mainWindow())
        main->slotNewSmsButtonClicked(rowMap(index).value(OvVoiceKey::Number).toString());
}

void OvFormCallRecord::slotSavePhoneNumber(const QModelIndex &index)
{
    if (OvFormMain *main = mainWindow())
        main->slotSmsSaveButtonClicked(rowMap(index).value(OvVoiceKey::Number).toString());
}

void OvFormCallRecord::slotViewRecordDetail(const QModelIndex &index)
{
    const QVariantMap map = rowMap(index);
    // Name first, then number, as slotToRecordDetailView takes them: both are strings, so a swap
    // would not be noticed by the call.
    OvCallFormSlot(OvForms::CallModule, "slotToRecordDetailView", Q_ARG(QString, map.value(OvVoiceKey::Name).toString()),
                   Q_ARG(QString, map.value(OvVoiceKey::Number).toString()));
}

void OvFormCallRecord::slotCallRecordDoubleClicked(const QModelIndex &index)
{
    slotViewRecordDetail(index);
}

bool OvFormCallRecord::confirmDelete()
{
    return OvFormMessageBox::Warning(kDeleteQuestion, OvMsgBoxAll, OvMsgBoxWordingForm, OvForms::MessageBox) ==
           OvFormMessageBox::ResultAccepted;
}

// A row stands for a number, not for one call, so this removes all of the number's calls under the
// current filter: from the missed list only its missed calls go and its received ones stay in the
// log. The caller has to reload afterwards.
void OvFormCallRecord::deleteOneCallRecord(QVariantMap map)
{
    OvServiceVoiceInterface *voice = getServiceVoice();
    if (!voice)
        return;
    const QString number = map.value(OvVoiceKey::Number).toString();
    // Filter values are not call-record types, hence the mapping to the CALL_RECORD constants case
    // by case.
    switch (m_CurrentFilter) {
    case FilterAll: voice->processDeleteOneNumberRecords(number); break;
    case FilterReceived: voice->processDeleteOneNumberRecordsByCallType(number, CALL_RECORD_RECEIVED); break;
    case FilterDialed: voice->processDeleteOneNumberRecordsByCallType(number, CALL_RECORD_DIALLED); break;
    case FilterMissed: voice->processDeleteOneNumberRecordsByCallType(number, CALL_RECORD_MISSED); break;
    default: break;
    }
}

void OvFormCallRecord::slotDeleteRecord(const QModelIndex &index)
{
    // The row's map is read before the question: a reload while it shows moves rows.
    const QVariantMap map = rowMap(index);
    if (!confirmDelete())
        return;
    deleteOneCallRecord(map);
    loadRecordInfoByCurRecordType();
    m_pToolbar->hide();
}

void OvFormCallRecord::slotRightMenuDeleteRecord()
{
    if (!confirmDelete())
        return;
    // Collected after the answer: a reload while the question shows could leave indexes taken
    // earlier pointing at other rows.
    const QModelIndexList checked = getSelectedModelIndexList();
    // From the last row up, so that a row removed during the loop would not shift those still to
    // come.
    for (auto it = checked.crbegin(); it != checked.crend(); ++it)
        deleteOneCallRecord(rowMap(*it));
    loadRecordInfoByCurRecordType();
}

void OvFormCallRecord::slotCallRecordToolbarAction(ToolbarItem flag, const QModelIndex &index)
{
    switch (flag) {
    case 0:
        // The call is made only when askToCall returns true. The menus' dial entries go to
        // slotDialedCall directly.
        if (OvFormMain *main = mainWindow(); main && main->askToCall(rowMap(index).value(OvVoiceKey::Number).toString()))
            slotDialedCall(index);
        break;
    case 1: slotSendMessage(index); break;
    case 2: slotSavePhoneNumber(index); break;
    case 3: slotDeleteRecord(index); break;
    default: break;
    }
    // Hidden after each item, since the row it was placed on may have moved or gone.
    m_pToolbar->hide();
}

// Once a row is checked the toolbar stays away: the menus then act on the checked rows, not on the
// one under the mouse.
void OvFormCallRecord::slotTableViewEntered(const QModelIndex &index)
{
    if (!m_pTable || !getSelectedModelIndexList().isEmpty())
        return;
    m_pToolbar->hide();
    // At the row's end, left of its check box, clear of the row's middle.
    m_pToolbar->placeAtRowEnd(m_pTable, index, 3, 34);
    // Ties the toolbar to this row: slotCallRecordToolbarAction works from an index, not from the
    // mouse position.
    m_pToolbar->SetModelIndex(index);
    m_pToolbar->show();
}

bool OvFormCallRecord::eventFilter(QObject *object, QEvent *event)
{
    if (m_pTable && object == m_pTable && event->type() == QEvent::Leave) {
        dealWithMouseLeave();
        // The Leave event ends here and does not reach the table itself.
        return true;
    }
    return OvFormBase::eventFilter(object, event);
}

void OvFormCallRecord::dealWithMouseLeave()
{
    // Over the toolbar (a child of the list) the mouse is still inside the list.
    if (m_pTable && !m_pTable->rect().contains(m_pTable->mapFromGlobal(QCursor::pos())))
        m_pToolbar->hide();
}

// Uses the mouse position at the moment of the call, so the answer is meaningful only while a
// click is being handled.
bool OvFormCallRecord::isInCheckRect(const QModelIndex &index) const
{
    return OvCallRecordChecks::isInCheckRect(m_pTable, index, QCursor::pos());
}

void OvFormCallRecord::changeOneItemCheckState(const QModelIndex &index)
{
    OvCallRecordChecks::toggle(m_pTable, index);
}

// A click outside the box changes nothing. Otherwise the flag is toggled first, because the
// select-all box, the delete button and the menus are all worked out from the flags.
void OvFormCallRecord::slotChangeCheckState(const QModelIndex &index)
{
    if (!isInCheckRect(index))
        return;
    changeOneItemCheckState(index);
    setCheckBoxSelectedState();
    updateTableStatus();
    // The first check takes the toolbar away; after the last one is cleared it returns with the
    // next row entered.
    if (!getSelectedModelIndexList().isEmpty())
        m_pToolbar->hide();
}

// The select-all box is not refreshed here, as the user's click has already set it.
void OvFormCallRecord::slotSelectAllAction(bool checked)
{
    m_pToolbar->hide();
    OvCallRecordChecks::setAll(m_pTable, checked);
    updateTableStatus();
}

int OvFormCallRecord::getCurrentModelRowCount() const
{
    return OvCallRecordChecks::rowCount(m_pTable);
}

QModelIndexList OvFormCallRecord::getSelectedModelIndexList() const
{
    return OvCallRecordChecks::checkedRows(m_pTable);
}

void OvFormCallRecord::setCheckBoxSelectedState()
{
    OvCallRecordChecks::refreshSelectAll(m_pTable, m_pCheckSelectAll);
}

void OvFormCallRecord::setEnabledStatus(bool enabled)
{
    SetCtrlEnabled(m_pButtonDelSelected, enabled);
}

// To be called after a change of rows or check flags. The reset clears the view's own state and
// has it read the model again; the flags are in the model and survive, so the checked rows can be
// counted right after it.
void OvFormCallRecord::updateTableStatus()
{
    if (m_pTable)
        m_pTable->reset();
    setEnabledStatus(!getSelectedModelIndexList().isEmpty());
    setTableRightMenuStates();
}

void OvFormCallRecord::setTableRightMenuStates()
{
    // With one row checked all entries are enabled; with three only the two delete entries are,
    // since view, dial, SMS and save work on a single number; with none checked all are disabled.
    const qsizetype checked = getSelectedModelIndexList().size();
    const bool single = checked == 1;
    for (QAction *action : {m_pRightView, m_pRightDial, m_pRightSms, m_pRightSave, m_pMenuDial, m_pMenuSms, m_pMenuSave})
        setActionEnable(action, single);
    setActionEnable(m_pRightDelete, checked > 0);
    setActionEnable(m_pMenuDelete, checked > 0);
}

// The entry is enabled for exactly one checked row, so the first is the only one. The list can
// still be empty when a reload cleared the flags while the menu was open. The next three slots
// follow the same pattern.
void OvFormCallRecord::slotRightMenuView()
{
    const QModelIndexList checked = getSelectedModelIndexList();
    if (!checked.isEmpty())
        slotViewRecordDetail(checked.first());
}

void OvFormCallRecord::slotRightMenuDial()
{
    const QModelIndexList checked = getSelectedModelIndexList();
    if (!checked.isEmpty())
        slotDialedCall(checked.first());
}

void OvFormCallRecord::slotRightMenuSendMessage()
{
    const QModelIndexList checked = getSelectedModelIndexList();
    if (!checked.isEmpty())
        slotSendMessage(checked.first());
}

void OvFormCallRecord::slotRightMenuSavePhoneNumber()
{
    const QModelIndexList checked = getSelectedModelIndexList();
    if (!checked.isEmpty())
        slotSavePhoneNumber(checked.first());
}

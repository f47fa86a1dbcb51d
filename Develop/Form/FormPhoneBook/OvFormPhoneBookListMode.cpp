/*
 * Builds the contact list page and routes its input to the class's slots. The view shows a model
 * held by the phonebook service's read-bean, so signals of that bean refresh the page, while
 * clicks, keys and menu picks go the other way. The row under the mouse reaches the hover toolbar
 * as a model index, which the toolbar's signal hands back to the page. The Action enum ties menu
 * texts, action objects and handlers together by index. Setup has a fixed order: widgets and
 * actions exist before they are connected, and the model is set before its selection model is
 * used.
 */
#include "OvFormPhoneBookListMode.h"

#include "OvConfigValue.h"
#include "OvFormPbPhotoDefault.h"
#include "OvGlobalEnv.h"
#include "OvPhoneBookListModeDelegate.h"
#include "OvRowsInSight.h"
#include "OvServiceManager.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServicePhonebookInterface.h"
#include "OvTopFormManager.h"

#include <QAction>
#include <QDir>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

namespace {

// Object-name id of "PhonebookListModeForm".
constexpr FormNameId kPhoneBookListModeNameId = 22;
// A row's height until it is measured: the portrait's.
constexpr int kRowHeightBeforeSizing = 48;

// One entry of the table menu: the English text its action is made with, and the id of the wording
// that replaces it in updatewordingListMode.
struct ActionText {
    const char *initial;
    const char *wordingId;
};
// In the order of OvFormPhoneBookListMode::Action.
constexpr ActionText kActionTexts[OvFormPhoneBookListMode::ActionCount] = {
    {"Edit", "FormPhonebook_TableMenuEditContact_Str"},
    {"New", "FormPhonebook_TableMenuNewContact_Str"},
    {"SMS", "FormPhonebook_TableMenuSMS_Str"},
    {"Select all", "FormPhonebook_TableMenuSelectAll_Str"},
    {"Unselect all", "FormPhonebook_TableMenuUndoSelectAll_Str"},
    {"Delete", "FormPhonebook_TableMenuDelete_Str"},
    {"Save as", "FormPhonebook_TableMenuSaveas_Str"},
    {"Import From File", "FormPhonebook_TableMenuImportRecord_Str"},
    {"Export To Outlook", "FormPhonebook_TableMenuExportToOutlook_Str"},
    {"Import From Outlook", "FormPhonebook_TableMenuImportFromOutlook_Str"},
    {"Capacity", "FormPhonebook_ShowCapacityAct_Str"},
    {"Copy to PC", "FormPhonebook_TableMenuCopyToPC_Str"},
    {"Copy to SIM", "FormPhonebook_TableMenuCopyToSIM_Str"},
};

} // namespace

// The delegate is made without a parent, and a view does not take over its delegate, so the
// destructor deletes it. The toolbar starts as a child of the form because the list view does not
// exist yet; initFormToolBarAttribute moves it there.
OvFormPhoneBookListMode::OvFormPhoneBookListMode(QWidget *parent)
    : OvFormBase(parent)
    , m_pRowDelegate(new OvPhoneBookListModeDelegate(nullptr))
    , m_pToolbar(new OvFormToolbar(this, OvForms::kToolbarNameId))
{
    setObjectName(OvTopFormManager::GetFormObjName(kPhoneBookListModeNameId));
    // The cast gives null when that form is absent or of another type; the portrait path then
    // stays empty.
    if (auto *portraits =
            qobject_cast<OvFormPbPhotoDefault *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::PbPhotoDefault)))
        m_DefaultPortraitPath = portraits->GetDefaultRecordPhotoPath();
}

OvFormPhoneBookListMode::~OvFormPhoneBookListMode()
{
    delete m_pRowDelegate;
}

OvServiceBase *OvFormPhoneBookListMode::getServicePhoneBook()
{
    return OvServiceManager::GetInstance()->GetServiceModule(ServicePhoneBook);
}

OvServicePhonebookInterface *OvFormPhoneBookListMode::getServicePhoneBookInterface()
{
    // Gives null both when the service is absent and when it does not implement the interface, so
    // callers have to check the result.
    return dynamic_cast<OvServicePhonebookInterface *>(getServicePhoneBook());
}

int OvFormPhoneBookListMode::getDefaultGroupId() const
{
    // Without a read-bean the answer is -1, which stands for no default group.
    const OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    return bean ? bean->m_DefaultGroupId : -1;
}

// ---------------------------------------------------------------- building

void OvFormPhoneBookListMode::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormPhoneBookListMode"),
                       QStringLiteral("OvFormPhoneBookListMode::GenerateFormCtrl load ui file failed"));
}

void OvFormPhoneBookListMode::bindFormCtrlToWidget()
{
    m_pListView = child<QTableView>("tableViewPhonebookListMode");
    m_pButtonChangeMode = child<QPushButton>("pushButtonChangeListMode");
    m_pLineEditSearch = child<QLineEdit>("lineEditSearchListMode");
    // The actions have to exist before bindCtrlSlot connects them and before updatewordingListMode
    // sets their texts.
    creatTableMenuAction();
}

void OvFormPhoneBookListMode::creatTableMenuAction()
{
    // Slot i takes entry i of kActionTexts, so a new action needs its enum value, its text and its
    // handler at the same position. The form is the parent of the actions and deletes them.
    for (int i = 0; i < ActionCount; ++i)
        m_pActions[i] = new QAction(QString::fromLatin1(kActionTexts[i].initial), this);
    // These are plain actions at first; assembleTableMenuAction turns them into separators.
    for (QAction *&separator : m_pSeparators)
        separator = new QAction(this);
}

void OvFormPhoneBookListMode::bindCtrlSlot()
{
    using F = OvFormPhoneBookListMode;
    bindFormToolBarSignal();
    if (m_pListView) {
        // A double click also emits clicked for its first press and release, so slotSelectRows has
        // run by the time slotDbClickedToView is called.
        connect(m_pListView, &QTableView::clicked, this, &F::slotSelectRows);
        // This signal comes only while the viewport tracks the mouse, which
        // setRecordListTableViewModel turns on.
        connect(m_pListView, &QTableView::entered, this, &F::slotRecordListTableViewEntered);
        connect(m_pListView, &QTableView::doubleClicked, this, &F::slotDbClickedToView);
    }
    // textChanged fires at each keystroke and also when code changes the text, so clearing the
    // field from code runs the search again.
    if (m_pLineEditSearch)
        connect(m_pLineEditSearch, &QLineEdit::textChanged, this, &F::slotSearchButtonClicked);
    if (m_pButtonChangeMode)
        connect(m_pButtonChangeMode, &QPushButton::clicked, this, &F::slotChangeModeButtonClicked);
    bindTableMenuAction();
}

void OvFormPhoneBookListMode::bindFormToolBarSignal()
{
    connect(m_pToolbar, &OvFormToolbar::signalToolbarItemAction, this,
            &OvFormPhoneBookListMode::slotDealWithRecordListAction);
}

void OvFormPhoneBookListMode::bindTableMenuAction()
{
    using F = OvFormPhoneBookListMode;
    // Handlers stand in the order of Action, not in the order the menu shows: index 10,
    // ActCapacity, is slotToContactCapacity, though that entry comes last in the menu. A swapped
    // pair would still compile. The slots are virtual, so an override in a derived class is the
    // one called.
    void (F::*const handlers[ActionCount])() = {
        &F::slotEditButtonClicked,     &F::slotToCreateContacts,          &F::slotSMSButtonClicked,
        &F::slotSelectAllContactRecord, &F::slotUndoSelestAllContactRecord, &F::slotDeleteClicked,
        &F::slotSaveasButtonClicked,   &F::slotImportFromFileClicked,     &F::slotExportToOutLookClicked,
        &F::slotImportFromOutLookClicked, &F::slotToContactCapacity,      &F::slotCopyContactsToPc,
        &F::slotCopyContactsToSim};
    for (int i = 0; i < ActionCount; ++i)
        connect(m_pActions[i], &QAction::triggered, this, handlers[i]);
}

void OvFormPhoneBookListMode::bindServiceSignal()
{
    using Bean = OvServicePhoneBookBeanForUiRead;
    Bean *bean = getPhoneBookReadBean();
    // With no read-bean the page gets no store signals at all, and setRecordListTableViewModel
    // sets no model either.
    if (!bean)
        return;
    connect(bean, &Bean::signalRecordCountChanged, this, &OvFormPhoneBookListMode::slotResetRecordListMode);
    connect(bean, &Bean::signalProgressStart, this, &OvFormPhoneBookListMode::slotProgressStarted);
    connect(bean, &Bean::signalSimStatusReady, this, &OvFormPhoneBookListMode::slotPhonebookReady);
    connect(bean, &Bean::signalPasteFinished, this, &OvFormPhoneBookListMode::slotPasteFinished);
}

void OvFormPhoneBookListMode::initFormCtrl()
{
    // The model comes first: a view has no selection model until a model is set, and
    // bindSelectionModelSignal would then connect nothing.
    setRecordListTableViewModel();
    assembleTableMenuAction();
    bindSelectionModelSignal();
    initFormToolBarAttribute();
    setLimitChar(m_pLineEditSearch, INPUT_CHECK_CONTACT_NAME);
    // The list shows what the stores hold from the start: read now when shown
    // already, else when first shown.
    reloadList();
}

void OvFormPhoneBookListMode::showEvent(QShowEvent *event)
{
    OvFormBase::showEvent(event);
    // The flag starts as true, so a page that has never loaded its list does so when first shown.
    if (m_ListStale)
        reloadList();
}

void OvFormPhoneBookListMode::resizeRowsToContents()
{
    OvRowsInSight::resize(m_pListView);
}

void OvFormPhoneBookListMode::resizeEvent(QResizeEvent *event)
{
    OvFormBase::resizeEvent(event);
    // A larger page brings rows into sight that have not been measured yet.
    resizeRowsToContents();
}

void OvFormPhoneBookListMode::setRecordListTableViewModel()
{
    OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    if (!m_pListView || !bean)
        return;
    // The model is a member of the bean and the view only points to it, so the bean has to outlive
    // its use here.
    m_pListView->setModel(&bean->m_ListContactsModel);
    m_pListView->setItemDelegate(m_pRowDelegate);
    m_pListView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Clicks and keys select nothing in this mode, so the selection signal connected in
    // bindSelectionModelSignal does not come from the user's clicks here.
    m_pListView->setSelectionMode(QAbstractItemView::NoSelection);
    m_pListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pListView->verticalHeader()->setDefaultSectionSize(kRowHeightBeforeSizing);
    // Only rows in sight are measured, so each scroll step has to measure those that have just
    // appeared.
    connect(m_pListView->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &OvFormPhoneBookListMode::resizeRowsToContents);
    resizeRowsToContents();
    installCtrlToEventFilter(m_pListView, true);
    // Without tracking, the mouse would report moves only with a button held, and the toolbar
    // would not follow a plain hover.
    m_pListView->viewport()->setMouseTracking(true);
    // A right click shows the view's own actions as the menu, in the order assembleTableMenuAction
    // adds them.
    m_pListView->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void OvFormPhoneBookListMode::bindSelectionModelSignal()
{
    // Setting another model gives the view a new selection model, so this connection would have to
    // be made again. The slot takes only the newly selected part; the signal's deselected part is
    // dropped.
    if (m_pListView && m_pListView->selectionModel())
        connect(m_pListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &OvFormPhoneBookListMode::slotUpdateTableMenuStatus);
}

void OvFormPhoneBookListMode::assembleTableMenuAction()
{
    if (!m_pListView)
        return;
    for (QAction *separator : m_pSeparators)
        separator->setSeparator(true);
    // This list alone decides the order of the menu; the enum's order does not matter here.
    // Actions left out still exist and keep their connections, they are just not offered.
    QList<QAction *> menu{m_pActions[ActEdit], m_pSeparators[0], m_pActions[ActNew]};
    // The SMS entry appears only when the setting reads exactly "enabled"; with the empty default
    // it is left out.
    if (getFormIconStatus(QStringLiteral("MainFunction"), QStringLiteral("MainFunc_Sms"), QStringLiteral("enabled")))
        menu << m_pActions[ActSms];
    menu << m_pSeparators[1] << m_pActions[ActSelectAll] << m_pActions[ActUndoSelectAll] << m_pActions[ActDelete]
         << m_pActions[ActCopyToPc] << m_pActions[ActCopyToSim] << m_pSeparators[2] << m_pActions[ActSaveas]
         << m_pActions[ActImport];
    // Both conditions have to hold, and the two Outlook entries come or go together.
    if (OvGlobalEnv::GetCurrentOS() == 0 && isNeedOutlookActionMenu())
        menu << m_pActions[ActExportOutlook] << m_pActions[ActImportOutlook];
    menu << m_pSeparators[3] << m_pActions[ActCapacity];
    m_pListView->addActions(menu);
}

bool OvFormPhoneBookListMode::getFormIconStatus(const QString &section, const QString &key, const QString &expected)
{
    return OvConfig::text({section, key}, QString()) == expected;
}

bool OvFormPhoneBookListMode::isNeedOutlookActionMenu()
{
    // The setting is a negative one: 0, also the default, keeps the Outlook entries, and any other
    // number removes them.
    return OvConfig::number({OvConfigSection::PhoneBook, QStringLiteral("isNotNeedOutlookActionMenu")}, 0) == 0;
}

void OvFormPhoneBookListMode::initFormToolBarAttribute()
{
    m_pToolbar->initFormUi();
    // The pictures of the skin in use, by absolute path: a style sheet's relative url
    // would follow the working directory.
    const QString folder = QDir::fromNativeSeparators(OvGlobalEnv::GetSkinAbsolutePath()) + QLatin1Char('/');
    // Pictures, hover pictures and tooltips are parallel lists in the order delete, edit, view;
    // reordering one means reordering all three.
    const QStringList normal{folder + "messagedeletenormal.png", folder + "contacteditnormal.png",
                             folder + "contactviewnormal.png"};
    const QStringList hover{folder + "messagedelehover.png", folder + "contactedithover.png",
                            folder + "contactviewhover.png"};
    m_pToolbar->SetItemNumber(3);
    m_pToolbar->SetToolItemPic(normal, hover);
    m_pToolbar->SetItemTooltip({GetWording(QStringLiteral("PhoneBook_Delete_Str")),
                                GetWording(QStringLiteral("PhoneBook_Edit_Str")),
                                GetWording(QStringLiteral("PhoneBook_View_Str"))});
    if (m_pListView) {
        // As a child of the list view the toolbar is placed in the view's coordinates, which
        // slotRecordListTableViewEntered relies on. It stays hidden until the mouse enters a row.
        m_pToolbar->setParent(m_pListView);
        m_pToolbar->hide();
    }
}

void OvFormPhoneBookListMode::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    updatewordingListMode();
}

void OvFormPhoneBookListMode::updatewordingListMode()
{
    for (int i = 0; i < ActionCount; ++i)
        setActionText(m_pActions[i], GetWording(QLatin1String(kActionTexts[i].wordingId)));
    SetButtonText(m_pButtonChangeMode, GetWording(QStringLiteral("FormPhonebook_pushButtonChangeModeClassic_Str")));
    if (m_pLineEditSearch)
        m_pLineEditSearch->setPlaceholderText(GetWording(QStringLiteral("PhonebookListModeForm_lineEditSearch_Tip")));
}

// ---------------------------------------------------------------- mouse and keys

bool OvFormPhoneBookListMode::eventFilter(QObject *watched, QEvent *event)
{
    // Only events of the view itself count here; those of its viewport are a different watched
    // object and pass on.
    if (m_pListView && watched == m_pListView) {
        if (event->type() == QEvent::Leave) {
            dealWithMouseLeave();
            // The view does not get its own Leave event, as the filter consumes it. A key press is
            // consumed only when makeShotCuts reports it as handled.
            return true;
        }
        if (event->type() == QEvent::KeyPress && makeShotCuts(static_cast<QKeyEvent *>(event)))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

void OvFormPhoneBookListMode::dealWithMouseLeave()
{
    if (!m_pListView)
        return;
    const QPoint at = m_pListView->mapFromGlobal(QCursor::pos());
    // A Leave can come while the pointer is still over the view's area, and the toolbar then
    // stays. For a view 800 wide and 600 high, (799, 599) keeps it and (800, 599) hides it.
    if (!QRect(0, 0, m_pListView->width(), m_pListView->height()).contains(at))
        m_pToolbar->hide();
}

void OvFormPhoneBookListMode::slotRecordListTableViewEntered(const QModelIndex &index)
{
    if (!m_pListView)
        return;
    m_pToolbar->hide();
    // The index is set before the toolbar is shown, so a press on it acts on the row now under the
    // mouse and not on the previous one.
    m_pToolbar->SetModelIndex(index);
    // The position follows scrolling, as both values are relative to the viewport. For row 3,
    // unscrolled and with rows 48 high, y is 3 * 48 + 5 = 149, and x in the first column is 0 +
    // 500.
    m_pToolbar->move(m_pListView->columnViewportPosition(index.column()) + 500,
                     m_pListView->rowViewportPosition(index.row()) + 5);
    m_pToolbar->show();
    slotSelectRows();
}

// The SIM message list (see the header).
#include "OvFormSmsSimList.h"

#include "FormMain/OvFormMain.h"
#include "FormSms/OvFormSms.h"
#include "FormSms/OvFormSmsRead.h"
#include "FormSms/OvSmsFormKit.h"
#include "FormSms/OvSmsRecordListDelegate.h"
#include "OvFormMessageBox.h"
#include "OvGlobalEnv.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvSmsFormServices.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace {
// Object-name id of "SmsSimListForm".
constexpr FormNameId kSmsSimListNameId = 12;
// Must agree with the pictures in initToolbarActions(), the tooltips in translateFormCtrl() and
// the cases in slotToolbarActions(): 0 deletes, 1 copies, 2 views.
constexpr int kSmsSimListToolbarItems = 3;
// The toolbar sits this far right of the row's start and below its top.
constexpr int kToolbarTop = 5;
// The context menu opens this far below the click.
constexpr int kMenuDrop = 40;

// A row's values come from the model as one map under the display role, keyed by digits written as
// strings. An invalid index gives an empty map, which the getters below turn into -1 or an empty
// string.
QMap<QString, QVariant> smsSimListRowMap(const QModelIndex &index)
{
    if (index.row() < 0 || index.column() < 0 || !index.model())
        return {};
    return index.data(Qt::DisplayRole).toMap();
}
} // namespace

// The delegate and the toolbar are created here, so the later build steps use them without a null
// test. The toolbar starts as a child of the form and moves to the table in initToolbarActions().
OvFormSmsSimList::OvFormSmsSimList(OvFormBase *parent)
    : OvFormBase(parent)
    , m_pDelegate(new OvSmsRecordListDelegate(this))
    , m_pToolbar(new OvFormToolbar(this, OvForms::kToolbarNameId))
{
    setObjectName(OvTopFormManager::GetFormObjName(kSmsSimListNameId));
}

// May be null, so each caller tests the result before using it.
OvServiceSmsInterface *OvFormSmsSimList::service() { return OvSmsForms::smsService(); }

// ---------------------------------------------------------------- row values

int OvFormSmsSimList::getIDCurrentIndex(const QModelIndex &index)
{
    const QMap<QString, QVariant> map = smsSimListRowMap(index);
    // -1 stands for "no row" and is what the toolbar actions test for. A filled map without key
    // "8" would give 0 instead, which passes as an id.
    return map.isEmpty() ? -1 : map.value(QStringLiteral("8")).toInt();
}

QString OvFormSmsSimList::getTimeCurrentIndex(const QModelIndex &index)
{
    const QMap<QString, QVariant> map = smsSimListRowMap(index);
    // The empty map is caught first so that no invalid date reaches the formatting.
    return map.isEmpty() ? QString() : OvGlobalEnv::getDateTimeStyleYMD(map.value(QStringLiteral("3")).toDateTime());
}

QString OvFormSmsSimList::getContentCurrentIndex(const QModelIndex &index)
{
    return smsSimListRowMap(index).value(QStringLiteral("5")).toString();
}

QString OvFormSmsSimList::getNumberCurrentIndex(const QModelIndex &index)
{
    return smsSimListRowMap(index).value(QStringLiteral("1")).toString();
}

QString OvFormSmsSimList::getNameCurrentIndex(const QModelIndex &index)
{
    const QString name = smsSimListRowMap(index).value(QStringLiteral("4")).toString();
    // A sender or receiver without a name is shown by number, so the heading of the read dialog is
    // not left blank.
    return name.isEmpty() ? getNumberCurrentIndex(index) : name;
}

QString OvFormSmsSimList::getSendOrReceiveStr(const QModelIndex &index)
{
    // Returns a wording id, not a text; the read dialog translates it. A true value under key "0"
    // selects the "To" wording, while false, a missing key or an invalid index selects "From".
    return smsSimListRowMap(index).value(QStringLiteral("0")).toBool() ? QStringLiteral("SmsSimListForm_To_Str")
                                                             : QStringLiteral("SmsSimListForm_From_Str");
}

QVector<int> OvFormSmsSimList::getSelectedIdList() const
{
    QVector<int> ids;
    if (!m_pTableSimChat || !m_pTableSimChat->selectionModel())
        return ids;
    // selectedRows() gives one index for each fully selected row, so an id is not repeated for
    // each column. The ids come in the selection's order, which need not be the order on screen.
    for (const QModelIndex &row : m_pTableSimChat->selectionModel()->selectedRows())
        ids << getIDCurrentIndex(row);
    return ids;
}

// ---------------------------------------------------------------- build steps

void OvFormSmsSimList::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormSmsSimList"),
                       QStringLiteral("OvFormSmsSimList::GenerateFormCtrl load ui file failed"));
}

void OvFormSmsSimList::bindFormCtrlToWidget()
{
    m_pTableSimChat = child<QTableView>("tableViewSimChat");
    m_pButtonBack = child<QPushButton>("pushButtonBack");
    m_pLabelTitle = child<QLabel>("labelSimTitle");
    // Has to follow the table lookup, because the menu takes the table as its parent.
    createTableSimListAction();
}

void OvFormSmsSimList::createTableSimListAction()
{
    // The cast gives both branches a common pointer type. Without a table the form itself becomes
    // the parent.
    m_pMenu = new QMenu(m_pTableSimChat ? static_cast<QWidget *>(m_pTableSimChat) : this);
    m_pMenu->setObjectName(QStringLiteral("menuSimList"));
    // The form owns the actions. The English texts passed in hold only until translateFormCtrl()
    // replaces them.
    auto make = [this](const char *name, const char *text) {
        auto *action = new QAction(QString::fromLatin1(text), this);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    m_pActionDel = make("actionDel", "Delete");
    m_pActionView = make("actionView", "View");
    m_pActionSave = make("actionSaveNumber", "Save");
    m_pActionCopy = make("actionCopy", "Copy");
}

void OvFormSmsSimList::assembleTableSimListAction()
{
    // A separate virtual step, so a derived class can put other entries in the menu while the
    // actions are still created in one place.
    m_pMenu->addActions({m_pActionDel, m_pActionView, m_pActionSave, m_pActionCopy});
}

void OvFormSmsSimList::bindCtrlSlot()
{
    if (m_pButtonBack)
        connect(m_pButtonBack, &QPushButton::clicked, this, [this] { slotBackToSmsChat(); });
    connect(m_pToolbar, &OvFormToolbar::signalToolbarItemAction, this,
            [this](ToolbarItem item, const QModelIndex &index) { slotToolbarActions(item, index); });
    if (m_pTableSimChat) {
        connect(m_pTableSimChat, &QTableView::doubleClicked, this, [this](const QModelIndex &i) { slotReadMessage(i); });
        // Qt emits entered() only while the view has mouse tracking on; the hover toolbar depends
        // on it.
        connect(m_pTableSimChat, &QTableView::entered, this, [this](const QModelIndex &i) { slotTableViewSimListEntered(i); });
        // clicked() arrives after the view has updated its selection, so the actions are set from
        // the new state.
        connect(m_pTableSimChat, &QTableView::clicked, this, [this] { slotSelectRows(); });
        connect(m_pTableSimChat, &QTableView::customContextMenuRequested, this,
                [this](const QPoint &pos) { slotContextMenuRequested(pos); });
    }
    connect(m_pActionDel, &QAction::triggered, this, [this] { slotDelAction(); });
    connect(m_pActionView, &QAction::triggered, this, [this] { slotViewAction(); });
    connect(m_pActionSave, &QAction::triggered, this, [this] { slotSaveNumberAction(); });
    connect(m_pActionCopy, &QAction::triggered, this, [this] { slotCopyAction(); });
}

void OvFormSmsSimList::bindServiceSignal()
{
    if (OvServiceSmsBeanForUiRead *bean = getSmsReadBean()) {
        connect(bean, &OvServiceSmsBeanForUiRead::signalProgressChanged, this, [this] { slotProgressValueChanged(); });
        connect(bean, &OvServiceSmsBeanForUiRead::signalSmsProgressFinished, this, [this] { slotOperationFinished(); });
        // Arrivals and deletions made elsewhere show in the open list.
        for (auto changed : {&OvServiceSmsBeanForUiRead::signalSmsRefreshCurrentBox,
                             &OvServiceSmsBeanForUiRead::signalSmsCountChanged})
            connect(bean, changed, this, [this] { slotRefreshShownList(); });
    }
}

void OvFormSmsSimList::slotRefreshShownList()
{
    // A list that is not open is loaded afresh by initSimChat() when it opens. While a delete or
    // copy waits for its result, the reload is left to slotOperationFinished(). m_Shown stays true
    // while a message is being read, since only slotBackToSmsChat() clears it.
    if (!m_Shown || !m_PendingResult.isEmpty())
        return;
    if (OvServiceSmsInterface *sms = service())
        sms->loadAllSmsSimList();
    // The reload may have changed the selection, so the actions are set again.
    slotSelectRows();
}

void OvFormSmsSimList::initFormCtrl()
{
    initToolbarActions();
    assembleTableSimListAction();
    slotSelectRows();
}

void OvFormSmsSimList::initToolbarActions()
{
    m_pToolbar->initFormUi();
    const QString skin = OvGlobalEnv::GetSkinAbsolutePath() + QLatin1Char('/');
    m_pToolbar->SetItemNumber(kSmsSimListToolbarItems);
    // Normal pictures first, hover pictures second, both in the order delete, copy, view. Changing
    // one order means changing the other, the tooltips and slotToolbarActions() too.
    m_pToolbar->SetToolItemPic({skin + "message_delete_Enable.png", skin + "messagecopynormal.png", skin + "messageviewnormal.png"},
                               {skin + "message_delete_Hover.png", skin + "messagecopyhover.png", skin + "messageviewhover.png"});
    m_pToolbar->SetItemTooltip(m_ToolTips);
    // As a child of the table the toolbar is positioned in the table's coordinates and moves with
    // it.
    if (m_pTableSimChat)
        m_pToolbar->setParent(m_pTableSimChat);
    m_pToolbar->hide();
}

void OvFormSmsSimList::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    m_ToolTips = {GetWording(QStringLiteral("SmsSimListForm_ActionDel_Str")),
                  GetWording(QStringLiteral("SmsSimListForm_ActionCopy_Str")),
                  GetWording(QStringLiteral("SmsSimListForm_ActionView_Str"))};
    // The tooltips are set here as well as in initToolbarActions(), so the toolbar has the right
    // texts whichever of the two runs last.
    m_pToolbar->SetItemTooltip(m_ToolTips);
    setActionText(m_pActionDel, GetWording(QStringLiteral("SmsSimListForm_ActionDel_Str")));
    setActionText(m_pActionView, GetWording(QStringLiteral("SmsSimListForm_ActionView_Str")));
    setActionText(m_pActionSave, GetWording(QStringLiteral("SmsSimListForm_ActionSave_Str")));
    setActionText(m_pActionCopy, GetWording(QStringLiteral("SmsSimListForm_ActionCopy_Str")));
    SetLabelText(m_pLabelTitle, GetWording(QStringLiteral("SmsSimListForm_labelTitle_Str")));
}

void OvFormSmsSimList::showEvent(QShowEvent *event)
{
    m_Shown = true;
    OvFormBase::showEvent(event);
}

void OvFormSmsSimList::initSimChat()
{
    if (OvServiceSmsInterface *sms = service())
        sms->loadAllSmsSimList();
    initTableViewSimList();
}

void OvFormSmsSimList::initTableViewSimList()
{
    OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    if (!m_pTableSimChat || !bean)
        return;
    // The model belongs to the bean and the view only refers to it. The table has no selection
    // model of its own data until this call, so slotSelectRows() comes at the end.
    m_pTableSimChat->setModel(&bean->m_SimListModel);
    // The view does not take ownership of the delegate; it belongs to this form.
    m_pTableSimChat->setItemDelegate(m_pDelegate);
    m_pTableSimChat->horizontalHeader()->hide();
    m_pTableSimChat->verticalHeader()->hide();
    m_pTableSimChat->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Row heights follow the delegate's size hints, so a longer message can get a taller card.
    m_pTableSimChat->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_pTableSimChat->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_pTableSimChat->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pTableSimChat->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Needed for eventFilter() to receive the table's Leave and KeyPress events.
    installCtrlToEventFilter(m_pTableSimChat, true);
    // Qt emits customContextMenuRequested() only under this policy, so without it the right-click
    // menu would not open.
    m_pTableSimChat->setContextMenuPolicy(Qt::CustomContextMenu);
    slotSelectRows();
}

// ---------------------------------------------------------------- selection, toolbar, menu

void OvFormSmsSimList::slotSelectRows()
{
    // Delete and Copy take one or more rows, View and Save exactly one. With two rows selected the
    // first pair is enabled and the second disabled; with none all four are disabled.
    const int count = int(getSelectedIdList().size());
    setActionEnable(m_pActionDel, count >= 1);
    setActionEnable(m_pActionCopy, count >= 1);
    setActionEnable(m_pActionView, count == 1);
    setActionEnable(m_pActionSave, count == 1);
}

void OvFormSmsSimList::slotTableViewSimListEntered(const QModelIndex &index)
{
    // Hidden first, so that an early return or a row that must not show the toolbar leaves it
    // hidden and not at the previous row.
    m_pToolbar->hide();
    m_pToolbar->SetModelIndex(index);
    if (!m_pTableSimChat)
        return;
    // At the row's end, clear of the row's middle where a click opens it.
    m_pToolbar->placeAtRowEnd(m_pTableSimChat, index, kToolbarTop, 34);
    // The toolbar acts on the hovered row alone, so it appears only when that cannot be confused
    // with the selection. With only id 7 selected it shows on row 7 but not on row 4; with 4 and 7
    // selected it shows on neither.
    const QVector<int> selected = getSelectedIdList();
    const bool show = selected.isEmpty() || (selected.size() == 1 && selected.first() == getIDCurrentIndex(index));
    if (!show)
        return;
    m_pToolbar->show();
    slotSelectRows();
}

bool OvFormSmsSimList::eventFilter(QObject *watched, QEvent *event)
{
    if (m_pTableSimChat && watched == m_pTableSimChat) {
        if (event->type() == QEvent::Leave) {
            // QCursor::pos() is in screen coordinates, so the table's rectangle is mapped to them
            // too. The toolbar lies inside the table, and a cursor resting on it must not hide it.
            const QRect area(m_pTableSimChat->mapToGlobal(QPoint(0, 0)), m_pTableSimChat->size());
            if (!area.contains(QCursor::pos()))
                m_pToolbar->hide();
            slotSelectRows();
            // The event stops here and the table itself does not get it.
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // The key follows the state of the menu's Delete action, which slotSelectRows() keeps:
            // with nothing selected the key press goes on to the base class.
            if (key->key() == Qt::Key_Delete && m_pActionDel && m_pActionDel->isEnabled()) {
                slotDelAction();
                return true;
            }
        }
    }
    return OvFormBase::eventFilter(watched, event);
}

void OvFormSmsSimList::slotContextMenuRequested(const QPoint &pos)
{
    // clicked() covers the left button only, so after a right click the actions have to be brought
    // up to date here before the menu opens.
    slotSelectRows();
    m_pMenu->move(mapToGlobal(pos) + QPoint(0, kMenuDrop));
    // show() returns at once, unlike exec(). The choice arrives later through the triggered()
    // connections made in bindCtrlSlot().
    m_pMenu->show();
}

void OvFormSmsSimList::slotToolbarActions(ToolbarItem item, const QModelIndex &index)
{
    // The numbers are positions in the toolbar, in the order its pictures were set. An unknown
    // position does nothing except hide the toolbar.
    switch (item) {
    case 0:
        slotToolbarDelAction(index);
        break;
    case 1:
        slotToolbarCopyAction(index);
        break;
    case 2:
        slotToolbarViewAction(index);
        break;
    default:
        break;
    }
    m_pToolbar->hide();
}

void OvFormSmsSimList::slotToolbarDelAction(const QModelIndex &index)
{
    // Works on the toolbar's row whatever is selected. An index that no longer leads to a row
    // gives -1 and nothing is asked or deleted.
    const int id = getIDCurrentIndex(index);
    if (id != -1)
        deleteIds({id});
}

void OvFormSmsSimList::slotToolbarCopyAction(const QModelIndex &index)
{
    const int id = getIDCurrentIndex(index);
    if (id != -1)
        copyIds({id});
}

void OvFormSmsSimList::slotToolbarViewAction(const QModelIndex &index)
{
    if (getIDCurrentIndex(index) != -1)
        slotReadMessage(index);
}

// ---------------------------------------------------------------- actions

void OvFormSmsSimList::slotBackToSmsChat()
{
    if (OvFormSms *page = OvSmsForms::smsPage())
        page->ShowSmsBox(OvForms::SmsChat);
    // From here on changes made elsewhere no longer reload this list, and only the final progress
    // value is still followed.
    m_Shown = false;
}

void OvFormSmsSimList::slotReadMessage(const QModelIndex &index)
{
    // The page switches to the read dialog first, then the dialog is initialised, and the message
    // is filled in last.
    if (OvFormSms *page = OvSmsForms::smsPage())
        page->ShowSmsBox(OvForms::SmsRead);
    auto *read = qobject_cast<OvFormSmsRead *>(GetFormManager()->GetOvForm(OvForms::SmsRead));
    if (!read)
        return;
    read->initFormUi();
    // The name is shown; Reply and Save take the number.
    read->showContentInfoWithNumber(getSendOrReceiveStr(index), getNameCurrentIndex(index), getNumberCurrentIndex(index),
                                    getTimeCurrentIndex(index), getContentCurrentIndex(index));
}

void OvFormSmsSimList::slotViewAction()
{
    if (!m_pTableSimChat || !m_pTableSimChat->selectionModel())
        return;
    // The action is enabled for a single selected row only, so the first row is the one meant; the
    // test covers a selection that has become empty since.
    const QModelIndexList rows = m_pTableSimChat->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        slotReadMessage(rows.first());
}

void OvFormSmsSimList::slotDelAction()
{
    const QVector<int> ids = getSelectedIdList();
    if (!ids.isEmpty())
        deleteIds(ids);
}

void OvFormSmsSimList::slotCopyAction()
{
    const QVector<int> ids = getSelectedIdList();
    if (!ids.isEmpty())
        copyIds(ids);
}

void OvFormSmsSimList::slotSaveNumberAction()
{
    if (!m_pTableSimChat || !m_pTableSimChat->selectionModel())
        return;
    const QModelIndexList rows = m_pTableSimChat->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    // The number is passed, not the name that the row may show.
    if (OvFormMain *main = OvSmsForms::mainWindow())
        main->slotSmsSaveButtonClicked(getNumberCurrentIndex(rows.first()), 0);
}

void OvFormSmsSimList::deleteIds(const QVector<int> &ids)
{
    OvServiceSmsInterface *sms = service();
    // The service is tested before the question, so the user is not asked about something that
    // cannot be done. Any answer but acceptance leaves everything unchanged.
    if (!sms || OvFormMessageBox::Warning(GetWording(QStringLiteral("SMS_Delete_Item_Str")), OvMsgBoxAll) !=
                    OvFormMessageBox::ResultAccepted)
        return;
    // Set before the call, so that a finish signal raised while deleteSms() is still running finds
    // it. It also holds back slotRefreshShownList() until the result is in. If the call is refused
    // it is cleared again, and no result is reported.
    m_PendingResult = QStringLiteral("SMS_Delete_Result");
    if (!sms->deleteSms(ids, true))
        m_PendingResult.clear();
    sms->loadAllSmsSimList();
    m_pToolbar->hide();
}

void OvFormSmsSimList::copyIds(const QVector<int> &ids)
{
    OvServiceSmsInterface *sms = service();
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    if (!sms || !bean ||
        OvFormMessageBox::Warning(GetWording(QStringLiteral("SMS_Copy_To_PC_Item_Str")), OvMsgBoxAll) !=
            OvFormMessageBox::ResultAccepted)
        return;
    // A second question when the computer's store is already full; the user may still go on. With
    // a capacity of 500, a count of 500 asks and 499 does not.
    if (sms->getPcSmsCount() >= bean->m_PcSmsCapacity &&
        OvFormMessageBox::Warning(GetWording(QStringLiteral("Warning_SmsLocalMemoryFull_str")), OvMsgBoxAll) !=
            OvFormMessageBox::ResultAccepted)
        return;
    // Set before the call for the same reason as in deleteIds(), and cleared if the copy does not
    // start.
    m_PendingResult = QStringLiteral("SMS_Copy_Result");
    if (!sms->copySmsBetweenPcSim(ids, false))
        m_PendingResult.clear();
    sms->loadAllSmsSimList();
}

void OvFormSmsSimList::slotOperationFinished()
{
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    // The finish signal is not tied to this form. An empty m_PendingResult means that no delete or
    // copy from this list is waiting, so the signal is ignored.
    if (m_PendingResult.isEmpty() || !bean)
        return;
    // The wording id also tells which operation ran. Only deleteIds() and copyIds() set it, so
    // anything but the delete wording means a copy and selects the copy counts.
    const bool deleted = m_PendingResult == QLatin1String("SMS_Delete_Result");
    OvSmsFormKit::showResult(GetWording(m_PendingResult), deleted ? bean->m_DeleteSuccessCount : bean->m_CopySuccessCount,
                             deleted ? bean->m_DeleteFailedCount : bean->m_CopyFailedCount);
    // Cleared only after the wording and the counts have been used. From here on
    // slotRefreshShownList() reloads again, and the next finish signal is not reported twice.
    m_PendingResult.clear();
    if (OvServiceSmsInterface *sms = service())
        sms->loadAllSmsSimList();
    slotSelectRows();
}

void OvFormSmsSimList::slotProgressValueChanged()
{
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    // Intermediate values are followed only while the list is open. The value 100 goes through
    // even after the user has left, so the end of a running operation is not missed.
    if (bean && (bean->m_SmsProgressValue == 100 || m_Shown))
        OvSmsFormKit::followProgress();
}

// The message table of one SMS box (see the header).
#include "OvFormSmsBox.h"

#include "FormMain/OvFormMain.h"
#include "FormSms/OvFormNewSmsBox.h"
#include "FormSms/OvFormSms.h"
#include "FormSms/OvFormSmsCount.h"
#include "FormSms/OvSmsFormKit.h"
#include "OvFormMessageBox.h"
#include "OvGlobalEnv.h"
#include "OvLanguageTool.h"
#include "OvRegExpTools.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvSmsDelegate.h"
#include "OvSmsFormServices.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTextBrowser>

namespace {
// Object-name id of "SmsBoxForm".
constexpr FormNameId kSmsBoxNameId = 9;
// Columns of the record table that this form reads.
constexpr int kColumnNumber = 1;
constexpr int kColumnContent = 4;
constexpr int kColumnLocation = 6;
// Hidden in the view by shapeColumns, yet still read through the model: this column turns a
// selected row into the id that the service calls take.
constexpr int kColumnId = 7;
constexpr int kColumnName = 2;
constexpr int kColumnTime = 3;
constexpr int kFirstColumnWidth = 29;
constexpr int kPartyColumnWidth = 130;
constexpr int kTimeColumnWidth = 150;
// Where a box outside the table of counts is reported.
const QString kSourceFile = QStringLiteral("../Develop/Form/FormSms/OvFormSmsBox");
// Passed to the log in place of a line number when getSmsBoxCount meets a box it has no counter
// for.
constexpr int kUnknownBoxLine = 755;

bool inBoxes(SMS_BOX_TYPE box, std::initializer_list<SMS_BOX_TYPE> boxes)
{
    return std::find(boxes.begin(), boxes.end(), box) != boxes.end();
}

// Move between the stores: not for drafts, nor the PC's own boxes.
bool canMove(SMS_BOX_TYPE box)
{
    // A deny list, so a box type not named here counts as movable. Of the boxes that have their
    // own counter, four pass: inbox and outbox, on the SIM and on the PC.
    return !inBoxes(box, {SMS_BOX_SIM_DRAFT, SMS_BOX_PC_DRAFT, SMS_BOX_IMPORTANT, SMS_BOX_DUSTBIN, SMS_BOX_REPORT});
}
bool canReply(SMS_BOX_TYPE box) { return inBoxes(box, {SMS_BOX_SIM_INBOX, SMS_BOX_PC_INBOX}); }
bool canForward(SMS_BOX_TYPE box)
{
    return inBoxes(box, {SMS_BOX_SIM_INBOX, SMS_BOX_SIM_OUTBOX, SMS_BOX_PC_INBOX, SMS_BOX_PC_OUTBOX});
}
// Also a deny list. Of the boxes with their own counter, only the PC inbox, outbox and drafts
// pass, so a SIM message cannot go straight to the important box. A new box type would pass until
// it is added here.
bool canSaveImportant(SMS_BOX_TYPE box)
{
    return !inBoxes(box, {SMS_BOX_SIM_INBOX, SMS_BOX_SIM_OUTBOX, SMS_BOX_SIM_DRAFT, SMS_BOX_IMPORTANT, SMS_BOX_DUSTBIN,
                          SMS_BOX_REPORT});
}
} // namespace

// The delegates belong to the form through unique_ptr, because a Qt view does not take ownership
// of a delegate set on it. The controls and actions do not exist yet; bindFormCtrlToWidget fetches
// or creates them.
OvFormSmsBox::OvFormSmsBox(OvFormBase *parent)
    : OvFormBase(parent)
    , m_pRowDelegate(std::make_unique<OvSmsDelegate>())
    , m_pHeaderDelegate(std::make_unique<OvSmsHeaderDelegate>())
{
    setObjectName(OvTopFormManager::GetFormObjName(kSmsBoxNameId));
}

// Defined here, where the delegate and menu types are complete, as the unique_ptr members need
// that to delete them.
OvFormSmsBox::~OvFormSmsBox() = default;

OvServiceSmsInterface *OvFormSmsBox::service() { return OvSmsForms::smsService(); }

// The form keeps no box of its own. The box is asked from the shared record model, with an invalid
// index because it belongs to the whole table and not to a row. Whatever the model holds now
// therefore decides which buttons, searches and operations apply. Without a bean the answer is the
// PC inbox.
SMS_BOX_TYPE OvFormSmsBox::currentBox()
{
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    return bean ? SMS_BOX_TYPE(bean->m_RecordModel.data(QModelIndex(), OvSmsRecordModel::BoxRole).toInt()) : SMS_BOX_PC_INBOX;
}

// Takes the bean's counters, not the rows in the table, so it can answer for a box that is not
// shown. The two group values add up their boxes: a SIM with 3 received, 2 sent and 1 draft gives
// 6. Zero also stands for a missing bean or an unknown box, so callers cannot tell these from an
// empty box.
int OvFormSmsBox::getSmsBoxCount(int box)
{
    const OvServiceSmsBeanForUiRead *b = getSmsReadBean();
    if (!b)
        return 0;
    switch (box) {
    case SMS_BOX_SIM:
        return b->m_SimInboxCount + b->m_SimOutboxCount + b->m_SimDraftCount;
    case SMS_BOX_PC:
        return b->m_PcInboxCount + b->m_PcOutboxCount + b->m_PcDraftCount + b->m_PcImportantCount +
               b->m_PcDustbinCount + b->m_PcReportCount;
    case SMS_BOX_SIM_INBOX:
        return b->m_SimInboxCount;
    case SMS_BOX_SIM_OUTBOX:
        return b->m_SimOutboxCount;
    case SMS_BOX_SIM_DRAFT:
        return b->m_SimDraftCount;
    case SMS_BOX_PC_INBOX:
        return b->m_PcInboxCount;
    case SMS_BOX_PC_OUTBOX:
        return b->m_PcOutboxCount;
    case SMS_BOX_PC_DRAFT:
        return b->m_PcDraftCount;
    case SMS_BOX_IMPORTANT:
        return b->m_PcImportantCount;
    case SMS_BOX_DUSTBIN:
        return b->m_PcDustbinCount;
    case SMS_BOX_REPORT:
        return b->m_PcReportCount;
    default:
        OvWriteNotImplementLog(kSourceFile, kUnknownBoxLine, QString::number(box));
        return 0;
    }
}

// ---------------------------------------------------------------- build steps

void OvFormSmsBox::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormSmsBox"), QStringLiteral("OvFormSmsBox::GenerateFormCtrl load ui file failed"));
}

// The text given here is only a first label; UpdateWordingRightKeyMenu replaces it by looking up
// the "wordingId" property. An empty id keeps the label as it is. The form must be the parent,
// since the translation finds the actions among its children.
QAction *OvFormSmsBox::createFormMenuItem(const char *objectName, const char *text, const QString &wordingId)
{
    auto *action = new QAction(QString::fromLatin1(text), this);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setProperty("wordingId", wordingId);
    return action;
}

// Makes a new action on each call, because a widget lists the same action only once and one shared
// separator would show in a single place. Separators carry no wording id, so translation passes
// over them.
QAction *OvFormSmsBox::createFormMenuSeperator()
{
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    m_Separators << separator;
    return separator;
}

void OvFormSmsBox::bindFormCtrlToWidget()
{
    m_pButtonNew = child<QPushButton>("pushButtonNew");
    m_pButtonRead = child<QPushButton>("pushButtonRead");
    m_pButtonReply = child<QPushButton>("pushButtonReply");
    m_pButtonForward = child<QPushButton>("pushButtonForward");
    m_pButtonMove = child<QPushButton>("pushButtonMove");
    m_pButtonDelete = child<QPushButton>("pushButtonDelete");
    m_pButtonSave = child<QPushButton>("pushButtonSave");
    m_pButtonCancel = child<QPushButton>("pushButtonCancel");
    m_pTableSms = child<QTableView>("tableViewSms");
    m_pLineEditSearch = child<QLineEdit>("lineEditSearch");
    m_pTextSms = child<QTextBrowser>("textSms");

    m_pActionNew = createFormMenuItem("actionNew", "New", QStringLiteral("SMSFormBox_TableMenuNew_Str"));
    m_pActionRead = createFormMenuItem("actionRead", "Read", QString());
    // Hidden, and also left out of the table's menu; the action still exists because bindCtrlSlot
    // and the enabling code use it.
    m_pActionRead->setVisible(false);
    m_pActionReply = createFormMenuItem("actionReply", "Reply", QStringLiteral("SMSFormBox_TableMenuReply_Str"));
    m_pActionForward = createFormMenuItem("actionForward", "Forward", QStringLiteral("SMSFormBox_TableMenuForward_Str"));
    m_pActionMove = createFormMenuItem("actionMove", "Move", QStringLiteral("SMSFormBox_TableMenuMove_Str"));
    m_pActionDelete = createFormMenuItem("actionDelete", "Delete", QStringLiteral("SMSFormBox_TableMenuDelete_Str"));
    m_pActionDeleteRevert = createFormMenuItem("actionDeleteRevert", "Revert from Dustbin",
                                               QStringLiteral("SMSFormBox_TableMenuDeleteRevert_Str"));
    m_pActionMovetoImportant = createFormMenuItem("actionMovetoImportant", "Save to Important",
                                                  QStringLiteral("SMSFormBox_TableMenuMovetoImportant_Str"));
    m_pActionImportantRevert = createFormMenuItem("actionImportantRevert", "Revert from Important",
                                                  QStringLiteral("SMSFormBox_TableMenuImportantRevert_Str"));
    m_pActionSave = createFormMenuItem("actionSave", "Save", QStringLiteral("SMSFormBox_TableMenuSave_Str"));
    m_pActionExportImport = createFormMenuItem("actionExportImport", "Export/Import",
                                               QStringLiteral("SMSFormBox_TableMenuExportImport_Str"));
    m_pActionExportSel = createFormMenuItem("actionExportSel", "Export selected SMS to txt",
                                            QStringLiteral("SMSFormBox_TableMenuExportSelSms_Str"));
    m_pActionExportBox = createFormMenuItem("actionExportBox", "Export box SMS to txt",
                                            QStringLiteral("SMSFormBox_TableMenuExportBoxSms_Str"));
    m_pActionExportAll = createFormMenuItem("actionExportAll", "Export all SMS to txt",
                                            QStringLiteral("SMSFormBox_TableMenuExportAllSms_Str"));
    m_pActionImport = createFormMenuItem("actionImport", "Import SMS from txt",
                                         QStringLiteral("SMSFormBox_TableMenuImportAllSms_Str"));
    // Has to come last: it puts the actions created above into the menus, and they would still be
    // null before this point.
    assembleRecordTableMenuAcction();
}

void OvFormSmsBox::assembleRecordTableMenuAcction()
{
    // The menu has no parent widget and QAction::setMenu does not take ownership, so the form
    // holds it in a unique_ptr.
    m_pMenuExportImport = std::make_unique<QMenu>();
    m_pMenuExportImport->setObjectName(QStringLiteral("menuExportImport"));
    m_pMenuExportImport->addActions({m_pActionExportSel, m_pActionExportBox, m_pActionExportAll});
    m_pMenuExportImport->addSeparator();
    m_pMenuExportImport->addAction(m_pActionImport);
    m_pActionExportImport->setMenu(m_pMenuExportImport.get());
    if (!m_pTableSms)
        return;
    // The order here is the order the user sees: with the ActionsContextMenu policy the table
    // builds its context menu from its own action list.
    m_pTableSms->addActions({m_pActionNew, createFormMenuSeperator(), m_pActionReply, m_pActionForward, m_pActionMove,
                             createFormMenuSeperator(), m_pActionDelete, m_pActionDeleteRevert,
                             createFormMenuSeperator(), m_pActionSave, createFormMenuSeperator(),
                             m_pActionMovetoImportant, m_pActionImportantRevert, m_pActionExportImport});
}

void OvFormSmsBox::bindCtrlSlot()
{
    // A control missing from the ui file is skipped here. The matching helper for actions below
    // has no such check, so bindFormCtrlToWidget must have created the actions before this method
    // runs.
    auto button = [this](QPushButton *b, void (OvFormSmsBox::*slot)()) {
        if (b)
            connect(b, &QPushButton::clicked, this, [this, slot] { (this->*slot)(); });
    };
    button(m_pButtonNew, &OvFormSmsBox::slotToNewSmsForm);
    button(m_pButtonRead, &OvFormSmsBox::slotReadButtonClicked);
    button(m_pButtonReply, &OvFormSmsBox::slotReplyButtonClicked);
    button(m_pButtonForward, &OvFormSmsBox::slotForwardButtonClicked);
    button(m_pButtonMove, &OvFormSmsBox::slotMoveButtonClicked);
    button(m_pButtonDelete, &OvFormSmsBox::slotDeleteButtonClicked);
    button(m_pButtonSave, &OvFormSmsBox::slotSaveButtonClicked);
    button(m_pButtonCancel, &OvFormSmsBox::slotToSmsMainForm);
    if (m_pTableSms)
        connect(m_pTableSms, &QTableView::doubleClicked, this, [this](const QModelIndex &i) { slotDoubleClicked(i); });
    // textChanged also fires when code clears the field, not only on typing. Each clearLineEdit on
    // a non-empty search therefore runs the filter once more, with empty text.
    if (m_pLineEditSearch)
        connect(m_pLineEditSearch, &QLineEdit::textChanged, this, [this] { slotSearchButtonClicked(); });
    if (m_pTextSms)
        connect(m_pTextSms, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) { slotOnSmsAnchorCliced(url); });

    auto action = [this](QAction *a, void (OvFormSmsBox::*slot)()) {
        connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    };
    action(m_pActionNew, &OvFormSmsBox::slotToNewSmsForm);
    action(m_pActionRead, &OvFormSmsBox::slotReadButtonClicked);
    action(m_pActionReply, &OvFormSmsBox::slotReplyButtonClicked);
    action(m_pActionForward, &OvFormSmsBox::slotForwardButtonClicked);
    action(m_pActionMove, &OvFormSmsBox::slotMoveButtonClicked);
    action(m_pActionDelete, &OvFormSmsBox::slotDeleteButtonClicked);
    action(m_pActionDeleteRevert, &OvFormSmsBox::slotDeleteRevertButtonClicked);
    action(m_pActionMovetoImportant, &OvFormSmsBox::slotMovetoImportantButtonClicked);
    action(m_pActionImportantRevert, &OvFormSmsBox::slotMovetoImportantRevertButtonClicked);
    action(m_pActionSave, &OvFormSmsBox::slotSaveButtonClicked);
    action(m_pActionExportSel, &OvFormSmsBox::slotExportSelSmsToTxt);
    action(m_pActionExportBox, &OvFormSmsBox::slotExportBoxSmsToTxt);
    action(m_pActionExportAll, &OvFormSmsBox::slotExportAllSmsToTxt);
    action(m_pActionImport, &OvFormSmsBox::slotImportAllSmsToTxt);
}

void OvFormSmsBox::bindServiceSignal()
{
    // Without a bean nothing is connected, and this method does not try again: the form would then
    // hear neither progress nor the end of a store operation.
    OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    if (!bean)
        return;
    using Bean = OvServiceSmsBeanForUiRead;
    connect(bean, &Bean::signalProgressChanged, this, [this] { slotProgressValueChanged(); });
    connect(bean, &Bean::signalSmsSimMemoryFull, this, [this] { slotWarningSimMemoryFull(); });
    connect(bean, &Bean::signalSmsProgressFinished, this, [this] { slotStoreOperationFinished(); });
    // Arrivals and deletions made elsewhere show in the open box.
    for (auto changed : {&Bean::signalSmsRefreshCurrentBox, &Bean::signalSmsCountChanged})
        connect(bean, changed, this, [this] { slotRefreshShownBox(); });
}

void OvFormSmsBox::slotRefreshShownBox()
{
    // The rows come from the service's cache, which reads only what changed: the box
    // stays current whether or not it is in front.
    if (m_Pending.active)
        return;
    // An open search is run again instead of a plain load, which would bring back the rows the
    // user has filtered out. While a store operation is pending the method has already left;
    // slotStoreOperationFinished then shows the box again once it ends.
    OvServiceSmsInterface *sms = service();
    if (!sms)
        return;
    if (!getLineEditText(m_pLineEditSearch).isEmpty())
        sms->filtrateSms(getLineEditText(m_pLineEditSearch), currentBox());
    else
        sms->loadSmsForOneBox(currentBox());
}

void OvFormSmsBox::initFormCtrl()
{
    // First, because a view gets its selection model only when a model is set. Connected earlier,
    // selectionChanged would not reach slotUpdateButtonStatus and the buttons would stay off.
    SetTableViewModel();
    EnablePushButton(0);
    EnableMenu(0);
    if (m_pTableSms && m_pTableSms->selectionModel())
        connect(m_pTableSms->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this](const QItemSelection &s, const QItemSelection &d) { slotUpdateButtonStatus(s, d); });
    SetCtrlVisible(m_pButtonRead, false);
    setLimitChar(m_pLineEditSearch, INPUT_CHECK_CONTACT_NAME);
    if (m_pTextSms) {
        // With links not opened by the browser itself, a click only emits anchorClicked and
        // slotOnSmsAnchorCliced decides what happens. Otherwise the text browser would try to load
        // the link in place of the message.
        m_pTextSms->setOpenLinks(false);
        m_pTextSms->setOpenExternalLinks(false);
    }
}

void OvFormSmsBox::SetTableViewModel()
{
    OvServiceSmsInterface *sms = service();
    OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    // Gives the model a box to start with before the table is attached to it; the fixed English
    // titles below last until translateFormCtrl sets the translated ones.
    if (sms)
        sms->loadSmsForOneBox(SMS_BOX_PC_INBOX);
    if (!m_pTableSms || !bean)
        return;
    m_pTableSms->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_pTableSms->setItemDelegate(m_pRowDelegate.get());
    if (sms)
        sms->translateSmsTableHeader({QString(), QStringLiteral("Number"), QStringLiteral("Name"), QStringLiteral("Time"),
                                      QStringLiteral("Content"), QStringLiteral("Status"), QStringLiteral("Location"),
                                      QStringLiteral("ID"), QString()});
    m_pTableSms->setModel(&bean->m_RecordModel);
    // selectedRows() of the selection model returns only rows selected in full. Selecting single
    // cells would leave it empty, and with it every action that needs a message.
    m_pTableSms->setSelectionBehavior(QAbstractItemView::SelectRows);
    shapeColumns();
    m_pTableSms->horizontalHeader()->setItemDelegate(m_pHeaderDelegate.get());
    // Turning sorting on sorts at once by the header's current indicator, so it comes after the
    // model has been set.
    m_pTableSms->setSortingEnabled(true);
    m_pTableSms->verticalHeader()->hide();
}

void OvFormSmsBox::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    if (m_pLineEditSearch)
        m_pLineEditSearch->setPlaceholderText(GetWording(QStringLiteral("SmsBoxForm_lineEditSearch_Tip")));
    UpdateWordingRightKeyMenu();
    UpdatewordingSmsTableHeader();
}

void OvFormSmsBox::UpdateWordingRightKeyMenu()
{
    // Goes through every action below the form, submenu entries included, since they were all
    // created with the form as parent. Actions without a wording id are left alone.
    for (QAction *action : findChildren<QAction *>()) {
        const QString id = action->property("wordingId").toString();
        if (!id.isEmpty())
            action->setText(GetWording(id));
    }
}

void OvFormSmsBox::UpdatewordingSmsTableHeader()
{
    OvServiceSmsInterface *sms = service();
    OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    if (!sms || !bean)
        return;
    QStringList titles;
    for (const char *id : {"FormSmsBox_FirstColumn_Str", "FormSmsBox_NumberColumn_Str", "FormSmsBox_NameColumn_Str",
                           "FormSmsBox_TimeColumn_Str", "FormSmsBox_ContentColumn_Str", "FormSmsBox_StatusColumn_Str",
                           "FormSmsBox_LocationColumn_Str", "FormSmsBox_IDColumn_Str"})
        titles << GetWording(QLatin1String(id));
    sms->translateSmsTableHeader(titles);
    if (!m_pTableSms)
        return;
    // For a model that is already set, QTableView returns at once, so the selection model and the
    // connection made to it in initFormCtrl survive a change of language.
    m_pTableSms->setModel(&bean->m_RecordModel);
    m_pTableSms->horizontalHeader()->reset();
    shapeColumns();
}

// Needs a table with its model set, as the columns exist only then; both callers see to that. The
// first four columns take 29 + 130 + 130 + 150 = 439 pixels, and the content column stretches over
// what the status column leaves. Location and id are hidden, not removed, because the form reads
// the id from there.
void OvFormSmsBox::shapeColumns()
{
    m_pTableSms->hideColumn(kColumnLocation);
    m_pTableSms->hideColumn(kColumnId);
    m_pTableSms->setColumnWidth(0, kFirstColumnWidth);
    for (int column : {kColumnNumber, kColumnName})
        m_pTableSms->setColumnWidth(column, kPartyColumnWidth);
    m_pTableSms->setColumnWidth(kColumnTime, kTimeColumnWidth);
    m_pTableSms->horizontalHeader()->setSectionResizeMode(kColumnContent, QHeaderView::Stretch);
}

// ---------------------------------------------------------------- enabling

void OvFormSmsBox::EnableAllPushButton(bool enabled)
{
    // Writing a new message needs no selected row, so this button stays on whatever is asked for
    // the others.
    SetCtrlEnabled(m_pButtonNew, true);
    for (QPushButton *b : {m_pButtonRead, m_pButtonReply, m_pButtonForward, m_pButtonMove, m_pButtonSave,
                           m_pButtonDelete, m_pButtonCancel})
        SetCtrlEnabled(b, enabled);
}

// Box export, full export and import are not in the list, because they do not depend on a
// selection and so keep their state.
void OvFormSmsBox::EnableAllMenu(bool enabled)
{
    setActionEnable(m_pActionNew, true);
    for (QAction *a : {m_pActionRead, m_pActionReply, m_pActionForward, m_pActionMove, m_pActionSave, m_pActionDelete,
                       m_pActionDeleteRevert, m_pActionMovetoImportant, m_pActionImportantRevert, m_pActionExportSel})
        setActionEnable(a, enabled);
}

// The status is 0 for no row, 1 for one row and 2 for several. All is switched off first, then
// only what fits is switched on again. In the PC inbox one row allows move, delete, read, reply,
// forward and save; two rows leave move and delete.
void OvFormSmsBox::EnablePushButton(int status)
{
    EnableAllPushButton(false);
    if (status == 0)
        return;
    const SMS_BOX_TYPE box = currentBox();
    const bool one = status == 1;
    SetCtrlEnabled(m_pButtonMove, canMove(box));
    SetCtrlEnabled(m_pButtonDelete, true);
    SetCtrlEnabled(m_pButtonRead, one);
    SetCtrlEnabled(m_pButtonReply, one && canReply(box));
    SetCtrlEnabled(m_pButtonForward, one && canForward(box));
    SetCtrlEnabled(m_pButtonSave, one);
}

// Same status values and the same order as EnablePushButton, with the box-bound entries added. Two
// rows in the dustbin, for example, give delete, revert from dustbin and export of the selection,
// while move, reply, forward and save stay off.
void OvFormSmsBox::EnableMenu(int status)
{
    EnableAllMenu(false);
    if (status == 0 || !m_pActionMove)
        return;
    const SMS_BOX_TYPE box = currentBox();
    const bool one = status == 1;
    setActionEnable(m_pActionMove, canMove(box));
    setActionEnable(m_pActionDelete, true);
    setActionEnable(m_pActionDeleteRevert, box == SMS_BOX_DUSTBIN);
    setActionEnable(m_pActionMovetoImportant, canSaveImportant(box));
    setActionEnable(m_pActionImportantRevert, box == SMS_BOX_IMPORTANT);
    setActionEnable(m_pActionSave, one);
    setActionEnable(m_pActionReply, one && canReply(box));
    setActionEnable(m_pActionForward, one && canForward(box));
    setActionEnable(m_pActionExportSel, true);
}

void OvFormSmsBox::DoSmsSwitchBox()
{
    SetCtrlEnabled(m_pButtonRead, false);
    // If a search was open, this fires textChanged and so filters the box that is current at this
    // moment with empty text.
    clearLineEdit(m_pLineEditSearch);
    if (m_pTextSms)
        m_pTextSms->clear();
    EnableAllPushButton(false);
    EnableAllMenu(false);
}

// ---------------------------------------------------------------- selection and reading

QModelIndexList OvFormSmsBox::selectedRows() const
{
    if (!m_pTableSms || !m_pTableSms->selectionModel())
        return {};
    return m_pTableSms->selectionModel()->selectedRows();
}

// Gives a value only when exactly one row is selected; none or several give an empty string, which
// toInt() turns into 0. The sibling lookup reaches hidden columns too.
QString OvFormSmsBox::singleRowText(int column) const
{
    const QModelIndexList rows = selectedRows();
    if (rows.size() != 1)
        return {};
    return rows.first().sibling(rows.first().row(), column).data().toString();
}

void OvFormSmsBox::slotUpdateButtonStatus(const QItemSelection &, const QItemSelection &)
{
    slotSelectRows();
}

void OvFormSmsBox::slotSelectRows()
{
    const int count = int(selectedRows().size());
    // Only the difference between none, one and several matters to the enabling code: five
    // selected rows become 2, just as two do.
    const SmsStatus status = count == 0 ? 0 : (count == 1 ? 1 : 2);
    EnableMenu(status);
    EnablePushButton(status);
    slotReadSms();
}

void OvFormSmsBox::slotReadSms()
{
    const QString text = singleRowText(kColumnContent);
    if (m_pTextSms) {
        // Outside text: escaped, with its links made into anchors that nothing follows by itself.
        if (text.isEmpty())
            m_pTextSms->clear();
        else
            m_pTextSms->setHtml(OvRegExpTools::encodeUrlInSmsText(text));
    }
    const QModelIndexList rows = selectedRows();
    OvServiceSmsInterface *sms = service();
    if (rows.isEmpty() || !sms)
        return;
    const int id = rows.first().sibling(rows.first().row(), kColumnId).data().toInt();
    // The row's status in the table changes only after the service reports success, so the view
    // does not run ahead of the store.
    if (sms->readSms(id))
        sms->updateModelSmsStatus(id);
}

void OvFormSmsBox::slotReadButtonClicked() { slotReadSms(); }

void OvFormSmsBox::slotOnSmsAnchorCliced(const QUrl &url)
{
    QString link = url.toString();
    // Such a link has no scheme and would not be recognised as a web address, so one is put in
    // front. The check ignores case, as senders also write it in capitals.
    if (link.startsWith(QLatin1String("www"), Qt::CaseInsensitive))
        link.prepend(QStringLiteral("http://"));
    OvGlobalEnv::openUrlForLinux(link);
}

// ---------------------------------------------------------------- compose

void OvFormSmsBox::slotDoubleClicked(const QModelIndex &)
{
    clearLineEdit(m_pLineEditSearch);
    switch (currentBox()) {
    case SMS_BOX_SIM_DRAFT:
    case SMS_BOX_PC_DRAFT:
        SendSmsInDraft();
        break;
    case SMS_BOX_SIM_OUTBOX:
    case SMS_BOX_PC_OUTBOX:
        slotForwardButtonClicked();
        break;
    case SMS_BOX_SIM_INBOX:
    case SMS_BOX_PC_INBOX:
        slotReplyButtonClicked();
        break;
    // Important, dustbin and report rows have no compose step of their own, so a double click
    // opens nothing for them.
    default:
        break;
    }
}

void OvFormSmsBox::slotToNewSmsForm()
{
    if (OvFormSms *page = OvSmsForms::smsPage())
        page->ShowSmsBox(OvForms::NewSmsBox);
}

void OvFormSmsBox::slotReplyButtonClicked()
{
    // Read before the page changes forms, so the number does not depend on the selection outliving
    // the switch. slotForwardButtonClicked keeps the same order for the text.
    const QString number = singleRowText(kColumnNumber);
    slotToNewSmsForm();
    if (OvFormNewSmsBox *compose = OvSmsFormKit::composeForm())
        compose->initFormReply(number);
}

void OvFormSmsBox::slotForwardButtonClicked()
{
    const QString text = singleRowText(kColumnContent);
    slotToNewSmsForm();
    if (OvFormNewSmsBox *compose = OvSmsFormKit::composeForm())
        compose->initFormForward(text);
}

void OvFormSmsBox::SendSmsInDraft()
{
    // The draft's id goes to the compose form together with its number and text. Here the compose
    // form is filled before it comes to the front, unlike in reply and forward.
    const int id = singleRowText(kColumnId).toInt();
    const QString number = singleRowText(kColumnNumber);
    const QString text = singleRowText(kColumnContent);
    if (OvFormNewSmsBox *compose = OvSmsFormKit::composeForm())
        compose->initFormDraft(id, number, text);
    slotToNewSmsForm();
}

void OvFormSmsBox::slotSaveButtonClicked()
{
    // Only the number is handed on, not the message. Save is enabled for a single row, which is
    // the case where singleRowText has a value to give.
    const QString number = singleRowText(kColumnNumber);
    if (OvFormMain *main = OvSmsForms::mainWindow())
        main->slotSmsSaveButtonClicked(number);
}

void OvFormSmsBox::slotToSmsMainForm()
{
    // The counts are brought up to date before the form is shown. The cast gives null if the
    // manager has no such form, and the page is then still switched.
    if (auto *counts = qobject_cast<OvFormSmsCount *>(GetFormManager()->GetOvForm(OvForms::SmsCount))) {
        counts->initFormUi();
        counts->setSmsBoxCount();
    }
    if (OvFormSms *page = OvSmsForms::smsPage())
        page->ShowSmsBox(OvForms::SmsCount);
}

// ---------------------------------------------------------------- store operations

void OvFormSmsBox::slotMoveButtonClicked() { deleteOrMoveSms(SMS_MOVE); }
void OvFormSmsBox::slotDeleteButtonClicked() { deleteOrMoveSms(SMS_DELETE); }
void OvFormSmsBox::slotDeleteRevertButtonClicked() { deleteOrMoveSms(SMS_REVERT_DUSTBIN); }
void OvFormSmsBox::slotMovetoImportantButtonClicked() { deleteOrMoveSms(SMS_SAVE_IMPORTANT); }
void OvFormSmsBox::slotMovetoImportantRevertButtonClicked() { deleteOrMoveSms(SMS_REVERT_IMPORTANT); }

// The selection is copied into ids and a part count first, and the later steps work on that copy.
// A table that reloads while the question is open therefore cannot change which messages are
// affected.
void OvFormSmsBox::deleteOrMoveSms(SMS_MOVE_DELETE op)
{
    GetSelectSmsNumber();
    processSmsDeleteOrMove(op);
}

// Counts message parts besides ids, since a long text is stored as several SMS. Three rows with 1,
// 3 and 0 reported parts give 1 + 3 + 1 = 5, the number used in the question and the result.
void OvFormSmsBox::GetSelectSmsNumber()
{
    m_SelectedIds.clear();
    m_SelectedParts = 0;
    OvServiceSmsInterface *sms = service();
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    for (const QModelIndex &row : selectedRows()) {
        m_SelectedIds << row.sibling(row.row(), kColumnId).data().toInt();
        const QString text = row.sibling(row.row(), kColumnContent).data().toString();
        int parts = 1;
        if (sms && bean) {
            // The call leaves its answer in the shared bean, so the part count must be read right
            // after it, before another text is measured.
            sms->getSmsEncodeInfo(text);
            parts = bean->m_EncodePartCount;
        }
        // A stored message is at least one part, even without text.
        m_SelectedParts += std::max(1, parts);
    }
}

void OvFormSmsBox::processSmsDeleteOrMove(SMS_MOVE_DELETE op)
{
    switch (op) {
    case SMS_MOVE:
    case SMS_SAVE_IMPORTANT:
        DoDeleteOrMoveSms(QStringLiteral("SMS_Transfer_Selected_ms"), QStringLiteral("SMS_Move_Result"), op);
        break;
    case SMS_DELETE:
        DoDeleteOrMoveSms(QStringLiteral("SMS_Delete_Selected_ms"), QStringLiteral("SMS_Delete_Result"), op);
        break;
    case SMS_REVERT_DUSTBIN:
    case SMS_REVERT_IMPORTANT:
        DoDeleteOrMoveSms(QStringLiteral("SMS_Revert_Selected_ms"), QStringLiteral("SMS_Revert_Result"), op);
        break;
    default:
        // An unlisted operation is only logged; the clean-up below still runs.
        OvWriteNotImplementLog(kSourceFile, __LINE__, QString::number(op));
        break;
    }
    // Runs also when the user declines or the service refuses, so no old selection is left for the
    // next operation. A pending operation is not harmed, as m_Pending holds its own copy of the
    // part count.
    m_SelectedParts = 0;
    m_SelectedIds.clear();
    // The box shown again, as the service left it (SIM rows follow when the modem answers).
    if (OvFormSms *page = OvSmsForms::smsPage())
        page->ShowInfoSMSBoxClicked(currentBox());
    EnablePushButton(0);
    EnableMenu(0);
}

void OvFormSmsBox::DoDeleteOrMoveSms(const QString &confirmId, const QString &resultId, SMS_MOVE_DELETE op)
{
    OvServiceSmsInterface *sms = service();
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    if (!sms || !bean || m_SelectedIds.isEmpty())
        return;
    const SMS_BOX_TYPE box = currentBox();
    // Has to be taken before the service call: slotStoreOperationFinished works out how much was
    // done by comparing the counter with this value.
    const int before = getSmsBoxCount(box);
    const QString question = OvLanguageTool::GetInstance()->GetCountWording(confirmId, m_SelectedParts);
    if (OvFormMessageBox::Warning(question, OvMsgBoxAll, OvMsgBoxWordingForm, OvForms::MessageBox) !=
        OvFormMessageBox::ResultAccepted)
        return;
    // Set before the service is called, so that a "finished" signal arriving during the call
    // already finds its data. From here on slotRefreshShownBox holds back its reloads.
    m_Pending = {true, resultId, m_SelectedParts, before, box};
    bool ok = false;
    switch (op) {
    case SMS_MOVE:
        ok = sms->copySmsBetweenPcSim(m_SelectedIds, true);
        break;
    case SMS_DELETE:
        ok = sms->deleteSms(m_SelectedIds, !bean->m_SupportExtendBox);
        break;
    case SMS_REVERT_DUSTBIN:
        ok = sms->revertSmsFromDustbin(m_SelectedIds);
        break;
    case SMS_SAVE_IMPORTANT:
        ok = sms->moveSmsToMydoc(m_SelectedIds);
        break;
    case SMS_REVERT_IMPORTANT:
        ok = sms->revertSmsFromMydoc(m_SelectedIds);
        break;
    default:
        break;
    }
    // Every operation ends with the service's "finished" signal: once the store has
    // written the PC rows, after the modem's answers for SIM rows.
    if (!ok)
        m_Pending.active = false;
}

void OvFormSmsBox::slotStoreOperationFinished()
{
    if (!m_Pending.active)
        return;
    // Cleared before the result is shown, so a second "finished" signal does not report the same
    // operation twice and refreshes work again.
    m_Pending.active = false;
    if (m_pTextSms)
        m_pTextSms->clear();
    // The result is derived from the box's counter. With 20 before, 17 now and 5 parts asked for,
    // 3 are shown as done and 5 - 3 = 2 as failed.
    const int done = m_Pending.before - getSmsBoxCount(m_Pending.box);
    OvSmsFormKit::showResult(GetWording(m_Pending.resultId), done, m_Pending.parts - done);
    // The box is shown again only if the user is still in it; someone who has moved to another box
    // meanwhile is not pulled back.
    if (OvFormSms *page = OvSmsForms::smsPage(); page && currentBox() == m_Pending.box)
        page->ShowInfoSMSBoxClicked(m_Pending.box);
}

void OvFormSmsBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete) {
        // With nothing selected the key is ignored, which lets Qt offer it to the parent widget.
        // Otherwise it takes the same way as the delete button, question included.
        if (selectedRows().isEmpty()) {
            event->ignore();
            return;
        }
        slotDeleteButtonClicked();
    }
    event->accept();
}

// ---------------------------------------------------------------- search, files, progress

void OvFormSmsBox::slotSearchButtonClicked()
{
    if (OvServiceSmsInterface *sms = service())
        sms->filtrateSms(getLineEditText(m_pLineEditSearch), currentBox());
}

// The exports differ only in the service call they pass as the start function; running it and
// reporting success or failure is common to them.
void OvFormSmsBox::exportWith(const std::function<bool()> &start)
{
    OvSmsFormKit::exportToFile(*this, start, [this](bool ok) {
        OvFormMessageBox::Warning(GetWording(QLatin1String(ok ? "Warning_SmsSuccess_str" : "Warning_SmsFailed_str")),
                                  OvMsgBoxOk, OvMsgBoxWordingForm, OvForms::MessageBox);
    });
}

void OvFormSmsBox::slotExportSelSmsToTxt()
{
    const QString file = OvSmsFormKit::chooseTextFile(this, true);
    if (file.isEmpty())
        return;
    QVector<int> ids;
    // The ids are collected after the file dialog has closed, and an empty selection ends the
    // export without a message.
    for (const QModelIndex &row : selectedRows())
        ids << row.sibling(row.row(), kColumnId).data().toInt();
    OvServiceSmsInterface *sms = service();
    if (ids.isEmpty() || !sms)
        return;
    // Captured by value, so the function does not depend on this method's local variables or on a
    // later change of selection.
    exportWith([sms, file, ids] { return sms->exportSelectedSms(file, ids); });
}

void OvFormSmsBox::slotExportBoxSmsToTxt()
{
    const QString file = OvSmsFormKit::chooseTextFile(this, true);
    OvServiceSmsInterface *sms = service();
    if (file.isEmpty() || !sms)
        return;
    // The box is fixed when the export is set up; changing to another box afterwards does not
    // alter what is written.
    exportWith([sms, file, box = currentBox()] { return sms->exportBoxSms(file, box); });
}

void OvFormSmsBox::slotExportAllSmsToTxt()
{
    const QString file = OvSmsFormKit::chooseTextFile(this, true);
    OvServiceSmsInterface *sms = service();
    if (file.isEmpty() || !sms)
        return;
    exportWith([sms, file] { return sms->exportAllSms(file); });
}

void OvFormSmsBox::slotImportAllSmsToTxt()
{
    const QString file = OvSmsFormKit::chooseTextFile(this, false);
    if (file.isEmpty())
        return;
    // Unlike the box export, this asks for the current box only when it is called, so after an
    // import the box then open is loaded.
    const auto showBoxAgain = [this] {
        if (OvServiceSmsInterface *sms = service())
            sms->loadSmsForOneBox(currentBox());
    };
    if (!OvSmsFormKit::restoreFromFile(*this, service(), file, showBoxAgain))
        OvFormMessageBox::Warning(GetWording(QStringLiteral("Warning_SmsFailed_str")), OvMsgBoxOk);
}

void OvFormSmsBox::slotProgressValueChanged() { OvSmsFormKit::followProgress(); }

void OvFormSmsBox::slotWarningSimMemoryFull()
{
    const QString text = GetWording(QStringLiteral("Warning_SimSmsFull_str"));
    OvServiceSmsInterface *sms = service();
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    if (text.isEmpty() || !sms || !bean)
        return;
    const int count = sms->getSimSmsCount();
    // The signal alone is not enough: the SIM's count must equal its capacity. 50 of 50 warns and
    // 49 of 50 does not. The test for zero keeps 0 of 0 quiet, when neither number has been filled
    // in.
    if (count != 0 && count == int(bean->m_SmsConfig.m_SimCapacity))
        OvFormMessageBox::Warning(text, OvMsgBoxOk, OvMsgBoxWordingForm, OvForms::MessageBox);
}

/*
 * Shows the stored connections of a date range in a table, with totals, and lets the user delete
 * some or all of them. A changed date asks the connect service for the range; the rows come back
 * through the read-bean's model, whose reset makes the form refresh the totals and the Clear
 * button. The cell delegate turns raw model values into text and uses the same text for measuring
 * and for drawing. Deleting asks the user first, works by the ids in a hidden column and then
 * posts a refresh event to the data graph form. The controls have to be bound before the slots are
 * connected and the table is set up.
 */
#include "OvFormConnectLog.h"

#include "OvConnectLogModel.h"
#include "OvDataTransformTool.h"
#include "OvEvent.h"
#include "OvFormMessageBox.h"
#include "OvConfigValue.h"
#include "OvLanguageTool.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceRasInterface.h"
#include "OvTopFormManager.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <cmath>

namespace {

// Object-name id of "ConnectLogForm".
constexpr FormNameId kConnectLogNameId = 33;

// Wording ids that setHeaderTitles hands to the model in this order, so their order has to follow
// the model's columns.
const char *const kColumnTitles[] = {
    "ConnectLogForm_FirstColumn_Str", "ConnectLogForm_SecondColumn_Str", "ConnectLogForm_ThirdColumn_Str",
    "ConnectLogForm_ForthColumn_Str", "ConnectLogForm_FifthColumn_Str",  "ConnectLogForm_SixthColumn_Str",
    "ConnectLogForm_SeventhColumn_Str",
};

// The header delegate indexes this array by column number and takes its size as the limit: columns
// 0 to 5 have an entry here, column 6 is painted the default way.
const char *const kHeaderWordings[] = {
    "ConnectLogHeader_ProfileName", "ConnectLogHeader_ConnectTime",  "ConnectLogHeader_DisconnectTime",
    "ConnectLogHeader_Duration",    "ConnectLogHeader_DateReceived", "ConnectLogHeader_DateTransported",
};

// Asked again for each duration cell, so no copy of the switch is kept in this code.
bool quarterHourMode()
{
    return OvConfig::isOn({OvConfigSection::Public, QStringLiteral("TimeMode")});
}

} // namespace

// Picks the unit by size and then rounds: 1023 stays "1023 Bytes", 1536 becomes "1.50" with the
// Kbyte wording. The unit is chosen before the rounding, so 1048575 shows as "1024.00" of the
// Kbyte unit. A value that is no number, or is negative, gives "ERROR".
QString OvConnectLogDelegate::volumeText(const QVariant &value)
{
    // A value that can't be converted comes back as 0, which would look like an empty volume; the
    // flag tells the two apart. NaN needs its own test because it compares false with 0.
    bool ok = false;
    const double v = value.toDouble(&ok);
    if (!ok || std::isnan(v) || v < 0)
        return QStringLiteral("ERROR");
    // The same units as the traffic page and the status panel, with a blank before them.
    if (v < 1024)
        return QStringLiteral("%1 Bytes").arg(QString::number(v, 'g', 6));
    // Largest unit first, since the loop stops at the first step that fits. In rising order each
    // value from 1024 up would end in Kbyte.
    static const struct {
        double size;
        const char *unitId;
    } steps[] = {{1073741824.0, "Internet_UnitGbyte_Str"}, {1048576.0, "Internet_UnitMbyte_Str"},
                 {1024.0, "Internet_UnitKbyte_Str"}};
    // 5242880 is below the first step and reaches the second: 5242880 / 1048576 gives "5.00" with
    // the Mbyte wording.
    for (const auto &step : steps)
        if (v >= step.size)
            return QStringLiteral("%1 %2").arg(QString::number(v / step.size, 'f', 2),
                                               OvLanguageTool::GetInstance()->GetWording(QLatin1String(step.unitId)));
    return QStringLiteral("ERROR");
}

QString OvConnectLogDelegate::cellText(const QModelIndex &index)
{
    const QVariant value = index.data(Qt::DisplayRole);
    switch (index.column()) {
    case OvConnectLogModel::ColumnConnectTime:
    case OvConnectLogModel::ColumnDisconnectTime:
        // The blank between date and hour is the one shownText turns into a line break. An invalid
        // time gives an empty string, so its cell stays blank.
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case OvConnectLogModel::ColumnDuration: {
        const quint64 ms = value.toULongLong();
        return quarterHourMode() ? OvDataTransformTool::translateSecondDataToMinData(ms)
                                 : OvDataTransformTool::getDurationText(ms, 2, QLatin1Char('0'));
    }
    case OvConnectLogModel::ColumnReceived:
    case OvConnectLogModel::ColumnSent:
        return volumeText(value);
    case OvConnectLogModel::ColumnId:
        return QString::number(value.toInt());
    default:
        return {};
    }
}

// paint and sizeHint both take their text from here, which keeps the measured size in step with
// what is drawn. "512 Bytes" becomes "512" over "Bytes", while "ERROR" has no blank and stays on
// one line.
QString OvConnectLogDelegate::shownText(const QModelIndex &index)
{
    QString text = cellText(index);
    // A time shows its date over its hour and a volume its unit under the figure, so
    // the six columns fit a narrow page side by side.
    if (index.column() != OvConnectLogModel::ColumnDuration && index.column() != OvConnectLogModel::ColumnId)
        text.replace(QLatin1Char(' '), QLatin1Char('\n'));
    return text;
}

void OvConnectLogDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The test relies on the columns from ColumnConnectTime to ColumnId lying next to each other
    // in the model. The profile name falls outside and keeps the default painting.
    if (index.column() < OvConnectLogModel::ColumnConnectTime || index.column() > OvConnectLogModel::ColumnId) {
        QItemDelegate::paint(painter, option, index);
        return;
    }
    // The background and the selection first, then the text.
    drawBackground(painter, option, index);
    // No icon or check mark is drawn for these columns, so the text gets the whole cell rectangle.
    drawDisplay(painter, option, option.rect, shownText(index));
}

// The base class measures the raw model value. For the formatted columns its width is replaced and
// its height is kept as the lower limit. The ResizeToContents modes set in initFormCtrl depend on
// this result.
QSize OvConnectLogDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QItemDelegate::sizeHint(option, index);
    if (index.column() >= OvConnectLogModel::ColumnConnectTime && index.column() <= OvConnectLogModel::ColumnId) {
        const QStringList lines = shownText(index).split(QLatin1Char('\n'));
        // The widest line counts, not the sum of the lines, because they stand under each other.
        int width = 0;
        for (const QString &line : lines)
            width = std::max(width, option.fontMetrics.horizontalAdvance(line));
        // 8 pixels are added in both directions: lines of 70 and 55 pixels ask for a width of 78,
        // and two lines with a spacing of 15 ask for a height of 38.
        size.setWidth(width + 8);
        size.setHeight(std::max(size.height(), int(lines.size()) * option.fontMetrics.lineSpacing() + 8));
    }
    return size;
}

void OvConnectLogHeaderDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    const int column = index.column();
    // An invalid index has column -1, which must not reach the array any more than a column past
    // its end.
    if (column < 0 || column >= int(std::size(kHeaderWordings))) {
        QItemDelegate::paint(painter, option, index);
        return;
    }
    drawDisplay(painter, option, option.rect,
                OvLanguageTool::GetInstance()->GetWording(QLatin1String(kHeaderWordings[column])));
}

// The delegates get no parent, and a Qt view doesn't take over the delegate it is given, so the
// destructor has to delete them. The control pointers stay null until bindFormCtrlToWidget runs.
OvFormConnectLog::OvFormConnectLog(QWidget *parent)
    : OvFormBase(parent), m_pCellDelegate(new OvConnectLogDelegate), m_pHeaderDelegate(new OvConnectLogHeaderDelegate)
{
    setObjectName(OvTopFormManager::GetFormObjName(kConnectLogNameId));
}

OvFormConnectLog::~OvFormConnectLog()
{
    // The model belongs to the read-bean and outlives the page.
    if (m_pTable)
        m_pTable->setModel(nullptr);
    delete m_pCellDelegate;
    delete m_pHeaderDelegate;
}

// Gives null when the module is missing or has another interface; the callers test for that before
// they use it.
OvServiceRasInterface *OvFormConnectLog::getServiceConnect() const
{
    return dynamic_cast<OvServiceRasInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceConnect));
}

void OvFormConnectLog::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormConnectLog"),
                       QStringLiteral("OvFormConnectLog::GenerateFormCtrl load ui file failed"));
}

// The strings have to match the object names in the .ui file. bindCtrlSlot connects just the
// controls that are set here, so this has to run first.
void OvFormConnectLog::bindFormCtrlToWidget()
{
    m_pTable = child<QTableView>("tableViewRecord");
    m_pButtonReturn = child<QPushButton>("pushButtonReturn");
    m_pButtonClear = child<QPushButton>("pushButtonClear");
    m_pButtonDelete = child<QPushButton>("pushButtonDelete");
    m_pLabelDataValue = child<QLabel>("labelDataValue");
    m_pLabelTimeValue = child<QLabel>("labelTimeValue");
    m_pDateFrom = child<QDateEdit>("dateEditFromDate");
    m_pDateTo = child<QDateEdit>("dateEditToDate");
}

void OvFormConnectLog::bindCtrlSlot()
{
    if (m_pTable)
        connect(m_pTable, &QTableView::clicked, this, &OvFormConnectLog::slotSelectRecord);
    if (m_pButtonReturn)
        connect(m_pButtonReturn, &QPushButton::clicked, this, &OvFormConnectLog::slotBackToPreForm);
    if (m_pButtonClear)
        connect(m_pButtonClear, &QPushButton::clicked, this, &OvFormConnectLog::slotClearRecords);
    if (m_pButtonDelete)
        connect(m_pButtonDelete, &QPushButton::clicked, this, &OvFormConnectLog::slotDeleteRecord);
    if (m_pDateFrom)
        connect(m_pDateFrom, &QDateEdit::dateChanged, this, &OvFormConnectLog::slotFromDateChanged);
    if (m_pDateTo)
        connect(m_pDateTo, &QDateEdit::dateChanged, this, &OvFormConnectLog::slotToDateChanged);
}

void OvFormConnectLog::initFormCtrl()
{
    // Nothing is selected yet, so there is nothing to delete.
    SetCtrlEnabled(m_pButtonDelete, false);
    OvServiceConnectBeanForUiRead *bean = getConnectReadBean();
    OvConnectLogModel *model = bean ? bean->m_ConnectLogModel : nullptr;
    if (m_pTable) {
        m_pTable->setItemDelegate(m_pCellDelegate);
        // The model has to be set before the titles, the hidden column and the section modes,
        // which all work on the model's columns. Without a bean the model is null and the table
        // stays empty.
        m_pTable->setModel(model);
        setHeaderTitles();
        // Hidden in the view alone: the model keeps the column, and slotDeleteRecord reads the ids
        // from it.
        m_pTable->hideColumn(OvConnectLogModel::ColumnId);
        m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_pTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_pTable->horizontalHeader()->setItemDelegate(m_pHeaderDelegate);
        m_pTable->horizontalHeader()->setDefaultSectionSize(m_HeaderSectionWidth);
        // Every column as wide as its content (times on two lines) and the profile name
        // taking what is left, so no figure is cut and nothing scrolls sideways on the
        // narrow pages.
        m_pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        // Has to follow the call for the whole header, which sets the mode of all sections and
        // would undo the Stretch.
        m_pTable->horizontalHeader()->setSectionResizeMode(OvConnectLogModel::ColumnProfile, QHeaderView::Stretch);
        m_pTable->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        m_pTable->verticalHeader()->hide();
    }
    // setDate emits dateChanged when the date really changes. With the slots already connected,
    // these lines therefore also ask the service for today's rows.
    if (m_pDateFrom && m_pDateTo) {
        m_pDateFrom->setDate(QDate::currentDate());
        m_pDateTo->setDate(QDate::currentDate());
    }
    if (m_pTable && model) {
        connect(model, &QAbstractItemModel::modelReset, this, &OvFormConnectLog::slotTableViewItemChanged);
        // setModel gives the table a new selection model, so this connection can't be made before
        // it and would have to be made again after another setModel.
        connect(m_pTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &OvFormConnectLog::slotUpdateDelButtonStatus);
        if (model->rowCount() == 0)
            SetCtrlEnabled(m_pButtonClear, false);
        installCtrlToEventFilter(m_pTable, true);
    }
    refreshTotalLabel();
}

void OvFormConnectLog::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    setHeaderTitles();
}

// The titles are stored in the model as finished text, so they are set again after each change of
// language. Without a model there is nothing to title.
void OvFormConnectLog::setHeaderTitles()
{
    auto *model = m_pTable ? qobject_cast<OvConnectLogModel *>(m_pTable->model()) : nullptr;
    if (!model)
        return;
    QStringList titles;
    for (const char *id : kColumnTitles)
        titles << GetWording(QLatin1String(id));
    model->setHeaderList(titles);
    m_pTable->horizontalHeader()->reset();
}

// The two date edits limit each other: choosing the 10th here makes the 10th the earliest last
// day, which keeps the first day from passing the last one.
void OvFormConnectLog::slotFromDateChanged()
{
    if (m_pDateFrom && m_pDateTo)
        m_pDateTo->setMinimumDate(m_pDateFrom->date());
    loadRecordFormDateToDate();
}

void OvFormConnectLog::slotToDateChanged()
{
    if (m_pDateFrom && m_pDateTo)
        m_pDateFrom->setMaximumDate(m_pDateTo->date());
    loadRecordFormDateToDate();
}

// Sends the request and returns nothing; the form learns of the new rows from the model's reset.
void OvFormConnectLog::loadRecordFormDateToDate()
{
    OvServiceRasInterface *ras = getServiceConnect();
    if (!ras || !m_pDateFrom || !m_pDateTo)
        return;
    // The service lists the rows strictly between the two times, to the second: the
    // bounds lie one second outside the chosen days, so a connection made at 00:00:00
    // of the first day or at 23:59:59 of the last day is listed too.
    const QDateTime from(m_pDateFrom->date().addDays(-1), QTime(23, 59, 59));
    // From the 5th to the 7th, the bounds are the 4th at 23:59:59 and the 8th at 00:00:00. A
    // single day works the same way.
    const QDateTime to(m_pDateTo->date().addDays(1), QTime(0, 0, 0));
    ras->processReadRecordFromDateToDate(from, to);
}

// Runs after each reset of the model. The Clear button follows the rows the model holds now.
void OvFormConnectLog::slotTableViewItemChanged()
{
    refreshTotalLabel();
    const OvServiceConnectBeanForUiRead *bean = getConnectReadBean();
    SetCtrlEnabled(m_pButtonClear, bean && bean->m_ConnectLogModel && bean->m_ConnectLogModel->rowCount() > 0);
}

void OvFormConnectLog::refreshTotalLabel()
{
    OvServiceRasInterface *ras = getServiceConnect();
    const OvServiceConnectBeanForUiRead *bean = getConnectReadBean();
    if (!ras || !bean)
        return;
    // The two calls come first because the totals are read from the bean afterwards, not from a
    // return value.
    ras->processGetRecordsTotalData();
    ras->processGetRecordsTotalTime();
    SetLabelText(m_pLabelDataValue, OvDataTransformTool::getTotalDataText(bean->m_RecordsTotalData, 2));
    SetLabelText(m_pLabelTimeValue, OvDataTransformTool::getDurationText(bean->m_RecordsTotalTime, 2, QLatin1Char('0')));
}

void OvFormConnectLog::slotSelectRecord()
{
    const bool any = m_pTable && m_pTable->selectionModel() && !m_pTable->selectionModel()->selectedRows().isEmpty();
    SetCtrlEnabled(m_pButtonDelete, any);
}

// The argument holds just the rows newly selected by this change, so taking one row out of a
// selection arrives here as empty. A click on the table also runs slotSelectRecord, which looks at
// the whole selection.
void OvFormConnectLog::slotUpdateDelButtonStatus(const QItemSelection &selection)
{
    if (selection.isEmpty())
        SetCtrlEnabled(m_pButtonDelete, false);
    else
        slotSelectRecord();
}

int OvFormConnectLog::askUser(const QString &wordingId)
{
    return OvFormMessageBox::Warning(GetWording(wordingId), OvMsgBoxAll);
}

void OvFormConnectLog::slotDeleteRecord()
{
    if (askUser(QStringLiteral("Warning_DeleteCR_str")) == OvFormMessageBox::ResultAccepted) {
        // Ids are gathered instead of row numbers, and before the service is called: a row can
        // move or vanish when the model is filled again, an id still names the same record.
        QVector<int> ids;
        if (m_pTable && m_pTable->selectionModel())
            for (const QModelIndex &row : m_pTable->selectionModel()->selectedRows())
                ids << row.sibling(row.row(), OvConnectLogModel::ColumnId).data(Qt::DisplayRole).toInt();
        OvServiceRasInterface *ras = getServiceConnect();
        if (!ids.isEmpty() && ras)
            ras->processDeleteRecord(ids);
        postRecordDeleteEvent();
    }
    // Also reached when the user says no; the button is set from what is selected now.
    slotSelectRecord();
}

void OvFormConnectLog::slotClearRecords()
{
    if (askUser(QStringLiteral("Warning_ClearCR_str")) == OvFormMessageBox::ResultAccepted) {
        if (OvServiceRasInterface *ras = getServiceConnect())
            ras->processDeleteAllRecord();
        postRecordDeleteEvent();
    }
    slotSelectRecord();
}

// Posted, not sent: the graph handles it once control is back in the event loop. The event must
// come from new, because Qt's queue takes it over and deletes it.
void OvFormConnectLog::postRecordDeleteEvent()
{
    if (OvFormBase *graph = OvTopFormManager::GetInstance()->GetOvForm(OvForms::ConnectDataGraph))
        QCoreApplication::postEvent(graph, new OvEvent(static_cast<QEvent::Type>(OvEventType::RefreshDataGraph)));
}

bool OvFormConnectLog::eventFilter(QObject *object, QEvent *event)
{
    if (m_pTable && object == m_pTable && event->type() == QEvent::KeyPress) {
        // The key obeys the button's state, so it can't delete while the button is off. True keeps
        // a handled key from the table; other keys go on to it.
        if (isResponseDeleteKey(static_cast<QKeyEvent *>(event), m_pButtonDelete && m_pButtonDelete->isEnabled())) {
            slotDeleteRecord();
            return true;
        }
        return false;
    }
    return QDialog::eventFilter(object, event);
}

void OvFormConnectLog::slotBackToPreForm()
{
    // The selection is dropped on leaving, so the page has no picked rows when it is opened again.
    SetCtrlEnabled(m_pButtonDelete, false);
    if (m_pTable) {
        m_pTable->clearSelection();
        m_pTable->reset();
    }
    // The slot is looked up by its name at run time: renaming slotToConnectForm breaks this call
    // without a compile error.
    if (OvFormBase *module = OvTopFormManager::GetInstance()->GetOvForm(OvForms::ConnectModule))
        QMetaObject::invokeMethod(module, "slotToConnectForm");
}

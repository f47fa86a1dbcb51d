/*
 * Shows one box of messages as a table and keeps a map from unread message IDs to their row
 * numbers. A load or a sort reorders m_Rows first and rebuilds the map afterwards, both inside one
 * model reset, because the map holds positions. data() answers from the rows, the box and that
 * map, with report states turned into wording. Marking a message as read changes a single cell and
 * needs no reset.
 */
#include "OvSmsRecordModel.h"

#include "OvLanguageTool.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

namespace {

enum Column { ColPortrait, ColNumber, ColName, ColTime, ColContent, ColStatus, ColLocation, ColID, ColParts };

// A key that orders times as their "yyyy-MM-dd hh:mm:ss" texts do: seconds of the
// wall clock, a null time before every other.
qint64 timeKey(const QDateTime &time)
{
    if (!time.isValid())
        return std::numeric_limits<qint64>::min();
    // Days times 86400 plus the second of the day: 00:01:05.900 adds 65 to its day's start. The
    // integer division drops milliseconds, so two times within one second are equal and the stable
    // sort keeps their order. No time zone enters the key.
    return time.date().toJulianDay() * 86400 + time.time().msecsSinceStartOfDay() / 1000;
}

} // namespace

OvSmsRecordModel::OvSmsRecordModel(QObject *parent)
    : QAbstractTableModel(parent),
      m_Titles({QString(), QStringLiteral("Number"), QStringLiteral("Name"), QStringLiteral("Time"),
                QStringLiteral("Content"), QStringLiteral("Status"), QStringLiteral("Location"), QStringLiteral("ID"),
                QString()})
{
}

int OvSmsRecordModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_Rows.size());
}

int OvSmsRecordModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_Titles.size());
}

QVariant OvSmsRecordModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_Titles.size())
        return m_Titles.at(section);
    return {};
}

QVariant OvSmsRecordModel::data(const QModelIndex &index, int role) const
{
    // The box and the unread map belong to the whole model, so these roles ignore the index and
    // also answer for an invalid one.
    switch (role) {
    case Qt::DisplayRole:
        return index.isValid() ? getDisplayData(index.row(), index.column()) : QVariant();
    case BoxRole:
        return int(m_Box);
    case UnreadMapRole:
        return m_UnreadMap;
    default:
        return {};
    }
}

QVariant OvSmsRecordModel::getDisplayData(int row, int column) const
{
    if (row < 0 || row >= m_Rows.size())
        return {};
    const OvSmsEntity &e = m_Rows.at(row);
    switch (column) {
    case ColPortrait:
        return e.getPortraitPath();
    case ColNumber:
        return e.getSmsNumber();
    case ColName:
        return e.getName();
    case ColTime:
        return e.getSmsTime();
    case ColContent:
        return getSmsContents(e);
    case ColStatus:
        return e.getExtendBoxType() == SMS_EXTEND_UNREAD ? getWording(QStringLiteral("SmsBoxForm_NewSMSState_UnRead"))
                                                         : QString();
    case ColLocation:
        return int(e.getLocation());
    case ColID:
        return e.getID();
    case ColParts:
        // Parts received over parts in total, such as "2/3" for a message still lacking one.
        return QStringLiteral("%1/%2").arg(e.getConcatReceivedCount()).arg(e.getConcatTotalCount());
    default:
        return {};
    }
}

QString OvSmsRecordModel::getSmsContents(const OvSmsEntity &e) const
{
    if (e.getBoxType() != SMS_BOX_REPORT)
        return e.getContent();
    // A report's content is a state number: "1" reads as success, "0" and text that is no number
    // as failure, and another number such as "2" is shown as it stands.
    bool ok = false;
    const int state = e.getContent().toInt(&ok, 10);
    if (ok && state == 1)
        return getWording(QStringLiteral("SMS_Report_Success_Str"));
    if (ok && state != 0)
        return e.getContent();
    return getWording(QStringLiteral("SMS_Report_Failed_Str"));
}

QString OvSmsRecordModel::getWording(const QString &id) const
{
    return OvLanguageTool::GetInstance()->GetWording(id);
}

void OvSmsRecordModel::setHeaderDataForChangeLanguage(const QStringList &titles)
{
    // columnCount() is the size of this list, so new titles can change the number of columns as
    // well as their text; a full reset covers both.
    beginResetModel();
    m_Titles = titles;
    endResetModel();
}

void OvSmsRecordModel::SetSmsEntityData(const QMap<int, OvSmsEntity> &rows, SMS_BOX_TYPE box)
{
    QVector<OvSmsEntity> list;
    list.reserve(rows.size());
    // Iteration by ascending key gives the ID order that decides between messages of the same
    // second in the sort that follows.
    for (const OvSmsEntity &e : rows)
        list.append(e);
    SetSmsEntityRows(std::move(list), box);
}

void OvSmsRecordModel::SetSmsEntityRows(QVector<OvSmsEntity> rows, SMS_BOX_TYPE box)
{
    beginResetModel();
    m_Box = box;
    m_Rows = std::move(rows);
    // Has to run before the unread map is built, since the map records the row numbers this sort
    // produces.
    sortSmsRecordByColumn(ColTime, Qt::DescendingOrder);
    getUnreadSmsStatusMap();
    endResetModel();
}

void OvSmsRecordModel::sort(int column, Qt::SortOrder order)
{
    // Persistent indexes are not carried over to the new order; the reset makes views drop them.
    beginResetModel();
    sortSmsRecordByColumn(column, order);
    getUnreadSmsStatusMap();
    endResetModel();
}

// Gives the text a column is sorted by, which can differ from the text shown: a report sorts by
// its raw state, not its wording, and the status by its kind number. As text, "17" comes before
// "2".
QString OvSmsRecordModel::getColumnString(const OvSmsEntity &e, int column) const
{
    switch (column) {
    case ColNumber:
        return e.getSmsNumber();
    case ColName:
        return e.getName();
    case ColTime:
        return e.getSmsTime().isValid() ? e.getSmsTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
    case ColContent:
        return e.getContent();
    case ColStatus:
        return QString::number(int(e.getExtendBoxType()));
    default:
        return QString();
    }
}

// Neither announces the change nor updates m_UnreadMap: a caller opens the model reset before it
// and calls getUnreadSmsStatusMap() after it, as sort() and SetSmsEntityRows() do.
void OvSmsRecordModel::sortSmsRecordByColumn(int column, Qt::SortOrder order)
{
    if (column != ColNumber && column != ColName && column != ColTime && column != ColContent && column != ColStatus)
        return;
    // Keys once per row, then a stable sort of the row order: equal keys keep
    // their order, as the selection of the first smallest (greatest) would.
    const qsizetype n = m_Rows.size();
    // Holds old row numbers in their new order. With time keys 5, 9, 5 and descending order it
    // becomes 1, 0, 2: the two equal rows stay in sequence.
    std::vector<int> rowOrder(static_cast<size_t>(n));
    std::iota(rowOrder.begin(), rowOrder.end(), 0);
    const bool descending = order == Qt::DescendingOrder;
    if (column == ColTime) {
        std::vector<qint64> keys(static_cast<size_t>(n));
        for (qsizetype i = 0; i < n; ++i)
            keys[size_t(i)] = timeKey(m_Rows.at(i).getSmsTime());
        std::stable_sort(rowOrder.begin(), rowOrder.end(), [&](int a, int b) {
            return descending ? keys[size_t(a)] > keys[size_t(b)] : keys[size_t(a)] < keys[size_t(b)];
        });
    } else {
        std::vector<QString> keys(static_cast<size_t>(n));
        for (qsizetype i = 0; i < n; ++i)
            keys[size_t(i)] = getColumnString(m_Rows.at(i), column);
        std::stable_sort(rowOrder.begin(), rowOrder.end(), [&](int a, int b) {
            const int c = QString::compare(keys[size_t(a)], keys[size_t(b)], Qt::CaseSensitive);
            return descending ? c > 0 : c < 0;
        });
    }
    // Rows already in this order (a box read in the order it is shown) stay as they are;
    // rows shared with the service's copy are copied, never detached first and moved.
    if (std::is_sorted(rowOrder.begin(), rowOrder.end()))
        return;
    QVector<OvSmsEntity> sorted;
    sorted.reserve(n);
    if (m_Rows.isDetached()) {
        // Each old row number occurs once in rowOrder, so no row is moved from twice; the emptied
        // vector is replaced below.
        for (int i : rowOrder)
            sorted.append(std::move(m_Rows[i]));
    } else {
        for (int i : rowOrder)
            sorted.append(std::as_const(m_Rows).at(i));
    }
    m_Rows = std::move(sorted);
}

// Maps the ID as text to the current row number. Needs a new call after each reordering of m_Rows.
void OvSmsRecordModel::getUnreadSmsStatusMap()
{
    m_UnreadMap.clear();
    for (int r = 0; r < m_Rows.size(); ++r)
        if (m_Rows.at(r).getExtendBoxType() == SMS_EXTEND_UNREAD)
            m_UnreadMap.insert(QString::number(m_Rows.at(r).getID()), r);
}

void OvSmsRecordModel::updateSmsUnreadStatus(int id)
{
    for (auto it = m_UnreadMap.begin(); it != m_UnreadMap.end(); ++it) {
        if (it.key().toInt() != id)
            continue;
        // The row number is taken out before erase() invalidates the iterator; the loop is left
        // right afterwards and does not step on from it.
        const int row = it.value().toInt();
        m_UnreadMap.erase(it);
        // The row read is shown as read at once: its status cell kept "unread" until
        // the next load of the box.
        if (row >= 0 && row < m_Rows.size() && m_Rows.at(row).getID() == id &&
            m_Rows.at(row).getExtendBoxType() == SMS_EXTEND_UNREAD) {
            m_Rows[row].setExtendBoxType(SMS_EXTEND_READ);
            // Only the status cell is announced. The row keeps its place even if the table is
            // sorted by status.
            emit dataChanged(index(row, ColStatus), index(row, ColStatus), {Qt::DisplayRole});
        }
        return;
    }
}

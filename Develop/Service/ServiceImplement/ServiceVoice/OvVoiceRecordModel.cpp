/*
 * Serves the call log to table views from a plain vector of entities. The service replaces the
 * rows and the header labels as a whole, and sorting reorders the vector itself, so a row number
 * is valid only until the next load or sort. Each of these changes is wrapped in a model reset,
 * after which views read everything again through data.
 */
#include "OvVoiceRecordModel.h"

#include <QLocale>

#include <algorithm>

// The five labels stand in the column order of getDisplayCallData and getColumnString; the three
// must stay in step.
OvVoiceRecordModel::OvVoiceRecordModel(QObject *parent)
    : QAbstractTableModel(parent),
      m_Headers{QStringLiteral("Name"), QStringLiteral("Number"), QStringLiteral("Start time"),
                QStringLiteral("Duration"), QStringLiteral("ID")}
{
}

int OvVoiceRecordModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : int(m_Rows.size());
}

int OvVoiceRecordModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_Headers.size());
}

// Only the display role depends on the column; the other roles give the same value in every column
// of a row.
QVariant OvVoiceRecordModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_Rows.size())
        return {};
    const OvVoiceEntity &e = m_Rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole: return getDisplayCallData(index.row(), index.column());
    case PortraitRole: return e.getPortraitPath();
    case TypeIconRole: return e.getTypeIconPath();
    case NameRole: return e.getName();
    case NumberRole: return e.getCallNumber();
    case StartTimeRole: return e.getStartTime();
    case DurationRole: return QVariant::fromValue<quint64>(e.getDuration());
    default: return {};
    }
}

QVariant OvVoiceRecordModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_Headers.size())
        return {};
    return m_Headers.at(section);
}

// Gives raw values, so the start time stays a date-time and the view formats it; getColumnString
// gives the text that sorting compares.
QVariant OvVoiceRecordModel::getDisplayCallData(int row, int column) const
{
    if (row < 0 || row >= m_Rows.size())
        return {};
    const OvVoiceEntity &e = m_Rows.at(row);
    switch (column) {
    case 0: return e.getName();
    case 1: return e.getCallNumber();
    case 2: return e.getStartTime();
    case 3: return QVariant::fromValue<quint64>(e.getDuration());
    case 4: return e.getID();
    default: return {};
    }
}

QString OvVoiceRecordModel::getColumnString(const OvVoiceEntity &entity, int column)
{
    switch (column) {
    case 0: return entity.getName();
    case 1: return entity.getCallNumber();
    case 2: return QLocale::system().toString(entity.getStartTime(), QLocale::ShortFormat);
    case 3: return QString::number(entity.getDuration());
    case 4: return QString::number(entity.getID());
    default: return {};
    }
}

void OvVoiceRecordModel::setVoiceRecordEntityListData(const QList<OvVoiceEntity> &list)
{
    beginResetModel();
    m_Rows = QVector<OvVoiceEntity>(list.begin(), list.end());
    endResetModel();
}

void OvVoiceRecordModel::setHeaderItemForChangeLanguage(const QStringList &labels)
{
    // The column count changes with the labels: views must take the new shape.
    beginResetModel();
    m_Headers = labels;
    endResetModel();
}

// Holds the reset that sortCallRecordByColumn leaves out; calling that one directly reorders the
// rows without telling the views.
void OvVoiceRecordModel::sort(int column, Qt::SortOrder order)
{
    beginResetModel();
    sortCallRecordByColumn(column, order);
    endResetModel();
}

void OvVoiceRecordModel::sortCallRecordByColumn(int column, Qt::SortOrder order)
{
    std::stable_sort(m_Rows.begin(), m_Rows.end(), [&](const OvVoiceEntity &a, const OvVoiceEntity &b) {
        const int c = QString::compare(getColumnString(a, column), getColumnString(b, column), Qt::CaseSensitive);
        // Both directions compare strictly, as stable_sort requires: equal texts answer false
        // either way and keep their order even when descending. A column outside 0 to 4 gives
        // empty texts throughout, so nothing moves.
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
}

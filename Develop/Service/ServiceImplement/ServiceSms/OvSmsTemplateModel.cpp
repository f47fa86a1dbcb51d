/*
 * Presents message templates in two columns and manages the lifetime of the records behind them. A
 * load deletes the previous records and adopts the new ones inside a model reset, so views do not
 * read freed rows in between; the destructor deletes the last set.
 */
#include "OvSmsTemplateModel.h"

OvSmsTemplateModel::OvSmsTemplateModel(QObject *parent)
    : QAbstractTableModel(parent), m_Titles({QStringLiteral("NO."), QStringLiteral("Content")})
{
}

OvSmsTemplateModel::~OvSmsTemplateModel()
{
    qDeleteAll(m_Rows);
}

int OvSmsTemplateModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_Rows.size());
}

int OvSmsTemplateModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_Titles.size());
}

QVariant OvSmsTemplateModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_Titles.size())
        return m_Titles.at(section);
    return {};
}

QVariant OvSmsTemplateModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= m_Rows.size())
        return {};
    const OvSmsTemplateRecord *row = m_Rows.at(index.row());
    if (index.column() == 0)
        return row->getID();
    if (index.column() == 1)
        return row->getContent();
    return {};
}

void OvSmsTemplateModel::setHeaderDataForChangeLanguage(const QStringList &titles)
{
    beginResetModel();
    m_Titles = titles;
    endResetModel();
}

void OvSmsTemplateModel::SetSmsTemplateData(QMap<int, OvDbItemBase *> rows)
{
    beginResetModel();
    // qDeleteAll() frees the records but leaves their pointers in the vector, hence the clear().
    qDeleteAll(m_Rows);
    m_Rows.clear();
    for (OvDbItemBase *row : rows) {
        // Ownership of the whole map has passed to the model, so an item of another type is
        // deleted here rather than leaked.
        if (auto *t = dynamic_cast<OvSmsTemplateRecord *>(row))
            m_Rows.append(t);
        else
            delete row;
    }
    endResetModel();
}

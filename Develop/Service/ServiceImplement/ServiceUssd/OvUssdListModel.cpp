/*
 * Turns one group of shortcut records into list rows and translates the names of the leading rows
 * when they are shown. SetUssdRecordData swaps the whole set inside a model reset; data and
 * GetNodeId then go through the stored pointers by row. The two translation settings are read
 * once, in the constructor, while the language is looked up each time a leading row is displayed.
 */
#include "OvUssdListModel.h"

#include "OvConfigKeys.h"
#include "OvLanguageTool.h"
#include "OvUssdRecord.h"

OvUssdListModel::OvUssdListModel(QObject *parent) : QAbstractListModel(parent)
{
    m_SupportLanguageSwitch = OvConfig::isOn({OvConfigSection::Public, QStringLiteral("SupportUSSDLanguageSwitch")});
    m_DefaultUssdNum = int(OvConfig::number({OvConfigSection::Public, QStringLiteral("DefaultUssdNum")}));
}

int OvUssdListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_UssdRecords.size());
}

QVariant OvUssdListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_UssdRecords.size())
        return QVariant();
    const QString name = m_UssdRecords.at(index.row())->getCodeName();
    // With DefaultUssdNum at 3, rows 0 to 2 go on to translation and row 3 shows its name as
    // stored.
    if (!m_SupportLanguageSwitch || index.row() >= m_DefaultUssdNum)
        return name;
    const QString language = OvConfig::text(OvConfigKey::DefaultLanguage, QStringLiteral("English.xml"));
    if (language == QLatin1String("English.xml"))
        return name;
    OvLanguageTool *tool = OvLanguageTool::GetInstance();
    return tool ? tool->GetWording(name) : QString();
}

int OvUssdListModel::GetNodeId(int row) const
{
    if (row < 0 || row >= m_UssdRecords.size())
        return -1;
    return m_UssdRecords.at(row)->getID();
}

void OvUssdListModel::SetUssdRecordData(const QMap<int, OvDbItemBase *> &records)
{
    beginResetModel();
    m_UssdRecords.clear();
    // The cast is unchecked: each item handed in must really be an OvUssdRecord.
    for (OvDbItemBase *item : records)
        m_UssdRecords.append(static_cast<OvUssdRecord *>(item));
    endResetModel();
}

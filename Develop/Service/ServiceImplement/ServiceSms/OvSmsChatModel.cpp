#include "OvSmsChatModel.h"

#include "OvConfigKeys.h"

namespace {

uint groupIdOf(const QMap<QString, QVariant> &info)
{
    return info.value(smsInfoKey(SmsInfo_GroupId)).toUInt();
}

} // namespace

OvSmsChatModel::OvSmsChatModel(QObject *parent)
    : QAbstractTableModel(parent),
      m_MatchLength(int(OvConfig::number(OvConfigKey::PhoneNumMatchBit, 8))),
      m_SingleSelect(OvConfig::isOn({OvConfigSection::Public, QStringLiteral("SmsChatSingleSelect")})),
      m_NeedSort(OvConfig::isOn({OvConfigSection::Public, QStringLiteral("SmsChatNeedSort")}))
{
}

int OvSmsChatModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_Content.rows.size());
}

int OvSmsChatModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant OvSmsChatModel::headerData(int, Qt::Orientation, int) const
{
    return {};
}

QVariant OvSmsChatModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || row >= m_Content.rows.size())
        return {};
    const OvSmsChatListItem &item = m_Content.rows.at(row);
    switch (role) {
    case Qt::DisplayRole:
        return item.m_Info;
    case Qt::CheckStateRole:
        return item.m_Checked;
    case NumberRole:
        return getChatNumber(index);
    case GroupIdRole:
        return groupIdOf(item.m_Info);
    case IdListRole:
        return getChatIDVector(index);
    case UnreadRole:
        return item.m_Unread;
    case SendFailedRole:
        return getSendFailedCount(index);
    default:
        return {};
    }
}

bool OvSmsChatModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (m_SingleSelect)
        resetChatCheckStatus();
    const int row = index.row();
    if (role == Qt::CheckStateRole && index.isValid() && row < m_Content.rows.size())
        m_Content.rows[row].m_Checked = value.toBool();
    if (index.isValid())
        emit dataChanged(index, index);
    return true;
}

void OvSmsChatModel::resetChatCheckStatus()
{
    for (OvSmsChatListItem &item : m_Content.rows)
        item.m_Checked = false;
}

QString OvSmsChatModel::getNumberMatch(const QString &number) const
{
    return OvSmsChatNumberMatch(number, m_MatchLength);
}

void OvSmsChatModel::setUnreadSmsEntityData(const QList<OvSmsEntity> &unread)
{
    m_Content.unreadNumbers.clear();
    for (const OvSmsEntity &e : unread)
        m_Content.unreadNumbers.insert(e.getSmsNumber());
}

bool OvSmsChatModel::isUnreadChatSession(const QString &number) const
{
    return m_Content.unreadNumbers.contains(number);
}

void OvSmsChatModel::setSmsEntityData(const QList<OvSmsEntity> &entities, SmsInfo sortField, bool descending)
{
    takeContent(OvSmsChatContent::Build(entities, m_Content.unreadNumbers, sortField, descending, rules()));
}

void OvSmsChatModel::takeContent(OvSmsChatContent content)
{
    beginResetModel();
    m_Content = std::move(content);
    endResetModel();
}

const IndexCount *OvSmsChatModel::sessionOf(const QModelIndex &index) const
{
    const int row = index.row();
    if (row < 0 || row >= m_Content.rows.size())
        return nullptr;
    const QMap<QString, QVariant> &info = m_Content.rows.at(row).m_Info;
    const uint groupId = groupIdOf(info);
    const QHash<QString, IndexCount> &sessions = groupId < 1 ? m_Content.numberSessions : m_Content.groupSessions;
    const QString sessionKey = groupId < 1 ? m_Content.sessionKeys.value(info.value(smsInfoKey(SmsInfo_Number)).toString())
                                           : QString::number(groupId);
    auto it = sessions.constFind(sessionKey);
    return it == sessions.constEnd() ? nullptr : &it.value();
}

QVariant OvSmsChatModel::getChatNumber(const QModelIndex &index) const
{
    const int row = index.row();
    if (row < 0 || row >= m_Content.rows.size() || m_Content.rows.at(row).m_Info.isEmpty())
        return {};
    return m_Content.rows.at(row).m_Info.value(smsInfoKey(SmsInfo_Number)).toString();
}

QVariant OvSmsChatModel::getChatIDVector(const QModelIndex &index) const
{
    const IndexCount *session = sessionOf(index);
    return session ? session->m_Ids : QVariantList();
}

int OvSmsChatModel::getSendFailedCount(const QModelIndex &index) const
{
    const IndexCount *session = sessionOf(index);
    return session ? session->m_SendFailed : 0;
}

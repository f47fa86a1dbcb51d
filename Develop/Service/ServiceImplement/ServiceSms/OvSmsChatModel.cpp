/*
 * Folds a flat list of messages into conversation rows and answers a view's roles from them. A
 * load sends each message down one of three paths: a row of its own, a session keyed by number, or
 * a session keyed by group-send id. The first message of a session creates the row, and later ones
 * add only to the session's IDs, names, failures and unread flag. Unread numbers must be set
 * before the load, because the flags are worked out while rows are built. After that, the ID and
 * failure roles find their session again by key, not by row position.
 */
#include "OvSmsChatModel.h"

#include "OvConfigKeys.h"
#include "OvPhoneNumberMatch.h"

#include <algorithm>

namespace {

uint groupIdOf(const QMap<QString, QVariant> &info)
{
    return info.value(smsInfoKey(SmsInfo_GroupId)).toUInt();
}

} // namespace

// The three settings are read here and kept for the model's life, so a changed configuration
// reaches only a model constructed afterwards.
OvSmsChatModel::OvSmsChatModel(QObject *parent)
    : QAbstractTableModel(parent),
      m_MatchLength(int(OvConfig::number(OvConfigKey::PhoneNumMatchBit, 8))),
      m_SingleSelect(OvConfig::isOn({OvConfigSection::Public, QStringLiteral("SmsChatSingleSelect")})),
      m_NeedSort(OvConfig::isOn({OvConfigSection::Public, QStringLiteral("SmsChatNeedSort")}))
{
}

int OvSmsChatModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_Rows.size());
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
    if (!index.isValid() || row >= m_Rows.size())
        return {};
    const OvSmsChatListItem &item = m_Rows.at(row);
    switch (role) {
    case Qt::DisplayRole:
        return item.m_Info;
    // The mark leaves as a plain bool, not as a Qt::CheckState, and setData reads it back with
    // toBool.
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
    // The reset has to come before the new mark is stored; the other way round it would wipe that
    // mark as well.
    if (m_SingleSelect)
        resetChatCheckStatus();
    const int row = index.row();
    if (role == Qt::CheckStateRole && index.isValid() && row < m_Rows.size())
        m_Rows[row].m_Checked = value.toBool();
    if (index.isValid())
        emit dataChanged(index, index);
    return true;
}

void OvSmsChatModel::resetChatCheckStatus()
{
    for (OvSmsChatListItem &item : m_Rows)
        item.m_Checked = false;
}

// With a match length of 8, "12345678901" gives "45678901", while "10086" comes back whole. A
// length of zero or less gives an empty match for every number, and the load then puts each
// message in a row of its own.
QString OvSmsChatModel::getNumberMatch(const QString &number) const
{
    if (m_MatchLength <= 0)
        return QString();
    return number.size() > m_MatchLength ? number.right(m_MatchLength) : number;
}

// Finds the conversation in two steps: the last digits choose a small bucket of candidates, then
// sameSubscriber decides within it. With a match length of 8, "+1 555 012 3456" and "5550123456"
// both fall into bucket "50123456", so they are compared; numbers in different buckets never are.
QString OvSmsChatModel::sessionKeyOf(const QString &number)
{
    const auto known = m_SessionKeys.constFind(number);
    if (known != m_SessionKeys.constEnd())
        return *known;
    QString key = number;
    if (number.size() > m_MatchLength) {
        // The same subscriber ends in the same digits: only those are compared.
        QString digits;
        for (const QChar c : number)
            if (c.isDigit())
                digits.append(c);
        // Only digits enter the bucket key, so spaces, dashes or a plus sign cannot separate two
        // spellings of one number.
        QStringList &alike = m_KeysByTail[digits.right(m_MatchLength)];
        for (const QString &other : std::as_const(alike))
            if (OvPhoneNumberMatch::sameSubscriber(other, number)) {
                key = other;
                break;
            }
        // Only a number that starts a conversation joins the bucket. Later numbers are therefore
        // compared with founders alone, and each conversation keeps one key.
        if (key == number)
            alike.append(number);
    }
    // Remembering the answer spares repeated numbers the comparison, and sessionOf needs the entry
    // to get from a row's number to its session.
    m_SessionKeys.insert(number, key);
    return key;
}

QString OvSmsChatModel::getMutiChatName(const OvSmsEntity &entity) const
{
    const QString name = entity.getName();
    return name.isEmpty() ? entity.getSmsNumber() : name;
}

// Call this before setSmsEntityData: rows already built keep their unread flags, and nothing is
// signalled here.
void OvSmsChatModel::setUnreadSmsEntityData(const QList<OvSmsEntity> &unread)
{
    m_UnreadNumbers.clear();
    for (const OvSmsEntity &e : unread)
        m_UnreadNumbers.insert(e.getSmsNumber());
}

bool OvSmsChatModel::isUnreadChatSession(const QString &number) const
{
    return m_UnreadNumbers.contains(number);
}

// Messages 9, 7 and 4 of one session, given in that order, make one row showing message 9 and the
// ID list 9, 7, 4. The row's own map is not touched by the later two.
void OvSmsChatModel::addItemToChatSessionList(const OvSmsEntity &entity, QHash<QString, IndexCount> &sessions,
                                              const QString &sessionKey)
{
    auto it = sessions.find(sessionKey);
    if (it == sessions.end()) {
        IndexCount session;
        // The size before the append is the index the new row is about to get.
        session.m_Row = int(m_Rows.size());
        session.m_Ids.append(entity.getID());
        session.m_Names.append(getMutiChatName(entity));
        m_Rows.append({entity.toSmsInfoMap(), isUnreadChatSession(entity.getSmsNumber()), false});
        // Taking the iterator from the insert lets the failure count below serve the first message
        // as well as later ones.
        it = sessions.insert(sessionKey, session);
    } else {
        it->m_Ids.append(entity.getID());
        const QString name = getMutiChatName(entity);
        if (!it->m_Names.contains(name))
            it->m_Names.append(name);
        // Unread when any of its messages is, whichever of its numbers that came from.
        if (isUnreadChatSession(entity.getSmsNumber()))
            m_Rows[it->m_Row].m_Unread = true;
    }
    if (entity.getSmsSendStatus() == SMS_SEND_FAILED)
        ++it->m_SendFailed;
}

// Runs once all messages are filed, since only then are the totals known. The count is the number
// of messages in the session. Group sends also get their distinct names joined, such as "Ann,Bob";
// a number's row keeps the name of its first message.
void OvSmsChatModel::setChatSessionGroupCount(const QHash<QString, IndexCount> &sessions)
{
    for (const IndexCount &session : sessions) {
        if (session.m_Row < 0 || session.m_Row >= m_Rows.size())
            continue;
        QMap<QString, QVariant> &info = m_Rows[session.m_Row].m_Info;
        info.insert(smsInfoKey(SmsInfo_GroupCount), int(session.m_Ids.size()));
        if (info.value(smsInfoKey(SmsInfo_GroupId)).toInt() > 0)
            info.insert(smsInfoKey(SmsInfo_Name), session.m_Names.join(QLatin1Char(',')));
    }
}

void OvSmsChatModel::setSmsEntityData(const QList<OvSmsEntity> &entities, SmsInfo sortField, bool descending)
{
    beginResetModel();
    m_Rows.clear();
    m_GroupSessions.clear();
    m_NumberSessions.clear();
    m_SessionKeys.clear();
    m_KeysByTail.clear();
    for (const OvSmsEntity &entity : entities) {
        const uint groupId = entity.getSmsGroupSmsIdentification();
        const QString match = getNumberMatch(entity.getSmsNumber());
        // This test comes before the group id, so a message without a usable number stands alone
        // even if it belongs to a group send.
        if (match.isEmpty()) {
            OvSmsEntity alone = entity;
            alone.setGroupCount(1);
            m_Rows.append({alone.toSmsInfoMap(), isUnreadChatSession(entity.getSmsNumber()), false});
        } else if (groupId < 1) {
            addItemToChatSessionList(entity, m_NumberSessions, sessionKeyOf(entity.getSmsNumber()));
        } else {
            addItemToChatSessionList(entity, m_GroupSessions, QString::number(groupId));
        }
    }
    // The counts must be written before sorting: m_Row holds the position at which a row was
    // appended, and sorting moves rows without updating it.
    setChatSessionGroupCount(m_GroupSessions);
    setChatSessionGroupCount(m_NumberSessions);
    if (m_NeedSort)
        sortChatSms(sortField, descending);
    endResetModel();
}

// Looks the session up by the row's group id or number, which still works after a sort has made
// m_Row outdated. Gives nullptr for a row out of range or a key with no session. The pointer lasts
// only until the next load clears the hashes.
const IndexCount *OvSmsChatModel::sessionOf(const QModelIndex &index) const
{
    const int row = index.row();
    if (row < 0 || row >= m_Rows.size())
        return nullptr;
    const QMap<QString, QVariant> &info = m_Rows.at(row).m_Info;
    const uint groupId = groupIdOf(info);
    const QHash<QString, IndexCount> &sessions = groupId < 1 ? m_NumberSessions : m_GroupSessions;
    const QString sessionKey = groupId < 1 ? m_SessionKeys.value(info.value(smsInfoKey(SmsInfo_Number)).toString())
                                           : QString::number(groupId);
    auto it = sessions.constFind(sessionKey);
    return it == sessions.constEnd() ? nullptr : &it.value();
}

QVariant OvSmsChatModel::getChatNumber(const QModelIndex &index) const
{
    const int row = index.row();
    if (row < 0 || row >= m_Rows.size() || m_Rows.at(row).m_Info.isEmpty())
        return {};
    return m_Rows.at(row).m_Info.value(smsInfoKey(SmsInfo_Number)).toString();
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

void OvSmsChatModel::sortChatSms(SmsInfo field, bool descending)
{
    if (field == SmsInfo_Time)
        sortChatSmsByTime(descending);
    else if (field == SmsInfo_Name)
        sortChatSmsByName(descending);
}

// Case is ignored, so "anna" sorts before "Bob", and names differing only in case keep their given
// order.
void OvSmsChatModel::sortChatSmsByName(bool descending)
{
    std::stable_sort(m_Rows.begin(), m_Rows.end(), [&](const OvSmsChatListItem &a, const OvSmsChatListItem &b) {
        const int c = QString::compare(a.m_Info.value(smsInfoKey(SmsInfo_Name)).toString(),
                                       b.m_Info.value(smsInfoKey(SmsInfo_Name)).toString(), Qt::CaseInsensitive);
        return descending ? c > 0 : c < 0;
    });
}

void OvSmsChatModel::sortChatSmsByTime(bool descending)
{
    std::stable_sort(m_Rows.begin(), m_Rows.end(), [&](const OvSmsChatListItem &a, const OvSmsChatListItem &b) {
        const QDateTime ta = a.m_Info.value(smsInfoKey(SmsInfo_Time)).toDateTime();
        const QDateTime tb = b.m_Info.value(smsInfoKey(SmsInfo_Time)).toDateTime();
        // Descending swaps the operands instead of negating the result: equal times must compare
        // false both ways, or the sort's ordering requirement is broken.
        return descending ? tb < ta : ta < tb;
    });
}

/*
 * Serves the messages of one conversation as rows, with a check mark and a show-detail flag for
 * each. Messages and their IDs are held in two lists filled together, so a row number indexes
 * both, and the flags are looked up through the ID. Number, name and group id describe the
 * conversation as a whole and come from its messages, or from the drafts when there are none.
 */
#include "OvSmsChatSessionModel.h"

#include "OvConfigValue.h"

OvSmsChatSessionModel::OvSmsChatSessionModel(QObject *parent)
    : QAbstractTableModel(parent),
      m_SingleSelect(OvConfig::isOn({OvConfigSection::Public, QStringLiteral("SmsChatSessionSingleSelect")}))
{
}

int OvSmsChatSessionModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_SmsEntities.size());
}

int OvSmsChatSessionModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant OvSmsChatSessionModel::headerData(int, Qt::Orientation, int) const
{
    return {};
}

// The conversation-wide roles ignore the index, so they can be asked with an invalid one, even
// when only drafts exist. The row roles rely on inRange, which turns away the row -1 of an invalid
// index.
QVariant OvSmsChatSessionModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        return getDataForDisplay(row);
    case Qt::CheckStateRole:
        return getCheckState(row);
    case NumberRole:
        return getChatNumber();
    case NameRole:
        return getChatName(getGroupNameList());
    case GroupIdRole:
        return getChatGroupId();
    case NumberListRole:
        return getGroupNumberList();
    case SmsIdRole:
        return getChatSessionSmsID(row);
    case ShowDetailRole:
        return getShowDetailState(row);
    default:
        return {};
    }
}

bool OvSmsChatSessionModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Clearing comes first so that the mark set below is the one left standing.
    if (m_SingleSelect)
        resetChatSessionCheckStatus();
    const int row = index.row();
    if (inRange(row) && role == Qt::CheckStateRole)
        m_CheckStates.insert(m_SmsIds.at(row), value.toBool());
    if (inRange(row) && role == ShowDetailRole)
        m_ShowDetailStates.insert(m_SmsIds.at(row), value.toBool());
    if (index.isValid())
        emit dataChanged(index, index);
    return true;
}

// With clearCheckStates false, a mark on message 7 survives a reload of 5, 7 and 9, while 5 and 9
// start unmarked if they are new. Show-detail flags go back to false on every load.
void OvSmsChatSessionModel::setSmsEntityData(QList<OvSmsEntity> &entities, bool clearCheckStates)
{
    beginResetModel();
    m_SmsEntities.clear();
    m_SmsIds.clear();
    if (clearCheckStates)
        m_CheckStates.clear();
    m_ShowDetailStates.clear();
    for (const OvSmsEntity &e : entities) {
        m_SmsEntities.append(e);
        m_SmsIds.append(e.getID());
        // Inserting without this test would overwrite a mark kept from the previous load.
        if (!m_CheckStates.contains(e.getID()))
            m_CheckStates.insert(e.getID(), false);
        m_ShowDetailStates.insert(e.getID(), false);
    }
    endResetModel();
}

// Drafts add no rows; the reset makes views ask again for the number, name and group id, which may
// now come from them.
void OvSmsChatSessionModel::setDraftEntityData(QList<OvSmsEntity> &drafts)
{
    beginResetModel();
    m_DraftEntities = drafts;
    endResetModel();
}

// Forgets the flags but leaves the row in place; both then read as false until set again.
void OvSmsChatSessionModel::clearSmsCheckStateBySmsID(int smsId)
{
    m_CheckStates.remove(smsId);
    m_ShowDetailStates.remove(smsId);
}

void OvSmsChatSessionModel::resetChatSessionCheckStatus()
{
    for (auto it = m_CheckStates.begin(); it != m_CheckStates.end(); ++it)
        it.value() = false;
}

// Never hands out an empty list, so a caller that has checked for nullptr may use first().
const QList<OvSmsEntity> *OvSmsChatSessionModel::conversationSource() const
{
    if (!m_SmsEntities.isEmpty())
        return &m_SmsEntities;
    return m_DraftEntities.isEmpty() ? nullptr : &m_DraftEntities;
}

QVariant OvSmsChatSessionModel::getDataForDisplay(int row) const
{
    return inRange(row) ? QVariant(m_SmsEntities.at(row).toSmsInfoMap()) : QVariant();
}

QVariant OvSmsChatSessionModel::getCheckState(int row) const
{
    return inRange(row) ? QVariant(m_CheckStates.value(m_SmsIds.at(row), false)) : QVariant();
}

QVariant OvSmsChatSessionModel::getChatNumber() const
{
    const QList<OvSmsEntity> *source = conversationSource();
    return source ? QVariant(source->first().getSmsNumber()) : QVariant();
}

// Names come in order of first appearance, without duplicates; a message without a contact
// contributes its number.
QStringList OvSmsChatSessionModel::getGroupNameList() const
{
    QStringList names;
    if (const QList<OvSmsEntity> *source = conversationSource())
        for (const OvSmsEntity &e : *source)
            if (!names.contains(e.getName()))
                names.append(e.getName());
    return names;
}

// The names Ann and Bob give "Ann;Bob" for a group send but just "Ann" for a number's
// conversation. The first message's group id decides which.
QString OvSmsChatSessionModel::getChatName(const QStringList &names) const
{
    if (names.isEmpty())
        return QString();
    const QList<OvSmsEntity> *source = conversationSource();
    const uint groupId = source ? source->first().getSmsGroupSmsIdentification() : 0;
    return groupId < 1 ? names.first() : names.join(QLatin1Char(';'));
}

QVariant OvSmsChatSessionModel::getChatGroupId() const
{
    const QList<OvSmsEntity> *source = conversationSource();
    return source ? QVariant(source->first().getSmsGroupSmsIdentification()) : QVariant();
}

// Unlike the names, repeated numbers are kept: one entry for each message, in order, so positions
// match the rows when there are any.
QStringList OvSmsChatSessionModel::getGroupNumberList() const
{
    QStringList numbers;
    if (const QList<OvSmsEntity> *source = conversationSource())
        for (const OvSmsEntity &e : *source)
            numbers.append(e.getSmsNumber());
    return numbers;
}

int OvSmsChatSessionModel::getChatSessionSmsID(int row) const
{
    return inRange(row) ? m_SmsIds.at(row) : -1;
}

QVariant OvSmsChatSessionModel::getShowDetailState(int row) const
{
    return inRange(row) ? QVariant(m_ShowDetailStates.value(m_SmsIds.at(row), false)) : QVariant();
}

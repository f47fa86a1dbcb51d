// Contact groups: PC contacts belong to at most one group; the default groups come
// from the configuration on a start that finds no group.
#include "OvServicePhoneBook.h"

#include "OvConfigValue.h"

#include <QMutexLocker>

namespace {

const QString kGroupSection = QStringLiteral("PbGroupConfig");

} // namespace

bool OvServicePhoneBook::readGroupItem()
{
    const QVector<OvGroupRecord> groups = m_GroupAccessor->LoadAllGroupItem();
    m_Bean.m_GroupModel.SetGroupItemData(groups);
    m_Bean.m_ContactsModel.SetGroupItem(groups);
    return true;
}

bool OvServicePhoneBook::readGroupRecord(int id)
{
    // Rows read before and unchanged since are not read again.
    const OvDbSqliteBase::ChangeStamp stamp = m_ContactsAccessor->changeStamp();
    if (m_PageSnapshot.group != id || m_PageSnapshot.stamp != stamp)
        m_PageSnapshot = {-1, id, false, stamp, readContactEntitysFromDb(id, true)};
    const QMap<int, OvContactRecord> records = m_PageSnapshot.records; // shared, not copied
    showInContactsTable(records);
    m_Bean.m_GroupContactsCount = records.size();
    setPcCount(m_ContactsAccessor->GetRecordCountByColumn(LOCATION_PC), stamp);
    m_Bean.EmitSignalPB(PB_RECORD_COUNT_CHANGED);
    m_Bean.EmitSignalPB(PB_RECORD_CHANGED);
    return true;
}

bool OvServicePhoneBook::loadGroupRecords(int id)
{
    OV_SERVICE_TRACE;
    if (id == -1)
        return false;
    QMutexLocker hold(&m_Mutex);
    if (readPageAside(id))
        return true;
    ++m_PageRound;
    m_PageReadAside = -2;
    return readGroupRecord(id);
}

bool OvServicePhoneBook::loadGroupModel()
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    return readGroupItem();
}

bool OvServicePhoneBook::addNewGroup(OvGroupRecord &group)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    if (!m_GroupAccessor->InsertItem(group))
        return false;
    return readGroupItem();
}

bool OvServicePhoneBook::updateGroup(int id, OvGroupRecord &group)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    if (!m_GroupAccessor->UpdateItem(id, group))
        return false;
    readGroupItem();
    m_Bean.EmitSignalPB(PB_GROUP_ITEM_CHANGED);
    return readGroupRecord(id);
}

bool OvServicePhoneBook::deleteGroup(int id)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    m_GroupAccessor->DeleteItem(id);
    m_ContactsAccessor->DeleteGroupItem(id);
    readGroupItem();
    return readGroupRecord(id);
}

bool OvServicePhoneBook::deleteAndModifyGroup(int id, int newId)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    m_GroupAccessor->DeleteItem(id);
    m_ContactsAccessor->updateGroupID(id, newId);
    readGroupItem();
    return readGroupRecord(id);
}

// Only PC contacts that exist go, and only into a group that exists: SIM contacts
// never belong to a group.
bool OvServicePhoneBook::moveSelectedItemsToGroup(const QVector<int> &ids, int group)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    if (ids.isEmpty() || group == -1)
        return true;
    std::unique_ptr<OvDbItemBase> target(m_GroupAccessor->GetItem(group));
    if (target == nullptr)
        return false;
    // All or none: a contact the database refuses leaves every one in its group.
    bool moved = m_ContactsAccessor->transaction();
    for (const OvContactRecord &record : storedRecords(ids))
        if (moved && record.getLocation() == LOCATION_PC)
            moved = m_ContactsAccessor->modifyItemGroupById(record.getID(), group);
    if (moved)
        moved = m_ContactsAccessor->commitOrRollback();
    else
        m_ContactsAccessor->rollback();
    if (!moved)
        WriteLog(QStringLiteral("OvServicePhoneBook: the database refused the move to group %1").arg(group), Ov_LOG_ERROR);
    readGroupItem();
    return loadGroupListModel() && moved;
}

bool OvServicePhoneBook::loadGroupListModel()
{
    QMap<int, OvGroupRecord> groups;
    QMap<int, OvDbItemBase *> rows = m_GroupAccessor->LoadAllItem();
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (const auto *group = dynamic_cast<OvGroupRecord *>(it.value()))
            groups.insert(it.key(), *group);
        delete it.value();
    }
    m_Bean.m_GroupListModel.setupModelData(groups, readContactEntitysFromDb(LOCATION_PC, false));
    return true;
}

QStringList OvServicePhoneBook::getDefaultGroupList() const
{
    QStringList names;
    for (const char *key : {"Family", "Colleague", "Friend", "Others"}) {
        const QString name = OvConfig::text({kGroupSection, QLatin1String(key)});
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

void OvServicePhoneBook::initPbDefaultGroups()
{
    if (m_GroupAccessor->LoadAllGroupItem().isEmpty()) {
        const bool inTransaction = m_GroupAccessor->transaction();
        for (const QString &name : getDefaultGroupList()) {
            OvGroupRecord group;
            group.setGroupName(name);
            group.setGroupMemo(QStringLiteral("1"));
            m_GroupAccessor->InsertItem(group);
        }
        if (inTransaction)
            m_GroupAccessor->commit();
    }
    m_Bean.m_DefaultGroupId = getDefaultGroupId();
}

int OvServicePhoneBook::getDefaultGroupId()
{
    const QString name = OvConfig::text({kGroupSection, QStringLiteral("DefaultGroup")});
    if (name.isEmpty())
        return -1;
    std::unique_ptr<OvGroupRecord> group(m_GroupAccessor->getGroupRecordByName(name));
    return group ? group->getID() : -1;
}

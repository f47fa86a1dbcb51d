// Contact groups: PC contacts belong to at most one group; the default groups come
// from the configuration on a start that finds no group.
#include "OvServicePhoneBook.h"

#include "OvConfigValue.h"
#include "OvContactPortrait.h"

#include <QMutexLocker>
#include <QSqlRecord>

#include <algorithm>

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

// Groups are added, renamed and deleted on the store thread like the contacts, behind
// the writes queued before; the group views follow once the change is stored. A change
// the database refuses is told once and leaves the groups as they were.
bool OvServicePhoneBook::addNewGroup(OvGroupRecord &group)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    auto added = std::make_shared<OvGroupRecord>(group);
    storePcChange([added, groups = m_StoreGroupDb.get()](OvContactsDbAccessor &) { return groups->InsertItem(*added); },
                  [this, added](bool stored, const OvDbSqliteBase::ChangeStamp &, bool) {
                      if (!stored) {
                          tellPcChangeNotStored();
                          return;
                      }
                      readGroupItem();
                      m_Bean.m_AddedGroup = *added;
                      m_Bean.EmitSignalPB(PB_GROUP_ITEM_CHANGED);
                      m_Bean.EmitSignalPB(PB_GROUP_ADDED);
                  });
    return true;
}

bool OvServicePhoneBook::updateGroup(int id, OvGroupRecord &group)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    auto renamed = std::make_shared<OvGroupRecord>(group);
    storePcChange(
        [id, renamed, groups = m_StoreGroupDb.get()](OvContactsDbAccessor &) { return groups->UpdateItem(id, *renamed); },
        [this, id, renamed](bool stored, const OvDbSqliteBase::ChangeStamp &, bool) {
            readGroupItem();
            m_Bean.EmitSignalPB(PB_GROUP_ITEM_CHANGED);
            if (!stored) {
                // The name the user typed is offered again.
                m_Bean.m_RefusedGroupId = id;
                m_Bean.m_RefusedGroupName = renamed->getGroupName();
                tellPcChangeNotStored();
                m_Bean.m_RefusedGroupId = -1;
                m_Bean.m_RefusedGroupName.clear();
                return;
            }
            // The renamed group's contacts are shown: read on the side work from a
            // large store (a second and more for 100,000 in one group).
            reloadPcTargetAfterChange(id);
        });
    return true;
}

bool OvServicePhoneBook::deleteGroup(int id)
{
    OV_SERVICE_TRACE;
    return deleteGroupWithMembers(id, std::nullopt);
}

bool OvServicePhoneBook::deleteAndModifyGroup(int id, int newId)
{
    OV_SERVICE_TRACE;
    return deleteGroupWithMembers(id, newId);
}

// The group and its members' change go together or not at all; members deleted take
// their file copies along. An import into the group that is still under way sends its
// later contacts where the members went, or stops when they were deleted.
bool OvServicePhoneBook::deleteGroupWithMembers(int id, std::optional<int> membersTo)
{
    QMutexLocker hold(&m_Mutex);
    auto deleted = std::make_shared<QMap<int, OvContactRecord>>();
    storePcChange(
        [id, membersTo, deleted, fates = m_GroupFates, groups = m_StoreGroupDb.get()](OvContactsDbAccessor &db) {
            fates->note(id, membersTo);
            if (!membersTo)
                *deleted = readContactEntitysFromDb(db, id, true);
            return groups->DeleteItem(id) && (membersTo ? db.updateGroupID(id, *membersTo) : db.DeleteGroupItem(id));
        },
        [this, id](bool stored, const OvDbSqliteBase::ChangeStamp &, bool) {
            if (!stored) {
                tellPcChangeNotStored();
                return;
            }
            readGroupItem();
            m_Bean.EmitSignalPB(PB_GROUP_ITEM_CHANGED);
            // What the page shows of the contacts is read again (a large store on the side work).
            reloadPcTargetAfterChange(m_PageSnapshot.group != -1 ? m_PageSnapshot.group : id);
            if (m_GroupListLoaded)
                loadGroupListModel();
        },
        [this, deleted] {
            for (const OvContactRecord &member : std::as_const(*deleted))
                removeUserDataFiles(member, {});
        });
    return true;
}

// Only PC contacts that exist go, and only into a group that exists: SIM contacts
// never belong to a group. The move is made on the store thread, all or none: a
// contact the database refuses leaves every one in its group, and the user is told.
bool OvServicePhoneBook::moveSelectedItemsToGroup(const QVector<int> &ids, int group)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    if (ids.isEmpty() || group == -1)
        return true;
    std::unique_ptr<OvDbItemBase> target(m_GroupAccessor->GetItem(group));
    if (target == nullptr)
        return false;
    QVector<int> moved;
    for (const OvContactRecord &record : storedRecords(ids))
        if (record.getLocation() == LOCATION_PC)
            moved.append(record.getID());
    // A delete of the group asked for before the move lands first: the contacts then go
    // where its members went, or stay where they are (a move deletes nobody).
    storePcChange(
        [moved, group, fates = m_GroupFates](OvContactsDbAccessor &db) {
            const std::optional<int> to = fates->groupNow(db, group, std::nullopt);
            if (!to)
                return true;
            for (int id : moved)
                if (!db.modifyItemGroupById(id, *to))
                    return false;
            return true;
        },
        [this, group](bool stored, const OvDbSqliteBase::ChangeStamp &, bool) {
            if (!stored) {
                WriteLog(QStringLiteral("OvServicePhoneBook: the database refused the move to group %1").arg(group),
                         Ov_LOG_ERROR);
                tellPcChangeNotStored();
            }
            readGroupItem();
            loadGroupListModel();
        });
    return true;
}

// A small store whose count is fresh is read here; otherwise the groups and every PC
// contact are read and the tree built on the side work, and shown once there: the
// window neither reads 100,000 contacts nor waits on a database another program holds.
// A refill asked for meanwhile wins over one still under way.
bool OvServicePhoneBook::loadGroupListModel()
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    m_GroupListLoaded = true;
    const unsigned round = ++m_GroupListRound;
    if (!pcReadGoesAside()) {
        m_SideWork.release(m_Bean.m_GroupListModel.setTree(OvContactGroupListModel::treeOf(
            groupsOf(*m_GroupAccessor), readContactEntitysFromDb(LOCATION_PC, false),
            OvContactPortrait::StockPictures::current())));
        return true;
    }
    auto tree = std::make_shared<OvContactGroupListModel::Tree>();
    m_SideWork.post(
        [tree, database = m_ContactsAccessor->GetDatabaseName(), stock = OvContactPortrait::StockPictures::current()] {
            OvContactsDbAccessor contacts(database);
            OvGroupDbAccessor groups(database);
            *tree = OvContactGroupListModel::treeOf(groupsOf(groups),
                                                    readContactEntitysFromDb(contacts, LOCATION_PC, false), stock);
        },
        this, [this, tree, round] {
            QMutexLocker lock(&m_Mutex);
            // The tree let go of is freed on the side work.
            if (round == m_GroupListRound)
                m_SideWork.release(m_Bean.m_GroupListModel.setTree(std::move(*tree)));
            else
                m_SideWork.release(std::move(*tree));
        });
    return true;
}

QMap<int, OvGroupRecord> OvServicePhoneBook::groupsOf(OvGroupDbAccessor &db)
{
    QMap<int, OvGroupRecord> groups;
    QMap<int, OvDbItemBase *> rows = db.LoadAllItem();
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (const auto *group = dynamic_cast<OvGroupRecord *>(it.value()))
            groups.insert(it.key(), *group);
        delete it.value();
    }
    return groups;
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

// On the store thread: the stock groups of the configuration go into a group table
// still empty, all together; a table with groups is left as it is, without a write.
// False while another program holds the database.
bool OvServicePhoneBook::storeStockGroups(OvGroupDbAccessor &groups, const QStringList &names)
{
    const auto count = [&groups]() -> int {
        QVector<QSqlRecord> rows;
        if (!groups.ExecuteDQL(QStringLiteral("select count(*) from PhoneBook_Group"), rows) || rows.isEmpty())
            return -1;
        return rows.first().value(0).toInt();
    };
    if (const int before = count(); before != 0)
        return before > 0;
    return groups.writeWhole([&] {
        const int now = count();
        if (now != 0)
            return now > 0;
        return std::all_of(names.cbegin(), names.cend(), [&](const QString &name) {
            OvGroupRecord group;
            group.setGroupName(QString(name.constData(), name.size())); // shares no text with the GUI thread
            group.setGroupMemo(QStringLiteral("1"));
            return groups.InsertItem(group);
        });
    });
}

// Once the stock groups are there (at once on a start that had them already): the
// configured default group and the lists follow.
void OvServicePhoneBook::stockGroupsStored()
{
    QMutexLocker hold(&m_Mutex);
    m_Bean.m_DefaultGroupId = getDefaultGroupId();
    readGroupItem();
    m_Bean.EmitSignalPB(PB_GROUP_ITEM_CHANGED);
}

int OvServicePhoneBook::getDefaultGroupId()
{
    const QString name = OvConfig::text({kGroupSection, QStringLiteral("DefaultGroup")});
    if (name.isEmpty())
        return -1;
    std::unique_ptr<OvGroupRecord> group(m_GroupAccessor->getGroupRecordByName(name));
    return group ? group->getID() : -1;
}

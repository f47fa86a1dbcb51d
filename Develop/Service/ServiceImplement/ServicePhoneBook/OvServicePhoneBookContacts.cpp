// Contacts on the two stores: PC contacts live only in the table, with their
// portrait and ring sound copied into the user-data folder under their ID; SIM
// contacts are written to the SIM first (on the worker) and mirrored afterwards.
// The SIM book's limits and the length tests the contact form asks before it saves.
#include "OvServicePhoneBook.h"

#include "Interface/ISdkController.h"
#include "Interface/ITeleFunctors.h"
#include "OvGlobalEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QScopeGuard>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <tuple>
#include <utility>

bool OvServicePhoneBook::readPCOrSIMRecord(int store)
{
    // Rows read before and unchanged since are not read again.
    const OvDbSqliteBase::ChangeStamp stamp = m_ContactsAccessor->changeStamp();
    if (m_PageSnapshot.group != -1 || m_PageSnapshot.store != store || m_PageSnapshot.stamp != stamp)
        m_PageSnapshot = {store, -1, false, stamp, readContactEntitysFromDb(store, false)};
    const QMap<int, OvContactRecord> records = m_PageSnapshot.records; // shared, not copied
    showInContactsTable(records);
    if (store == LOCATION_PC) {
        setPcCount(records.size(), m_PageSnapshot.stamp);
    } else if (store == LOCATION_SIM) {
        m_Bean.m_SimContactsCount = records.size();
    } else if (store == 3) {
        // Both stores shown: each count stays the count of its own store.
        setPcCount(m_ContactsAccessor->GetRecordCountByColumn(LOCATION_PC), m_ContactsAccessor->changeStamp());
        m_Bean.m_SimContactsCount = m_ContactsAccessor->GetRecordCountByColumn(LOCATION_SIM);
    }
    m_Bean.EmitSignalPB(PB_RECORD_COUNT_CHANGED);
    m_Bean.EmitSignalPB(PB_RECORD_CHANGED);
    return true;
}

bool OvServicePhoneBook::loadPbRecordModel(int store)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    if (store == LOCATION_PC && readPageAside(-1))
        return true;
    ++m_PageRound;
    m_PageReadAside = -2;
    return readPCOrSIMRecord(store);
}

bool OvServicePhoneBook::readPageAside(int group)
{
    const Snapshot &page = m_PageSnapshot;
    const bool shown = group == -1 ? page.group == -1 && page.store == LOCATION_PC : page.group == group;
    if ((shown && isCurrent(page)) || !pcReadGoesAside())
        return false;
    if (m_PageReadAside == group)
        return true; // the read under way serves
    m_PageReadAside = group;
    ++m_PageRound;
    if (!shown) {
        // No rows of the view left: nothing takes the table for that view meanwhile. Its
        // rows are freed on the side work, as a read's are.
        std::pair left{m_Bean.m_ContactsModel.shownRows(), std::move(m_PageSnapshot.records)};
        m_PageSnapshot = Snapshot();
        m_Bean.m_ContactsModel.SetContactRecordData(QMap<int, OvContactRecord>());
        m_SideWork.release(std::move(left));
    }
    reloadPcTargetOffThread(group, [] {});
    return true;
}

bool OvServicePhoneBook::pcReadGoesAside()
{
    if (pcStoreIsLarge())
        return true;
    // A count taken before another connection wrote tells nothing: another program may
    // have added any number of contacts behind the program's back. The store is counted
    // anew off this thread, and read aside when that count is large or late.
    if (pcCountFresh())
        return false;
    const OvDbSqliteBase::ChangeStamp before = m_ContactsAccessor->changeStamp();
    const int rows = countPcAside();
    if (rows < 0)
        return true;
    setPcCount(rows, before);
    return pcStoreIsLarge();
}

bool OvServicePhoneBook::getPbRecordItem(int id)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    const auto record = storedRecord(id);
    if (!record)
        return false;
    m_Bean.m_CurrentRecord = *record;
    return true;
}

bool OvServicePhoneBook::addPbRecord(const OvContactRecord &record)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    if (record.getLocation() == LOCATION_PC)
        return savePcRecord(record, PB_HANDLING_ADD);
    if (record.getLocation() != LOCATION_SIM)
        return false;
    m_SimFullSignalled = false;
    if (!beginSimRun(PB_HANDLING_ADD))
        return false;
    const bool sent = addSimRecord(record, [this](bool added) {
        readPCOrSIMRecord(LOCATION_SIM);
        endSimRun(added);
    });
    if (!sent)
        m_Bean.m_SimBusy = false;
    return sent;
}

void OvServicePhoneBook::reloadPcTarget(int group)
{
    if (group == -1)
        readPCOrSIMRecord(LOCATION_PC);
    else
        readGroupRecord(group);
}

void OvServicePhoneBook::setPcCount(int count, const OvDbSqliteBase::ChangeStamp &asOf)
{
    m_Bean.m_PcContactsCount = count;
    m_PcCountOthers = asOf.others;
    m_PcCountForLookUps.store(count);
}

bool OvServicePhoneBook::pcCountFresh()
{
    return m_PcCountOthers >= 0 && m_ContactsAccessor->changeStamp().others == m_PcCountOthers;
}

bool OvServicePhoneBook::pcStoreIsLarge() const
{
    // About 12 ms of reading per 1,000 contacts.
    return m_Bean.m_PcContactsCount >= 5000;
}

// The GUI thread waits for the count only briefly: the side work may be busy with an
// import or a large read, and the database held by another program.
int OvServicePhoneBook::countPcAside()
{
    struct Count {
        std::mutex lock;
        std::condition_variable done;
        int rows = -1;
        bool ready = false;
    };
    auto count = std::make_shared<Count>();
    m_SideWork.post([count, database = m_ContactsAccessor->GetDatabaseName()] {
        const int rows = OvContactsDbAccessor(database).GetRecordCountByColumn(LOCATION_PC);
        const std::lock_guard<std::mutex> hold(count->lock);
        count->rows = rows;
        count->ready = true;
        count->done.notify_all();
    });
    std::unique_lock<std::mutex> hold(count->lock);
    count->done.wait_for(hold, std::chrono::milliseconds(kPcCountWaitMs), [&] { return count->ready; });
    return count->ready ? count->rows : -1;
}

void OvServicePhoneBook::reloadPcTargetAfterChange(int group)
{
    if (pcStoreIsLarge()) {
        reloadPcTargetOffThread(group, [] {});
        return;
    }
    // The rows shown before (100,000 before a large delete) are let go of on the side work.
    struct Replaced {
        OvContactsModel::Rows shown;
        QMap<int, OvContactRecord> page;
    } replaced{m_Bean.m_ContactsModel.shownRows(), m_PageSnapshot.records};
    reloadPcTarget(group);
    m_SideWork.release(std::move(replaced));
}

// The stamp is taken before the read: a change made after it has the rows read again
// at the next reload. The list of both stores, when that is what the list model was
// last filled with, is made ready on the side work as well, so the list page's reload
// that follows finds it read.
void OvServicePhoneBook::reloadPcTargetOffThread(int group, std::function<void()> then)
{
    struct Read {
        OvContactsModel::Rows rows;
        int pcCount = 0;
        bool withList = false;
        QMap<int, OvContactRecord> all;
        OvContactRecordListModel::Filled list;
    };
    auto read = std::make_shared<Read>();
    // A list read since the last change is not read again: filling the list model anew
    // with a large store holds this thread (0.3 s for 100,000 contacts).
    read->withList = m_ListSnapshot.store == 3 && !m_ListSnapshot.firstLetter && !isCurrent(m_ListSnapshot);
    const OvDbSqliteBase::ChangeStamp stamp = m_ContactsAccessor->changeStamp();
    const unsigned round = m_PageRound;
    m_SideWork.post(
        [read, group, database = m_ContactsAccessor->GetDatabaseName(),
         smsDatabase = m_Bean.m_ListContactsModel.smsDatabase(), stock = OvContactPortrait::StockPictures::current()] {
            OvContactsDbAccessor db(database);
            const bool byGroup = group != -1;
            read->rows = OvContactsModel::RowsOf(readContactEntitysFromDb(db, byGroup ? group : LOCATION_PC, byGroup));
            read->pcCount = byGroup ? db.GetRecordCountByColumn(LOCATION_PC) : int(read->rows.source.size());
            if (read->withList) {
                read->all = readContactEntitysFromDb(db, 3, false);
                OvSmsDbAccessor sms(smsDatabase);
                read->list = OvContactRecordListModel::FilledOf(read->all, sms, stock);
            }
        },
        this, [this, read, group, stamp, round, then = std::move(then)] {
            QMutexLocker lock(&m_Mutex);
            // What the read leaves is freed on the side work.
            const auto release = qScopeGuard([&] { m_SideWork.release(std::move(*read)); });
            if (round != m_PageRound) {
                // The user opened another view meanwhile: these rows are not shown, the
                // count read with them is kept, and told when it changed (a told count
                // has the list page read every contact again).
                const bool changed = read->pcCount != m_Bean.m_PcContactsCount;
                setPcCount(read->pcCount, stamp);
                if (changed)
                    m_Bean.EmitSignalPB(PB_RECORD_COUNT_CHANGED);
                then();
                return;
            }
            m_PageReadAside = -2;
            // The rows replaced here are let go of on the side work, once nothing here holds them.
            struct Replaced {
                OvContactsModel::Rows shown;
                QMap<int, OvContactRecord> page, all, list;
            } replaced{m_Bean.m_ContactsModel.shownRows(), m_PageSnapshot.records, {}, {}};
            if (read->withList) {
                replaced.all = m_Bean.m_AllContactsMap;
                replaced.list = m_ListSnapshot.records;
                ++m_ListReads;
                m_Bean.m_AllContactsMap = read->all;
                m_Bean.m_ListContactsModel.SetFilledRecordListData(read->list);
                m_ListSnapshot = {3, -1, false, stamp, read->all};
            }
            m_PageSnapshot = {group == -1 ? int(LOCATION_PC) : -1, group, false, stamp, read->rows.source};
            m_Bean.m_ContactsModel.SetContactRecordData(read->rows);
            m_ListReadSinceInit = true;
            if (group != -1)
                m_Bean.m_GroupContactsCount = int(read->rows.source.size());
            read->rows = {}; // the rows shown are then held only by the page: a save changes them in place
            m_SideWork.release(std::move(replaced));
            setPcCount(read->pcCount, stamp);
            m_Bean.EmitSignalPB(PB_RECORD_COUNT_CHANGED);
            m_Bean.EmitSignalPB(PB_RECORD_CHANGED);
            then();
        });
}

bool OvServicePhoneBook::mergeRowsIntoViews(const OvDbSqliteBase::ChangeStamp &before, const QSet<int> &dropped,
                                            const QMap<int, OvContactRecord> &written, int target,
                                            bool othersAreOurs)
{
    // Thousands of rows changed are read again instead (a large store on the side work):
    // merging them, and freeing the rows let go of, would hold this thread.
    if (dropped.size() + written.size() > kMergedAtMost)
        return false;
    mergeRowsIntoList(before, dropped, written, othersAreOurs);
    Snapshot &page = m_PageSnapshot;
    const bool showsTarget = target == kShownView ||
                             (target == -1 ? page.group == -1 && page.store == LOCATION_PC : page.group == target);
    const OvContactsModel::Rows &shown = m_Bean.m_ContactsModel.shownRows();
    const OvDbSqliteBase::ChangeStamp after = m_ContactsAccessor->changeStamp();
    const bool untouched = othersAreOurs ? after.own >= 0 && after.own == before.own && after.rollbacks == before.rollbacks
                                         : onlyOwnWrites(before, after);
    if (!showsTarget || page.stamp != before || !untouched ||
        !page.records.isSharedWith(shown.source))
        return false;
    QSet<int> gone = dropped;
    QMap<int, OvContactRecord> kept;
    for (const OvContactRecord &record : written) {
        const bool held = page.group != -1 ? record.getGroupId() == page.group
                                           : page.store == 3 || record.getLocation() == page.store;
        if (held)
            kept.insert(record.getID(), record);
        else
            gone.insert(record.getID());
    }
    // The snapshot lets go of its share of the shown rows, which then change in place.
    page.records = {};
    m_Bean.m_ContactsModel.MergeShownRows(gone, kept);
    page.records = m_Bean.m_ContactsModel.shownRows().source;
    page.stamp = after;
    m_ListReadSinceInit = true;
    if (page.group == -1 && page.store == LOCATION_PC) {
        setPcCount(int(page.records.size()), after);
    } else {
        if (page.group != -1)
            m_Bean.m_GroupContactsCount = int(page.records.size());
        setPcCount(m_ContactsAccessor->GetRecordCountByColumn(LOCATION_PC), after);
    }
    m_Bean.EmitSignalPB(PB_RECORD_COUNT_CHANGED);
    m_Bean.EmitSignalPB(PB_RECORD_CHANGED);
    return true;
}

bool OvServicePhoneBook::copyRecordFileToUserdata(const OvContactRecord &stored, const OvContactRecord &source)
{
    if (source.getHeadPortraitPath().isEmpty() && source.getSoundFilePath().isEmpty())
        return true; // nothing to copy
    checkUserDataFileExists(OvGlobalEnv::GetUserDataAbsolutePath());
    return migrateFile(source.getHeadPortraitPath(), stored.getHeadPortraitPath()) &&
           migrateFile(source.getSoundFilePath(), stored.getSoundFilePath());
}

bool OvServicePhoneBook::migrateFile(const QString &from, const QString &to)
{
    if (from.isEmpty() || from == to)
        return true;
    if (to.isEmpty())
        return false;
    if (QFile::exists(to))
        QFile::remove(to);
    return QFile::copy(from, to);
}

// The copies a row keeps in the user-data folder, unless the other row names the same
// file; nothing outside that folder is touched.
void OvServicePhoneBook::removeUserDataFiles(const OvContactRecord &row, const OvContactRecord &keep)
{
    for (const QString &file : {row.getHeadPortraitPath(), row.getSoundFilePath()}) {
        if (file.isEmpty() || file == keep.getHeadPortraitPath() || file == keep.getSoundFilePath())
            continue;
        if (isUserDataFile(file) && QFile::exists(file) && !QFile::remove(file))
            WriteLog(QStringLiteral("OvServicePhoneBook: the copy %1 could not be removed").arg(file), Ov_LOG_ERROR);
    }
}

bool OvServicePhoneBook::isUserDataFile(const QString &path)
{
    const QString folder = QDir(OvGlobalEnv::GetUserDataAbsolutePath()).absolutePath() + QLatin1Char('/');
    return QFileInfo(path).absoluteFilePath().startsWith(folder);
}

bool OvServicePhoneBook::checkUserDataFileExists(const QString &folder)
{
    return QDir().mkpath(folder);
}

bool OvServicePhoneBook::updatePbRecord(const OvContactRecord &record)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    if (record.getLocation() == LOCATION_PC)
        return savePcRecord(record, PB_HANDLING_UPDATE);
    if (record.getLocation() == LOCATION_SIM)
        return updateSimRecord(record);
    return false;
}

// A PC contact the editor saves is written on the store thread, behind the writes
// queued before it, in one transaction with its files: a new contact's row first (its
// ID names the files), then the files. Updated in its group the contact keeps its ID;
// moved to another group it gets a new row and the old one goes, so a failure leaves
// the contact where it was. A changed portrait or ring sound is copied under a name no
// file has, and the copy it replaces goes only once the change is committed: a refused
// save leaves the row and the files it names as they were, and takes its new copies
// along. The row is read back there, and the rows shown take it in place once it is
// stored, unless anything else changed the database meanwhile.
bool OvServicePhoneBook::savePcRecord(const OvContactRecord &record, int operation)
{
    m_LastAddedId = 0;
    const bool add = operation == PB_HANDLING_ADD;
    if (add && m_Bean.m_PcCapacity > 0 && m_Bean.m_PcContactsCount >= m_Bean.m_PcCapacity)
        m_Bean.EmitSignalPB(PB_PC_MEMORY_FULL);
    struct Save {
        OvContactRecord saved;  // as read back
        int dropped = -1;       // the row a move replaced
        OvContactRecord oldRow; // the row before the save, whose copies it replaced go once it is stored
        OvContactRecord made;   // the copies the write made, which go when it is not stored
    };
    auto save = std::make_shared<Save>();
    const MirrorWrite write = [save, record, add, fates = m_GroupFates](OvContactsDbAccessor &db) {
        OvContactRecord copy = record;
        std::optional<OvContactRecord> old;
        if (!add) {
            const std::unique_ptr<OvDbItemBase> row(db.GetItem(record.getID()));
            const auto *stored = dynamic_cast<OvContactRecord *>(row.get());
            if (!stored)
                return false;
            old = *stored;
            save->oldRow = *stored;
        }
        // A group deleted since the editor offered it: the contact goes where its members
        // went, else it stays in its group (a new one goes into none).
        if (record.getGroupId() != -1 && (!old || old->getGroupId() != record.getGroupId()))
            copy.setGroupId(fates->groupNow(db, record.getGroupId(), std::nullopt).value_or(old ? old->getGroupId() : -1));
        const bool moved = old && old->getGroupId() != copy.getGroupId();
        if (!old || moved)
            copy.setContactName(OvPbContactRules::filterName(copy.getContactName()));
        if (old && !moved) {
            // In place: a copy kept stays, a new file (or one the row named outside the
            // user-data folder) gets a copy under a name of its own.
            const auto named = [&](const QString &source, const QString &current, const QString &tag) {
                if (source.isEmpty() || (source == current && isUserDataFile(current)))
                    return source;
                return OvContactsDbAccessor::freshUserDataFilePath(source, record.getID(), tag, current);
            };
            copy.setHeadPortraitPath(named(record.getHeadPortraitPath(), old->getHeadPortraitPath(), QString()));
            copy.setSoundFilePath(named(record.getSoundFilePath(), old->getSoundFilePath(), QStringLiteral("-ring")));
        }
        const bool written = add     ? db.InsertItem(copy)
                             : moved ? db.ReplaceItem(record.getID(), copy)
                                     : db.UpdateItemAsNamed(record.getID(), copy);
        if (!written)
            return false;
        for (const auto &[source, target, made] :
             {std::tuple{record.getHeadPortraitPath(), copy.getHeadPortraitPath(), &OvContactRecord::setHeadPortraitPath},
              std::tuple{record.getSoundFilePath(), copy.getSoundFilePath(), &OvContactRecord::setSoundFilePath}})
            if (!source.isEmpty() && source != target)
                (save->made.*made)(target);
        if (!copyRecordFileToUserdata(copy, record))
            return false;
        const std::unique_ptr<OvDbItemBase> row(db.GetItem(copy.getID()));
        const auto *stored = dynamic_cast<OvContactRecord *>(row.get());
        if (!stored)
            return false;
        save->saved = *stored;
        if (moved)
            save->dropped = record.getID();
        return true;
    };
    storePcChange(write, [this, save, operation](bool stored, const OvDbSqliteBase::ChangeStamp &before, bool alone) {
        if (stored) {
            const OvContactRecord &saved = save->saved;
            const bool moved = save->dropped != -1;
            m_LastAddedId = operation == PB_HANDLING_ADD || moved ? saved.getID() : 0;
            // Moved, the contact is shown in its new group.
            const bool merged = alone && mergeRowsIntoViews(before, moved ? QSet<int>{save->dropped} : QSet<int>(),
                                                            {{saved.getID(), saved}},
                                                            moved ? saved.getGroupId() : kShownView, true);
            if (!merged)
                reloadPcTargetAfterChange(moved ? saved.getGroupId() : -1);
        }
        tellPcSaveHandled(operation, stored);
    },
    // Stored: the copies the row no longer names go (all of them when it was moved).
    [this, save] { removeUserDataFiles(save->oldRow, save->saved); },
    // Refused: the new copies go; those the row names stay.
    [this, save] { removeUserDataFiles(save->made, save->oldRow); });
    return true;
}

void OvServicePhoneBook::tellPcSaveHandled(int operation, bool succeeded)
{
    // Read by the receivers at once; a SIM run's end, told or still to come, keeps its own.
    const int running = std::exchange(m_Bean.m_HandlingOperation, operation);
    const bool ran = std::exchange(m_Bean.m_HandlingSucceeded, succeeded);
    m_Bean.m_HandlingPc = true;
    m_Bean.EmitSignalPB(PB_RECORD_HANDLING_RESULT);
    m_Bean.m_HandlingPc = false;
    m_Bean.m_HandlingOperation = running;
    m_Bean.m_HandlingSucceeded = ran;
}

bool OvServicePhoneBook::updateSimRecord(const OvContactRecord &record)
{
    if (!beginSimRun(PB_HANDLING_UPDATE))
        return false;
    const bool sent = sendSimSave(record, [this, record](int result, unsigned int) {
        if (result != 0) {
            endSimRun(false);
            return;
        }
        // The SIM holds the change: the run ends once its mirror row follows (a row the
        // database refused is written by the next SIM read).
        storeSimRows(
            [record](OvContactsDbAccessor &db) {
                OvContactRecord copy = record;
                return db.UpdateItem(record.getID(), copy);
            },
            [this](bool) {
                readPCOrSIMRecord(LOCATION_SIM);
                endSimRun(true);
            });
    });
    if (!sent)
        m_Bean.m_SimBusy = false;
    return sent;
}

// The PC rows go first, together or not at all, on the store thread behind the writes
// queued before; the SIM entries then one by one on the worker, a row leaving the
// mirror and the count only when the SIM deleted its entry. PC rows the database
// refuses stay shown, nothing is taken from the SIM either, and the user is told once.
bool OvServicePhoneBook::deletePbRecord(const QVector<int> &ids)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    if (ids.isEmpty())
        return false;
    auto sim = std::make_shared<QVector<std::pair<int, OvContactRecord>>>();
    // Of the PC contacts only what the delete needs is kept (a copy of 100,000 whole
    // rows held this thread): their IDs, and the file copies that go with them.
    QSet<int> gone;
    auto files = std::make_shared<QVector<OvContactRecord>>();
    int lastPcPosition = 0;
    forEachStored(ids, [&](int i, const OvContactRecord &record) {
        if (record.getLocation() != LOCATION_PC) {
            sim->append({i + 1, record});
            return true;
        }
        gone.insert(record.getID());
        lastPcPosition = i + 1;
        if (!record.getHeadPortraitPath().isEmpty() || !record.getSoundFilePath().isEmpty()) {
            OvContactRecord copies;
            copies.setHeadPortraitPath(record.getHeadPortraitPath());
            copies.setSoundFilePath(record.getSoundFilePath());
            files->append(copies);
        }
        return true;
    });
    if (!sim->isEmpty() && !beginSimRun(PB_HANDLING_DELETE))
        return false;
    m_Bean.m_ProgressValue = 0;
    m_Bean.EmitSignalPB(PB_PROGRESS_START);
    const auto pcDone = [this, sim, total = int(ids.size())](bool deleted) {
        if (sim->isEmpty()) {
            // The pages show what the stores hold now (a search typed stays applied).
            m_Bean.EmitSignalPB(PB_RECORD_COUNT_CHANGED);
            tellPcSaveHandled(PB_HANDLING_DELETE, deleted);
            return;
        }
        if (!deleted) {
            m_Bean.EmitSignalPB(PB_RECORD_COUNT_CHANGED);
            endSimRun(false); // nothing is taken from the SIM either
            return;
        }
        m_Bean.m_HandlingSucceeded = true; // until a SIM delete fails
        deleteNextSimRecord(sim, 0, total);
    };
    if (gone.isEmpty()) {
        if (!sim->isEmpty())
            pcDone(true);
        return true;
    }
    storePcChange(
        [gone](OvContactsDbAccessor &db) {
            for (int id : gone)
                if (!db.DeleteItem(id))
                    return false;
            return true;
        },
        [this, gone, pcDone, progress = lastPcPosition * 100 / int(ids.size())](
            bool deleted, const OvDbSqliteBase::ChangeStamp &before, bool alone) {
            m_Bean.m_ProgressValue = deleted ? progress : 100;
            m_Bean.EmitSignalPB(PB_PROGRESS_VALUE_CHANGED);
            if (deleted) {
                m_Bean.m_PcContactsCount -= int(gone.size());
                // The views follow; when they cannot, what the page shows is read again
                // (a large store on the side work).
                if (!(alone && mergeRowsIntoViews(before, gone, {}, kShownView, true))) {
                    if (m_PageSnapshot.group != -1 || m_PageSnapshot.store == LOCATION_PC)
                        reloadPcTargetAfterChange(m_PageSnapshot.group);
                    else if (m_PageSnapshot.store == 3)
                        readPCOrSIMRecord(3);
                }
            } else {
                WriteLog(QStringLiteral("OvServicePhoneBook: the database kept %1 PC contacts it was to delete")
                             .arg(gone.size()),
                         Ov_LOG_ERROR);
                tellPcChangeNotStored();
            }
            pcDone(deleted);
        },
        // Their portrait and ring-tone copies go with them.
        [this, files] {
            for (const OvContactRecord &record : std::as_const(*files))
                removeUserDataFiles(record, {});
        });
    return true;
}

void OvServicePhoneBook::deleteNextSimRecord(std::shared_ptr<QVector<std::pair<int, OvContactRecord>>> rows,
                                             int index, int total)
{
    if (index >= rows->size()) {
        m_Bean.EmitSignalPB(PB_RECORD_COUNT_CHANGED);
        endSimRun(m_Bean.m_HandlingSucceeded);
        return;
    }
    const int position = rows->at(index).first;
    const OvContactRecord record = rows->at(index).second;
    const bool sent = sendSimDelete(record.getPhysicalIndex(), [this, rows, index, total, position, record](int result,
                                                                                                         unsigned) {
        const bool deleted = result == 0;
        const int before = m_Bean.m_SimContactsCount;
        if (deleted)
            --m_Bean.m_SimContactsCount;
        const QString how = deleted ? QStringLiteral("when delete successfully.") : QStringLiteral("when delete Failed");
        const Ov_LOG_LEVEL level = deleted ? Ov_LOG_DEBUG : Ov_LOG_ERROR;
        WriteLog(QStringLiteral("OvServicePhoneBook::m_SimContactsCount is %1 before -- %2").arg(before).arg(how), level);
        WriteLog(QStringLiteral("OvServicePhoneBook::m_SimContactsCount is %1 after -- %2")
                     .arg(m_Bean.m_SimContactsCount)
                     .arg(how),
                 level);
        m_Bean.m_ProgressValue = position * 100 / total;
        m_Bean.EmitSignalPB(PB_PROGRESS_VALUE_CHANGED);
        if (!deleted) {
            m_Bean.m_HandlingSucceeded = false;
            deleteNextSimRecord(rows, index + 1, total);
            return;
        }
        // Gone from the SIM: the next delete follows its mirror row's (a row the
        // database keeps is dropped at the next SIM read).
        storeSimRows([id = record.getID()](OvContactsDbAccessor &db) { return db.DeleteItem(id); },
                     [this, rows, index, total, place = record.getPhysicalIndex()](bool stored) {
                         if (!stored)
                             WriteLog(QStringLiteral("OvServicePhoneBook: the database kept the mirror row of SIM place %1")
                                          .arg(place),
                                      Ov_LOG_ERROR);
                         deleteNextSimRecord(rows, index + 1, total);
                     });
    });
    if (!sent) {
        m_Bean.EmitSignalPB(PB_RECORD_COUNT_CHANGED);
        endSimRun(false);
    }
}

// ---------------------------------------------------------------- SIM limits

int OvServicePhoneBook::codedLength(const QString &text) const
{
    PhoneBookCodecType coding{};
    return ISdkController::GetController()->GetCodecFunctor()->GetPhoneBookCodedTextLength(text.toStdWString(),
                                                                                           coding);
}

OvPbContactRules::SimLimits OvServicePhoneBook::simLimits() const
{
    return {m_Bean.m_SimNameMaxLength, m_Bean.m_SimNumberMaxLength, m_Bean.m_SimOfficeNumberMaxLength,
            m_Bean.m_SimHomeNumberMaxLength, m_Bean.m_SimEmailMaxLength};
}

int OvServicePhoneBook::getPhoneNamMaxLengthInSimCard()
{
    return m_Bean.m_SimNameMaxLength;
}

int OvServicePhoneBook::getEmailMaxLengthInSim()
{
    return m_Bean.m_SimEmailMaxLength;
}

int OvServicePhoneBook::getPhoneNumberMaxLengthInSim(int type)
{
    switch (type) {
    case PhoneNum_Home: return m_Bean.m_SimHomeNumberMaxLength;
    case PhoneNum_Office: return m_Bean.m_SimOfficeNumberMaxLength;
    default: return m_Bean.m_SimNumberMaxLength;
    }
}

bool OvServicePhoneBook::isSupportPhoneNumberType(int type)
{
    if (type < PhoneNum_Mobile || type > PhoneNum_Office)
        return false;
    return getPhoneNumberMaxLengthInSim(type) > 0;
}

bool OvServicePhoneBook::isSupportEmail()
{
    return m_Bean.m_SimEmailMaxLength > 0;
}

bool OvServicePhoneBook::checkPhoneNameLengthIsExceedCertainLength(const QString &text, int limit)
{
    return codedLength(text) > limit;
}

bool OvServicePhoneBook::overSimNameMaxLength(const QString &name)
{
    return checkPhoneNameLengthIsExceedCertainLength(name, getPhoneNamMaxLengthInSimCard());
}

bool OvServicePhoneBook::overSimNumberMaxLength(const QString &number, int type)
{
    if (type < PhoneNum_Mobile || type > PhoneNum_Office)
        return false;
    return number.size() > getPhoneNumberMaxLengthInSim(type);
}

QString OvServicePhoneBook::leftPhoneNameString(const QString &name, int limit)
{
    if (codedLength(name) < limit)
        return name;
    for (int n = 0; n < name.size(); ++n)
        if (checkPhoneNameLengthIsExceedCertainLength(name.left(n), limit))
            return name.left(n - 1);
    return name.left(name.size() - 1);
}

bool OvServicePhoneBook::checkRecordInfoTooLong(const QVector<int> &ids)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    bool tooLong = false;
    forEachStored(ids, [&](int, const OvContactRecord &record) { return !(tooLong = isRecordInfoTooLong(record)); });
    return tooLong;
}

bool OvServicePhoneBook::isRecordInfoTooLong(const OvContactRecord &record)
{
    if (overSimNameMaxLength(record.getContactName())) {
        m_Bean.m_TooLongRecordName = record.getContactName();
        m_Bean.m_TooLongIsNumber = false;
        return true;
    }
    for (const QString &number : {record.getPhoneNumber(), record.getOfficeNumber(), record.getHomeNumber()}) {
        if (overSimNumberMaxLength(number, PhoneNum_Mobile)) {
            m_Bean.m_TooLongRecordName = record.getContactName();
            m_Bean.m_TooLongIsNumber = true;
            return true;
        }
    }
    return false;
}

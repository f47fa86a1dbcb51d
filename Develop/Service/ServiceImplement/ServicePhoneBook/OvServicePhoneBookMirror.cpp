// The SIM mirror: the entries of a finished read of the SIM book become rows keyed by
// SIM place. Every write of SIM rows runs on the service's store thread, one after
// another in the order asked; a read's rows go a slice per write, so the writes of a
// SIM job the user starts meanwhile come between two slices instead of after the whole
// book. The lists see the read's rows once, at the end; whatever else happens between
// slices is seen by the next read of the stores.
#include "OvServicePhoneBook.h"

#include "Interface/IAbstractDevice.h"
#include "Interface/IFunctorManager.h"
#include "Interface/ITeleFunctors.h"
#include "OvSaveFailure.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <map>
#include <optional>

namespace {

// Rows written per transaction of a read's mirror: a write the user asks for meanwhile
// waits for one slice at most.
constexpr qsizetype kMirrorSliceRows = 40;

enum SimRowOutcome { Stored, Refused, Failed };

} // namespace

struct OvServicePhoneBook::MirrorRun {
    QVector<OvContactRecord> records; // the entries read, in place order
    QMap<unsigned int, int> rowOfPlace; // mirror rows that were there when the run began
    QSet<unsigned int> changedPlaces; // written or deleted on the SIM since: left alone
    qsizetype next = 0;
    OvDbSqliteBase::ChangeStamp before; // this connection's, once the rows were read
    // The store thread's view of other connections' commits after the run's last write:
    // one found changed at the next write means someone else wrote in between.
    qint64 othersSeen = -1;
    bool othersWrote = false; // found so (store thread)
    // Nothing but the run's own writes changed the database since it began: the list may
    // take its rows by merging them in.
    bool undisturbed = true;
    bool allWritten = true;
    QMap<int, OvContactRecord> written;
    QMap<int, OvContactRecord> slice; // what the slice being written wrote (store thread)
    int simRows = -1;                 // the SIM rows stored at the end (store thread)
};

// ---------------------------------------------------------------- the store thread's queue

void OvServicePhoneBook::storeSimRows(MirrorWrite write, std::function<void(bool)> done, bool ofRead,
                                      std::function<void()> afterStored)
{
    // A SIM job's rows written between two slices of a read: the list cannot take the
    // read's rows alone.
    if (!ofRead && m_MirrorRun)
        m_MirrorRun->undisturbed = false;
    MirrorJob job;
    job.write = std::move(write);
    job.done = std::move(done);
    job.afterStored = std::move(afterStored);
    m_MirrorJobs.push_back(std::move(job));
    runSimRowWrite();
}

void OvServicePhoneBook::storeUserSave(MirrorWrite write, std::function<void(bool)> done,
                                       std::function<void()> afterStored, std::function<void()> afterRefused)
{
    if (m_MirrorRun)
        m_MirrorRun->undisturbed = false;
    MirrorJob job;
    job.write = std::move(write);
    job.done = std::move(done);
    job.userSave = true;
    job.afterStored = std::move(afterStored);
    job.afterRefused = std::move(afterRefused);
    m_MirrorJobs.push_back(std::move(job));
    runSimRowWrite();
}

// The mark takes its place the way a user's change does, after a turn of the store
// thread, so it comes behind the changes asked for before it.
void OvServicePhoneBook::afterQueuedWrites(std::function<void(bool)> then)
{
    if (m_Ended) {
        QMetaObject::invokeMethod(this, [then = std::move(then)] { then(false); }, Qt::QueuedConnection);
        return;
    }
    m_StoreWork.post([] {}, this, [this, then = std::move(then)] {
        QMutexLocker hold(&m_Mutex);
        MirrorJob job;
        job.done = then;
        job.userSave = true;
        job.mark = true;
        m_MirrorJobs.push_back(std::move(job));
        runSimRowWrite();
    });
}

// The store thread looks at the others' commits first, then this thread takes its
// stamp: a commit between the two is in the stamp, one after the look is seen by the
// write. With nothing queued between, the write is alone when neither saw a change.
void OvServicePhoneBook::storePcChange(MirrorWrite write, PcChangeDone done, std::function<void()> afterStored,
                                       std::function<void()> afterRefused)
{
    struct Look {
        qint64 seen = -1;
        bool alone = false;
    };
    if (m_Ended) {
        // Nothing starts on the store thread once the service has ended.
        QMetaObject::invokeMethod(
            this, [done = std::move(done)] { done(false, OvDbSqliteBase::ChangeStamp(), false); },
            Qt::QueuedConnection);
        return;
    }
    auto look = std::make_shared<Look>();
    ++m_PcSavesPending;
    MirrorWrite looked = [look, write = std::move(write)](OvContactsDbAccessor &db) {
        look->alone = look->seen >= 0 && db.changeStamp().others == look->seen;
        return write(db);
    };
    const auto queue = [this, look, looked = std::move(looked), done = std::move(done),
                        afterStored = std::move(afterStored), afterRefused = std::move(afterRefused)] {
        QMutexLocker hold(&m_Mutex);
        const bool first = m_MirrorJobs.empty();
        storeUserSave(
            looked,
            [this, look, first, done, before = m_ContactsAccessor->changeStamp()](bool stored) {
                QMutexLocker hold(&m_Mutex);
                --m_PcSavesPending;
                done(stored, before, first && look->alone);
            },
            afterStored, afterRefused);
    };
    m_StoreWork.post([db = m_StoreDb.get(), look] { look->seen = db->changeStamp().others; }, this, queue);
}

void OvServicePhoneBook::tellPcChangeNotStored()
{
    if (m_Ended || OvSaveFailure::DiskRefused(OvSaveFailure::Kind::Data))
        return;
    m_Bean.m_PcChangeStoreBusy = OvSaveFailure::FailedFor(OvSaveFailure::Kind::Data, OvSaveFailure::Reason::Busy);
    m_Bean.EmitSignalPB(PB_PC_CHANGE_NOT_STORED);
}

void OvServicePhoneBook::runSimRowWrite()
{
    if (m_MirrorJobRunning || m_MirrorRetryPending || m_MirrorJobs.empty())
        return;
    if (m_Ended) {
        // Deinit has waited for the store thread: nothing more starts there (a device
        // removal told late, or a job's next step), so no write outlives the service's
        // database connections at the program's end. The next start drops the SIM rows.
        failQueuedSimRowWrites(false, false);
        return;
    }
    m_MirrorJobRunning = true;
    auto outcome = std::make_shared<int>(Failed);
    auto busy = std::make_shared<bool>(false);
    const MirrorJob &job = m_MirrorJobs.front();
    // A user's save is told its own end, even when the queue is dropped meanwhile.
    std::function<void(bool)> userDone = job.userSave ? job.done : nullptr;
    m_StoreWork.post(
        [db = m_StoreDb.get(), write = job.write, userSave = job.userSave, afterStored = job.afterStored,
         afterRefused = job.afterRefused, mark = job.mark, outcome, busy] {
            if (mark) {
                *outcome = Stored;
                return;
            }
            // A user's change is not tried again: what its write left outside the
            // database (file copies) goes here, before anything queued after it.
            const auto givenUp = qScopeGuard([&] {
                if (userSave && *outcome != Stored && afterRefused)
                    afterRefused();
            });
            // The mirror is a copy the modem keeps: its commits need not wait for the
            // disk, unless files are removed once the commit is made.
            std::optional<OvDbSqliteBase::UnsyncedCommits> unsynced;
            if (!userSave && !afterStored)
                unsynced.emplace(*db);
            if (!db->writeTransaction()) {
                *busy = true; // the lock is what a write waits for first
                *outcome = Refused;
                if (userSave)
                    OvSaveFailure::NoteFailed(OvSaveFailure::Kind::Data, OvSaveFailure::Reason::Busy);
                return;
            }
            if (!write(*db)) {
                db->rollback();
                *outcome = Failed;
                return;
            }
            *outcome = db->commitOrRollback() ? Stored : Refused;
            *busy = *outcome == Refused && OvSaveFailure::FailedFor(OvSaveFailure::Kind::Data,
                                                                   OvSaveFailure::Reason::Busy);
            if (*outcome == Stored && afterStored)
                afterStored();
        },
        this, [this, outcome, busy, round = m_MirrorRound, userDone] {
            if (userDone) {
                const bool current = round == m_MirrorRound;
                if (current) {
                    m_MirrorJobRunning = false;
                    m_MirrorJobs.pop_front();
                }
                userDone(*outcome == Stored);
                if (current)
                    runSimRowWrite();
                return;
            }
            if (*outcome == Refused && round == m_MirrorRound)
                tellSimRowsNotStored(*busy);
            simRowWriteDone(*outcome, round);
        });
}

void OvServicePhoneBook::simRowWriteDone(int outcome, unsigned round)
{
    if (round != m_MirrorRound)
        return; // dropped meanwhile: its done was told then
    m_MirrorJobRunning = false;
    if (outcome == Refused && !m_Ended) {
        // Tried again, and those after it wait: the order of the writes is kept.
        m_MirrorRetryPending = true;
        QTimer::singleShot(m_StoreRetryMs, this, [this, round] {
            if (round != m_MirrorRound)
                return;
            m_MirrorRetryPending = false;
            runSimRowWrite();
        });
        return;
    }
    const std::function<void(bool)> done = std::move(m_MirrorJobs.front().done);
    m_MirrorJobs.pop_front();
    if (outcome == Stored)
        m_SimRowsTold = false;
    else
        WriteLog(QStringLiteral("OvServicePhoneBook: the database refused SIM rows; the next SIM read writes them"),
                 Ov_LOG_ERROR);
    if (done)
        done(outcome == Stored);
    runSimRowWrite();
}

void OvServicePhoneBook::dropSimRowWrites()
{
    // A write still running is not waited for: the store thread runs the next one after it.
    ++m_MirrorRound;
    const bool running = m_MirrorJobRunning;
    m_MirrorJobRunning = false;
    m_MirrorRetryPending = false;
    failQueuedSimRowWrites(true, running);
    storeSimRows([](OvContactsDbAccessor &db) { return db.DeleteAllItem(LOCATION_SIM); }, {}, true);
}

void OvServicePhoneBook::failQueuedSimRowWrites(bool keepUserSaves, bool firstRuns)
{
    std::deque<MirrorJob> dropped;
    dropped.swap(m_MirrorJobs);
    for (qsizetype i = 0; i < qsizetype(dropped.size()); ++i) {
        MirrorJob &job = dropped[size_t(i)];
        // The user's saves of contacts are no SIM rows: they stay queued, and the one
        // running tells its own end.
        if (keepUserSaves && job.userSave) {
            if (!(firstRuns && i == 0))
                m_MirrorJobs.push_back(std::move(job));
            continue;
        }
        // Told on a later turn: a done may start the next step of a SIM job, which finds
        // no device now and ends it.
        if (job.done)
            QMetaObject::invokeMethod(this, [done = std::move(job.done)] { done(false); }, Qt::QueuedConnection);
    }
}

void OvServicePhoneBook::tellSimRowsNotStored(bool busy)
{
    // A disk that refused the write (no room, a disk error) is told by the window
    // for every kind of data.
    if (m_SimRowsTold || m_Ended || OvSaveFailure::DiskRefused(OvSaveFailure::Kind::Data))
        return;
    m_SimRowsTold = true;
    m_Bean.m_SimRowsStoreBusy = busy;
    m_Bean.EmitSignalPB(PB_SIM_ROWS_NOT_STORED);
}

// ---------------------------------------------------------------- a read's rows

// A read that failed keeps the mirror as it was. Each entry replaces the row of its
// place or becomes a new row; a newer read or the device's removal drops the rest
// of a run still being written.
void OvServicePhoneBook::OnDeviceCallback_RecordReadFinished()
{
    OV_SERVICE_TRACE;
    DevicePtr device = GetPreferedDevice();
    if (!device)
        return;
    IPbFunctor *pb = device->GetFunctorMgr()->GetPbFunctor();
    const std::map<unsigned int, KIV_RAX_CONTACT_ITEM> entries = pb->GetContactMap();
    if (!pb->LastReadSucceeded()) {
        WriteLog(QStringLiteral("OvServicePhoneBook: the SIM phonebook could not be read; the mirror is kept"),
                 Ov_LOG_ERROR);
        return;
    }
    auto run = std::make_shared<MirrorRun>();
    run->records.reserve(qsizetype(entries.size()));
    for (const auto &[place, item] : entries)
        run->records.append(setupRecordForDb(item));
    m_MirrorRun = run;
    // The rows there are read behind the writes queued before, which may change them.
    storeSimRows(
        [run](OvContactsDbAccessor &db) {
            for (const OvContactRecord &row : readContactEntitysFromDb(db, LOCATION_SIM, false))
                run->rowOfPlace.insert(row.getPhysicalIndex(), row.getID());
            run->othersSeen = db.changeStamp().others;
            return true;
        },
        [this, run](bool read) {
            if (run != m_MirrorRun)
                return;
            if (!read) {
                m_MirrorRun.reset();
                return;
            }
            run->before = m_ContactsAccessor->changeStamp();
            queueMirrorSlice(run);
        },
        true);
}

void OvServicePhoneBook::queueMirrorSlice(const std::shared_ptr<MirrorRun> &run)
{
    if (run != m_MirrorRun)
        return;
    if (run->next >= run->records.size()) {
        finishMirrorRun(run);
        return;
    }
    // The rows of the slice as they are now: a place the user changed on the SIM since
    // the read is left to that change's own write, queued before or after this one.
    QVector<OvContactRecord> rows;
    const qsizetype end = std::min(run->next + kMirrorSliceRows, run->records.size());
    for (; run->next < end; ++run->next) {
        OvContactRecord record = run->records.at(run->next);
        const unsigned int place = record.getPhysicalIndex();
        if (run->changedPlaces.contains(place))
            continue;
        record.setID(run->rowOfPlace.value(place, -1));
        rows.append(record);
    }
    storeSimRows(
        [run, rows](OvContactsDbAccessor &db) {
            const qint64 others = db.changeStamp().others;
            run->othersWrote = run->othersWrote || others != run->othersSeen;
            run->othersSeen = others;
            run->slice.clear();
            bool stored = true;
            for (OvContactRecord record : rows) {
                const bool written = record.getID() != -1 ? db.UpdateItem(record.getID(), record) : db.InsertItem(record);
                stored = stored && written;
                if (written)
                    run->slice.insert(record.getID(), record);
            }
            return stored;
        },
        [this, run](bool stored) {
            if (run != m_MirrorRun)
                return;
            run->allWritten = run->allWritten && stored;
            if (stored)
                run->written.insert(run->slice);
            run->slice.clear();
            queueMirrorSlice(run); // the rest, and then the lists
        },
        true);
}

void OvServicePhoneBook::finishMirrorRun(const std::shared_ptr<MirrorRun> &run)
{
    // Mirror rows of places the read found empty go (a place written or emptied since
    // the read began is left to what did that).
    QSet<unsigned int> readPlaces;
    for (const OvContactRecord &record : std::as_const(run->records))
        readPlaces.insert(record.getPhysicalIndex());
    QSet<int> dropped;
    for (auto it = run->rowOfPlace.cbegin(); it != run->rowOfPlace.cend(); ++it)
        if (!readPlaces.contains(it.key()) && !run->changedPlaces.contains(it.key()))
            dropped.insert(it.value());
    storeSimRows(
        [run, dropped](OvContactsDbAccessor &db) {
            const qint64 others = db.changeStamp().others;
            run->othersWrote = run->othersWrote || others != run->othersSeen;
            bool removed = true;
            for (int id : dropped)
                removed = removed && db.DeleteItem(id);
            run->simRows = db.GetRecordCountByColumn(LOCATION_SIM);
            return removed;
        },
        [this, run, dropped](bool removed) {
            if (run != m_MirrorRun)
                return;
            m_MirrorRun.reset();
            if (!removed)
                WriteLog(QStringLiteral("OvServicePhoneBook: the database kept %1 rows of emptied SIM places")
                             .arg(dropped.size()),
                         Ov_LOG_ERROR);
            // Rows of the written IDs are replaced, those of emptied places dropped. The
            // run's writes were made on the store thread's connection: this one must not
            // have written meanwhile.
            if (removed && run->allWritten && run->undisturbed && !run->othersWrote)
                mergeRowsIntoList(run->before, dropped, run->written, true);
            m_Bean.m_SimContactsCount =
                removed ? run->simRows : m_ContactsAccessor->GetRecordCountByColumn(LOCATION_SIM);
            m_Bean.m_GroupModel.AddSimGroupToTree();
            m_Bean.m_SimReady = true;
            m_Bean.EmitSignalPB(PB_RECORD_COUNT_CHANGED);
            m_Bean.EmitSignalPB(PB_SIM_STATUS_READY);
        },
        true);
}

void OvServicePhoneBook::simPlaceChanged(unsigned int place)
{
    if (m_MirrorRun)
        m_MirrorRun->changedPlaces.insert(place);
}

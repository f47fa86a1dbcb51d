// The SIM mirror: the entries of a finished read of the SIM book become rows keyed by
// SIM place, written a slice at a time on the GUI thread's event loop so no single
// turn holds the thread for the whole book. The lists see the rows once, at the end;
// whatever else happens between slices is seen by the next read of the stores.
#include "OvServicePhoneBook.h"

#include "Interface/IAbstractDevice.h"
#include "Interface/IFunctorManager.h"
#include "Interface/ITeleFunctors.h"

#include <QMetaObject>

#include <algorithm>
#include <map>

namespace {

// Rows written per turn of the event loop: a few milliseconds of the GUI thread.
constexpr qsizetype kMirrorSliceRows = 40;

} // namespace

struct OvServicePhoneBook::MirrorRun {
    QVector<OvContactRecord> records; // the entries read, in place order
    QMap<unsigned int, int> rowOfPlace; // mirror rows that were there when the run began
    QSet<unsigned int> changedPlaces; // written or deleted on the SIM since: left alone
    qsizetype next = 0;
    OvDbSqliteBase::ChangeStamp before; // when the run began
    OvDbSqliteBase::ChangeStamp afterSlice; // after its last slice
    // Nothing but the run's own slices wrote since it began: the list may take its rows
    // by merging them in (the same connection counts every writer's changes).
    bool undisturbed = true;
    bool allWritten = true;
    QMap<int, OvContactRecord> written;
};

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
    const QMap<int, OvContactRecord> mirrored = readContactEntitysFromDb(LOCATION_SIM, false);
    for (auto it = mirrored.cbegin(); it != mirrored.cend(); ++it)
        run->rowOfPlace.insert(it->getPhysicalIndex(), it.key());
    run->records.reserve(qsizetype(entries.size()));
    for (const auto &[place, item] : entries)
        run->records.append(setupRecordForDb(item));
    run->before = run->afterSlice = m_ContactsAccessor->changeStamp();
    m_MirrorRun = run;
    queueMirrorSlice(run);
}

void OvServicePhoneBook::queueMirrorSlice(const std::shared_ptr<MirrorRun> &run)
{
    QMetaObject::invokeMethod(this, [this, run] { writeMirrorSlice(run); }, Qt::QueuedConnection);
}

void OvServicePhoneBook::writeMirrorSlice(const std::shared_ptr<MirrorRun> &run)
{
    if (run != m_MirrorRun)
        return;
    if (m_ContactsAccessor->changeStamp() != run->afterSlice)
        run->undisturbed = false;
    if (run->next >= run->records.size()) {
        finishMirrorRun(run);
        return;
    }
    const qsizetype end = std::min(run->next + kMirrorSliceRows, run->records.size());
    {
        // The mirror is a copy the modem keeps: its commits need not wait for the disk.
        OvDbSqliteBase::UnsyncedCommits unsynced(*m_ContactsAccessor);
        const bool inTransaction = m_ContactsAccessor->transaction();
        for (; run->next < end; ++run->next) {
            OvContactRecord record = run->records.at(run->next);
            const unsigned int place = record.getPhysicalIndex();
            if (run->changedPlaces.contains(place))
                continue;
            bool stored = false;
            if (run->rowOfPlace.contains(place)) {
                record.setID(run->rowOfPlace.value(place));
                stored = m_ContactsAccessor->UpdateItem(record.getID(), record);
            } else {
                stored = m_ContactsAccessor->InsertItem(record);
            }
            run->allWritten = run->allWritten && stored;
            if (stored)
                run->written.insert(record.getID(), record);
        }
        if (inTransaction)
            run->allWritten = m_ContactsAccessor->commitOrRollback() && run->allWritten;
    }
    run->afterSlice = m_ContactsAccessor->changeStamp();
    queueMirrorSlice(run); // the rest, and then the lists
}

void OvServicePhoneBook::finishMirrorRun(const std::shared_ptr<MirrorRun> &run)
{
    m_MirrorRun.reset();
    // Mirror rows of places the read found empty go (a place written or emptied since
    // the read began is left to what did that).
    QSet<unsigned int> readPlaces;
    for (const OvContactRecord &record : std::as_const(run->records))
        readPlaces.insert(record.getPhysicalIndex());
    QSet<int> dropped;
    for (auto it = run->rowOfPlace.cbegin(); it != run->rowOfPlace.cend(); ++it)
        if (!readPlaces.contains(it.key()) && !run->changedPlaces.contains(it.key()))
            dropped.insert(it.value());
    if (!dropped.isEmpty()) {
        OvDbSqliteBase::UnsyncedCommits unsynced(*m_ContactsAccessor);
        bool removed = m_ContactsAccessor->transaction();
        for (int id : std::as_const(dropped))
            removed = removed && m_ContactsAccessor->DeleteItem(id);
        if (removed)
            removed = m_ContactsAccessor->commitOrRollback();
        else
            m_ContactsAccessor->rollback();
        if (!removed)
            WriteLog(QStringLiteral("OvServicePhoneBook: the database kept %1 rows of emptied SIM places").arg(dropped.size()),
                     Ov_LOG_ERROR);
        run->allWritten = run->allWritten && removed;
    }
    // Rows of the written IDs are replaced, those of emptied places dropped.
    if (run->allWritten && run->undisturbed)
        mergeRowsIntoList(run->before, dropped, run->written);
    m_Bean.m_SimContactsCount = m_ContactsAccessor->GetRecordCountByColumn(LOCATION_SIM);
    m_Bean.m_GroupModel.AddSimGroupToTree();
    m_Bean.m_SimReady = true;
    m_Bean.EmitSignalPB(PB_RECORD_COUNT_CHANGED);
    m_Bean.EmitSignalPB(PB_SIM_STATUS_READY);
}

void OvServicePhoneBook::simPlaceChanged(unsigned int place)
{
    if (m_MirrorRun)
        m_MirrorRun->changedPlaces.insert(place);
}

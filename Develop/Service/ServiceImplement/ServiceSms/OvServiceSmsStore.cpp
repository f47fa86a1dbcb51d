// The store operations the forms ask for: delete, move between boxes, copy and move
// between the SIM and the PC, drafts, marking read, conversations. Rows are written
// by the store thread; SIM messages are written and deleted by the device's worker
// and the rows follow its answers (tried again until the database takes them), so a
// copy counts as done only when both sides hold it.
#include "OvServiceSms.h"

#include "Interface/FunctorOf.h"
#include "Interface/IAbstractDevice.h"
#include "Interface/IFunctorManager.h"
#include "Interface/ITeleFunctors.h"
#include "OvDataTransformTool.h"
#include "OvConfigValue.h"
#include "OvSaveFailure.h"
#include "OvSmsTool.h"

#include <QTimer>

#include <algorithm>
#include <utility>

// ---------------------------------------------------------------- rows

bool OvServiceSms::GetSmsEntity(int id, OvSmsEntity &entity)
{
    // GetItem hands over ownership, so the unique_ptr frees the row on each return. The
    // dynamic_cast yields null both for a missing row and for an item of another type; in either
    // case false is returned and entity keeps its old value.
    std::unique_ptr<OvDbItemBase> item(m_SmsDbAccessor.GetItem(id));
    const auto *row = dynamic_cast<const OvSmsRecord *>(item.get());
    if (!row)
        return false;
    entity = OvSmsEntity(*row);
    return true;
}

// Integer percentage of the work done: 1 of 3 gives 33, 2 of 3 gives 66. A total of zero counts as
// finished and gives 100, which also avoids dividing by zero.
void OvServiceSms::setProgress(int position, int total)
{
    m_Bean.m_SmsProgressValue = total > 0 ? position * 100 / total : 100;
    m_Bean.EmitSignalSMS(SMS_SIGNAL_PROGRESS_CHANGED);
}

// Counts unread rows stored on the PC only, so unread messages on the SIM do not raise the flag
// here. The argument is ignored; the database alone decides.
void OvServiceSms::noteNewSmsState(bool)
{
    const int unread = m_SmsDbAccessor.getUnreadSmsCountByLocation(LOCATION_PC);
    m_Bean.m_HasNewSms = unread > 0;
    m_Bean.m_NewSmsCount = unread;
}

// ---------------------------------------------------------------- delete

void OvServiceSms::changePcRows(const PcRowChanges &changes, std::function<void()> done)
{
    // With nothing to change, done runs at once inside the caller's own call, under the lock the
    // caller holds. Otherwise it runs later from the store thread's completion, which takes the
    // lock itself, so done may touch m_Bean either way.
    if (changes->empty()) {
        done();
        return;
    }
    // Rows of a send not stored yet change where they are held, and are written with them.
    for (const PcRowChange &change : *changes) {
        const auto held = m_Outgoing.find(change.id);
        if (held == m_Outgoing.end())
            continue;
        // Removal sticks: a later change that only moves the row cannot bring back one already
        // marked removed.
        held->removed = held->removed || change.remove;
        held->entity.setExtendBoxType(change.kind);
        ++held->version;
        ++m_OutgoingChanges;
    }
    writeOutgoing();
    writeOnStoreThread(
        [changes](OvSmsDbAccessor &db) {
            // One transaction: a database another program holds fails it whole, after one wait.
            if (!db.writeTransaction())
                return false;
            // Each change records its own outcome, because callers count successes and failures
            // per row. Held rows have negative ids and no database row yet, so they count as done
            // without a statement.
            for (PcRowChange &change : *changes)
                change.done = change.id < 0 || // held, written with its send's rows
                              (change.remove ? db.DeleteItem(change.id) : db.setExtendType(change.id, change.kind));
            // When the commit fails none of the statements took effect, so flags already set to
            // true, those of held rows included, are cleared before anyone counts them.
            if (!db.commitOrRollback()) {
                for (PcRowChange &change : *changes)
                    change.done = false;
                return false;
            }
            // A single failed row makes the whole result false, which noteStoreWrite treats as a
            // refused write, while the rows that did succeed keep their flag.
            return std::all_of(changes->cbegin(), changes->cend(), [](const PcRowChange &c) { return c.done; });
        },
        [this, changes, done = std::move(done)](bool) {
            QMutexLocker lock(&m_Mutex);
            for (const PcRowChange &change : *changes)
                if (!change.done)
                    WriteLog(QStringLiteral("OvServiceSms::changePcRows the database kept message %1").arg(change.id),
                             Ov_LOG_ERROR);
            done();
            // A conversation shown while its rows changed shows them as they are now.
            if (m_Bean.m_DisplayMode == 1) {
                loadAllChatSms(SmsInfo_Time, true);
                reloadShownConversation();
            }
        });
}

bool OvServiceSms::deleteSms(const QVector<int> &ids, bool force)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    m_Bean.m_SmsProgressValue = 0;
    // The counters, lists and last box are shared pointers because the work goes on in callbacks
    // after this method has returned. Both counters add up message parts, not rows: a deleted
    // message of three parts adds 3.
    auto success = std::make_shared<int>(0), failed = std::make_shared<int>(0);
    auto lastBox = std::make_shared<SMS_BOX_TYPE>(SMS_BOX_PC_INBOX);
    auto jobs = std::make_shared<std::vector<SimJob>>();
    auto changes = std::make_shared<std::vector<PcRowChange>>();
    const int total = int(ids.size());
    for (int i = 0; i < total; ++i) {
        OvSmsEntity entity;
        // An id that no longer resolves to a row is skipped and lands in neither the success nor
        // the failure count.
        if (outgoingRow(ids[i], entity)) {
            *lastBox = entity.getBoxType();
            if (entity.getLocation() == LOCATION_SIM) {
                // The last three values are the row id, the id of a PC copy (none here, so -1) and
                // the 1-based position that setProgress uses when the answer arrives.
                jobs->push_back({SimAction::Delete, entity.toKivSmsInfo(), 0, -1, ids[i], -1, i + 1});
                continue; // its progress follows the modem's answer
            }
            // Into the dustbin first, from there for good.
            const bool remove = (entity.getExtendBoxType() & SMS_EXTEND_FLAG_DUSTBIN) || force;
            // Adding the dustbin flag equals setting it only while it is clear. If it is already
            // set, remove is true, and the store thread then deletes the row and never uses the
            // kind.
            changes->push_back({ids[i], entity.getRealSmsCount(), remove,
                                SMS_EXTEND_TYPE(entity.getExtendBoxType() + SMS_EXTEND_FLAG_DUSTBIN)});
        }
    }
    // The counts are put into m_Bean before the signals go out, so a form that reacts to the
    // finished signal reads the final numbers.
    auto finish = [this, success, failed, lastBox] {
        loadSmsForOneBox(*lastBox);
        reloadSmsCount();
        m_Bean.m_DeleteSuccessCount = *success;
        m_Bean.m_DeleteFailedCount = *failed;
        m_Bean.EmitSignalSMS(SMS_SIGNAL_COUNT_CHANGED);
        m_Bean.EmitSignalSMS(SMS_SIGNAL_PROGRESS_FINISHED);
    };
    // Runs with the modem's answers. The SIM rows are still in the database at this point, since
    // followSim drops them only afterwards, so the number of parts can be read from them; a row
    // that cannot be read counts as one part.
    auto done = [this, success, failed, total, finish](const SimJobs &ran) {
        QVector<int> gone;
        for (const SimJob &job : *ran) {
            OvSmsEntity entity;
            const int parts = GetSmsEntity(job.rowId, entity) ? entity.getRealSmsCount() : 1;
            if (job.result == KIV_RAX_ERROR_SUCCESS) {
                gone << job.rowId;
                m_Bean.m_ChatSessionModel.clearSmsCheckStateBySmsID(job.rowId);
                *success += parts;
            } else {
                *failed += parts;
            }
            setProgress(job.position, total);
        }
        // With no message taken off the SIM there is no row to follow, so the end is told right
        // away instead of waiting for a write.
        if (gone.isEmpty()) {
            finish();
            return;
        }
        // Gone from the SIM: their rows follow on the store thread; the end is told
        // once they are written, or once the database refused them (then tried again).
        followSim(gone, {}, endAfterFirstTry(finish));
    };
    // The PC rows on the store thread, then the SIM's on the worker.
    changePcRows(changes, [this, changes, jobs, done, success, failed, total] {
        // Checked marks are cleared only for rows deleted for good; a row that just went to the
        // dustbin keeps its mark.
        for (const PcRowChange &change : *changes) {
            (change.done ? *success : *failed) += change.parts;
            if (change.done && change.remove)
                m_Bean.m_ChatSessionModel.clearSmsCheckStateBySmsID(change.id);
        }
        // All ids except those waiting for the modem are settled now: with 5 ids of which 2 are on
        // the SIM, this shows 3 of 5, or 60 percent.
        if (!changes->empty())
            setProgress(total - int(jobs->size()), total);
        // The three cases all end in done: no SIM jobs, jobs that could not be started, and jobs
        // the worker answers later. That way the finished signal comes in each of them.
        if (jobs->empty() || !runSimJobs("DeleteSmsMessage", jobs, done)) {
            // Without a device the SIM's messages stay, in the store too.
            for (SimJob &job : *jobs)
                job.result = KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE;
            done(jobs);
        }
    });
    // True means only that the work was accepted. The outcome comes later through the delete
    // counts in m_Bean and the finished signal.
    return true;
}

// ---------------------------------------------------------------- moves between boxes

bool OvServiceSms::moveSmsToDraft(const QVector<int> &ids)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    m_Bean.m_SmsProgressValue = 0;
    // Unlike the other moves, this one sets the kind to unsent whatever it was before, and reports
    // through the copy counters. An empty list still sends the finished signal with zero counts,
    // then returns false.
    moveSmsBetweenBox(ids, [](SMS_EXTEND_TYPE) { return SMS_EXTEND_UNSENT; }, [this](int moved, int failed) {
        m_Bean.m_CopySuccessCount = moved;
        m_Bean.m_CopyFailedCount = failed;
    });
    return !ids.isEmpty();
}

void OvServiceSms::moveSmsBetweenBox(const QVector<int> &ids, const std::function<SMS_EXTEND_TYPE(SMS_EXTEND_TYPE)> &kindAfter,
                                     std::function<void(int, int)> counted)
{
    // Remembers the box of the last row as it was before the move, so the box reloaded at the end
    // is the one the messages left. Without any row it stays the PC inbox.
    auto lastBox = std::make_shared<SMS_BOX_TYPE>(SMS_BOX_PC_INBOX);
    auto changes = std::make_shared<std::vector<PcRowChange>>();
    for (int id : ids) {
        OvSmsEntity entity;
        // Only PC rows can change box here. SIM rows and unknown ids are passed over and counted
        // neither as moved nor as failed.
        if (!outgoingRow(id, entity) || entity.getLocation() != LOCATION_PC)
            continue;
        *lastBox = entity.getBoxType();
        // kindAfter is called now, while the lists are built, so taking it by reference is enough.
        // counted runs after the write and therefore has to be moved into the callback.
        changes->push_back({id, entity.getRealSmsCount(), false, kindAfter(entity.getExtendBoxType())});
    }
    // Told by the "finished" signal once the store thread has moved them.
    changePcRows(changes, [this, changes, lastBox, counted = std::move(counted)] {
        int moved = 0, failed = 0;
        for (const PcRowChange &change : *changes)
            (change.done ? moved : failed) += change.parts;
        counted(moved, failed);
        setProgress(1, 1);
        reloadSmsCount();
        m_Bean.EmitSignalSMS(SMS_SIGNAL_COUNT_CHANGED);
        m_Bean.EmitSignalSMS(SMS_SIGNAL_PROGRESS_FINISHED);
        loadSmsForOneBox(*lastBox);
    });
}

bool OvServiceSms::revertSmsFromDustbin(const QVector<int> &ids)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    // Only the moved count is reported; the number of failed parts is dropped, as in the two
    // methods for important messages below.
    moveSmsBetweenBox(
        ids, [](SMS_EXTEND_TYPE kind) { return OvSmsTool::getDestExtendTypeForMoveSmsBetweenBox(kind, MOVE_OUT_OF_DUSTBIN); },
        [this](int moved, int) { m_Bean.m_DustbinRevertedCount = moved; });
    return true;
}

bool OvServiceSms::moveSmsToMydoc(const QVector<int> &ids)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    moveSmsBetweenBox(
        ids, [](SMS_EXTEND_TYPE kind) { return OvSmsTool::getDestExtendTypeForMoveSmsBetweenBox(kind, MOVE_INTO_IMPORTANT); },
        [this](int moved, int) { m_Bean.m_ImportantMovedCount = moved; });
    return true;
}

bool OvServiceSms::revertSmsFromMydoc(const QVector<int> &ids)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    // Uses the same counter as moveSmsToMydoc, so m_ImportantMovedCount holds the result of
    // whichever of the two finished last.
    moveSmsBetweenBox(
        ids, [](SMS_EXTEND_TYPE kind) { return OvSmsTool::getDestExtendTypeForMoveSmsBetweenBox(kind, MOVE_OUT_OF_IMPORTANT); },
        [this](int moved, int) { m_Bean.m_ImportantMovedCount = moved; });
    return true;
}

// ---------------------------------------------------------------- SIM and PC

bool OvServiceSms::isNeedWarningSimFull(int queuedParts)
{
    // queuedParts stands for messages already planned in this run but not yet on the SIM. With 18
    // stored, 2 queued and a capacity of 20, the sum reaches 20 and the SIM counts as full. The
    // parts of the message being asked about are not included; if the modem then finds no room,
    // finishSimCopy handles that answer.
    const int count = getSimSmsCount() + queuedParts;
    const int capacity = m_Bean.m_SmsConfig.m_SimCapacity;
    if (count < capacity) {
        WriteLog(QStringLiteral("SimNotFull! %1 %2").arg(count).arg(capacity), Ov_LOG_DEBUG);
        return false;
    }
    // The warning is sent once per run, however many messages find no room: copySmsBetweenPcSim
    // clears the flag at its start, and finishSimCopy checks and sets the same flag.
    if (!m_SimFullWarned) {
        m_Bean.EmitSignalSMS(SMS_SIGNAL_SIM_MEMORY_FULL);
        m_SimFullWarned = true;
    }
    WriteLog(QStringLiteral("SimFull! %1 %2").arg(count).arg(capacity), Ov_LOG_DEBUG);
    return true;
}

bool OvServiceSms::copySmsBetweenPcSim(const QVector<int> &ids, bool move)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    m_SimFullWarned = false;
    m_Bean.m_SmsProgressValue = 0;
    QList<OvSmsEntity> rows;
    auto pcCopies = std::make_shared<std::vector<OvSmsEntity>>(); // of the SIM rows, in order
    for (int id : ids) {
        OvSmsEntity entity;
        if (!GetSmsEntity(id, entity))
            return false; // nothing done, nothing announced
        rows << entity;
        if (entity.getLocation() == LOCATION_SIM) {
            OvSmsEntity copy = entity;
            // The id is a placeholder. Once insertAll has run, the copies carry the ids of their
            // new rows, which are then paired with the SIM rows; planSimCopy reads a negative id
            // as "no copy on the PC".
            copy.setID(-1);
            copy.setLocation(LOCATION_PC);
            // The box is asked for after the location was switched to the PC, so the comparison
            // has to be with the PC outbox and not the SIM's.
            if (copy.getBoxType() == SMS_BOX_PC_OUTBOX)
                copy.setSmsSendStatus(SMS_SEND_SENT);
            // The order matters, because the ids are paired later by a running index that advances
            // only on SIM rows. For rows PC, SIM, SIM the second row takes copy 0 and the third
            // takes copy 1.
            pcCopies->push_back(copy);
        }
    }
    auto run = std::make_shared<SimCopyRun>();
    run->move = move;
    run->total = int(rows.size());
    // The SIM's messages get their PC rows first (on the store thread): a move takes
    // one off the SIM only once the PC holds it.
    auto copyIds = std::make_shared<QHash<int, int>>();
    // The second stage, run once the PC copies are stored or refused. It holds its own copy of the
    // rows and reads copyIds only when called, after the store callback has filled it.
    auto copied = [this, rows, run, copyIds] {
        QMutexLocker lock(&m_Mutex);
        const SimJobs jobs = planSimCopy(rows, *copyIds, *run);
        auto done = [this, run](const SimJobs &ran) { finishSimCopy(ran, *run); };
        if (jobs->empty() || !runSimJobs("CopySms", jobs, done)) {
            for (SimJob &job : *jobs)
                job.result = KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE;
            done(jobs);
        }
    };
    if (pcCopies->empty()) {
        // copied() locks m_Mutex again while this method still holds it, so the mutex must be a
        // recursive one.
        copied();
        return true;
    }
    // The copies are inserted as one unit. A refusal therefore leaves copyIds empty, and
    // planSimCopy counts each SIM message of the run as failed.
    writeOnStoreThread(
        [pcCopies](OvSmsDbAccessor &db) { return writeWhole(db, [&] { return insertAll(db, *pcCopies); }); },
        [rows, pcCopies, copyIds, copied](bool written) {
            // Refused: the SIM keeps those messages, counted as not copied.
            for (qsizetype i = 0, k = 0; written && i < rows.size(); ++i)
                if (rows[i].getLocation() == LOCATION_SIM)
                    copyIds->insert(rows[i].getID(), (*pcCopies)[std::size_t(k++)].getID());
            copied();
        });
    return true;
}

OvServiceSms::SimJobs OvServiceSms::planSimCopy(const QList<OvSmsEntity> &rows, const QHash<int, int> &pcCopies,
                                               SimCopyRun &run)
{
    // Sorts the rows into those settled now and those that need the modem. Settled rows are
    // counted and reach setProgress at the end of the loop; rows that get a job skip it with
    // continue, and finishSimCopy counts them when the answer is in.
    auto jobs = std::make_shared<std::vector<SimJob>>();
    int queuedParts = 0;
    for (int i = 0; i < run.total; ++i) {
        const OvSmsEntity &entity = rows[i];
        if (entity.getLocation() == LOCATION_SIM) {
            const int copyId = pcCopies.value(entity.getID(), -1);
            if (copyId < 0) {
                run.failed += entity.getRealSmsCount(); // the SIM keeps its message
            } else if (run.move) {
                jobs->push_back({SimAction::Delete, entity.toKivSmsInfo(), 0, -1, entity.getID(), copyId, i + 1});
                continue;
            } else {
                // A plain copy from the SIM is complete here: its PC row was inserted before
                // planning and nothing on the SIM has to change.
                run.success += entity.getRealSmsCount();
            }
        } else {
            OvSmsEntity copy = entity;
            copy.setID(-1);
            copy.setLocation(LOCATION_SIM);
            if (copy.getBoxType() == SMS_BOX_SIM_OUTBOX)
                copy.setSmsTime(QDateTime());
            if (isNeedWarningSimFull(queuedParts)) {
                run.failed += entity.getRealSmsCount();
            } else {
                // Added only after the check, so the next PC row sees the room this one will take
                // although the SIM does not hold it yet.
                queuedParts += entity.getRealSmsCount();
                // Kept under the id of the source row, which is also the job's rowId;
                // finishSimCopy uses it to find the copy it has to store.
                run.copies.insert(entity.getID(), copy);
                jobs->push_back({SimAction::Save, copy.toKivSmsInfo(), 0, -1, entity.getID(), -1, i + 1});
                continue;
            }
        }
        setProgress(i + 1, run.total);
    }
    return jobs;
}

void OvServiceSms::finishSimCopy(const SimJobs &ran, SimCopyRun &run)
{
    // What the modem did decides the counts; the rows follow it on the store thread:
    // a message moved off the SIM loses its SIM row (a move the SIM refused, its PC
    // copy), one written to the SIM gets its SIM row (a move, without its PC row).
    QVector<int> drop;
    auto simRows = std::make_shared<std::vector<OvSmsEntity>>();
    for (const SimJob &job : *ran) {
        OvSmsEntity source;
        const int parts = GetSmsEntity(job.rowId, source) ? source.getRealSmsCount() : 1;
        const bool ok = job.result == KIV_RAX_ERROR_SUCCESS;
        if (job.action == SimAction::Delete) { // a move from the SIM
            // The PC copy was stored before the modem was asked. If the SIM refused the deletion,
            // that copy is taken away again, so a failed move does not leave the message in both
            // places.
            if (ok)
                drop << job.rowId;
            else if (OvSmsEntity copy; GetSmsEntity(job.copyId, copy))
                holdRemoval(copy);
        } else if (ok) {
            // The index and the reserved data are known only after the modem has saved the
            // message, so the SIM row is completed from the job and not from the planned copy.
            OvSmsEntity copy = run.copies.value(job.rowId);
            copy.setComplexIndex(QString::number(job.index));
            copy.setReservedDataForSdk(QString::fromStdWString(job.info.m_ReservedData));
            simRows->push_back(copy);
            // For a move, the PC row is given up only here, after the SIM has confirmed the save;
            // a refused save leaves it untouched.
            if (run.move && source.getLocation() == LOCATION_PC)
                holdRemoval(source);
        } else if (job.result == KIV_RAX_ERROR_NO_ROOM && !m_SimFullWarned) {
            m_Bean.EmitSignalSMS(SMS_SIGNAL_SIM_MEMORY_FULL);
            m_SimFullWarned = true;
        }
        (ok ? run.success : run.failed) += parts;
        setProgress(job.position, run.total);
    }
    // The PC rows dropped go with the held rows of sends (kept for the next start if
    // the database refuses them to the end); the SIM's rows follow the SIM until it goes.
    writeOutgoing();
    // The two totals are copied into the lambda because it may run after this method has returned,
    // when the run reference can no longer be relied on.
    const auto tell = [this, success = run.success, failed = run.failed] {
        reloadSmsCount();
        m_Bean.m_CopySuccessCount = success;
        m_Bean.m_CopyFailedCount = failed;
        m_Bean.EmitSignalSMS(SMS_SIGNAL_COUNT_CHANGED);
        m_Bean.EmitSignalSMS(SMS_SIGNAL_PROGRESS_FINISHED);
    };
    if (drop.isEmpty() && simRows->empty()) {
        tell();
        return;
    }
    // The end is told once the rows are written, or once the database refused them
    // (then tried again until written).
    followSim(drop, std::move(*simRows), endAfterFirstTry(tell));
}

// ---------------------------------------------------------------- drafts

void OvServiceSms::CreateSmsRecord(const QString &number, const QString &text, int parts, OvSmsEntity &entity,
                                   LOCATION_TYPE location)
{
    entity.setSmsTime(QDateTime::currentDateTime());
    entity.setSmsNumber(number);
    entity.setContent(text);
    entity.setLocation(location);
    // Total and received parts are set to the same number, which makes a locally written message
    // complete, with no part left to wait for.
    entity.setConcatTotalCount(parts);
    entity.setConcatReceivedCount(parts);
    const QString name = getNameByPhoneNum(number);
    // The lookup may give back the number itself; the name is then left unset so that it never
    // just repeats the number.
    if (name != number)
        entity.setName(name);
}

OvSmsEntity OvServiceSms::pcDraft(const QString &number, const QString &text, int groupId)
{
    OvSmsEntity entity;
    CreateSmsRecord(number, text, TestSmsConcatCount(text.toStdWString()), entity, LOCATION_PC);
    entity.setExtendBoxType(SMS_EXTEND_UNSENT);
    entity.setSmsGroupSmsIdentification(unsigned(groupId));
    return entity;
}

bool OvServiceSms::saveSms(const QString &text, const QStringList &numbers, int groupId)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    auto drafts = std::make_shared<QList<OvSmsEntity>>();
    // Without recipients a draft is kept only if it has text, under group id 1. With recipients
    // one draft is written per number, even when the text is empty.
    if (numbers.isEmpty()) {
        if (!text.isEmpty())
            *drafts << pcDraft(QString(), text, 1);
    } else {
        // Several recipients without a group get one new id in common, which lets
        // getDraftForChatSession find their drafts together. A group id passed in is used as it
        // is.
        if (numbers.size() >= 2 && groupId == 0)
            groupId = newGroupId();
        for (const QString &number : numbers)
            *drafts << pcDraft(number, text, groupId);
    }
    // This only warns; the drafts are handed to the store thread all the same.
    if (!drafts->isEmpty() && getPcSmsCount() >= m_Bean.m_PcSmsCapacity)
        m_Bean.EmitSignalSMS(SMS_SIGNAL_PC_MEMORY_FULL);
    // Written on the store thread after the changes asked before it (a conversation's
    // old draft dropped first); told by the count and "saved" signals.
    auto saved = std::make_shared<int>(0);
    // Each draft is inserted on its own, not as a unit. If 2 of 3 go in, the write counts as
    // refused, yet the two stay, m_SavedDraftCount is 2 and the "saved" signal is sent.
    writeOnStoreThread(
        [drafts, saved](OvSmsDbAccessor &db) {
            for (OvSmsEntity &draft : *drafts)
                *saved += db.InsertItem(draft) ? 1 : 0;
            return *saved == drafts->size();
        },
        [this, saved](bool) {
            QMutexLocker lock(&m_Mutex);
            reloadSmsCount();
            loadSmsForOneBox(SMS_BOX_PC_DRAFT);
            m_Bean.m_SavedDraftCount = *saved;
            m_Bean.EmitSignalSMS(SMS_SIGNAL_COUNT_CHANGED);
            if (*saved > 0)
                m_Bean.EmitSignalSMS(SMS_SIGNAL_SAVE_SUCCESS);
        });
    return true;
}

// ---------------------------------------------------------------- reading

void OvServiceSms::updateSimSmsReadStatus(const OvSmsEntity &entity)
{
    // The row is already marked read in the database when markRead calls this, so neither the
    // modem's answer nor a job that could not start changes anything here.
    auto jobs = std::make_shared<std::vector<SimJob>>();
    jobs->push_back({SimAction::SetRead, entity.toKivSmsInfo(), 0, -1, entity.getID(), -1, 1});
    runSimJobs("SetSms_Read", jobs, [](const SimJobs &) {});
}

void OvServiceSms::writeOnStoreThread(std::function<bool(OvSmsDbAccessor &)> write, std::function<void(bool)> done)
{
    // The GUI thread never waits for the write: a database another program holds keeps
    // the store thread waiting, behind the new messages handed to it before.
    auto written = std::make_shared<bool>(false);
    // The write works on m_ArrivalDb, not on m_SmsDbAccessor, which the reads in this class use.
    // The result travels through a shared flag, and noteStoreWrite sees it before done does. done
    // is called without a check, so callers must pass a callable one.
    m_StoreWork.post([this, written, write = std::move(write)] { *written = write(m_ArrivalDb); }, this,
                     [this, written, done = std::move(done)] {
                         noteStoreWrite(*written);
                         done(*written);
                     });
}

void OvServiceSms::noteStoreWrite(bool written)
{
    // A run of refusals is told once: the flag set with the first signal silences the next ones
    // until a write succeeds and clears it.
    if (written) {
        m_StoreWriteTold = false;
        return;
    }
    // A disk that refused the write (no room, a disk error) is told by the window
    // for every kind of data.
    if (m_StoreWriteTold || OvSaveFailure::DiskRefused(OvSaveFailure::Kind::Data))
        return;
    m_StoreWriteTold = true;
    m_Bean.m_StoreWriteBusy = OvSaveFailure::FailedFor(OvSaveFailure::Kind::Data, OvSaveFailure::Reason::Busy);
    m_Bean.EmitSignalSMS(SMS_SIGNAL_STORE_WRITE_REFUSED);
}

void OvServiceSms::writeUntilStored(std::function<bool(OvSmsDbAccessor &)> write, std::function<void(bool)> done,
                                    unsigned round)
{
    // The write is copied, not moved, since a refusal queues it for another try; it must be fit to
    // run more than once. done is called after each attempt, so it can see false several times
    // before true. One timer serves all queued writes.
    writeOnStoreThread(write, [this, write, done, round](bool written) {
        if (!written && !m_Ended) {
            m_OwedWrites.push_back({write, done, round});
            if (!m_OwedRetryPending) {
                m_OwedRetryPending = true;
                QTimer::singleShot(m_StoreRetryMs, this, [this] { retryOwedWrites(); });
            }
        }
        if (done)
            done(written);
    });
}

void OvServiceSms::followSim(QVector<int> dropped, std::vector<OvSmsEntity> added, std::function<void(bool)> done)
{
    auto shown = std::make_shared<SimRowsOwed>();
    shown->dropped = QSet<int>(dropped.cbegin(), dropped.cend());
    // The loop works on copies: the negative keys are only for the entries in m_SimRowsOwed, while
    // the rows to be inserted keep the ids they came with.
    for (OvSmsEntity row : added) {
        row.setID(m_NextOutgoingKey--);
        shown->added << row;
    }
    shown->round = m_DeviceRound;
    m_SimRowsOwed << shown;
    auto rows = std::make_shared<std::vector<OvSmsEntity>>();
    for (const OvSmsEntity &row : added)
        rows->push_back(row.unshared());
    writeUntilStored(
        [dropped, rows](OvSmsDbAccessor &db) {
            // Deletions and insertions form one unit because this write may be repeated; if half
            // of it were kept, the next try would insert rows a second time.
            return writeWhole(db, [&] { return deleteAll(db, dropped) && insertAll(db, *rows); });
        },
        [this, shown, done = std::move(done)](bool written) {
            // The owed entry stays listed through each refusal and leaves only when the database
            // holds the change.
            if (written)
                m_SimRowsOwed.removeOne(shown);
            if (done)
                done(written);
        },
        m_DeviceRound);
}

void OvServiceSms::retryOwedWrites()
{
    // Cleared before the writes go out again, so a new refusal can start the next timer.
    m_OwedRetryPending = false;
    if (m_Ended)
        return;
    // In the order they were refused; those of a modem gone are dropped with its mirror.
    std::vector<OwedWrite> owed;
    // The swap empties the member first, so writes refused again collect in a fresh list and not
    // in the one being walked. Round 0 marks a write not tied to a device, which is repeated
    // whatever modem is present.
    owed.swap(m_OwedWrites);
    for (OwedWrite &write : owed)
        if (write.round == 0 || write.round == m_DeviceRound)
            writeUntilStored(std::move(write.write), std::move(write.done), write.round);
}

bool OvServiceSms::writeWhole(OvSmsDbAccessor &db, const std::function<bool()> &statements)
{
    return db.writeWhole(statements);
}

std::function<void(bool)> OvServiceSms::endAfterFirstTry(std::function<void()> end)
{
    // Copies of the returned function share this flag, so it holds across retries. For the results
    // false, false, true the first call runs end, the second does nothing and the third calls
    // showStoreChanged.
    auto ended = std::make_shared<bool>(false);
    return [this, ended, end = std::move(end)](bool written) {
        QMutexLocker lock(&m_Mutex);
        if (!std::exchange(*ended, true))
            end();
        else if (written)
            showStoreChanged();
    };
}

bool OvServiceSms::insertAll(OvSmsDbAccessor &db, std::vector<OvSmsEntity> &rows)
{
    // Stops at the first row that fails, so it belongs inside writeWhole, which has to undo the
    // rows inserted before it.
    return std::all_of(rows.begin(), rows.end(), [&](OvSmsEntity &row) {
        return row.writeOwnCopy([&](OvSmsEntity &own) { return db.InsertItem(own); });
    });
}

bool OvServiceSms::deleteAll(OvSmsDbAccessor &db, const QVector<int> &ids)
{
    // An empty list gives true, so followSim goes on to its insertions when there is nothing to
    // drop.
    return std::all_of(ids.cbegin(), ids.cend(), [&](int id) { return db.DeleteItem(id); });
}

void OvServiceSms::showStoreChanged()
{
    reloadSmsCount();
    m_Bean.EmitSignalSMS(SMS_SIGNAL_COUNT_CHANGED);
    m_Bean.EmitSignalSMS(SMS_SIGNAL_REFRESH_CURRENT_BOX);
    if (m_Bean.m_DisplayMode == 1)
        loadAllChatSms(SmsInfo_Time, true);
}

void OvServiceSms::markRead(const QList<OvSmsEntity> &rows)
{
    QVector<int> ids;
    for (const OvSmsEntity &row : rows) {
        ids << row.getID();
        // While an id is in this set, readSms and setChatSmsStatusToRead leave the row alone, so a
        // second request does not queue the same mark again.
        m_MarkingRead.insert(row.getID());
    }
    // Taken before the write is handed over, so that the stamp given to noteArrivalsWritten dates
    // from before the change.
    const OvSmsLoadedRows::Stamp before = m_SmsDbAccessor.changeStamp();
    writeOnStoreThread([ids](OvSmsDbAccessor &db) { return db.markRead(ids); },
                       [this, rows, ids, before](bool written) {
                           QMutexLocker lock(&m_Mutex);
                           // Released on success and failure alike. A refused mark is not repeated
                           // by itself, and the row must be free to be marked by a later request.
                           for (int id : ids)
                               m_MarkingRead.remove(id);
                           if (!written) {
                               // The rows stay unread, and so does the page that showed them read.
                               m_Bean.EmitSignalSMS(SMS_SIGNAL_REFRESH_CURRENT_BOX);
                               return;
                           }
                           // The loaded lists read these rows again, not the whole list.
                           noteArrivalsWritten(ids, before, true);
                           // The SIM is told only after the database took the mark, so a refused
                           // write leaves both sides unread.
                           for (const OvSmsEntity &row : rows)
                               if (row.getLocation() == LOCATION_SIM)
                                   updateSimSmsReadStatus(row);
                           noteMessagesRead();
                       });
}

void OvServiceSms::noteMessagesRead()
{
    if (m_IsSupportHttpSms)
        m_Bean.EmitSignalSMS(SMS_SIGNAL_UNREAD_STATUS_CHANGED);
    // Three ways to refresh the new message state: the conversation view counts the PC only, the
    // configured flag only ever clears m_HasNewSms and leaves the count alone, and the last case
    // sets both from the database.
    if (m_Bean.m_DisplayMode == 1) {
        noteNewSmsState(true);
    } else if (int(OvConfig::number({OvConfigSection::Public, QStringLiteral("IsUnreadSms")})) == 1) {
        // The flag goes once nothing is left unread in either store.
        QList<OvDbItemBase *> unread = m_SmsDbAccessor.getUnreadSms();
        if (unread.isEmpty())
            m_Bean.m_HasNewSms = false;
        // The list holds raw pointers owned by this method, so they are deleted even though only
        // the emptiness was of interest.
        qDeleteAll(unread);
    } else {
        m_Bean.m_HasNewSms = m_SmsDbAccessor.isExistUnreadSms();
        m_Bean.m_NewSmsCount = m_SmsDbAccessor.getUnreadSmsCount();
    }
    recountUnread();
    m_Bean.EmitSignalSMS(SMS_SIGNAL_UNREAD_COUNT_CHANGED);
    m_Bean.EmitSignalSMS(SMS_SIGNAL_PLAY_NEW_SMS);
}

bool OvServiceSms::readSms(int id)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    OvSmsEntity entity;
    // The kind is compared whole, not tested for a flag: an unread message in the dustbin carries
    // the dustbin flag as well and is therefore not marked.
    if (m_MarkingRead.contains(id) || !GetSmsEntity(id, entity) || entity.getExtendBoxType() != SMS_EXTEND_UNREAD)
        return false;
    // Marked on the store thread; the page shows it read at once (updateModelSmsStatus)
    // and again unread if the mark could not be saved.
    markRead({entity});
    return true;
}

bool OvServiceSms::updateModelSmsStatus(int id)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    // Changes only the list in memory; the database mark is the work of readSms.
    m_Bean.m_RecordModel.updateSmsUnreadStatus(id);
    recountUnread();
    m_Bean.EmitSignalSMS(SMS_SIGNAL_UNREAD_COUNT_CHANGED);
    return true;
}

void OvServiceSms::setChatSmsStatusToRead(const QString &number)
{
    QString key;
    const NumberMatchType type = OvDataTransformTool::getNumberMatchType(number, key, m_PhoneNumMatchBit);
    QList<OvDbItemBase *> rows = m_SmsDbAccessor.LoadChatSessionByNumber(key, type);
    QList<OvSmsEntity> unread;
    for (const OvSmsEntity &entity : convertRecordListToEntityList(rows))
        if (entity.getExtendBoxType() == SMS_EXTEND_UNREAD && !m_MarkingRead.contains(entity.getID()))
            unread << entity;
    // The whole conversation is marked with one write, and a conversation without unread messages
    // causes neither a write nor signals.
    if (!unread.isEmpty())
        markRead(unread);
}

bool OvServiceSms::sendUnreadSmsStateNotificationToModem(int state)
{
    // The answer is not examined: the request is on its way once the device has it.
    return SendRequest(
        "SendUnreadSmsStateNotification",
        [state](IAbstractDevice &device) {
            // A device without SMS functions answers "not supported" here, so the null pointer is
            // never used.
            ISmsFunctor *sms = FunctorOf(&device, &IFunctorManager::GetSmsFunctor);
            return sms ? sms->SendUnreadSmsStateNotification(state) : int(KIV_RAX_ERROR_NOT_SUPPORTED);
        },
        [](int) {});
}

// ---------------------------------------------------------------- conversations

void OvServiceSms::changeConversations(std::function<bool(OvSmsDbAccessor &)> write)
{
    // One attempt only: a refused change is logged and not queued again. Counts and the
    // conversation list are reloaded in both cases, so the view shows what the database really
    // holds.
    writeOnStoreThread(std::move(write), [this](bool written) {
        QMutexLocker lock(&m_Mutex);
        if (!written)
            WriteLog(QStringLiteral("OvServiceSms::changeConversations the database kept a conversation"), Ov_LOG_ERROR);
        reloadSmsCount();
        m_Bean.EmitSignalSMS(SMS_SIGNAL_COUNT_CHANGED);
        if (m_Bean.m_DisplayMode == 1)
            loadAllChatSms(SmsInfo_Time, true);
    });
}

bool OvServiceSms::deleteChatSession(const QString &number)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    QString key;
    // The match key and type are worked out here and captured by value, so the store thread does
    // not read m_PhoneNumMatchBit. The true returned below means queued, not deleted.
    const NumberMatchType type = OvDataTransformTool::getNumberMatchType(number, key, m_PhoneNumMatchBit);
    changeConversations([key, type](OvSmsDbAccessor &db) { return db.deleteChatSessionByNumber(key, type); });
    return true;
}

bool OvServiceSms::deleteChatSession(int groupId)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    changeConversations([groupId](OvSmsDbAccessor &db) { return db.deleteChatSessionByGroupId(groupId); });
    return true;
}

bool OvServiceSms::deleteChatSessionDraft(const QString &number)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    QString key;
    const NumberMatchType type = OvDataTransformTool::getNumberMatchType(number, key, m_PhoneNumMatchBit);
    changeConversations([key, type](OvSmsDbAccessor &db) { return db.deleteChatSessionDraftByNumber(key, type); });
    return true;
}

bool OvServiceSms::deleteChatSessionDraft(int groupId)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    changeConversations([groupId](OvSmsDbAccessor &db) { return db.deleteChatSessionDraftByGroupId(groupId); });
    return true;
}

bool OvServiceSms::getDraftForChatSession(const QString &number, OvSmsEntity &draft)
{
    // Cleared first, so a caller that gets false holds an empty draft and not the one of an
    // earlier conversation.
    draft.Clear();
    QString key;
    const NumberMatchType type = OvDataTransformTool::getNumberMatchType(number, key, m_PhoneNumMatchBit);
    std::unique_ptr<OvDbItemBase> item(m_SmsDbAccessor.getDraftForChatSessionByNumber(key, type));
    const auto *row = dynamic_cast<const OvSmsRecord *>(item.get());
    if (!row)
        return false;
    draft = OvSmsEntity(*row);
    return true;
}

bool OvServiceSms::getDraftForChatSession(int groupId, QList<OvSmsEntity> &drafts)
{
    // A group can have several drafts, since saveSms writes one per recipient. The caller's list
    // is replaced, not extended, and is empty when false is returned.
    QList<OvDbItemBase *> rows = m_SmsDbAccessor.getDraftForChatSessionByGroupId(groupId);
    drafts = convertRecordListToEntityList(rows);
    return !drafts.isEmpty();
}

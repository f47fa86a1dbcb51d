// Copy, cut and paste between the SIM and the PC. A paste walks the clipboard in
// order: the PC's rows are written on the store thread, SIM writes and deletes one by
// one on the worker. A cut contact leaves the clipboard as soon as its copy is stored,
// so a paste stopped part-way and pasted again moves nobody twice; a contact cut from
// the SIM leaves it only once its PC row is stored. The target is reloaded once, at
// the end.
#include "OvServicePhoneBook.h"

#include <QMutexLocker>

struct OvServicePhoneBook::PasteRun {
    int store = 1;
    int group = -1;
    QString portrait;
    bool cut = false;
    bool usesSim = false;
    QVector<OvContactRecord> entries; // the clipboard at the start
    int next = 0;                     // the contact being pasted
    QVector<OvContactRecord> simEntries;
    int simNext = 0;
};

namespace {

void updateRecordLocation(OvContactRecord &record, int store, int group)
{
    if (store == -1)
        return;
    record.setGroupId(group);
    record.setLocation(store);
}

} // namespace

bool OvServicePhoneBook::copyPbRecords(const QVector<int> &ids)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    fillClipboard(ids, false);
    if (ids.isEmpty())
        return false;
    m_Bean.m_HasCopiedRecords = true;
    return true;
}

bool OvServicePhoneBook::cutPbRecords(const QVector<int> &ids)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    fillClipboard(ids, true);
    return !ids.isEmpty();
}

// Puts the stored contacts of the IDs on the clipboard, in their order. Those the
// views hold as stored now are copied on the side thread; the rest are read from the
// store when the clipboard is settled.
void OvServicePhoneBook::fillClipboard(const QVector<int> &ids, bool cut)
{
    settleClipboard();
    m_SideWork.release(std::exchange(m_CopiedRecords, {}));
    m_SideWork.release(std::exchange(m_CutRecords, {}));
    QVector<QMap<int, OvContactRecord>> fresh;
    if (const OvDbSqliteBase::ChangeStamp now = m_ContactsAccessor->changeStamp(); now != OvDbSqliteBase::ChangeStamp())
        for (const Snapshot *snapshot : {&m_PageSnapshot, &m_ListSnapshot, &m_SelectSnapshot})
            if (snapshot->stamp == now)
                fresh.append(snapshot->records); // shared, not copied
    auto built = std::make_shared<std::promise<ClipboardRows>>();
    m_ClipboardBuild = built->get_future();
    m_ClipboardIds = ids;
    m_ClipboardCut = cut;
    m_SideWork.post([built, ids, fresh = std::move(fresh)] {
        ClipboardRows out;
        out.rows.resize(ids.size());
        for (qsizetype i = 0; i < ids.size(); ++i) {
            bool held = false;
            for (const QMap<int, OvContactRecord> &rows : fresh)
                if (const auto at = rows.constFind(ids[i]); at != rows.cend()) {
                    out.rows[i] = *at;
                    held = true;
                    break;
                }
            if (!held)
                out.unread.append(i);
        }
        built->set_value(std::move(out));
    });
}

void OvServicePhoneBook::settleClipboard() const
{
    if (!m_ClipboardBuild.valid())
        return;
    ClipboardRows built = m_ClipboardBuild.get();
    auto *self = const_cast<OvServicePhoneBook *>(this);
    bool gaps = false;
    for (const qsizetype i : std::as_const(built.unread)) {
        if (const std::optional<OvContactRecord> read = self->storedRecord(m_ClipboardIds.at(i)))
            built.rows[i] = *read;
        else
            gaps = true; // no such row: left out
    }
    if (gaps)
        built.rows.removeIf([](const OvContactRecord &record) { return record.getID() == -1; });
    (m_ClipboardCut ? m_CutRecords : m_CopiedRecords) = std::move(built.rows);
    m_ClipboardIds.clear();
}

bool OvServicePhoneBook::pastePbRecords(int store, int group, const QString &defaultPortrait)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    settleClipboard();
    auto run = std::make_shared<PasteRun>();
    run->store = store;
    run->group = group;
    run->portrait = defaultPortrait;
    if (!m_CopiedRecords.isEmpty()) {
        run->entries = m_CopiedRecords;
    } else if (!m_CutRecords.isEmpty()) {
        run->entries = m_CutRecords;
        run->cut = true;
    } else {
        return false;
    }
    run->usesSim = store == LOCATION_SIM ||
                   (run->cut && std::any_of(run->entries.cbegin(), run->entries.cend(),
                                            [](const OvContactRecord &r) { return r.getLocation() != LOCATION_PC; }));
    if (run->usesSim && !beginSimRun(PB_HANDLING_PASTE))
        return false;
    m_Bean.EmitSignalPB(PB_PROGRESS_START);
    m_SimFullSignalled = false;
    m_PasteCount = 0;
    m_Bean.m_PasteDone = 0;
    m_Bean.m_PasteResultCount = 0;
    m_Bean.m_PastedRecordIds.clear();
    m_Bean.m_ProgressValue = 0;
    m_Bean.m_PasteTotal = run->entries.size();
    if (!run->cut)
        for (OvContactRecord &entry : m_CopiedRecords)
            updateRecordLocation(entry, store, group); // the clipboard keeps the target
    const bool finished = pasteNext(run);
    if (!run->usesSim && store != LOCATION_PC)
        return finished && m_Bean.m_PasteDone == m_Bean.m_PasteTotal;
    return true;
}

// Pastes from the run's next contact on. Returns true when the paste ended here
// (synchronously); false when it goes on after a SIM result, or stopped.
bool OvServicePhoneBook::pasteNext(std::shared_ptr<PasteRun> run)
{
    if (run->store == LOCATION_PC) {
        pasteIntoPc(run);
        return false;
    }
    while (run->next < run->entries.size()) {
        const OvContactRecord source = run->entries.at(run->next);
        OvContactRecord target = source;
        updateRecordLocation(target, run->store, run->group);
        if (run->store != LOCATION_SIM) {
            pasteContactStored(run, source);
            continue;
        }
        if (run->simNext == 0) {
            run->simEntries = OvPbContactRules::simEntriesOf(
                OvPbContactRules::trimmedForSim(target, simLimits(), [this](const QString &t) { return codedLength(t); }),
                simLimits());
            // A contact goes whole or not at all: no half of it to paste twice.
            const int room = m_Bean.m_SimCapacity - m_Bean.m_SimContactsCount;
            if (m_Bean.m_SimCapacity > 0 && room < run->simEntries.size()) {
                if (!m_SimFullSignalled) {
                    m_SimFullSignalled = true;
                    m_Bean.EmitSignalPB(PB_SIM_MEMORY_FULL);
                }
                dealWithPasteFinish(run, false);
                return false;
            }
        }
        const bool sent = addSimRecord(run->simEntries.at(run->simNext), [this, run, source](bool added) {
            if (!added) {
                dealWithPasteFinish(run, false);
                return;
            }
            ++m_PasteCount;
            if (++run->simNext < run->simEntries.size()) {
                pasteNext(run);
                return;
            }
            run->simNext = 0;
            if (pasteContactStored(run, source))
                pasteNext(run);
        });
        if (!sent)
            dealWithPasteFinish(run, false);
        return false;
    }
    dealWithPasteFinish(run, true);
    return true;
}

// The PC's rows of a paste are written on the store thread: the contacts up to the
// next one cut from the SIM in one write, all or none, that one last, so its SIM entry
// is deleted only once its PC row is stored. A copied PC contact pasted into the PC
// goes into the target group itself rather than being stored twice (one there already
// stays as it is); a cut PC contact's row goes in the same write as its copy's.
void OvServicePhoneBook::pasteIntoPc(const std::shared_ptr<PasteRun> &run)
{
    if (run->next >= run->entries.size()) {
        dealWithPasteFinish(run, true);
        return;
    }
    struct Piece {
        OvContactRecord source;
        OvContactRecord row; // the new row, when one was written
        bool written = false;
        int pastedId = 0;
        bool counted = false; // stored anew or moved into the group
        bool joined = false;  // moved into the group from none
    };
    auto pieces = std::make_shared<QVector<Piece>>();
    for (qsizetype i = run->next; i < run->entries.size(); ++i) {
        pieces->append({run->entries.at(i)});
        if (run->cut && run->entries.at(i).getLocation() != LOCATION_PC)
            break;
    }
    if (m_Bean.m_PcCapacity > 0 && m_Bean.m_PcContactsCount >= m_Bean.m_PcCapacity)
        m_Bean.EmitSignalPB(PB_PC_MEMORY_FULL);
    const MirrorWrite write = [pieces, cut = run->cut, asked = run->group, fates = m_GroupFates,
                               portrait = run->portrait](OvContactsDbAccessor &db) {
        // A group deleted since the paste was asked for: the contacts go where its members
        // went, else into none (a copied PC contact then stays where it is).
        const int group = asked == -1 ? -1 : fates->groupNow(db, asked, std::nullopt).value_or(-1);
        for (Piece &piece : *pieces) {
            const OvContactRecord &source = piece.source;
            if (!cut) {
                const std::unique_ptr<OvDbItemBase> row(db.GetItem(source.getID()));
                const auto *stored = dynamic_cast<OvContactRecord *>(row.get());
                if (stored && stored->getLocation() == LOCATION_PC) {
                    const int from = stored->getGroupId();
                    if (group != -1 && from != group) {
                        if (!db.modifyItemGroupById(source.getID(), group))
                            return false;
                        piece.counted = true;
                        piece.joined = from == -1;
                    }
                    piece.pastedId = source.getID();
                    continue;
                }
            }
            OvContactRecord target = source;
            updateRecordLocation(target, LOCATION_PC, group);
            if (target.getHeadPortraitPath().isEmpty())
                target.setHeadPortraitPath(portrait);
            OvContactRecord copy = target;
            copy.setContactName(OvPbContactRules::filterName(copy.getContactName()));
            if (!db.InsertItem(copy))
                return false;
            piece.row = copy;
            piece.written = true;
            if (!copyRecordFileToUserdata(copy, target))
                return false;
            piece.counted = true;
            piece.pastedId = copy.getID();
            if (cut && source.getLocation() == LOCATION_PC && !db.DeleteItem(source.getID()))
                return false;
        }
        return true;
    };
    storePcChange(write, [this, run, pieces](bool stored, const OvDbSqliteBase::ChangeStamp &, bool) {
        if (!stored) {
            // Nothing of the write is kept (its file copies went on the store thread),
            // nor is a SIM entry removed.
            WriteLog(QStringLiteral("OvServicePhoneBook: the database refused %1 pasted contacts").arg(pieces->size()),
                     Ov_LOG_ERROR);
            dealWithPasteFinish(run, false);
            return;
        }
        for (const Piece &piece : std::as_const(*pieces)) {
            m_LastAddedId = piece.pastedId;
            if (piece.counted)
                ++m_PasteCount;
            if (piece.written)
                ++m_Bean.m_PcContactsCount;
            if (piece.joined)
                ++m_Bean.m_GroupContactsCount;
            if (!pasteContactStored(run, piece.source))
                return; // goes on once the SIM deleted the source
        }
        pasteIntoPc(run);
    },
    // A cut PC contact's row went with the write: its portrait and ring-tone copies
    // follow it (the pasted row has its own).
    [this, pieces, cut = run->cut] {
        for (const Piece &piece : std::as_const(*pieces))
            if (cut && piece.source.getLocation() == LOCATION_PC)
                removeUserDataFiles(piece.source, {});
    },
    // Refused, the new rows' copies go; the contacts pasted keep theirs.
    [this, pieces] {
        for (const Piece &piece : std::as_const(*pieces))
            if (piece.written)
                removeUserDataFiles(piece.row, piece.source);
    });
}

// The contact's copy is stored: it is counted and leaves the cut clipboard, then
// its source goes. True when the paste goes on at once; false when it goes on after
// the SIM deleted the source.
bool OvServicePhoneBook::pasteContactStored(const std::shared_ptr<PasteRun> &run, const OvContactRecord &source)
{
    const auto advance = [this, run] {
        ++run->next;
        m_Bean.m_ProgressValue = run->next * 100 / run->entries.size();
        m_Bean.EmitSignalPB(PB_PROGRESS_VALUE_CHANGED);
    };
    if (run->store == LOCATION_PC || run->store == LOCATION_SIM) {
        ++m_Bean.m_PasteDone;
        m_Bean.m_PastedRecordIds.append(m_LastAddedId);
    }
    if (!run->cut || (run->store != LOCATION_PC && run->store != LOCATION_SIM)) {
        advance();
        return true;
    }
    for (int i = 0; i < m_CutRecords.size(); ++i)
        if (m_CutRecords[i].getID() == source.getID()) {
            m_CutRecords.removeAt(i);
            break;
        }
    if (source.getLocation() == LOCATION_PC && run->store == LOCATION_SIM) {
        // Moved onto the SIM: the source row goes on the store thread like the SIM's own
        // rows, after the copy's row, its file copies once it is gone, and the paste goes
        // on then.
        storeSimRows([id = source.getID()](OvContactsDbAccessor &db) { return db.DeleteItem(id); },
                     [this, run, source, advance](bool deleted) {
                         if (!deleted) {
                             WriteLog(QStringLiteral("OvServicePhoneBook: the database kept the cut contact %1")
                                          .arg(source.getID()),
                                      Ov_LOG_ERROR);
                             dealWithPasteFinish(run, false);
                             return;
                         }
                         if (source.getGroupId() != -1)
                             --m_Bean.m_GroupContactsCount;
                         --m_Bean.m_PcContactsCount;
                         advance();
                         pasteNext(run);
                     },
                     false, [this, source] { removeUserDataFiles(source, {}); });
        return false;
    }
    if (source.getLocation() == LOCATION_PC) {
        // Its row and its file copies went with the paste's write.
        if (source.getGroupId() != -1)
            --m_Bean.m_GroupContactsCount;
        --m_Bean.m_PcContactsCount;
        advance();
        return true;
    }
    // A source the SIM keeps was copied, not moved: it is not counted as moved and the
    // paste ends there as failed.
    const auto keptOnSim = [this, run, source] {
        WriteLog(QStringLiteral("OvServicePhoneBook: the SIM kept the cut contact at place %1").arg(source.getPhysicalIndex()),
                 Ov_LOG_ERROR);
        --m_Bean.m_PasteDone;
        dealWithPasteFinish(run, false);
    };
    const bool sent = sendSimDelete(source.getPhysicalIndex(), [this, run, source, advance, keptOnSim](int result, unsigned) {
        if (result != 0) {
            keptOnSim();
            return;
        }
        --m_Bean.m_SimContactsCount;
        m_Bean.EmitSignalPB(PB_RECORD_COUNT_CHANGED);
        // The paste goes on once the mirror row is gone too.
        storeSimRows([id = source.getID()](OvContactsDbAccessor &db) { return db.DeleteItem(id); },
                     [this, run, source, advance](bool stored) {
                         if (!stored)
                             WriteLog(QStringLiteral("OvServicePhoneBook: the database kept the mirror row of SIM place %1")
                                          .arg(source.getPhysicalIndex()),
                                      Ov_LOG_ERROR); // the next SIM read drops it
                         advance();
                         pasteNext(run);
                     });
    });
    if (!sent)
        keptOnSim();
    return false;
}

// Ends every paste, stopped or whole: what was stored stays, the target is loaded
// once, PasteFinished follows.
void OvServicePhoneBook::dealWithPasteFinish(const std::shared_ptr<PasteRun> &run, bool succeeded)
{
    if (run->store == LOCATION_PC)
        reloadPcTargetAfterChange(run->group);
    else if (run->store == LOCATION_SIM)
        readPCOrSIMRecord(LOCATION_SIM);
    if (!succeeded) {
        m_Bean.m_ProgressValue = 100;
        m_Bean.EmitSignalPB(PB_PROGRESS_VALUE_CHANGED);
    }
    m_Bean.m_PastedCount = m_PasteCount;
    m_Bean.m_PasteResultCount = m_PasteCount;
    m_Bean.m_PasteSucceeded = succeeded;
    if (!succeeded)
        WriteLog(QStringLiteral("OvServicePhoneBook: the paste stopped after %1 of %2 contacts")
                     .arg(m_Bean.m_PasteDone)
                     .arg(m_Bean.m_PasteTotal),
                 Ov_LOG_ERROR);
    m_Bean.EmitSignalPB(PB_PASTE_FINISHED);
    m_PasteCount = 0;
    m_Bean.m_HasCopiedRecords = false;
    if (run->usesSim)
        endSimRun(succeeded);
}

// Export and import of contact files: one contact per line, 19 TAB-separated fields,
// no header. An import into the PC runs on the side work after the changes asked for
// before it, a line at a time, committed in batches, with the progress counting lines
// and a cancel; it reloads once at its end, off the GUI thread as well. An import into the
// SIM writes the contacts one by one on the worker. A bad line (a wrong field count,
// bytes that are not text) stops the import there; the lines before it stay.
#include "OvServicePhoneBook.h"

#include "OvBackupRestoreTool.h"
#include "OvConfigValue.h"
#include "OvHandOver.h"
#include "OvDbBatchWriter.h"
#include "OvGroupFates.h"
#include "OvPhoneNumberMatch.h"
#include "OvPickedFile.h"

#include <QMutexLocker>

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

// The PC store's contacts by name, to leave out of an import what the store has
// already: the same name and mobile number, the number matched as numbers are.
class PcContactsPresent {
public:
    explicit PcContactsPresent(OvContactsDbAccessor &db)
    {
        for (const OvContactNumbers &known : db.loadContactNumbers())
            if (known.location == LOCATION_PC)
                m_Numbers[known.name] << known.numbers[0];
    }
    // True when the store (or this import) has the contact already; else it is noted.
    bool seen(const OvContactRecord &contact)
    {
        const QString mobile = contact.getPhoneNumber();
        for (const QString &number : m_Numbers.value(contact.getContactName()))
            if (number == mobile || (!mobile.isEmpty() && OvPhoneNumberMatch::sameSubscriber(number, mobile)))
                return true;
        m_Numbers[contact.getContactName()] << mobile;
        return false;
    }

private:
    QHash<QString, QStringList> m_Numbers;
};

// What the side thread stored of a contact file.
struct ImportScan {
    QString problemId; // the file was not read
    int taken = 0;     // contacts committed
    int total = 0;     // lines of the file
    bool complete = true;
    bool refused = false;
    bool cancelled = false; // by the user, or by the delete of the group with its members
};

void ScanContacts(ImportScan &scan, const QString &path, const QString &database, int group, int fallback,
                  const OvGroupFates &fates, int batch, const std::atomic<bool> &cancel,
                  const std::function<void(int, int)> &progress)
{
    const OvPickedFileContent file = OvReadPickedFile(path);
    if (!file.ok()) {
        scan.problemId = OvPickedFileWordingId(file.error);
        return;
    }
    scan.total = OvBackupRestoreTool::countRecords(file.bytes);
    OvContactsDbAccessor db(database);
    PcContactsPresent present(db);
    // The group is looked at once per batch, inside it: the batch holds the write lock,
    // so a group delete commits wholly before the batch (its rows then go where the
    // delete sent the members) or after it (it takes them along as members).
    bool checked = false;
    int commits = 0;
    OvDbBatchWriter writer(db, batch, [&](int committed) {
        ++commits;
        checked = false;
        progress(committed, scan.total);
    });
    int target = group;
    OvBackupRestoreTool::forEachRecord(file.bytes, [&](int, const QStringList &fields) {
        if (cancel.load()) {
            scan.cancelled = true;
            return false;
        }
        if (fields.size() != OvPbContactRules::kLineFieldCount) {
            scan.complete = false;
            return false;
        }
        OvContactRecord contact = OvPbContactRules::contactOfLine(fields);
        contact.setContactName(OvPbContactRules::filterName(contact.getContactName()));
        contact.setLocation(LOCATION_PC);
        contact.setGroupId(target);
        if (present.seen(contact))
            return true;
        for (;;) {
            const int commitsBefore = commits;
            const bool inCheckedBatch = checked;
            if (!writer.add(contact))
                return false;
            if (inCheckedBatch)
                return true;
            const bool closed = commits != commitsBefore;
            const std::optional<int> now = fates.groupNow(db, target, fallback);
            if (!closed) {
                // This row opened the batch, which is still open.
                if (now == target) {
                    checked = true;
                    return true;
                }
                writer.finish(false); // the row goes back out, alone in its batch
            } else if (now == target) {
                return true;
            } else {
                // The batch ended with its only row (a write of the GUI thread waits for
                // the lock): the row follows the group's members on its own, unless the
                // group is still there by then, or the delete came after and took it along.
                const bool followed =
                    now ? db.ExecuteDML(QStringLiteral("update PhoneBook set GroupId=? where ID=? and GroupId=? and not "
                                                       "exists (select 1 from PhoneBook_Group where ID=?)"),
                                        {QString::number(*now), contact.getID(), QString::number(target), target})
                        : db.ExecuteDML(QStringLiteral("delete from PhoneBook where ID=? and GroupId=? and not exists "
                                                       "(select 1 from PhoneBook_Group where ID=?)"),
                                        {contact.getID(), QString::number(target), target});
                if (!followed) {
                    scan.refused = true;
                    return false;
                }
            }
            if (!now) {
                scan.cancelled = true;
                return false;
            }
            target = *now;
            contact.setGroupId(target);
            if (closed)
                return true;
        }
    });
    writer.finish(!scan.cancelled);
    scan.refused = scan.refused || writer.refused();
    scan.taken = writer.committed();
}

} // namespace

// The contacts are read and the file written on the side work, with connections of
// its own; signalExportFinished tells how it went. False (nothing posted) for an empty
// path.
bool OvServicePhoneBook::exportPbRecordsToFile(const QVector<int> &ids, const QString &path)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    if (path.isEmpty())
        return false;
    const bool withGroup = OvConfig::isOn({OvConfigSection::PhoneBook, QStringLiteral("isExportGroupInformation")});
    auto written = std::make_shared<bool>(false);
    m_SideWork.post(
        [ids, path, withGroup, written, database = m_ContactsAccessor->GetDatabaseName()] {
            OvContactsDbAccessor contacts(database);
            OvGroupDbAccessor groups(database);
            QHash<int, QString> groupNames;
            QList<QStringList> lines;
            // A contact gone since it was chosen leaves no line.
            for (int id : ids) {
                std::unique_ptr<OvDbItemBase> row(contacts.GetItem(id));
                const auto *record = dynamic_cast<OvContactRecord *>(row.get());
                if (!record)
                    continue;
                QString groupName;
                if (withGroup && record->getGroupId() != -1) {
                    auto known = groupNames.constFind(record->getGroupId());
                    if (known == groupNames.cend()) {
                        std::unique_ptr<OvDbItemBase> group(groups.GetItem(record->getGroupId()));
                        const auto *g = dynamic_cast<OvGroupRecord *>(group.get());
                        known = groupNames.insert(record->getGroupId(), g ? g->getGroupName() : QString());
                    }
                    groupName = *known;
                }
                lines << OvPbContactRules::lineOf(*record, groupName);
            }
            *written = OvBackupRestoreTool(path).ExportRecordToFile(lines);
        },
        this, [this, written] { emit m_Bean.signalExportFinished(*written); });
    return true;
}

// The file is read and its lines taken on the side work (a pipe or a device is refused
// there at once, a file over the limit too). Into the SIM the contacts then go one by one
// through the worker; into any other store they go into the PC (importIntoPc). The
// import is a run of its own: it ends with PB_RECORD_HANDLING_RESULT (operation
// PB_HANDLING_IMPORT), whose m_HandlingProblemId names a file that was not read.
bool OvServicePhoneBook::importPbRecordsFromFile(int store, int group, const QString &path)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    if (path.isEmpty() || !beginSimRun(PB_HANDLING_IMPORT))
        return false;
    m_Bean.m_HandlingProblemId.clear();
    // An import into the SIM is not counted there: no earlier import's outcome is left.
    m_Bean.m_ImportedCount = 0;
    m_Bean.m_ImportCancelled = false;
    if (group == -1)
        group = m_Bean.m_DefaultGroupId;
    if (store != LOCATION_SIM)
        return importIntoPc(group, path);
    struct Read {
        QString problemId;
        QVector<OvContactRecord> contacts;
        int lines = 0;
    };
    auto read = std::make_shared<Read>();
    m_SideWork.post(
        [path, read] {
            const OvPickedFileContent content = OvReadPickedFile(path);
            if (!content.ok()) {
                read->problemId = OvPickedFileWordingId(content.error);
                return;
            }
            const QList<QStringList> lines = OvBackupRestoreTool::parseRecords(content.bytes);
            read->lines = int(lines.size());
            for (const QStringList &line : lines) {
                if (line.size() != OvPbContactRules::kLineFieldCount)
                    break;
                read->contacts << OvPbContactRules::contactOfLine(line);
            }
        },
        this, [this, read] {
            QMutexLocker lock(&m_Mutex);
            if (!read->problemId.isEmpty()) {
                m_Bean.m_HandlingProblemId = read->problemId;
                WriteLog(QStringLiteral("OvServicePhoneBook: the import file was not read (%1)").arg(read->problemId),
                         Ov_LOG_ERROR);
                endSimRun(false);
                return;
            }
            // The run ends after the modem's last answer.
            if (!addRecordToProcess(read->contacts, read->lines))
                endSimRun(false);
        });
    return true;
}

// Inside an import run (beginSimRun done): the contacts go in on the side work once
// the changes asked for before the import are stored (a delete just before it is made
// first), the GUI thread following the progress; changes asked for meanwhile take turns
// with its batches, and a delete of its group meanwhile is followed by the batches after
// it. At the end the contacts table is read again on the side work too,
// and the run ends once it shows them.
bool OvServicePhoneBook::importIntoPc(int group, const QString &path)
{
    m_SimFullSignalled = false;
    m_Bean.m_ProgressValue = 0;
    m_Bean.m_ProgressDone = 0;
    m_Bean.m_ProgressTotal = 0;
    m_Bean.EmitSignalPB(PB_PROGRESS_START);
    auto cancel = m_ImportCancel = std::make_shared<std::atomic<bool>>(false);
    auto scan = std::make_shared<ImportScan>();
    const auto progress = [this](int done, int total) {
        OvHandOver::invokeQueued(
            this,
            [this, done, total] {
                m_Bean.m_ProgressDone = done;
                m_Bean.m_ProgressTotal = total;
                // The bar closes itself at 100 %: the end comes with the reload.
                m_Bean.m_ProgressValue = total > 0 ? std::min(99, done * 100 / total) : 0;
                m_Bean.EmitSignalPB(PB_PROGRESS_VALUE_CHANGED);
            });
    };
    const auto scanned = [this, scan, group] {
        QMutexLocker lock(&m_Mutex);
        m_ImportCancel.reset();
        m_Bean.m_ImportedCount = scan->taken;
        m_Bean.m_ImportCancelled = scan->cancelled;
        if (!scan->problemId.isEmpty()) {
            m_Bean.m_HandlingProblemId = scan->problemId;
            WriteLog(QStringLiteral("OvServicePhoneBook: the import file was not read (%1)").arg(scan->problemId),
                     Ov_LOG_ERROR);
        }
        const bool added =
            scan->problemId.isEmpty() && scan->complete && !scan->refused && !scan->cancelled && scan->total > 0;
        // The table is read again for what it shows when that is the PC store or a
        // group of it (the page reloads its own view next, which then finds the rows
        // read); otherwise for the import's group.
        const int shown = m_PageSnapshot.group != -1 ? m_PageSnapshot.group
                          : m_PageSnapshot.store == LOCATION_PC ? -1
                                                                : group;
        reloadPcTargetOffThread(shown, [this, added, taken = scan->taken] {
            m_Bean.m_ProgressTotal = 0;
            // Contacts added past the store's capacity: told once for the import.
            if (taken > 0 && m_Bean.m_PcCapacity > 0 && m_Bean.m_PcContactsCount > m_Bean.m_PcCapacity)
                m_Bean.EmitSignalPB(PB_PC_MEMORY_FULL);
            m_Bean.m_ProgressValue = 100;
            m_Bean.EmitSignalPB(PB_PROGRESS_VALUE_CHANGED);
            endSimRun(added);
        });
    };
    afterQueuedWrites([this, scan, path, cancel, progress, group, scanned](bool reached) {
        if (!reached || m_Ended) {
            // The service has ended: nothing is imported.
            scan->cancelled = true;
            scanned();
            return;
        }
        m_SideWork.post(
            [scan, path, cancel, progress, group, fallback = m_Bean.m_DefaultGroupId, fates = m_GroupFates,
             batch = std::max(1, m_ImportBatch), database = m_ContactsAccessor->GetDatabaseName()] {
                ScanContacts(*scan, path, database, group, fallback, *fates, batch, *cancel, progress);
            },
            this, scanned);
    });
    return true;
}

void OvServicePhoneBook::cancelImport()
{
    QMutexLocker lock(&m_Mutex);
    if (m_ImportCancel)
        m_ImportCancel->store(true);
}

// Inside a SIM import run (beginSimRun done by the caller): the contacts of the file's
// first `lines` lines, up to a bad one, go onto the SIM one by one.
bool OvServicePhoneBook::addRecordToProcess(const QVector<OvContactRecord> &contacts, int lines)
{
    if (lines == 0)
        return false;
    m_SimFullSignalled = false;
    m_Bean.m_ProgressValue = 0;
    m_Bean.EmitSignalPB(PB_PROGRESS_START);
    importNextIntoSim(std::make_shared<QVector<OvContactRecord>>(contacts), 0, lines, contacts.size() == lines);
    return true;
}

void OvServicePhoneBook::importNextIntoSim(std::shared_ptr<QVector<OvContactRecord>> contacts, int index, int total,
                                           bool complete)
{
    const auto finish = [this, contacts](bool added) {
        // The contacts left (up to a whole file's, when the SIM filled early) are let go
        // of on the side work: 100,000 of them held the window a tenth of a second.
        m_SideWork.release(std::exchange(*contacts, {}));
        readPCOrSIMRecord(LOCATION_SIM);
        if (!added) {
            m_Bean.m_ProgressValue = 100;
            m_Bean.EmitSignalPB(PB_PROGRESS_VALUE_CHANGED);
        }
        endSimRun(added);
    };
    if (index >= contacts->size()) {
        finish(complete);
        return;
    }
    OvContactRecord contact = contacts->at(index);
    contact.setLocation(LOCATION_SIM);
    contact.setGroupId(-1);
    const bool sent = addSimRecord(contact, [this, contacts, index, total, complete, finish](bool added) {
        if (!added) {
            finish(false);
            return;
        }
        m_Bean.m_ProgressValue = (index + 1) * 100 / total;
        m_Bean.EmitSignalPB(PB_PROGRESS_VALUE_CHANGED);
        importNextIntoSim(contacts, index + 1, total, complete);
    });
    if (!sent)
        finish(false);
}

bool OvServicePhoneBook::exportPbRecordToOutlook(const QVector<int> &)
{
    QMutexLocker hold(&m_Mutex);
    return true;
}

bool OvServicePhoneBook::importPbRecordFromOutlook(int, int)
{
    QMutexLocker hold(&m_Mutex);
    return true;
}

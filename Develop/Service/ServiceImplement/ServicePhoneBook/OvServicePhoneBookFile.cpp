// Export and import of contact files: one contact per line, 19 TAB-separated fields,
// no header. An import into the PC runs in one transaction and reloads once; an
// import into the SIM writes the contacts one by one on the worker. A bad line stops
// the import there; the lines before it stay.
#include "OvServicePhoneBook.h"

#include "OvBackupRestoreTool.h"
#include "OvConfigValue.h"
#include "OvPhoneNumberMatch.h"
#include "OvPickedFile.h"

#include <QMutexLocker>

bool OvServicePhoneBook::exportPbRecordsToFile(const QVector<int> &ids, const QString &path)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    const bool withGroup = OvConfig::isOn({OvConfigSection::PhoneBook, QStringLiteral("isExportGroupInformation")});
    QList<QStringList> lines;
    // A contact gone since it was chosen leaves no line.
    for (const OvContactRecord &contact : storedRecords(ids)) {
        const OvContactRecord *record = &contact;
        QString groupName;
        if (withGroup && record->getGroupId() != -1) {
            std::unique_ptr<OvDbItemBase> group(m_GroupAccessor->GetItem(record->getGroupId()));
            if (const auto *g = dynamic_cast<OvGroupRecord *>(group.get()))
                groupName = g->getGroupName();
        }
        lines << OvPbContactRules::lineOf(*record, groupName);
    }
    return OvBackupRestoreTool(path).ExportRecordToFile(lines);
}

// The file is read on the side thread (a pipe or a device is refused there at once, a
// file over the limit too); the contacts go into the store on the GUI thread. The
// import is a run of its own: it ends with PB_RECORD_HANDLING_RESULT (operation
// PB_HANDLING_IMPORT), whose m_HandlingProblemId names a file that was not read.
bool OvServicePhoneBook::importPbRecordsFromFile(int store, int group, const QString &path)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    if (path.isEmpty() || !beginSimRun(PB_HANDLING_IMPORT))
        return false;
    m_Bean.m_HandlingProblemId.clear();
    if (group == -1)
        group = m_Bean.m_DefaultGroupId;
    auto content = std::make_shared<OvPickedFileContent>();
    m_SideWork.post([path, content] { *content = OvReadPickedFile(path); }, this, [this, store, group, content] {
        QMutexLocker lock(&m_Mutex);
        if (!content->ok()) {
            m_Bean.m_HandlingProblemId = OvPickedFileWordingId(content->error);
            WriteLog(QStringLiteral("OvServicePhoneBook: the import file was not read (%1)").arg(m_Bean.m_HandlingProblemId),
                     Ov_LOG_ERROR);
            endSimRun(false);
            return;
        }
        // A SIM import ends its run itself, after the modem's last answer.
        const bool added = addRecordToProcess(store, group, OvBackupRestoreTool::parseRecords(content->bytes));
        if (store != LOCATION_SIM || !added)
            endSimRun(added);
    });
    return true;
}

// Inside an import run (beginSimRun done by the caller).
bool OvServicePhoneBook::addRecordToProcess(int store, int group, const QList<QStringList> &lines)
{
    if (lines.isEmpty())
        return false;
    QVector<OvContactRecord> contacts;
    for (const QStringList &line : lines) {
        if (line.size() != OvPbContactRules::kLineFieldCount)
            break;
        contacts << OvPbContactRules::contactOfLine(line);
    }
    const bool complete = contacts.size() == lines.size();
    m_SimFullSignalled = false;
    m_Bean.m_ProgressValue = 0;
    m_Bean.EmitSignalPB(PB_PROGRESS_START);
    if (store == LOCATION_SIM) {
        importNextIntoSim(std::make_shared<QVector<OvContactRecord>>(contacts), 0, lines.size(), complete);
        return true;
    }
    bool added = complete;
    // A contact the PC store has already (the same name and mobile number, the number
    // matched as numbers are) is not added a second time.
    QHash<QString, QStringList> present;
    for (const OvContactNumbers &known : m_ContactsAccessor->loadContactNumbers())
        if (known.location == LOCATION_PC)
            present[known.name] << known.numbers[0];
    const auto alreadyThere = [&present](const OvContactRecord &contact) {
        const QString mobile = contact.getPhoneNumber();
        for (const QString &number : present.value(contact.getContactName()))
            if (number == mobile || (!mobile.isEmpty() && OvPhoneNumberMatch::sameSubscriber(number, mobile)))
                return true;
        return false;
    };
    const bool inTransaction = m_ContactsAccessor->transaction();
    for (int i = 0; i < contacts.size(); ++i) {
        OvContactRecord contact = contacts[i];
        contact.setLocation(LOCATION_PC);
        contact.setGroupId(group);
        if (alreadyThere(contact)) {
            m_Bean.m_ProgressValue = (i + 1) * 100 / lines.size();
            m_Bean.EmitSignalPB(PB_PROGRESS_VALUE_CHANGED);
            continue;
        }
        present[contact.getContactName()] << contact.getPhoneNumber();
        if (!addPcRecord(contact, false)) {
            added = false;
            break;
        }
        m_Bean.m_ProgressValue = (i + 1) * 100 / lines.size();
        m_Bean.EmitSignalPB(PB_PROGRESS_VALUE_CHANGED);
    }
    if (inTransaction && !m_ContactsAccessor->commitOrRollback())
        added = false; // nothing of this import is stored
    reloadPcTarget(group);
    if (!added) {
        m_Bean.m_ProgressValue = 100;
        m_Bean.EmitSignalPB(PB_PROGRESS_VALUE_CHANGED);
    }
    return added;
}

void OvServicePhoneBook::importNextIntoSim(std::shared_ptr<QVector<OvContactRecord>> contacts, int index, int total,
                                           bool complete)
{
    const auto finish = [this](bool added) {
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

// SMS settings, display mode and sorting; templates and the signature; text export
// and import. Changing a modem setting goes to the device's worker; the read-bean
// takes the new value when the modem accepted it.
#include "OvServiceSms.h"

#include "Interface/FunctorOf.h"
#include "Interface/IAbstractDevice.h"
#include "Interface/IFunctorManager.h"
#include "OvBackupRestoreTool.h"
#include "OvSmsBackupLine.h"
#include "OvConfigValue.h"
#include "OvHandOver.h"
#include "OvDbBatchWriter.h"
#include "OvSmsTemplateRecord.h"
#include "OvSmsTool.h"

#include <QSet>
#include <QTimer>

#include <algorithm>
#include <atomic>

namespace {

using SettingChange = std::function<int(ISmsSetting &)>;

// How the boxes are shown: 0 one message a row, 1 conversations.
const OvConfigEntry kSmsChatMode{OvConfigSection::Public, QStringLiteral("SmsChatMode")};

} // namespace

// ---------------------------------------------------------------- settings

bool OvServiceSms::loadSmsConfig()
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    const DevicePtr device = GetPreferedDevice();
    ISmsSetting *setting = FunctorOf(device.get(), &IFunctorManager::GetSmsSettingFunctor);
    if (!setting)
        return false;
    m_Bean.m_SmsConfig = setting->GetSmsConfig(); // the adapter's copy, no exchange
    return true;
}

namespace {
// Sends one settings change to the worker; apply runs on the GUI thread when the modem
// accepted it. Every change sent is counted in m_SmsSettingsPending until its answer,
// which signalSmsSettingAnswered tells (a refusal is logged). false without a device.
template <class Service>
bool changeSetting(Service &service, OvServiceSmsBeanForUiRead &bean, const char *name, SettingChange change,
                   std::function<void()> apply)
{
    const bool sent = service.SendRequest(
        name,
        [change](IAbstractDevice &device) {
            ISmsSetting *setting = FunctorOf(&device, &IFunctorManager::GetSmsSettingFunctor);
            return setting ? change(*setting) : int(KIV_RAX_ERROR_NOT_SUPPORTED);
        },
        [&service, &bean, name, apply](int result) {
            --bean.m_SmsSettingsPending;
            const bool accepted = result == KIV_RAX_ERROR_SUCCESS;
            if (accepted)
                apply();
            else
                service.WriteLog(QStringLiteral("OvServiceSms: the modem refused %1 (%2)")
                                     .arg(QLatin1String(name))
                                     .arg(result),
                                 Ov_LOG_ERROR);
            emit bean.signalSmsSettingAnswered(accepted, bean.m_SmsSettingsPending);
        });
    if (sent)
        ++bean.m_SmsSettingsPending;
    return sent;
}
} // namespace

bool OvServiceSms::saveSmsCenterAddress(const QString &address)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    const std::wstring wide = address.toStdWString();
    return changeSetting(*this, m_Bean, "SaveSmsc", [wide](ISmsSetting &s) { return s.SaveSmsc(wide); },
                         [this, wide] { m_Bean.m_SmsConfig.m_ServiceCenter = wide; });
}

bool OvServiceSms::enableStatusReport(bool on)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    return changeSetting(*this, m_Bean, "EnableStatusReport", [on](ISmsSetting &s) { return s.EnableStatusReport(on); },
                         [this, on] { m_Bean.m_SmsConfig.m_StatusReport = on; });
}

bool OvServiceSms::saveSmsStoreTimeSpan(SMS_STORE_TIME_SPAN span)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    return changeSetting(*this, m_Bean, "SaveSmsStoreTimeSpan", [span](ISmsSetting &s) { return s.SaveSmsStoreTimeSpan(span); },
                         [this, span] { m_Bean.m_SmsConfig.m_StoreTimeSpan = span; });
}

bool OvServiceSms::setStorageForNewSms(LOCATION_TYPE store)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    return changeSetting(*this, m_Bean, "SetStorageForNewSms", [store](ISmsSetting &s) { return s.SetStorageForNewSms(store); },
                         [this, store] { m_Bean.m_SmsConfig.m_NewSmsStore = store; });
}

bool OvServiceSms::switchDisplayMode(int mode)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    OvConfig::writeNumber(kSmsChatMode, mode);
    m_Bean.m_DisplayMode = mode;
    if (mode == 1) {
        setStorageForNewSms(LOCATION_PC);
        loadAllChatSms(SmsInfo_Time, true);
    }
    return true;
}

bool OvServiceSms::refreshDisplayMode()
{
    m_Bean.m_DisplayMode = int(OvConfig::number(kSmsChatMode));
    return true;
}

bool OvServiceSms::sortSmsByConlumn(int column, Qt::SortOrder order)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    m_Bean.m_RecordModel.sort(column, order);
    return true;
}

// ---------------------------------------------------------------- templates and signature

// Templates and the signature are written on the store thread, never waited for here:
// a database another program holds keeps the store thread waiting (5 s), and a change
// still refused then is told once and not kept (the forms keep what the user typed).
bool OvServiceSms::prepareTables(OvSmsDbAccessor &db)
{
    const QString database = db.GetDatabaseName();
    return db.CheckTableExist() && OvSmsSignDbAccessor(database).CheckTableExist() &&
           OvSmsTemplateDbAccessor(database).CheckTableExist();
}

void OvServiceSms::changeTemplates(std::function<bool(OvSmsTemplateDbAccessor &)> write)
{
    writeOnStoreThread(
        [write = std::move(write)](OvSmsDbAccessor &db) {
            OvSmsTemplateDbAccessor templates(db.GetDatabaseName());
            return writeWhole(db, [&] { return write(templates); });
        },
        [this](bool written) {
            if (written)
                loadAllSmsTemplate();
            emit m_Bean.signalSmsTemplatesSaved(written);
        });
}

bool OvServiceSms::addSmsTemplate(const QString &text)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    changeTemplates([text](OvSmsTemplateDbAccessor &db) {
        OvSmsTemplateRecord row;
        row.setContent(text);
        return db.InsertItem(row);
    });
    return true;
}

bool OvServiceSms::editSmsTemplate(int id, const QString &text)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    changeTemplates([id, text](OvSmsTemplateDbAccessor &db) {
        OvSmsTemplateRecord row;
        row.setID(id);
        row.setContent(text);
        return db.UpdateItem(id, row);
    });
    return true;
}

bool OvServiceSms::deleteSmsTemplate(const QVector<int> &ids)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    // A template gone already is no failure.
    changeTemplates([ids](OvSmsTemplateDbAccessor &db) {
        return std::all_of(ids.cbegin(), ids.cend(), [&](int id) { return db.DeleteItem(id); });
    });
    return true;
}

bool OvServiceSms::loadAllSmsTemplate()
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    m_Bean.m_TemplateModel.SetSmsTemplateData(m_TemplateDbAccessor.LoadAllItem());
    return true;
}

bool OvServiceSms::readSmsTemplate(int id)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    std::unique_ptr<OvDbItemBase> item(m_TemplateDbAccessor.GetItem(id));
    const auto *row = dynamic_cast<const OvSmsTemplateRecord *>(item.get());
    if (!row)
        return false;
    m_Bean.m_TemplateContent = row->getContent();
    return true;
}

bool OvServiceSms::saveSignContent(const QString &content, bool enabled)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    m_SignId = 1;
    const QString enable = enabled ? QStringLiteral("1") : QStringLiteral("0");
    auto id = std::make_shared<int>(m_SignId);
    // Row 1, made first when missing, in the same transaction: never a half-saved signature.
    writeOnStoreThread(
        [content, enable, id](OvSmsDbAccessor &db) {
            OvSmsSignDbAccessor sign(db.GetDatabaseName());
            return writeWhole(db, [&] {
                std::unique_ptr<OvDbItemBase> item(sign.GetItem(*id));
                OvSmsSignRecord row;
                if (const auto *stored = dynamic_cast<const OvSmsSignRecord *>(item.get())) {
                    row = *stored;
                } else {
                    row.setContent(QString());
                    row.setSmsSignEnable(QStringLiteral("0"));
                    if (!sign.InsertItem(row))
                        return false;
                    *id = row.getID();
                }
                row.setContent(content);
                row.setSmsSignEnable(enable);
                return sign.UpdateItem(*id, row);
            });
        },
        [this, content, enable, id](bool written) {
            QMutexLocker lock(&m_Mutex);
            if (written) {
                m_SignId = *id;
                m_Bean.m_SignContent = content;
                m_Bean.m_SignEnable = enable;
            }
            emit m_Bean.signalSmsSignSaved(written);
        });
    return true;
}

bool OvServiceSms::readSignContent()
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    m_SignId = 1;
    std::unique_ptr<OvDbItemBase> item(m_SignDbAccessor.GetItem(m_SignId));
    const auto *row = dynamic_cast<const OvSmsSignRecord *>(item.get());
    if (!row)
        return false;
    m_Bean.m_SignContent = row->getContent();
    m_Bean.m_SignEnable = row->getSmsSignEnable();
    return true;
}

// ---------------------------------------------------------------- export

// The rows are read (load, on a connection of the side work's own), the lines made and
// the file written on the side work; signalSmsExportFinished tells how it went. False
// (nothing posted) for an empty path.
bool OvServiceSms::exportLines(const QString &file, std::function<QList<OvDbItemBase *>(OvSmsDbAccessor &)> load)
{
    if (file.isEmpty())
        return false;
    auto written = std::make_shared<bool>(false);
    m_SideWork.post(
        [file, load = std::move(load), written, database = m_SmsDbAccessor.GetDatabaseName()] {
            OvSmsDbAccessor db(database);
            const QList<OvDbItemBase *> rows = load(db);
            QList<QStringList> lines{OvSmsRecord::getColumnNameList()};
            for (const OvDbItemBase *item : rows)
                if (const auto *row = dynamic_cast<const OvSmsRecord *>(item))
                    lines << OvSmsEntity(*row).toStringList();
            qDeleteAll(rows);
            *written = OvBackupRestoreTool(file).ExportRecordToFile(lines);
        },
        this, [this, written] { emit m_Bean.signalSmsExportFinished(*written); });
    return true;
}

bool OvServiceSms::exportSelectedSms(const QString &file, const QVector<int> &ids)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    // A message gone since it was chosen leaves no line.
    return exportLines(file, [ids](OvSmsDbAccessor &db) {
        QList<OvDbItemBase *> rows;
        for (int id : ids)
            if (OvDbItemBase *row = db.GetItem(id))
                rows << row;
        return rows;
    });
}

bool OvServiceSms::exportBoxSms(const QString &file, SMS_BOX_TYPE box)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    return exportLines(file, [box](OvSmsDbAccessor &db) {
        return db.loadSmsItemFromBox(OvSmsTool::getExtendTypeVecFromBoxType(box), OvSmsTool::getLocationOfBoxType(box))
            .values();
    });
}

bool OvServiceSms::exportAllSms(const QString &file)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    return exportLines(file, [](OvSmsDbAccessor &db) { return db.LoadAllItem().values(); });
}

// ---------------------------------------------------------------- restore

namespace {

// What the side thread read and stored of a backup file.
struct RestoreScan {
    QString problemId;           // the file was not read, or is no backup
    OvSmsRestoreOutcome outcome; // PC rows committed (taken), present, skipped lines, cancelled
    bool refused = false;        // the database refused a batch: the batches before it stay
    QList<OvSmsEntity> simRows;  // SIM lines in file order, for the worker
    int total = 0;               // message lines of the file
};

// Reads the file and stores its PC lines, on the side thread: a line at a time (never
// the whole file as records), committed in batches, so memory follows the batch and a
// cancel or a refusal keeps the batches before it. progress(done, total) follows each
// batch.
void ScanBackup(RestoreScan &scan, const QString &path, const QString &database, int batch,
                const std::atomic<bool> &cancel, const std::function<void(int, int)> &progress)
{
    const OvPickedFileContent file = OvReadPickedFile(path);
    if (!file.ok()) {
        scan.problemId = OvPickedFileWordingId(file.error);
        return;
    }
    scan.total = std::max(0, OvBackupRestoreTool::countRecords(file.bytes) - 1);
    OvSmsDbAccessor db(database);
    OvSmsRestoreOutcome &outcome = scan.outcome;
    QSet<QString> simKeys; // the SIM lines taken so far: a line twice in the file goes once
    bool header = true;
    OvDbBatchWriter writer(db, batch, [&](int committed) {
        progress(committed + outcome.present + int(outcome.skippedLines.size()), scan.total);
    });
    OvBackupRestoreTool::forEachRecord(file.bytes, [&](int number, const QStringList &fields) {
        if (header) {
            header = false;
            if (fields != OvSmsRecord::getColumnNameList())
                scan.problemId = QStringLiteral("Warning_SmsRestore_NotBackup_Str");
            return scan.problemId.isEmpty();
        }
        if (cancel.load()) {
            outcome.cancelled = true;
            return false;
        }
        OvSmsEntity entity;
        if (!OvSmsBackupLine::read(fields, entity)) {
            outcome.skippedLines << number;
            return true;
        }
        const QString key = entity.getSmsNumber() + QLatin1Char('\n') + entity.getSmsTime().toString(Qt::ISODate) +
                            QLatin1Char('\n') + entity.getContent();
        if ((entity.getLocation() == LOCATION_SIM && simKeys.contains(key)) ||
            db.holdsMessage(entity.getLocation(), entity.getSmsNumber(), entity.getSmsTime(), entity.getContent())) {
            ++outcome.present;
            return true;
        }
        if (entity.getLocation() == LOCATION_SIM) {
            simKeys.insert(key);
            scan.simRows << entity;
            return true;
        }
        entity.setID(-1);
        return writer.add(entity);
    });
    writer.finish(!outcome.cancelled);
    scan.refused = writer.refused();
    outcome.taken = writer.committed();
}

} // namespace

// The file is read and its PC lines stored on the side thread (a pipe or a device is
// refused there at once, a file over the limit too), in batches with the progress
// counted by rows; the SIM lines are then written by the worker. A line that is no
// message is skipped and named; a message its store holds already (same number, time
// and text) is counted and not added again. A cancel or a database that refuses a
// batch keeps the batches committed before, and says how many. The outcome comes with
// signalSmsRestoreFinished.
bool OvServiceSms::importSmsFromTxtFile(const QString &file)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    if (file.isEmpty() || m_Restoring)
        return false;
    m_Restoring = true;
    m_SimFullWarned = false;
    m_Bean.m_Restore = {};
    m_Bean.m_SmsProgressDone = 0;
    m_Bean.m_SmsProgressTotal = 0;
    auto cancel = m_RestoreCancel = std::make_shared<std::atomic<bool>>(false);
    auto scan = std::make_shared<RestoreScan>();
    const auto progress = [this](int done, int total) {
        OvHandOver::invokeQueued(
            this,
            [this, done, total] {
                m_Bean.m_SmsProgressDone = done;
                m_Bean.m_SmsProgressTotal = total;
                setProgress(done, total);
            });
    };
    m_SideWork.post(
        [scan, file, cancel, progress, batch = std::max(1, m_RestoreBatch),
         database = m_SmsDbAccessor.GetDatabaseName()] { ScanBackup(*scan, file, database, batch, *cancel, progress); },
        this, [this, scan] {
            QMutexLocker hold(&m_Mutex);
            m_RestoreCancel.reset();
            m_Bean.m_Restore = scan->outcome;
            if (!scan->problemId.isEmpty() || scan->refused) {
                m_Bean.m_Restore.problemId = !scan->problemId.isEmpty()  ? scan->problemId
                                             : scan->outcome.taken > 0 ? QStringLiteral("Warning_SmsRestore_StoppedStored_Str")
                                                                       : QStringLiteral("Warning_SmsRestore_NotStored_Str");
                finishRestore(m_Bean.m_Restore.problemId);
            } else if (scan->outcome.cancelled || scan->simRows.isEmpty()) {
                const bool nothing = scan->outcome.taken == 0 && scan->outcome.present == 0 && !scan->outcome.cancelled;
                finishRestore(nothing ? QStringLiteral("Warning_SmsRestore_NotBackup_Str") : QString());
            } else {
                restoreSimLines(scan->simRows, scan->total);
            }
        });
    return true;
}

void OvServiceSms::cancelSmsRestore()
{
    QMutexLocker lock(&m_Mutex);
    if (m_RestoreCancel)
        m_RestoreCancel->store(true);
}

// The SIM lines of a restore, written to the SIM by the worker in file order and
// stored as the SIM accepts them.
void OvServiceSms::restoreSimLines(const QList<OvSmsEntity> &simRows, int total)
{
    auto jobs = std::make_shared<std::vector<SimJob>>();
    for (qsizetype k = 0; k < simRows.size(); ++k)
        jobs->push_back({SimAction::Save, simRows[k].toKivSmsInfo(), 0, -1, -1, -1, int(k) + 1});
    auto done = [this, simRows, total](const SimJobs &ran) {
        OvSmsRestoreOutcome &outcome = m_Bean.m_Restore;
        auto accepted = std::make_shared<std::vector<OvSmsEntity>>();
        for (std::size_t k = 0; k < ran->size(); ++k) {
            const SimJob &job = (*ran)[k];
            if (job.result != KIV_RAX_ERROR_SUCCESS) {
                if (job.result == KIV_RAX_ERROR_NO_ROOM && !m_SimFullWarned) {
                    m_Bean.EmitSignalSMS(SMS_SIGNAL_SIM_MEMORY_FULL);
                    m_SimFullWarned = true;
                }
                outcome.simRefused = int(ran->size() - k); // the rows before it stay
                break;
            }
            OvSmsEntity entity = simRows[qsizetype(k)];
            entity.setID(-1);
            entity.setComplexIndex(QString::number(job.index));
            entity.setReservedDataForSdk(QString::fromStdWString(job.info.m_ReservedData));
            accepted->push_back(entity);
            setProgress(++outcome.taken, total);
        }
        if (accepted->empty()) {
            finishRestore();
            return;
        }
        // On the SIM now: their rows are written on the store thread (tried again while
        // the database refuses them); the restore ends once they are written or refused.
        followSim({}, std::move(*accepted), endAfterFirstTry([this] { finishRestore(); }));
    };
    if (!runSimJobs("ImportSms", jobs, done, true)) {
        (*jobs)[0].result = KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE;
        done(jobs);
    }
}

void OvServiceSms::finishRestore(const QString &problemId)
{
    OvSmsRestoreOutcome &outcome = m_Bean.m_Restore;
    outcome.problemId = problemId;
    QStringList skipped;
    for (int line : std::as_const(outcome.skippedLines))
        skipped << QString::number(line);
    WriteLog(QStringLiteral("OvServiceSms::restore %1 taken, %2 present, %3 refused by the SIM, lines skipped: %4%5")
                 .arg(outcome.taken)
                 .arg(outcome.present)
                 .arg(outcome.simRefused)
                 .arg(skipped.isEmpty() ? QStringLiteral("none") : skipped.join(QLatin1Char(',')),
                      problemId.isEmpty() ? QString() : QStringLiteral("; failed: ") + problemId),
             problemId.isEmpty() && skipped.isEmpty() && outcome.simRefused == 0 ? Ov_LOG_NOTICE : Ov_LOG_ERROR);
    // The conversations' rows, the rows of the box kept for its page and the counts are
    // read again on the side work: after a large restore that read held the window for
    // a second. The stamp is taken before the read, so a change made after it has the
    // rows read again at the next load. The rows are named there too (with a large book
    // that reads every contact); the conversations are shown in one turn of the event
    // loop, then the box, and the counts (which the pages reload on) last.
    const OvSmsLoadedRows::Stamp stamp = m_SmsDbAccessor.changeStamp();
    struct Read {
        QList<OvSmsEntity> chats;
        QList<OvSmsEntity> box; // of the box whose rows are kept
        StoreCounts counts;
    };
    auto read = std::make_shared<Read>();
    const SMS_BOX_TYPE box = m_BoxRowsBox;
    m_SideWork.post(
        [this, read, box, database = m_SmsDbAccessor.GetDatabaseName()] {
            OvSmsDbAccessor db(database);
            QList<OvDbItemBase *> all = db.loadAllChatSms();
            read->chats = convertRecordListToEntityList(all);
            matchNameAndPortrait(read->chats);
            if (box >= 0 && box < SMS_BOX_VALID_COUNT) {
                read->box = readBoxEntities(db, box).values();
                matchNameAndPortrait(read->box);
            }
            read->counts = readStoreCounts(db);
        },
        this, [this, read, stamp, box] {
            // Timers, not posted calls: the events waiting meanwhile (input, paints) are
            // taken between the steps.
            QTimer::singleShot(1, this, [this, read, stamp, box] {
                QMutexLocker lock(&m_Mutex);
                m_ChatRows.fill(std::move(read->chats), stamp);
                loadAllChatSms(SmsInfo_Time, true);
                QTimer::singleShot(1, this, [this, read, stamp, box] {
                    QMutexLocker lock(&m_Mutex);
                    if (box == m_BoxRowsBox && box >= 0 && box < SMS_BOX_VALID_COUNT) {
                        m_BoxRows.fill(std::move(read->box), stamp);
                    }
                    QTimer::singleShot(1, this, [this, read] {
                        QMutexLocker lock(&m_Mutex);
                        m_Restoring = false;
                        m_Bean.m_SmsProgressTotal = 0;
                        showStoreCounts(read->counts);
                        m_Bean.EmitSignalSMS(SMS_SIGNAL_COUNT_CHANGED);
                        m_Bean.EmitSignalSMS(SMS_SIGNAL_PROGRESS_FINISHED);
                        m_Bean.EmitSignalSMS(SMS_SIGNAL_RESTORE_FINISHED);
                    });
                });
            });
        });
}

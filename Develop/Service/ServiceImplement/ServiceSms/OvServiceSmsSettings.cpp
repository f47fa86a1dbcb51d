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
#include "OvSmsTemplateRecord.h"
#include "OvSmsTool.h"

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
// accepted it. false without a device.
template <class Service>
bool changeSetting(Service &service, const char *name, SettingChange change, std::function<void()> apply)
{
    return service.SendRequest(
        name,
        [change](IAbstractDevice &device) {
            ISmsSetting *setting = FunctorOf(&device, &IFunctorManager::GetSmsSettingFunctor);
            return setting ? change(*setting) : int(KIV_RAX_ERROR_NOT_SUPPORTED);
        },
        [apply](int result) {
            if (result == KIV_RAX_ERROR_SUCCESS)
                apply();
        });
}
} // namespace

bool OvServiceSms::saveSmsCenterAddress(const QString &address)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    const std::wstring wide = address.toStdWString();
    return changeSetting(*this, "SaveSmsc", [wide](ISmsSetting &s) { return s.SaveSmsc(wide); },
                         [this, wide] { m_Bean.m_SmsConfig.m_ServiceCenter = wide; });
}

bool OvServiceSms::enableStatusReport(bool on)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    return changeSetting(*this, "EnableStatusReport", [on](ISmsSetting &s) { return s.EnableStatusReport(on); },
                         [this, on] { m_Bean.m_SmsConfig.m_StatusReport = on; });
}

bool OvServiceSms::saveSmsStoreTimeSpan(SMS_STORE_TIME_SPAN span)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    return changeSetting(*this, "SaveSmsStoreTimeSpan", [span](ISmsSetting &s) { return s.SaveSmsStoreTimeSpan(span); },
                         [this, span] { m_Bean.m_SmsConfig.m_StoreTimeSpan = span; });
}

bool OvServiceSms::setStorageForNewSms(LOCATION_TYPE store)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    return changeSetting(*this, "SetStorageForNewSms", [store](ISmsSetting &s) { return s.SetStorageForNewSms(store); },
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

bool OvServiceSms::addSmsTemplate(const QString &text)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    OvSmsTemplateRecord row;
    row.setContent(text);
    return m_TemplateDbAccessor.InsertItem(row);
}

bool OvServiceSms::editSmsTemplate(int id, const QString &text)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    OvSmsTemplateRecord row;
    row.setID(id);
    row.setContent(text);
    return m_TemplateDbAccessor.UpdateItem(id, row);
}

bool OvServiceSms::deleteSmsTemplate(const QVector<int> &ids)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    for (int id : ids)
        m_TemplateDbAccessor.DeleteItem(id);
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
    std::unique_ptr<OvDbItemBase> item(m_SignDbAccessor.GetItem(m_SignId));
    OvSmsSignRecord row;
    if (const auto *stored = dynamic_cast<const OvSmsSignRecord *>(item.get())) {
        row = *stored;
    } else {
        row.setContent(QString());
        row.setSmsSignEnable(QStringLiteral("0"));
        if (m_SignDbAccessor.InsertItem(row))
            m_SignId = row.getID();
    }
    row.setContent(content);
    row.setSmsSignEnable(enabled ? QStringLiteral("1") : QStringLiteral("0"));
    return m_SignDbAccessor.UpdateItem(m_SignId, row);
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

bool OvServiceSms::exportLines(const QString &file, const QList<OvSmsEntity> &rows)
{
    QList<QStringList> lines{OvSmsRecord::getColumnNameList()};
    for (const OvSmsEntity &row : rows)
        lines << row.toStringList();
    return OvBackupRestoreTool(file).ExportRecordToFile(lines);
}

bool OvServiceSms::exportSelectedSms(const QString &file, const QVector<int> &ids)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    QList<OvSmsEntity> rows;
    for (int id : ids) {
        OvSmsEntity entity;
        if (GetSmsEntity(id, entity))
            rows << entity;
    }
    return exportLines(file, rows);
}

bool OvServiceSms::exportBoxSms(const QString &file, SMS_BOX_TYPE box)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    return exportLines(file, readBoxEntities(box).values());
}

bool OvServiceSms::exportAllSms(const QString &file)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    return exportLines(file, readAllSmsEntitysFromDb().values());
}

// ---------------------------------------------------------------- import

bool OvServiceSms::importSmsFromTxtFile(const QString &file)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    m_SimFullWarned = false;
    QList<QStringList> lines;
    if (!OvBackupRestoreTool(file).ImportRecordFromFile(lines))
        return false;
    return importRecordToDb(lines);
}

bool OvServiceSms::importRecordToDb(const QList<QStringList> &lines)
{
    if (lines.size() < 2)
        return false;
    // PC rows go in at once; SIM rows are written to the SIM by the worker first, in
    // file order, and stored as the SIM accepts them.
    auto jobs = std::make_shared<std::vector<SimJob>>();
    QList<OvSmsEntity> simRows;
    int imported = 0;
    const int total = int(lines.size());
    const bool opened = m_SmsDbAccessor.transaction();
    for (int i = 1; i < total; ++i) {
        OvSmsEntity entity;
        if (!OvSmsBackupLine::read(lines[i], entity))
            continue;
        if (entity.getLocation() == LOCATION_SIM) {
            simRows << entity;
            jobs->push_back({SimAction::Save, entity.toKivSmsInfo(), 0, -1, -1, -1, i});
            continue;
        }
        entity.setID(-1);
        if (DoSaveDbSms(entity) >= 0) {
            ++imported;
            setProgress(imported, total);
        }
    }
    if (opened)
        m_SmsDbAccessor.commit();
    if (jobs->empty()) {
        finishImport(imported, false);
        return imported > 0;
    }
    auto done = [this, simRows, imported, total](const SimJobs &ran) mutable {
        bool stopped = false;
        for (std::size_t k = 0; k < ran->size(); ++k) {
            const SimJob &job = (*ran)[k];
            if (job.result != KIV_RAX_ERROR_SUCCESS) {
                if (job.result == KIV_RAX_ERROR_NO_ROOM && !m_SimFullWarned) {
                    m_Bean.EmitSignalSMS(SMS_SIGNAL_SIM_MEMORY_FULL);
                    m_SimFullWarned = true;
                }
                stopped = true; // the rows before it stay
                break;
            }
            OvSmsEntity entity = simRows[qsizetype(k)];
            entity.setID(-1);
            entity.setComplexIndex(QString::number(job.index));
            entity.setReservedDataForSdk(QString::fromStdWString(job.info.m_ReservedData));
            if (DoSaveDbSms(entity) >= 0)
                setProgress(++imported, total);
        }
        finishImport(imported, stopped);
    };
    if (!runSimJobs("ImportSms", jobs, done, true)) {
        (*jobs)[0].result = KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE;
        done(jobs);
    }
    return true;
}

void OvServiceSms::finishImport(int imported, bool stopped)
{
    // Also a stopped import shows what it stored and ends the progress.
    (void)stopped;
    loadAllChatSms(SmsInfo_Time, true);
    reloadSmsCount();
    m_Bean.EmitSignalSMS(SMS_SIGNAL_COUNT_CHANGED);
    if (imported > 0 || stopped)
        m_Bean.EmitSignalSMS(SMS_SIGNAL_PROGRESS_FINISHED);
}

// The SMS service's life cycle, event dispatch and the SMS-ready step (see the header).
#include "OvServiceSms.h"

#include "Interface/FunctorOf.h"
#include "Interface/IAbstractDevice.h"
#include "Interface/IFunctorManager.h"
#include "Interface/ISdkController.h"
#include "Interface/ITeleFunctors.h"
#include "OvGlobalEnv.h"
#include "OvTraceHere.h"
#include "OvConfigKeys.h"

#include <utility>

namespace {

const std::initializer_list<KIV_RAX_CALLBACK> kSmsEvents = {
    KIV_RAX_CALLBACK_CONTROLLER_REMOVED,
    KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_FAILED,
    KIV_RAX_CALLBACK_DEVICE_DATA_STATE_CHANGED,
    KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS,
    KIV_RAX_CALLBACK_DEVICE_STARTUP_SMS_READY,
    KIV_RAX_CALLBACK_DEVICE_SMS_ALL_READ_FINISHED,
    KIV_RAX_CALLBACK_DEVICE_SMS_SEND_SMS_FINISHED,
    KIV_RAX_CALLBACK_DEVICE_SMS_SEND_REPORT,
    KIV_RAX_CALLBACK_DEVICE_SMS_SENDING_SMS_COUNT,
    KIV_RAX_CALLBACK_DEVICE_SMS_SENDING_RECEIVER_NUM,
    KIV_RAX_CALLBACK_DEVICE_NEWSMS_RESPONSE_CALLBACK,
    KIV_RAX_CALLBACK_DEVICE_SMS_CLASS0_DISPOSED,
    KIV_RAX_CALLBACK_DEVICE_CLASS0_SMS_RESPONSE_CALLBACK,
    KIV_RAX_CALLBACK_DEVICE_SMS_CELL_BROADCAST_DISPOSED,
    KIV_RAX_CALLBACK_DEVICE_CELL_BROADCAST_RESPONSE_CALLBACK,
};

} // namespace

OvServiceSms::OvServiceSms()
    : m_SmsDbAccessor(OvGlobalEnv::GetDBAbsolutePath())
    , m_SignDbAccessor(OvGlobalEnv::GetDBAbsolutePath())
    , m_TemplateDbAccessor(OvGlobalEnv::GetDBAbsolutePath())
    , m_ArrivalDb(OvGlobalEnv::GetDBAbsolutePath())
{
    m_IsSupportHttpSms = OvConfig::isOn({OvConfigSection::Public, QStringLiteral("IsSupportHttpSms")});
    m_PhoneNumMatchBit = int(OvConfig::number(OvConfigKey::PhoneNumMatchBit, 8));
    m_MaxCascadeSmsCount =
        int(OvConfig::number({OvConfigSection::Public, QStringLiteral("MaxCascadeSmsCount")}, 15));
    m_Bean.m_SupportExtendBox = isSupportExtendBox();
}

// A restore still running stops at its next line (its committed batches stay), so the
// side work ends before the members it reports to go.
OvServiceSms::~OvServiceSms()
{
    if (m_RestoreCancel)
        m_RestoreCancel->store(true);
    m_StoreWork.waitForDone();
    m_SideWork.waitForDone();
}

bool OvServiceSms::isSupportExtendBox()
{
    return OvConfig::isOn({OvConfigSection::FeatureSwitch, QStringLiteral("Feature_SmsIsSupportExtendBox")}, true);
}

OvServiceBeanBase *OvServiceSms::GetBeanForUiRead() const
{
    return &m_Bean;
}

bool OvServiceSms::Init()
{
    OV_SERVICE_TRACE;
    m_Ended = false;
    AddCallBacks(kSmsEvents);
    // The store thread's writes are short and awaited: a long run of batches (a
    // restore) makes way for them as for the GUI thread's.
    m_StoreWork.post([] { OvDbSqliteBase::takeTurnsOnThisThread(); });
    // The tables are made there before their first use, tried again while another
    // program holds the file; the GUI thread reads them as empty until then.
    m_StoreWork.postUntilDone([this] { return prepareTables(m_ArrivalDb); }, this, m_StoreRetryMs,
                              [this] { return !m_Ended; });
    // The rows of a SIM seen before are no SIM's now.
    dropSimMirror();
    // Rows the last run could not store, kept in their file: held and written as the
    // others are, and kept there again while they are owed.
    m_OwedFile.start(
        m_SmsDbAccessor.GetDatabaseName(), this, [this] { return OvSmsUnstoredRows::ToJson(owedRows()); },
        [this](const QJsonArray &entries) {
            QMutexLocker lock(&m_Mutex);
            QList<OvSmsUnstoredRows::Row> rows;
            if (!OvSmsUnstoredRows::FromJson(entries, rows))
                return false;
            if (!rows.isEmpty())
                holdLastRunRows(rows);
            return true;
        });
    // Sends the last run cut off are shown failed at once and marked so on the store thread.
    QList<OvDbItemBase *> cutOff = m_SmsDbAccessor.loadUnfinishedSends();
    for (OvSmsEntity row : convertRecordListToEntityList(cutOff)) {
        row.setSmsSendStatus(SMS_SEND_FAILED);
        holdOutgoing(row);
    }
    writeOutgoing();
    refreshDisplayMode();
    // The counts are read on the reading thread (with 100,000 messages the read held
    // the start for a tenth of a second) and shown when there, unless this connection
    // wrote meanwhile, whose writes count them again. The reading thread serves the
    // service's reads; the side work is left to imports, restores and exports.
    auto counts = std::make_shared<StoreCounts>();
    m_ReadWork.post(
        [counts, database = m_SmsDbAccessor.GetDatabaseName()] {
            OvSmsDbAccessor db(database);
            *counts = readStoreCounts(db);
        },
        this, [this, counts, own = m_SmsDbAccessor.changeStamp().own] {
            QMutexLocker lock(&m_Mutex);
            if (own >= 0 && own == m_SmsDbAccessor.changeStamp().own)
                showStoreCounts(*counts);
            else
                reloadSmsCount();
            m_Bean.EmitSignalSMS(SMS_SIGNAL_COUNT_CHANGED);
        });
    readSignContent();
    if (!m_Bean.m_SupportExtendBox)
        m_StoreWork.post([this] { m_ArrivalDb.deleteSmsItemFromBox(SMS_EXTEND_STATUS_REPORT); });
    return true;
}

bool OvServiceSms::Deinit()
{
    OV_SERVICE_TRACE;
    RemoveCallBacks(kSmsEvents);
    m_Ended = true;
    // Rows the database refused so far get one more try, which waits briefly at a quit
    // (once: a database still held refuses the rest too).
    if (!m_OwedWrites.empty())
        m_StoreWork.post([this, owed = std::exchange(m_OwedWrites, {})] {
            for (const OwedWrite &write : owed)
                if (!write.write(m_ArrivalDb))
                    return;
        });
    // The pass being stored ends before the program does: the store thread uses the
    // database connections, which go at the program's end. At a quit it waits for a
    // database another program holds only briefly, then rolls back: its messages
    // stay on the modem.
    m_StoreWork.waitForDone();
    // So do the reads of large boxes and a restore (which stops after its batch).
    if (m_RestoreCancel)
        m_RestoreCancel->store(true);
    m_ReadWork.waitForDone();
    m_SideWork.waitForDone();
    onDeviceRemoved(); // a send still running fails here
    writeOutgoingAtEnd();
    // What the database still refused is kept for the next start.
    keepUnstoredRows();
    return true;
}

ISmsFunctor *OvServiceSms::smsFunctor(const DevicePtr &device) const
{
    return FunctorOf(device.get(), &IFunctorManager::GetSmsFunctor);
}

void OvServiceSms::DoCallback(KIV_RAX_CALLBACK id, std::wstring)
{
#define OV_SMS_EVENT(name) OV_TRACE_HERE(QLatin1String("  " #name))
    switch (id) {
    case KIV_RAX_CALLBACK_CONTROLLER_REMOVED: onDeviceRemoved(); break;
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_FAILED:
    case KIV_RAX_CALLBACK_DEVICE_DATA_STATE_CHANGED: break;
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_SMS_READY:
        OV_SMS_EVENT(KIV_RAX_CALLBACK_DEVICE_STARTUP_SMS_READY);
        onStartupSmsReady();
        break;
    case KIV_RAX_CALLBACK_DEVICE_SMS_SEND_REPORT:
        OV_SMS_EVENT(KIV_RAX_CALLBACK_DEVICE_SMS_SEND_REPORT);
        DoReceiveSendReport();
        break;
    case KIV_RAX_CALLBACK_DEVICE_SMS_ALL_READ_FINISHED:
        OV_SMS_EVENT(KIV_RAX_CALLBACK_DEVICE_SMS_ALL_READ_FINISHED);
        OnDeviceCallback_ReadSmsFinished();
        break;
    case KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS:
        OV_SMS_EVENT(KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS);
        // A burst is taken in one go: the adapter hands over every message that came
        // so far, so the announcements queued meanwhile are answered by one pass.
        scheduleReceive();
        break;
    case KIV_RAX_CALLBACK_DEVICE_SMS_SEND_SMS_FINISHED:
        OV_SMS_EVENT(KIV_RAX_CALLBACK_DEVICE_SMS_SEND_SMS_FINISHED);
        OnDeviceCallback_SendSmsFinished();
        break;
    case KIV_RAX_CALLBACK_DEVICE_SMS_CELL_BROADCAST_DISPOSED: doReceiveSmsCellBroadcast(); break;
    case KIV_RAX_CALLBACK_DEVICE_SMS_SENDING_SMS_COUNT:
        OV_SMS_EVENT(KIV_RAX_CALLBACK_DEVICE_SMS_SENDING_SMS_COUNT);
        OnDeviceCallback_SmsSendingCount();
        break;
    case KIV_RAX_CALLBACK_DEVICE_SMS_SENDING_RECEIVER_NUM:
        OV_SMS_EVENT(KIV_RAX_CALLBACK_DEVICE_SMS_SENDING_RECEIVER_NUM);
        OnDeviceCallback_SmsSendingNumber();
        break;
    case KIV_RAX_CALLBACK_DEVICE_SMS_CLASS0_DISPOSED: doReceiveSmsClass0(); break;
    case KIV_RAX_CALLBACK_DEVICE_NEWSMS_RESPONSE_CALLBACK:
        OV_SMS_EVENT(KIV_RAX_CALLBACK_DEVICE_NEWSMS_RESPONSE_CALLBACK);
        doProcessNewSmsCallback();
        break;
    case KIV_RAX_CALLBACK_DEVICE_CELL_BROADCAST_RESPONSE_CALLBACK: doProcessCellBroadcastCallback(); break;
    case KIV_RAX_CALLBACK_DEVICE_CLASS0_SMS_RESPONSE_CALLBACK: doProcessSmsClass0Callback(); break;
    default:
        OV_WRITE_NOT_IMPLEMENT(QString::number(int(id)));
        break;
    }
#undef OV_SMS_EVENT
}

void OvServiceSms::onDeviceRemoved()
{
    m_Bean.ClearStatus();
    m_Arrived.clear(); // SIM messages not stored yet: their rows would go with the SIM's now
    // Copies the modem still holds stay on it; the next modem's are counted afresh.
    ++m_DeviceRound;
    m_ArrivedMark = 0;
    m_StoredMark = 0;
    m_DeletedMark[0] = m_DeletedMark[1] = 0;
    // A send running at the removal will never end: its rows fail and the service is free.
    failRunningSend();
    if (!m_Ended)
        dropSimMirror(); // else the next start drops it
    m_Bean.m_BoxModel.RemoveSimBoxFromTree();
    m_Bean.EmitSignalSMS(SMS_SIGNAL_SIM_REMOVED);
    loadSmsRecordInPc();
    m_Bean.EmitSignalSMS(SMS_SIGNAL_REFRESH_CURRENT_BOX);
    m_IsBusy = false;
    m_SendSetBusy = false;
}

void OvServiceSms::dropSimMirror()
{
    auto mirror = std::make_shared<SimMirror>();
    mirror->round = m_DeviceRound;
    writeSimMirror(mirror);
}

void OvServiceSms::onStartupSmsReady()
{
    initSmsStorageConfig();
    readAllSmsInSim();
}

void OvServiceSms::initSmsStorageConfig()
{
    const unsigned storage = unsigned(OvConfig::number({OvConfigSection::Public, QStringLiteral("StoragePosForNewSms")}));
    if (m_Bean.m_DisplayMode == 1 || storage != 0)
        setStorageForNewSms(LOCATION_PC);
}

void OvServiceSms::readAllSmsInSim()
{
    const DevicePtr device = GetPreferedDevice();
    ISmsSetting *setting = FunctorOf(device.get(), &IFunctorManager::GetSmsSettingFunctor);
    if (!setting)
        return;
    m_Bean.m_SmsConfig = setting->GetSmsConfig();
    m_Bean.m_SmsReady = true;
    m_Bean.EmitSignalSMS(SMS_SIGNAL_STARTUP_READY);
    // Listing the stores talks to the modem: the worker starts the read, event 2040 ends it.
    // A read that did not start leaves the SIM boxes empty: the user is told when a SIM
    // box is opened.
    m_Bean.m_SimSmsReadFailed = false;
    const auto readFailed = [this](int result) {
        WriteLog(QStringLiteral("OvServiceSms::readAllSmsInSim the read of the SIM messages did not start (%1)").arg(result),
                 Ov_LOG_ERROR);
        m_Bean.m_SimSmsReadFailed = true;
        m_Bean.EmitSignalSMS(SMS_SIGNAL_SIM_READ_FAILED);
    };
    const bool sent = SendRequest(
        "ReadAllSmsMesaage",
        [](IAbstractDevice &device) {
            ISmsFunctor *sms = FunctorOf(&device, &IFunctorManager::GetSmsFunctor);
            return sms ? sms->ReadAllSmsMesaage() : int(KIV_RAX_ERROR_NOT_SUPPORTED);
        },
        [readFailed](int result) {
            if (result != KIV_RAX_ERROR_SUCCESS && result != KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY)
                readFailed(result);
        });
    if (!sent)
        readFailed(KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE);
}

bool OvServiceSms::runSimJobs(const char *name, SimJobs jobs, std::function<void(const SimJobs &)> done,
                              bool stopAtFailure)
{
    return SendRequest(
        name,
        [jobs, stopAtFailure](IAbstractDevice &device) {
            ISmsFunctor *sms = FunctorOf(&device, &IFunctorManager::GetSmsFunctor);
            for (SimJob &job : *jobs) {
                if (!sms) {
                    job.result = KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE;
                    continue;
                }
                switch (job.action) {
                case SimAction::Save: job.result = sms->SaveSmsMesaage(job.info, job.index); break;
                case SimAction::Delete: job.result = sms->DeleteSmsMessage(job.info); break;
                case SimAction::SetRead: job.result = sms->SetSms_Read(job.info); break;
                }
                if (stopAtFailure && job.result != KIV_RAX_ERROR_SUCCESS)
                    break;
            }
            return 0;
        },
        [jobs, done](int) { done(jobs); });
}

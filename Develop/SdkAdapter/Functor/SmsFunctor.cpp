// The SMS functor. Its work runs as jobs on the device's worker; the SDK's
// notices are queued under a lock that is held only to push and pop; a PDU
// that cannot be decoded is dropped so it never blocks the reports behind it.
// Message texts are logged by length only.
#include "Functor/SmsFunctor.h"

#include "Core/AdapterTiming.h"
#include "Core/FunctorManager.h"
#include "Core/SdkCallbackSink.h"
#include "Functor/ProcessURCFunctor.h"
#include "Functor/SmsRules.h"
#include "Functor/SpecialChars.h"
#include "Interface/FunctorOf.h"
#include "SdkApi/SdkApiTables.h"
#include "SdkTools/CommonConfig.h"
#include "SdkTools/CommonTools.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <utility>

int CSmsFunctor::m_nIsSupportTsp = 0;

namespace {

constexpr int kMaxParts = 23;
constexpr std::size_t kNumberSize = 68;
constexpr std::size_t kLongText = 7360;
constexpr std::size_t kMaxListedIndexes = 1000;

std::mutex g_QueueLock;
struct QueuedNotice {
    SMS_NOTIFICATION notification;
    uint32_t failed = 0;
};
std::deque<QueuedNotice> m_SmsNotiList;
// The stored messages read so far (store 0 SIM, 1 the modem's memory; index) and not
// deleted since, guarded by g_QueueLock: a list of the stores queues only the others,
// and a notice for one of them is a repeat.
std::set<std::pair<uint32_t, uint32_t>> g_Seen;

void noteSeen(uint32_t storage, uint32_t index)
{
    std::lock_guard<std::mutex> hold(g_QueueLock);
    g_Seen.insert({storage, index});
}

// The stored messages (store 0 SIM, 1 the modem's memory; index) whose notice waits.
std::set<std::pair<uint32_t, uint32_t>> queuedNotices()
{
    std::set<std::pair<uint32_t, uint32_t>> queued;
    std::lock_guard<std::mutex> hold(g_QueueLock);
    for (const QueuedNotice& q : m_SmsNotiList)
        if (q.notification.m_Storage < 2) queued.insert({q.notification.m_Storage, q.notification.m_Index});
    return queued;
}
struct QueuedPdu {
    s32 length = 0;
    std::string pdu;
};
std::deque<QueuedPdu> m_NewCdsSmsReportList;
std::deque<QueuedPdu> m_NewClass0SmsList;
std::deque<QueuedPdu> m_CellBroadCastList;

void queuePdu(std::deque<QueuedPdu>& queue, s32 length, const char* pdu)
{
    QueuedPdu entry;
    entry.length = length;
    if (pdu != nullptr) entry.pdu.assign(pdu, strnlen(pdu, 703));
    std::lock_guard<std::mutex> hold(g_QueueLock);
    queue.push_back(std::move(entry));
}

bool frontPdu(std::deque<QueuedPdu>& queue, QueuedPdu& entry)
{
    std::lock_guard<std::mutex> hold(g_QueueLock);
    if (queue.empty()) return false;
    entry = queue.front();
    return true;
}

void popPdu(std::deque<QueuedPdu>& queue)
{
    std::lock_guard<std::mutex> hold(g_QueueLock);
    if (!queue.empty()) queue.pop_front();
}

KIV_RAX_DATE_TIME timeOf(const _KV_RAX_DATE_TIME& t)
{
    KIV_RAX_DATE_TIME out;
    out.year = t.year;
    out.month = t.month;
    out.day = t.day;
    out.hour = t.hour;
    out.minute = t.minute;
    out.second = t.second;
    out.spare = static_cast<uint16_t>(t.reserved);
    out.timeZone = 0;
    return out;
}

_KV_RAX_DATE_TIME sdkTimeOf(const KIV_RAX_DATE_TIME& t)
{
    _KV_RAX_DATE_TIME out{};
    out.year = t.year;
    out.month = t.month;
    out.day = t.day;
    out.hour = t.hour;
    out.minute = t.minute;
    out.second = t.second;
    return out;
}

std::wstring wide(const std::string& text) { return CharToWstring(text.c_str(), text.size()); }

// Decodes one PDU into the content (text, addresses, time, concatenation, flags).
bool decodePdu(const char* pdu, DECODED_SMS_CONTENT& content)
{
    if (qCodecApi.KV_DecodeSmsPdu == nullptr) return false;
    char originator[kNumberSize] = {}, smsc[kNumberSize] = {};
    std::vector<wchar_t> text(kLongText, L'\0');
    u8 mms = 0, report = 0;
    LONG_SMS_INFO info{0, 0, 1, 1, 1, 1};
    if (qCodecApi.KV_DecodeSmsPdu(pdu, originator, smsc, text.data(), &content.m_Time, &info, &mms, &report) != 0)
        return false;
    content.m_Text.assign(text.data(), wcsnlen(text.data(), kLongText - 1));
    content.m_Originator.assign(originator, strnlen(originator, kNumberSize - 1));
    content.m_ServiceCenter.assign(smsc, strnlen(smsc, kNumberSize - 1));
    content.m_Long = info;
    content.m_Mms = mms != 0;
    content.m_StatusReport = report != 0;
    return true;
}

// The storage indexes of a message: its own, or those of its parts.
std::vector<uint32_t> storedIndexes(const KIV_RAX_SMS_INFO& info)
{
    if (info.m_TotalParts >= 2) return smsrules::PartIndexes(info.m_ReservedData);
    return {CSmsIndexTools::ParseSmsIndex(info.m_ComplexIndex).m_StorageIndex};
}

s32 deleteSms(s32 storage, s32 index)
{
    if (qSdkApi.KV_DeleteSMS == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    const s32 result = qSdkApi.KV_DeleteSMS(storage, index, 0);
    if (result == PEM_ERROR_SUCCESS) {
        // The index is free: the next message there is a new one.
        std::lock_guard<std::mutex> hold(g_QueueLock);
        g_Seen.erase({static_cast<uint32_t>(storage), static_cast<uint32_t>(index)});
    }
    return result;
}

} // namespace

CSmsFunctor::CSmsFunctor()
{
    m_nIsSupportTsp = KVCFG_ReadInt("FEATURE_SWITCH", "FEATURE_Support_Tsp", 0, kSdkConfig);
    m_ReadListsOnThread = KVCFG_ReadInt("FEATURE_SWITCH", "FEATURE_FOR_READ_SMS_ERROR", 0, kSdkConfig);
}

CSmsFunctor::~CSmsFunctor() { Close(); }

int CSmsFunctor::Close()
{
    // A send, a read of all messages and the new messages' handling under way
    // end at their next step: nothing waits here for the modem. Notices still
    // queued stay for the next start.
    m_Stop.store(true);
    ++m_SendRun;
    ++m_ReadRun;
    {
        std::lock_guard<std::mutex> hold(g_QueueLock);
        m_ArrivalsOn = false;
        m_ArrivalPosted = false;
        m_RescanOwed = false;
        m_RescanRoundOn = false;
        ++m_ArrivalRun;
        // The next start reads every store again, and its indexes may then hold
        // other messages (another modem, another SIM).
        g_Seen.clear();
    }
    m_ReadingAll.store(false);
    m_Stop.store(false);
    m_Cancel.store(false);
    {
        // A copy still held stays on the modem and is read again at the next start:
        // after a stop its index may hold another message (another modem, another SIM).
        std::lock_guard<std::mutex> hold(m_MapLock);
        m_HeldCopies.clear();
    }
    return 0;
}

bool CSmsFunctor::newMessagesGoToPc()
{
    CFunctorManager* functors = FunctorManagerOf(GetDeviceContainer());
    return functors != nullptr && functors->SmsSetting().GetSmsConfig().m_NewSmsStore == LOCATION_PC;
}

void CSmsFunctor::raise(KIV_RAX_CALLBACK code)
{
    if (IRaxDevice* device = GetDeviceContainer()) device->RaiseEvent(code);
}

bool CSmsFunctor::deviceBusy()
{
    CFunctorManager* functors = FunctorManagerOf(GetDeviceContainer());
    return functors != nullptr && functors->IsRunningLongTimeOperation();
}

// ---- sending ----------------------------------------------------------------------

int CSmsFunctor::GetSmsConcatenateReferenceIndex()
{
    return KVCFG_ReadInt("SDK_SMS_SECTION", "ConcatenateReferenceIndex", 0, kSdkConfig);
}

void CSmsFunctor::IncreaseSmsConcatenateReferenceIndex()
{
    const std::string next = std::to_string(smsrules::NextReference(GetSmsConcatenateReferenceIndex()));
    KVCFG_WriteString("SDK_SMS_SECTION", "ConcatenateReferenceIndex", next.c_str(), kSdkConfig);
}

unsigned long CSmsFunctor::GetSmsComplexIndex(LOCATION_TYPE location, int parts, int reference, int storageIndex,
                                              const std::wstring& number) const
{
    SmsIndexInfo info;
    info.m_Kind = 1;
    info.m_Concatenated = parts > 1 ? 1 : 0;
    info.m_Reference = static_cast<uint16_t>(reference);
    info.m_StorageIndex = static_cast<uint32_t>(storageIndex);
    info.m_Location = static_cast<uint8_t>(location);
    info.m_Number = number;
    return CSmsIndexTools::CreateSmsIndex(info);
}

int CSmsFunctor::startSend(std::vector<std::wstring> receivers, const std::wstring& text, SmsNationalLanguage language)
{
    IRaxDevice* device = GetDeviceContainer();
    if (device == nullptr) return KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE;
    // One send at a time: a second one would overwrite what the first is sending.
    if (m_Sending.exchange(true)) return KIV_RAX_ERROR_BUSY;
    auto run = std::make_shared<SendRun>();
    run->receivers = std::move(receivers);
    run->text = text;
    run->language = language;
    run->generation = ++m_SendRun;
    auto chain = std::make_shared<WorkerChain>();
    chain->name = "SendSms";
    chain->step = [this, run] { return sendStep(*run); };
    chain->ended = [this, run](bool) { finishSend(*run); };
    if (!PostWorkerChain(*device, chain)) {
        m_Sending.store(false);
        return KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE;
    }
    return KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY;
}

int CSmsFunctor::SendSmsMesaage(const std::wstring& number, const std::wstring& text, SmsNationalLanguage language)
{
    if (number.empty()) return KIV_RAX_ERROR_EMPTY_NUMBER;
    return startSend({number}, text, language);
}

int CSmsFunctor::SendSmsMesaage(const std::vector<std::wstring>& numbers, const std::wstring& text,
                                SmsNationalLanguage language)
{
    if (m_Sending.load()) return KIV_RAX_ERROR_BUSY;
    {
        std::lock_guard<std::mutex> hold(m_SendLock);
        m_SentParts = 0;
        m_Succeeded.clear();
    }
    return startSend(numbers, text, language);
}

std::wstring CSmsFunctor::GetSmsSendingReceiverNum()
{
    std::lock_guard<std::mutex> hold(m_SendLock);
    return m_CurrentReceiver;
}

int CSmsFunctor::GetSendSuccessfullyCount(std::vector<unsigned int>& succeeded)
{
    std::lock_guard<std::mutex> hold(m_SendLock);
    succeeded = m_Succeeded;
    return m_SentParts;
}

// A receiver's message goes a part a job; a cancel is taken before the next
// receiver, never between the parts of one message.
ChainStep CSmsFunctor::sendStep(SendRun& run)
{
    const bool current = m_SendRun.load() == run.generation && !m_Stop.load();
    if (current && run.part == 0 && run.receiver < run.receivers.size()) {
        if (!run.begun) {
            run.begun = true;
            if (m_nIsSupportTsp != 0 && qCodecApi.KV_TestSmsLength != nullptr) {
                s32 parts = 0, last = 0, total = 0;
                qCodecApi.KV_TestSmsLength(run.text.c_str(), &parts, &last, &total);
                if ((run.receivers.size() >= 2 || parts > 1) && qSdkApi.KV_SetMoreSmsSendTip != nullptr)
                    run.hint = SdkSlot<s32 (*)(s32)>(qSdkApi.KV_SetMoreSmsSendTip)(1) == PEM_ERROR_SUCCESS;
            }
        }
        if (deviceBusy()) return ChainStep::Later;
    }
    const bool more = current && run.receiver < run.receivers.size() && !(run.part == 0 && m_Cancel.exchange(false));
    if (more) {
        m_LongOperation.store(true);
        sendPart(run);
        m_LongOperation.store(false);
        if (run.receiver < run.receivers.size()) return ChainStep::Next;
    }
    // The end of the send, in its last job: the modem hears that no more follow.
    if (run.hint && qSdkApi.KV_SetMoreSmsSendTip != nullptr) SdkSlot<s32 (*)(s32)>(qSdkApi.KV_SetMoreSmsSendTip)(0);
    run.hint = false;
    return current ? ChainStep::Done : ChainStep::Stop;
}

void CSmsFunctor::sendPart(SendRun& run)
{
    const std::wstring& number = run.receivers[run.receiver];
    if (run.part == 0) {
        {
            std::lock_guard<std::mutex> hold(m_SendLock);
            m_CurrentReceiver = number;
        }
        raise(KIV_RAX_CALLBACK_DEVICE_SMS_SENDING_RECEIVER_NUM);
        run.failed = false;
        run.count = kMaxParts;
        run.pdus = std::vector<KV_SMS_PDU_ROW>(kMaxParts);
        run.lengths.assign(kMaxParts, 0);
        if (qSdkApi.KV_SendSMS == nullptr ||
            EncodeSmsPdu(number, DisposeSmsSpecialChar(run.text), run.language, 0, _KV_RAX_DATE_TIME{}, &run.count,
                         run.pdus.data(), run.lengths.data()) != 0) {
            run.count = 0; // nothing goes: the receiver failed
            run.failed = true;
        }
        run.count = std::min(run.count, kMaxParts);
        m_SendingPart.store(0);
    }
    if (run.part < run.count) {
        const std::size_t k = static_cast<std::size_t>(run.part);
        if (run.count > 1) {
            m_SendingPart.store(run.part + 1);
            raise(KIV_RAX_CALLBACK_DEVICE_SMS_SENDING_SMS_COUNT);
        }
        if (qSdkApi.KV_SendSMS(6, run.lengths[k] / 2, run.pdus[k]) == PEM_ERROR_SUCCESS) {
            std::lock_guard<std::mutex> hold(m_SendLock);
            ++m_SentParts;
        } else {
            if (run.count == 1) KVCFG_WriteLog("CSmsWorker_Wcdma::DoSendSmsMessage   DoSendTelecommSms failed");
            run.failed = true;
        }
        ++run.part;
    }
    if (run.part < run.count) return;
    // The receiver's message is done.
    if (run.count > 1) {
        m_SendingPart.store(0);
        IncreaseSmsConcatenateReferenceIndex();
    }
    if (!run.failed) {
        std::lock_guard<std::mutex> hold(m_SendLock);
        m_Succeeded.push_back(static_cast<unsigned int>(run.receiver));
    }
    ++run.receiver;
    run.part = 0;
}

// The send holds m_Sending from its start to here (no other starts meanwhile);
// one ended by a Close or the device's end reports what went out so far.
void CSmsFunctor::finishSend(SendRun&)
{
    {
        std::lock_guard<std::mutex> hold(m_SendLock);
        m_CurrentReceiver.clear();
    }
    m_SendingPart.store(0);
    m_Sending.store(false);
    raise(KIV_RAX_CALLBACK_DEVICE_SMS_SEND_SMS_FINISHED);
}

int CSmsFunctor::EncodeSmsPdu(const std::wstring& number, const std::wstring& text, SmsNationalLanguage,
                              unsigned long smsType, _KV_RAX_DATE_TIME time, int* count, KV_SMS_PDU_ROW* pdus,
                              int* lengths)
{
    if (qCodecApi.KV_EncodeSmsPdu == nullptr || qSdkApi.KV_GetSMSCAddress == nullptr || count == nullptr)
        return KIV_RAX_ERROR_GENERAL_FAILURE;
    if (qSdkApi.KV_SetCharactorSetType) qSdkApi.KV_SetCharactorSetType(1);
    char smsc[20] = {};
    char type[5] = {};
    if (qSdkApi.KV_GetSMSCAddress(sizeof smsc, smsc, sizeof type, type) !=
        PEM_ERROR_SUCCESS)
        return KIV_RAX_ERROR_GENERAL_FAILURE;
    const u8 international =
        KVCFG_ReadInt("FEATURE_SWITCH", "FEATURE_COMM_DEVICE_TYPE", 0, kSdkConfig) == 4 && std::strcmp(type, "145") == 0;
    u8 statusReport = 0;
    s32 validity = 3;
    if (CFunctorManager* functors = FunctorManagerOf(GetDeviceContainer())) {
        const SmsConfig config = functors->SmsSetting().GetSmsConfig();
        statusReport = config.m_StatusReport ? 1 : 0;
        validity = config.m_StoreTimeSpan;
    }
    if (text.size() >= kLongText) return KIV_RAX_ERROR_GENERAL_FAILURE;
    char destination[65] = {};
    if (!WstringToField(number, destination, sizeof destination)) return KIV_RAX_ERROR_GENERAL_FAILURE;
    s32 parts = *count;
    std::vector<s32> sizes(static_cast<std::size_t>(parts > 0 ? parts : 1), 0);
    const s32 result =
        qCodecApi.KV_EncodeSmsPdu(destination, smsc, statusReport, static_cast<s32>(smsType),
                                                            validity, text.c_str(), time, &parts, pdus, sizes.data(),
                                                            international);
    if (result != 0) return KIV_RAX_ERROR_GENERAL_FAILURE;
    *count = parts;
    for (int i = 0; i < parts && i < static_cast<int>(sizes.size()); ++i) lengths[i] = sizes[static_cast<std::size_t>(i)];
    return KIV_RAX_ERROR_SUCCESS;
}

void CSmsFunctor::updateStorebility(LOCATION_TYPE location)
{
    if (CFunctorManager* functors = FunctorManagerOf(GetDeviceContainer())) functors->SmsSetting().UpdateStorebility(location);
}

int CSmsFunctor::SaveSmsMesaage(KIV_RAX_SMS_INFO& info, unsigned long& complexIndex)
{
    if (info.m_Location != LOCATION_SIM) {
        KVCFG_WriteLog("CSmsWorker_Wcdma::SaveSmsMesaage  ltLocation != LOCATION_TYPE_SIM");
        return KIV_RAX_ERROR_NOT_SUPPORTED;
    }
    if (info.m_Status > 3) return KIV_RAX_ERROR_SDK_FAILURE;
    if (qSdkApi.KV_SaveSMS == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    const unsigned long smsType = info.m_Status <= 1 ? 1 : 0;
    std::vector<KV_SMS_PDU_ROW> pdus(kMaxParts);
    int lengths[kMaxParts] = {};
    int count = kMaxParts;
    if (EncodeSmsPdu(info.m_Number, info.m_Content, info.m_Language, smsType, sdkTimeOf(info.m_Time), &count,
                     pdus.data(), lengths) != 0)
        return KIV_RAX_ERROR_ENCODE_FAILED;
    updateStorebility(LOCATION_SIM);
    if (CFunctorManager* functors = FunctorManagerOf(GetDeviceContainer())) {
        const SmsConfig config = functors->SmsSetting().GetSmsConfig();
        if (config.m_SimCapacity - config.m_SimUsed < count) {
            KVCFG_WriteLog("CSmsWorker_Wcdma::SaveSmsMesaage  smsVector.size() > (total-used)");
            return KIV_RAX_ERROR_NO_ROOM;
        }
    }
    const auto save = qSdkApi.KV_SaveSMS;
    const int reference = GetSmsConcatenateReferenceIndex();
    std::vector<s32> written;
    for (int k = 0; k < count; ++k) {
        s32 index = 0;
        const s32 result = save(0, 6, static_cast<s32>(info.m_Status), lengths[k] / 2, pdus[static_cast<std::size_t>(k)], &index);
        if (result != PEM_ERROR_SUCCESS) {
            // A half-written message is worse than none: the parts written so far go again.
            for (s32 done : written) deleteSms(0, done);
            return result == PEM_ERROR_MEMORY_FULL ? KIV_RAX_ERROR_NO_ROOM : KIV_RAX_ERROR_SDK_FAILURE;
        }
        written.push_back(index);
        noteSeen(0, static_cast<uint32_t>(index)); // ours, not a message to announce
    }
    if (count == 1) {
        complexIndex = GetSmsComplexIndex(LOCATION_SIM, 1, 0, written[0], info.m_Number);
        return KIV_RAX_ERROR_SUCCESS;
    }
    std::wstring list;
    for (s32 index : written) list = smsrules::AppendPartIndex(list, static_cast<uint32_t>(index));
    IncreaseSmsConcatenateReferenceIndex();
    info.m_ReservedData = list;
    complexIndex = GetSmsComplexIndex(LOCATION_SIM, count, reference, written[0], info.m_Number);
    return KIV_RAX_ERROR_SUCCESS;
}

// ---- callbacks and queues --------------------------------------------------------

void CSmsFunctor::RegisterSdkCallbacks()
{
    RegisterCellBroadcastCallback();
    RegisterNewSmsCallback();
    RegisterNewClass0SmsCallback();
    RegisterNewSmsReportCallback();
}

int CSmsFunctor::RegisterNewSmsCallback()
{
    if (qSdkApi.KV_SetNewSMSCallback == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    return qSdkApi.KV_SetNewSMSCallback(&NewSmsArriveCallback);
}

namespace {
int registerPduCallback(s32 (*slot)(KV_SmsPduCallback), KV_SmsPduCallback fn)
{
    if (slot == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    return slot(fn);
}
} // namespace

int CSmsFunctor::RegisterNewSmsReportCallback()
{
    return registerPduCallback(qSdkApi.KV_SetNewSmsReportCallback, &NewSmsReportArriveCallback);
}
int CSmsFunctor::RegisterCellBroadcastCallback() { return registerPduCallback(qSdkApi.KV_SetCellBroadcastCallback, &CellBroadcastCallback); }
int CSmsFunctor::RegisterNewClass0SmsCallback() { return registerPduCallback(qSdkApi.KV_SetNewClass0SmsCallback, &NewClass0SmsCallback); }

void CSmsFunctor::NewSmsArriveCallback(u32 storage, u32 kind, u32 index)
{
    if (kind != 0 && kind != 1) return;
    // A report stored apart is read from its own store, not from the device's.
    const uint32_t store = storage == KV_SMS_LOCATION_REPORTS ? KV_SMS_LOCATION_REPORTS : storage != 0 ? 1 : 0;
    {
        std::lock_guard<std::mutex> hold(g_QueueLock);
        m_SmsNotiList.push_back({{static_cast<uint32_t>(index), store}, 0});
    }
    SdkCallbackSink().WithDevice([](IRaxDevice& device) {
        if (CFunctorManager* functors = FunctorManagerOf(&device)) functors->Sms().PostQueuedArrivals();
    });
}

void CSmsFunctor::NewSmsReportArriveCallback(s32 length, char* pdu)
{
    queuePdu(m_NewCdsSmsReportList, length, pdu);
    CProcessURCFunctor::ProcessNewSMSURC();
}

void CSmsFunctor::NewClass0SmsCallback(s32 length, char* pdu)
{
    queuePdu(m_NewClass0SmsList, length, pdu);
    CProcessURCFunctor::ProcessNewClass0SmsURC();
}

void CSmsFunctor::CellBroadcastCallback(s32 length, char* pdu)
{
    queuePdu(m_CellBroadCastList, length, pdu);
    CProcessURCFunctor::ProcessCellBroadcastURC();
}

// ---- reading ----------------------------------------------------------------------

int CSmsFunctor::DoReadTelecommSms(const SMS_NOTIFICATION& notification, DECODED_SMS_CONTENT& content)
{
    if (qSdkApi.KV_GetSMS == nullptr || qCodecApi.KV_DecodeSmsPdu == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    char pdu[513] = {};
    s32 status = 0, format = 0, length = 512;
    if (qSdkApi.KV_GetSMS(
            static_cast<s32>(notification.m_Storage), static_cast<s32>(notification.m_Index), &status, &format, &length,
            pdu) != PEM_ERROR_SUCCESS)
        return KIV_RAX_ERROR_SDK_FAILURE;
    if (length == 0 && status == 0) return KIV_RAX_ERROR_EMPTY_INPUT;
    if (!decodePdu(pdu, content)) return KIV_RAX_ERROR_SDK_FAILURE;
    content.m_Status = status;
    if (notification.m_Storage == 0 && status == 0 && !content.m_StatusReport) keepUnreadOnSim(notification.m_Index);
    return KIV_RAX_ERROR_SUCCESS;
}

void CSmsFunctor::keepUnreadOnSim(uint32_t index)
{
    // The read marked it read on the modem, and the next read of the SIM (the next start,
    // a replug) would find it so. A message that stays on the SIM is marked read when the
    // user reads it; one going to the PC leaves the SIM anyway.
    if (KVCFG_ReadInt("FEATURE_SWITCH", "FEATURE_COMM_DEVICE_TYPE", 0, kSdkConfig) != 0 ||
        qSdkApi.KV_SetSimSmsState == nullptr || newMessagesGoToPc())
        return;
    if (qSdkApi.KV_SetSimSmsState(static_cast<s32>(index), 0) != PEM_ERROR_SUCCESS)
        KVCFG_WriteLog("CSmsFunctor::DoReadTelecommSms  a message read unread stays marked read on the SIM");
}

bool CSmsFunctor::IsNotSaveNewMessage(KIV_RAX_SMS_INFO& info) const
{
    char number[32] = {}, text[255] = {};
    if (!KVCFG_ReadString("SDK_SMS_SECTION", "FEATURE_RECIEVE_SYSTEM_SMS_NUMBER", number, sizeof number, kSdkConfig) ||
        !KVCFG_ReadString("SDK_SMS_SECTION", "FEATURE_RECIEVE_SYSTEM_SMS_TEXT", text, sizeof text, kSdkConfig))
        return false;
    if (!smsrules::IsSystemMessage(info.m_Number, info.m_Content, CharToWstring(number, sizeof number),
                                   CharToWstring(text, sizeof text)))
        return false;
    info.m_ShouldSave = 0;
    return true;
}

KIV_RAX_SMS_INFO CSmsFunctor::BuildSmsInfo(const SMS_NOTIFICATION& notification, DECODED_SMS_CONTENT& content,
                                           bool announced, std::vector<HeldCopy>& held)
{
    KIV_RAX_SMS_INFO info;
    info.m_Location = notification.m_Storage != 0 ? LOCATION_PC : LOCATION_SIM;
    const uint32_t statusClass = smsrules::StatusClass(content.m_Status);
    if (content.m_Long.isConcatenated != 0 && qCodecApi.KV_GetDecodeLongSms != nullptr) {
        char originator[kNumberSize] = {}, smsc[kNumberSize] = {};
        std::vector<wchar_t> text(kLongText, L'\0');
        _KV_RAX_DATE_TIME time{};
        qCodecApi.KV_GetDecodeLongSms(
            content.m_Long.key, originator, smsc, text.data(), &time);
        content.m_Text.assign(text.data(), wcsnlen(text.data(), kLongText - 1));
        content.m_Originator.assign(originator, strnlen(originator, kNumberSize - 1));
        content.m_ServiceCenter.assign(smsc, strnlen(smsc, kNumberSize - 1));
        content.m_Time = time;
        KVCFG_WriteLog(("concatenated sms content is:" + std::to_string(content.m_Text.size()) + " characters").c_str());
        const unsigned long key =
            smsrules::ConcatenationKey(statusClass, content.m_Long.reference, content.m_Originator);
        std::lock_guard<std::mutex> hold(m_MapLock);
        info.m_ReservedData = m_PartLists[key];
        info.m_Reference = content.m_Long.reference;
    }
    info.m_Content = content.m_Text;
    if (content.m_Status != 2 && content.m_Status != 3) info.m_Time = timeOf(content.m_Time);
    info.m_Status = statusClass;
    info.m_PartsReceived = content.m_Long.storedCount;
    info.m_TotalParts = content.m_Long.totalCount;
    info.m_ServiceCenter = wide(content.m_ServiceCenter);
    info.m_Number = wide(content.m_Originator);
    const LOCATION_TYPE location = static_cast<LOCATION_TYPE>(info.m_Location);
    info.m_ComplexIndex = static_cast<uint32_t>(
        content.m_Long.isConcatenated != 0
            ? GetSmsComplexIndex(location, static_cast<int>(info.m_TotalParts), static_cast<int>(info.m_Reference),
                                 static_cast<int>(notification.m_Index), info.m_Number)
            : GetSmsComplexIndex(location, 1, 0, static_cast<int>(notification.m_Index), info.m_Number));

    const bool notSave = KVCFG_ReadInt("SDK_SMS_SECTION", "FEATURE_SUPPORT_NOT_SAVE_SMS", 0, kSdkConfig) == 1;
    if (notification.m_Storage == 0) {
        if (m_nIsSupportTsp == 1) {
            if (info.m_Status == 0 && !m_ReadingAll.load() &&
                KVCFG_ReadInt("SDK_SMS_SECTION", "SmsStorageForNewSms", 0, kSdkConfig) == 1) {
                held.push_back({0, static_cast<s32>(notification.m_Index)});
                info.m_Location = LOCATION_PC;
            }
        } else if (notSave && info.m_Status == 0 && IsNotSaveNewMessage(info)) {
            deleteSms(0, static_cast<s32>(notification.m_Index));
        } else if (announced && info.m_Status == 0 && newMessagesGoToPc()) {
            // The modem put it on the SIM while new messages are to go to the PC (it came
            // before the modem was told where they go): it goes to the PC as they do.
            held.push_back({0, static_cast<s32>(notification.m_Index)});
            info.m_Location = LOCATION_PC;
        }
    } else {
        // A message not to be saved goes at once; the others once the listener has them.
        if (notSave && info.m_Status == 0 && IsNotSaveNewMessage(info))
            deleteSms(1, static_cast<s32>(notification.m_Index));
        else
            held.push_back({1, static_cast<s32>(notification.m_Index)});
    }
    return info;
}

SMS_SEND_REPORT_INFO CSmsFunctor::BuildStatusReportInfo(const SMS_NOTIFICATION& notification,
                                                        const DECODED_SMS_CONTENT& content, bool keep)
{
    if (!keep) deleteSms(static_cast<s32>(notification.m_Storage), static_cast<s32>(notification.m_Index));
    SMS_SEND_REPORT_INFO report;
    report.m_Index = notification.m_Index;
    report.m_Number = wide(content.m_Originator);
    report.m_Time = timeOf(content.m_Time);
    report.m_StatusClass = smsrules::ReportClass(content.m_Text);
    return report;
}

void CSmsFunctor::FillInSmsMap(DECODED_SMS_CONTENT& content, const SMS_NOTIFICATION& notification,
                               std::map<SmsStoreKey, KIV_RAX_SMS_INFO>& map, std::mutex* mapLock)
{
    const SmsStoreKey own{notification.m_Storage != 0 ? LOCATION_PC : LOCATION_SIM, notification.m_Index};
    const bool concatenated = content.m_Long.isConcatenated != 0;
    const uint32_t statusClass = smsrules::StatusClass(content.m_Status);
    const uint32_t reference = content.m_Long.reference;
    const std::wstring originator = wide(content.m_Originator);
    if (concatenated) {
        std::lock_guard<std::mutex> hold(m_MapLock);
        const unsigned long key = smsrules::ConcatenationKey(statusClass, reference, content.m_Originator);
        m_PartLists[key] = smsrules::AppendPartIndex(m_PartLists[key], notification.m_Index);
    }
    // Built outside any lock: it may talk to the modem.
    std::vector<HeldCopy> held;
    const KIV_RAX_SMS_INFO info = BuildSmsInfo(notification, content, mapLock != nullptr, held);
    // The held copies join their list together with their message (a shared map is
    // guarded by m_MapLock too), so a hand-over never marks a copy whose message it
    // did not give out. The read of every stored message fills a map of its own.
    std::lock_guard<std::mutex> hold(m_MapLock);
    for (HeldCopy& copy : held) {
        copy.simRead = mapLock == nullptr;
        m_HeldCopies.push_back(copy);
    }
    bool matched = false;
    if (concatenated) {
        for (auto& [key, entry] : map) {
            if (entry.m_TotalParts > 1 && entry.m_Reference == reference && entry.m_Status == statusClass &&
                entry.m_Number == originator) {
                entry = info;
                matched = true;
            }
        }
    }
    if (!matched) map[own] = info;
}

bool CSmsFunctor::readIndexList(int code, std::vector<uint32_t>& list)
{
    list.clear();
    if (qSdkApi.KV_GetSMSIndexList == nullptr) return false;
    // Room for every index a store can report (the SDK lists up to 1000), not 250:
    // a full SIM of 255 messages lost its last five.
    std::vector<s32> entries(kMaxListedIndexes, 0);
    s32 count = static_cast<s32>(entries.size());
    if (qSdkApi.KV_GetSMSIndexList(code, &count, entries.data()) != PEM_ERROR_SUCCESS)
        return false;
    for (s32 i = 0; i < count && i < static_cast<s32>(entries.size()); ++i)
        list.push_back(static_cast<uint32_t>(entries[static_cast<std::size_t>(i)]));
    return true;
}

int CSmsFunctor::ReadAllSmsMesaage()
{
    if (m_ReadingAll.load()) return KIV_RAX_ERROR_BUSY;
    IRaxDevice* device = GetDeviceContainer();
    if (device == nullptr) return KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE;
    auto run = std::make_shared<ReadAllRun>();
    if (m_ReadListsOnThread == 0) {
        if (!readIndexList(1, run->deviceIndexes) && m_nIsSupportTsp == 0) return KIV_RAX_ERROR_READ_FAILED;
        if (!readIndexList(3, run->simIndexes)) return KIV_RAX_ERROR_READ_FAILED;
        run->listsRead = true;
    }
    {
        std::lock_guard<std::mutex> hold(m_MapLock);
        m_Collection.clear();
    }
    KVCFG_CleanFile("Sms_Buffer.ini");
    if (m_ReadingAll.exchange(true)) return KIV_RAX_ERROR_BUSY;
    run->generation = ++m_ReadRun;
    if (!postReadAllStep(*device, run)) {
        m_ReadingAll.store(false);
        return KIV_RAX_ERROR_GENERAL_FAILURE;
    }
    return KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY;
}

bool CSmsFunctor::postReadAllStep(IRaxDevice& device, std::shared_ptr<ReadAllRun> run)
{
    auto chain = std::make_shared<WorkerChain>();
    chain->name = "ReadAllSms";
    chain->step = [this, run] {
        if (m_ReadRun.load() != run->generation || m_Stop.load()) return ChainStep::Stop;
        m_LongOperation.store(true);
        const bool more = readAllStep(*run);
        m_LongOperation.store(false);
        return more ? ChainStep::Next : ChainStep::Done;
    };
    chain->ended = [this, run](bool completed) {
        if (completed) {
            finishReadAll(*run); // read and handed over
            return;
        }
        // Ended by the device's end: nothing is handed over. A Close or a
        // later read has taken the flag over already.
        if (m_ReadRun.load() == run->generation) m_ReadingAll.store(false);
    };
    return PostWorkerChain(device, chain);
}

bool CSmsFunctor::readAllStep(ReadAllRun& run)
{
    if (!run.listsRead) {
        for (int t = 0; t < 5 && !readIndexList(1, run.deviceIndexes); ++t)
            std::this_thread::sleep_for(adapter_timing::Wait(300));
        for (int t = 0; t < 5 && !readIndexList(3, run.simIndexes); ++t)
            std::this_thread::sleep_for(adapter_timing::Wait(300));
        run.listsRead = true;
        return true;
    }
    const std::size_t devices = run.deviceIndexes.size();
    if (run.next >= devices + run.simIndexes.size()) return false;
    const bool sim = run.next >= devices;
    const SMS_NOTIFICATION notice{sim ? run.simIndexes[run.next - devices] : run.deviceIndexes[run.next], sim ? 0u : 1u};
    for (int t = 0; t < 10 && !m_Stop.load() && LoadSmsOneByOne(notice, run.simMap, run.deviceMap) != 0; ++t) {}
    return ++run.next < devices + run.simIndexes.size();
}

void CSmsFunctor::finishReadAll(ReadAllRun& run)
{
    const bool arrived = takeNewFromRead(run);
    bool reports;
    {
        // Keys are complex indexes: a SIM message never meets a device message.
        std::lock_guard<std::mutex> hold(m_MapLock);
        for (const auto& [key, info] : run.deviceMap) m_Collection[info.m_ComplexIndex] = info;
        for (const auto& [key, info] : run.simMap) m_Collection[info.m_ComplexIndex] = info;
        m_PartLists.clear();
        reports = !m_Reports.empty();
    }
    m_ReadingAll.store(false);
    raise(KIV_RAX_CALLBACK_DEVICE_SMS_ALL_READ_FINISHED);
    // After the read's own: the SIM's messages are written first, the new ones among them.
    if (arrived) raise(KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS);
    if (reports) raise(KIV_RAX_CALLBACK_DEVICE_SMS_SEND_REPORT);
    // From now on new messages are handled as they come, queued ones first.
    if (m_ReadRun.load() != run.generation || m_Stop.load()) return;
    unsigned generation = 0;
    {
        std::lock_guard<std::mutex> hold(g_QueueLock);
        m_ArrivalsOn = true;
        generation = m_ArrivalRun;
    }
    PostQueuedArrivals();
    // A notice lost with nothing after it (every notice of a burst cut by answers)
    // would leave its message unseen until the next start: the stores are listed
    // at a slow interval while the device runs.
    if (IRaxDevice* device = GetDeviceContainer())
        postPeriodicRescan(*device, generation, adapter_timing::SmsRescanIntervalMs().load());
}

bool CSmsFunctor::takeNewFromRead(ReadAllRun& run)
{
    const std::set<std::pair<uint32_t, uint32_t>> queued = queuedNotices();
    const bool toPc = newMessagesGoToPc();
    bool taken = false;
    const auto take = [&](std::map<SmsStoreKey, KIV_RAX_SMS_INFO>& map, uint32_t storage) {
        for (auto it = map.begin(); it != map.end();) {
            KIV_RAX_SMS_INFO& info = it->second;
            const std::vector<uint32_t> indexes = storedIndexes(info);
            // New to the user: every part's notice waits (it came before or during the read),
            // or it is unread while new messages go to the PC, which leaves no message it took
            // on the modem (it came before its notice could be heard). Unread is the status
            // the read found, before that read marked it read on the modem.
            const bool announced =
                !indexes.empty() && std::all_of(indexes.begin(), indexes.end(), [&](uint32_t index) {
                    return queued.count({storage, index}) != 0;
                });
            const bool unreadForPc = info.m_Status == 0 && toPc;
            if (info.m_ShouldSave == 0 || !(announced || unreadForPc)) {
                ++it;
                continue;
            }
            std::lock_guard<std::mutex> hold(m_MapLock);
            const auto isPart = [&](const HeldCopy& copy) {
                return static_cast<uint32_t>(copy.storage) == storage &&
                       std::find(indexes.begin(), indexes.end(), static_cast<uint32_t>(copy.index)) != indexes.end();
            };
            // Its copies on the modem go once it is stored as a new message, not with the mirror.
            for (HeldCopy& copy : m_HeldCopies)
                if (copy.simRead && copy.handedIn == 0 && isPart(copy)) copy.simRead = false;
            if (storage == 0 && toPc) {
                for (uint32_t index : indexes) m_HeldCopies.push_back({0, static_cast<s32>(index), false, 0});
                info.m_Location = LOCATION_PC;
            }
            info.m_Status = 0; // a message handed over as new is unread for the user
            m_NewMessages[it->first] = info;
            if (info.m_PartsReceived == info.m_TotalParts) m_AllReceived = true;
            taken = true;
            it = map.erase(it);
        }
    };
    take(run.simMap, 0);
    take(run.deviceMap, 1);
    if (taken) KVCFG_WriteLog("CSmsFunctor::finishReadAll  messages new to the user are handed over as new");
    return taken;
}

int CSmsFunctor::LoadSmsOneByOne(const SMS_NOTIFICATION& notification, std::map<SmsStoreKey, KIV_RAX_SMS_INFO>& simMap,
                                 std::map<SmsStoreKey, KIV_RAX_SMS_INFO>& deviceMap)
{
    DECODED_SMS_CONTENT content;
    const int read = DoReadTelecommSms(notification, content);
    if (read == KIV_RAX_ERROR_EMPTY_INPUT) return 0;
    if (read != KIV_RAX_ERROR_SUCCESS) {
        KVCFG_WriteLog("CSmsWorker_Wcdma::LoadSmsOneByOne  DoReadTelecommSms failed");
        return read;
    }
    noteSeen(notification.m_Storage, notification.m_Index);
    if (content.m_StatusReport) {
        SMS_SEND_REPORT_INFO report = BuildStatusReportInfo(notification, content, false);
        std::lock_guard<std::mutex> hold(m_MapLock);
        m_Reports[++m_ReportSeq] = report;
        return 0;
    }
    FillInSmsMap(content, notification, notification.m_Storage == 0 ? simMap : deviceMap, nullptr);
    return 0;
}

// One notice is read a job. A job that read one posts the next at once while
// more wait; a notice that could not be read yet (or another long operation
// holds the modem) is tried again after a second; with nothing queued no job
// waits, and the next notice posts one. Notices that came while a job ran are
// handled after it.
void CSmsFunctor::PostQueuedArrivals()
{
    IRaxDevice* device = GetDeviceContainer();
    unsigned generation = 0;
    {
        std::lock_guard<std::mutex> hold(g_QueueLock);
        if (device == nullptr || !m_ArrivalsOn || m_ArrivalPosted || m_SmsNotiList.empty()) return;
        m_ArrivalPosted = true;
        generation = m_ArrivalRun;
    }
    auto chain = std::make_shared<WorkerChain>();
    chain->name = "NewSms";
    chain->step = [this, generation] { return arrivalStep(generation); };
    chain->ended = [this, generation](bool) { arrivalsEnded(generation); };
    if (!PostWorkerChain(*device, chain)) {
        std::lock_guard<std::mutex> hold(g_QueueLock);
        if (m_ArrivalRun == generation) m_ArrivalPosted = false;
    }
}

ChainStep CSmsFunctor::arrivalStep(unsigned generation)
{
    {
        std::lock_guard<std::mutex> hold(g_QueueLock);
        if (m_ArrivalRun != generation || !m_ArrivalsOn) return ChainStep::Stop;
    }
    m_NoticeRead = false;
    NotifyNewSms();
    {
        std::lock_guard<std::mutex> hold(g_QueueLock);
        if (!m_SmsNotiList.empty()) return m_NoticeRead ? ChainStep::Next : ChainStep::Later;
        if (!m_RescanOwed) return ChainStep::Done;
        m_RescanOwed = false;
    }
    // The notices of a burst are handled: the stores are listed once for messages
    // whose notice was lost or garbled on the way (one cut by an answer, noise).
    RescanStores();
    std::lock_guard<std::mutex> hold(g_QueueLock);
    return m_SmsNotiList.empty() ? ChainStep::Done : ChainStep::Next;
}

void CSmsFunctor::arrivalsEnded(unsigned generation)
{
    {
        // Under the queue's lock: a notice queued since the last step either
        // saw the chain still posted and is taken here, or posts its own.
        std::lock_guard<std::mutex> hold(g_QueueLock);
        if (m_ArrivalRun != generation) return; // a Close: the next start posts again
        m_ArrivalPosted = false;
    }
    PostQueuedArrivals();
}

int CSmsFunctor::ProcessNewMessage(const SMS_NOTIFICATION& notification)
{
    DECODED_SMS_CONTENT content;
    if (DoReadTelecommSms(notification, content) != KIV_RAX_ERROR_SUCCESS) return 1;
    noteSeen(notification.m_Storage, notification.m_Index);
    if (content.m_StatusReport) {
        SMS_SEND_REPORT_INFO report = BuildStatusReportInfo(notification, content, false);
        {
            std::lock_guard<std::mutex> hold(m_MapLock);
            m_Reports[++m_ReportSeq] = report;
        }
        raise(KIV_RAX_CALLBACK_DEVICE_SMS_SEND_REPORT);
    } else {
        KVCFG_WriteLog(("The count of concatenated sms is:" + std::to_string(content.m_Long.storedCount)).c_str());
        FillInSmsMap(content, notification, m_NewMessages, &m_MapLock);
        // Marked before the announcement: a listener that reads at once takes the
        // message away, and does not get it again with the next one.
        markAllReceived(content);
        raise(KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS);
        return 0;
    }
    markAllReceived(content);
    return 0;
}

void CSmsFunctor::markAllReceived(const DECODED_SMS_CONTENT& content)
{
    if (static_cast<u32>(content.m_Long.storedCount) != content.m_Long.totalCount) return;
    std::lock_guard<std::mutex> hold(m_MapLock);
    m_AllReceived = true;
}

int CSmsFunctor::NotifyNewSms()
{
    QueuedNotice notice;
    {
        std::lock_guard<std::mutex> hold(g_QueueLock);
        if (m_SmsNotiList.empty()) return 0;
        notice = m_SmsNotiList.front();
        m_SmsNotiList.pop_front();
        m_RescanOwed = true;
        // A message read already and still on the modem (a notice repeated, or one
        // a list of the stores took first) is not handed over twice.
        if (g_Seen.count({notice.notification.m_Storage, notice.notification.m_Index}) != 0) {
            m_NoticeRead = true;
            return 0;
        }
    }
    CFunctorManager* functors = FunctorManagerOf(GetDeviceContainer());
    if (functors != nullptr && functors->IsRunningLongTimeOperation()) {
        std::lock_guard<std::mutex> hold(g_QueueLock);
        m_SmsNotiList.push_front(notice);
        return 0;
    }
    m_LongOperation.store(true);
    bool done = false;
    for (int t = 0; t < 15 && !done && !m_Stop.load(); ++t) {
        done = ProcessNewMessage(notice.notification) == 0;
        if (!done) ++notice.failed;
    }
    m_LongOperation.store(false);
    if (!done && notice.failed <= 15) {
        std::lock_guard<std::mutex> hold(g_QueueLock);
        m_SmsNotiList.push_front(notice);
    }
    m_NoticeRead = done;
    return 0;
}

int CSmsFunctor::RescanStores()
{
    {
        std::lock_guard<std::mutex> hold(g_QueueLock);
        if (!m_ArrivalsOn) return KIV_RAX_ERROR_BUSY; // the read of every store is still to come
    }
    std::vector<uint32_t> lists[2]; // SIM, the modem's memory
    const bool listed[2] = {readIndexList(3, lists[0]), readIndexList(1, lists[1])};
    if (!listed[0] && !listed[1]) return KIV_RAX_ERROR_READ_FAILED;
    std::size_t queued = 0;
    {
        std::lock_guard<std::mutex> hold(g_QueueLock);
        for (uint32_t storage = 0; storage < 2; ++storage) {
            if (!listed[storage]) continue;
            for (uint32_t index : lists[storage]) {
                if (g_Seen.count({storage, index}) != 0) continue;
                const bool waiting = std::any_of(m_SmsNotiList.begin(), m_SmsNotiList.end(), [&](const QueuedNotice& q) {
                    return q.notification.m_Storage == storage && q.notification.m_Index == index;
                });
                if (waiting) continue;
                m_SmsNotiList.push_back({{index, storage}, 0});
                ++queued;
            }
        }
    }
    if (queued != 0) {
        KVCFG_WriteLog(("CSmsFunctor::RescanStores  " + std::to_string(queued) + " messages without a notice").c_str());
        PostQueuedArrivals();
    }
    return KIV_RAX_ERROR_SUCCESS;
}

void CSmsFunctor::SetStoresListedElsewhere(bool elsewhere)
{
    IRaxDevice* device = GetDeviceContainer();
    unsigned generation = 0;
    {
        std::lock_guard<std::mutex> hold(g_QueueLock);
        m_ListedElsewhere = elsewhere;
        if (elsewhere || !m_ArrivalsOn || m_RescanRoundOn || device == nullptr) return;
        generation = m_ArrivalRun;
    }
    // The round ended while left to the other caller: it starts again, its first list
    // an interval from now (the other caller has just listed, or lists at once).
    postPeriodicRescan(*device, generation, adapter_timing::SmsRescanIntervalMs().load());
}

void CSmsFunctor::postPeriodicRescan(IRaxDevice& device, unsigned generation, int delayMs)
{
    const int interval = adapter_timing::SmsRescanIntervalMs().load();
    {
        // One round a run: a second read of every store keeps the one running. None
        // while another caller lists at its own pace.
        std::lock_guard<std::mutex> hold(g_QueueLock);
        if (interval <= 0 || m_RescanRoundOn || m_ListedElsewhere || m_ArrivalRun != generation) return;
        m_RescanRoundOn = true;
    }
    auto chain = std::make_shared<WorkerChain>();
    chain->name = "SmsStoreRescan";
    chain->pauseMs = interval;
    chain->step = [this, generation] {
        {
            std::lock_guard<std::mutex> hold(g_QueueLock);
            if (m_ArrivalRun != generation || !m_ArrivalsOn) return ChainStep::Stop;
            if (m_ListedElsewhere) {
                m_RescanRoundOn = false;
                return ChainStep::Stop;
            }
        }
        // Another long operation holds the modem: the next round lists the stores.
        if (!deviceBusy()) RescanStores();
        return ChainStep::Later;
    };
    chain->ended = [](bool) {};
    if (!PostWorkerChain(device, chain, static_cast<int>(adapter_timing::Wait(delayMs).count()))) {
        std::lock_guard<std::mutex> hold(g_QueueLock);
        if (m_ArrivalRun == generation) m_RescanRoundOn = false;
    }
}

std::map<unsigned long, KIV_RAX_SMS_INFO> CSmsFunctor::GetNewSmsMesaage()
{
    std::lock_guard<std::mutex> hold(m_MapLock);
    std::map<unsigned long, KIV_RAX_SMS_INFO> out;
    for (const auto& [key, info] : m_NewMessages) out[info.m_ComplexIndex] = info;
    handOverHeldCopies(false);
    if (m_AllReceived) {
        KVCFG_WriteLog("CSmsFunctor::GetNewSmsMesaage receive all sms");
        m_NewMessages.clear();
        m_AllReceived = false;
    }
    return out;
}

std::map<unsigned int, SMS_SEND_REPORT_INFO> CSmsFunctor::GetNewStatusReport()
{
    std::lock_guard<std::mutex> hold(m_MapLock);
    std::map<unsigned int, SMS_SEND_REPORT_INFO> out;
    out.swap(m_Reports);
    return out;
}

std::map<unsigned long, KIV_RAX_SMS_INFO> CSmsFunctor::GetSmsCollect()
{
    std::lock_guard<std::mutex> hold(m_MapLock);
    handOverHeldCopies(true);
    return m_Collection;
}

void CSmsFunctor::handOverHeldCopies(bool simRead)
{
    ++m_HandOvers;
    for (HeldCopy& copy : m_HeldCopies)
        if (copy.simRead == simRead && copy.handedIn == 0) copy.handedIn = m_HandOvers;
}

unsigned long CSmsFunctor::HandedOverSmsMark(bool simRead)
{
    // The latest hand-over that gave out a copy still held: 0 when none is, so a
    // listener asks the modem for nothing.
    std::lock_guard<std::mutex> hold(m_MapLock);
    unsigned long mark = 0;
    for (const HeldCopy& copy : m_HeldCopies)
        if (copy.simRead == simRead) mark = std::max(mark, copy.handedIn);
    return mark;
}

int CSmsFunctor::DeleteHandedOverSms(bool simRead, unsigned long mark)
{
    std::vector<HeldCopy> due;
    {
        std::lock_guard<std::mutex> hold(m_MapLock);
        const auto isDue = [&](const HeldCopy& copy) {
            return copy.simRead == simRead && copy.handedIn != 0 && copy.handedIn <= mark;
        };
        std::copy_if(m_HeldCopies.begin(), m_HeldCopies.end(), std::back_inserter(due), isDue);
        m_HeldCopies.erase(std::remove_if(m_HeldCopies.begin(), m_HeldCopies.end(), isDue), m_HeldCopies.end());
    }
    // A copy that could not be deleted stays on the modem and is read again at the next
    // start: a message twice, never none.
    int result = KIV_RAX_ERROR_SUCCESS;
    bool stores[2] = {false, false}; // SIM, modem memory
    for (const HeldCopy& copy : due) {
        if (deleteSms(copy.storage, copy.index) != PEM_ERROR_SUCCESS) {
            KVCFG_WriteLog("CSmsFunctor::DeleteHandedOverSms  a stored message's copy stays on the modem");
            result = KIV_RAX_ERROR_SDK_FAILURE;
        }
        stores[copy.storage != 0 ? 1 : 0] = true;
    }
    if (stores[0]) updateStorebility(LOCATION_SIM);
    if (stores[1]) updateStorebility(LOCATION_PC);
    return result;
}

void CSmsFunctor::DisposeCdsSmsReport()
{
    QueuedPdu entry;
    if (!frontPdu(m_NewCdsSmsReportList, entry)) return;
    popPdu(m_NewCdsSmsReportList); // an undecodable report must not block the ones behind it
    DECODED_SMS_CONTENT content;
    if (!decodePdu(entry.pdu.c_str(), content) || !content.m_StatusReport) return;
    const SMS_SEND_REPORT_INFO built = BuildStatusReportInfo({0, 0}, content, true);
    {
        std::lock_guard<std::mutex> hold(m_MapLock);
        m_Reports[++m_ReportSeq] = built;
    }
    raise(KIV_RAX_CALLBACK_DEVICE_SMS_SEND_REPORT);
}

void CSmsFunctor::DisposeNewClass0Sms()
{
    QueuedPdu entry;
    if (!frontPdu(m_NewClass0SmsList, entry)) return;
    popPdu(m_NewClass0SmsList);
    if (qCodecApi.KV_DecodeSmsPdu_Class0 == nullptr) return;
    // Room for a full number and a full 160-character text, each terminated.
    char originator[kNumberSize] = {};
    wchar_t text[kLongText] = {};
    _KV_RAX_DATE_TIME time{};
    if (qCodecApi.KV_DecodeSmsPdu_Class0(
            entry.pdu.c_str(), originator, text, &time) != 0)
        return;
    {
        std::lock_guard<std::mutex> hold(m_LastLock);
        m_Class0.m_Content.assign(text, wcsnlen(text, kLongText - 1));
        m_Class0.m_Number = CharToWstring(originator, kNumberSize - 1);
        m_Class0.m_Time = timeOf(time);
    }
    raise(KIV_RAX_CALLBACK_DEVICE_SMS_CLASS0_DISPOSED);
}

void CSmsFunctor::DisposeCellBroadcast()
{
    QueuedPdu entry;
    if (!frontPdu(m_CellBroadCastList, entry)) return;
    popPdu(m_CellBroadCastList);
    if (qCodecApi.KV_DecodePdu_CellBroadcast == nullptr) return;
    wchar_t text[kLongText] = {};
    if (qCodecApi.KV_DecodePdu_CellBroadcast(entry.pdu.c_str(), text) != 0) return;
    {
        std::lock_guard<std::mutex> hold(m_LastLock);
        m_CellBroadcast.m_Length = static_cast<uint32_t>(entry.length);
        m_CellBroadcast.m_Content.assign(text, wcsnlen(text, kLongText - 1));
    }
    raise(KIV_RAX_CALLBACK_DEVICE_SMS_CELL_BROADCAST_DISPOSED);
}

int CSmsFunctor::GetCellBroadcastInfo(KIV_RAX_CELL_BROADCAST_INFO& info)
{
    std::lock_guard<std::mutex> hold(m_LastLock);
    info = m_CellBroadcast;
    return 0;
}

int CSmsFunctor::GetNewClass0SmsInfo(KIV_RAX_CLASS0_SMS_INFO& info)
{
    std::lock_guard<std::mutex> hold(m_LastLock);
    info = m_Class0;
    return 0;
}

int CSmsFunctor::DeleteSmsMessage(const KIV_RAX_SMS_INFO& info)
{
    const std::vector<uint32_t> indexes = storedIndexes(info);
    if (indexes.empty()) return KIV_RAX_ERROR_SDK_FAILURE;
    const LOCATION_TYPE location = static_cast<LOCATION_TYPE>(info.m_Location);
    for (uint32_t index : indexes) {
        if (deleteSms(info.m_Location, static_cast<s32>(index)) != PEM_ERROR_SUCCESS) {
            updateStorebility(location);
            return KIV_RAX_ERROR_SDK_FAILURE;
        }
    }
    updateStorebility(location);
    return KIV_RAX_ERROR_SUCCESS;
}

// The mark goes with the message's own store: +ZTAG marks a SIM message
// whatever store is chosen, and a message of the device's store is marked by
// reading it, its store chosen and the channel held by the SDK for the read,
// so no store another caller chose meanwhile can take the mark.
int CSmsFunctor::SetSms_Read(const KIV_RAX_SMS_INFO& info)
{
    if (KVCFG_ReadInt("FEATURE_SWITCH", "FEATURE_COMM_DEVICE_TYPE", 0, kSdkConfig) != 0) return 0;
    const SmsIndexInfo parsed = CSmsIndexTools::ParseSmsIndex(info.m_ComplexIndex);
    const bool onSim = static_cast<LOCATION_TYPE>(parsed.m_Location) == LOCATION_SIM;
    if (onSim ? qSdkApi.KV_SetSimSmsState == nullptr : qSdkApi.KV_GetSMS == nullptr)
        return KIV_RAX_ERROR_NOT_SUPPORTED;
    for (uint32_t index : storedIndexes(info)) {
        int rc = PEM_ERROR_SUCCESS;
        if (onSim) {
            rc = qSdkApi.KV_SetSimSmsState(static_cast<s32>(index), 1);
        } else {
            char pdu[KV_SMS_READ_PDU_SIZE + 1] = {};
            s32 status = 0, format = 0, length = KV_SMS_READ_PDU_SIZE;
            rc = qSdkApi.KV_GetSMS(KV_SMS_LOCATION_DEVICE, static_cast<s32>(index), &status, &format, &length, pdu);
        }
        if (rc != PEM_ERROR_SUCCESS) return KIV_RAX_ERROR_SDK_FAILURE;
    }
    return KIV_RAX_ERROR_SUCCESS;
}

int CSmsFunctor::SendUnreadSmsStateNotification(int state)
{
    if (state > 1) return KIV_RAX_ERROR_EMPTY_INPUT;
    if (qSdkApi.KV_SendUnreadSmsStateNotification == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    return SdkSlot<s32 (*)(s32)>(qSdkApi.KV_SendUnreadSmsStateNotification)(state) == PEM_ERROR_SUCCESS
               ? 0
               : KIV_RAX_ERROR_SDK_FAILURE;
}

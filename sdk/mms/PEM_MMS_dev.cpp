// The MMS build's exported C functions: push parsing, download, sending and
// notification responses, the transport's helpers and tables, and the
// composer and presentation functions a host calls. The download, the send,
// the notification response and the changes of the current send request are
// serialised by the operation lock; push parsing touches none of their state
// and has a lock of its own (its reassembly), so a notice is read at once
// while a long download runs. Every call has a budget (see MmsDeadline.h): it
// waits for its lock no longer than that, and once it holds the lock ends its
// network work within it, so an operation stuck on a hostile centre holds up
// the next one at most until its own deadline.
#include <chrono>
#include <condition_variable>
#include <cwchar>
#include <mutex>

#include "mms/MMS_Interface.h"
#include "mms/MMS_Parser.h"
#include "mms/MMS_PushHandle.h"
#include "mms/MMS_Recv.h"
#include "mms/MMS_SendC.h"
#include "mms/MmsCharset.h"
#include "mms/MmsComposer.h"
#include "mms/MmsDeadline.h"
#include "mms/MmsLog.h"
#include "pem/PemMms.h"

namespace {

// A lock taken with a deadline: a flag under a mutex, waited for on a
// condition variable. (A timed mutex would do the same, but the thread
// checker does not see a timed lock taken and reports its unlock.)
class DeadlineLock {
public:
    bool lockWithin(int64_t budgetMs)
    {
        std::unique_lock l(mutex_);
        if (!freed_.wait_for(l, std::chrono::milliseconds(budgetMs), [&] { return !held_; }))
            return false;
        held_ = true;
        return true;
    }
    void unlock()
    {
        {
            std::lock_guard l(mutex_);
            held_ = false;
        }
        freed_.notify_one();
    }

private:
    std::mutex mutex_;
    std::condition_variable freed_;
    bool held_ = false;
};

DeadlineLock gOperation; // download, send, notification response, send request
DeadlineLock gPush;      // the push reassembly

// A lock of the two above held for a scope, when it came within budgetMs.
class Held {
public:
    Held(DeadlineLock& lock, int64_t budgetMs) : lock_(lock), held_(lock.lockWithin(budgetMs)) {}
    ~Held()
    {
        if (held_)
            lock_.unlock();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    bool held() const { return held_; }

private:
    DeadlineLock& lock_;
    bool held_;
};

// The proxy of the settings last given to a download or a send, for the
// notification responses, which get none of their own.
pem::mms::WapProxy gLastProxy;

} // namespace

extern "C" {

const int32_t MmsRecvMaxsizeMap[6] = {51200, 102400, 153600, 204800, 256000, 307200};
const int32_t MmsRecvAnonymous[3] = {0, 1, 2};
const int32_t MmsAllowDeliverRPMap[2] = {1, 0};

int32_t KV_MMS_PushParse(char* fileName, MMSPushInfo* pushInfo, int32_t* kind)
{
    Held lock(gPush, pem::mms::exchangeBudgetMs(0));
    if (!lock.held())
        return 1;
    int decodedKind = 0;
    const int result = pem::mms::PushFileParse(fileName, pushInfo, &decodedKind);
    if (result == pem::mms::kPushParsed && kind)
        *kind = decodedKind;
    return result == pem::mms::kPushParsed ? 0 : 1;
}

int32_t KV_MMS_DownloadMms(const MMSSetting* settings, const MMSPushInfo* pushInfo, const char* fileName,
                           char* subject)
{
    // The download's budget, then the acknowledgement's, and the pause
    // between them.
    const uint32_t size = pushInfo ? pushInfo->messageSize : 0;
    const int64_t budget = pem::mms::exchangeBudgetMs(size) + pem::mms::exchangeBudgetMs(0) + pem::mms::mmsSecondMs();
    Held lock(gOperation, budget);
    if (!lock.held()) {
        pem::mms::setRecvError(pem::mms::kRecvErrBusy);
        pem::mms::KVLOG("MMS_Recv.log", 2, " MMS_DownloadMms: another MMS operation held on past the deadline");
        return 1;
    }
    gLastProxy = pem::mms::proxyOf(settings);
    const int result = pem::mms::MMS_HandlePushNotice(settings, pushInfo, fileName, pem::mms::Deadline(budget));
    if (result != 1)
        return 1;
    const wchar_t* wide = pem::mms::lastSubject();
    const std::wstring_view text = wide ? wide : L"";
    pem::mms::KVLOG("MMS_Recv.log", 2, "  MMS_DownloadMms  length= %zu", text.size());
    if (subject) {
        const auto utf8 = text.empty() ? std::optional<std::string>("") : pem::mms::UnicodeToUtf8(text);
        pem::mms::copySubject(utf8.value_or(""), subject, PEM_MMS_SUBJECT_SIZE);
    }
    return 0;
}

int32_t KV_MMS_SendMms(MmsSendRequest* request, MMSSetting* settings)
{
    const int32_t length = request ? request->bodyLength : 0;
    const int64_t budget = pem::mms::exchangeBudgetMs(length > 0 ? static_cast<uint64_t>(length) : 0);
    Held lock(gOperation, budget);
    if (!lock.held())
        return 1;
    gLastProxy = pem::mms::proxyOf(settings);
    return pem::mms::MMS_SendC_SendMms(request, settings, pem::mms::Deadline(budget)) == pem::mms::kSendAccepted ? 0 : 1;
}

int32_t KV_MMS_SendNotifyRecvOK(const char* transactionId, const char* mmscUrl)
{
    const int64_t budget = pem::mms::exchangeBudgetMs(0);
    Held lock(gOperation, budget);
    if (!lock.held())
        return 1;
    return pem::mms::UA_SendNotifyRecvOK(transactionId, mmscUrl, gLastProxy, pem::mms::Deadline(budget)) ==
                   pem::mms::WapSession::Failure::None
               ? 0
               : 1;
}

// The current send request is changed only between operations; a caller
// that cannot have it within the budget gets 1 and nothing is changed.
int32_t MMS_SendC_Inipara(void)
{
    Held lock(gOperation, pem::mms::exchangeBudgetMs(0));
    return lock.held() ? pem::mms::MMS_SendC_Inipara() : 1;
}

int32_t MMS_SendC_Freepara(void)
{
    Held lock(gOperation, pem::mms::exchangeBudgetMs(0));
    return lock.held() ? pem::mms::MMS_SendC_Freepara() : 1;
}

int32_t MMS_Recv_LoadDLL_OrgFun(void)
{
    pem::mms::WapcoreBinding wap(pem::mms::kDownloadFns);
    return wap.ok() ? 0 : 1;
}

const wchar_t* GetSubject(void)
{
    return pem::mms::lastSubject();
}

PEM_EXPORT int32_t fnCPS_NewMms(void)
{
    return pem::mms::fnCPS_NewMms();
}

PEM_EXPORT void fnCPS_GoToOneSlide(int32_t index)
{
    pem::mms::fnCPS_GoToOneSlide(index);
}

PEM_EXPORT uint8_t* fnCPS_GetMmsContentPdu(int32_t* length)
{
    return pem::mms::fnCPS_GetMmsContentPdu(length);
}

PEM_EXPORT void fnCPS_Quit(void)
{
    pem::mms::fnCPS_Quit();
}

PEM_EXPORT int32_t fnPAR_SmilParserEntry(const uint8_t* body, int32_t length)
{
    return pem::mms::fnPAR_SmilParserEntry(body, length);
}

PEM_EXPORT void fnPAR_SmilFree(void)
{
    pem::mms::fnPAR_SmilFree();
}

PEM_EXPORT const tSMIL_ViewStruct* fnPAR_GetSmilView(void)
{
    return &pem::mms::smilView();
}

} // extern "C"

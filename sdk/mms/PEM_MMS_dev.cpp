// The MMS build's exported C functions: push parsing, download, sending and
// notification responses, the transport's helpers and tables, and the
// composer and presentation functions a host calls. The four operations and
// the changes of the current send request are serialised by one lock of the
// process.
#include <cwchar>
#include <mutex>

#include "mms/MMS_Interface.h"
#include "mms/MMS_Parser.h"
#include "mms/MMS_PushHandle.h"
#include "mms/MMS_Recv.h"
#include "mms/MMS_SendC.h"
#include "mms/MmsCharset.h"
#include "mms/MmsComposer.h"
#include "mms/MmsLog.h"
#include "pem/PemMms.h"

namespace {

std::mutex gOperation;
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
    std::lock_guard lock(gOperation);
    int decodedKind = 0;
    const int result = pem::mms::PushFileParse(fileName, pushInfo, &decodedKind);
    if (result == pem::mms::kPushParsed && kind)
        *kind = decodedKind;
    return result == pem::mms::kPushParsed ? 0 : 1;
}

int32_t KV_MMS_DownloadMms(const MMSSetting* settings, const MMSPushInfo* pushInfo, const char* fileName,
                           char* subject)
{
    std::lock_guard lock(gOperation);
    gLastProxy = pem::mms::proxyOf(settings);
    const int result = pem::mms::MMS_HandlePushNotice(settings, pushInfo, fileName);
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
    std::lock_guard lock(gOperation);
    gLastProxy = pem::mms::proxyOf(settings);
    return pem::mms::MMS_SendC_SendMms(request, settings) == pem::mms::kSendAccepted ? 0 : 1;
}

int32_t KV_MMS_SendNotifyRecvOK(const char* transactionId, const char* mmscUrl)
{
    std::lock_guard lock(gOperation);
    return pem::mms::UA_SendNotifyRecvOK(transactionId, mmscUrl, gLastProxy) ? 0 : 1;
}

int32_t MMS_SendC_Inipara(void)
{
    std::lock_guard lock(gOperation);
    return pem::mms::MMS_SendC_Inipara();
}

int32_t MMS_SendC_Freepara(void)
{
    std::lock_guard lock(gOperation);
    return pem::mms::MMS_SendC_Freepara();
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

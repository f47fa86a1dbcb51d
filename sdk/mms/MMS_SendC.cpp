// Sending one MMS. The request always goes out without reports, Cc, Bcc or
// times, with the sender shown; after the send its transaction id is a copy
// the record owns.
#include "mms/MMS_SendC.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "mms/MMS_Interface.h"
#include "mms/MMS_Push.h"
#include "mms/MmsLog.h"

extern "C" {
// Sends one MMS over a WAP session and keeps the state of the latest attempt. MMS_SendC_SendMms
// stores the request and settings in file-level pointers, which the send itself, the getters and
// MMS_SendC_Freepara then read. The send keeps a fixed order: bind the WAP library, stamp a new
// transaction id, apply the send policy, encode the PDU, post it, check the confirmation. A
// refusal at one step returns at once, and gLastFailure keeps the reason. All of this is shared
// state without a lock, so sends must run one at a time.
char cTransactionID[128] = {};
}

namespace pem::mms {
namespace {

constexpr const char* kSendLog = "MMS_SendC.log";
constexpr int kSendIdleWaitMs = 2000;
constexpr size_t kAnswerCap = 2048;

// 70 bytes in a 32-bit build: seven texts, 30 octets, two texts, 4 octets.
static_assert(sizeof(MMSSetting) == 70 + 9 * (sizeof(void*) - 4));

// MMS_SendC_Inipara allocates these two, and MMS_SendC_SendMms replaces them with the caller's
// pointers. MMS_SendC_Freepara releases whatever they hold at that moment, so both must then be
// heap records.
MmsSendRequest* gRequest = nullptr;
MMSSetting* gSettings = nullptr;

const char* textOr(const char* text)
{
    return text ? text : "";
}

// The fields this build always sends, whatever the host set.
void applySendPolicy(MmsSendRequest& request)
{
    request.deliveryReport = 0;
    request.readReport = 0;
    request.senderVisible = 1;
    // The null after each free matters: the record is encoded next and released later, and a
    // second send with the same request must not free the lists twice.
    std::free(request.cc);
    request.cc = nullptr;
    std::free(request.bcc);
    request.bcc = nullptr;
    request.expiry = 0;
    request.deliveryTime = 0;
    request.deliveryTimeRelative = 1;
}

WapSession::Failure gLastFailure = WapSession::Failure::None;

int MMS_SendC_MMSSendOneMMS(const Deadline& deadline)
{
    KVLOG(kSendLog, 2, "LoadLibrary(Wapcore.so ) start");
    WapcoreBinding wap(kSendFns);
    // A library that does not load and one that lacks an entry point are logged apart, but both
    // return kSendNoStack. This comes before the null check, so without the library even a missing
    // request gives -1.
    if (!wap.loaded()) {
        KVLOG(kSendLog, 2, "LoadLibrary( dll_stack.dll ) fail");
        return kSendNoStack;
    }
    if (!wap.ok()) {
        KVLOG(kSendLog, 2, "LoadLibrary( dll_stack.dll ) fail: an entry point is missing");
        return kSendNoStack;
    }
    KVLOG(kSendLog, 2, "LoadLibrary( dll_stack.dll ) ok");
    KVLOG(kSendLog, 2, "LoadLibrary( dll_stack.dll ) finish");
    if (!gRequest || !gSettings)
        return kSendRefused;
    KVLOG(kSendLog, 2, "MMSC =  p_MMSSetting->sMMSCenter");
    KVLOG(kSendLog, 2, "%s", textOr(gSettings->sMMSCenter));
    KVLOG(kSendLog, 2, "MMSC =  p_MMSSetting->sWAPAddress");
    KVLOG(kSendLog, 2, "%s", textOr(gSettings->sWAPAddress));
    KVLOG(kSendLog, 2, "MMSC =  p_MMSSetting->sWAPPort ");
    KVLOG(kSendLog, 2, "%s", textOr(gSettings->sWAPPort));

    KVLOG(kSendLog, 2, "get transcantionid start");
    mmiMmsGetTransationID(cTransactionID, sizeof cTransactionID);
    // The copy is made before the old id is freed, so when memory runs out the request keeps its
    // earlier id.
    char* id = copyText(cTransactionID);
    if (!id)
        return kSendRefused;
    std::free(gRequest->transactionId);
    gRequest->transactionId = id;
    KVLOG(kSendLog, 2, "get transcantionid ok");

    KVLOG(kSendLog, 2, "start make pdu");
    // Has to come before the PDU is built, because the encoder is handed this same record.
    applySendPolicy(*gRequest);
    WapSession session(wap);
    if (!session.ready())
        return kSendRefused;
    KVLOG(kSendLog, 2, "start make pdu");
    session.writeHandsetHeaders();
    KVLOG(kSendLog, 2, "%s", kUserAgent);
    KVLOG(kSendLog, 2, "reg UA User-Agent");
    KVLOG(kSendLog, 2, "reg UA Profile");
    KVLOG(kSendLog, 2, "%s", kUserAgentProfile);
    int32_t length = 0;
    uint8_t* pdu = fnMMS_MakeSendMessagePdu(gRequest, &length);
    if (!pdu) {
        KVLOG(kSendLog, 2, "make pdu fail");
        return kSendRefused;
    }
    KVLOG(kSendLog, 2, "make pdu ok");
    session.setProxy(proxyOf(gSettings));
    const WapSession::Answer answer =
        session.post(textOr(gSettings->sMMSCenter), pdu, length, kAnswerCap, kSendIdleWaitMs, deadline);
    // Released before the answer is looked at, so no return below has to do it.
    std::free(pdu);
    // Until this line the value is still the NotOpened set by MMS_SendC_SendMms, which is what an
    // earlier return leaves behind.
    gLastFailure = answer.failure;
    if (!answer.opened)
        return kSendRefused;
    KVLOG(kSendLog, 2, "open Socket success");
    KVLOG(kSendLog, 2, "start send mms return k: %d %d: %s", answer.last, answer.status, failureText(answer.failure));
    if (!answer.accepted())
        return kSendRefused;
    // An accepted exchange can still carry a refusal in its body. A code other than 0 turns the
    // recorded failure into Status, in place of what the session reported.
    const int code = fnMMS_RecvSendConfData(answer.body.data(), static_cast<int32_t>(answer.body.size()));
    if (code != 0) {
        gLastFailure = WapSession::Failure::Status;
        KVLOG(kSendLog, 2, "server return fail ret: %d", code);
        return kSendRefused;
    }
    return kSendAccepted;
}

} // namespace

int MMS_SendC_SendMms(MmsSendRequest* request, MMSSetting* settings, const Deadline& deadline)
{
    gRequest = request;
    gSettings = settings;
    gLastFailure = WapSession::Failure::NotOpened;
    return MMS_SendC_MMSSendOneMMS(deadline);
}

WapSession::Failure lastSendFailure()
{
    return gLastFailure;
}

MmsSendRequest* currentRequest()
{
    return gRequest;
}

MMSSetting* currentSettings()
{
    return gSettings;
}

// The result is 0 on every path, so a failed allocation shows in the log and as a null from
// currentRequest or currentSettings. calloc leaves the text pointers null, which lets
// MMS_SendC_Freepara release settings that were never filled.
int MMS_SendC_Inipara()
{
    KVLOG(kSendLog, 2, "Inipara start");
    gRequest = static_cast<MmsSendRequest*>(fnMMS_AllocMessageMem(MMS_KIND_SEND_REQUEST));
    if (!gRequest) {
        KVLOG(kSendLog, 2, "Init p_request fail");
        return 0;
    }
    KVLOG(kSendLog, 2, "Init p_request success");
    KVLOG(kSendLog, 2, "Init p_MMSSetting start");
    gSettings = static_cast<MMSSetting*>(std::calloc(1, sizeof(MMSSetting)));
    KVLOG(kSendLog, 2, gSettings ? "Init p_MMSSetting success" : "Init p_MMSSetting fail");
    return 0;
}

int MMS_SendC_Freepara()
{
    KVLOG(kSendLog, 2, "free p_request start");
    if (gRequest) {
        if (gRequest->transactionId)
            KVLOG(kSendLog, 2, "free p_request->Transaction_Id ok");
        fnMMS_FreeMessageMem(gRequest, MMS_KIND_SEND_REQUEST);
        gRequest = nullptr;
    }
    KVLOG(kSendLog, 2, "free p_request ok");
    KVLOG(kSendLog, 2, "free p_MMSSetting start");
    if (gSettings) {
        // The record is packed: its pointer arrays are copied out, not indexed in place.
        char* texts[9] = {gSettings->sMMSCenter, gSettings->sWAPAddress, gSettings->sWAPPort};
        // Slots 0 to 2 hold the named texts, 3 to 6 come from hostTexts, 7 and 8 from hostTexts2.
        // In a 32-bit build seven texts and 30 octets put the last two at offset 58, which is not
        // a multiple of 4, hence memcpy.
        std::memcpy(texts + 3, reinterpret_cast<const char*>(gSettings) + offsetof(MMSSetting, hostTexts),
                    sizeof gSettings->hostTexts);
        std::memcpy(texts + 7, reinterpret_cast<const char*>(gSettings) + offsetof(MMSSetting, hostTexts2),
                    sizeof gSettings->hostTexts2);
        for (char* text : texts)
            std::free(text);
        std::free(gSettings);
        gSettings = nullptr;
    }
    KVLOG(kSendLog, 2, "free p_request ok");
    return 0;
}

} // namespace pem::mms

// Download of a notified MMS and the PDUs that answer a notification. The
// answers go through the download's WAP proxy: most MMS centres can be
// reached only through it. Every step runs against the operation's
// deadline, and every failure leaves its reason as the error code.
#include "mms/MMS_Recv.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "mms/MMS_Interface.h"
#include "mms/MMS_Push.h"
#include "mms/MmsLog.h"
#include "mms/MmsDeadline.h"
#include "mms/MmsWait.h"

namespace pem::mms {
namespace {

constexpr const char* kRecvLog = "MMS_Recv.log";
constexpr int kRecvIdleWaitMs = 500;
constexpr int kAckIdleWaitMs = 300;
constexpr size_t kAckAnswerCap = 1000;

// The download context: one download at a time.
struct RecvContext {
    uint8_t error = 0;
    SCStackHttpCtx* http = nullptr;
    uint8_t flag = 0;
    int32_t value = 0;
    int32_t size = 0;
    int32_t received = 0;
    std::unique_ptr<uint8_t[]> buffer; // size octets, filled up to received
    bool stackUp = false;
    std::string url;
};

RecvContext gRecv;
bool gBusy = false;
uint8_t gLastError = 0;
WapSession::Failure gLastAck = WapSession::Failure::NotOpened;
std::optional<std::wstring> gSubject;

// What a receive loop ends with: the PDU as received, in the buffer it was
// received into.
struct Received {
    bool ok = false;
    std::unique_ptr<uint8_t[]> pdu;
    size_t size = 0;
};

void failWith(uint8_t error)
{
    gRecv.error = error;
    gLastError = error;
}

// Polls the GET to its end: again at once while octets arrive, after a pause
// when none came; gives up when the deadline passes.
Received Timer_MmsRecvTimer(WapcoreBinding& wap, const Deadline& deadline)
{
    Received result;
    int32_t n = -2;
    for (;;) {
        if (deadline.passed()) {
            KVLOG(kRecvLog, 2, " recieve mms failed: no whole answer before the deadline");
            failWith(kRecvErrDeadline);
            return result;
        }
        KVLOG(kRecvLog, 2, " Timer_MmsRecvTimer, g_tMmsRecvContext.iMMSize = %d", gRecv.size);
        const int32_t room = gRecv.size - gRecv.received;
        if (room > 0) {
            n = wap.read(gRecv.http, reinterpret_cast<char*>(gRecv.buffer.get()) + gRecv.received, room);
        } else {
            char probe[1];
            n = wap.read(gRecv.http, probe, 1);
            if (n > 0) { // more than the buffer holds
                KVLOG(kRecvLog, 2, " recieve mms failed: larger than allowed");
                failWith(kRecvErrBuffer);
                return result;
            }
        }
        KVLOG(kRecvLog, 2, " Timer_MmsRecvTimer,total size of recieved mms is: nGetBytes = %d", n);
        const int32_t status = gRecv.http->retValue;
        const int32_t announced = gRecv.http->retCtxLen;
        if (status >= 400) {
            KVLOG(kRecvLog, 2, " recieve mms failed ");
            failWith(kRecvErrReceive);
            return result;
        }
        if (announced > 0 && gRecv.received >= announced && n < 0)
            break;
        if (n == -2) {
            KVLOG(kRecvLog, 2, " nGetBytes == -2, waiting to recieve ");
            mmsWaitWithin(kRecvIdleWaitMs, deadline);
            continue;
        }
        if (n > 0) {
            gRecv.received += n;
            KVLOG(kRecvLog, 2, " nGetBytes > 0, recieve parts of mms:g_tMmsRecvContext.iMMLen = %d", gRecv.received);
            if (announced > static_cast<int32_t>(kMaxDownloadSize)) {
                KVLOG(kRecvLog, 2, " recieve mms failed: larger than allowed");
                failWith(kRecvErrBuffer);
                return result;
            }
            continue;
        }
        if (n == -1) {
            const bool https = gRecv.http->state == SC_HTTP_ERR_HTTPS;
            KVLOG(kRecvLog, 2, " nGetBytes == -1, recieve failed%s", https ? ": https is not supported" : "");
            failWith(https ? kRecvErrHttps : kRecvErrReceive);
            return result;
        }
        break; // 0: the end
    }
    KVLOG(kRecvLog, 2, " nGetBytes == 0, recieve success ");
    const int32_t status = gRecv.http->retValue;
    if (status < 200 || status > 299 || gRecv.received < gRecv.http->retCtxLen) {
        KVLOG(kRecvLog, 2, " recieve mms failed ");
        failWith(kRecvErrReceive);
        return result;
    }
    result.pdu = std::move(gRecv.buffer);
    result.size = static_cast<size_t>(gRecv.received);
    result.ok = true;
    return result;
}

bool MMS_RecvWapStackInit(WapcoreBinding& wap, WapSession& session, const MMSSetting* settings)
{
    if (!session.ready()) {
        failWith(kRecvErrStack);
        return false;
    }
    session.setProxy(proxyOf(settings));
    session.askKeepAlive();
    gRecv.stackUp = true;
    gRecv.http = wap.openGet(gRecv.url.c_str());
    if (!gRecv.http) {
        failWith(kRecvErrContext);
        return false;
    }
    // Not cleared first: only what is received is ever read.
    gRecv.buffer.reset(new (std::nothrow) uint8_t[static_cast<size_t>(gRecv.size) + 1]);
    if (!gRecv.buffer) {
        failWith(kRecvErrBuffer);
        return false;
    }
    gRecv.received = 0;
    return true;
}

// Writes the whole PDU to the host's file, made readable by its owner only (it
// holds a person's message); a file that cannot be written whole is removed. A file that is already there is written over and then
// cut to the PDU's length, which spares emptying it first (freeing its
// blocks only to take them again).
bool writeFile(const char* fileName, const uint8_t* pdu, size_t size)
{
    const int fd = ::open(fileName, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        KVLOG(kRecvLog, 2, " open file failed");
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    size_t written = 0;
    while (ok && written < size) {
        const ssize_t n = ::write(fd, pdu + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        written += ok ? static_cast<size_t>(n) : 0;
    }
    if (ok && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > size)
        ok = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    ok = ::close(fd) == 0 && ok;
    KVLOG(kRecvLog, 2, " Written to the file Lenth nWriteByte =%zu", written);
    if (!ok) {
        std::remove(fileName);
        return false;
    }
    return true;
}

int MMS_BeginRecv(WapcoreBinding& wap, WapSession& session, uint32_t size, const char* url,
                  const MMSSetting* settings, const char* fileName, const Deadline& deadline)
{
    KVLOG(kRecvLog, 2, " MMS_BeginRecv mms configuration");
    if (const int rc = MMS_SRecvContextConfig(size, url, 1, 0); rc != MMS_RECV_REQ_OK) {
        gLastError = rc == MMS_RECV_BUSY ? kRecvErrBusy : kRecvErrContext;
        return 0;
    }
    KVLOG(kRecvLog, 2, "  mms configuration recieve success");
    Received received;
    if (MMS_RecvWapStackInit(wap, session, settings)) {
        KVLOG(kRecvLog, 2, "  mms wap protocal init recieve success");
        received = Timer_MmsRecvTimer(wap, deadline);
    }
    if (gRecv.http)
        wap.freeCtx(gRecv.http);
    MMS_RecvWapStackRelease();
    if (!received.ok)
        return 0;
    // The headers are read where the PDU lies; the body is not copied.
    MmsRetrieveConf* conf = parseRetrieveConfHeaders(received.pdu.get(), static_cast<int32_t>(received.size));
    if (!conf || conf->bodyLength < 1) {
        KVLOG(kRecvLog, 2, " recieve mms failed: not a retrieve confirmation");
        failWith(kRecvErrContent);
        fnMMS_FreeMessageMem(conf, MMS_KIND_RETRIEVE_CONF);
        return 0;
    }
    // The subject is the Subject header's; a message without one has none.
    gSubject = std::wstring(conf->subject ? conf->subject : L"");
    fnMMS_FreeMessageMem(conf, MMS_KIND_RETRIEVE_CONF);
    if (!writeFile(fileName, received.pdu.get(), received.size)) {
        failWith(kRecvErrFile);
        return 0;
    }
    KVLOG(kRecvLog, 2, "  recieve success ");
    return 1;
}

enum class AnswerKind { Acknowledge, NotifyResp };

// Posts the answer PDU through a session already open (the download's, so
// that the connection its answer left open can carry it).
WapSession::Failure postAnswerIn(WapSession& session, AnswerKind kind, const char* transactionId,
                                 const char* mmscUrl, const WapProxy& proxy, const Deadline& deadline)
{
    const char* name = kind == AnswerKind::Acknowledge ? "UA_SendAckRecvOK" : "UA_SendNotifyRecvOK";
    KVLOG(kRecvLog, 2, "  %s  m_tMsgTID= %s", name, transactionId ? transactionId : "");
    KVLOG(kRecvLog, 2, "  %s  mmsc=%s", name, mmscUrl ? mmscUrl : "");
    if (!mmscUrl)
        return WapSession::Failure::NotOpened;
    session.writeHandsetHeaders();
    session.setProxy(proxy);
    KVLOG(kRecvLog, 2, "  %s  Packaging", name);
    int32_t length = 0;
    uint8_t* pdu = kind == AnswerKind::Acknowledge ? fnMMS_MakeAcknowledgePdu(transactionId, 0, &length)
                                                   : fnMMS_MakeNotifyRespPdu(transactionId, 0, 0x83, &length);
    if (!pdu)
        return WapSession::Failure::NotOpened;
    const WapSession::Answer answer = session.post(mmscUrl, pdu, length, kAckAnswerCap, kAckIdleWaitMs, deadline);
    std::free(pdu);
    if (answer.opened)
        KVLOG(kRecvLog, 2, "  %s  open Socket", name);
    KVLOG(kRecvLog, 2, "  %s  ackReadLen = %d, status %d: %s", name, answer.last, answer.status,
          failureText(answer.failure));
    return answer.failure;
}

// Posts the answer PDU in an operation of its own: Wapcore.so loaded for it.
WapSession::Failure postAnswer(AnswerKind kind, const char* transactionId, const char* mmscUrl,
                               const WapProxy& proxy, const Deadline& deadline)
{
    WapcoreBinding wap(kPostFns);
    if (!wap.ok() || !mmscUrl)
        return WapSession::Failure::NotOpened;
    WapSession session(wap);
    return postAnswerIn(session, kind, transactionId, mmscUrl, proxy, deadline);
}

} // namespace

int MMS_SRecvContextConfig(uint32_t size, const char* url, uint8_t flag, int32_t value)
{
    if (gBusy) {
        KVLOG(kRecvLog, 2, "mmiMmsRecv\xA3\xBA" "mms_recv_proc is busy,please wait for a while!");
        return MMS_RECV_BUSY;
    }
    gRecv = RecvContext{};
    const size_t length = url ? std::strlen(url) : 0;
    if (!url || length > kMaxUrlLength) {
        KVLOG(kRecvLog, 2, "mms ulr len overflow! :=%zu", length);
        return MMS_RECV_URL_TOO_LONG;
    }
    (void)size;
    gRecv.url = url;
    gRecv.size = kRecvBufferSize;
    gRecv.flag = flag;
    gRecv.value = value;
    KVLOG(kRecvLog, 2, "mms download config right ,return  MMS_RECV_REQ_OK");
    gBusy = true;
    gLastError = 0;
    return MMS_RECV_REQ_OK;
}

void MMS_RecvWapStackRelease()
{
    gRecv.buffer.reset();
    gRecv.http = nullptr;
    gRecv.stackUp = false;
    gRecv.size = 0;
    gBusy = false;
}

uint8_t lastRecvError()
{
    return gLastError;
}

void setRecvError(uint8_t error)
{
    gLastError = error;
}

int MMS_HandlePushNotice(const MMSSetting* settings, const MMSPushInfo* info, const char* fileName,
                         const Deadline& deadline)
{
    gLastError = 0;
    gLastAck = WapSession::Failure::NotOpened;
    if (!info || !fileName)
        return 0;
    if (info->messageSize > kMaxDownloadSize) {
        KVLOG(kRecvLog, 2, "Reject MMS for size overflow! size_received:=%u, size_allowed:=%u",
              static_cast<unsigned>(info->messageSize), static_cast<unsigned>(kMaxDownloadSize));
        gLastError = kRecvErrBuffer;
        return 0;
    }
    KVLOG(kRecvLog, 2, "mms download  TForm_MmsRecv::MMS_HandlePushNotice");
    const char* transactionId = info->transactionId ? info->transactionId : "";
    if (std::strlen(transactionId) > kMaxTransactionIdLength || !info->contentLocation)
        return 0;
    KVLOG(kRecvLog, 2, "mms in  wapcore.so");
    WapcoreBinding wap(kDownloadFns);
    if (!wap.ok())
        return 0;
    KVLOG(kRecvLog, 2, "load Wapcore.dll  success, start recieve mms");
    // The download has its size's budget; the acknowledgement what is left.
    // Both go through one session of the stack, so the acknowledgement can
    // take the connection the download's answer left open.
    const Deadline downloadBy = deadline.within(exchangeBudgetMs(info->messageSize));
    WapSession session(wap);
    const int result =
        MMS_BeginRecv(wap, session, info->messageSize, info->contentLocation, settings, fileName, downloadBy);
    KVLOG(kRecvLog, 2, " recieve mms over, iResult = %d ", result);
    if (result == 1) {
        mmsWaitWithin(1000, deadline);
        const char* centre = settings && settings->sMMSCenter ? settings->sMMSCenter : nullptr;
        KVLOG(kRecvLog, 2, " begin send ACK: NoticeInd->Transaction_Id = %s, mmsSettingPara->sMMSCenter =%s",
              transactionId, centre ? centre : "");
        // The message is stored whatever the centre says; a refused
        // acknowledgement is kept as the download's reason all the same.
        gLastAck = session.ready()
                       ? postAnswerIn(session, AnswerKind::Acknowledge, transactionId, centre, proxyOf(settings), deadline)
                       : WapSession::Failure::NotOpened;
        KVLOG(kRecvLog, 2, " Free dll ----- receive MMS function send ACK");
        if (gLastAck != WapSession::Failure::None)
            gLastError = gLastAck == WapSession::Failure::Deadline ? kRecvErrDeadline : kRecvErrAck;
    }
    KVLOG(kRecvLog, 2, " recieve mms over, iResult = %d ", result);
    return result;
}

const wchar_t* lastSubject()
{
    return gSubject ? gSubject->c_str() : nullptr;
}

WapSession::Failure UA_SendAckRecvOK(const char* transactionId, const char* mmscUrl, const WapProxy& proxy,
                                     const Deadline& deadline)
{
    return postAnswer(AnswerKind::Acknowledge, transactionId, mmscUrl, proxy, deadline);
}

WapSession::Failure UA_SendNotifyRecvOK(const char* transactionId, const char* mmscUrl, const WapProxy& proxy,
                                        const Deadline& deadline)
{
    return postAnswer(AnswerKind::NotifyResp, transactionId, mmscUrl, proxy, deadline);
}

WapSession::Failure lastAcknowledgement()
{
    return gLastAck;
}

void copySubject(const std::string& utf8, char* out, size_t size)
{
    if (!out || size == 0)
        return;
    size_t n = std::min(utf8.size(), size - 1);
    // Back off to the start of a character when the cut falls inside one.
    if (n < utf8.size())
        while (n > 0 && (static_cast<uint8_t>(utf8[n]) & 0xC0) == 0x80)
            --n;
    std::memcpy(out, utf8.data(), n);
    out[n] = '\0';
}

} // namespace pem::mms

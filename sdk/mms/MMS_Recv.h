#pragma once
// Download of a notified MMS through the WAP proxy into the host's file, its
// acknowledgement, and the notification response that defers a message.
#include <cstddef>
#include <cstdint>
#include <string>

#include "mms/MmsWapSession.h"
#include "pem/PemMms.h"

namespace pem::mms {

// The largest message downloaded, and the receive buffer (a little more, so
// an overlong answer is seen as such).
inline constexpr uint32_t kMaxDownloadSize = 307200;
inline constexpr int32_t kRecvBufferSize = 309200;
// Longest content location (without its terminator) and transaction id.
inline constexpr size_t kMaxUrlLength = 254;
inline constexpr size_t kMaxTransactionIdLength = 127;

// Results of the download's configuration.
inline constexpr int MMS_RECV_REQ_OK = 27;
inline constexpr int MMS_RECV_BUSY = 28;
inline constexpr int MMS_RECV_URL_TOO_LONG = 29;

// Error codes of the download context: the stage that failed.
inline constexpr uint8_t kRecvErrStack = 13;
inline constexpr uint8_t kRecvErrContext = 15;
inline constexpr uint8_t kRecvErrBuffer = 18;   // larger than allowed
inline constexpr uint8_t kRecvErrReceive = 19;  // the transfer failed or the centre refused
inline constexpr uint8_t kRecvErrDeadline = 20; // no whole answer before the deadline
inline constexpr uint8_t kRecvErrHttps = 21;    // an https:// location: refused, nothing sent
inline constexpr uint8_t kRecvErrContent = 22;  // the answer is not a retrieve confirmation
inline constexpr uint8_t kRecvErrFile = 23;     // the host's file cannot be written
inline constexpr uint8_t kRecvErrAck = 24;      // stored, but the centre refused the acknowledgement
inline constexpr uint8_t kRecvErrBusy = 25;     // another operation held the MMS lock past the deadline

// Claims the download context for url; 27, 28 while a download holds it, 29
// for a URL of 255 characters or more. MMS_RecvWapStackRelease frees it.
int MMS_SRecvContextConfig(uint32_t size, const char* url, uint8_t flag, int32_t value);
void MMS_RecvWapStackRelease();
// The error code the last download left (0 none).
uint8_t lastRecvError();
// Sets it (for a download that never began).
void setRecvError(uint8_t error);

// Downloads the MMS info announces into fileName and acknowledges it
// through proxy, all before the deadline; 1 downloaded, 0 not (the reason in
// lastRecvError). The subject is kept (GetSubject).
int MMS_HandlePushNotice(const MMSSetting* settings, const MMSPushInfo* info, const char* fileName,
                         const Deadline& deadline);
// The subject of the last download, or none.
const wchar_t* lastSubject();

// Posts an m-acknowledge-ind or an m-notifyresp-ind (deferred) for the
// transaction through proxy before the deadline; None when the centre
// answered 2xx, else why not.
WapSession::Failure UA_SendAckRecvOK(const char* transactionId, const char* mmscUrl, const WapProxy& proxy,
                                     const Deadline& deadline);
WapSession::Failure UA_SendNotifyRecvOK(const char* transactionId, const char* mmscUrl, const WapProxy& proxy,
                                        const Deadline& deadline);
// How the last download's acknowledgement ended.
WapSession::Failure lastAcknowledgement();

// The subject as UTF-8 in a buffer of size octets (terminator included),
// cut at a character boundary.
void copySubject(const std::string& utf8, char* out, size_t size);

} // namespace pem::mms

#pragma once
// MMS PDUs the phone sends (send request, notification response,
// acknowledgement, read report) and the confirmations it receives.
// Builders return a new buffer (malloc) sized to what they wrote; parsers
// are bounded by the length they are given.
#include <cstddef>
#include <cstdint>
#include <string>

#include "pem/PemMms.h"

namespace pem::mms {

uint8_t* fnMMS_MakeSendMessagePdu(const MmsSendRequest* request, int32_t* length);
uint8_t* fnMMS_MakeNotifyRespPdu(const char* transactionId, int reportAllowed, uint8_t status, int32_t* length);
uint8_t* fnMMS_MakeAcknowledgePdu(const char* transactionId, int reportAllowed, int32_t* length);
// subject: 8-bit text; one beginning with an octet >= 0x80 is taken in the
// host's local code page and goes out as UTF-8.
uint8_t* fnMMS_MakeReadReportPdu(const char* transactionId, const char* to, const char* subject, int32_t* length);

MmsSendConf* fnMMS_ParseSendConf(const uint8_t* pdu, int32_t length);
// 0 accepted, 1..8 the error statuses 0x81..0x88, 9 any other status, 10 no answer.
int fnMMS_RecvSendConfData(const uint8_t* pdu, int32_t length);
MmsRetrieveConf* fnMMS_ParseRetrieveConf(const uint8_t* pdu, int32_t length);
// The same without copying the body: body stays null, bodyLength is set.
MmsRetrieveConf* parseRetrieveConfHeaders(const uint8_t* pdu, int32_t length);

// "KIV_MMS_-<year-1900>-<month0>-<day>-<h>:<m>:<s>-<random>" into buffer (cut to size).
void mmiMmsGetTransationID(char* buffer, size_t size);

} // namespace pem::mms

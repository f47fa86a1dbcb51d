#pragma once
// Sending one MMS: the host's request as an m-send-req posted to the MMS
// centre through the WAP proxy, and the centre's m-send-conf checked.
#include "mms/MmsDeadline.h"
#include "mms/MmsWapSession.h"
#include "pem/PemMms.h"

namespace pem::mms {

inline constexpr int kSendAccepted = 1;
inline constexpr int kSendRefused = 0;
inline constexpr int kSendNoStack = -1;

// Makes request and settings the current ones and sends: 1 accepted, 0 not
// (the reason is logged and kept), -1 Wapcore.so or one of its entry points
// missing. The exchange ends by the deadline.
int MMS_SendC_SendMms(MmsSendRequest* request, MMSSetting* settings, const Deadline& deadline);
// Why the last send was not accepted (None when it was, Status when the
// centre's confirmation refused it).
WapSession::Failure lastSendFailure();

// The current request and settings (set by a send or by MMS_SendC_Inipara).
MmsSendRequest* currentRequest();
MMSSetting* currentSettings();
int MMS_SendC_Inipara();
int MMS_SendC_Freepara();

} // namespace pem::mms

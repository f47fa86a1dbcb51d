#pragma once
// Sending one MMS: the host's request as an m-send-req posted to the MMS
// centre through the WAP proxy, and the centre's m-send-conf checked.
#include "pem/PemMms.h"

namespace pem::mms {

inline constexpr int kSendAccepted = 1;
inline constexpr int kSendRefused = 0;
inline constexpr int kSendNoStack = -1;

// Makes request and settings the current ones and sends: 1 accepted, 0 not
// (the reason is logged), -1 Wapcore.so or one of its entry points missing.
int MMS_SendC_SendMms(MmsSendRequest* request, MMSSetting* settings);

// The current request and settings (set by a send or by MMS_SendC_Inipara).
MmsSendRequest* currentRequest();
MMSSetting* currentSettings();
int MMS_SendC_Inipara();
int MMS_SendC_Freepara();

} // namespace pem::mms

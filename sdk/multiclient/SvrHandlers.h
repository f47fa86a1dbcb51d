/*
 * Each handler takes a request packet and builds its answer in the response buffer. It returns
 * nothing, so the service's result code travels in the head of the response, ahead of the outputs.
 * Inputs are checked before the service is called, and a refused request gets a response with no
 * outputs. The handlers keep their working data in local variables, so nothing passes from one
 * request to the next through them.
 */
#pragma once
// The server's request handlers that do more than one of the plain shapes
// of SvrHandler.h, one group per service module.
#include "pem/PemTypes.h"

namespace pem::mc::svr {

// Network access.
void ProcessReq_GetSignalStrength(const u8* request, u8* response);
void ProcessReq_GetRFInfo(const u8* request, u8* response);
void ProcessReq_GetServingNetwork(const u8* request, u8* response);
void ProcessReq_GetHomeNetwork(const u8* request, u8* response);
// A failed scan answers with the result alone, while a successful one adds a count and the
// operator records.
void ProcessReq_ScanNetwork(const u8* request, u8* response);
void ProcessReq_SetNetworkRegMode(const u8* request, u8* response);

// Device management: PIN and PUK.
void ProcessReq_SetPINProtection(const u8* request, u8* response);
void ProcessReq_VerifyPIN(const u8* request, u8* response);
void ProcessReq_UnblockPIN(const u8* request, u8* response);
void ProcessReq_ChangePIN(const u8* request, u8* response);
// The status comes first in the answer, ahead of the two retry counters.
void ProcessReq_GetPINStatus(const u8* request, u8* response);

// Wireless data.
void ProcessReq_StartDataSession(const u8* request, u8* response);
void ProcessReq_GetIPAddress(const u8* request, u8* response);
void ProcessReq_GetConnectionRate(const u8* request, u8* response);
void ProcessReq_SetDefaultProfile(const u8* request, u8* response);
void ProcessReq_GetDefaultProfile(const u8* request, u8* response);
void ProcessReq_GetByteTotals(const u8* request, u8* response);
void ProcessReq_GetSessionDuration(const u8* request, u8* response);

// SMS.
void ProcessReq_DeleteSMS(const u8* request, u8* response);
void ProcessReq_GetSMSIndexList(const u8* request, u8* response);
void ProcessReq_GetSMS(const u8* request, u8* response);
// The index goes in as dword 2 and returns in the answer as the service left it.
void ProcessReq_ModifySMSStatus(const u8* request, u8* response);
void ProcessReq_SaveSMS(const u8* request, u8* response);
// The PDU length in parameter 3 is optional. Without it, a 40-digit text starting with 07 gives 20
// - 1 - 7 = 12.
void ProcessReq_SendSMS(const u8* request, u8* response);
void ProcessReq_GetSMSCAddress(const u8* request, u8* response);
void ProcessReq_SetSMSCAddress(const u8* request, u8* response);

// Phonebook.
void ProcessReq_Unanswered(const u8* request, u8* response);
void ProcessReq_DeletePhonebookEntry(const u8* request, u8* response);

// Voice.
void ProcessReq_SetNumWhenCall(const u8* request, u8* response);
void ProcessReq_GetEmergencyCall(const u8* request, u8* response);

// SIM toolkit and USSD.
void ProcessReq_CATGetMainMenu(const u8* request, u8* response);
void ProcessReq_CATSendTerminalResponse(const u8* request, u8* response);
void ProcessReq_CATSendMenuCommand(const u8* request, u8* response);
void ProcessReq_USSDSendResponse(const u8* request, u8* response);

// GPS.
void ProcessReq_SetGpsFixRate(const u8* request, u8* response);
void ProcessReq_GetGpsFixRate(const u8* request, u8* response);
void ProcessReq_SetGpsQOS(const u8* request, u8* response);
void ProcessReq_GetGpsQOS(const u8* request, u8* response);

} // namespace pem::mc::svr

/*
 * Numbers the messages of a protocol in two independent sets, one for requests and one for
 * indications. Both sets start at 0 and overlap, so a bare number names a message only once its
 * direction is known: 5 is REQ_GetCurrentDevice as a request and IND_SessionState as an
 * indication. The enums are unscoped, so their constants are visible throughout the namespace and
 * convert to integers without a cast.
 */
#pragma once
// Request and indication ids of the multi-client protocol.
#include "pem/PemTypes.h"

#include <cstddef>

namespace pem::mc {

// Each value is written out, so inserting or reordering names renumbers nothing; both ends must
// agree on these numbers, so an id in use keeps its value. With u16 fixed as the underlying type,
// a received number without a name, such as 0x4d, can still be held in the enum, and a switch over
// it needs a default.
enum TaskRequestId : u16 {
    REQ_SdkAttach = 0x00, REQ_SdkDetach = 0x01, REQ_OpenDevice = 0x02, REQ_CloseDevice = 0x03,
    REQ_StartDevice = 0x04, REQ_GetCurrentDevice = 0x05, REQ_InitNetWorkService = 0x06,
    REQ_UninitNetWorkService = 0x07, REQ_GetSignalStrength = 0x08, REQ_GetRFInfo = 0x09,
    REQ_GetServingNetwork = 0x0a, REQ_GetHomeNetwork = 0x0b, REQ_GetNetworkPreference = 0x0c,
    REQ_SetNetworkPreference = 0x0d, REQ_ScanNetwork = 0x0e, REQ_SetNetworkRegMode = 0x0f, REQ_SetCregMode = 0x10,
    REQ_SetDomainAttachMode = 0x11, REQ_GetManufacturer = 0x12, REQ_GetModelID = 0x13,
    REQ_GetFirmwareRevision = 0x14, REQ_GetVoiceNumber = 0x15, REQ_GetIMSI = 0x16, REQ_GetIMEI = 0x17,
    REQ_GetHardwareRevision = 0x18, REQ_SetPower = 0x19, REQ_GetPower = 0x1a, REQ_SetPINProtection = 0x1b,
    REQ_VerifyPIN = 0x1c, REQ_UnblockPIN = 0x1d, REQ_ChangePIN = 0x1e, REQ_GetPINStatus = 0x1f, REQ_GetICCID = 0x20,
    REQ_InitDataService = 0x21, REQ_UninitDataService = 0x22, REQ_GetSessionState = 0x23,
    REQ_StartDataSession = 0x24, REQ_StopDataSession = 0x25, REQ_GetIPAddress = 0x26,
    REQ_GetConnectionRate = 0x27, REQ_GetAutoconnectState = 0x28, REQ_SetAutoconnectState = 0x29,
    REQ_SetDefaultProfile = 0x2a, REQ_GetDefaultProfile = 0x2b, REQ_GetDormancyState = 0x2c,
    REQ_GetDataBearerTechnology = 0x2d, REQ_GetByteTotals = 0x2e, REQ_GetSessionDuration = 0x2f,
    REQ_InitSmsService = 0x30, REQ_UninitSmsService = 0x31, REQ_DeleteSMS = 0x32, REQ_GetSMSIndexList = 0x33,
    REQ_GetSMS = 0x34, REQ_ModifySMSStatus = 0x35, REQ_SaveSMS = 0x36, REQ_SendSMS = 0x37,
    REQ_GetSMSCAddress = 0x38, REQ_SetSMSCAddress = 0x39, REQ_InitPBService = 0x3a, REQ_UninitPBService = 0x3b,
    REQ_GetPhonebookInfo = 0x3c, REQ_GetPhonebookList = 0x3d, REQ_GetPhonebookEntry = 0x3e,
    REQ_SetPhonebookEntry = 0x3f, REQ_DeletePhonebookEntry = 0x40, REQ_InitVoiceService = 0x41,
    REQ_UninitVoiceService = 0x42, REQ_StartCall = 0x43, REQ_SetNumWhenCall = 0x44, REQ_AcceptCall = 0x45,
    REQ_Hangup = 0x46, REQ_GetIncomingNumber = 0x47, REQ_SetDevMicphoneStatus = 0x48,
    REQ_GetDevMicphoneStatus = 0x49, REQ_SetEarphoneVolume = 0x4a, REQ_GetEarphoneVolume = 0x4b,
    // The numbering is not dense: 0x4d and 0x4e have no name here, so a table indexed by id needs
    // empty slots for them.
    REQ_GetCallState = 0x4c, REQ_GetEmergencyCall = 0x4f, REQ_CATGetMainMenu = 0x50,
    REQ_CATSendTerminalResponse = 0x51, REQ_CATSendMenuCommand = 0x52, REQ_CATSendMenuBackCommand = 0x53,
    // 0x54 and 0x57 are likewise skipped.
    REQ_USSDSendResponse = 0x55, REQ_USSDCancel = 0x56, REQ_InitGpsService = 0x58, REQ_UninitGpsService = 0x59,
    REQ_StartGpsSession = 0x5a, REQ_StopGpsSession = 0x5b, REQ_GetGpsSessionMode = 0x5c,
    REQ_SetGpsLocationMode = 0x5d, REQ_GetGpsLocationMode = 0x5e, REQ_SetGpsFixRate = 0x5f,
    REQ_GetGpsFixRate = 0x60, REQ_SetGpsQOS = 0x61, REQ_GetGpsQOS = 0x62, REQ_GetAGpsServer = 0x63,
    REQ_SetAGpsServer = 0x64,
    // Served here beyond the original catalogue.
    REQ_GetGpsState = 0x65, REQ_SetGpsState = 0x66, REQ_SetNewSMSStorageType = 0x67,
};

// Unlike the requests, these run from 0 to 9 without a gap.
enum TaskIndicationId : u16 {
    IND_USSD = 0, IND_CATEvent = 1, IND_CallState = 2, IND_CallEvent = 3, IND_NewSms = 4, IND_SessionState = 5,
    // The two blocks of IND_GpsMeasure take 2 * 64 = 128 bytes together.
    IND_GpsDataChange = 6, IND_GpsError = 7, IND_GpsEvent = 8, IND_GpsMeasure = 9,
};

// IND_GpsMeasure carries the satellite numbers and the signal levels as two
// blocks of this many bytes each.
inline constexpr std::size_t kGpsBlock = 64;

} // namespace pem::mc

// The catalogue of requests the server serves. Plain shapes are spelled out
// here through the templates of SvrHandler.h; the rest live in the Svr_
// modules of their services.
#include "multiclient/ServerReqProcTable.h"

#include <iterator>

#include "dataconn/Wireless_Data_Service.h"
#include "multiclient/SvrHandler.h"
#include "multiclient/SvrHandlers.h"
#include "multiclient/TaskIds.h"
#include "services/CAT_Service.h"
#include "services/Device_Management_Service.h"
#include "services/General_Api.h"
#include "services/Gps_Service.h"
#include "services/Network_Access_Service.h"
#include "services/Phonebook_Service.h"
#include "services/Sms_Service.h"
#include "services/Voice_Service.h"

namespace pem::mc {
namespace {

using namespace svr;

// Maps the id of each request the server serves to the function that answers it. Rows built from
// plain, dwordIn, dwordOut, stringIn and stringOut bind a template to one KVS_ service function at
// compile time, and the other rows name a handler for their request. The client functions mirror
// these shapes: ClientTask_ProcGetStringCmd, for one, sends ids whose rows say stringOut. The two
// accessors at the end give out the table's address and length. The table is constant, so threads
// can read it without a lock.
constexpr ServerReqEntry kRequests[] = {
    {REQ_SdkAttach, plain<KVS_SdkAttach>},
    {REQ_SdkDetach, plain<KVS_SdkDetach>},
    {REQ_OpenDevice, stringIn<KVS_OpenDevice>},
    {REQ_CloseDevice, plain<KVS_CloseDevice>},
    {REQ_StartDevice, plain<KVS_StartDevice>},
    {REQ_GetCurrentDevice, stringOut<KVS_GetCurrentDevice>},
    {REQ_InitNetWorkService, plain<KVS_InitNetWorkService>},
    {REQ_UninitNetWorkService, plain<KVS_UninitNetWorkService>},
    {REQ_GetSignalStrength, ProcessReq_GetSignalStrength},
    {REQ_GetRFInfo, ProcessReq_GetRFInfo},
    {REQ_GetServingNetwork, ProcessReq_GetServingNetwork},
    {REQ_GetHomeNetwork, ProcessReq_GetHomeNetwork},
    {REQ_GetNetworkPreference, dwordOut<KVS_GetNetworkPreference>},
    {REQ_SetNetworkPreference, dwordIn<KVS_SetNetworkPreference>},
    {REQ_ScanNetwork, ProcessReq_ScanNetwork},
    {REQ_SetNetworkRegMode, ProcessReq_SetNetworkRegMode},
    {REQ_SetCregMode, dwordIn<KVS_SetCregMode>},
    {REQ_SetDomainAttachMode, dwordIn<KVS_SetDomainAttachMode>},
    {REQ_GetManufacturer, stringOut<KVS_GetManufacturer>},
    {REQ_GetModelID, stringOut<KVS_GetModelID>},
    {REQ_GetFirmwareRevision, stringOut<KVS_GetFirmwareRevision>},
    {REQ_GetVoiceNumber, stringOut<KVS_GetVoiceNumber>},
    {REQ_GetIMSI, stringOut<KVS_GetIMSI>},
    {REQ_GetIMEI, stringOut<KVS_GetIMEI>},
    {REQ_GetHardwareRevision, stringOut<KVS_GetHardwareRevision>},
    {REQ_SetPower, dwordIn<KVS_SetPower>},
    {REQ_GetPower, dwordOut<KVS_GetPower>},
    {REQ_SetPINProtection, ProcessReq_SetPINProtection},
    {REQ_VerifyPIN, ProcessReq_VerifyPIN},
    {REQ_UnblockPIN, ProcessReq_UnblockPIN},
    {REQ_ChangePIN, ProcessReq_ChangePIN},
    {REQ_GetPINStatus, ProcessReq_GetPINStatus},
    {REQ_GetICCID, stringOut<KVS_GetICCID>},
    {REQ_InitDataService, dwordIn<KVS_InitDataService>},
    {REQ_UninitDataService, plain<KVS_UninitDataService>},
    {REQ_GetSessionState, dwordOut<KVS_GetSessionState>},
    {REQ_StartDataSession, ProcessReq_StartDataSession},
    {REQ_StopDataSession, plain<KVS_StopDataSession>},
    {REQ_GetIPAddress, ProcessReq_GetIPAddress},
    {REQ_GetConnectionRate, ProcessReq_GetConnectionRate},
    {REQ_GetAutoconnectState, dwordOut<KVS_GetAutoconnectState>},
    {REQ_SetAutoconnectState, dwordIn<KVS_SetAutoconnectState>},
    {REQ_SetDefaultProfile, ProcessReq_SetDefaultProfile},
    {REQ_GetDefaultProfile, ProcessReq_GetDefaultProfile},
    {REQ_GetDormancyState, dwordOut<KVS_GetDormancyState>},
    {REQ_GetDataBearerTechnology, dwordOut<KVS_GetDataBearerTechnology>},
    {REQ_GetByteTotals, ProcessReq_GetByteTotals},
    {REQ_GetSessionDuration, ProcessReq_GetSessionDuration},
    {REQ_InitSmsService, plain<KVS_InitSmsService>},
    {REQ_UninitSmsService, plain<KVS_UninitSmsService>},
    {REQ_DeleteSMS, ProcessReq_DeleteSMS},
    {REQ_GetSMSIndexList, ProcessReq_GetSMSIndexList},
    {REQ_GetSMS, ProcessReq_GetSMS},
    {REQ_ModifySMSStatus, ProcessReq_ModifySMSStatus},
    {REQ_SaveSMS, ProcessReq_SaveSMS},
    {REQ_SendSMS, ProcessReq_SendSMS},
    {REQ_GetSMSCAddress, ProcessReq_GetSMSCAddress},
    {REQ_SetSMSCAddress, ProcessReq_SetSMSCAddress},
    {REQ_InitPBService, plain<KVS_InitPhoneBookService>},
    {REQ_UninitPBService, plain<KVS_UninitPhoneBookService>},
    {REQ_GetPhonebookInfo, ProcessReq_Unanswered},
    {REQ_GetPhonebookList, ProcessReq_Unanswered},
    {REQ_GetPhonebookEntry, ProcessReq_Unanswered},
    {REQ_SetPhonebookEntry, ProcessReq_Unanswered},
    {REQ_DeletePhonebookEntry, ProcessReq_DeletePhonebookEntry},
    {REQ_InitVoiceService, plain<KVS_InitVoiceService>},
    {REQ_UninitVoiceService, plain<KVS_UninitVoiceService>},
    {REQ_StartCall, stringIn<KVS_StartCall>},
    {REQ_SetNumWhenCall, ProcessReq_SetNumWhenCall},
    {REQ_AcceptCall, plain<KVS_AcceptCall>},
    {REQ_Hangup, plain<KVS_Hangup>},
    {REQ_GetIncomingNumber, stringOut<KVS_GetIncomingNumber>},
    {REQ_SetDevMicphoneStatus, dwordIn<KVS_SetDevMicphoneStatus>},
    {REQ_GetDevMicphoneStatus, dwordOut<KVS_GetDevMicphoneStatus>},
    {REQ_SetEarphoneVolume, dwordIn<KVS_SetEarphoneVolume>},
    {REQ_GetEarphoneVolume, dwordOut<KVS_GetEarphoneVolume>},
    {REQ_GetCallState, dwordOut<KVS_GetCallState>},
    {REQ_GetEmergencyCall, ProcessReq_GetEmergencyCall},
    {REQ_CATGetMainMenu, ProcessReq_CATGetMainMenu},
    {REQ_CATSendTerminalResponse, ProcessReq_CATSendTerminalResponse},
    {REQ_CATSendMenuCommand, ProcessReq_CATSendMenuCommand},
    {REQ_CATSendMenuBackCommand, dwordIn<KVS_CATSendMenuBackCommand>},
    {REQ_USSDSendResponse, ProcessReq_USSDSendResponse},
    {REQ_USSDCancel, plain<KVS_USSDCancel>},
    {REQ_InitGpsService, plain<KVS_InitGpsService>},
    {REQ_UninitGpsService, plain<KVS_UninitGpsService>},
    {REQ_StartGpsSession, dwordIn<KVS_StartGpsSession>},
    {REQ_StopGpsSession, plain<KVS_StopGpsSession>},
    {REQ_GetGpsSessionMode, dwordOut<KVS_GetGpsSessionMode>},
    {REQ_SetGpsLocationMode, dwordIn<KVS_SetGpsLocationMode>},
    {REQ_GetGpsLocationMode, dwordOut<KVS_GetGpsLocationMode>},
    {REQ_SetGpsFixRate, ProcessReq_SetGpsFixRate},
    {REQ_GetGpsFixRate, ProcessReq_GetGpsFixRate},
    {REQ_SetGpsQOS, ProcessReq_SetGpsQOS},
    {REQ_GetGpsQOS, ProcessReq_GetGpsQOS},
    {REQ_GetAGpsServer, stringOut<KVS_GetAGpsServer>},
    {REQ_SetAGpsServer, stringIn<KVS_SetAGpsServer>},
    {REQ_GetGpsState, dwordOut<KVS_GetGpsState>},
    {REQ_SetGpsState, dwordIn<KVS_SetGpsState>},
    {REQ_SetNewSMSStorageType, dwordIn<KVS_SetNewSMSStorageType>},
};
// The array takes its size from its rows, so a row dropped or added by accident stops the build
// here. A new request needs both its row and a change to this sum. Only the number is checked: a
// row entered twice while another is missing would still make 100.
static_assert(std::size(kRequests) == 97 + 3, "the catalogue's 97 requests and the three added ones");

} // namespace

// The array turns into a pointer to its first row and loses its length, so callers need
// ServerReqProcTableSize as well. The pointer stays valid for the whole run and must not be freed.
const ServerReqEntry* ServerReqProcTable() { return kRequests; }
// Counts rows, not bytes: 100 here, so the valid indexes are 0 to 99. No empty row closes the
// table, so a search has to stop at this count.
std::size_t ServerReqProcTableSize() { return std::size(kRequests); }

} // namespace pem::mc

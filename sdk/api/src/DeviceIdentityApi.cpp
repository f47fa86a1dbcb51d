// Exported device identity, power and modes: each function hands its
// arguments to the service function of the same operation.
#include "pem/PemDevice.h"
#include "services/Device_Management_Service.h"

// Passes device identity reads, and the reads and writes of operating mode, power and SMS-PP
// download mode, straight to the KVS_ functions and returns their codes. The string getters take a
// u8 size ahead of the buffer, so 255 is the largest size that can be stated and 256 would arrive
// as 0. Nothing is checked or cached here.
s32 KV_GetManufacturer(u8 stringSize, char* pString) { return KVS_GetManufacturer(stringSize, pString); }
s32 KV_GetModelID(u8 stringSize, char* pString) { return KVS_GetModelID(stringSize, pString); }
s32 KV_GetFirmwareRevision(u8 stringSize, char* pString) { return KVS_GetFirmwareRevision(stringSize, pString); }
s32 KV_GetHardwareRevision(u8 stringSize, char* pString) { return KVS_GetHardwareRevision(stringSize, pString); }
s32 KV_GetIMEI(u8 imeiSize, char* pIMEIString) { return KVS_GetIMEI(imeiSize, pIMEIString); }
s32 KV_GetIMSI(u8 stringSize, char* pString) { return KVS_GetIMSI(stringSize, pString); }
s32 KV_GetVoiceNumber(u8 voiceNumberSize, char* pVoiceNumber)
{
    return KVS_GetVoiceNumber(voiceNumberSize, pVoiceNumber);
}
s32 KV_GetSerialNumber(u8 iSize, char* pSerialNumber) { return KVS_GetSerialNumber(iSize, pSerialNumber); }
s32 KV_GetICCID(u8 stringSize, char* pString) { return KVS_GetICCID(stringSize, pString); }
// The request is the sole argument, with no separate output parameter beside it as the other
// getters have.
s32 KV_GetSPNInfo(_AT_CRSM_PARA_T request) { return KVS_GetSPNInfo(request); }
s32 KV_GetOperationMode(s32* pOperMode) { return KVS_GetOperationMode(pOperMode); }
// The mode is a signed value with no range check at this level, so negative numbers reach the
// service too.
s32 KV_SetOperationMode(s32 operMode) { return KVS_SetOperationMode(operMode); }
s32 KV_GetPower(s32* pPowerMode) { return KVS_GetPower(pPowerMode); }
s32 KV_SetPower(s32 powerMode) { return KVS_SetPower(powerMode); }
s32 KV_GetSMSPPDownloadMode(s32* pMode) { return KVS_GetSMSPPDownloadMode(pMode); }
s32 KV_SetSMSPPDownloadMode(s32 iMode) { return KVS_SetSMSPPDownloadMode(iMode); }
s32 KV_SetZRSDL(void) { return KVS_SetZRSDL(); }

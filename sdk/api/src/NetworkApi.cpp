// Exported network family: each function hands its arguments to the service
// function of the same operation.
#include "pem/PemNetwork.h"
#include "services/Network_Access_Service.h"

// Passes registration, signal, operator and cell queries, along with the network selection
// settings, to the KVS_ functions and returns their codes. Results come back through the caller's
// pointers, apart from registration changes, which can be delivered to a callback. Arguments are
// neither checked nor stored here.
s32 KV_InitNetWorkService(void) { return KVS_InitNetWorkService(); }
s32 KV_UninitNetWorkService(void) { return KVS_UninitNetWorkService(); }
s32 KV_SetNetworkRefreshInterval(u32 milliseconds) { return KVS_SetNetworkRefreshInterval(milliseconds); }
s32 KV_RefreshNetworkInfo(void) { return KVS_RefreshNetworkInfo(); }
s32 KV_GetSignalStrength(u8* pSignalLevel, u8* pBitErrorRate, s32* pRadioInterface)
{
    return KVS_GetSignalStrength(pSignalLevel, pBitErrorRate, pRadioInterface);
}
s32 KV_GetRFInfo(s32* pRadioInterface, s32* second, s32* third) { return KVS_GetRFInfo(pRadioInterface, second, third); }
// Two sized text buffers end the list, each with its u8 size directly in front, so neither can be
// declared larger than 255.
s32 KV_GetServingNetwork(s32* pRegistrationState, s32* pCSDomain, s32* pPSDomain, s32* pRAN, s32* pRoaming,
                         u16* pMCC, u16* pMNC, u8 nameSize, char* pName, u8 operatorNameSize, char* pOperatorName)
{
    return KVS_GetServingNetwork(pRegistrationState, pCSDomain, pPSDomain, pRAN, pRoaming, pMCC, pMNC, nameSize,
                                 pName, operatorNameSize, pOperatorName);
}
s32 KV_GetHomeNetwork(u16* pMCC, u16* pMNC, u8 nameSize, char* pName)
{
    return KVS_GetHomeNetwork(pMCC, pMNC, nameSize, pName);
}
s32 KV_GetNetworkPreference(s32* pTechnologyPref) { return KVS_GetNetworkPreference(pTechnologyPref); }
s32 KV_SetNetworkPreference(s32 preference) { return KVS_SetNetworkPreference(preference); }
// Takes the same kind of argument as KV_SetNetworkPreference but goes to a different service
// function, so the two are not interchangeable.
s32 KV_SetNetworkZdsntPreference(s32 preference) { return KVS_SetNetworkZdsntPreference(preference); }
s32 KV_GetNetworkBandPreference(s32* pBand) { return KVS_GetNetworkBandPreference(pBand); }
s32 KV_SetNetworkBandPreference(s32 band) { return KVS_SetNetworkBandPreference(band); }
s32 KV_ScanNetwork(_KV_RES_COPS_T* pResults, u32* pCount) { return KVS_ScanNetwork(pResults, pCount); }
// Status and dwAcT are both s32, so swapping them would still compile.
s32 KV_SetNetworkRegistrationMode(s32 mode, const char* pCode, s32 Status, s32 dwAcT)
{
    return KVS_SetNetworkRegistrationMode(mode, pCode, Status, dwAcT);
}
s32 KV_SetDomainAttachMode(s32 mode) { return KVS_SetDomainAttachMode(mode); }
s32 KV_SetCregMode(s32 cregType) { return KVS_SetCregMode(cregType); }
s32 KV_GetCregMode(_KV_RES_CREG_T* pCreg) { return KVS_GetCregMode(pCreg); }
s32 KV_SetCregNotifyCallback(KV_CregNotifyCallback pCallback) { return KVS_SetCregNotifyCallback(pCallback); }
// The name is wchar_t text, unlike the char names above. On Linux 16 such characters occupy 64
// bytes, so length and byte size differ, and spnSize is handed on without conversion.
s32 KV_GetSpnInfo(s32* pSpnStatus, u8 spnSize, wchar_t* pSpnName)
{
    return KVS_GetSpnInfo(pSpnStatus, spnSize, pSpnName);
}
s32 KV_GetZRSSIInfo(_KV_RES_ZRSSI_T* pZrssi) { return KVS_GetZRSSIInfo(pZrssi); }
s32 KV_GetCellInfo(_KV_RES_ZCELLINFO_T* pCell) { return KVS_GetCellInfo(pCell); }

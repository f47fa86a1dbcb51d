#pragma once
// The network access service: a cache of the network state that a refresh
// thread renews every 10 s (signal, registration, network type, domains,
// operator names, roaming, the service provider name), the getters that copy
// from it, the registration notice callback, the operator scan, manual and
// automatic registration, and the preferred mode and band.
//
// Every entry point asks KVS_CheckNetworkInit first (33 not initialised,
// 8 device not online), except the life cycle (its own guards),
// KVS_SetCregNotifyCallback (an attached SDK) and DoCfunSet (none).
#include <wchar.h>

#include "pem/PemNetwork.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

// Life cycle ------------------------------------------------------------------
// 8 device not online, 601 initialised; runs one refresh pass on the caller's
// thread, then starts the refresh thread (1 when it cannot start).
int KVS_InitNetWorkService(void);
// 33 not initialised; stops and joins the refresh thread, 0.
int KVS_UninitNetWorkService(void);

// Cache getters -----------------------------------------------------------------
int KVS_GetServingNetwork(s32* pRegistrationState, s32* pCSDomain, s32* pPSDomain, s32* pRAN, s32* pRoaming,
                          u16* pMCC, u16* pMNC, u8 nameSize, char* pName, u8 operatorNameSize, char* pOperatorName);
int KVS_GetHomeNetwork(u16* pMCC, u16* pMNC, u8 nameSize, char* pName);
int KVS_GetSignalStrength(u8* pSignalLevel, u8* pBitErrorRate, s32* pRadioInterface);
int KVS_GetRFInfo(s32* pRadioInterface, s32* second, s32* third);
int KVS_GetZRSSIInfo(_KV_RES_ZRSSI_T* pZrssi);
int KVS_GetCregMode(_KV_RES_CREG_T* pCreg);
int KVS_GetSpnInfo(s32* pSpnStatus, u8 spnSize, wchar_t* pSpnName);

// Live queries and setters ------------------------------------------------------
int KVS_GetCellInfo(_KV_RES_ZCELLINFO_T* pCell);
int KVS_SetCregMode(s32 cregType);
int KVS_SetNetworkRefreshInterval(u32 milliseconds);
// One refresh pass now, on the caller's thread; 1 while an operator scan runs.
int KVS_RefreshNetworkInfo(void);
int KVS_SetDomainAttachMode(s32 mode);
// 3 when the SDK is not attached.
int KVS_SetCregNotifyCallback(KV_CregNotifyCallback pCallback);

// Selection, preferred mode and band ------------------------------------------
int KVS_ScanNetwork(_KV_RES_COPS_T* pResults, u32* pCount);
int KVS_SetNetworkRegistrationMode(s32 mode, const char* pCode, s32 Status, s32 dwAcT);
int KVS_GetNetworkPreference(s32* pTechnologyPref);
int KVS_SetNetworkPreference(s32 preference);
int KVS_SetNetworkZdsntPreference(s32 preference);
int KVS_GetNetworkBandPreference(s32* pBand);
int KVS_SetNetworkBandPreference(s32 band);
// Restarts the radio (AT+CFUN=4, AT+CFUN=1) when the preferred technology is
// 0, 9 or 13 or the network type is "LTE"; 0 or 1. Used by the data service
// after the default profile changed.
int DoCfunSet(void);

// Helpers kept for CDMA modems; nothing in the refresh calls them.
// 4 both flags, 2 the first only, 3 the second only, 0 neither.
int _GetCdmaServiceType(int first, int second);
// AT^SYSINFO into the domains and the roaming state; 1 when it fails.
int _RefreshSysinfoInfo(void);

PEM_END_C

#pragma once
// The data service (KVS_ layer of the data sessions): stored profiles, the
// start and stop of sessions through the connection facade, the IPv4 and
// IPv6 session states with their callbacks, the state thread (polls the
// states, refreshes the counters, re-dials when auto-connect is on) and the
// queries of counters, rates, addresses and DNS servers. The exported KV_
// functions (pem/PemData.h) forward here one to one.
//
// Session-state callbacks run on the state thread, on a connection object's
// monitor thread or on the caller's thread after a start or stop; they are
// serialised (never two at once) and never run inside the service's locks.
// A callback may start or stop a session and may uninitialise the service:
// called on a thread of the service, uninit hands the joins to another
// thread and the next init waits for them.
#include <chrono>
#include <cstdint>

#include "pem/PemData.h"

s32 KVS_InitDataService(u32 connectType);
s32 KVS_UninitDataService(void);
s32 KVS_SetDefaultProfile(u32 profileType, u32* pPDPType, u32* pIPAddress, u32* pPrimaryDNS, u32* pSecondaryDNS,
                          u32* pAuthentication, char* pName, char* pAPNName, char* pDialNum, char* pUsername,
                          char* pPassword);
s32 KVS_SetDefaultProfile2(u32 profileType, u32* pPDPType, u32* pIPAddress, u32* pPrimaryDNS, u32* pSecondaryDNS,
                           u32* pAuthentication, char* pName, char* pAPNName, char* pDialNum, char* pUsername,
                           char* pPassword);
s32 KVS_GetDefaultProfile(u32* pProfileType, u32* pPDPType, u32* pIPAddress, u32* pPrimaryDNS, u32* pSecondaryDNS,
                          u32* pAuthentication, u8 nameSize, char* pName, u8 apnSize, char* pAPNName, u8 userSize,
                          char* pUsername);
s32 KVS_StartDataSession(u32* pConnectType, u32* pPrimaryDNS, u32* pSecondaryDNS, u32* pPrimaryNBNS,
                         u32* pSecondaryNBNS, char* pAPNName, char* pDialNum, u32* pIPAddress, u32* pAuthentication,
                         u32* pPDPType, char* pUsername, char* pPassword, u32* pFailureReason);
s32 KVS_StartDataSessionIpv6(u32* pConnectType, u32* pPrimaryDNS, u32* pSecondaryDNS, u32* pPrimaryNBNS,
                             u32* pSecondaryNBNS, char* pAPNName, char* pDialNum, u32* pIPAddress,
                             u32* pAuthentication, u32* pPDPType, char* pUsername, char* pPassword,
                             u32* pFailureReason);
s32 KVS_StopDataSession(void);
s32 KVS_SetSessionStateCallback(KV_SessionStateCallback pCallback);
s32 KVS_SetSessionStateCallbackIpv6(KV_SessionStateCallback pCallback);
s32 KVS_GetSessionState(u32* pState);
s32 KVS_GetSessionStateIpv6(u32* pState);
s32 KVS_SetAutoconnectState(u32 setting);
s32 KVS_GetAutoconnectState(u32* pSetting);
s32 KVS_SetShowingConnectedDisplay(u8 flag);
s32 KVS_GetPortState(u32 type, u32* pbready);

// Counters, addresses and queries.
s32 KVS_SetSessionDataTransferredCallback(KV_SessionDataTransferredCallback pCallback);
s32 KVS_SetSessionDataThreshold(uint64_t* pDeltaTime, uint64_t* pDeltaTXBytes, uint64_t* pDeltaRXBytes);
s32 KVS_GetSessionDuration(uint64_t* pDuration);
s32 KVS_GetByteTotals(uint64_t* pTXTotalBytes, uint64_t* pRXTotalBytes);
s32 KVS_GetPacketStatus(uint64_t* pTXPacketSuccesses, uint64_t* pRXPacketSuccesses, u32* pTXPacketErrors,
                        u32* pRXPacketErrors, u32* pTXPacketOverflows, u32* pRXPacketOverflows);
s32 KVS_GetConnectionRate(u32* pCurrentChannelTXRate, u32* pCurrentChannelRXRate);
s32 KVS_GetConnectionMaxSpeedInTheory(u32* pMaxSpeedInTheory);
s32 KVS_GetIPAddress(u8 macSize, char* pMacAddress, u32* pIPV4Address, u32* pSubNetMask, u32* pDHCPStatus,
                     u32* pDHCPServer, u32* pGatewayAddress);
s32 KVS_GetIPAddressIPv6(u8 IPv6AddressSize, char* pIPv6Address, u8 GatewayAddressSize, char* pGatewayAddress);
s32 KVS_GetDnsAddress(u8 PrimaryDnsSize, char* pPrimaryDnsAddress, u8 SecondaryDnsSize, char* pSecondaryDnsAddress);
s32 KVS_GetDnsAddressIPV6(u8 PrimaryDnsSize, char* pPrimaryDnsAddress, u8 SecondaryDnsSize,
                          char* pSecondaryDnsAddress);
s32 KVS_GetCurrentNetworkAdapter(u8 IDSize, char* pCurrentNetworkAdapterID, u8 NameSize,
                                 char* pCurrentNetworkAdapterName);
s32 KVS_GetDataBearerTechnology(u32* pDataBearer);
s32 KVS_GetDormancyState(u32* pState);

namespace pem::dataconn {

struct DataServiceTiming {
    std::chrono::milliseconds tick{1000}; // one cycle of the state thread
    unsigned autoConnectEvery = 5;        // cycles between auto-connect attempts
};

// Process-wide; applies to state threads started afterwards. For tests.
void setDataServiceTiming(const DataServiceTiming& timing);
DataServiceTiming dataServiceTiming();

} // namespace pem::dataconn

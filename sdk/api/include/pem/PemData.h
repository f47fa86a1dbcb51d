#ifndef PEM_DATA_H
#define PEM_DATA_H

/* Mobile data sessions (PemSdk.so, PemVousb.so): connection types, the
 * default profile, starting and stopping IPv4 and IPv6 sessions, their states
 * reported through callbacks, and the addresses, DNS servers, counters and
 * rates of the running session.
 *
 * Expected order: KV_InitDataService (7: dial-up, NDIS and ECM) once the
 * device is online, KV_SetSessionStateCallback(Ipv6), KV_SetDefaultProfile
 * (applies the profile: pppd's files for dial-up, AT+CGDCONT for ECM), then
 * KV_StartDataSession(Ipv6). A 0 start result only means the attempt began;
 * the callbacks report connecting, connected or the fall-back to
 * disconnected. KV_StopDataSession, KV_UninitDataService at the end.
 * Results are PemErrorCode values (pem/PemErrors.h). */
#include <stdint.h>

#include "pem/PemErrors.h"
#include "pem/PemTypes.h"

/* Session states. */
enum KvSessionState {
    KV_SESSION_DISCONNECTED = 1,
    KV_SESSION_CONNECTED = 2,
    KV_SESSION_CONNECTING = 3,
    KV_SESSION_DISCONNECTING = 4
};

/* Connection-type bits (KV_InitDataService takes 1 to 7; the start and
 * profile functions take one of them). */
enum KvConnectType {
    KV_CONNECT_DIALUP = 1,
    KV_CONNECT_NDIS = 2, /* no connection of this kind exists */
    KV_CONNECT_ECM = 4
};

/* PDP types of the profile; any other value means "IP". */
enum KvPdpType { KV_PDP_PPP = 1, KV_PDP_IPV6 = 2, KV_PDP_IPV4V6 = 3 };

/* Called on every change of a family's session state. The end reason is 0. */
typedef void (*KV_SessionStateCallback)(u32 sessionState, u32 sessionEndReason);
/* Called from the SDK's state thread when a counter grew beyond its threshold. */
typedef void (*KV_SessionDataTransferredCallback)(uint64_t duration, uint64_t txBytes, uint64_t rxBytes);

PEM_BEGIN_C

/* 8 device not online, 13 type outside 1-7, 601 initialised with this type,
 * 800 with another type, 1 no object of the requested types (always for 2). */
PEM_EXPORT s32 KV_InitDataService(u32 connectType);
/* Stops a running session; 33 when not initialised. */
PEM_EXPORT s32 KV_UninitDataService(void);

/* Starts a session on the object of *pConnectType with the profile applied
 * last; the other arguments are only logged. 13 for a null pConnectType or
 * pFailureReason; *pFailureReason := the result. */
#if PEM_BUILD_MMS
/* The MMS build dials with its fixed dial-up number: no dial-number argument. */
PEM_EXPORT s32 KV_StartDataSession(u32* pConnectType, u32* pPrimaryDNS, u32* pSecondaryDNS, u32* pPrimaryNBNS,
                                   u32* pSecondaryNBNS, char* pAPNName, u32* pIPAddress, u32* pAuthentication,
                                   u32* pPDPType, char* pUsername, char* pPassword, u32* pFailureReason);
#else
PEM_EXPORT s32 KV_StartDataSession(u32* pConnectType, u32* pPrimaryDNS, u32* pSecondaryDNS, u32* pPrimaryNBNS,
                                   u32* pSecondaryNBNS, char* pAPNName, char* pDialNum, u32* pIPAddress,
                                   u32* pAuthentication, u32* pPDPType, char* pUsername, char* pPassword,
                                   u32* pFailureReason);
#endif
PEM_EXPORT s32 KV_StartDataSessionIpv6(u32* pConnectType, u32* pPrimaryDNS, u32* pSecondaryDNS, u32* pPrimaryNBNS,
                                       u32* pSecondaryNBNS, char* pAPNName, char* pDialNum, u32* pIPAddress,
                                       u32* pAuthentication, u32* pPDPType, char* pUsername, char* pPassword,
                                       u32* pFailureReason);
PEM_EXPORT s32 KV_StopDataSession(void);

PEM_EXPORT s32 KV_GetSessionState(u32* pState);
PEM_EXPORT s32 KV_GetSessionStateIpv6(u32* pState);
/* NULL stops the reports of the family. 3 before the SDK is attached. */
PEM_EXPORT s32 KV_SetSessionStateCallback(KV_SessionStateCallback pCallback);
PEM_EXPORT s32 KV_SetSessionStateCallbackIpv6(KV_SessionStateCallback pCallback);
PEM_EXPORT s32 KV_SetShowingConnectedDisplay(u8 flag);
/* Type 1 to 4; with the ECM object, type 4 tells whether the modem's USB
 * ethernet interface is present. */
PEM_EXPORT s32 KV_GetPortState(u32 type, u32* pbready);

/* The getters below give 11 (PEM_ERROR_DATA_DISCONNECTED) while neither
 * family is connected. IPv4 addresses are u32 with the first number of the
 * dotted text in the most significant byte. Texts are copied bounded by the
 * given size, without a terminator when they fill it. */
#if PEM_BUILD_MMS
/* The MMS build reports no gateway. */
PEM_EXPORT s32 KV_GetIPAddress(u8 macSize, char* pMacAddress, u32* pIPV4Address, u32* pSubNetMask,
                               u32* pDHCPStatus, u32* pDHCPServer);
#else
PEM_EXPORT s32 KV_GetIPAddress(u8 macSize, char* pMacAddress, u32* pIPV4Address, u32* pSubNetMask,
                               u32* pDHCPStatus, u32* pDHCPServer, u32* pGatewayAddress);
#endif
PEM_EXPORT s32 KV_GetIPAddressIPv6(u8 IPv6AddressSize, char* pIPv6Address, u8 GatewayAddressSize,
                                   char* pGatewayAddress);
PEM_EXPORT s32 KV_GetDnsAddress(u8 PrimaryDnsSize, char* pPrimaryDnsAddress, u8 SecondaryDnsSize,
                                char* pSecondaryDnsAddress);
PEM_EXPORT s32 KV_GetDnsAddressIPV6(u8 PrimaryDnsSize, char* pPrimaryDnsAddress, u8 SecondaryDnsSize,
                                    char* pSecondaryDnsAddress);
/* Bytes per second. */
PEM_EXPORT s32 KV_GetConnectionRate(u32* pCurrentChannelTXRate, u32* pCurrentChannelRXRate);
PEM_EXPORT s32 KV_GetConnectionMaxSpeedInTheory(u32* pMaxSpeedInTheory);
PEM_EXPORT s32 KV_GetByteTotals(uint64_t* pTXTotalBytes, uint64_t* pRXTotalBytes);
/* Milliseconds. */
PEM_EXPORT s32 KV_GetSessionDuration(uint64_t* pDuration);
PEM_EXPORT s32 KV_GetDormancyState(u32* pState);
PEM_EXPORT s32 KV_GetDataBearerTechnology(u32* pDataBearer);
PEM_EXPORT s32 KV_GetAutoconnectState(u32* pSetting);
PEM_EXPORT s32 KV_SetAutoconnectState(u32 setting);

/* Stores and applies the default profile (profileType 1 to 4, the object
 * kind). Any pointer may be null: that field stays 0 or empty. */
#if PEM_BUILD_MMS
/* The MMS build takes no dial number. */
PEM_EXPORT s32 KV_SetDefaultProfile(u32 profileType, u32* pPDPType, u32* pIPAddress, u32* pPrimaryDNS,
                                    u32* pSecondaryDNS, u32* pAuthentication, char* pName, char* pAPNName,
                                    char* pUsername, char* pPassword);
#else
PEM_EXPORT s32 KV_SetDefaultProfile(u32 profileType, u32* pPDPType, u32* pIPAddress, u32* pPrimaryDNS,
                                    u32* pSecondaryDNS, u32* pAuthentication, char* pName, char* pAPNName,
                                    char* pDialNum, char* pUsername, char* pPassword);
#endif
PEM_EXPORT s32 KV_SetDefaultProfile2(u32 profileType, u32* pPDPType, u32* pIPAddress, u32* pPrimaryDNS,
                                     u32* pSecondaryDNS, u32* pAuthentication, char* pName, char* pAPNName,
                                     char* pDialNum, char* pUsername, char* pPassword);
/* The dial number and the password are never returned. */
PEM_EXPORT s32 KV_GetDefaultProfile(u32* pProfileType, u32* pPDPType, u32* pIPAddress, u32* pPrimaryDNS,
                                    u32* pSecondaryDNS, u32* pAuthentication, u8 nameSize, char* pName,
                                    u8 apnSize, char* pAPNName, u8 userSize, char* pUsername);
PEM_EXPORT s32 KV_GetCurrentNetworkAdapter(u8 IDSize, char* pCurrentNetworkAdapterID, u8 NameSize,
                                           char* pCurrentNetworkAdapterName);

PEM_END_C

#endif

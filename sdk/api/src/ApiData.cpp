// Exported data-connection functions: each hands its arguments unchanged to
// the data service and returns its result.
#include "Public/PemVariant.h"
#include "Public/TextCopy.h"
#include "dataconn/Wireless_Data_Service.h"
#include "pem/PemData.h"

// Forwards session control, state, address, rate and profile calls to the KVS_ functions and
// passes their return codes back untranslated. No state is kept here and most pointers go through
// untested, so null handling is up to the service. With PEM_BUILD_MMS set, three functions take
// shorter argument lists: the start call and the default-profile setter check the profile type and
// supply the dial number themselves, while the address getter puts the gateway into the DHCP
// server output. Callers therefore have to be compiled with the same PEM_BUILD_MMS setting as this
// code.
s32 KV_InitDataService(u32 connectType) { return KVS_InitDataService(connectType); }
s32 KV_UninitDataService(void) { return KVS_UninitDataService(); }

#if PEM_BUILD_MMS
// The MMS build's profile has no dial number: it always dials the fixed one.
s32 KV_StartDataSession(u32* pConnectType, u32* pPrimaryDNS, u32* pSecondaryDNS, u32* pPrimaryNBNS,
                        u32* pSecondaryNBNS, char* pAPNName, u32* pIPAddress, u32* pAuthentication, u32* pPDPType,
                        char* pUsername, char* pPassword, u32* pFailureReason)
{
    // The type is unsigned, so one upper bound is enough, and kMaxProfileType itself is still
    // accepted. A null pConnectType skips the test and goes on to the service as null.
    if (pConnectType != nullptr && *pConnectType > pem::variant::kMaxProfileType) {
        // The service is not called on this path, so the failure reason has to be set here. The
        // pointer is optional; the return value carries the same code.
        if (pFailureReason != nullptr) *pFailureReason = PEM_ERROR_INVALID_PARAMETER;
        return PEM_ERROR_INVALID_PARAMETER;
    }
    // The service takes the dial number as a writable char pointer, so the constant is copied into
    // a local array first. That array is valid only until this function returns.
    char dial[8];
    pem::copyCut(pem::variant::kFixedDialNumber, dial, sizeof dial);
    return KVS_StartDataSession(pConnectType, pPrimaryDNS, pSecondaryDNS, pPrimaryNBNS, pSecondaryNBNS, pAPNName,
                                dial, pIPAddress, pAuthentication, pPDPType, pUsername, pPassword, pFailureReason);
}
#else
// In this build the caller supplies the dial number and the profile type is not range-checked
// here, so whatever pConnectType points to reaches the service.
s32 KV_StartDataSession(u32* pConnectType, u32* pPrimaryDNS, u32* pSecondaryDNS, u32* pPrimaryNBNS,
                        u32* pSecondaryNBNS, char* pAPNName, char* pDialNum, u32* pIPAddress, u32* pAuthentication,
                        u32* pPDPType, char* pUsername, char* pPassword, u32* pFailureReason)
{
    // The first five arguments are all u32 pointers, so the compiler cannot catch two of them
    // being swapped. Keep the order identical to the parameter list.
    return KVS_StartDataSession(pConnectType, pPrimaryDNS, pSecondaryDNS, pPrimaryNBNS, pSecondaryNBNS, pAPNName,
                                pDialNum, pIPAddress, pAuthentication, pPDPType, pUsername, pPassword, pFailureReason);
}
#endif

// This signature is the same in both builds: even with PEM_BUILD_MMS the caller passes a dial
// number, and no profile type limit is applied before the service call.
s32 KV_StartDataSessionIpv6(u32* pConnectType, u32* pPrimaryDNS, u32* pSecondaryDNS, u32* pPrimaryNBNS,
                            u32* pSecondaryNBNS, char* pAPNName, char* pDialNum, u32* pIPAddress,
                            u32* pAuthentication, u32* pPDPType, char* pUsername, char* pPassword,
                            u32* pFailureReason)
{
    return KVS_StartDataSessionIpv6(pConnectType, pPrimaryDNS, pSecondaryDNS, pPrimaryNBNS, pSecondaryNBNS, pAPNName,
                                    pDialNum, pIPAddress, pAuthentication, pPDPType, pUsername, pPassword,
                                    pFailureReason);
}

s32 KV_StopDataSession(void) { return KVS_StopDataSession(); }
s32 KV_GetSessionState(u32* pState) { return KVS_GetSessionState(pState); }
s32 KV_GetSessionStateIpv6(u32* pState) { return KVS_GetSessionStateIpv6(pState); }
// The pointer is passed on as given, null included. The IPv6 variant below takes the same callback
// type but registers through its own service function, so one handler can be given to both.
s32 KV_SetSessionStateCallback(KV_SessionStateCallback pCallback) { return KVS_SetSessionStateCallback(pCallback); }
s32 KV_SetSessionStateCallbackIpv6(KV_SessionStateCallback pCallback)
{
    return KVS_SetSessionStateCallbackIpv6(pCallback);
}
// The flag is a u8, so a wider integer is cut to its low byte on the way in: 256 arrives as 0.
// Pass 0 or a small non-zero value.
s32 KV_SetShowingConnectedDisplay(u8 flag) { return KVS_SetShowingConnectedDisplay(flag); }
s32 KV_GetPortState(u32 type, u32* pbready) { return KVS_GetPortState(type, pbready); }

#if PEM_BUILD_MMS
// No gateway output: the MMS build reports the gateway as the DHCP server.
s32 KV_GetIPAddress(u8 macSize, char* pMacAddress, u32* pIPV4Address, u32* pSubNetMask, u32* pDHCPStatus,
                    u32* pDHCPServer)
{
    // Starting at zero gives the DHCP server output a defined value even if the service succeeds
    // without writing a gateway.
    u32 gateway = 0;
    // The service takes the DHCP server and the gateway as two separate outputs. Null goes in for
    // the first and the local variable receives the second.
    const s32 rc = KVS_GetIPAddress(macSize, pMacAddress, pIPV4Address, pSubNetMask, pDHCPStatus, nullptr, &gateway);
    // The output is written only on success, so after a failure the caller's DHCP server value is
    // unchanged. A null pDHCPServer simply drops the gateway.
    if (rc == PEM_ERROR_SUCCESS && pDHCPServer != nullptr) *pDHCPServer = gateway;
    return rc;
}
#else
// This build has one more parameter than the MMS one: the DHCP server and the gateway come back
// through separate pointers.
s32 KV_GetIPAddress(u8 macSize, char* pMacAddress, u32* pIPV4Address, u32* pSubNetMask, u32* pDHCPStatus,
                    u32* pDHCPServer, u32* pGatewayAddress)
{
    return KVS_GetIPAddress(macSize, pMacAddress, pIPV4Address, pSubNetMask, pDHCPStatus, pDHCPServer,
                            pGatewayAddress);
}
#endif

// Each u8 size describes the buffer that follows it, so at most 255 can be stated. A larger size
// wraps: 300 arrives as 44, and 256 as 0.
s32 KV_GetIPAddressIPv6(u8 IPv6AddressSize, char* pIPv6Address, u8 GatewayAddressSize, char* pGatewayAddress)
{
    return KVS_GetIPAddressIPv6(IPv6AddressSize, pIPv6Address, GatewayAddressSize, pGatewayAddress);
}

s32 KV_GetDnsAddress(u8 PrimaryDnsSize, char* pPrimaryDnsAddress, u8 SecondaryDnsSize, char* pSecondaryDnsAddress)
{
    return KVS_GetDnsAddress(PrimaryDnsSize, pPrimaryDnsAddress, SecondaryDnsSize, pSecondaryDnsAddress);
}

s32 KV_GetDnsAddressIPV6(u8 PrimaryDnsSize, char* pPrimaryDnsAddress, u8 SecondaryDnsSize, char* pSecondaryDnsAddress)
{
    return KVS_GetDnsAddressIPV6(PrimaryDnsSize, pPrimaryDnsAddress, SecondaryDnsSize, pSecondaryDnsAddress);
}

s32 KV_GetConnectionRate(u32* pCurrentChannelTXRate, u32* pCurrentChannelRXRate)
{
    return KVS_GetConnectionRate(pCurrentChannelTXRate, pCurrentChannelRXRate);
}

s32 KV_GetConnectionMaxSpeedInTheory(u32* pMaxSpeedInTheory)
{
    return KVS_GetConnectionMaxSpeedInTheory(pMaxSpeedInTheory);
}

// Both totals are 64-bit, so they can go past 4,294,967,295, where a u32 would wrap to 0. Callers
// need uint64_t variables, not u32 ones.
s32 KV_GetByteTotals(uint64_t* pTXTotalBytes, uint64_t* pRXTotalBytes)
{
    return KVS_GetByteTotals(pTXTotalBytes, pRXTotalBytes);
}

s32 KV_GetSessionDuration(uint64_t* pDuration) { return KVS_GetSessionDuration(pDuration); }
s32 KV_GetDormancyState(u32* pState) { return KVS_GetDormancyState(pState); }
s32 KV_GetDataBearerTechnology(u32* pDataBearer) { return KVS_GetDataBearerTechnology(pDataBearer); }
s32 KV_GetAutoconnectState(u32* pSetting) { return KVS_GetAutoconnectState(pSetting); }
s32 KV_SetAutoconnectState(u32 setting) { return KVS_SetAutoconnectState(setting); }

#if PEM_BUILD_MMS
// Ten arguments: no dial number, dial-up and NDIS profiles only.
s32 KV_SetDefaultProfile(u32 profileType, u32* pPDPType, u32* pIPAddress, u32* pPrimaryDNS, u32* pSecondaryDNS,
                         u32* pAuthentication, char* pName, char* pAPNName, char* pUsername, char* pPassword)
{
    // The type comes by value here, so there is no null case. Rejecting it first means the service
    // sees none of the other arguments of a bad request.
    if (profileType > pem::variant::kMaxProfileType) return PEM_ERROR_INVALID_PARAMETER;
    char dial[8];
    pem::copyCut(pem::variant::kFixedDialNumber, dial, sizeof dial);
    // The dial number goes between the APN name and the user name, which turns the caller's ten
    // arguments into the service's eleven.
    return KVS_SetDefaultProfile(profileType, pPDPType, pIPAddress, pPrimaryDNS, pSecondaryDNS, pAuthentication, pName,
                                 pAPNName, dial, pUsername, pPassword);
}
#else
// The dial number comes from the caller and profileType is passed on without the upper limit that
// the MMS build applies.
s32 KV_SetDefaultProfile(u32 profileType, u32* pPDPType, u32* pIPAddress, u32* pPrimaryDNS, u32* pSecondaryDNS,
                         u32* pAuthentication, char* pName, char* pAPNName, char* pDialNum, char* pUsername,
                         char* pPassword)
{
    return KVS_SetDefaultProfile(profileType, pPDPType, pIPAddress, pPrimaryDNS, pSecondaryDNS, pAuthentication, pName,
                                 pAPNName, pDialNum, pUsername, pPassword);
}
#endif

// Not affected by PEM_BUILD_MMS: both builds take the caller's dial number here and leave the
// profile type to the service, whereas KV_SetDefaultProfile changes with the build.
s32 KV_SetDefaultProfile2(u32 profileType, u32* pPDPType, u32* pIPAddress, u32* pPrimaryDNS, u32* pSecondaryDNS,
                          u32* pAuthentication, char* pName, char* pAPNName, char* pDialNum, char* pUsername,
                          char* pPassword)
{
    return KVS_SetDefaultProfile2(profileType, pPDPType, pIPAddress, pPrimaryDNS, pSecondaryDNS, pAuthentication,
                                  pName, pAPNName, pDialNum, pUsername, pPassword);
}

// Only the profile name, APN and user name come back as text, each with its u8 size in front. The
// signature has no output for the password or the dial number, so a profile cannot be fully copied
// through this call.
s32 KV_GetDefaultProfile(u32* pProfileType, u32* pPDPType, u32* pIPAddress, u32* pPrimaryDNS, u32* pSecondaryDNS,
                         u32* pAuthentication, u8 nameSize, char* pName, u8 apnSize, char* pAPNName, u8 userSize,
                         char* pUsername)
{
    return KVS_GetDefaultProfile(pProfileType, pPDPType, pIPAddress, pPrimaryDNS, pSecondaryDNS, pAuthentication,
                                 nameSize, pName, apnSize, pAPNName, userSize, pUsername);
}

s32 KV_GetCurrentNetworkAdapter(u8 IDSize, char* pCurrentNetworkAdapterID, u8 NameSize,
                                char* pCurrentNetworkAdapterName)
{
    return KVS_GetCurrentNetworkAdapter(IDSize, pCurrentNetworkAdapterID, NameSize, pCurrentNetworkAdapterName);
}

// The data service's queries: counters, rates, addresses, DNS servers.
#include <arpa/inet.h>

#include <cstring>
#include <string>

#include "Public/KVS_State.h"
#include "Public/KV_LOG.h"
#include "Public/TextCopy.h"
#include "at/exec/Standard_Network_AtWrapper.h"
#include "dataconn/ConnectInterface.h"
#include "dataconn/DataCounters.h"
#include "dataconn/SessionStates.h"
#include "dataconn/Wireless_Data_Service.h"
#include "services/Network_Access_Service.h"

using pem::dataconn::dataCounters;
using pem::dataconn::sessionStates;
using pem::log::Trace;

namespace {

// The one state KVS_GetDormancyState() reports; it is a constant, not read from the device.
constexpr u32 kDormancyActive = 2;
// Stands for the error and overflow counts in KVS_GetPacketStatus(), which are not taken from
// RxTxCount although it has error and fifo fields.
constexpr u32 kUnknownCount = 0xFFFFFFFFu;

// The data guard, then the connected check (11 while neither family is).
int connectedGuard()
{
    // The data guard goes first, so its own code wins over PEM_ERROR_DATA_DISCONNECTED when both
    // would apply.
    if (const int guard = KVS_CheckDataInit()) return guard;
    return sessionStates().anyConnected() ? PEM_ERROR_SUCCESS : PEM_ERROR_DATA_DISCONNECTED;
}

// The text with its terminator into a buffer of size bytes when it fits;
// the buffer stays as it was otherwise.
void boundedCopy(char* out, u8 size, const char* text)
{
    // size is a u8, so a buffer counts as at most 255 bytes, terminator included.
    pem::copyWhole(text, out, size);
}

// The u32 of a dotted IPv4 text (first number in the most significant byte);
// 0 when the text is not an address.
u32 ipOf(const char* text)
{
    in_addr a{};
    return inet_pton(AF_INET, text, &a) == 1 ? ntohl(a.s_addr) : 0;
}

template <typename T>
void put(T* out, T value)
{
    // A null output pointer means the caller does not want that value; the others are still
    // filled.
    if (out != nullptr) *out = value;
}

} // namespace

s32 KVS_SetSessionDataTransferredCallback(KV_SessionDataTransferredCallback pCallback)
{
    Trace t("KVS_SetSessionDataTransferredCallback");
    t.inPointer("pCallback", reinterpret_cast<const void*>(pCallback));
    // Checks attachment only, not KVS_CheckDataInit() like the other functions here.
    if (!KVS_IsSdkAttached()) return t.result(PEM_ERROR_NOT_ATTACHED);
    dataCounters().setCallback(pCallback);
    return t.result(PEM_ERROR_SUCCESS);
}

s32 KVS_SetSessionDataThreshold(uint64_t* pDeltaTime, uint64_t* pDeltaTXBytes, uint64_t* pDeltaRXBytes)
{
    Trace t("KVS_SetSessionDataThreshold");
    if (const int guard = KVS_CheckDataInit()) return t.result(guard);
    // All three are required and are read through below, so the test has to precede the trace
    // lines. To switch reports off, pass pointers to three zeros.
    if (pDeltaTime == nullptr || pDeltaTXBytes == nullptr || pDeltaRXBytes == nullptr)
        return t.result(PEM_ERROR_INVALID_PARAMETER);
    t.in("pDeltaTime", *pDeltaTime);
    t.in("pDeltaTXBytes", *pDeltaTXBytes);
    t.in("pDeltaRXBytes", *pDeltaRXBytes);
    dataCounters().setThresholds({*pDeltaTime, *pDeltaTXBytes, *pDeltaRXBytes});
    return t.result(PEM_ERROR_SUCCESS);
}

s32 KVS_GetSessionDuration(uint64_t* pDuration)
{
    Trace t("KVS_GetSessionDuration");
    // The guard precedes the pointer check: with no connection, a null pointer is answered with
    // the guard's code and not with PEM_ERROR_INVALID_PARAMETER.
    if (const int guard = connectedGuard()) return t.result(guard);
    if (pDuration == nullptr) return t.result(PEM_ERROR_INVALID_PARAMETER);
    *pDuration = dataCounters().current().Duration;
    t.out("pDuration", *pDuration);
    return t.result(PEM_ERROR_SUCCESS);
}

s32 KVS_GetByteTotals(uint64_t* pTXTotalBytes, uint64_t* pRXTotalBytes)
{
    Trace t("KVS_GetByteTotals");
    if (const int guard = connectedGuard()) return t.result(guard);
    if (pTXTotalBytes == nullptr || pRXTotalBytes == nullptr) return t.result(PEM_ERROR_INVALID_PARAMETER);
    // One copy serves both totals, so they belong to the same reading; two calls to current()
    // could mix two. The refresh inside can also run the data-transferred callback on this thread.
    const RxTxCount c = dataCounters().current();
    *pTXTotalBytes = c.TxBytes;
    *pRXTotalBytes = c.RxBytes;
    t.out("pTXTotalBytes", *pTXTotalBytes);
    t.out("pRXTotalBytes", *pRXTotalBytes);
    return t.result(PEM_ERROR_SUCCESS);
}

s32 KVS_GetPacketStatus(uint64_t* pTXPacketSuccesses, uint64_t* pRXPacketSuccesses, u32* pTXPacketErrors,
                        u32* pRXPacketErrors, u32* pTXPacketOverflows, u32* pRXPacketOverflows)
{
    Trace t("KVS_GetPacketStatus");
    if (const int guard = connectedGuard()) return t.result(guard);
    // Unlike in KVS_GetByteTotals(), each output may be null.
    const RxTxCount c = dataCounters().current();
    put(pTXPacketSuccesses, c.TxPackets);
    put(pRXPacketSuccesses, c.RxPackets);
    for (u32* out : {pTXPacketErrors, pRXPacketErrors, pTXPacketOverflows, pRXPacketOverflows}) put(out, kUnknownCount);
    return t.result(PEM_ERROR_SUCCESS);
}

s32 KVS_GetConnectionRate(u32* pCurrentChannelTXRate, u32* pCurrentChannelRXRate)
{
    Trace t("KVS_GetConnectionRate");
    if (const int guard = connectedGuard()) return t.result(guard);
    // Starts at zero because the result of the call below is not checked. No dataCounters()
    // refresh is made here: the rate comes through the Con_ facade directly.
    RxTxRate rate{};
    Con_GetRxTxRate(&rate);
    // The rate is 64 bits wide inside and 32 outside: values up to 4294967295 bytes per second
    // fit, beyond that only the low 32 bits remain. The trace below logs the full value.
    put(pCurrentChannelTXRate, static_cast<u32>(rate.TxRate));
    put(pCurrentChannelRXRate, static_cast<u32>(rate.RxRate));
    t.out("TxRate", rate.TxRate);
    t.out("RxRate", rate.RxRate);
    return t.result(PEM_ERROR_SUCCESS);
}

s32 KVS_GetConnectionMaxSpeedInTheory(u32* pMaxSpeedInTheory)
{
    Trace t("KVS_GetConnectionMaxSpeedInTheory");
    if (const int guard = connectedGuard()) return t.result(guard);
    ConnectionBaseInfo info{};
    Con_GetConnectionBaseInfo(&info);
    put(pMaxSpeedInTheory, info.maxSpeedInTheory);
    return t.result(PEM_ERROR_SUCCESS);
}

s32 KVS_GetIPAddress(u8 macSize, char* pMacAddress, u32* pIPV4Address, u32* pSubNetMask, u32* pDHCPStatus,
                     u32* pDHCPServer, u32* pGatewayAddress)
{
    Trace t("KVS_GetIPAddress");
    if (const int guard = connectedGuard()) return t.result(guard);
    ConnectionBaseInfo info{};
    Con_GetConnectionBaseInfo(&info);
    // A MAC text of 17 characters needs a macSize of at least 18. With less, the buffer is left
    // alone and the call still succeeds, so the result does not tell whether the text was copied.
    boundedCopy(pMacAddress, macSize, info.macAddress);
    put(pIPV4Address, ipOf(info.ipAddress));
    put(pSubNetMask, ipOf(info.subNetMask));
    put(pDHCPStatus, static_cast<u32>(info.dhcpStatus));
    put(pDHCPServer, ipOf(info.dhcpServer));
    put(pGatewayAddress, ipOf(info.gatewayAddress));
    t.out("pMacAddress", std::string(info.macAddress));
    t.out("pIPV4Address", std::string(info.ipAddress));
    t.out("pSubNetMask", std::string(info.subNetMask));
    t.out("pGatewayAddress", std::string(info.gatewayAddress));
    return t.result(PEM_ERROR_SUCCESS);
}

s32 KVS_GetIPAddressIPv6(u8 IPv6AddressSize, char* pIPv6Address, u8 GatewayAddressSize, char* pGatewayAddress)
{
    Trace t("KVS_GetIPAddressIPv6");
    if (const int guard = connectedGuard()) return t.result(guard);
    ConnectionBaseInfo info{};
    Con_GetConnectionBaseInfo(&info);
    // Either buffer can be too small without affecting the other or the result.
    boundedCopy(pIPv6Address, IPv6AddressSize, info.ipv6Address);
    boundedCopy(pGatewayAddress, GatewayAddressSize, info.ipv6Gateway);
    t.out("pIPv6Address", std::string(info.ipv6Address));
    t.out("pGatewayAddress", std::string(info.ipv6Gateway));
    return t.result(PEM_ERROR_SUCCESS);
}

s32 KVS_GetDnsAddress(u8 PrimaryDnsSize, char* pPrimaryDnsAddress, u8 SecondaryDnsSize, char* pSecondaryDnsAddress)
{
    Trace t("KVS_GetDnsAddress");
    if (const int guard = connectedGuard()) return t.result(guard);
    ConnectionDnsInfo dns{};
    Con_GetConnectionDnsInfo(&dns);
    boundedCopy(pPrimaryDnsAddress, PrimaryDnsSize, dns.primaryDnsAddress);
    boundedCopy(pSecondaryDnsAddress, SecondaryDnsSize, dns.secondaryDnsAddress);
    t.out("pPrimaryDnsAddress", std::string(dns.primaryDnsAddress));
    t.out("pSecondaryDnsAddress", std::string(dns.secondaryDnsAddress));
    return t.result(PEM_ERROR_SUCCESS);
}

s32 KVS_GetDnsAddressIPV6(u8 PrimaryDnsSize, char* pPrimaryDnsAddress, u8 SecondaryDnsSize,
                          char* pSecondaryDnsAddress)
{
    Trace t("KVS_GetDnsAddressIPV6");
    if (const int guard = connectedGuard()) return t.result(guard);
    // The IPv6 servers come from the AT layer, not from the connection object as in
    // KVS_GetDnsAddress(). The arrays start as empty texts, so they are terminated even where the
    // read writes nothing; gateway is filled for the call's sake and not handed out.
    char primary[AT_IP_TEXT_SIZE] = {}, secondary[AT_IP_TEXT_SIZE] = {}, gateway[AT_IP_TEXT_SIZE] = {};
    IPv6_info_Read(primary, secondary, gateway);
    boundedCopy(pPrimaryDnsAddress, PrimaryDnsSize, primary);
    boundedCopy(pSecondaryDnsAddress, SecondaryDnsSize, secondary);
    t.out("pPrimaryDnsAddress", std::string(primary));
    t.out("pSecondaryDnsAddress", std::string(secondary));
    return t.result(PEM_ERROR_SUCCESS);
}

s32 KVS_GetCurrentNetworkAdapter(u8 IDSize, char* pCurrentNetworkAdapterID, u8 NameSize,
                                 char* pCurrentNetworkAdapterName)
{
    Trace t("KVS_GetCurrentNetworkAdapter");
    // No connected check, so the adapter can be asked for while no session is up.
    if (const int guard = KVS_CheckDataInit()) return t.result(guard);
    ConnectionNetworkAdapterInfo info{};
    Con_GetConnectionNetworkAdapterInfo(&info);
    boundedCopy(pCurrentNetworkAdapterID, IDSize, info.adapterId);
    boundedCopy(pCurrentNetworkAdapterName, NameSize, info.adapterName);
    t.out("pCurrentNetworkAdapterName", std::string(info.adapterName));
    return t.result(PEM_ERROR_SUCCESS);
}

s32 KVS_GetDataBearerTechnology(u32* pDataBearer)
{
    Trace t("KVS_GetDataBearerTechnology");
    if (const int guard = KVS_CheckDataInit()) return t.result(guard);
    if (pDataBearer == nullptr) return t.result(PEM_ERROR_INVALID_PARAMETER);
    // The bearer is the radio interface the network service last saw.
    s32 radioInterface = 0, second = 0, third = 0;
    // second and third are needed by the call and dropped. On failure pDataBearer keeps its old
    // content and the caller gets that error.
    const int r = KVS_GetRFInfo(&radioInterface, &second, &third);
    if (r == PEM_ERROR_SUCCESS) *pDataBearer = static_cast<u32>(radioInterface);
    return t.result(r);
}

s32 KVS_GetDormancyState(u32* pState)
{
    Trace t("KVS_GetDormancyState");
    // A session counts as active for as long as it is connected; without one the caller gets the
    // guard's code and no state.
    if (const int guard = connectedGuard()) return t.result(guard);
    if (pState == nullptr) return t.result(PEM_ERROR_INVALID_PARAMETER);
    *pState = kDormancyActive;
    return t.result(PEM_ERROR_SUCCESS);
}

// The getters of the network cache: memory copies, never an AT command.
#include "Public/KVS_State.h"
#include "Public/KV_LOG.h"
#include "Public/PemVariant.h"
#include "Public/SdkConfig.h"
#include "at/exec/Standard_Network_AtWrapper.h"
#include "at/vendor/VendorNetwork.h"
#include "pem/PemErrors.h"
#include "services/ModemCharset.h"
#include "services/NetworkCache.h"
#include "services/NetworkMappings.h"
#include "Public/TextCopy.h"
#include "services/Network_Access_Service.h"
#include "services/TextOut.h"

using namespace pem::services::network;
using pem::services::bufferText;

namespace {

// Fixed answers: the modem is not asked for these three and no cached value changes them.
constexpr s32 kRan = 2;
constexpr s32 kRfSecond = 0;
constexpr s32 kRfThird = 1;

} // namespace

// Builds the whole answer from the cache. Two texts go out: pName receives the network type, while
// the serving operator's name goes to pOperatorName.
int KVS_GetServingNetwork(s32* pRegistrationState, s32* pCSDomain, s32* pPSDomain, s32* pRAN, s32* pRoaming,
                          u16* pMCC, u16* pMNC, u8 nameSize, char* pName, u8 operatorNameSize, char* pOperatorName)
{
    pem::log::Trace trace("KVS_GetServingNetwork");
    trace.in("nameSize", nameSize);
    trace.in("operatorNameSize", operatorNameSize);
    // The service check comes before the pointer check, so an uninitialised service is reported
    // even when pointers are null, and no output is written in either case.
    if (const int refused = KVS_CheckNetworkInit(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (!pRegistrationState || !pCSDomain || !pPSDomain || !pRAN || !pRoaming || !pMCC || !pMNC || !pName)
        return trace.result(PEM_ERROR_INVALID_PARAMETER);

    // The state comes from the scan flag and the radio technology, not from the cached +CREG
    // status. It is kept in a local so that the Icera domains below rest on the same value even if
    // a pass changes the cache meanwhile.
    const s32 state = registrationState(g_IsSearching != 0, g_RadioInterface);
    *pRegistrationState = state;
    if (SDKCFG_DeviceTypeIsIcera()) {
        // Icera devices report one value for both domains, derived from the state: registered
        // gives available, and anything else, a running scan included, gives unknown.
        const s32 domain = state == KV_REG_REGISTERED ? KV_DOMAIN_AVAILABLE : KV_DOMAIN_UNKNOWN;
        *pCSDomain = domain;
        *pPSDomain = domain;
    } else {
        *pCSDomain = g_CSDomain;
        *pPSDomain = g_PSDomain;
    }
    *pRAN = kRan;
    *pRoaming = g_Roaming;
    // One copy serves the codes and the name, so they belong to the same pass; a get() for each
    // field could mix two. The codes go out as numbers and lose leading zeros: "460" and "01"
    // become 460 and 1, and "001" also becomes 1.
    const _KV_RES_ZDON_T zdon = g_ZdonInfo.get();
    *pMCC = static_cast<u16>(decimalOrZero(bufferText(zdon.servingMcc)));
    *pMNC = static_cast<u16>(decimalOrZero(bufferText(zdon.servingMnc)));
    // This is a second record under its own lock, so a pass running in between can make the type
    // newer than the codes above.
    pem::copyWhole(bufferText(g_ZpasInfo.get().networkType), pName, nameSize);
    // Converted before it is copied, because UTF-8 can need more bytes than the GSM codes:
    // operatorNameSize has to cover the converted text.
    pem::copyWhole(pem::services::modemTextToUtf8(bufferText(zdon.servingName)), pOperatorName, operatorNameSize);

    trace.out("pRegistrationState", *pRegistrationState);
    trace.out("pCSDomain", *pCSDomain);
    trace.out("pPSDomain", *pPSDomain);
    trace.out("pRoaming", *pRoaming);
    trace.out("pMCC", *pMCC);
    trace.out("pMNC", *pMNC);
    return trace.result(PEM_ERROR_SUCCESS);
}

// Works like KVS_GetServingNetwork on the home fields of the same record, but here pName receives
// the operator's name. A code text that does not start with a number gives 0.
int KVS_GetHomeNetwork(u16* pMCC, u16* pMNC, u8 nameSize, char* pName)
{
    pem::log::Trace trace("KVS_GetHomeNetwork");
    trace.in("nameSize", nameSize);
    if (const int refused = KVS_CheckNetworkInit(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (!pMCC || !pMNC || !pName) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    const _KV_RES_ZDON_T zdon = g_ZdonInfo.get();
    *pMCC = static_cast<u16>(decimalOrZero(bufferText(zdon.homeMcc)));
    *pMNC = static_cast<u16>(decimalOrZero(bufferText(zdon.homeMnc)));
    pem::copyWhole(pem::services::modemTextToUtf8(bufferText(zdon.homeName)), pName, nameSize);
    trace.out("pMCC", *pMCC);
    trace.out("pMNC", *pMNC);
    return trace.result(PEM_ERROR_SUCCESS);
}

// Only the low byte of the cached +CSQ value goes out: 99 stays 99, while -1 would read as 255.
// The cache keeps no bit error rate, so that output is set to 0 and says nothing about the link.
int KVS_GetSignalStrength(u8* pSignalLevel, u8* pBitErrorRate, s32* pRadioInterface)
{
    pem::log::Trace trace("KVS_GetSignalStrength");
    if (const int refused = KVS_CheckNetworkInit(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (!pSignalLevel || !pBitErrorRate || !pRadioInterface) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    *pSignalLevel = static_cast<u8>(g_CsqInfo.get() & 0xFF);
    *pBitErrorRate = 0;
    *pRadioInterface = g_RadioInterface;
    trace.out("pSignalLevel", *pSignalLevel);
    trace.out("pRadioInterface", *pRadioInterface);
    return trace.result(PEM_ERROR_SUCCESS);
}

// Only the radio technology is live; the other two outputs are the constants above, but their
// pointers must still be valid.
int KVS_GetRFInfo(s32* pRadioInterface, s32* second, s32* third)
{
    pem::log::Trace trace("KVS_GetRFInfo");
    if (const int refused = KVS_CheckNetworkInit(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (!pRadioInterface || !second || !third) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    *pRadioInterface = g_RadioInterface;
    *second = kRfSecond;
    *third = kRfThird;
    trace.out("pRadioInterface", *pRadioInterface);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_GetZRSSIInfo(_KV_RES_ZRSSI_T* pZrssi)
{
    pem::log::Trace trace("KVS_GetZRSSIInfo");
    if (const int refused = KVS_CheckNetworkInit(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (pZrssi == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    if constexpr (pem::variant::kMms) {
        // The MMS build's refresh keeps no measurement: the modem is asked.
        _KV_RES_ZRSSI_T read = *pZrssi;
        // The command works on a copy seeded from the caller's record: a failure leaves that
        // record as it was, and a field the command does not fill keeps the caller's value.
        if (ZRSSI_Exec(&read) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
        *pZrssi = read;
        return trace.result(PEM_ERROR_SUCCESS);
    }
    *pZrssi = g_ZrssiInfo.get();
    return trace.result(PEM_ERROR_SUCCESS);
}

// Outside the MMS build this copies the cached record, so success means that the copy was made,
// not that the modem has just answered.
int KVS_GetCregMode(_KV_RES_CREG_T* pCreg)
{
    pem::log::Trace trace("KVS_GetCregMode");
    if (const int refused = KVS_CheckNetworkInit(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (pCreg == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    if constexpr (pem::variant::kMms) {
        // The MMS build's refresh keeps no registration record: the modem is asked.
        _KV_RES_CREG_T read{};
        // Read into a local first, so a failed read does not touch the caller's record.
        if (CREG_Read(&read) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
        *pCreg = read;
    } else {
        *pCreg = g_CregInfo.get();
    }
    trace.out("stat", pCreg->stat);
    trace.out("lac", pCreg->lac);
    trace.out("ci", pCreg->ci);
    return trace.result(PEM_ERROR_SUCCESS);
}

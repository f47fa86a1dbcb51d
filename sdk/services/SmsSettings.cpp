// SMS service life cycle and settings: PDU mode, the stores for new messages
// and their usage, the service centre, new-message indications, the
// packet/circuit preference and the character set. Nothing is kept: every
// getter asks the modem, every setter sends one command.
#include <cstring>
#include <mutex>
#include <string>

#include "Public/CommonConfig.h"
#include "Public/KVS_State.h"
#include "Public/KV_LOG.h"
#include "Public/PemVariant.h"
#include "Public/SdkConfig.h"
#include "at/exec/SmsIndicationChoice.h"
#include "at/exec/Standard_SMS_AtWrapper.h"
#include "at/exec/Standard_Setting_AtWrapper.h"
#include "at/transport/RetryWatch.h"
#include "at/vendor/VendorSms.h"
#include "pem/PemErrors.h"
#include "services/Gates.h"
#include "services/ServiceTiming.h"
#include "services/Sms_Service.h"
#include "services/TextOut.h"
#include "services/ServiceResults.h"

using namespace pem::services::sms;

using pem::services::executorResult;
using pem::services::okOrFalse;

namespace {

// Used when config.ini gives no number of tries for the store query in KVS_InitSmsService.
constexpr int kDefaultStoreTries = 255;
constexpr s32 kZsmsdSim = 1, kZsmsdDevice = 2;
constexpr s32 kReportSim = 1, kReportDevice = 2;

// Serialises init and uninit.
std::mutex g_lifecycle;

// Decides how the store for new messages is set and read: through AT+CPMS when true, through the
// ZSMSD commands otherwise.
bool lteOrIcera() { return SDKCFG_IsLteModem() != 0 || SDKCFG_DeviceTypeIsIcera() != 0; }

// One look at the message store.
bool storeAnswers()
{
    // Depending on the build, either the test form or the read form of AT+CPMS is the probe. Only
    // its success counts; the usage read below is thrown away.
    if constexpr (pem::variant::kSmsStartPollsStoreTest) return CPMS_Test() == PEM_ERROR_SUCCESS;
    _KV_SMS_STOREBILITY_T usage{};
    return CPMS_Read(&usage) == PEM_ERROR_SUCCESS;
}

// What the open device takes of AT+CNMI: asked once per device, at the first
// setting after the message service starts on it.
struct CnmiSupportCache {
    // Guards the other three fields and is held across the modem query, so two settings made at
    // once do not both ask.
    std::mutex lock;
    // asked with known still false records that the query failed; it is not repeated until the
    // service is initialised again.
    bool asked = false;
    bool known = false;
    pem::at::exec::CnmiSupport support{};
};
CnmiSupportCache g_cnmi;

// Makes the next setting ask the modem again. The support data can stay as it is, because it is
// read only while known is true.
void forgetCnmiSupport()
{
    std::lock_guard hold(g_cnmi.lock);
    g_cnmi.asked = false;
    g_cnmi.known = false;
}

// The setting to send for `wanted`: the nearest the device takes that still
// announces new messages; `wanted` itself when the device does not say what it
// takes or takes nothing that announces. The choice goes into the log.
_KV_NEW_SMS_INDICATION_T indicationFor(const _KV_NEW_SMS_INDICATION_T& wanted)
{
    // Held to the end of the function, so forgetCnmiSupport cannot reset the answer while a choice
    // is being made from it.
    std::lock_guard hold(g_cnmi.lock);
    if (!g_cnmi.asked) {
        // Set before the query so that a failure counts as an answer too: later settings then go
        // out as wanted without another AT+CNMI test.
        g_cnmi.asked = true;
        g_cnmi.known = CNMI_Test(&g_cnmi.support) == PEM_ERROR_SUCCESS;
    }
    const std::string asked = pem::at::exec::cnmiText(wanted);
    _KV_NEW_SMS_INDICATION_T chosen = wanted;
    std::string line;
    if (!g_cnmi.known) {
        line = "new-message indication " + asked + ": the modem does not list its settings";
    } else if (!pem::at::exec::chooseCnmi(g_cnmi.support, wanted, chosen)) {
        // Whatever the failed choice left in chosen is dropped in favour of the caller's setting.
        chosen = wanted;
        line = "new-message indication " + asked + ": the modem lists no setting that announces messages";
    } else {
        line = "new-message indication: asked " + asked + ", chose " + pem::at::exec::cnmiText(chosen);
    }
    KVLOG_OUTPUTINFO(line.c_str());
    return chosen;
}

} // namespace

int KVS_InitSmsService(void)
{
    pem::log::Trace trace("KVS_InitSmsService");
    // Taken before the state checks, so two threads cannot both find the service uninitialised and
    // start it twice.
    std::lock_guard lock(g_lifecycle);
    const int tries = KVCFG_ReadInt("SMS_FEATURE", "TIMER_CPMS.MAXNUM", kDefaultStoreTries, "config.ini");
    if (!KVS_IsSdkAttached()) return trace.result(PEM_ERROR_NOT_ATTACHED);
    if (!KVS_IsDeviceOpened()) return trace.result(PEM_ERROR_DEVICE_NOT_OPENED);
    if (!KVS_IsDeviceOnline()) return trace.result(PEM_ERROR_DEVICE_NOT_ONLINE);
    if (KVS_IsSmsInit()) return trace.result(PEM_ERROR_INITIALIZED);
    // Comes after the check for a running service, so a repeated init returns early and keeps what
    // is known of the device. It precedes KVS_SetSmsInit(1), which KVS_SetNewSmsIndication depends
    // on, so the first setting after a start asks afresh.
    forgetCnmiSupport();
    // The store query proves the SIM's message store can be reached. The
    // tries end at once when the device is closed, pulled or cancelled.
    const pem::at::RetryWatch watch;
    // The configured number counts failures that are tolerated, not looks: with 255 the 256th
    // failure gives up, after 255 pauses, and with 0 the first failure does.
    for (int failures = 0;;) {
        if (storeAnswers()) break;
        if (++failures > tries) return trace.result(PEM_ERROR_SMS_NOT_SUPPORTED);
        // A wait cut short returns PEM_ERROR_FALSE, which keeps it apart from a store that never
        // answered, reported as PEM_ERROR_SMS_NOT_SUPPORTED.
        if (!watch.pause(pem::services::serviceTiming().smsStoreRetryPause)) return trace.result(PEM_ERROR_FALSE);
    }
    // Mode 0 is PDU mode, which the reads and sends rely on because they exchange PDU hex. The
    // service is marked as initialised only once the modem has accepted it.
    if (CMGF_Set(0) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    KVS_SetSmsInit(1);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_UninitSmsService(void)
{
    pem::log::Trace trace("KVS_UninitSmsService");
    std::lock_guard lock(g_lifecycle);
    if (!KVS_IsSdkAttached()) return trace.result(PEM_ERROR_NOT_ATTACHED);
    // Only some builds insist on an open device here; in the others the service can still be ended
    // after the device was closed.
    if (pem::variant::kUninitNeedsOpenDevice && !KVS_IsDeviceOpened())
        return trace.result(PEM_ERROR_DEVICE_NOT_OPENED);
    if (!KVS_IsSmsInit()) return trace.result(PEM_ERROR_NOT_INITIALIZED);
    // Ending the service only clears the state flag; no command goes to the modem, which keeps its
    // settings.
    KVS_SetSmsInit(0);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_SetNewSMSStorageType(s32 storageType)
{
    pem::log::Trace trace("KVS_SetNewSMSStorageType");
    trace.in("storageType", storageType);
    if (const int gate = KVS_CheckSmsInit()) return trace.result(gate);
    // Only these two locations are accepted, so storageOfLocation below is never asked about
    // another one.
    if (storageType != KV_SMS_LOCATION_SIM && storageType != KV_SMS_LOCATION_DEVICE)
        return trace.result(PEM_ERROR_INVALID_PARAMETER);
    return trace.result(_SetStorageForNewSMS(storageOfLocation(storageType)));
}

int KVS_SetStorageForNewSms(s32 iLocation)
{
    pem::log::Trace trace("KVS_SetStorageForNewSms");
    trace.in("iLocation", iLocation);
    if (const int gate = KVS_CheckSmsInit()) return trace.result(gate);
    // The MMS build passes the modem's own value (1 SIM, 2 device) on every modem.
    if constexpr (pem::variant::kMms) return trace.result(okOrFalse(ZSMSD_Set(iLocation)));
    // On these modems location 0 is sent as 1 (SIM) and any other value as 2 (device).
    if (!lteOrIcera()) return trace.result(okOrFalse(ZSMSD_Set(iLocation == 0 ? kZsmsdSim : kZsmsdDevice)));
    // AT+CPMS names all three memories in one command, and new messages go to the third. The first
    // two are read and sent back unchanged so that only the third moves.
    _KV_SMS_STOREBILITY_T usage{};
    if (CPMS_Read(&usage) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    AT_CPMS_PARA_T request{};
    std::memcpy(request.mem1, usage.mem1, sizeof(request.mem1));
    std::memcpy(request.mem2, usage.mem2, sizeof(request.mem2));
    std::strcpy(request.mem3, storageName(storageOfLocation(iLocation)));
    _KV_SMS_STOREBILITY_T result{};
    // The executor writes the usage through this pointer, so result has to outlive the CPMS_Set
    // call. Its content is not used afterwards.
    request.result = &result;
    return trace.result(okOrFalse(CPMS_Set(request)));
}

int KVS_GetStorageForNewSms(s32* piLocation)
{
    pem::log::Trace trace("KVS_GetStorageForNewSms");
    if (const int gate = KVS_CheckSmsInit()) return trace.result(gate);
    if (piLocation == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    // Must pick the same route as KVS_SetStorageForNewSms, where the MMS build uses ZSMSD on every
    // modem. The modem's value reaches the caller unconverted.
    if (!lteOrIcera() || pem::variant::kMms) {
        const int rc = okOrFalse(ZSMSD_Read(piLocation));
        if (rc == PEM_ERROR_SUCCESS) trace.out("piLocation", *piLocation);
        return trace.result(rc);
    }
    // The third memory is the one for new messages. It is reported as 2 when it names the device
    // store and as 1 for anything else.
    _KV_SMS_STOREBILITY_T usage{};
    if (CPMS_Read(&usage) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    *piLocation = storageOfName(usage.mem3) == KV_SMS_STORAGE_ME ? kReportDevice : kReportSim;
    trace.out("piLocation", *piLocation);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_GetSmsStorebility(s32 storageType, _KV_SMS_STOREBILITY_T* pSmsStorebility)
{
    pem::log::Trace trace("KVS_GetSmsStorebility");
    trace.in("storageType", storageType);
    if (const int gate = KVS_CheckSmsInit()) return trace.result(gate);
    if (pSmsStorebility == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    // Selecting the store first makes the usage read below describe the store asked for; the local
    // keeps that choice until the function returns.
    const StoreChoice store(storageType);
    if (!store.chosen()) return trace.result(PEM_ERROR_FALSE);
    // Read into a local so that the caller's structure changes only when the whole read succeeded.
    _KV_SMS_STOREBILITY_T usage{};
    if (CPMS_Read(&usage) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    *pSmsStorebility = usage;
    trace.out("used1", usage.used1);
    trace.out("total1", usage.total1);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_SetSMSCAddress(const char* pSMSCAddress, const char* pSMSCType)
{
    pem::log::Trace trace("KVS_SetSMSCAddress");
    trace.in("pSMSCAddress", pSMSCAddress);
    trace.in("pSMSCType", pSMSCType);
    if (const int gate = KVS_CheckSmsInit()) return trace.result(gate);
    if (pSMSCAddress == nullptr || pSMSCType == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    // Starts zeroed, and that supplies the terminators: the copies below take the characters only.
    AT_CSCA_PARA_T centre{};
    // strnlen yields the full field size when it finds no terminator within it, which is how a
    // text that is too long shows. A field of N bytes thus takes at most N - 1 characters.
    const std::size_t addressLength = strnlen(pSMSCAddress, sizeof(centre.address));
    const std::size_t typeLength = strnlen(pSMSCType, sizeof(centre.type));
    // Longer texts would be cut into a different address: refused.
    if (addressLength == sizeof(centre.address) || typeLength == sizeof(centre.type))
        return trace.result(PEM_ERROR_INVALID_PARAMETER);
    std::memcpy(centre.address, pSMSCAddress, addressLength);
    std::memcpy(centre.type, pSMSCType, typeLength);
    // An empty type is allowed and marked with -1; 0 says that a type was given.
    centre.typeFlag = typeLength == 0 ? -1 : 0;
    return trace.result(executorResult(CSCA_Set(centre)));
}

int KVS_GetSMSCAddress(u8 addressSize, char* pSMSCAddress, u8 typeSize, char* pSMSCType)
{
    pem::log::Trace trace("KVS_GetSMSCAddress");
    if (const int gate = KVS_CheckSmsInit()) return trace.result(gate);
    if (pSMSCAddress == nullptr || pSMSCType == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    AT_CSCA_PARA_T centre{};
    if (CSCA_Read(&centre) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    using pem::services::bufferText;
    using pem::services::copyWhenFits;
    // The two texts are handled separately: one that does not fit its buffer is left out of the
    // trace, the other is still delivered, and the call succeeds either way.
    if (copyWhenFits(bufferText(centre.address, sizeof(centre.address)), addressSize, pSMSCAddress))
        trace.out("pSMSCAddress", pSMSCAddress);
    if (copyWhenFits(bufferText(centre.type, sizeof(centre.type)), typeSize, pSMSCType))
        trace.out("pSMSCType", pSMSCType);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_SetNewSmsIndication(const _KV_NEW_SMS_INDICATION_T* p)
{
    pem::log::Trace trace("KVS_SetNewSmsIndication");
    if (const int gate = KVS_CheckSmsInit()) return trace.result(gate);
    if (p == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    // The fields are traced as the caller gave them, and the setting actually sent is traced below
    // as "chosen", since the two can differ.
    trace.in("mode", p->mode);
    trace.in("mt", p->mt);
    trace.in("bm", p->bm);
    trace.in("ds", p->ds);
    trace.in("bfr", p->bfr);
    // May query the modem on the first call after a start. Success of the call means that the
    // modem took this setting, which need not equal *p.
    const _KV_NEW_SMS_INDICATION_T setting = indicationFor(*p);
    trace.out("chosen", pem::at::exec::cnmiText(setting));
    return trace.result(okOrFalse(CNMI_Set(setting)));
}

int KVS_SetSmsServiceMode(s32 iSmsServiceMode)
{
    pem::log::Trace trace("KVS_SetSmsServiceMode");
    trace.in("iSmsServiceMode", iSmsServiceMode);
    if (const int gate = KVS_CheckSmsInit()) return trace.result(gate);
    // The mode goes on as given, with no range check at this level.
    return trace.result(okOrFalse(CGSMS_Set(iSmsServiceMode)));
}

int KVS_GetSmsServiceMode(s32* piSmsServiceMode)
{
    pem::log::Trace trace("KVS_GetSmsServiceMode");
    if (const int gate = KVS_CheckSmsInit()) return trace.result(gate);
    if (piSmsServiceMode == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    // The executor writes straight into the caller's variable, so the value is traced only after a
    // successful read.
    const int rc = okOrFalse(CGSMS_Read(piSmsServiceMode));
    if (rc == PEM_ERROR_SUCCESS) trace.out("piSmsServiceMode", *piSmsServiceMode);
    return trace.result(rc);
}

int KVS_SetCharactorSetType(s32 type)
{
    pem::log::Trace trace("KVS_SetCharactorSetType");
    trace.in("type", type);
    // Unlike the other settings, this one does not ask for an initialised message service, so the
    // character set can be chosen before KVS_InitSmsService.
    if (const int gate = pem::services::gateOpened()) return trace.result(gate);
    AT_CHARSET_PARA_T charset{};
    // Type 0 selects UCS2; every other value selects IRA and none is refused.
    std::strcpy(charset.name, type == 0 ? "UCS2" : "IRA");
    return trace.result(okOrFalse(CSCS_Set(charset)));
}

// Identity texts of the modem and the SIM: manufacturer, model, revisions,
// IMEI, serial number, IMSI and the own number.
#include <string_view>

#include "Public/KV_LOG.h"
#include "Public/PemVariant.h"
#include "Public/SdkConfig.h"
#include "at/exec/Standard_General_AtWrapper.h"
#include "at/exec/Standard_Setting_AtWrapper.h"
#include "at/vendor/VendorIdentity.h"
#include "pem/PemErrors.h"
#include "services/Device_Management_Service.h"
#include "services/Gates.h"
#include "services/TextOut.h"

namespace {

using pem::services::bufferText;
using pem::services::copyWhenFits;

constexpr std::size_t kWorkSize = 255; // answers hold at most 254 characters
constexpr std::size_t kVendorTextSize = KV_VENDOR_IDENTITY_SIZE;

// Positions of the serial-number digits in a 15-digit IMEI.
constexpr std::size_t kImeiSerialAt = 8;
constexpr std::size_t kImeiSerialLength = 6;

using TextExecutor = int (*)(char* text);

// The text getter pattern: gate, buffer, one executor into a zero-filled
// work buffer, copied over when it fits the caller's size.
int readText(const char* function, int (*gate)(), TextExecutor exec, std::size_t workSize, u8 size, char* out)
{
    pem::log::Trace trace(function);
    trace.in("stringSize", size);
    if (const int refused = gate(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (out == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    char work[kWorkSize] = {};
    if (exec(work) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    if (!copyWhenFits(bufferText(work, workSize - 1), size, out)) return trace.result(PEM_ERROR_FALSE);
    trace.out("pString", out);
    return trace.result(PEM_ERROR_SUCCESS);
}

// The MMS build asks every modem the standard way, except for the firmware
// revision (see KVS_GetFirmwareRevision).
TextExecutor pick(TextExecutor standard, TextExecutor icera)
{
    return SDKCFG_DeviceTypeIsIcera() && !pem::variant::kMms ? icera : standard;
}

// The serial number of an LTE modem: six digits of its IMEI.
int lteSerialNumber(u8 size, char* out)
{
    pem::log::Trace trace("KVS_GetSerialNumber");
    trace.in("iSize", size);
    if (const int refused = pem::services::gateOpened(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (out == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    char imei[kWorkSize] = {};
    if (CGSN_Exec(imei) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    const std::string_view text = bufferText(imei, sizeof imei - 1);
    // The IMEI must fit the caller's size, and the six digits must exist: a
    // short answer gives no serial number.
    if (text.size() > size || text.size() < kImeiSerialAt + kImeiSerialLength)
        return trace.result(PEM_ERROR_FALSE);
    copyWhenFits(text.substr(kImeiSerialAt, kImeiSerialLength), size, out);
    trace.out("pSerialNumber", out);
    return trace.result(PEM_ERROR_SUCCESS);
}

int readOwnNumber(char* number) { return CNUM_Exec(number, kWorkSize); }

// The own number from the second field of +CNUM: the text between its quotes,
// or the field as it is when it has none.
std::string_view unquoted(std::string_view field)
{
    const std::size_t open = field.find('"');
    if (open == std::string_view::npos) return field;
    const std::size_t close = field.find('"', open + 1);
    if (close == std::string_view::npos) return field.substr(open + 1);
    return field.substr(open + 1, close - open - 1);
}

} // namespace

int KVS_GetManufacturer(u8 stringSize, char* pString)
{
    return readText("KVS_GetManufacturer", pem::services::gateOpened, pick(CGMI_Exec, GMI_Exec), kWorkSize,
                    stringSize, pString);
}

int KVS_GetModelID(u8 stringSize, char* pString)
{
    return readText("KVS_GetModelID", pem::services::gateOpened, pick(CGMM_Exec, GMM_Exec), kWorkSize, stringSize,
                    pString);
}

int KVS_GetFirmwareRevision(u8 stringSize, char* pString)
{
    // The MMS build reads an Icera modem's firmware from its information text.
    const TextExecutor read = pem::variant::kMms ? (SDKCFG_DeviceTypeIsIcera() ? ATI_Exec : CGMR_Exec)
                                                 : pick(CGMR_Exec, GMR_Exec);
    return readText("KVS_GetFirmwareRevision", pem::services::gateOpened, read, kWorkSize, stringSize, pString);
}

int KVS_GetHardwareRevision(u8 stringSize, char* pString)
{
    if (SDKCFG_DeviceTypeIsIcera() && !pem::variant::kMms)
        return readText("KVS_GetHardwareRevision", pem::services::gateOpened, ATI_Exec, kWorkSize, stringSize,
                        pString);
    return readText("KVS_GetHardwareRevision", pem::services::gateOpened, ZPCB_Read, kVendorTextSize, stringSize,
                    pString);
}

int KVS_GetIMEI(u8 imeiSize, char* pIMEIString)
{
    return readText("KVS_GetIMEI", pem::services::gateOpened, CGSN_Exec, kWorkSize, imeiSize, pIMEIString);
}

int KVS_GetSerialNumber(u8 iSize, char* pSerialNumber)
{
    if (SDKCFG_IsLteModem()) return lteSerialNumber(iSize, pSerialNumber);
    return readText("KVS_GetSerialNumber", pem::services::gateOpened, ZMSN_Read, kVendorTextSize, iSize,
                    pSerialNumber);
}

int KVS_GetIMSI(u8 stringSize, char* pString)
{
    return readText("KVS_GetIMSI", pem::services::gatePinReady, CIMI_Exec, kWorkSize, stringSize, pString);
}

int KVS_GetVoiceNumber(u8 voiceNumberSize, char* pVoiceNumber)
{
    pem::log::Trace trace("KVS_GetVoiceNumber");
    trace.in("voiceNumberSize", voiceNumberSize);
    if (const int refused = pem::services::gatePinReady(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (pVoiceNumber == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    char field[kWorkSize] = {};
    if (readOwnNumber(field) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    const std::string_view quoted = bufferText(field, sizeof field - 1);
    if (quoted.size() > voiceNumberSize) return trace.result(PEM_ERROR_FALSE);
    copyWhenFits(unquoted(quoted), voiceNumberSize, pVoiceNumber);
    trace.out("pVoiceNumber", pVoiceNumber);
    return trace.result(PEM_ERROR_SUCCESS);
}

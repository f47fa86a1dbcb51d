// Preferred technology, the older AT+ZDSNT preference, the band, and the
// radio restart after a profile change.
#include "services/NetworkPreference.h"

#include <string_view>

#include "Public/KVS_State.h"
#include "Public/KV_LOG.h"
#include "Public/SdkConfig.h"
#include "at/exec/Standard_Setting_AtWrapper.h"
#include "at/vendor/VendorNetwork.h"
#include "pem/PemErrors.h"
#include "pem/PemNetwork.h"
#include "services/NetworkConfig.h"
#include "services/Network_Access_Service.h"
#include "services/PrefModeTables.h"
#include "services/TextOut.h"
#include "services/ServiceResults.h"

namespace pem::services::network {

namespace {

// The band value _SetPrefMode writes before it changes the preference.
constexpr s32 kAutomaticBand = 0;
constexpr s32 kCfunFull = 1;
constexpr s32 kCfunFlightMode = 4;
constexpr s32 kCfunReset = 1;

// LTE modems answer with a record that is translated into one band value; the others give the
// value directly. On an LTE modem a failed read leaves *band untouched.
int _GetPrefBand(s32* band)
{
    if (!SDKCFG_IsLteModem()) return ok(ZBANDI_Read(band)) ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE;
    _KV_RES_ZPREFBAND_T bands{};
    if (!ok(ZPREFBAND_Read(&bands))) return PEM_ERROR_FALSE;
    *band = _TranslatebandToZprefband(bands);
    return PEM_ERROR_SUCCESS;
}

// LTE modems take the band in effect after a radio reset.
int _SetPrefBand(s32 band)
{
    if (!SDKCFG_IsLteModem()) return ok(ZBANDI_Set(band)) ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE;
    // The band goes first and the reset only follows when it was accepted, so a refused band does
    // not interrupt the radio. PEM_ERROR_FALSE from the reset therefore comes after the modem has
    // already taken the band.
    if (!ok(ZPREFBAND_Set(band))) return PEM_ERROR_FALSE;
    return ok(CFUN_ReSet(kCfunFull, kCfunReset)) ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE;
}

// Preferences whose change needs the radio restarted.
bool needsRadioRestart(s32 preference)
{
    return preference == KV_PREF_AUTOMATIC || preference == KV_PREF_LTE_ONLY || preference == KV_PREF_13;
}

} // namespace

// Reads the modem's own setting, one number on Icera and three elsewhere, and translates it back.
// *preference is written only on success; DoCfunSet relies on this to keep its -1.
int _GetPrefMode(s32* preference)
{
    std::optional<s32> translated;
    if (SDKCFG_DeviceTypeIsIcera()) {
        s32 mode = 0;
        s32 domain = 0;
        if (!ok(IPSYS_Read(&mode, &domain))) return PEM_ERROR_FALSE;
        translated = _TranslateIpsysToPrefmode(mode);
    } else {
        ZsntValues values{};
        if (!ok(ZSNT_Read(&values.cmMode, &values.netSelMode, &values.prefAcq))) return PEM_ERROR_FALSE;
        translated = _TranslateZsntToPrefmode(values);
    }
    // A setting the tables cannot translate is reported just like a failed read.
    if (!translated) return PEM_ERROR_FALSE;
    *preference = *translated;
    return PEM_ERROR_SUCCESS;
}

// Hands back the result of the last AT wrapper as it is, unlike _SetPrefBand, which reduces it to
// success or PEM_ERROR_FALSE.
int _SetPrefMode(s32 preference)
{
    if (SDKCFG_DeviceTypeIsIcera()) return IPSYS_Set(_TranslatePrefmodeToIpsys(preference), kIpsysDomain);
    // Done before the preference is set, and only where config.ini enables band selection. The
    // result is not looked at: the preference is still sent when the modem refuses the band.
    if (SDKCFG_IsLteModem() && supportsBandSelect()) ZPREFBAND_Set(kAutomaticBand);
    const ZsntValues values = _TranslatePrefmodeToZsnt(preference);
    return ZSNT_Set(values.cmMode, values.netSelMode, values.prefAcq);
}

} // namespace pem::services::network

using namespace pem::services::network;
using pem::services::ok;

int KVS_GetNetworkPreference(s32* pTechnologyPref)
{
    pem::log::Trace trace("KVS_GetNetworkPreference");
    if (const int refused = KVS_CheckNetworkInit(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (pTechnologyPref == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    const int result = _GetPrefMode(pTechnologyPref);
    if (result == PEM_ERROR_SUCCESS) trace.out("pTechnologyPref", *pTechnologyPref);
    return trace.result(result);
}

// The number is not range-checked here; it goes straight to the translation for the device family.
// The radio is not restarted either: that is the separate step DoCfunSet performs.
int KVS_SetNetworkPreference(s32 preference)
{
    pem::log::Trace trace("KVS_SetNetworkPreference");
    trace.in("preference", preference);
    if (const int refused = KVS_CheckNetworkInit(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    return trace.result(_SetPrefMode(preference));
}

// Uses the same translation and command for every device family, where _SetPrefMode chooses
// between them.
int KVS_SetNetworkZdsntPreference(s32 preference)
{
    pem::log::Trace trace("KVS_SetNetworkZdsntPreference");
    trace.in("preference", preference);
    if (const int refused = KVS_CheckNetworkInit(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    return trace.result(ZDSNT_Set(_TranslatePrefmodeToZdsnt(preference)));
}

int KVS_GetNetworkBandPreference(s32* pBand)
{
    pem::log::Trace trace("KVS_GetNetworkBandPreference");
    if (const int refused = KVS_CheckNetworkInit(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (pBand == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    const int result = _GetPrefBand(pBand);
    if (result == PEM_ERROR_SUCCESS) trace.out("pBand", *pBand);
    return trace.result(result);
}

// On an LTE modem this call resets the radio, so expect the connection to be interrupted.
int KVS_SetNetworkBandPreference(s32 band)
{
    pem::log::Trace trace("KVS_SetNetworkBandPreference");
    trace.in("band", band);
    if (const int refused = KVS_CheckNetworkInit(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    return trace.result(_SetPrefBand(band));
}

// Restarts the radio when either the stored preference or the network in use calls for it. With a
// preference outside the restart list, a modem now on "LTE" is still restarted, while one on
// another network gets success without any CFUN command.
int DoCfunSet(void)
{
    pem::log::Trace trace("DoCfunSet");
    // An unreadable preference counts as one that needs no restart; the
    // network type still decides.
    s32 preference = -1;
    _GetPrefMode(&preference);
    _KV_RES_ZPAS_T zpas{};
    ZPAS_Read(&zpas);
    // The match is exact, so "LTE-A" would not count. The record was zeroed beforehand, so if the
    // read fills nothing, the text is empty and only the preference decides.
    const bool onLte = pem::services::bufferText(zpas.networkType, sizeof zpas.networkType) == "LTE";
    if (!needsRadioRestart(preference) && !onLte) return trace.result(PEM_ERROR_SUCCESS);
    // Flight mode has to come before full function, since the pair makes the restart; if it is
    // refused, the second command is not sent.
    if (!ok(CFUN_Set(kCfunFlightMode))) return trace.result(PEM_ERROR_FALSE);
    return trace.result(ok(CFUN_Set(kCfunFull)) ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE);
}

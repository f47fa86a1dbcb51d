/*
 * Maps a preference to modem command values through one constant table, and maps modem answers
 * back through separate switches, so a new row also needs its cases there. The directions are not
 * exact inverses, since several preferences share a value. The build variant changes both the
 * table and the reading of ZSNT answers.
 */
#include "services/PrefModeTables.h"

#include <string_view>

#include "Public/PemVariant.h"
#include "pem/PemNetwork.h"
#include "services/NetworkMappings.h"
#include "services/TextOut.h"

namespace pem::services::network {

namespace {

struct PrefRow {
    s32 preference;
    ZsntValues zsnt;
    s32 ipsys;
    s32 zdsnt;
};

constexpr PrefRow kRows[] = {
    {KV_PREF_AUTOMATIC, {0, 0, 0}, 5, 0},
    {KV_PREF_GPRS_PREFERRED, {0, 0, 1}, 2, 0},
    {KV_PREF_2, {0, 0, 2}, 3, 0},
    {KV_PREF_GPRS_ONLY, {1, 0, 0}, 0, 1},
    {KV_PREF_UMTS_ONLY, {2, 0, 0}, 1, 2},
    {KV_PREF_MANUAL_SELECTION, {0, 1, 2}, 5, 0},
    // Modes the MMS build does not know: they get the "any other" values there.
    PEM_FULL_BUILD_ONLY({KV_PREF_LTE_ONLY, {6, 0, 0}, 5, 0},)
    PEM_FULL_BUILD_ONLY({KV_PREF_12, {7, 0, 0}, 5, 0},)
    PEM_FULL_BUILD_ONLY({KV_PREF_13, {0, 0, 3}, 5, 0},)
};
// Returned when no row matches. Its ZSNT values equal those of KV_PREF_2, so an unknown preference
// reads back as KV_PREF_2, yet its IPSYS mode is 5 where that row has 3.
constexpr PrefRow kOtherValue{-1, {0, 0, 2}, 5, 0};

const PrefRow& rowOf(s32 preference)
{
    for (const PrefRow& row : kRows)
        if (row.preference == preference) return row;
    return kOtherValue;
}

} // namespace

ZsntValues _TranslatePrefmodeToZsnt(s32 preference) { return rowOf(preference).zsnt; }

std::optional<s32> _TranslateZsntToPrefmode(const ZsntValues& values)
{
    // Tested first because the manual row is 0,1,2: judged by its other two values it would read
    // as KV_PREF_2.
    if (values.netSelMode == 1) return KV_PREF_MANUAL_SELECTION;
    if constexpr (pem::variant::kMms) {
        // Modes 0 to 5 only: whatever else the modem holds reads by its band
        // value (the automatic values still read back as automatic).
        switch (values.cmMode) {
        case 1: return KV_PREF_GPRS_ONLY;
        case 2: return KV_PREF_UMTS_ONLY;
        default:
            if (values.cmMode == 0 && values.prefAcq == 0) return KV_PREF_AUTOMATIC;
            // An answer of 6,0,0 ends here as KV_PREF_2, where the full build returns
            // KV_PREF_LTE_ONLY.
            return values.prefAcq == 1 ? KV_PREF_GPRS_PREFERRED : KV_PREF_2;
        }
    }
    switch (values.cmMode) {
    case 0:
        switch (values.prefAcq) {
        case 1: return KV_PREF_GPRS_PREFERRED;
        case 2: return KV_PREF_2;
        case 3: return KV_PREF_13;
        // Takes 0 and also unlisted values, so 0,0,9 reads as automatic.
        default: return KV_PREF_AUTOMATIC;
        }
    case 1: return KV_PREF_GPRS_ONLY;
    case 2: return KV_PREF_UMTS_ONLY;
    case 6: return KV_PREF_LTE_ONLY;
    case 7: return KV_PREF_12;
    default: return std::nullopt;
    }
}

s32 _TranslatePrefmodeToIpsys(s32 preference) { return rowOf(preference).ipsys; }

// Manual selection is sent as mode 5 and therefore reads back as automatic.
std::optional<s32> _TranslateIpsysToPrefmode(s32 mode)
{
    switch (mode) {
    case 5: return KV_PREF_AUTOMATIC;
    case 2: return KV_PREF_GPRS_PREFERRED;
    case 3: return KV_PREF_2;
    case 0: return KV_PREF_GPRS_ONLY;
    case 1: return KV_PREF_UMTS_ONLY;
    default: return std::nullopt;
    }
}

s32 _TranslatePrefmodeToZdsnt(s32 preference) { return rowOf(preference).zdsnt; }

s32 _TranslatebandToZprefband(const _KV_RES_ZPREFBAND_T& bands)
{
    // With a count of 0 the first band is not read at all.
    if (bands.count != 1) return 0;
    return decimalOrZero(bufferText(bands.band[0], sizeof bands.band[0]));
}

} // namespace pem::services::network

#pragma once
// The preferred-technology table: each KvTechnologyPref value and the vendor
// commands that set and read it (AT+ZSNT, Icera AT%IPSYS, AT+ZDSNT), and the
// LTE band of an AT+ZPREFBAND? answer. Pure translations.
#include <optional>

#include "at/vendor/VendorRecords.h"
#include "pem/PemTypes.h"

namespace pem::services::network {

struct ZsntValues {
    s32 cmMode;
    s32 netSelMode;
    s32 prefAcq;
    bool operator==(const ZsntValues&) const = default;
};

// The AT+ZSNT= values of a preference; values outside the table set 0,0,2.
ZsntValues _TranslatePrefmodeToZsnt(s32 preference);
// The preference of an AT+ZSNT? answer: a manual selection first, then the
// first value decides; nothing for a first value of 3, 4, 5, above 7 or
// below 0.
std::optional<s32> _TranslateZsntToPrefmode(const ZsntValues& values);

// The Icera domain that goes with every mode of AT%IPSYS=.
inline constexpr s32 kIpsysDomain = 3;
// The AT%IPSYS= mode of a preference; values outside the table set 5.
s32 _TranslatePrefmodeToIpsys(s32 preference);
// The preference of the first value of AT%IPSYS?; nothing for 4, above 5 or
// below 0.
std::optional<s32> _TranslateIpsysToPrefmode(s32 mode);

// The AT+ZDSNT= value: GPRS only 1, UMTS only 2, anything else 0.
s32 _TranslatePrefmodeToZdsnt(s32 preference);

// The band of an AT+ZPREFBAND? answer: its one value as a decimal number;
// 0 when it lists several (or none).
s32 _TranslatebandToZprefband(const _KV_RES_ZPREFBAND_T& bands);

} // namespace pem::services::network

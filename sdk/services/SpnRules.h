#pragma once
// The service provider name rules: reading the SIM's EF_SPN (display
// condition and name) and EF_SPDI (the provider's PLMN list) from their READ
// BINARY texts, deciding whether the registered network counts as home, and
// the display status (3GPP TS 31.102). Pure functions; the SIM reads and the
// configuration are the caller's.
#include <wchar.h>

#include <string_view>

#include "at/vendor/VendorRecords.h"
#include "pem/PemTypes.h"

#define KV_SPN_PLMN_MAX 20
#define KV_SPN_NAME_SIZE 128

typedef struct _KV_SPN_PLMN_T {
    s32 mcc;
    s32 mnc;
} _KV_SPN_PLMN_T;

// The SIM data (spnStatus: the display condition) or the published record
// (spnStatus: the KvSpnStatus).
typedef struct _KV_SPN_INFO_T {
    _KV_SPN_PLMN_T plmnList[KV_SPN_PLMN_MAX];
    wchar_t spnName[KV_SPN_NAME_SIZE];
    s32 spnStatus;
    s32 plmnCount; // as the SIM's list announces it, at most 20
} _KV_SPN_INFO_T;

namespace pem::services::network {

// The two SIM files and how many bytes READ BINARY asks of each.
inline constexpr s32 kEfSpn = 28486;  // 0x6F46
inline constexpr s32 kEfSpdi = 28621; // 0x6FCD
inline constexpr s32 kSpnReadBytes = 17;
inline constexpr s32 kSpdiReadBytes = 64;

// The number reading of these rules: base 16 takes letters as their code
// less 55 (after upper-casing) and other characters as their code less 48;
// any other base takes every character as its code less 48. Nothing is
// rejected and the arithmetic wraps at 32 bits; 0 for an empty text.
u32 _ParseDwordString(std::string_view text, u32 base);

// EF_SPDI: the PLMN list (tag "80") of the text before the first "FF" filler,
// into plmnList and plmnCount. A list that announces more entries than the
// text holds leaves the count set and the entries 0.
void readProviderPlmnList(std::string_view response, _KV_SPN_INFO_T& record);

// EF_SPN: the display condition (low two bits of the first byte) into
// spnStatus and the decoded name into spnName. The bytes end at the first
// "FF" pair.
void readProviderName(std::string_view response, _KV_SPN_INFO_T& record);

// The PresetMccMnc test: ";"-separated tokens (at most 21), each an MCC of 3
// characters followed by the MNC; true when the serving and the home network
// of the operator record are both in the list.
bool presetListHolds(std::string_view preset, const _KV_RES_ZDON_T& zdon);

// Whether the registered network counts as home: the preset list's verdict
// when it said so, else equal home and serving codes (as texts), else the
// serving network in the provider's PLMN list.
bool isHomeNetwork(bool presetSaysHome, const _KV_RES_ZDON_T& zdon, const _KV_SPN_INFO_T& record);

// The KvSpnStatus of a display condition on the home network or elsewhere.
s32 spnStatusFor(s32 condition, bool home);

// Replaces the display condition of the record by its KvSpnStatus (0 when the
// SIM gives no name).
void applyDisplayRule(_KV_SPN_INFO_T& record, bool home);

} // namespace pem::services::network

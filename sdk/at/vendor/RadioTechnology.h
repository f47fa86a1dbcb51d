#pragma once
// What the network service makes of the network type texts: the radio
// technology code of the API for a +ZPAS network type or an Icera %NWSTATE
// answer, and the domain bit set of a +ZPAS service domain. Texts are
// compared exactly (case included).
#include <string_view>

#include "at/vendor/VendorRecords.h"
#include "pem/PemTypes.h"

namespace pem::at::vendor {

// Radio technology codes (KvRadioInterface). Code 3 is never produced.
inline constexpr s32 kRadioNoService = 0;
inline constexpr s32 kRadioLimitedService = 1;
inline constexpr s32 kRadioCdma1x = 2;
inline constexpr s32 kRadioCdmaEvdo = 4;
inline constexpr s32 kRadioGsm = 5;
inline constexpr s32 kRadioEdge = 6;
inline constexpr s32 kRadioUmts = 7;
inline constexpr s32 kRadioOther = 8;
inline constexpr s32 kRadioLte = 21;

// "No service"/"NO_SERVICE" 0, "LIMITED_SERVICE" 1, "CDMA 1xRTT" 2,
// "CDMA 1xEV-DO" 4, "GSM" 5, "EDGE" 6, "UMTS"/"HSPA"/"HSUPA" 7, "LTE" 21,
// any other text 8.
s32 radioInterfaceOfNetworkType(std::string_view networkType);

// The radio technology of an Icera network state: 7 for the 3G releases and
// technologies, 6 for GPRS and EDGE, 5 for "2g", else 8 (first matching rule
// wins; the release is looked at before the technology).
s32 radioInterfaceOfNwstate(const _KV_RES_NWSTATE_T& state);

// Domain bits of a +ZPAS service domain: "CS_ONLY" 1, "PS_ONLY" 2, "CS_PS" 3,
// anything else 0.
inline constexpr s32 kDomainCs = 1;
inline constexpr s32 kDomainPs = 2;
s32 domainBitsOfServiceDomain(std::string_view serviceDomain);

} // namespace pem::at::vendor

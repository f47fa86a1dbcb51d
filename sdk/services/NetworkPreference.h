#pragma once
// Reading and setting the preferred radio technology through the vendor
// command of the modem family (AT+ZSNT, or AT%IPSYS on Icera modems).
#include "pem/PemTypes.h"

namespace pem::services::network {

// 0 and the KvTechnologyPref, or 1 when the read fails or does not translate
// (*preference untouched).
int _GetPrefMode(s32* preference);
// 0 or 1 as the command ends. On LTE modems with [FEATURE]
// IsSupportBandSelect the band choice goes back to the modem first.
int _SetPrefMode(s32 preference);

} // namespace pem::services::network

#pragma once
// The service provider name step of the network refresh: the SIM's EF_SPN
// and EF_SPDI, read once per initialisation (or on every pass with
// [FEATURE] Readspnalways), and the display status published for
// KVS_GetSpnInfo.
#include "services/SpnRules.h"

namespace pem::services::network {

// Zeroes the SIM data and its read flags; with readConfig, also takes
// [FEATURE] Readspnalways (initialisation). The published record stays.
void resetSpnState(bool readConfig);

// The refresh step: SIM data (cached or read), display rule against the
// current operator cache, published whole.
void _GetSpnInfo();

// The parts of the step. The refreshers return 0 when the SIM access failed
// (the record and the flag stay), else 1.
int _RefreshFriendlyOperatorList(_KV_SPN_INFO_T& record);
int _RefreshSpnConfig(_KV_SPN_INFO_T& record);
void _ProcessSpnRule(_KV_SPN_INFO_T& record);
bool IsPresetMccMnc();

} // namespace pem::services::network

#pragma once
// Feature flags from "config.ini", read once at first use and cached for the
// life of the process. 1 when the key reads as a nonzero number, else 0.
#include "pem/PemTypes.h"

PEM_BEGIN_C
int SDKCFG_IsLteModem(void);              // [FEATURE] IsLteModem, default 0
int SDKCFG_DeviceTypeIsIcera(void);       // [FEATURE] DeviceTypeIsIcera, default 0
int SDKCFG_SupportIpv6(void);             // [FEATURE] SupportIpv6, default 0
int SDKCFG_IsVousbSupportMulawData(void); // [VOICE_FEATURE] FEATURE_SUPPORT_MULAWDATA, default 1
PEM_END_C

/*
 * Defines the process-wide cache records. The domains and roaming start as unknown and the radio
 * as without service, so nothing is claimed before a refresh pass fills them.
 */
#include "services/NetworkCache.h"

namespace pem::services::network {

Guarded<s32> g_CsqInfo;
Guarded<_KV_RES_CREG_T> g_CregInfo;
Guarded<_KV_RES_ZPAS_T> g_ZpasInfo;
Guarded<_KV_RES_ZDON_T> g_ZdonInfo;
Guarded<_KV_RES_ZRSSI_T> g_ZrssiInfo;
std::atomic<s32> g_RadioInterface{KV_RADIO_NO_SERVICE};
std::atomic<s32> g_CSDomain{KV_DOMAIN_UNKNOWN};
std::atomic<s32> g_PSDomain{KV_DOMAIN_UNKNOWN};
std::atomic<s32> g_Roaming{KV_ROAMING_UNKNOWN};
std::atomic<u8> g_IsSearching{0};
std::atomic<s32> g_CregNoticeMode{0};

} // namespace pem::services::network

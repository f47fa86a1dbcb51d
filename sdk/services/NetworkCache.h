#pragma once
// The network service's cache: one process-wide record per item, each read
// and replaced whole under its own lock, so no reader ever sees a record half
// written by the refresh pass. Getters take copies.
#include <atomic>

#include "Public/Guarded.h"
#include "at/vendor/VendorRecords.h"
#include "pem/PemNetwork.h"
#include "pem/PemTypes.h"

namespace pem::services::network {

using pem::Guarded;

extern Guarded<s32> g_CsqInfo;              // first value of the last +CSQ answer
extern Guarded<_KV_RES_CREG_T> g_CregInfo;  // last +CREG read (LTE: ci from +ZCELLINFO)
extern Guarded<_KV_RES_ZPAS_T> g_ZpasInfo;  // network type and service domain
extern Guarded<_KV_RES_ZDON_T> g_ZdonInfo;  // serving and home names, MCC, MNC, roaming text
extern Guarded<_KV_RES_ZRSSI_T> g_ZrssiInfo; // last signal measurement
extern std::atomic<s32> g_RadioInterface;    // KvRadioInterface
extern std::atomic<s32> g_CSDomain;          // KvDomainState
extern std::atomic<s32> g_PSDomain;
extern std::atomic<s32> g_Roaming;           // KvRoamingState, 2 before any refresh
extern std::atomic<u8> g_IsSearching;        // 1 while an operator scan runs
extern std::atomic<s32> g_CregNoticeMode;    // the +CREG notice mode the program set (a pass restores it)

} // namespace pem::services::network

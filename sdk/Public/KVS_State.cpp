#include "Public/KVS_State.h"

#include <atomic>

#include "pem/PemErrors.h"

namespace {

// Plain process-wide values without a lock, each written by its owner's entry
// points and read everywhere; atomics so those reads are well defined.
std::atomic<u32> g_KvsState{KVS_STATE_DETACHED};
std::atomic<int> g_KvsNetworkInit{0};
std::atomic<int> g_KvsDataInit{0};
std::atomic<int> g_KvsPhonebookInit{0};
std::atomic<int> g_KvsSmsInit{0};
std::atomic<int> g_KvsVoiceInit{0};
std::atomic<int> g_KvsGpsInit{0};
std::atomic<u8> g_KvsDiagDeviceInit{0};

int atLeast(u32 level) { return g_KvsState >= level ? 1 : 0; }

// The common setter rule: a step up only from the level just below; clearing
// drops the ladder to just below the level from wherever it stands.
int setLevel(u32 level, int flag) {
    if (flag) {
        u32 below = level - 1;
        g_KvsState.compare_exchange_strong(below, level);
    } else {
        u32 current = g_KvsState.load();
        while (current >= level && !g_KvsState.compare_exchange_weak(current, level - 1)) {
        }
    }
    return atLeast(level) == (flag ? 1 : 0) ? 1 : 0;
}

int guard(const std::atomic<int>& initFlag, u32 level, int refusal) {
    if (!initFlag) return PEM_ERROR_NOT_INITIALIZED;
    return atLeast(level) ? PEM_ERROR_SUCCESS : refusal;
}

} // namespace

void _KVS_SetKvsState(u32 level) { g_KvsState = level; }
u32 _KVS_GetKvsState(void) { return g_KvsState; }

int KVS_SetSdkAttached(int flag) { return setLevel(KVS_STATE_ATTACHED, flag); }
int KVS_SetDeviceOpened(int flag) { return setLevel(KVS_STATE_DEVICE_OPENED, flag); }
int KVS_SetDeviceOnline(int flag) { return setLevel(KVS_STATE_DEVICE_ONLINE, flag); }
int KVS_SetPinReady(int flag) { return setLevel(KVS_STATE_PIN_READY, flag); }
int KVS_SetNetServiceReady(int flag) { return setLevel(KVS_STATE_NET_SERVICE_READY, flag); }

// Connected is a step up like the others: a late report of a data session
// never lifts a ladder that a closed device has lowered.
int KVS_SetConnected(int flag) { return setLevel(KVS_STATE_CONNECTED, flag); }

int KVS_IsSdkAttached(void) { return atLeast(KVS_STATE_ATTACHED); }
int KVS_IsDeviceOpened(void) { return atLeast(KVS_STATE_DEVICE_OPENED); }
int KVS_IsDeviceOnline(void) { return atLeast(KVS_STATE_DEVICE_ONLINE); }
int KVS_IsPinReady(void) { return atLeast(KVS_STATE_PIN_READY); }
int KVS_IsNetServiceReady(void) { return atLeast(KVS_STATE_NET_SERVICE_READY); }
int KVS_IsConnected(void) { return g_KvsState == KVS_STATE_CONNECTED ? 1 : 0; }

int KVS_SetDiagDeviceOpened(int flag) {
    g_KvsDiagDeviceInit = (flag && KVS_IsDeviceOpened()) ? 1 : 0;
    return 1;
}
int KVS_IsDiagDeviceOpened(void) { return g_KvsDiagDeviceInit; }

int KVS_SetNetworkInit(int flag) { return g_KvsNetworkInit = flag; }
int KVS_SetDataInit(int flag) { return g_KvsDataInit = flag; }
int KVS_SetPhonebookInit(int flag) { return g_KvsPhonebookInit = flag; }
int KVS_SetSmsInit(int flag) { return g_KvsSmsInit = flag; }
int KVS_SetVoiceInit(int flag) { return g_KvsVoiceInit = flag; }
int KVS_SetGpsInit(int flag) { return g_KvsGpsInit = flag; }
int KVS_IsNetworkInit(void) { return g_KvsNetworkInit; }
int KVS_IsDataInit(void) { return g_KvsDataInit; }
int KVS_IsPhonebookInit(void) { return g_KvsPhonebookInit; }
int KVS_IsSmsInit(void) { return g_KvsSmsInit; }
int KVS_IsVoiceInit(void) { return g_KvsVoiceInit; }
int KVS_IsGpsInit(void) { return g_KvsGpsInit; }

int KVS_CheckNetworkInit(void) {
    return guard(g_KvsNetworkInit, KVS_STATE_DEVICE_ONLINE, PEM_ERROR_DEVICE_NOT_ONLINE);
}
int KVS_CheckDataInit(void) {
    return guard(g_KvsDataInit, KVS_STATE_DEVICE_OPENED, PEM_ERROR_DEVICE_NOT_OPENED);
}
int KVS_CheckPhonebookInit(void) {
    return guard(g_KvsPhonebookInit, KVS_STATE_PIN_READY, PEM_ERROR_SIM_NOT_READY);
}
int KVS_CheckSmsInit(void) {
    return guard(g_KvsSmsInit, KVS_STATE_PIN_READY, PEM_ERROR_SIM_NOT_READY);
}
int KVS_CheckVoiceInit(void) {
    return guard(g_KvsVoiceInit, KVS_STATE_DEVICE_ONLINE, PEM_ERROR_DEVICE_NOT_ONLINE);
}
int KVS_CheckGpsInit(void) {
    return guard(g_KvsGpsInit, KVS_STATE_DEVICE_ONLINE, PEM_ERROR_DEVICE_NOT_ONLINE);
}

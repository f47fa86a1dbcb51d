#pragma once
// The SDK state ladder (detached .. connected), the services' init flags and
// the guards every service entry point asks first.
#include "pem/PemTypes.h"

PEM_BEGIN_C

enum KvsStateLevel {
    KVS_STATE_DETACHED = 0,
    KVS_STATE_ATTACHED = 1,
    KVS_STATE_DEVICE_OPENED = 2,
    KVS_STATE_DEVICE_ONLINE = 3,
    KVS_STATE_PIN_READY = 4,
    KVS_STATE_NET_SERVICE_READY = 5,
    KVS_STATE_CONNECTED = 6
};

void _KVS_SetKvsState(u32 level);
u32 _KVS_GetKvsState(void);

// Setters return 1 when the matching test afterwards equals flag, else 0.
int KVS_SetSdkAttached(int flag);
int KVS_SetDeviceOpened(int flag);
int KVS_SetDeviceOnline(int flag);
int KVS_SetPinReady(int flag);
int KVS_SetNetServiceReady(int flag);
int KVS_SetConnected(int flag);

int KVS_IsSdkAttached(void);
int KVS_IsDeviceOpened(void);
int KVS_IsDeviceOnline(void);
int KVS_IsPinReady(void);
int KVS_IsNetServiceReady(void);
int KVS_IsConnected(void);

// The diag flag is only set while a device is open; returns 1.
int KVS_SetDiagDeviceOpened(int flag);
int KVS_IsDiagDeviceOpened(void);

// Store and return the value.
int KVS_SetNetworkInit(int flag);
int KVS_SetDataInit(int flag);
int KVS_SetPhonebookInit(int flag);
int KVS_SetSmsInit(int flag);
int KVS_SetVoiceInit(int flag);
int KVS_SetGpsInit(int flag);
int KVS_IsNetworkInit(void);
int KVS_IsDataInit(void);
int KVS_IsPhonebookInit(void);
int KVS_IsSmsInit(void);
int KVS_IsVoiceInit(void);
int KVS_IsGpsInit(void);

// 0 when the call may proceed; PEM_ERROR_NOT_INITIALIZED (33) when the
// service is not initialised, else the ladder's refusal (7, 8 or 9).
int KVS_CheckNetworkInit(void);
int KVS_CheckDataInit(void);
int KVS_CheckPhonebookInit(void);
int KVS_CheckSmsInit(void);
int KVS_CheckVoiceInit(void);
int KVS_CheckGpsInit(void);

PEM_END_C

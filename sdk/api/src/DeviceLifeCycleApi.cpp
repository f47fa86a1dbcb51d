// Exported SDK and device life cycle: each function hands its arguments to
// the service function of the same operation and returns its result.
#include "pem/PemDevice.h"
#include "services/General_Api.h"

s32 KV_IsAlreadyRun(u8* pbAlreadyRun) { return KVS_IsAlreadyRun(pbAlreadyRun); }
s32 KV_CloseRun(void) { return KVS_CloseRun(); }
s32 KV_GetRunLockFailure(u32 stringSize, char* pText) { return KVS_GetRunLockFailure(stringSize, pText); }
s32 KV_SdkAttach(void) { return KVS_SdkAttach(); }
s32 KV_SdkDetach(void) { return KVS_SdkDetach(); }
s32 KV_OpenDevice(const char* pDevName) { return KVS_OpenDevice(pDevName); }
s32 KV_CloseDevice(void) { return KVS_CloseDevice(); }
s32 KV_StartDevice(void) { return KVS_StartDevice(); }
s32 KV_GetCurrentDevice(u8 stringSize, char* pDevName) { return KVS_GetCurrentDevice(stringSize, pDevName); }
s32 KV_SetLogPath(const char* pLogPath) { return KVS_SetLogPath(pLogPath); }
s32 KV_GetDeviceCapabilities(void) { return 1; }

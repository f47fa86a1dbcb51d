// Exported GPS family: each function hands its arguments to the service
// function of the same operation.
#include "pem/PemGps.h"
#include "services/Gps_Service.h"

// Passes GPS, assisted GPS server and XTRA calls to the KVS_ functions and returns their codes.
// Settings go down by value and come back through pointers, while changes and errors are reported
// through callbacks registered at the end of the file. GPS and XTRA have separate init and uninit
// pairs, and no call order is enforced at this level.
s32 KV_InitGpsService(void) { return KVS_InitGpsService(); }
s32 KV_UninitGpsService(void) { return KVS_UninitGpsService(); }
s32 KV_GetGpsState(s32* pEnabledStatus) { return KVS_GetGpsState(pEnabledStatus); }
s32 KV_SetGpsState(s32 enable) { return KVS_SetGpsState(enable); }
s32 KV_StartGpsSession(s32 locationModeChoice) { return KVS_StartGpsSession(locationModeChoice); }
s32 KV_StopGpsSession(void) { return KVS_StopGpsSession(); }
s32 KV_GetGpsSessionMode(s32* pTrackingStatus) { return KVS_GetGpsSessionMode(pTrackingStatus); }
s32 KV_GetGpsLocationMode(s32* pLocationMode) { return KVS_GetGpsLocationMode(pLocationMode); }
s32 KV_SetGpsLocationMode(s32 locationMode) { return KVS_SetGpsLocationMode(locationMode); }
s32 KV_GetGpsFixRate(s32* pFixNumbers, s32* pTimeInterval) { return KVS_GetGpsFixRate(pFixNumbers, pTimeInterval); }
s32 KV_SetGpsFixRate(s32 fixNumbers, s32 timeInterval) { return KVS_SetGpsFixRate(fixNumbers, timeInterval); }
s32 KV_GetGpsQOS(s32* pAccuracy, s32* pDesiredLevel) { return KVS_GetGpsQOS(pAccuracy, pDesiredLevel); }
// The level is a u8 here although KV_GetGpsQOS reports it as an s32, so a value above 255 loses
// its upper bits: 256 arrives as 0.
s32 KV_SetGpsQOS(s32 accuracy, u8 desiredLevel) { return KVS_SetGpsQOS(accuracy, desiredLevel); }
s32 KV_GpsInjectTimeReference(uint64_t systemTime, s32 systemDiscontinuities)
{
    return KVS_GpsInjectTimeReference(systemTime, systemDiscontinuities);
}
// The u8 size limits the stated buffer length to 255. The setter below has no size and takes a
// const string instead.
s32 KV_GetAGpsServer(u8 size, char* pServerAddress) { return KVS_GetAGpsServer(size, pServerAddress); }
s32 KV_SetAGpsServer(const char* pServerAddress) { return KVS_SetAGpsServer(pServerAddress); }
s32 KV_ResetGpsData(void) { return KVS_ResetGpsData(); }
s32 KV_InitXTRAService(void) { return KVS_InitXTRAService(); }
s32 KV_UninitXTRAService(void) { return KVS_UninitXTRAService(); }
s32 KV_ForceXTRADownload(void) { return KVS_ForceXTRADownload(); }
s32 KV_GetXTRAValidity(u16* pGPSWeek, u16* pGPSWeekOffset, u16* pDuration)
{
    return KVS_GetXTRAValidity(pGPSWeek, pGPSWeekOffset, pDuration);
}
s32 KV_GetXTRAAutomaticDownload(s32* pbEnabled, s32* pInterval)
{
    return KVS_GetXTRAAutomaticDownload(pbEnabled, pInterval);
}
// The interval is a u16, while the getter writes an s32. Keep it within 65535, as 70000 would
// arrive as 4464.
s32 KV_SetXTRAAutomaticDownload(s32 bEnabled, u16 interval) { return KVS_SetXTRAAutomaticDownload(bEnabled, interval); }
// Each callback setter has its own function type and service call, so registering one handler does
// not register the others.
s32 KV_SetGpsDataChangeCallback(KV_GpsDataChangeCallback cb) { return KVS_SetGpsDataChangeCallback(cb); }
s32 KV_SetGpsErrorCallback(KV_GpsErrorCallback cb) { return KVS_SetGpsErrorCallback(cb); }
s32 KV_SetGpsEventCallback(KV_GpsEventCallback cb) { return KVS_SetGpsEventCallback(cb); }
s32 KV_SetGpsMeasureCallback(KV_GpsMeasureCallback cb) { return KVS_SetGpsMeasureCallback(cb); }
s32 KV_SetFileInjectEventCallback(KV_FileInjectEventCallback cb) { return KVS_SetFileInjectEventCallback(cb); }
s32 KV_SetTimeInjectEventCallback(KV_TimeInjectEventCallback cb) { return KVS_SetTimeInjectEventCallback(cb); }

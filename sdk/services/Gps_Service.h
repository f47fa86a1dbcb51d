/*
 * Declares the GPS calls in one shape: the int returned is the result, and values read come back
 * through pointers. Turning the receiver on, running a session, handling XTRA data and registering
 * callbacks are separate calls. Two setters take narrower types than their getters give, so a
 * value read back may need a range check before it is set again.
 */
#pragma once
// The GPS service: the receiver, one positioning session at a time, its
// settings and the XTRA assistance data; notices forwarded to the caller's
// callbacks. Results as pem/PemGps.h describes.
#include "pem/PemGps.h"

PEM_BEGIN_C

int KVS_InitGpsService(void);
int KVS_UninitGpsService(void);
int KVS_GetGpsState(s32* pEnabledStatus);
int KVS_SetGpsState(s32 enable);
int KVS_StartGpsSession(s32 locationModeChoice);
int KVS_StopGpsSession(void);
int KVS_GetGpsSessionMode(s32* pTrackingStatus);
int KVS_GetGpsLocationMode(s32* pLocationMode);
int KVS_SetGpsLocationMode(s32 locationMode);
int KVS_GetGpsFixRate(s32* pFixNumbers, s32* pTimeInterval);
int KVS_SetGpsFixRate(s32 fixNumbers, s32 timeInterval);
int KVS_GetGpsQOS(s32* pAccuracy, s32* pDesiredLevel);
// The getter gives the level as s32, but here it is a u8: 256 would arrive as 0.
int KVS_SetGpsQOS(s32 accuracy, u8 desiredLevel);
int KVS_GpsInjectTimeReference(uint64_t systemTime, s32 systemDiscontinuities);
// A u8 size can announce at most 255 bytes; 256 would arrive as 0.
int KVS_GetAGpsServer(u8 size, char* pServerAddress);
int KVS_SetAGpsServer(const char* pServerAddress);
int KVS_ResetGpsData(void);
int KVS_InitXTRAService(void);
int KVS_UninitXTRAService(void);
int KVS_ForceXTRADownload(void);
int KVS_GetXTRAValidity(u16* pGPSWeek, u16* pGPSWeekOffset, u16* pDuration);
int KVS_GetXTRAAutomaticDownload(s32* pbEnabled, s32* pInterval);
// The interval is 16 bits wide here and 32 in the getter: 65536 would arrive as 0.
int KVS_SetXTRAAutomaticDownload(s32 bEnabled, u16 interval);
int KVS_SetGpsDataChangeCallback(KV_GpsDataChangeCallback pCallback);
int KVS_SetGpsErrorCallback(KV_GpsErrorCallback pCallback);
int KVS_SetGpsEventCallback(KV_GpsEventCallback pCallback);
int KVS_SetGpsMeasureCallback(KV_GpsMeasureCallback pCallback);
int KVS_SetFileInjectEventCallback(KV_FileInjectEventCallback pCallback);
int KVS_SetTimeInjectEventCallback(KV_TimeInjectEventCallback pCallback);

PEM_END_C

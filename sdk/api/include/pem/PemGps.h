#ifndef PEM_GPS_H
#define PEM_GPS_H

/* GPS (PemSdk.so, PemVousb.so): the modem's GPS receiver switched on and off,
 * one positioning session at a time, its location mode, quality of service,
 * fix rate and assisted-GPS server, a time reference, and the XTRA
 * assistance data. Positions, measurements, errors and events arrive through
 * the callbacks, on the SDK's notice thread; the values are the modem's own
 * numbers, passed through unchanged.
 *
 * Order: KV_InitGpsService once the device is online, KV_StartGpsSession with
 * a location mode, KV_StopGpsSession, KV_UninitGpsService.
 *
 * Results are PemErrorCode values: 1 the modem refused, 8 device not online,
 * 13 invalid parameter, 33 not initialised, 601 already initialised, 602 a
 * session runs, 603 no session runs, 604 XTRA not initialised, 605 XTRA
 * already initialised. */
#include "pem/PemErrors.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

#define KV_GPS_MEASURE_SATELLITES 16

typedef void (*KV_GpsDataChangeCallback)(s32 longitude, s32 latitude, s32 latitudeHemisphere,
                                         s32 longitudeHemisphere, s32 altitude, s32 horizontalUncertainty,
                                         s32 verticalUncertainty);
/* prn and cno hold KV_GPS_MEASURE_SATELLITES values, valid during the call. */
typedef void (*KV_GpsMeasureCallback)(s32 Eph_svmask, s32 Alm_svmask, s32 Sv_num, s32* prn, s32* cno);
typedef void (*KV_GpsErrorCallback)(s32 iErrorCode);
typedef void (*KV_GpsEventCallback)(s32 iEventCode);
/* The text of the XTRA file-download notice (at most 255 characters). */
typedef void (*KV_FileInjectEventCallback)(char* pResult);
typedef void (*KV_TimeInjectEventCallback)(void);

PEM_EXPORT s32 KV_InitGpsService(void);
PEM_EXPORT s32 KV_UninitGpsService(void);
PEM_EXPORT s32 KV_GetGpsState(s32* pEnabledStatus);
PEM_EXPORT s32 KV_SetGpsState(s32 enable);
PEM_EXPORT s32 KV_StartGpsSession(s32 locationModeChoice);
PEM_EXPORT s32 KV_StopGpsSession(void);
PEM_EXPORT s32 KV_GetGpsSessionMode(s32* pTrackingStatus);
PEM_EXPORT s32 KV_GetGpsLocationMode(s32* pLocationMode);
PEM_EXPORT s32 KV_SetGpsLocationMode(s32 locationMode);
PEM_EXPORT s32 KV_GetGpsFixRate(s32* pFixNumbers, s32* pTimeInterval);
PEM_EXPORT s32 KV_SetGpsFixRate(s32 fixNumbers, s32 timeInterval);
PEM_EXPORT s32 KV_GetGpsQOS(s32* pAccuracy, s32* pDesiredLevel);
PEM_EXPORT s32 KV_SetGpsQOS(s32 accuracy, u8 desiredLevel);
PEM_EXPORT s32 KV_GpsInjectTimeReference(uint64_t systemTime, s32 systemDiscontinuities);
/* Copies `size` bytes of the server text (at most 252) into the buffer. */
PEM_EXPORT s32 KV_GetAGpsServer(u8 size, char* pServerAddress);
PEM_EXPORT s32 KV_SetAGpsServer(const char* pServerAddress);
PEM_EXPORT s32 KV_ResetGpsData(void);
PEM_EXPORT s32 KV_InitXTRAService(void);
PEM_EXPORT s32 KV_UninitXTRAService(void);
PEM_EXPORT s32 KV_ForceXTRADownload(void);
/* The validity of the last notice (zeros before the first); asks for a fresh one. */
PEM_EXPORT s32 KV_GetXTRAValidity(u16* pGPSWeek, u16* pGPSWeekOffset, u16* pDuration);
PEM_EXPORT s32 KV_GetXTRAAutomaticDownload(s32* pbEnabled, s32* pInterval);
PEM_EXPORT s32 KV_SetXTRAAutomaticDownload(s32 bEnabled, u16 interval);
PEM_EXPORT s32 KV_SetGpsDataChangeCallback(KV_GpsDataChangeCallback pCallback);
PEM_EXPORT s32 KV_SetGpsErrorCallback(KV_GpsErrorCallback pCallback);
PEM_EXPORT s32 KV_SetGpsEventCallback(KV_GpsEventCallback pCallback);
PEM_EXPORT s32 KV_SetGpsMeasureCallback(KV_GpsMeasureCallback pCallback);
PEM_EXPORT s32 KV_SetFileInjectEventCallback(KV_FileInjectEventCallback pCallback);
PEM_EXPORT s32 KV_SetTimeInjectEventCallback(KV_TimeInjectEventCallback pCallback);

PEM_END_C

#endif

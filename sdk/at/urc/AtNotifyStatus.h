#pragma once
// Handlers of the status notices the modem sends on its own: network
// registration, USB-ethernet data calls, GPS and XTRA assistance, and the CDMA
// signal, system and SIM status. Each handler parses the text of its notice
// and passes the values to the one function a service registered for it;
// with none registered the values are dropped.
//
// Handlers run on the transport's unsolicited-result thread. Each returns 1
// for a NULL record, else 0. A registration function stores only a non-NULL
// function (NULL keeps the one registered before) and returns 0.
#include "at/AtRecords.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

#define AT_GPS_MEASURE_PAIRS 16

typedef void (*CregNotifyCallBack)(s32 status, char* lac, char* cellId);
typedef void (*EcmConnectStatusCallBack)(s32 success, s32 value);
typedef void (*ConStatusCallBack)(s32 status, char* addressFamily);
typedef void (*IceraNdisEventCallBack)(s32 state);
typedef void (*GpsDataChangeCallBack)(s32 longitude, s32 latitude, s32 latitudeHemisphere, s32 longitudeHemisphere,
                                      s32 altitude, s32 horizontalUncertainty, s32 verticalUncertainty);
typedef void (*GpsErrorCallBack)(s32 error);
typedef void (*GpsMeasureCallBack)(s32 ephSvMask, s32 almSvMask, s32 svNum, s32* prn, s32* cno);
typedef void (*GpsEventCallBack)(s32 event);
typedef void (*XtraValidityCallBack)(s32 gpsWeek, s32 weekOffset, s32 duration);
typedef void (*XtraFileInjectEventCallBack)(char* result);
typedef void (*XtraTimeInjectEventCallBack)(void);
typedef void (*CdmaStatusCallBack)(s32 value);

int RegCregNotifyCallBack(CregNotifyCallBack callback);
int RegEcmConnectStatusCallBack(EcmConnectStatusCallBack callback);
int RegEcmConnectStatusCallBackIpv6(EcmConnectStatusCallBack callback);
int RegConStatusCallBack(ConStatusCallBack callback);
int RegIceraNdisEventCallBack(IceraNdisEventCallBack callback);
int RegGpsDataChangeCallBack(GpsDataChangeCallBack callback);
int RegGpsErrorCallBack(GpsErrorCallBack callback);
int RegGpsMeasureCallBack(GpsMeasureCallBack callback);
int RegGpsEventCallBack(GpsEventCallBack callback);
int RegXtraValidityCallBack(XtraValidityCallBack callback);
int RegXtraFileInjectEventCallBack(XtraFileInjectEventCallBack callback);
int RegXtraTimeInjectEventCallBack(XtraTimeInjectEventCallBack callback);
int RegCdmaRSSIFullCallBack(CdmaStatusCallBack callback);
int RegCdmaSYSChangeCallBack(CdmaStatusCallBack callback);
int RegCdmaSIMChangeCallBack(CdmaStatusCallBack callback);

// "+CREG: " <status>,<lac>,<cell id>[,...]
int CREG_Notify(AT_RES_T* result);
// "+ZMCON:" / "+ZMCONV6:" <result>,<value>: success is 1 when result is 0.
int ZMCON_Notify(AT_RES_T* result);
int ZMCONV6_Notify(AT_RES_T* result);
// "+CON_STATUS:" <status>,<address family>: status 2 passes as 2, any other as 0.
int CON_STATUS_Notify(AT_RES_T* result);
// "%IPDPACT: " <context>,<state>: state 1 passes as 2, 2 as 1, anything else as 0.
int IPDPACT_Notify(AT_RES_T* result);
// Registration side notices that carry nothing the SDK uses.
int ZDONR_Notify(AT_RES_T* result);
int ZPASR_Notify(AT_RES_T* result);
int ZUNSUPPORT_Notify(AT_RES_T* result);
int ZMTIME_Notify(AT_RES_T* result);
// GPS and XTRA.
int ZGPSR_Notify(AT_RES_T* result);
int ZGPSERROR_Notify(AT_RES_T* result);
int ZGMEASURE_Notify(AT_RES_T* result);
int GPSEVENT_Notify(AT_RES_T* result);
int ZGPS_XTRA_VALID_Notify(AT_RES_T* result);
int ZGPS_XTRA_FILE_DOWN_Notify(AT_RES_T* result);
int ZGPS_XTRA_TIME_INJEC_Notify(AT_RES_T* result);
// CDMA status.
int HRSSILVL_Notify(AT_RES_T* result);
int MODE_Notify(AT_RES_T* result);
int SIMST_Notify(AT_RES_T* result);

PEM_END_C

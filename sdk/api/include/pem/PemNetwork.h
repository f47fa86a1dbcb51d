#ifndef PEM_NETWORK_H
#define PEM_NETWORK_H

/* Network access (PemSdk.so, PemVousb.so): registration, signal, radio
 * technology, roaming and operator names from a cache that a background
 * thread refreshes every 10 s; the service provider name as the SIM asks to
 * show it; the operator scan, manual and automatic registration, and the
 * preferred mode and band.
 *
 * Expected order: KV_InitNetWorkService once the device is online (it returns
 * after a first refresh, so the getters see filled values at once), the
 * getters and setters, KV_UninitNetWorkService.
 *
 * Results are PemErrorCode values (pem/PemErrors.h): 33 not initialised,
 * 8 device not online, 13 a NULL output. Getters report the cache and never
 * an AT failure. Text outputs of this family are (size, buffer): the size
 * is the buffer's size, and a text is copied only when it is shorter than the
 * size; otherwise the buffer is left untouched and the call still returns 0. */
#include <wchar.h>

#include "pem/PemErrors.h"
#include "pem/PemTypes.h"
#include "pem/PemVendorNetwork.h"

PEM_BEGIN_C

/* Radio technology of the serving network. 3 is never reported. */
enum KvRadioInterface {
    KV_RADIO_NO_SERVICE = 0,
    KV_RADIO_LIMITED_SERVICE = 1,
    KV_RADIO_CDMA_1XRTT = 2,
    KV_RADIO_CDMA_1XEVDO = 4,
    KV_RADIO_GSM = 5,
    KV_RADIO_EDGE = 6,
    KV_RADIO_UMTS = 7, /* UMTS, HSPA, HSUPA */
    KV_RADIO_OTHER = 8,
    KV_RADIO_LTE = 21
};

/* Registration state of KV_GetServingNetwork. */
enum KvRegistrationState {
    KV_REG_NOT_REGISTERED = 0, /* no service or limited service */
    KV_REG_REGISTERED = 1,
    KV_REG_SEARCHING = 2, /* an operator scan runs */
    KV_REG_UNKNOWN = 4    /* a network type the SDK does not know */
};

/* Circuit- and packet-switched domain state. */
enum KvDomainState {
    KV_DOMAIN_UNKNOWN = 0,
    KV_DOMAIN_AVAILABLE = 1,
    KV_DOMAIN_NOT_AVAILABLE = 2
};

enum KvRoamingState {
    KV_ROAMING = 0,
    KV_HOME = 1,
    KV_ROAMING_UNKNOWN = 2
};

/* What the caller shows as the operator's name (KV_GetSpnInfo). */
enum KvSpnStatus {
    KV_SPN_NETWORK_NAME_ONLY = 0,
    KV_SPN_PROVIDER_NAME_ONLY = 1,
    KV_SPN_PROVIDER_AND_NETWORK_NAME = 2
};

/* Preferred radio technology (KV_Get/SetNetworkPreference). Other values are
 * accepted when set and act as 2. */
enum KvTechnologyPref {
    KV_PREF_AUTOMATIC = 0, /* offered as "UMTS preferred" or "LTE preferred" */
    KV_PREF_GPRS_PREFERRED = 1,
    KV_PREF_2 = 2,
    KV_PREF_GPRS_ONLY = 3,
    KV_PREF_UMTS_ONLY = 4,
    KV_PREF_MANUAL_SELECTION = 5,
    KV_PREF_LTE_ONLY = 9,
    KV_PREF_12 = 12,
    KV_PREF_13 = 13
};

/* The last +CREG read of the refresh (KV_GetCregMode). On LTE modems ci holds
 * the cell identity of +ZCELLINFO in decimal. */
typedef struct _KV_RES_CREG_T {
    s32 n;        /* unsolicited result mode the device reported */
    s32 stat;     /* registration status (1 home, 5 roaming) */
    char lac[36]; /* location area code, hexadecimal text */
    char ci[36];  /* cell id text */
} _KV_RES_CREG_T;

/* One operator of a scan (KV_ScanNetwork). */
typedef struct _KV_RES_COPS_T {
#if !PEM_BUILD_MMS
    u32 reserved; /* always 0 */
#endif
    char numeric[12];
    char shortName[20];
    char longName[68];
    s32 accessTechnology; /* 0 GSM, 2 UTRAN, 7 E-UTRAN ... as the modem lists it */
    s32 status;           /* 1 available, 2 current, 3 forbidden */
} _KV_RES_COPS_T;

#ifdef __cplusplus
static_assert(sizeof(_KV_RES_CREG_T) == 80, "_KV_RES_CREG_T layout");
static_assert(sizeof(_KV_RES_COPS_T) == (PEM_BUILD_MMS ? 108 : 112), "_KV_RES_COPS_T layout");
#endif

/* Called on the SDK's notice thread for every "+CREG: " notice, which the
 * modem sends only while the mode set with KV_SetCregMode is 1 or 2. */
typedef void (*KV_CregNotifyCallback)(s32 status, char* lac, char* cellId);

/* Life cycle: 8 device not online, 601 already initialised, 1 the refresh
 * thread could not start; uninit: 33 not initialised. */
PEM_EXPORT s32 KV_InitNetWorkService(void);
PEM_EXPORT s32 KV_UninitNetWorkService(void);
/* The pace of the refresh that fills the cache: one pass every milliseconds
 * (rounded up to 100 ms), from the end of the last one (the refresh's own or
 * KV_RefreshNetworkInfo's); a wait under way takes the new pace at once. 0
 * restores the build's pace (10 s); KV_NETWORK_REFRESH_NONE stops the
 * periodic passes (the caller asks with KV_RefreshNetworkInfo). The pace is
 * the process's: it holds until changed, across sessions. */
#define KV_NETWORK_REFRESH_NONE 0xFFFFFFFFu
PEM_EXPORT s32 KV_SetNetworkRefreshInterval(u32 milliseconds);
/* One refresh pass now, on the caller's thread, after a pass under way ends:
 * the cache holds the modem's answers when it returns. 33 not initialised,
 * 1 while an operator scan runs (no pass). */
PEM_EXPORT s32 KV_RefreshNetworkInfo(void);

/* Cache getters -------------------------------------------------------- */

/* *pSignalLevel: the +CSQ RSSI; *pBitErrorRate 0; *pRadioInterface a
 * KvRadioInterface. */
PEM_EXPORT s32 KV_GetSignalStrength(u8* pSignalLevel, u8* pBitErrorRate, s32* pRadioInterface);
/* The KvRadioInterface, then 0 and 1. */
PEM_EXPORT s32 KV_GetRFInfo(s32* pRadioInterface, s32* second, s32* third);
/* pName receives the network type text ("UMTS", "LTE"), pOperatorName (may be
 * NULL) the serving network's name; *pRAN is always 2. */
PEM_EXPORT s32 KV_GetServingNetwork(s32* pRegistrationState, s32* pCSDomain, s32* pPSDomain, s32* pRAN,
                                    s32* pRoaming, u16* pMCC, u16* pMNC, u8 nameSize, char* pName,
                                    u8 operatorNameSize, char* pOperatorName);
PEM_EXPORT s32 KV_GetHomeNetwork(u16* pMCC, u16* pMNC, u8 nameSize, char* pName);
PEM_EXPORT s32 KV_GetZRSSIInfo(_KV_RES_ZRSSI_T* pZrssi);
PEM_EXPORT s32 KV_GetCregMode(_KV_RES_CREG_T* pCreg);
/* *pSpnStatus: a KvSpnStatus; spnSize counts wide characters. */
PEM_EXPORT s32 KV_GetSpnInfo(s32* pSpnStatus, u8 spnSize, wchar_t* pSpnName);

/* Live queries and setters -------------------------------------------- */

/* AT+ZCELLINFO? now; 1 when it fails. */
PEM_EXPORT s32 KV_GetCellInfo(_KV_RES_ZCELLINFO_T* pCell);
/* AT+CREG=<cregType>. The refresh reads with notices on (AT+CREG=2) and then
 * sets this mode again; 0 (notices off) at each KV_InitNetWorkService. */
PEM_EXPORT s32 KV_SetCregMode(s32 cregType);
/* AT+CGATT=<mode>. */
PEM_EXPORT s32 KV_SetDomainAttachMode(s32 mode);
/* Needs an attached SDK only (3 otherwise); NULL silences the callback. */
PEM_EXPORT s32 KV_SetCregNotifyCallback(KV_CregNotifyCallback pCallback);

/* Network selection, preferred mode and band --------------------------- */

/* *pCount: the array's capacity on entry, the rows written on return.
 * 9 SIM not ready, 1 the scan failed. Takes up to 180 s. */
PEM_EXPORT s32 KV_ScanNetwork(_KV_RES_COPS_T* pResults, u32* pCount);
/* mode 0: automatic (sets the preference to 0; the other arguments are not
 * used); 1 or 2: manual registration on the numeric operator pCode with the
 * access technology dwAcT (up to 180 s); 3 and 4: 30. Status is traced only. */
PEM_EXPORT s32 KV_SetNetworkRegistrationMode(s32 mode, const char* pCode, s32 Status, s32 dwAcT);
PEM_EXPORT s32 KV_GetNetworkPreference(s32* pTechnologyPref);
PEM_EXPORT s32 KV_SetNetworkPreference(s32 preference);
PEM_EXPORT s32 KV_SetNetworkZdsntPreference(s32 preference);
PEM_EXPORT s32 KV_GetNetworkBandPreference(s32* pBand);
PEM_EXPORT s32 KV_SetNetworkBandPreference(s32 band);

PEM_END_C

#endif

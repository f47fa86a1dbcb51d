#ifndef PEM_VOICE_H
#define PEM_VOICE_H

/* Voice calls and USSD (PemSdk.so, PemVousb.so): place, answer and end calls
 * on the modem, follow them through a state and an event callback, DTMF
 * tones, the modem's microphone and speaker, and the supplementary services
 * (hold, call waiting, forwarding, emergency numbers); USSD requests and
 * replies with the network's answers through one callback.
 *
 * Callbacks run on the SDK's notice thread for the modem's notices and on
 * the caller's own thread for its requests (and, on Icera modems, for the
 * USSD answer that comes inside the send).
 *
 * Results are PemErrorCode values (pem/PemErrors.h): 33 the voice service is
 * not initialised, 8 device not online, 701 the call state does not allow
 * the request (nothing sent), 13 a NULL output or a text that may not go to
 * the modem, 1 the modem refused. */
#include "pem/PemErrors.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

enum KvCallState { KV_CALL_IDLE = 0, KV_CALL_DIALING = 1, KV_CALL_INCOMING = 2, KV_CALL_CONNECTED = 3 };

enum KvCallEvent {
    KV_CALL_EVENT_NO_CARRIER = 0,
    KV_CALL_EVENT_CONNECTED = 1,
    KV_CALL_EVENT_RING_STOPPED = 2,
    KV_CALL_EVENT_RINGBACK = 3,
    KV_CALL_EVENT_ANSWERED = 4,
    KV_CALL_EVENT_ENDED = 5,
    KV_CALL_EVENT_INCOMING = 6
};

#define KV_CALL_LIST_MAX 20
#define KV_CCWA_LIST_MAX 8
#define KV_CCFC_LIST_MAX 8
#define KV_ZECC_LIST_MAX 16
#if PEM_BUILD_MMS
#define KV_EMERGENCY_NUMBER_SIZE 50
#else
#define KV_EMERGENCY_NUMBER_SIZE 100
#endif
#define KV_INCOMING_NUMBER_SIZE 36
#define KV_CCFC_NUMBER_SIZE 26

/* One call of the call list (AT+CLCC). */
typedef struct _KV_CALLSTAT_ITEM_T {
    s32 id;
    s32 direction;  /* 0 outgoing, 1 incoming */
    s32 state;      /* 0 active, 1 held, 2 dialling, 3 alerting, 4 incoming, 5 waiting */
    s32 mode;       /* 0 voice */
    s32 multiparty;
    char number[20];
    s32 numberType;
    s32 value8;
    s32 value9;
} _KV_CALLSTAT_ITEM_T;

typedef struct _KV_RES_CALLSTAT_T {
    u32 count;
    _KV_CALLSTAT_ITEM_T calls[KV_CALL_LIST_MAX];
} _KV_RES_CALLSTAT_T;

typedef struct _KV_CCWA_ITEM_T {
    s32 status;
    s32 serviceClass;
} _KV_CCWA_ITEM_T;

typedef struct _KV_RES_CCWA_T {
    u32 count;
    _KV_CCWA_ITEM_T items[KV_CCWA_LIST_MAX];
} _KV_RES_CCWA_T;

typedef struct _KV_CCFC_ITEM_T {
    s32 status;
    s32 serviceClass;
    char number[28];
    s32 numberType;
} _KV_CCFC_ITEM_T;

/* The forwarding entries of a query. */
typedef struct _KV_RES_CCFC_T {
    u32 count;
    _KV_CCFC_ITEM_T items[KV_CCFC_LIST_MAX];
} _KV_RES_CCFC_T;

/* A call forwarding request (3GPP TS 27.007 +CCFC: reason, mode, number,
 * type, class); with mode 2 (query) the entries land in *pResCcfcRead. */
typedef struct _KV_CCFC_PARA_T {
    s32 setReas;
    s32 setMode;
    char setNumber[KV_CCFC_NUMBER_SIZE];
    s32 setType;
    s32 setClass1;
    _KV_RES_CCFC_T* pResCcfcRead;
} _KV_CCFC_PARA_T;

typedef struct _KV_RES_ZECC_T {
    u32 count;
    char numbers[KV_ZECC_LIST_MAX][KV_EMERGENCY_NUMBER_SIZE];
} _KV_RES_ZECC_T;

typedef void (*KV_CallStateCallback)(u32 state);
typedef void (*KV_CallEventCallback)(u32 event);
/* status: the <m> of +CUSD (0 done, 1 the network expects a reply, 2 ended by
 * the network...); dataLen: the text's length plus one; dcs 0 when none. */
typedef void (*KV_USSDEventCallback)(u32 enableResponse, u32 dataLen, char* pData, u32 dcs);

PEM_EXPORT s32 KV_InitVoiceService(void);
PEM_EXPORT s32 KV_UninitVoiceService(void);
PEM_EXPORT s32 KV_StartCall(const char* pNumber);
PEM_EXPORT s32 KV_AcceptCall(void);
PEM_EXPORT s32 KV_Hangup(void);
PEM_EXPORT s32 KV_VedioHangup(void);
PEM_EXPORT s32 KV_VedioHangupInConnected(void);
PEM_EXPORT s32 KV_GetIncomingNumber(u8 incomingNumSize, char* pIncomingNum);
PEM_EXPORT s32 KV_GetCallState(s32* pCallState);
PEM_EXPORT s32 KV_SetCallStateCallback(KV_CallStateCallback pCallback);
PEM_EXPORT s32 KV_SetCallEventCallback(KV_CallEventCallback pCallback);
PEM_EXPORT s32 KV_GetHangupId(s32* pHangupId);
PEM_EXPORT s32 KV_GetClccPara(_KV_RES_CALLSTAT_T* pClccPara);
PEM_EXPORT s32 KV_SetNumWhenCall(char cInNum);
#if PEM_BUILD_MMS
/* The MMS build returns the first forwarding rule in four fields; resNumber
 * receives at most KV_CCFC_MMS_NUMBER_SIZE bytes, terminated. */
#define KV_CCFC_MMS_NUMBER_SIZE 28
PEM_EXPORT s32 KV_SetCcfcPara(s32 setReas, s32 setMode, const char* setNumber, s32 setType, s32 setClass1,
                              s32* resStatus, s32* resClass1, char* resNumber, s32* resType);
#else
PEM_EXPORT s32 KV_SetCcfcPara(s32 setReas, s32 setMode, const char* setNumber, s32 setType, s32 setClass1,
                              _KV_RES_CCFC_T* pResCcfcRead);
#endif
PEM_EXPORT s32 KV_GetCallWaitingPara(s32* iState);
PEM_EXPORT s32 KV_SetCallWaitingPara(s32 iState, s32 iMode);
PEM_EXPORT s32 KV_SetCallHoldPara(s32 iAction);
/* *pEmergencyNumCount: in the 100-byte slots at pEmergencyNum, out the numbers written. */
PEM_EXPORT s32 KV_GetEmergencyCall(u8* pEmergencyNumCount, char (*pEmergencyNum)[KV_EMERGENCY_NUMBER_SIZE]);
PEM_EXPORT s32 KV_CheckEarPhoneIsInstalled(s32* pEarphoneIsInstalled);
PEM_EXPORT s32 KV_GetMicphoneVolume(s32* pMicphoneVolume);
PEM_EXPORT s32 KV_SetMicphoneVolume(s32 micphoneVolume);
PEM_EXPORT s32 KV_GetEarphoneVolume(s32* pEarphoneVolume);
PEM_EXPORT s32 KV_SetEarphoneVolume(s32 earphoneVolume);
PEM_EXPORT s32 KV_GetDevMicphoneStatus(s32* pMicStatus);
PEM_EXPORT s32 KV_SetDevMicphoneStatus(s32 micStatus);

PEM_EXPORT s32 KV_SetUSSDEventCallback(KV_USSDEventCallback pCallback);
PEM_EXPORT s32 KV_USSDSendResponse(s32 dataLen, const char* pData);
PEM_EXPORT s32 KV_USSDCancel(void);

PEM_END_C

#ifdef __cplusplus
static_assert(sizeof(_KV_RES_CALLSTAT_T) == 4 + 20 * 52, "_KV_RES_CALLSTAT_T layout");
static_assert(sizeof(_KV_RES_CCWA_T) == 68, "_KV_RES_CCWA_T layout");
static_assert(sizeof(_KV_RES_CCFC_T) == 4 + 8 * 40, "_KV_RES_CCFC_T layout");
static_assert(sizeof(_KV_RES_ZECC_T) == 4 + 16 * KV_EMERGENCY_NUMBER_SIZE, "_KV_RES_ZECC_T layout");
#endif

#endif

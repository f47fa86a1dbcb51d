#pragma once
// The voice call service: the call state moved by the caller's requests and
// by the modem's call notices, reported through a state and an event
// callback; DTMF, microphone and speaker; supplementary services.
#include "pem/PemVoice.h"

PEM_BEGIN_C

int KVS_InitVoiceService(void);
int KVS_UninitVoiceService(void);
int KVS_SetCallStateCallback(KV_CallStateCallback pCallback);
int KVS_SetCallEventCallback(KV_CallEventCallback pCallback);
int KVS_StartCall(const char* pNumber);
int KVS_AcceptCall(void);
int KVS_Hangup(void);
int KVS_VedioHangup(void);
int KVS_VedioHangupInConnected(void);
int KVS_GetCallState(s32* pCallState);
int KVS_GetIncomingNumber(u8 incomingNumSize, char* pIncomingNum);
int KVS_GetHangupId(s32* pHangupId);
int KVS_SetNumWhenCall(char cInNum);
int KVS_GetClccPara(_KV_RES_CALLSTAT_T* pClccPara);
int KVS_GetMicphoneVolume(s32* pMicphoneVolume);
int KVS_SetMicphoneVolume(s32 micphoneVolume);
int KVS_GetEarphoneVolume(s32* pEarphoneVolume);
int KVS_SetEarphoneVolume(s32 earphoneVolume);
int KVS_GetDevMicphoneStatus(s32* pMicStatus);
int KVS_SetDevMicphoneStatus(s32 micStatus);
int KVS_CheckEarPhoneIsInstalled(s32* pEarphoneIsInstalled);
int KVS_SetCallHoldPara(s32 iAction);
int KVS_SetCallWaitingPara(s32 iState, s32 iMode);
int KVS_GetCallWaitingPara(s32* iState);
int KVS_SetCcfcPara(s32 setReas, s32 setMode, const char* setNumber, s32 setType, s32 setClass1,
                    _KV_RES_CCFC_T* pResCcfcRead);
int KVS_GetEmergencyCall(u8* pEmergencyNumCount, char (*pEmergencyNum)[KV_EMERGENCY_NUMBER_SIZE]);

// USSD (no initialisation; the callback needs an attached SDK).
int KVS_SetUSSDEventCallback(KV_USSDEventCallback pCallback);
int KVS_USSDSendResponse(s32 dataLen, const char* pData);
int KVS_USSDCancel(void);

PEM_END_C

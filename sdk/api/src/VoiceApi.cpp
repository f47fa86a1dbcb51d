// Exported voice call and USSD families: each function hands its arguments
// to the service function of the same operation.
#include "Public/TextCopy.h"
#include <cstring>
#include "pem/PemVoice.h"
#include "services/Voice_Service.h"

s32 KV_InitVoiceService(void) { return KVS_InitVoiceService(); }
s32 KV_UninitVoiceService(void) { return KVS_UninitVoiceService(); }
s32 KV_StartCall(const char* pNumber) { return KVS_StartCall(pNumber); }
s32 KV_AcceptCall(void) { return KVS_AcceptCall(); }
s32 KV_Hangup(void) { return KVS_Hangup(); }
s32 KV_VedioHangup(void) { return KVS_VedioHangup(); }
s32 KV_VedioHangupInConnected(void) { return KVS_VedioHangupInConnected(); }
// The size is a u8, so 255 is the largest buffer a caller can announce; a size of 256 would be
// narrowed to 0 on the way in.
s32 KV_GetIncomingNumber(u8 incomingNumSize, char* pIncomingNum)
{
    return KVS_GetIncomingNumber(incomingNumSize, pIncomingNum);
}
s32 KV_GetCallState(s32* pCallState) { return KVS_GetCallState(pCallState); }
s32 KV_SetCallStateCallback(KV_CallStateCallback pCallback) { return KVS_SetCallStateCallback(pCallback); }
s32 KV_SetCallEventCallback(KV_CallEventCallback pCallback) { return KVS_SetCallEventCallback(pCallback); }
s32 KV_GetHangupId(s32* pHangupId) { return KVS_GetHangupId(pHangupId); }
s32 KV_GetClccPara(_KV_RES_CALLSTAT_T* pClccPara) { return KVS_GetClccPara(pClccPara); }
s32 KV_SetNumWhenCall(char cInNum) { return KVS_SetNumWhenCall(cInNum); }
#if PEM_BUILD_MMS
// The first forwarding rule of the answer in four fields; the number is cut
// to the caller's KV_CCFC_MMS_NUMBER_SIZE bytes and always terminated.
s32 KV_SetCcfcPara(s32 setReas, s32 setMode, const char* setNumber, s32 setType, s32 setClass1, s32* resStatus,
                   s32* resClass1, char* resNumber, s32* resType)
{
    // The braces zero the whole structure, so count is 0 until the service fills it and an answer
    // left untouched reads as no rule.
    _KV_RES_CCFC_T answer{};
    const s32 rc = KVS_SetCcfcPara(setReas, setMode, setNumber, setType, setClass1, &answer);
    // A failure or an answer without rules leaves all four outputs as the caller had them. The
    // second case still returns PEM_ERROR_SUCCESS, so a caller has to preset its variables to tell
    // an empty answer from a rule.
    if (rc != PEM_ERROR_SUCCESS || answer.count == 0) return rc;
    const _KV_CCFC_ITEM_T& first = answer.items[0];
    // Each output is optional and tested by itself: a caller that wants only the status passes
    // null for the other three.
    if (resStatus != nullptr) *resStatus = first.status;
    if (resClass1 != nullptr) *resClass1 = first.serviceClass;
    if (resType != nullptr) *resType = first.numberType;
    // strnlen stops at the end of the field, so a number that fills it without a closing zero is
    // not read past. No size is passed in, so resNumber must have room for KV_CCFC_MMS_NUMBER_SIZE
    // bytes.
    if (resNumber != nullptr) pem::copyCut({first.number, strnlen(first.number, sizeof first.number)}, resNumber, KV_CCFC_MMS_NUMBER_SIZE);
    return rc;
}
#else
// This build hands over the whole answer structure instead of four fields. The parameter lists
// differ, so a caller must be compiled with the same PEM_BUILD_MMS setting.
s32 KV_SetCcfcPara(s32 setReas, s32 setMode, const char* setNumber, s32 setType, s32 setClass1,
                   _KV_RES_CCFC_T* pResCcfcRead)
{
    return KVS_SetCcfcPara(setReas, setMode, setNumber, setType, setClass1, pResCcfcRead);
}
#endif
s32 KV_GetCallWaitingPara(s32* iState) { return KVS_GetCallWaitingPara(iState); }
s32 KV_SetCallWaitingPara(s32 iState, s32 iMode) { return KVS_SetCallWaitingPara(iState, iMode); }
s32 KV_SetCallHoldPara(s32 iAction) { return KVS_SetCallHoldPara(iAction); }
// The row width is part of the parameter type, so a two-dimensional array with rows of another
// size does not compile.
s32 KV_GetEmergencyCall(u8* pEmergencyNumCount, char (*pEmergencyNum)[KV_EMERGENCY_NUMBER_SIZE])
{
    return KVS_GetEmergencyCall(pEmergencyNumCount, pEmergencyNum);
}
s32 KV_CheckEarPhoneIsInstalled(s32* pEarphoneIsInstalled) { return KVS_CheckEarPhoneIsInstalled(pEarphoneIsInstalled); }
s32 KV_GetMicphoneVolume(s32* pMicphoneVolume) { return KVS_GetMicphoneVolume(pMicphoneVolume); }
s32 KV_SetMicphoneVolume(s32 micphoneVolume) { return KVS_SetMicphoneVolume(micphoneVolume); }
s32 KV_GetEarphoneVolume(s32* pEarphoneVolume) { return KVS_GetEarphoneVolume(pEarphoneVolume); }
s32 KV_SetEarphoneVolume(s32 earphoneVolume) { return KVS_SetEarphoneVolume(earphoneVolume); }
s32 KV_GetDevMicphoneStatus(s32* pMicStatus) { return KVS_GetDevMicphoneStatus(pMicStatus); }
s32 KV_SetDevMicphoneStatus(s32 micStatus) { return KVS_SetDevMicphoneStatus(micStatus); }

s32 KV_SetUSSDEventCallback(KV_USSDEventCallback pCallback) { return KVS_SetUSSDEventCallback(pCallback); }
s32 KV_USSDSendResponse(s32 dataLen, const char* pData) { return KVS_USSDSendResponse(dataLen, pData); }
s32 KV_USSDCancel(void) { return KVS_USSDCancel(); }

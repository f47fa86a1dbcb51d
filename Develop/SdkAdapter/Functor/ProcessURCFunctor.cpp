/*
 * Forwards modem notices as events: each static method needs no object, asks SdkCallbackSink()
 * anew at the moment of the notice and raises one fixed callback code on it. No payload goes along
 * and no result comes back to the caller.
 */
#include "Functor/ProcessURCFunctor.h"

#include "Core/SdkCallbackSink.h"

void CProcessURCFunctor::ProcessNewSMSURC() { SdkCallbackSink().Raise(KIV_RAX_CALLBACK_DEVICE_NEWSMS_RESPONSE_CALLBACK); }
void CProcessURCFunctor::ProcessUssdURC() { SdkCallbackSink().Raise(KIV_RAX_CALLBACK_DEVICE_USSD_RESPONSE_CALLBACK); }
void CProcessURCFunctor::ProcessStkURC() { SdkCallbackSink().Raise(KIV_RAX_CALLBACK_DEVICE_STK_RESPONSE_CALLBACK); }
void CProcessURCFunctor::ProcessCallURC() { SdkCallbackSink().Raise(KIV_RAX_CALLBACK_DEVICE_CALL_RESPONSE_CALLBACK); }
void CProcessURCFunctor::ProcessCellBroadcastURC()
{
    SdkCallbackSink().Raise(KIV_RAX_CALLBACK_DEVICE_CELL_BROADCAST_RESPONSE_CALLBACK);
}
void CProcessURCFunctor::ProcessNewClass0SmsURC()
{
    SdkCallbackSink().Raise(KIV_RAX_CALLBACK_DEVICE_CLASS0_SMS_RESPONSE_CALLBACK);
}

#pragma once
// The callback slots of the call, message, USSD and toolkit notice handlers.
#include "at/urc/AtNotifyMessages.h"
#include "at/urc/NoticeFields.h"

namespace pem::at::urc {

struct MessageSlots {
    CallbackSlot<CallEventCallBack> callEvent;
    CallbackSlot<CallIncomingCallBack> callIncoming;
    CallbackSlot<SaveHangupIdCallBack> hangupId;
    CallbackSlot<NewSmsCallBack> newSms;
    CallbackSlot<SmsPduCallBack> class0;
    CallbackSlot<SmsPduCallBack> cellBroadcast;
    CallbackSlot<SmsPduCallBack> report;
    CallbackSlot<CdmaNewSmsCallBack> cdmaNewSms;
    CallbackSlot<CdmaNewSmsCallBack> cdmaReport;
    CallbackSlot<CdmaSmsValueCallBack> cdmaSent;
    CallbackSlot<CdmaSmsValueCallBack> cdmaSendFailed;
    CallbackSlot<CdmaSmsFullCallBack> cdmaFull;
    CallbackSlot<UssdEventCallBack> ussd;
    CallbackSlot<CatEventCallBack> cat;
};

MessageSlots& messageSlots();

// Passes a call event on when a function is registered.
void sendCallEvent(s32 event);
// Passes a toolkit event on when a function is registered.
void sendCatEvent(s32 event);

} // namespace pem::at::urc

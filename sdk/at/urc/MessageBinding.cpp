// The call, message, USSD and toolkit notice handlers in the end-flag table's
// handler slots, and their callback slots.
#include "at/AtTable.h"
#include "at/urc/AtNotifyMessages.h"
#include "at/urc/AtUrcBinding.h"
#include "at/urc/HandlerBinding.h"
#include "at/urc/MessageSlots.h"

namespace pem::at::urc {

// Built on the first call, which C++ makes thread-safe, so a registration made during another
// file's static initialisation already finds the slots ready.
MessageSlots& messageSlots()
{
    static MessageSlots s;
    return s;
}

// Loads the slot once, then tests and calls that same value, so a registration on another thread
// cannot change it in between. An event that finds the slot empty is lost, not kept for a later
// registration.
void sendCallEvent(s32 event)
{
    if (auto fn = messageSlots().callEvent.get()) fn(event);
}

namespace {

// The strings are the keys AtUrc_SetHandler gets, so they must match the table's slot names; the
// compiler checks only the function column. run<> drops each handler's int result to fit the
// slot's type.
constexpr Binding kMessageBindings[] = {
    {"VOICE_NO_CARRIER_Notify", run<VOICE_NO_CARRIER_Notify>},
    {"VOICE_CONNECT_Notify", run<VOICE_CONNECT_Notify>},
    {"STOPRING_Notify", run<STOPRING_Notify>},
    {"RINGBACK_Notify", run<RINGBACK_Notify>},
    {"ANSWER_Notify", run<ANSWER_Notify>},
    {"HANGUP_Notify", run<HANGUP_Notify>},
    {"CRING_Notify", run<CRING_Notify>},
    {"RING_Notify", run<RING_Notify>},
    {"CONN_Notify", run<CONN_Notify>},
    {"CEND_Notify", run<CEND_Notify>},
    {"CMTI_Notify", run<CMTI_Notify>},
    {"CDSI_Notify", run<CDSI_Notify>},
    {"ZCLAS_Notify", run<ZCLAS_Notify>},
    {"CBM_Notify", run<CBM_Notify>},
    {"CDS_Notify", run<CDS_Notify>},
    {"HCMT_Notify", run<HCMT_Notify>},
    {"HCDS_Notify", run<HCDS_Notify>},
    {"HCMGSS_Notify", run<HCMGSS_Notify>},
    {"HCMGSF_Notify", run<HCMGSF_Notify>},
    {"SMMEMFULL_Notify", run<SMMEMFULL_Notify>},
    {"CUSD_Notify", run<CUSD_Notify>},
    {"ZDIST_Notify", run<ZDIST_Notify>},
    {"ZSMSR_Notify", run<ZSMSR_Notify>},
    {"ZGINK_Notify", run<ZGINK_Notify>},
    {"ZGINP_Notify", run<ZGINP_Notify>},
    {"ZPSTM_Notify", run<ZPSTM_Notify>},
    {"ZSTI_Notify", run<ZSTI_Notify>},
    {"ZEND_Notify", run<ZEND_Notify>},
    {"TSTC_Notify", run<TSTC_Notify>},
    {"TSTUD_Notify", run<TSTUD_Notify>},
};

} // namespace

void bindMessageHandlers()
{
    bindAll(kMessageBindings);
}

} // namespace pem::at::urc

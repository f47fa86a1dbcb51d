// The status notice handlers in the end-flag table's handler slots, and their
// callback slots.
#include "at/AtTable.h"
#include "at/urc/AtNotifyStatus.h"
#include "at/urc/AtUrcBinding.h"
#include "at/urc/HandlerBinding.h"
#include "at/urc/StatusSlots.h"

namespace pem::at::urc {

// The static inside the function is built on the first call. A registration made while other
// globals are still being initialised therefore already finds it, and every caller shares this one
// object.
StatusSlots& slots()
{
    static StatusSlots s;
    return s;
}

namespace {

// Each row pairs a handler with its name as text. The compiler does not check the text against the
// function, so both must be changed together.
constexpr Binding kStatusBindings[] = {
    {"CREG_Notify", run<CREG_Notify>},
    {"ZDONR_Notify", run<ZDONR_Notify>},
    {"ZPASR_Notify", run<ZPASR_Notify>},
    {"ZUNSUPPORT_Notify", run<ZUNSUPPORT_Notify>},
    {"ZMTIME_Notify", run<ZMTIME_Notify>},
    {"ZMCON_Notify", run<ZMCON_Notify>},
    {"ZMCONV6_Notify", run<ZMCONV6_Notify>},
    {"CON_STATUS_Notify", run<CON_STATUS_Notify>},
    {"IPDPACT_Notify", run<IPDPACT_Notify>},
    {"ZGPSR_Notify", run<ZGPSR_Notify>},
    {"ZGPSERROR_Notify", run<ZGPSERROR_Notify>},
    {"ZGMEASURE_Notify", run<ZGMEASURE_Notify>},
    {"GPSEVENT_Notify", run<GPSEVENT_Notify>},
    {"ZGPS_XTRA_VALID_Notify", run<ZGPS_XTRA_VALID_Notify>},
    {"ZGPS_XTRA_FILE_DOWN_Notify", run<ZGPS_XTRA_FILE_DOWN_Notify>},
    {"HRSSILVL_Notify", run<HRSSILVL_Notify>},
    {"MODE_Notify", run<MODE_Notify>},
    {"SIMST_Notify", run<SIMST_Notify>},
};

} // namespace

void bindStatusHandlers()
{
    // The table is passed whole, so a new row needs no change here.
    bindAll(kStatusBindings);
}

} // namespace pem::at::urc

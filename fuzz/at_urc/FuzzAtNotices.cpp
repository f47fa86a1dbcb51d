// Feeds arbitrary notice text to every network, data, GPS and CDMA notice
// handler. With no function registered the handlers only parse, so this checks
// that no modem text can make them read or write out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "at/AtRecords.h"
#include "at/urc/AtNotifyStatus.h"

namespace {

using Handler = int (*)(AT_RES_T*);

const Handler kHandlers[] = {
    CREG_Notify,       ZMCON_Notify,        ZMCONV6_Notify,        CON_STATUS_Notify,
    IPDPACT_Notify,    ZDONR_Notify,        ZPASR_Notify,          ZUNSUPPORT_Notify,
    ZMTIME_Notify,     ZGPSR_Notify,        ZGPSERROR_Notify,      ZGMEASURE_Notify,
    GPSEVENT_Notify,   ZGPS_XTRA_VALID_Notify, ZGPS_XTRA_FILE_DOWN_Notify,
    ZGPS_XTRA_TIME_INJEC_Notify, HRSSILVL_Notify, MODE_Notify, SIMST_Notify,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static auto result = std::make_unique<AT_RES_T>();
    const size_t n = size < sizeof(result->text) - 1 ? size : sizeof(result->text) - 1;
    for (Handler handler : kHandlers) {
        std::memset(result.get(), 0, offsetof(AT_RES_T, text));
        result->kind = 12;
        std::memcpy(result->text, data, n);
        result->text[n] = 0;
        result->length = static_cast<u32>(n);
        handler(result.get());
    }
    return 0;
}

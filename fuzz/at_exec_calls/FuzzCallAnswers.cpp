// Runs arbitrary answer data through the readers of the call executors and
// the phonebook range reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "at/exec/KivWcdma_Call_AtWrapper.h"
#include "at/exec/Standard_PB_AtWrapper.h"

using namespace pem::at::exec;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte is the selector, so an empty input has nothing to choose a reader with. A
    // single byte is enough and gives an empty text.
    if (size < 1) return 0;
    // The view ends where the input ends, with no terminator behind it, so the readers must keep
    // to its size.
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    // Byte 7, for example, leaves 2 and runs readForwarding(). Each case zeroes its own record, so
    // nothing carries over between inputs.
    switch (data[0] % 5) {
    case 0: {
        _KV_RES_CALLSTAT_T list{};
        readCallList(text, list);
        break;
    }
    case 1: {
        _KV_RES_CCWA_T list{};
        readCallWaiting(text, list);
        break;
    }
    case 2: {
        _KV_RES_CCFC_T list{};
        readForwarding(text, list);
        break;
    }
    case 3: {
        _KV_RES_ZECC_T list{};
        readEmergencyNumbers(text, list);
        break;
    }
    default: {
        s32 values[AT_CPBR_TEST_COUNT] = {};
        readPhonebookRange(text, values);
        break;
    }
    }
    return 0;
}

// Runs arbitrary answer data through the readers of the vendor executors.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "at/vendor/RadioTechnology.h"
#include "at/vendor/VendorAnswers.h"

using namespace pem::at::vendor;

// The first byte modulo 10 picks one reader and the remaining bytes become its text. Result
// records start zeroed, and the mapping functions run only on answers their reader accepted. No
// result is checked here, so a fault shows only as a crash or a sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    // The view is not null-terminated and is empty for a one-byte input, so readers must go by its
    // length.
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 10) {
    case 0: {
        _KV_RES_ZRSSI_T r{};
        readZrssiAnswer(text, r);
        readZrssiLteAnswer(text, r);
        break;
    }
    case 1: {
        _KV_RES_ZCELLINFO_T cell{};
        readZcellinfoAnswer(text, cell);
        break;
    }
    case 2: {
        _KV_RES_ZPAS_T zpas{};
        if (readZpasAnswer(text, zpas)) {
            radioInterfaceOfNetworkType(zpas.networkType);
            domainBitsOfServiceDomain(zpas.serviceDomain);
        }
        break;
    }
    case 3: {
        _KV_RES_ZDON_T zdon{};
        readZdonAnswer(text, zdon);
        break;
    }
    case 4: {
        _KV_RES_ZPREFBAND_T bands{};
        readZprefbandAnswer(text, bands);
        break;
    }
    case 5: {
        _KV_RES_NWSTATE_T nw{};
        if (readNwstateAnswer(text, nw)) radioInterfaceOfNwstate(nw);
        break;
    }
    case 6: {
        char mcc[68], mnc[68];
        // One size is passed for both buffers, so mcc and mnc must stay equally large.
        readTwoTexts(text, mcc, mnc, sizeof(mcc));
        break;
    }
    case 7: {
        char word[252];
        readFirstWord(text, word, sizeof(word));
        break;
    }
    case 8: {
        s32 values[5];
        readNumbers(text, values, 5);
        readPrefixedNumbers(text, "^SYSINFO:", values, 5);
        break;
    }
    // Reached only by remainder 9, for example a first byte of 19.
    default: {
        CdmaPinAnswer pin;
        readCdmaPinAnswer(text, pin);
        break;
    }
    }
    return 0;
}

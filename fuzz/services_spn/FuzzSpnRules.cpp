// Runs arbitrary SIM file texts and PresetMccMnc values through the service
// provider name rules.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/SpnRules.h"

using namespace pem::services::network;

// The first byte modulo 3 chooses which rule reads the remaining text, and the number parser then
// runs on that text for each non-empty input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    _KV_SPN_INFO_T record{};
    switch (data[0] % 3) {
    case 0:
        readProviderPlmnList(text, record);
        break;
    case 1:
        readProviderName(text, record);
        // The name must be read first, since the home check and the display rule both work on that
        // record.
        applyDisplayRule(record, isHomeNetwork(false, _KV_RES_ZDON_T{}, record));
        break;
    default:
        presetListHolds(text, _KV_RES_ZDON_T{});
        break;
    }
    _ParseDwordString(text, 16);
    _ParseDwordString(text, 10);
    return 0;
}

// Modem traffic through the log's secret masking.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Public/LogRedact.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)pem::log::maskModemSecrets(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}

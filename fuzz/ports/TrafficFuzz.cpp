// Modem traffic through the port layer's log text: the input is cut into
// chunks at the positions its first bytes choose, as reads would deliver it.
// Every chunk's text stays within the cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ports/TrafficText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::size_t cap = 1 + data[0] % 64;
    const std::size_t step = 1 + data[1];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);

    pem::ports::TrafficMasker masker;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        if (masker.next(bytes.substr(at, step), cap).size() > cap) {
            std::abort();
        }
    }
    if (masker.flush(cap).size() > cap || pem::ports::trafficText(bytes, cap).size() > cap) {
        std::abort();
    }
    return 0;
}

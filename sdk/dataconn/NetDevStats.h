#pragma once
// Byte and packet counters of a network interface from "/proc/net/dev"
// (the counters of the calling thread's network namespace).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pem/PemTypes.h"

namespace pem::net {

// The sixteen columns of one interface line, in file order.
struct InterfaceCounters {
    std::string name;
    uint64_t rxBytes = 0, rxPackets = 0, rxErrs = 0, rxDrop = 0, rxFifo = 0, rxFrame = 0, rxCompressed = 0, rxMulticast = 0;
    uint64_t txBytes = 0, txPackets = 0, txErrs = 0, txDrop = 0, txFifo = 0, txColls = 0, txCarrier = 0, txCompressed = 0;
};

// One line "<name>: <16 unsigned decimal columns>" (blanks after the colon
// optional). Nothing for a header line or a line that does not parse; a
// column above 2^64 - 1 does not parse either.
std::optional<InterfaceCounters> parseNetDevLine(std::string_view line);

// The line of the interface named exactly `name` in the file's text (the
// last one when it appears twice).
std::optional<InterfaceCounters> findNetDevCounters(std::string_view text, std::string_view name);

// Reads "/proc/net/dev"; nothing when it cannot be read or has no such line.
std::optional<InterfaceCounters> readNetDevCounters(std::string_view name);

// The amount text of a byte count: "%.0f B" below 1 KiB, else "%.2f KB",
// "%.2f MB" or "%.2f GB" (1023 -> "1023 B", 1536 -> "1.50 KB").
std::string formatAmount(uint64_t bytes);

} // namespace pem::net

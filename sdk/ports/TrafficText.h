#pragma once
// How modem traffic appears in the log: secrets masked (pem::log::
// maskModemSecrets), control bytes escaped, the length capped.
#include <cstddef>
#include <string>
#include <string_view>

namespace pem::ports {

// Longest traffic text written to the log, as the log's own line limit.
inline constexpr std::size_t kTrafficTextMax = 2047;
// Longest unfinished line held back for the next chunk; beyond it the bytes
// are not text lines (diag frames) and are shown as they come.
inline constexpr std::size_t kHeldLineMax = 1024;

// Turns a stream of chunks into printable log text. Secrets are masked per
// line, so an unfinished line is held back until its end arrives: a PIN split
// over two reads is masked like a whole one. CR, LF and bytes outside
// printable ASCII are escaped ("\r", "\n", "\x1A").
class TrafficMasker {
public:
    // The text of the lines completed by this chunk, at most maxLength characters.
    std::string next(std::string_view chunk, std::size_t maxLength = kTrafficTextMax);
    // The held-back tail as text; the stream starts afresh.
    std::string flush(std::size_t maxLength = kTrafficTextMax);

private:
    std::string held_;
};

// The text of one complete piece of traffic (a command line written at once).
std::string trafficText(std::string_view bytes, std::size_t maxLength = kTrafficTextMax);

} // namespace pem::ports

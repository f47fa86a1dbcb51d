/*
 * Turns raw modem bytes into bounded, printable log text. TrafficMasker::next() adds a chunk to
 * held_ and passes on what ends in CR or LF, or everything once the unfinished tail exceeds
 * kHeldLineMax; flush() empties the rest. Both use printable(), which masks before it escapes, so
 * the masking sees the raw bytes.
 */
#include "ports/TrafficText.h"

#include <utility>

#include "Public/LogRedact.h"

namespace pem::ports {

namespace {

// The masked bytes with control bytes escaped, cut at maxLength.
std::string printable(std::string_view bytes, std::size_t maxLength) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::string masked = pem::log::maskModemSecrets(bytes);
    std::string out;
    for (const char ch : masked) {
        if (out.size() >= maxLength) {
            break;
        }
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c >= 0x7F) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        } else {
            out += ch;
        }
    }
    // The last escape can overshoot: at 9 of 10 characters, "\x1A" makes 13, cut back to 10.
    if (out.size() > maxLength) {
        out.resize(maxLength);
    }
    return out;
}

} // namespace

std::string TrafficMasker::next(std::string_view chunk, std::size_t maxLength) {
    held_.append(chunk);
    // For "OK\r\nAT+C" lastEnd is 3 and complete is 4, so "AT+C" stays held.
    const std::size_t lastEnd = held_.find_last_of("\r\n");
    std::size_t complete = lastEnd == std::string::npos ? 0 : lastEnd + 1;
    if (held_.size() - complete > kHeldLineMax) {
        complete = held_.size();
    }
    std::string text = printable(std::string_view(held_).substr(0, complete), maxLength);
    held_.erase(0, complete);
    return text;
}

std::string TrafficMasker::flush(std::size_t maxLength) {
    return printable(std::exchange(held_, {}), maxLength);
}

std::string trafficText(std::string_view bytes, std::size_t maxLength) {
    TrafficMasker masker;
    std::string out = masker.next(bytes, maxLength);
    // next() returns at most maxLength characters, so this subtraction cannot wrap.
    return out + masker.flush(maxLength - out.size());
}

} // namespace pem::ports

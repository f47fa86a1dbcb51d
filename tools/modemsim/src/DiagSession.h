#pragma once
// The diag port: HDLC-like frames (0x7D escapes, 16-bit frame check
// sequence, closing 0x7E) carrying the file-system requests open, write,
// close and remove directory. Files live in the modem state (DiagFiles), so
// tests can read what was written. A frame with a bad check sequence is
// dropped, as a modem does; an unknown command gets the 19-byte error reply.
#include "Session.h"

#include <cstdint>
#include <string>
#include <vector>

namespace modemsim {

class DiagSession : public Session {
public:
    explicit DiagSession(const SessionContext& context) : ctx_(context) {}
    void onInput(std::string_view bytes) override;

private:
    void onFrame(const std::vector<std::uint8_t>& payload);

    SessionContext ctx_;
    std::string pending_;
};

// The frame around a payload: check sequence low byte first, stuffing, flag.
std::string diagFrame(const std::vector<std::uint8_t>& payload, bool corrupt = false);

} // namespace modemsim

// The modem's final results and notices of a circuit-switched call (27.007) turned
// into the layer's messages.
#include "VtLineRules.h"

#include "vtlib/VtLib.h"

namespace vtlib {

namespace {

bool startsWith(const std::string &text, const char *prefix)
{
    // Searching back from position 0 can match only at the start, so the rest is not scanned.
    return text.rfind(prefix, 0) == 0;
}

bool isError(const std::string &line)
{
    return line == "ERROR" || startsWith(line, "+CME ERROR");
}

} // namespace

// The caller stores the returned phase as its own, so every result must carry one. The two notices
// are handled first, whatever the phase; other lines count only in the phase that awaits them.
VtStep stepForLine(const std::string &line, VtPhase phase)
{
    // The answer for an unmatched line: no message, phase unchanged.
    VtStep step{0, phase, false, false};
    if (startsWith(line, "+CRING:")) {
        // A repeated ring is reported again, while one during a placed or running call is
        // swallowed and leaves its phase alone.
        if (phase == VtPhase::Idle || phase == VtPhase::Offered)
            step = {VT_MSG_RING, VtPhase::Offered, true, false};
        return step;
    }
    if (startsWith(line, "+CLIP:")) {
        if (phase == VtPhase::Idle || phase == VtPhase::Offered)
            step = {VT_MSG_CLIP, VtPhase::Offered, true, false};
        return step;
    }
    switch (phase) {
    case VtPhase::SettingBearer:
        // This OK answers the bearer command, so the dial command goes out now; an OK while
        // dialling matches nothing.
        if (line == "OK")
            return {VT_MSG_ALERT, VtPhase::Dialling, false, true};
        if (isError(line))
            return {VT_MSG_CALL_FAILED, VtPhase::Idle, false, false};
        break;
    case VtPhase::Dialling:
        // A prefix, since a rate may follow, as in "CONNECT 64000".
        if (startsWith(line, "CONNECT"))
            return {VT_MSG_CONNECTED, VtPhase::Connected, false, false};
        if (line == "BUSY")
            return {VT_MSG_REMOTE_REJECT, VtPhase::Idle, false, false};
        if (line == "NO ANSWER")
            return {VT_MSG_NO_ANSWER, VtPhase::Idle, false, false};
        if (line == "NO CARRIER" || line == "NO DIALTONE")
            return {VT_MSG_REMOTE_CANCEL, VtPhase::Idle, false, false};
        if (isError(line))
            return {VT_MSG_CALL_FAILED, VtPhase::Idle, false, false};
        break;
    case VtPhase::Offered:
        if (line == "NO CARRIER")
            return {VT_MSG_REMOTE_CANCEL, VtPhase::Idle, false, false};
        break;
    case VtPhase::Answering:
        if (startsWith(line, "CONNECT"))
            return {VT_MSG_CONNECTED, VtPhase::Connected, false, false};
        // NO CARRIER depends on the phase: a failed answer here, VT_MSG_CLOSED once connected.
        if (line == "NO CARRIER" || isError(line))
            return {VT_MSG_ANSWER_FAILED, VtPhase::Idle, false, false};
        break;
    case VtPhase::Connected:
        if (line == "NO CARRIER")
            return {VT_MSG_CLOSED, VtPhase::Idle, false, false};
        break;
    case VtPhase::HangingUp:
        if (line == "OK" || line == "NO CARRIER" || isError(line))
            return {VT_MSG_LOCAL_CANCEL, VtPhase::Idle, false, false};
        break;
    case VtPhase::Idle: break;
    }
    return step;
}

bool isDialableNumber(const std::string &number)
{
    const std::size_t first = !number.empty() && number[0] == '+' ? 1 : 0;
    // Refuses "" and a lone "+"; the limit of 32 counts the plus.
    if (number.size() <= first || number.size() > 32)
        return false;
    // The number is appended to ATD, so a separator or carriage return must not pass.
    return number.find_first_not_of("0123456789", first) == std::string::npos;
}

} // namespace vtlib

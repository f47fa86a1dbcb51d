#pragma once
// What one line of the modem port means for the call in progress: the message to
// hand over and the phase that follows. Pure: no I/O.
#include <string>

namespace vtlib {

enum class VtPhase { Idle, SettingBearer, Dialling, Offered, Answering, Connected, HangingUp };

struct VtStep {
    unsigned long message = 0;  // 0: nothing to hand over
    VtPhase next = VtPhase::Idle;
    bool withLine = false;      // the line goes along as the message's data
    bool dialNow = false;       // the bearer is set: send the dial command
};

VtStep stepForLine(const std::string &line, VtPhase phase);

// A number that may follow ATD: digits, at most 32, an optional leading '+'.
bool isDialableNumber(const std::string &number);

} // namespace vtlib

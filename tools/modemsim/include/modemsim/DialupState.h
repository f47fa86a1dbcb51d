#pragma once
// Dial-up data calls (ATD*99# and its forms, #777 on CDMA): how the next one
// is answered and what the modem remembers of the last one.
//
// Profile key (optional):
//   [dialup]  answer = connect | no carrier | busy | none   (connect)
#include "modemsim/Profile.h"

#include <string>

namespace modemsim {

struct DialupState {
    enum class Answer { Connect, NoCarrier, Busy, NoAnswer };

    Answer answer = Answer::Connect; // the final result of the next data dial
    int dials = 0;                   // data dials received
    std::string lastNumber;          // the dial string of the last one
    bool online = false;             // a data call is up (ended by ATH)

    static DialupState fromProfile(const Profile& profile);
};

} // namespace modemsim

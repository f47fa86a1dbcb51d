#pragma once
// Dial-up data calls (ATD*99# and its forms, #777 on CDMA): how the next one
// is answered and what the modem remembers of the last one.
//
// Video calls: dials of a plain number after AT+CBST chose the synchronous bearer
// (134, 64 kbit/s multimedia), answered as videoAnswer says; an incoming one is
// offered with "+CRING: SYNC" and "+CLIP:" on the modem port (control verb
// "videocall <number>"), taken with ATA; "videohangup" ends it from the far end.
//
// Profile keys (optional):
//   [dialup]  answer = connect | no carrier | busy | none         (connect)
//             video_answer = connect | no carrier | busy | none   (connect; none: NO ANSWER)
#include "modemsim/Profile.h"

#include <string>

namespace modemsim {

struct DialupState {
    enum class Answer { Connect, NoCarrier, Busy, NoAnswer };

    Answer answer = Answer::Connect; // the final result of the next data dial
    int dials = 0;                   // data dials received
    std::string lastNumber;          // the dial string of the last one
    bool online = false;             // a data call is up (ended by ATH)

    std::string bearer;                   // the parameters of the last AT+CBST
    Answer videoAnswer = Answer::Connect; // the final result of the next video dial
    bool videoOffered = false;            // an incoming video call rings
    bool videoOnline = false;             // a video call is up
    std::string videoNumber;              // the other side of the last video call

    static DialupState fromProfile(const Profile& profile);
};

} // namespace modemsim

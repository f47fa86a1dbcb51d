#pragma once
// Voice calls of the simulated modem and network (3GPP TS 27.007 and
// 22.030): the call list of AT+CLCC with its states, hold and multiparty
// (+CHLD), call waiting (+CCWA), call forwarding (+CCFC), DTMF (+VTS),
// audio settings (+CMUT, +CLVL, +CMVL, +ZDET) and the emergency numbers
// (+ZECC). Events reach the host as the vendor's notices: "RINGBACK",
// "VOICE CONNECT", "RING" with "+CLIP: ", "HANGUP: <id>", "STOPRING".
//
// Profile keys ([calls]): answer (on: the far end answers an outgoing call
// at once; off: it keeps alerting until callAnswered()); refuse ("BUSY",
// "NO CARRIER" or "NO ANSWER": the network refuses every outgoing call with
// that final result).
#include "modemsim/Profile.h"

#include <map>
#include <string>
#include <vector>

namespace modemsim {

class Simulator;

struct Call {
    enum State { Active = 0, Held = 1, Dialing = 2, Alerting = 3, Incoming = 4, Waiting = 5 };
    int id = 1;
    int direction = 0; // 0 outgoing, 1 incoming
    State state = Dialing;
    std::string number;
    int type = 129;
};

struct Forwarding {
    bool active = false;
    std::string number;
    int type = 129;
    int serviceClass = 1;
};

struct CallState {
    std::vector<Call> calls;
    bool farEndAnswers = true;
    std::string refusal;                    // final result refusing a dial; empty: dials go out
    bool waitingEnabled = true;             // +CCWA for voice
    int waitingPresentation = 0;            // the <n> of the last +CCWA set, shown by AT+CCWA?
    std::map<int, Forwarding> forwarding;   // by reason (0 unconditional, 1 busy...)
    std::string tones;                      // DTMF sent during calls
    int mute = 0;
    int speakerLevel = 5;
    int micLevel = 5;
    int earphone = 1;
    std::vector<std::string> emergency{"112", "911", "110"};

    int nextId() const;
    static CallState fromProfile(const Profile& profile);
};

// Network events, each with its notice on the at port.
namespace calls {
// An incoming call; it waits when another call is up.
void incoming(Simulator& sim, const std::string& number);
// The far end answers the outgoing call.
void answered(Simulator& sim);
// The far end hangs up: every call ends, "HANGUP: <id>" of the first, or
// "STOPRING" when the only call was still ringing.
void hungUp(Simulator& sim);
} // namespace calls

} // namespace modemsim

#pragma once
// USSD sessions of the simulated network (3GPP TS 27.007 +CUSD, 22.090).
// A service code starts a session at its node; while a node asks for more
// input (status 1) the next request is looked up among its answers. Each
// answer goes out as "+CUSD: <m>,\"<text>\",<dcs>": dcs 15 the text as it
// stands, dcs 72 (UCS-2) four hex digits a character. A node marked
// `silent` never answers (the network's time-out); `status` 2 or 5 ends the
// session from the network's side.
//
// Family icera: the answer stands inside the response of AT+CUSD=1 before
// its "OK"; other families send it as a notice after the "OK".
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace modemsim {

class Profile;

struct UssdNode {
    int status = 0;        // 0 done, 1 more input wanted, 2 ended by the network, 4 not supported, 5 timed out
    std::string text;      // UTF-8
    int dcs = 15;          // 15 text, 72 UCS-2
    bool silent = false;   // no answer at all
    std::map<std::string, UssdNode> next; // by the user's input
};

struct UssdState {
    std::map<std::string, UssdNode> services; // by service code ("*100#")
    std::vector<std::string> path;             // the open session: service code, then inputs
    bool open() const { return !path.empty(); }
    // The built-in network: *100# balance; *123# a dialogue of three steps,
    // *135# one in UCS-2; *999# never answers.
    static UssdState standard();
    // The built-in network with the services of the profile's [ussd] section on top:
    // "<code> = <answer>" answers the code at once (done, plain text); the answer
    // "!silent" never comes.
    static UssdState fromProfile(const Profile& profile);
};

} // namespace modemsim

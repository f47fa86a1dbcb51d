// Dial-up data calls on the modem port, as the chat script of pppd makes them:
// ATD*99#, ATD*99***<cid>#, ATD*98# and, on CDMA, ATD#777. The answer is
// CONNECT, NO CARRIER, BUSY or nothing at all, as the state asks for; other
// numbers without the ';' of a voice call cannot be connected (NO CARRIER).
// ATH ends the call.
#include "Families.h"

#include "modemsim/DialupState.h"

#include <string>

namespace modemsim {

DialupState DialupState::fromProfile(const Profile& profile)
{
    DialupState state;
    const std::string answer = profile.get("dialup.answer", "connect");
    if (answer == "no carrier")
        state.answer = DialupState::Answer::NoCarrier;
    else if (answer == "busy")
        state.answer = DialupState::Answer::Busy;
    else if (answer == "none")
        state.answer = DialupState::Answer::NoAnswer;
    return state;
}

namespace families {

namespace {

bool isPacketDataNumber(const std::string& n)
{
    if (n == "#777")
        return true;
    const bool dataPrefix = n.compare(0, 3, "*99") == 0 || n.compare(0, 3, "*98") == 0;
    if (n.size() < 4 || !dataPrefix || n.back() != '#')
        return false;
    // "*99#" or "*99***<cid>#" (the called address and L2P fields left empty).
    const std::string middle = n.substr(3, n.size() - 4);
    if (middle.empty())
        return true;
    if (middle.compare(0, 3, "***") != 0 || middle.size() == 3)
        return false;
    return middle.find_first_not_of("0123456789", 3) == std::string::npos;
}

Reply dial(ModemState& state, const Request& req)
{
    std::string number = req.args;
    if (!number.empty() && (number[0] == 'T' || number[0] == 'P' || number[0] == 't' || number[0] == 'p'))
        number.erase(0, 1); // tone or pulse dialling
    if (!number.empty() && number.back() == ';')
        return Reply::error(); // voice calls are not this family's
    DialupState& d = state.dialup;
    if (!isPacketDataNumber(number))
        return Reply::text("NO CARRIER");
    ++d.dials;
    d.lastNumber = number;
    switch (d.answer) {
    case DialupState::Answer::Connect:
        d.online = true;
        return Reply::text("CONNECT");
    case DialupState::Answer::NoCarrier:
        return Reply::text("NO CARRIER");
    case DialupState::Answer::Busy:
        return Reply::text("BUSY");
    case DialupState::Answer::NoAnswer:
        break;
    }
    return Reply::none();
}

Reply hangUp(ModemState& state, const Request&)
{
    state.dialup.online = false;
    return Reply::ok();
}

} // namespace

void registerDialup(Registry& registry)
{
    registry.add("D", Form::Execute, dial);
    registry.add("H", Form::Execute, hangUp);
}

} // namespace families
} // namespace modemsim

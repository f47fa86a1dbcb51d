// Dial-up data calls on the modem port, as the chat script of pppd makes them:
// ATD*99#, ATD*99***<cid>#, ATD*98# and, on CDMA, ATD#777. The answer is
// CONNECT, NO CARRIER, BUSY or nothing at all, as the state asks for; other
// numbers without the ';' of a voice call cannot be connected (NO CARRIER).
// ATH ends the call. Video calls: AT+CBST chooses the bearer; with the synchronous
// multimedia bearer (134) a plain number is a video call; ATA takes an offered one.
#include "Families.h"

#include "modemsim/DialupState.h"

#include <string>

namespace modemsim {

namespace {
DialupState::Answer answerOf(const std::string& text)
{
    if (text == "no carrier") return DialupState::Answer::NoCarrier;
    if (text == "busy") return DialupState::Answer::Busy;
    if (text == "none") return DialupState::Answer::NoAnswer;
    return DialupState::Answer::Connect;
}
} // namespace

DialupState DialupState::fromProfile(const Profile& profile)
{
    DialupState state;
    state.answer = answerOf(profile.get("dialup.answer", "connect"));
    state.videoAnswer = answerOf(profile.get("dialup.video_answer", "connect"));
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

bool isVideoNumber(const std::string& n)
{
    return !n.empty() && n.size() <= 32 && n.find_first_not_of("+0123456789", n[0] == '+' ? 1 : 0) == std::string::npos;
}

Reply videoDial(DialupState& d, const std::string& number)
{
    d.videoNumber = number;
    switch (d.videoAnswer) {
    case DialupState::Answer::Connect: d.videoOnline = true; return Reply::text("CONNECT");
    case DialupState::Answer::NoCarrier: return Reply::text("NO CARRIER");
    case DialupState::Answer::Busy: return Reply::text("BUSY");
    case DialupState::Answer::NoAnswer: return Reply::text("NO ANSWER");
    }
    return Reply::none();
}

Reply dialData(ModemState& state, const Request& req)
{
    std::string number = req.args;
    if (!number.empty() && (number[0] == 'T' || number[0] == 'P' || number[0] == 't' || number[0] == 'p'))
        number.erase(0, 1); // tone or pulse dialling
    if (!number.empty() && number.back() == ';')
        return Reply::error(); // voice calls are not this family's
    DialupState& d = state.dialup;
    if (d.bearer.compare(0, 3, "134") == 0 && isVideoNumber(number))
        return videoDial(d, number);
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
    state.dialup.videoOnline = false;
    state.dialup.videoOffered = false;
    return Reply::ok();
}

// AT+CBST=<speed>[,<name>[,<ce>]]: 134 is 64 kbit/s multimedia (video).
Reply bearerSet(ModemState& state, const Request& req)
{
    if (req.args.empty() || req.args.find_first_not_of("0123456789,") != std::string::npos) return Reply::error();
    state.dialup.bearer = req.args;
    return Reply::ok();
}

Reply answerCall(ModemState& state, const Request&)
{
    DialupState& d = state.dialup;
    if (!d.videoOffered) return Reply::text("NO CARRIER");
    d.videoOffered = false;
    d.videoOnline = true;
    return Reply::text("CONNECT");
}

} // namespace

void registerDialup(Registry& registry)
{
    registry.add("D", Form::Execute, dialData);
    registry.add("H", Form::Execute, hangUp);
    registry.add("+CBST", Form::Set, bearerSet);
    registry.add("A", Form::Execute, answerCall);
}

} // namespace families
} // namespace modemsim

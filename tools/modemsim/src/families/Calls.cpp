// Voice calls: ATD<number>; ATA, AT+CHUP, ATH, AT+CHLD, AT+CLCC, AT+VTS,
// AT+CMUT, AT+CLVL, AT+CMVL, AT+ZDET, AT+CCWA, AT+CCFC, AT+ZECC, AT+CLIP and
// the Icera set-up %IGSC, %ICSCALL (CallState.h).
#include "ArgCheck.h"
#include "CmeErrors.h"
#include "Families.h"
#include "VendorText.h"
#include "modemsim/Simulator.h"

#include <algorithm>
#include <string>

namespace modemsim {

// Returns the lowest id not in use: with calls 1 and 3 present it gives 2. An id is free again as
// soon as its call is removed.
int CallState::nextId() const
{
    int id = 1;
    while (std::any_of(calls.begin(), calls.end(), [&](const Call& c) { return c.id == id; })) ++id;
    return id;
}

CallState CallState::fromProfile(const Profile& profile)
{
    CallState state;
    state.farEndAnswers = profile.get("calls.answer", "on") != "off";
    const std::string refusal = profile.get("calls.refuse", "");
    // Only these three texts, in upper case, are taken; other values leave the default refusal in
    // place.
    if (refusal == "BUSY" || refusal == "NO CARRIER" || refusal == "NO ANSWER") state.refusal = refusal;
    return state;
}

namespace {

// Also fixes the fields after the type: "+491" with type 145 gives +CLIP: "+491",145,,,,0.
std::string clipLine(const Call& call)
{
    return "+CLIP: \"" + call.number + "\"," + std::to_string(call.type) + ",,,,0";
}

} // namespace

namespace calls {

// Simulates a call from the far end. The state is changed first and the lines are sent after
// withState() returns, so a client reacting to RING finds the call in the list.
void incoming(Simulator& sim, const std::string& number)
{
    std::vector<std::string> lines;
    sim.withState([&](ModemState& s) {
        Call call;
        call.id = s.calls.nextId();
        call.direction = 1;
        call.number = number;
        // 145 marks an international number with a leading '+', 129 the rest. The empty test
        // protects the access to number[0].
        call.type = !number.empty() && number[0] == '+' ? 145 : 129;
        // Must be read before the push below, or the new call would count as an existing one. Any
        // call in the list, held or ringing, makes the new one wait.
        const bool busy = !s.calls.calls.empty();
        call.state = busy ? Call::Waiting : Call::Incoming;
        s.calls.calls.push_back(call);
        // With call waiting off, a second caller is still listed as Waiting and shows up in
        // AT+CLCC, but no line is sent.
        if (!busy || s.calls.waitingEnabled) lines = {"RING", clipLine(call)};
    });
    // Both lines go out in one write, so other output cannot come between RING and its +CLIP. They
    // are framed here because injectRaw() adds nothing.
    if (!lines.empty()) sim.injectRaw(sim.primaryPort(), "\r\n" + lines[0] + "\r\n\r\n" + lines[1] + "\r\n");
}

// The far end picks up. It matters when calls.answer is off, since dial() then leaves the call
// Alerting; otherwise the call is Active already and nothing is sent.
void answered(Simulator& sim)
{
    bool connected = false;
    sim.withState([&](ModemState& s) {
        for (Call& c : s.calls.calls)
            if (c.direction == 0 && (c.state == Call::Dialing || c.state == Call::Alerting)) {
                c.state = Call::Active;
                connected = true;
            }
    });
    // Sent once, even if more than one outgoing call was connected.
    if (connected) sim.injectUnsolicited("VOICE CONNECT");
}

// The far end ends everything: the whole list is cleared, but at most one line is sent.
void hungUp(Simulator& sim)
{
    int id = 0;
    bool ringing = false;
    sim.withState([&](ModemState& s) {
        // The id and the ringing flag must be taken before the list is cleared. Only the first
        // call's id is reported, and 0 means there was none, as ids start at 1.
        if (!s.calls.calls.empty()) id = s.calls.calls.front().id;
        // The empty test is needed because all_of is true for an empty list, which would announce
        // STOPRING without a call.
        ringing = !s.calls.calls.empty() &&
                  std::all_of(s.calls.calls.begin(), s.calls.calls.end(),
                              [](const Call& c) { return c.state == Call::Incoming; });
        s.calls.calls.clear();
    });
    // A caller who gives up before the answer stops the ringing; a call that was
    // up ends with its id.
    if (ringing) sim.injectUnsolicited("STOPRING");
    else if (id != 0) sim.injectUnsolicited("HANGUP: " + std::to_string(id));
}

} // namespace calls

namespace families {

namespace {

CallState& cs(ModemState& state) { return state.calls; }

// Between 1 and 40 dial characters. Callers look at the first character for '+', which relies on
// the text not being empty.
bool isDialString(const std::string& s)
{
    return !s.empty() && s.size() <= 40 && hasOnlyDialChars(s);
}

// Returns the first call in list order with this state, or null. The pointer goes into the list,
// so do not keep it while calls are added or erased.
Call* find(CallState& c, Call::State state)
{
    for (Call& call : c.calls)
        if (call.state == state) return &call;
    return nullptr;
}

// ATD<number>; : a voice call. The far end rings and, unless told
// otherwise, answers at once.
Reply dial(ModemState& state, const Request& req)
{
    std::string number = req.args;
    // Relies on the "D" handler in registerCalls(), which comes here only if the arguments end in
    // ';'. A lone ";" leaves an empty number, which the next check rejects.
    number.pop_back(); // the ';' of a voice call
    if (!isDialString(number)) return Reply::error();
    // Only one outgoing call can be in progress at a time. This and the refusal come before any
    // change, so a failed dial leaves an active call active.
    if (find(cs(state), Call::Dialing) || find(cs(state), Call::Alerting)) return Reply::text("BUSY");
    if (!cs(state).refusal.empty()) return Reply::text(cs(state).refusal);
    // The new call takes the line, so active calls are put on hold. Waiting and held calls keep
    // their state.
    for (Call& c : cs(state).calls)
        if (c.state == Call::Active) c.state = Call::Held;
    Call call;
    call.id = cs(state).nextId();
    call.number = number;
    call.type = number[0] == '+' ? 145 : 129;
    call.state = cs(state).farEndAnswers ? Call::Active : Call::Alerting;
    cs(state).calls.push_back(call);
    Reply reply = Reply::ok();
    // The lines in after follow the reply in this order. When the far end does not answer, VOICE
    // CONNECT comes later, from calls::answered().
    reply.after.push_back("RINGBACK");
    if (cs(state).farEndAnswers) reply.after.push_back("VOICE CONNECT");
    return reply;
}

// Takes only a ringing call. One that is Waiting behind another is not found here and has to be
// taken with AT+CHLD.
Reply answer(ModemState& state, const Request&)
{
    Call* call = find(cs(state), Call::Incoming);
    if (!call) return cmeReply(state, CmeError::OperationNotAllowed);
    call->state = Call::Active;
    return Reply::ok();
}

Reply hangUpAll(ModemState& state, const Request&)
{
    // Ends calls in every state, and replies OK even if there were none.
    cs(state).calls.clear();
    return Reply::ok();
}

// AT+CHLD=<n>[x] (3GPP TS 22.030): 0 release held or waiting, 1 release the
// active calls and take the other, 1x release call x, 2 hold the active
// calls and take the other, 3 join.
Reply chld(ModemState& state, const Request& req)
{
    auto& calls = cs(state).calls;
    const std::string& a = req.args;
    if (a.empty() || a.find_first_not_of("0123456789") != std::string::npos) return cmeReply(state, CmeError::IncorrectParameters);
    // The first digit is the action, the rest a call id: "12" is action 1 on call 2, while "1"
    // leaves target at 0, which no call has.
    const int action = a[0] - '0';
    const int target = a.size() > 1 ? std::stoi(a.substr(1)) : 0;
    // Takes up one call only, and a waiting call comes before a held one.
    auto takeOther = [&] {
        if (Call* w = find(cs(state), Call::Waiting)) w->state = Call::Active;
        else if (Call* h = find(cs(state), Call::Held)) h->state = Call::Active;
    };
    auto erase = [&](auto pred) { calls.erase(std::remove_if(calls.begin(), calls.end(), pred), calls.end()); };
    switch (action) {
    case 0:
        // Waiting calls go first: if there is one, the held calls are kept, and a second AT+CHLD=0
        // releases them.
        if (find(cs(state), Call::Waiting)) erase([](const Call& c) { return c.state == Call::Waiting; });
        else erase([](const Call& c) { return c.state == Call::Held; });
        return Reply::ok();
    case 1:
        if (target != 0) {
            // Releases that call whatever its state and takes up no other. An id that is not in
            // the list still gives OK.
            erase([&](const Call& c) { return c.id == target; });
            return Reply::ok();
        }
        erase([](const Call& c) { return c.state == Call::Active; });
        // Must follow the erase, or the call just taken up would be Active and be released too.
        takeOther();
        return Reply::ok();
    case 2: {
        if (calls.empty()) return cmeReply(state, CmeError::OperationNotAllowed);
        // Read before the loop, because it decides what happens to held calls: with a call waiting
        // they stay held, otherwise they swap with the active ones.
        const bool waiting = find(cs(state), Call::Waiting) != nullptr;
        for (Call& c : calls) {
            if (c.state == Call::Active) c.state = Call::Held;
            else if (c.state == Call::Held && !waiting) c.state = Call::Active;
        }
        // Never null here: the loop changes only active and held calls, so the waiting one is
        // still there.
        if (waiting) find(cs(state), Call::Waiting)->state = Call::Active;
        return Reply::ok();
    }
    case 3:
        // Held calls become active next to the current one, and AT+CLCC then reports them as
        // multiparty. A waiting call is not joined.
        for (Call& c : calls)
            if (c.state == Call::Held) c.state = Call::Active;
        return Reply::ok();
    default: return cmeReply(state, CmeError::OperationNotSupported);
    }
}

Reply clcc(ModemState& state, const Request&)
{
    std::vector<std::string> lines;
    for (const Call& c : cs(state).calls) {
        // Marks a call as multiparty if it is active and at least one other is too: two active
        // calls and a held one give 1, 1 and 0.
        const bool multiparty = std::count_if(cs(state).calls.begin(), cs(state).calls.end(),
                                              [](const Call& x) { return x.state == Call::Active; }) > 1 &&
                                c.state == Call::Active;
        // The state is sent as the enumerator's number, so reordering Call::State would change
        // what clients read.
        lines.push_back("+CLCC: " + std::to_string(c.id) + "," + std::to_string(c.direction) + "," +
                        std::to_string(static_cast<int>(c.state)) + ",0," + (multiparty ? "1" : "0") + "," +
                        quoted(c.number) + "," + std::to_string(c.type));
    }
    return Reply::ok(lines);
}

Reply vts(ModemState& state, const Request& req)
{
    const std::string tone = splitArgs(req.args).empty() ? "" : splitArgs(req.args)[0];
    // One tone per command, letters in upper case only. This is checked before the call, so a bad
    // tone gives the parameter error even without an active call.
    if (tone.size() != 1 || std::string("0123456789*#ABCD").find(tone[0]) == std::string::npos)
        return cmeReply(state, CmeError::IncorrectParameters);
    if (!find(cs(state), Call::Active)) return cmeReply(state, CmeError::OperationNotAllowed);
    // Tones add up here in the order sent, so a test can read back the whole sequence.
    cs(state).tones += tone;
    return Reply::ok();
}

// A set/read pair of one number within a range.
void numberSetting(Registry& registry, const std::string& name, int CallState::*field, int low, int high)
{
    // Captures by value because the handler is called long after this function has returned; name
    // is a reference and would dangle otherwise.
    registry.add(name, Form::Set, [=](ModemState& state, const Request& req) {
        const auto v = intArgs(req.args, {{low, high}});
        if (!v) return cmeReply(state, CmeError::IncorrectParameters);
        cs(state).*field = (*v)[0];
        return Reply::ok();
    });
    registry.add(name, Form::Read, [=](ModemState& state, const Request&) {
        return Reply::ok({name + ": " + std::to_string(cs(state).*field)});
    });
}

// AT+CCWA=<n>,<mode>[,<class>]: mode 0 off, 1 on, 2 query ("+CCWA: <status>,<class>");
// <n> (0 or 1) is kept for the read form "+CCWA: <n>".
Reply ccwa(ModemState& state, const Request& req)
{
    const auto args = splitArgs(req.args);
    // A missing field becomes -1 and an unreadable one nullopt; the checks below reject both.
    const auto mode = args.size() >= 2 ? argInt(args[1]) : std::optional<int>(-1);
    const auto presentation = args.empty() ? std::optional<int>(-1) : argInt(args[0]);
    if (!mode || *mode < 0 || *mode > 2) return cmeReply(state, CmeError::IncorrectParameters);
    if (!presentation || *presentation < 0 || *presentation > 1) {
        return cmeReply(state, CmeError::IncorrectParameters);
    }
    // Kept for a query as well: "1,2" asks for the status and also sets the value that the read
    // form reports.
    cs(state).waitingPresentation = *presentation;
    if (*mode == 2) {
        return Reply::ok({cs(state).waitingEnabled ? "+CCWA: 1,1" : "+CCWA: 0,7"});
    }
    // Mode 1 turns call waiting on and 0 turns it off. It decides only whether incoming()
    // announces a second call.
    cs(state).waitingEnabled = *mode == 1;
    return Reply::ok();
}

// AT+CCFC=<reason>,<mode>[,"<number>"[,<type>[,<class>]]]: mode 0 disable,
// 1 enable, 2 query, 3 register, 4 erase.
Reply ccfc(ModemState& state, const Request& req)
{
    const auto args = splitArgs(req.args);
    const auto reason = args.size() >= 2 ? argInt(args[0]) : std::nullopt;
    const auto mode = args.size() >= 2 ? argInt(args[1]) : std::nullopt;
    if (!reason || !mode || *reason < 0 || *reason > 5 || *mode < 0 || *mode > 4)
        return cmeReply(state, CmeError::IncorrectParameters);
    // The reason is known to be 0 to 5 here. It is a reference, so the cases below change the
    // stored entry.
    Forwarding& f = cs(state).forwarding[*reason];
    switch (*mode) {
    // Disabling keeps the number, so mode 1 can switch the same forwarding on again; only mode 4
    // forgets it.
    case 0: f.active = false; return Reply::ok();
    case 1:
        if (f.number.empty()) return cmeReply(state, CmeError::OperationNotAllowed);
        f.active = true;
        return Reply::ok();
    case 2:
        // An inactive entry hides its number even if one is still registered.
        if (!f.active) return Reply::ok({"+CCFC: 0,7"});
        return Reply::ok({"+CCFC: 1," + std::to_string(f.serviceClass) + "," + quoted(f.number) + "," +
                          std::to_string(f.type)});
    case 3: {
        if (args.size() < 3 || !isDialString(args[2])) return cmeReply(state, CmeError::IncorrectParameters);
        f.number = args[2];
        // A missing or unreadable type is derived from the number: 145 with a leading '+', else
        // 129. The class falls back to 1 in the same way.
        f.type = args.size() >= 4 && argInt(args[3]) ? *argInt(args[3]) : (f.number[0] == '+' ? 145 : 129);
        f.serviceClass = args.size() >= 5 && argInt(args[4]) ? *argInt(args[4]) : 1;
        // Registering also activates, so no separate mode 1 is needed.
        f.active = true;
        return Reply::ok();
    }
    default: f = Forwarding{}; return Reply::ok();
    }
}

// Replies OK to any arguments and stores nothing, for set-up commands that have no effect on the
// simulated calls.
Reply accept(ModemState&, const Request&) { return Reply::ok(); }

} // namespace

// Must run after the data family has registered D, H and A. The handlers found are wrapped by the
// new ones; registered in the other order, their commands would never reach them.
void registerCalls(Registry& registry)
{
    // Voice calls end in ';'; other dial strings and ATH stay with the data
    // calls registered before, and ATH also ends the voice calls.
    const Handler* data = registry.find("D", Form::Execute);
    // A copy, so the new handler does not depend on the registry entry that the add below takes
    // over. An empty Handler stands for none found.
    const Handler dataDial = data ? *data : Handler();
    registry.add("D", Form::Execute, [dataDial](ModemState& state, const Request& req) {
        if (!req.args.empty() && req.args.back() == ';') return dial(state, req);
        // Without a data handler a data call cannot connect, so it ends with NO CARRIER.
        return dataDial ? dataDial(state, req) : Reply::text("NO CARRIER");
    });
    const Handler* hangUp = registry.find("H", Form::Execute);
    const Handler dataHangUp = hangUp ? *hangUp : Handler();
    registry.add("H", Form::Execute, [dataHangUp](ModemState& state, const Request& req) {
        // Voice calls are cleared first; the data handler, if there is one, then decides the
        // reply.
        cs(state).calls.clear();
        return dataHangUp ? dataHangUp(state, req) : Reply::ok();
    });
    // ATA takes an offered video call (data family) before a voice call.
    const Handler* video = registry.find("A", Form::Execute);
    const Handler videoAnswer = video ? *video : Handler();
    registry.add("A", Form::Execute, [videoAnswer](ModemState& state, const Request& req) {
        // The voice path is used when no video call is offered, and also when no handler for one
        // was registered.
        if (state.dialup.videoOffered && videoAnswer) return videoAnswer(state, req);
        return answer(state, req);
    });
    registry.add("+CHUP", Form::Execute, hangUpAll);
    registry.add("+CHLD", Form::Set, chld);
    registry.add("+CLCC", Form::Execute, clcc);
    registry.add("+VTS", Form::Set, vts);
    numberSetting(registry, "+CMUT", &CallState::mute, 0, 1);
    numberSetting(registry, "+CLVL", &CallState::speakerLevel, 0, 9);
    numberSetting(registry, "+CMVL", &CallState::micLevel, 0, 9);
    registry.add("+ZDET", Form::Read, [](ModemState& state, const Request&) {
        return Reply::ok({"+ZDET: " + std::to_string(cs(state).earphone)});
    });
    registry.add("+CCWA", Form::Set, ccwa);
    registry.add("+CCWA", Form::Read, [](ModemState& state, const Request&) {
        return Reply::ok({"+CCWA: " + std::to_string(cs(state).waitingPresentation)});
    });
    registry.add("+CCFC", Form::Set, ccfc);
    registry.add("+ZECC", Form::Read, [](ModemState& state, const Request&) {
        std::string line = "+ZECC: ";
        // The comma goes before every entry but the first; an empty list leaves just the prefix.
        for (std::size_t i = 0; i < cs(state).emergency.size(); ++i)
            line += (i ? "," : "") + quoted(cs(state).emergency[i]);
        return Reply::ok({line});
    });
    registry.add("+CLIP", Form::Set, accept);
    registry.add("%IGSC", Form::Set, accept);
    registry.add("%ICSCALL", Form::Set, accept);
}

} // namespace families

} // namespace modemsim

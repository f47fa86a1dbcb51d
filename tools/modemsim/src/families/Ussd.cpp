// USSD: AT+CUSD=<n>[,<str>[,<dcs>]] with n 1 (send) and 2 (cancel). The
// network's answers are composed from the session tree (UssdState.h).
#include "ArgCheck.h"
#include "CmeErrors.h"
#include "VendorText.h"
#include "Families.h"
#include "modemsim/PhonebookState.h"
#include "modemsim/Profile.h"

#include <cstdio>
#include <string>

namespace modemsim {

// Builds a tree of canned USSD dialogues and walks it as AT+CUSD requests arrive. Each string
// given is appended to the session path, which find() follows from the service code down through
// the replies; the node reached supplies the status, text and dcs of the +CUSD line. The path
// stays in ModemState between commands, so a dialogue runs on until a final node, an unknown
// string or a cancel empties it.
UssdState UssdState::standard()
{
    UssdState state;
    state.services["*100#"] = {0, "Balance: 12.34 EUR", 15, false, {}};
    UssdNode week{0, "Week bundle booked", 15, false, {}};
    UssdNode bundles{1, "1 Day\n2 Week", 15, false, {{"2", week}}};
    UssdNode balance{0, "Balance: 12.34 EUR", 15, false, {}};
    state.services["*123#"] = {1, "1 Balance\n2 Bundles", 15, false, {{"1", balance}, {"2", bundles}}};
    // The same dialogue in UCS-2 (dcs 72).
    UssdNode done{0, "\u0413\u043e\u0442\u043e\u0432\u043e", 72, false, {}};
    UssdNode code{1, "\u041a\u043e\u0434?", 72, false, {{"42", done}}};
    state.services["*135#"] = {1, "1 \u0411\u0430\u043b\u0430\u043d\u0441", 72, false, {{"1", code}}};
    // A service that never answers (the network's time-out).
    state.services["*999#"] = {0, "", 15, true, {}};
    return state;
}

UssdState UssdState::fromProfile(const Profile& profile)
{
    UssdState state = standard();
    const std::string prefix = "ussd.";
    for (const auto& [key, value] : profile.values()) {
        if (key.compare(0, prefix.size(), prefix) != 0 || key.size() == prefix.size())
            continue;
        const bool silent = value == "!silent";
        // Replaces a standard service of the same code together with its menu: a profile key
        // "ussd.*123#" turns that dialogue into a single final answer.
        state.services[key.substr(prefix.size())] = {0, silent ? std::string() : value, 15, silent, {}};
    }
    return state;
}

namespace families {

namespace {

std::string encode(const UssdNode& node)
{
    if (node.dcs != 72) return node.text;
    std::string hex;
    for (char16_t ch : alpha::fromUtf8(node.text)) {
        // Four digits and the terminator: a char16_t never needs more, so U+041A becomes "041A".
        char digits[5];
        std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(ch));
        hex += digits;
    }
    return hex;
}

// The result points into ussd.services, so clearing the path leaves it valid. Null means an empty
// path or a step without a match.
const UssdNode* find(const UssdState& ussd)
{
    if (ussd.path.empty()) return nullptr;
    auto it = ussd.services.find(ussd.path.front());
    if (it == ussd.services.end()) return nullptr;
    const UssdNode* node = &it->second;
    for (std::size_t i = 1; i < ussd.path.size(); ++i) {
        auto next = node->next.find(ussd.path[i]);
        if (next == node->next.end()) return nullptr;
        node = &next->second;
    }
    return node;
}

Reply cusdSet(ModemState& state, const Request& req)
{
    const auto args = splitArgs(req.args);
    const auto mode = args.empty() ? std::optional<int>(0) : argInt(args[0]);
    if (!mode || *mode < 0 || *mode > 2 || args.size() > 3) return cmeReply(state, CmeError::IncorrectParameters);
    UssdState& ussd = state.ussd;
    if (*mode == 2) {
        ussd.path.clear();
        return Reply::ok();
    }
    if (args.size() < 2) return Reply::ok(); // presentation of results only
    // The string must be on the path before the lookup. "*123#", "2" and "2" in turn reach "Week
    // bundle booked", whose status 0 ends the dialogue.
    ussd.path.push_back(args[1]);
    const UssdNode* node = find(ussd);
    std::string line;
    if (node == nullptr) {
        line = "+CUSD: 4";
        // The whole dialogue is dropped, so the next string is looked up as a service code again.
        ussd.path.clear();
    } else {
        if (!node->silent)
            line = "+CUSD: " + std::to_string(node->status) + "," + quoted(encode(*node)) + "," + std::to_string(node->dcs);
        if (node->status != 1) ussd.path.clear();
    }
    Reply reply = Reply::ok();
    if (line.empty()) return reply;
    if (state.family == "icera")
        reply.lines.push_back(line);
    else
        reply.after.push_back(line);
    return reply;
}

} // namespace

void registerUssd(Registry& registry)
{
    registry.add("+CUSD", Form::Set, cusdSet);
    registry.add("+CUSD", Form::Test, [](ModemState&, const Request&) { return Reply::ok({"+CUSD: (0-2)"}); });
}

} // namespace families

} // namespace modemsim

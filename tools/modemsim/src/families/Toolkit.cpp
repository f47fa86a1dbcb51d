// SIM toolkit commands of both families. Standard vendor: +ZSTM (main menu),
// +ZSELM / +ZSELI (menu choices), +ZBK (back), +ZDISTR, +ZINKR, +ZINPR
// (terminal responses), each followed by the card's next proactive command as
// a notice. Star commands: *TSTPD, *TSTMENU, *TSTMS, *TSTGC, *TSTCR and the
// settings *TSTRT, *TSTEV, *TSTMODE, *TSTRF, *TSTTONE, *TSTAUTO.
//
// Menus in notices and in *TSTGC answers are one line: the header, then each
// item after ";" (standard) or after the marker "*STGC:" (star commands).
//
// The card's texts (titles, items, prompts, shown texts) travel as the SIM
// codes them, as hexadecimal alpha identifiers (3GPP TS 31.102 Annex A): the
// GSM default alphabet unpacked, or 0x80 and UCS-2. The state keeps them as
// plain UTF-8; they are coded on the way out.
#include "ArgCheck.h"
#include "Families.h"
#include "VendorText.h"

#include "modemsim/PhonebookState.h"

#include <cstdio>
#include <string>

namespace modemsim::families {

namespace {

constexpr int kDisplayText = 21, kGetInput = 23, kSelectItem = 24, kSetUpMenu = 25;

ToolkitState& stk(ModemState& state) { return state.toolkit; }

// A plain text as the card sends it: quoted hexadecimal alpha identifier.
std::string coded(const std::string& text)
{
    const std::u16string wide = alpha::fromUtf8(text);
    AlphaId octets = alpha::encodeAs(wide, 0);
    if (octets.empty() && !wide.empty())
        octets = alpha::encodeAs(wide, 0x80);
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    for (std::uint8_t b : octets) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return quoted(hex);
}

std::string joinedMenu(const ToolkitMenu& menu)
{
    std::string line = std::to_string(menu.items.size()) + "," + coded(menu.title);
    for (const auto& [id, text] : menu.items)
        line += ";" + std::to_string(id) + "," + coded(text);
    return line;
}

Reply withNotice(std::string line)
{
    Reply r = Reply::ok();
    r.notices.push_back({Role::At, std::move(line)});
    return r;
}

// What the card does after the main item was chosen: the proactive command
// type and, for the standard family, its notice.
int commandFor(const ToolkitState& s, int item)
{
    if (s.subMenus.count(item)) return kSelectItem;
    if (s.inputs.count(item)) return kGetInput;
    return kDisplayText;
}

std::string standardNotice(const ToolkitState& s, int item)
{
    switch (commandFor(s, item)) {
    case kSelectItem: return "+ZSTI: " + joinedMenu(s.subMenus.at(item));
    case kGetInput: return "+ZGINP: " + coded(s.inputs.at(item)) + ",0,8,4"; // kind, longest, shortest
    default: {
        auto it = s.texts.find(item);
        return "+ZDIST: 0," + coded(it == s.texts.end() ? "Item " + std::to_string(item) : it->second);
    }
    }
}

bool knownMainItem(const ToolkitState& s, int id)
{
    for (const auto& [itemId, text] : s.mainMenu.items)
        if (itemId == id) return true;
    return false;
}

Reply zstmExec(ModemState& state, const Request&)
{
    const ToolkitMenu& m = stk(state).mainMenu;
    std::vector<std::string> lines{"+ZSTM: " + std::to_string(m.items.size()) + "," + coded(m.title)};
    for (const auto& [id, text] : m.items)
        lines.push_back("+ZSTM: " + std::to_string(id) + "," + coded(text));
    return Reply::ok(lines);
}

Reply zselmSet(ModemState& state, const Request& req)
{
    ToolkitState& s = stk(state);
    const auto v = intArgs(req.args, {{0, 255}});
    if (!v || !knownMainItem(s, v->front())) return Reply::error();
    s.chosenMain = v->front();
    s.responses.push_back("ZSELM=" + req.args);
    return withNotice(standardNotice(s, s.chosenMain));
}

Reply zseliSet(ModemState& state, const Request& req)
{
    ToolkitState& s = stk(state);
    const auto v = intArgs(req.args, {{0, 255}});
    if (!v) return Reply::error();
    s.responses.push_back("ZSELI=" + req.args);
    // A get-inkey item asks for one key: prompt and the key's kind (0 digits).
    if (auto key = s.inkeys.find(v->front()); key != s.inkeys.end())
        return withNotice("+ZGINK: " + coded(key->second) + ",0");
    return withNotice("+ZDIST: 0," + coded("Chose " + std::to_string(v->front())));
}

// A terminal response that ends the session.
Handler ending(const std::string& name)
{
    return [name](ModemState& state, const Request& req) {
        stk(state).responses.push_back(name + (req.args.empty() ? "" : "=" + req.args));
        return withNotice("+ZEND");
    };
}

Reply zinprSet(ModemState& state, const Request& req)
{
    const std::vector<std::string> fields = splitArgs(req.args);
    if (fields.size() != 2 || !argInt(fields[0])) return Reply::error();
    stk(state).responses.push_back("ZINPR=" + req.args);
    return withNotice("+ZDIST: 0," + coded("Balance 5.00"));
}

Reply zbkSet(ModemState& state, const Request& req)
{
    const auto v = intArgs(req.args, {{0, 1}});
    if (!v) return Reply::error();
    stk(state).responses.push_back("ZBK=" + req.args);
    return withNotice("+ZPSTM: " + joinedMenu(stk(state).mainMenu));
}

// Star commands -----------------------------------------------------------

std::string hex(int value)
{
    char buf[8];
    std::snprintf(buf, sizeof(buf), "%X", value);
    return buf;
}

Reply tstpdSet(ModemState& state, const Request& req)
{
    const std::vector<std::string> f = splitArgs(req.args);
    if (f.size() != 2 || !argInt(f[0])) return Reply::error();
    stk(state).profile = f[1];
    return Reply::ok();
}

Reply tstmenuExec(ModemState& state, const Request&)
{
    const ToolkitMenu& m = stk(state).mainMenu;
    std::vector<std::string> lines{"*TSTMENU: 1,0,0," + std::to_string(m.items.size()) + "," + coded(m.title) + ",0,0"};
    for (const auto& [id, text] : m.items)
        lines.push_back("*TSTMENU: " + std::to_string(id) + "," + coded(text) + ",0,0,1A");
    return Reply::ok(lines);
}

Reply tstmsSet(ModemState& state, const Request& req)
{
    ToolkitState& s = stk(state);
    const auto v = intArgs(req.args, {{0, 255}, {1, 1}});
    if (!v || !knownMainItem(s, (*v)[0])) return Reply::error();
    s.chosenMain = (*v)[0];
    s.pendingType = commandFor(s, s.chosenMain);
    s.responses.push_back("TSTMS=" + req.args);
    return withNotice("+TSTC: " + hex(s.pendingType));
}

// AT*TSTGC=<type hex>: the parameters of the announced command.
Reply tstgcSet(ModemState& state, const Request& req)
{
    ToolkitState& s = stk(state);
    int type = 0;
    if (std::sscanf(req.args.c_str(), "%x", &type) != 1) return Reply::error();
    switch (type) {
    case kDisplayText: {
        auto it = s.texts.find(s.chosenMain);
        const std::string text = it == s.texts.end() ? "Item " + std::to_string(s.chosenMain) : it->second;
        return Reply::ok({"*TSTGC: 15,0," + coded(text) + ",0,0,0,0,0"});
    }
    case kGetInput: {
        auto it = s.inputs.find(s.chosenMain);
        return Reply::ok({"*TSTGC: 17,1," + coded(it == s.inputs.end() ? "Input" : it->second) + ",0,0,0,8,4,0,0"});
    }
    case kSelectItem: {
        auto it = s.subMenus.find(s.chosenMain);
        if (it == s.subMenus.end()) return Reply::cme("operation not allowed");
        std::string line = "*TSTGC: 18,0,0,0," + coded(it->second.title) + ",0,0,0,0";
        for (const auto& [id, text] : it->second.items)
            line += "*STGC:" + std::to_string(id) + "," + coded(text) + ",0,0";
        return Reply::ok({line});
    }
    case kSetUpMenu: {
        std::string line = "*TSTGC: 19,1,0," + std::to_string(s.mainMenu.items.size()) + "," +
                           coded(s.mainMenu.title) + ",0,\"\",0,0";
        for (const auto& [id, text] : s.mainMenu.items)
            line += "*STGC:" + std::to_string(id) + "," + coded(text) + ",0,0";
        return Reply::ok({line});
    }
    default: return Reply::cme("operation not allowed");
    }
}

Reply tstcrSet(ModemState& state, const Request& req)
{
    stk(state).responses.push_back("TSTCR=" + req.args);
    stk(state).pendingType = 0;
    return Reply::ok();
}

Handler recorded(const std::string& name)
{
    return [name](ModemState& state, const Request& req) {
        stk(state).responses.push_back(name + "=" + req.args);
        return Reply::ok();
    };
}

} // namespace

void registerToolkit(Registry& registry)
{
    registry.add("+ZSTM", Form::Execute, zstmExec);
    registry.add("+ZSELM", Form::Set, zselmSet);
    registry.add("+ZSELI", Form::Set, zseliSet);
    registry.add("+ZBK", Form::Set, zbkSet);
    registry.add("+ZDISTR", Form::Execute, ending("ZDISTR"));
    registry.add("+ZINKR", Form::Set, ending("ZINKR"));
    registry.add("+ZINPR", Form::Set, zinprSet);
}

void registerToolkitStar(Registry& registry)
{
    registry.add("*TSTPD", Form::Set, tstpdSet);
    registry.add("*TSTMENU", Form::Execute, tstmenuExec);
    registry.add("*TSTMS", Form::Set, tstmsSet);
    registry.add("*TSTGC", Form::Set, tstgcSet);
    registry.add("*TSTCR", Form::Set, tstcrSet);
    for (const char* name : {"*TSTRT", "*TSTEV", "*TSTMODE", "*TSTRF", "*TSTTONE", "*TSTAUTO"})
        registry.add(name, Form::Set, recorded(std::string(name).substr(1)));
}

} // namespace modemsim::families

// SIM toolkit commands of both families. Standard vendor: +ZSTM (main menu),
// +ZSELM / +ZSELI (menu choices), +ZBK (back), +ZDISTR, +ZINKR, +ZINPR
// (terminal responses), each followed by the card's next proactive command as
// a notice. Star commands: *TSTPD, *TSTMENU, *TSTMS, *TSTGC, *TSTCR and the
// settings *TSTRT, *TSTEV, *TSTMODE, *TSTRF, *TSTTONE, *TSTAUTO.
//
// Menus in notices and in *TSTGC answers are one line: the header, then each
// item after ";" (standard) or after the marker "*STGC:" (star commands).
#include "ArgCheck.h"
#include "Families.h"
#include "VendorText.h"

#include <cstdio>
#include <string>

namespace modemsim::families {

namespace {

constexpr int kDisplayText = 21, kGetInput = 23, kSelectItem = 24, kSetUpMenu = 25;

ToolkitState& stk(ModemState& state) { return state.toolkit; }

std::string joinedMenu(const ToolkitMenu& menu)
{
    std::string line = std::to_string(menu.items.size()) + "," + quoted(menu.title);
    for (const auto& [id, text] : menu.items)
        line += ";" + std::to_string(id) + "," + quoted(text);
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
    case kGetInput: return "+ZGINP: " + quoted(s.inputs.at(item)) + ",0,4,8";
    default: {
        auto it = s.texts.find(item);
        return "+ZDIST: 0," + quoted(it == s.texts.end() ? "Item " + std::to_string(item) : it->second);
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
    std::vector<std::string> lines{"+ZSTM: " + std::to_string(m.items.size()) + "," + quoted(m.title)};
    for (const auto& [id, text] : m.items)
        lines.push_back("+ZSTM: " + std::to_string(id) + "," + quoted(text));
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
    return withNotice("+ZDIST: 0," + quoted("Chose " + std::to_string(v->front())));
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
    return withNotice("+ZDIST: 0," + quoted("Balance 5.00"));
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
    std::vector<std::string> lines{"*TSTMENU: 1,0,0," + std::to_string(m.items.size()) + "," + quoted(m.title) + ",0,0"};
    for (const auto& [id, text] : m.items)
        lines.push_back("*TSTMENU: " + std::to_string(id) + "," + quoted(text) + ",0,0,1A");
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
        return Reply::ok({"*TSTGC: 15,0," + quoted(text) + ",0,0,0,0,0"});
    }
    case kGetInput: {
        auto it = s.inputs.find(s.chosenMain);
        return Reply::ok({"*TSTGC: 17,1," + quoted(it == s.inputs.end() ? "Input" : it->second) + ",0,0,0,8,4,0,0"});
    }
    case kSelectItem: {
        auto it = s.subMenus.find(s.chosenMain);
        if (it == s.subMenus.end()) return Reply::cme("operation not allowed");
        std::string line = "*TSTGC: 18,0,0,0," + quoted(it->second.title) + ",0,0,0,0";
        for (const auto& [id, text] : it->second.items)
            line += "*STGC:" + std::to_string(id) + "," + quoted(text) + ",0,0";
        return Reply::ok({line});
    }
    case kSetUpMenu: {
        std::string line = "*TSTGC: 19,1,0," + std::to_string(s.mainMenu.items.size()) + "," +
                           quoted(s.mainMenu.title) + ",0,\"\",0,0";
        for (const auto& [id, text] : s.mainMenu.items)
            line += "*STGC:" + std::to_string(id) + "," + quoted(text) + ",0,0";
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

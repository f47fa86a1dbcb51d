// Registration (+CREG, +CGREG), signal (+CSQ) and operator selection
// (+COPS), 3GPP TS 27.007 7.2, 7.3, 8.5 and 10.1.20.
#include "VendorText.h"
#include "Families.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace modemsim::families {

namespace {

// "<stat>[,<lac>,<ci>,<AcT>]" as a notice or read answer carries it for mode n.
std::string registrationFields(const Registration& r, int n)
{
    // For mode 2 on a registered network the result is for example 1,"2A3B","01C2D3E4",2; in mode
    // 1, or while not registered, it is the stat value alone.
    std::string text = std::to_string(r.stat);
    if (n == 2 && r.registered())
        text += "," + quoted(r.lac) + "," + quoted(r.ci) + "," + std::to_string(r.act);
    return text;
}

// The member pointer selects the circuit or the packet registration, so one set of handlers serves
// both commands. It is captured by value together with the name, since the handlers outlive this
// call.
void addRegistration(Registry& registry, const std::string& name, Registration NetworkState::*which)
{
    registry.add(name, Form::Set, [which](ModemState& state, const Request& req) {
        // An empty argument counts as 0 and so turns the notices off.
        const std::string n = req.args.empty() ? "0" : req.args;
        // Compared as text, so a form such as "01" is refused and the conversion below only sees
        // one of three known digits.
        if (n != "0" && n != "1" && n != "2")
            return Reply::cme("incorrect parameters");
        (state.network.*which).mode = std::atoi(n.c_str());
        return Reply::ok();
    });
    registry.add(name, Form::Read, [name, which](ModemState& state, const Request&) {
        const Registration& r = state.network.*which;
        // The stored mode is used twice: it is the first value of the answer and decides how much
        // follows. Mode 2 gives for example +CREG: 2,1,"2A3B","01C2D3E4",2 and mode 1 gives +CREG:
        // 1,1.
        return Reply::ok({name + ": " + std::to_string(r.mode) + "," + registrationFields(r, r.mode)});
    });
    registry.add(name, Form::Test, [name](ModemState&, const Request&) {
        return Reply::ok({name + ": (0-2)"});
    });
}

// The operator's name in the current format.
std::string operatorName(const NetworkOperator& op, int format)
{
    // 2 is the numeric code and 1 the short name; every other value gives the long name, so
    // callers check the range first.
    return format == 2 ? op.numeric : format == 1 ? op.shortName : op.longName;
}

// The name has to match exactly, including case, and the first match in list order wins. The
// pointer leads into net.operators and holds only as long as that list is not changed.
NetworkOperator* findOperator(NetworkState& net, int format, const std::string& oper)
{
    for (auto& op : net.operators) {
        if (operatorName(op, format) == oper)
            return &op;
    }
    return nullptr;
}

// Registers on op (nullptr: deregisters); the +CREG notice of the change
// follows the answer when notices are on.
void registerOn(NetworkState& net, const NetworkOperator* op, Reply& reply)
{
    // The old value has to be read before anything is changed, because the notice at the end
    // depends on the difference.
    const int before = net.circuit.stat;
    // Takes the "current" mark (2) off the operator left behind and makes it merely available (1).
    // Barred operators keep their 3.
    for (auto& other : net.operators) {
        if (other.status == 2)
            other.status = 1;
    }
    // Deregistering changes the current operator and stat but leaves lac and ci in place;
    // registrationFields stops showing them because the modem is no longer registered.
    if (op == nullptr) {
        net.current.clear();
        net.circuit.stat = 0;
    } else {
        net.current = op->numeric;
        // rfind with position 0 tests for a prefix. With IMSI 460001234567890, operator 46000
        // matches and gives 1 (home), while 46001 does not and gives 5 (roaming).
        net.circuit.stat = net.imsi.rfind(op->numeric, 0) == 0 ? 1 : 5;
        net.circuit.act = op->act;
        for (auto& other : net.operators) {
            if (other.numeric == op->numeric)
                other.status = 2;
        }
    }
    net.packet.stat = net.circuit.stat;
    // The notice depends on stat alone: a move between two networks that both give 5 is silent. It
    // goes into reply.after so that it comes after the OK.
    if (net.circuit.mode > 0 && net.circuit.stat != before)
        reply.after.push_back("+CREG: " + registrationFields(net.circuit, net.circuit.mode));
}

// Looks for the home network first and then takes the first operator that is not barred. With an
// empty list or only barred operators the result is nullptr, which registerOn treats as a
// deregistration.
const NetworkOperator* automaticChoice(const NetworkState& net)
{
    for (const auto& op : net.operators) {
        if (net.imsi.rfind(op.numeric, 0) == 0 && op.status != 3)
            return &op;
    }
    for (const auto& op : net.operators) {
        if (op.status != 3)
            return &op;
    }
    return nullptr;
}

// AT+COPS=<mode>[,<format>[,<oper>[,<AcT>]]]
Reply selectOperator(ModemState& state, const Request& req)
{
    NetworkState& net = state.network;
    const auto f = splitArgs(req.args);
    // The format may be present but empty, as in "1,,PEM Telecom"; the stored format is then used.
    if (f.empty() || !isNumber(f[0]) || (f.size() > 1 && !f[1].empty() && !isNumber(f[1])))
        return Reply::cme("incorrect parameters");
    const int mode = std::atoi(f[0].c_str());
    const int format = f.size() > 1 && !f[1].empty() ? std::atoi(f[1].c_str()) : net.nameFormat;
    // Both ranges are checked before the switch, so a refused command has changed nothing up to
    // here.
    if (format < 0 || format > 2 || mode < 0 || mode > 4)
        return Reply::cme("incorrect parameters");
    Reply reply = Reply::ok();
    switch (mode) {
    case 0:
        net.selectionMode = 0;
        registerOn(net, automaticChoice(net), reply);
        break;
    case 2:
        net.selectionMode = 2;
        registerOn(net, nullptr, reply);
        break;
    case 3:
        // Mode 3 only sets the name format, which happens after the switch; the registration and
        // the selection mode stay as they are.
        if (f.size() < 2)
            return Reply::cme("incorrect parameters");
        break;
    default: { // 1 manual, 4 manual then automatic
        if (f.size() < 3 || f[2].empty())
            return Reply::cme("incorrect parameters");
        // The name is looked up in the format of this command, not in the stored one: 1,2,"46001"
        // compares with the numeric codes, while 1,0,"46001" would compare with the long names.
        const NetworkOperator* op = findOperator(net, format, f[2]);
        if (op == nullptr || op->status == 3) {
            // Mode 4 falls back to the automatic choice when the operator is unknown or barred,
            // and then reports 0 as selection mode. When the operator can be used, mode 4 ends as
            // 1, like a manual selection.
            if (mode == 4) {
                net.selectionMode = 0;
                registerOn(net, automaticChoice(net), reply);
                break;
            }
            return Reply::cme(op == nullptr ? "no network service" : "network not allowed - emergency calls only");
        }
        net.selectionMode = 1;
        registerOn(net, op, reply);
        break;
    }
    }
    // The refusals return before this line, so the format is only stored by a command that
    // succeeded.
    net.nameFormat = format;
    return reply;
}

// A name as the modem sends it in its character set (+CSCS): in "UCS2" the
// UTF-16 code units as hexadecimal text, as real modems do; else as it is.
std::string inCharset(const ModemState& state, const std::string& utf8)
{
    if (state.security.settings.charset != "UCS2")
        return utf8;
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells how many continuation bytes follow, and the mask on the next line
        // keeps its payload bits. For the bytes C3 A9, extra is 1, C3 & 1F gives 3, and (3 << 6) |
        // 29 gives E9, sent as "00E9".
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        unsigned cp = extra == 0 ? lead : lead & (0x3F >> extra);
        // The size check ends a sequence that is cut off at the end of the text, so nothing is
        // read past it.
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += 1 + extra;
        // The replacement keeps each character at exactly four digits; the loop below has no room
        // for more than 16 bits.
        if (cp > 0xFFFF)
            cp = 0xFFFD; // beyond UCS-2
        for (int shift = 12; shift >= 0; shift -= 4)
            out += hex[(cp >> shift) & 0xF];
    }
    return out;
}

Reply readOperator(ModemState& state, const Request&)
{
    const NetworkState& net = state.network;
    std::string line = "+COPS: " + std::to_string(net.selectionMode);
    // Without a serving operator the answer is the selection mode alone, such as "+COPS: 2".
    if (const NetworkOperator* op = net.serving()) {
        const std::string name = operatorName(*op, net.nameFormat);
        // The numeric code is sent as plain digits even in "UCS2"; only the long and short names
        // are converted.
        line += "," + std::to_string(net.nameFormat) + "," + quoted(net.nameFormat == 2 ? name : inCharset(state, name)) +
                "," + std::to_string(op->act);
    }
    return Reply::ok({line});
}

// The scan takes its time, as on a real modem.
Reply scanOperators(ModemState& state, const Request&)
{
    const NetworkState& net = state.network;
    // Blocks the calling thread for the whole delay; a scan_ms of 0 in the profile answers at
    // once.
    if (net.scanDelay.count() > 0)
        std::this_thread::sleep_for(net.scanDelay);
    std::string line = "+COPS: ";
    for (const auto& op : net.operators) {
        line += "(" + std::to_string(op.status) + "," + quoted(inCharset(state, op.longName)) + "," +
                quoted(inCharset(state, op.shortName)) + "," + quoted(op.numeric) + "," + std::to_string(op.act) + "),";
    }
    // Each operator already ends in a comma, so the one here makes the empty field that separates
    // the operator list from the supported modes and formats: ...,2),,(0-4),(0-2).
    line += ",(0-4),(0-2)";
    return Reply::ok({line});
}

} // namespace

void registerNetwork(Registry& registry)
{
    addRegistration(registry, "+CREG", &NetworkState::circuit);
    addRegistration(registry, "+CGREG", &NetworkState::packet);

    registry.add("+CSQ", Form::Execute, [](ModemState& state, const Request&) {
        return Reply::ok({"+CSQ: " + std::to_string(state.network.rssi) + "," + std::to_string(state.network.ber)});
    });
    registry.add("+CSQ", Form::Test, [](ModemState&, const Request&) {
        return Reply::ok({"+CSQ: (0-31,99),(0-7,99)"});
    });

    // registerNetworkSelectionMode looks this handler up and wraps it, so it has to be registered
    // before that function runs; otherwise the wrapper returns without doing anything.
    registry.add("+COPS", Form::Set, selectOperator);
    registry.add("+COPS", Form::Read, readOperator);
    registry.add("+COPS", Form::Test, scanOperators);
}

} // namespace modemsim::families

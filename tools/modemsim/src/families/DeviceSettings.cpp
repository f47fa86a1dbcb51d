// Device settings (3GPP TS 27.007): functionality level AT+CFUN (a reset
// restarts the SIM), error report mode AT+CMEE, character set AT+CSCS, PDP
// context definitions AT+CGDCONT and the own numbers AT+CNUM.
#include "ArgCheck.h"
#include "CmeErrors.h"
#include "VendorText.h"
#include "Families.h"
#include "TextUtil.h"

#include <string>

namespace modemsim::families {

namespace {

constexpr int kMaxContextId = 16;
// The test form of +CSCS spells this list out again as a literal, so a name added here must be
// added there too.
const char* const kCharsets[] = {"IRA", "GSM", "UCS2", "HEX", "8859-1", "PCCP437"};
// cgdcontSet checks against this table and cgdcontTest prints it, so a new type needs no other
// change here.
const char* const kPdpTypes[] = {"IP", "IPV6", "IPV4V6", "PPP"};

// AT+CFUN=<fun>[,<rst>]
Reply cfunSet(ModemState& state, const Request& req)
{
    const auto args = splitArgs(req.args);
    if (args.empty() || args.size() > 2)
        return cmeReply(state, CmeError::IncorrectParameters);
    const auto fun = argInt(args[0]);
    // A missing second argument means no reset. One that argInt cannot read stays nullopt and is
    // refused below, not taken as 0.
    const auto reset = args.size() == 2 ? argInt(args[1]) : std::optional<int>(0);
    const bool knownLevel = fun && (*fun == 0 || *fun == 1 || *fun == 4);
    if (!knownLevel || !reset || (*reset != 0 && *reset != 1))
        return cmeReply(state, CmeError::IncorrectParameters);
    // Both arguments have been checked by now, so a refused command changes neither the level nor
    // the SIM. AT+CFUN=1,1 stores level 1 and then restarts the SIM; AT+CFUN=1 only stores the
    // level.
    state.security.settings.functionality = *fun;
    if (*reset == 1)
        state.security.sim.restart();
    return Reply::ok();
}

// An empty argument selects mode 0. The new mode is stored only after the range check, so a
// refusal is still reported in the old one: AT+CMEE=3 while mode 1 is active answers with the
// number 50 and mode 1 stays.
Reply cmeeSet(ModemState& state, const Request& req)
{
    const auto mode = req.args.empty() ? std::optional<int>(0) : argInt(req.args);
    if (!mode || *mode < 0 || *mode > 2)
        return cmeReply(state, CmeError::IncorrectParameters);
    state.security.settings.errorMode = *mode;
    return Reply::ok();
}

Reply cscsSet(ModemState& state, const Request& req)
{
    const auto args = splitArgs(req.args);
    if (args.size() != 1)
        return cmeReply(state, CmeError::IncorrectParameters);
    // Upper-casing makes the match case-insensitive, and the upper-case form is what gets stored:
    // ucs2 is kept, and read back, as UCS2. A wrong argument count gives IncorrectParameters,
    // while an unlisted name gives OperationNotSupported.
    const std::string name = text::upper(args[0]);
    for (const char* known : kCharsets) {
        if (name == known) {
            state.security.settings.charset = name;
            return Reply::ok();
        }
    }
    return cmeReply(state, CmeError::OperationNotSupported);
}

// The comparison is exact, so the caller passes the type already in upper case.
bool knownPdpType(const std::string& type)
{
    for (const char* known : kPdpTypes)
        if (type == known)
            return true;
    return false;
}

// AT+CGDCONT=<cid>[,<type>[,<apn>[,<address>[,<d_comp>[,<h_comp>]]]]];
// the context id alone removes the context.
Reply cgdcontSet(ModemState& state, const Request& req)
{
    const auto args = splitArgs(req.args);
    // An empty argument list becomes nullopt and fails the same check as an unreadable id. The
    // check tests cid before dereferencing it, so that order must stay.
    const auto cid = args.empty() ? std::nullopt : argInt(args[0]);
    if (!cid || *cid < 1 || *cid > kMaxContextId || args.size() > 6)
        return cmeReply(state, CmeError::IncorrectParameters);
    auto& contexts = state.security.settings.contexts;
    if (args.size() == 1) {
        // Erasing an id that was never defined changes nothing and still answers OK.
        contexts.erase(*cid);
        return Reply::ok();
    }
    // The definition is built in a local and stored only once every field has passed, so a refused
    // command leaves the earlier context intact. A successful one replaces the whole entry: fields
    // left out take the defaults of PdpContext, not their previous values.
    PdpContext context;
    context.type = text::upper(args[1]);
    if (!knownPdpType(context.type))
        return cmeReply(state, CmeError::IncorrectParameters);
    if (args.size() > 2)
        context.apn = args[2];
    if (args.size() > 3)
        context.address = args[3];
    // Index 4 is data compression and index 5 header compression; the limit of six arguments above
    // keeps i from going further. An empty field counts as 0, so an empty args[4] followed by "2"
    // gives data compression 0 and header compression 2.
    for (size_t i = 4; i < args.size(); ++i) {
        const auto value = args[i].empty() ? std::optional<int>(0) : argInt(args[i]);
        if (!value || *value < 0 || *value > 4)
            return cmeReply(state, CmeError::IncorrectParameters);
        (i == 4 ? context.dataCompression : context.headerCompression) = *value;
    }
    contexts[*cid] = context;
    return Reply::ok();
}

// Writes one line per stored context, with the fields in the order cgdcontSet takes them. Without
// contexts the list handed to Reply::ok is empty.
Reply cgdcontRead(ModemState& state, const Request&)
{
    std::vector<std::string> lines;
    for (const auto& [cid, c] : state.security.settings.contexts) {
        lines.push_back("+CGDCONT: " + std::to_string(cid) + "," + quoted(c.type) + "," + quoted(c.apn) + "," +
                        quoted(c.address) + "," + std::to_string(c.dataCompression) + "," +
                        std::to_string(c.headerCompression));
    }
    return Reply::ok(lines);
}

Reply cgdcontTest(ModemState&, const Request&)
{
    std::vector<std::string> lines;
    // The id range is built from kMaxContextId, the same bound cgdcontSet enforces, so the two
    // stay in step.
    for (const char* type : kPdpTypes)
        lines.push_back("+CGDCONT: (1-" + std::to_string(kMaxContextId) + ")," + quoted(type) + ",,,(0-2),(0-4)");
    return Reply::ok(lines);
}

// +CNUM: <alpha>,<number>,<type>: 145 for an international number, else 129.
Reply cnumExec(ModemState& state, const Request&)
{
    // The numbers are withheld until the card is usable and no PIN or PUK is pending; the refusal
    // follows the current error report mode.
    if (auto error = simAccessError(state.security.sim))
        return cmeReply(state, *error);
    std::vector<std::string> lines;
    for (const OwnNumber& n : state.security.settings.ownNumbers) {
        // The empty check must come before the look at the first character. "+4930" gives 145;
        // "030" and an empty number give 129.
        const int type = !n.number.empty() && n.number[0] == '+' ? 145 : 129;
        lines.push_back("+CNUM: " + quoted(n.alpha) + "," + quoted(n.number) + "," + std::to_string(type));
    }
    return Reply::ok(lines);
}

} // namespace

// Binds the handlers above to their command forms. The short read handlers look at the settings
// when they are called, so they show the latest successful set command.
void registerDeviceSettings(Registry& registry)
{
    registry.add("+CFUN", Form::Set, cfunSet);
    registry.add("+CFUN", Form::Read, [](ModemState& state, const Request&) {
        return Reply::ok({"+CFUN: " + std::to_string(state.security.settings.functionality)});
    });
    registry.add("+CFUN", Form::Test, [](ModemState&, const Request&) {
        // A literal copy of what cfunSet accepts; a change to its levels must be repeated here.
        return Reply::ok({"+CFUN: (0,1,4),(0-1)"});
    });

    registry.add("+CMEE", Form::Set, cmeeSet);
    registry.add("+CMEE", Form::Read, [](ModemState& state, const Request&) {
        return Reply::ok({"+CMEE: " + std::to_string(state.security.settings.errorMode)});
    });
    registry.add("+CMEE", Form::Test, [](ModemState&, const Request&) { return Reply::ok({"+CMEE: (0-2)"}); });

    registry.add("+CSCS", Form::Set, cscsSet);
    registry.add("+CSCS", Form::Read, [](ModemState& state, const Request&) {
        return Reply::ok({"+CSCS: " + quoted(state.security.settings.charset)});
    });
    registry.add("+CSCS", Form::Test, [](ModemState&, const Request&) {
        return Reply::ok({"+CSCS: (\"IRA\",\"GSM\",\"UCS2\",\"HEX\",\"8859-1\",\"PCCP437\")"});
    });

    registry.add("+CGDCONT", Form::Set, cgdcontSet);
    registry.add("+CGDCONT", Form::Read, cgdcontRead);
    registry.add("+CGDCONT", Form::Test, cgdcontTest);

    registry.add("+CNUM", Form::Execute, cnumExec);
    registry.add("+CNUM", Form::Test, [](ModemState&, const Request&) { return Reply::ok(); });
}

} // namespace modemsim::families

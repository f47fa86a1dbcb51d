// Short messages in PDU mode (3GPP TS 27.005): +CMGF, +CSMS, +CGSMS, +CNMI,
// +CNMA, +CPMS, +CSCA, +CMGR, +CMGL, +CMGD, the prompted +CMGW and +CMGS,
// and the vendor +ZTAG (mark a message read or unread) and +ZSMSD (where
// new messages go).
#include "ArgCheck.h"
#include "TextUtil.h"
#include "Families.h"
#include "VendorText.h"
#include "modemsim/SmsState.h"

#include <set>
#include <string>

namespace modemsim::families {

namespace {

// +CMS ERROR codes of 27.005.
constexpr int kOperationNotAllowed = 302;
constexpr int kOperationNotSupported = 303;
constexpr int kInvalidPduMode = 304;
constexpr int kInvalidMemoryIndex = 321;
constexpr int kCmsMemoryFull = 322;

SmsState& sms(ModemState& state) { return state.sms; }

// Gives used and total places of a store, such as "3,30" for three messages in a store of thirty.
// The pointer is used unchecked, so mem must name an existing store; cpmsSet tests its names
// before they get here.
std::string counts(SmsState& s, const std::string& mem)
{
    SmsStore* store = s.store(mem);
    return std::to_string(store->messages.size()) + "," + std::to_string(store->capacity);
}

// Value 1 is accepted and kept, but +CMGR, +CMGL, +CMGW and +CMGS then refuse with code 303 until
// the format is back at 0. +CMGD does not look at the format.
Reply cmgfSet(ModemState& state, const Request& req)
{
    const auto v = intArgs(req.args, {{0, 1}});
    if (!v)
        return Reply::error();
    sms(state).format = v->front();
    return Reply::ok();
}

// The chosen service is kept for the read form, while the answer here is the same for both values.
Reply csmsSet(ModemState& state, const Request& req)
{
    const auto v = intArgs(req.args, {{0, 1}});
    if (!v)
        return Reply::cms(kOperationNotSupported);
    sms(state).service = v->front();
    return Reply::ok({"+CSMS: 1,1,1"});
}

// "(0-3),(0-3),(0,2),(0-2),(0,1)": the values of each parameter.
std::vector<std::set<int>> cnmiAllowed(const std::string& lists)
{
    // One pass from left to right: "(" opens a new set, digits collect in number, and "," or ")"
    // ends a value. "(0-3),(0,2)" gives {0,1,2,3} and {0,2}. Set i belongs to parameter i of
    // +CNMI, which is how cnmiSet indexes the result.
    std::vector<std::set<int>> out;
    std::set<int>* current = nullptr;
    std::string number;
    int rangeStart = -1;
    const auto flush = [&] {
        // The comma between two groups arrives with no digits collected and no open set, so it
        // adds nothing.
        if (number.empty() || !current)
            return;
        const int v = std::stoi(number);
        // Without a dash rangeStart is -1 and the loop runs once, for v itself; for "0-3" it runs
        // from 0 to 3.
        for (int x = rangeStart >= 0 ? rangeStart : v; x <= v; ++x)
            current->insert(x);
        // Both are reset so that a range ends with its value: in "(0-1,3)" a leftover 0 would let
        // 2 in as well.
        number.clear();
        rangeStart = -1;
    };
    for (char c : lists) {
        if (c == '(') {
            out.emplace_back();
            // Growing the vector can move its sets, so the pointer is taken afresh after each
            // emplace_back.
            current = &out.back();
        } else if (c >= '0' && c <= '9') {
            number += c;
        } else if (c == '-') {
            // The digits so far become the lower bound, and number starts again for the upper one.
            rangeStart = number.empty() ? -1 : std::stoi(number);
            number.clear();
        } else if (c == ',' || c == ')') {
            flush();
            if (c == ')')
                current = nullptr;
        }
    }
    return out;
}

Reply cnmiSet(ModemState& state, const Request& req)
{
    const std::vector<std::string> fields = splitArgs(req.args);
    if (fields.empty() || fields.size() > 5)
        return Reply::error();
    // Work starts from a copy of the current settings, so fields that are empty or left off the
    // end keep their value. With 2,1,0,0,0 in force, an empty first field and a 2 in the second
    // give 2,2,0,0,0 if the support text lists 2 there.
    std::vector<int> values = sms(state).cnmi;
    const std::vector<std::set<int>> allowed = cnmiAllowed(sms(state).cnmiSupport);
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].empty())
            continue;
        const auto v = argInt(fields[i]);
        // The size test must come before the lookup, because the support text may describe fewer
        // parameters than were sent.
        if (!v || i >= allowed.size() || allowed[i].count(*v) == 0)
            return Reply::cms(kOperationNotSupported);
        // Relies on cnmi having five entries, which SmsState::fromProfile ensures by resizing it.
        values[i] = *v;
    }
    // Written back only once every field has passed, so a refused command changes nothing.
    sms(state).cnmi = values;
    return Reply::ok();
}

// AT+CPMS=<mem1>[,<mem2>[,<mem3>]]: mem3 only SM or ME.
Reply cpmsSet(ModemState& state, const Request& req)
{
    SmsState& s = sms(state);
    const std::vector<std::string> names = splitArgs(req.args);
    if (names.empty() || names.size() > 3)
        return Reply::error();
    // All names are checked before the first is stored, so a bad second name leaves mem1 as it
    // was. The lookup ignores case, which is why the names are put in upper case when kept.
    for (size_t i = 0; i < names.size(); ++i) {
        if (s.store(names[i]) == nullptr || (i == 2 && text::upper(names[i]) == "SR"))
            return Reply::cms(kOperationNotAllowed);
    }
    s.mem1 = text::upper(names[0]);
    if (names.size() > 1)
        s.mem2 = text::upper(names[1]);
    if (names.size() > 2)
        s.mem3 = text::upper(names[2]);
    return Reply::ok({"+CPMS: " + counts(s, s.mem1) + "," + counts(s, s.mem2) + "," + counts(s, s.mem3)});
}

Reply cpmsRead(ModemState& state, const Request&)
{
    SmsState& s = sms(state);
    return Reply::ok({"+CPMS: " + quoted(s.mem1) + "," + counts(s, s.mem1) + "," + quoted(s.mem2) + "," +
                      counts(s, s.mem2) + "," + quoted(s.mem3) + "," + counts(s, s.mem3)});
}

Reply cscaSet(ModemState& state, const Request& req)
{
    const std::vector<std::string> fields = splitArgs(req.args);
    // The test for an empty first field has to precede the reads of its first character below.
    if (fields.empty() || fields.size() > 2 || fields[0].empty())
        return Reply::error();
    const std::string digits = fields[0][0] == '+' ? fields[0].substr(1) : fields[0];
    if (!isDigits(digits, 1, 20))
        return Reply::cms(kOperationNotAllowed);
    // 145 marks an international number and 129 an unknown numbering type. The plus sign stays in
    // the stored number, and a second field replaces the type derived here.
    int type = fields[0][0] == '+' ? 145 : 129;
    if (fields.size() == 2) {
        const auto t = argInt(fields[1]);
        if (!t || *t < 0 || *t > 255)
            return Reply::error();
        type = *t;
    }
    sms(state).centre = fields[0];
    sms(state).centreType = type;
    return Reply::ok();
}

// "+CMGR: <stat>,[<alpha>],<length>" and the PDU line.
Reply cmgrSet(ModemState& state, const Request& req)
{
    SmsState& s = sms(state);
    const auto v = intArgs(req.args, {{0, 100000}});
    if (!v)
        return Reply::error();
    if (s.format != 0)
        return Reply::cms(kOperationNotSupported);
    SmsStore* store = s.store(s.mem1);
    // The argument check lets through indexes up to 100000; one that holds no message ends here
    // with code 321.
    auto it = store->messages.find(v->front());
    if (it == store->messages.end())
        return Reply::cms(kInvalidMemoryIndex);
    SmsMessage& m = it->second;
    // Built before the status changes, so the first read of an unread message still reports it as
    // unread and the next one as read. The length leaves out the service centre octets, although
    // the second line carries the whole PDU.
    const std::string header = "+CMGR: " + std::to_string(m.stat) + ",," + std::to_string(pdu::tpduLength(m.pdu));
    if (m.stat == static_cast<int>(SmsStat::RecUnread))
        m.stat = static_cast<int>(SmsStat::RecRead);
    return Reply::ok({header, m.pdu});
}

// AT+CMGL=<stat>: 0-3 that status, 4 all.
Reply cmglSet(ModemState& state, const Request& req)
{
    SmsState& s = sms(state);
    // The execute form shares this handler and comes without arguments, which then means the same
    // as AT+CMGL=0.
    const std::string arg = req.args.empty() ? "0" : req.args;
    const auto v = intArgs(arg, {{0, 4}});
    if (!v)
        return Reply::cms(kInvalidPduMode);
    if (s.format != 0)
        return Reply::cms(kOperationNotSupported);
    std::vector<std::string> lines;
    for (auto& [index, m] : s.store(s.mem1)->messages) {
        if (v->front() != 4 && m.stat != v->front())
            continue;
        // The line is written with the old status before the message is marked read, so a message
        // listed by AT+CMGL=0 is missing from the next such list. Messages skipped by the filter
        // keep their status.
        lines.push_back("+CMGL: " + std::to_string(index) + "," + std::to_string(m.stat) + ",," +
                        std::to_string(pdu::tpduLength(m.pdu)));
        lines.push_back(m.pdu);
        if (m.stat == static_cast<int>(SmsStat::RecUnread))
            m.stat = static_cast<int>(SmsStat::RecRead);
    }
    return Reply::ok(lines);
}

// AT+CMGD=<index>[,<flag>]: flag 1 all read, 2 read and sent, 3 read, sent
// and unsent, 4 all; with a flag above 0 the index is ignored.
Reply cmgdSet(ModemState& state, const Request& req)
{
    SmsState& s = sms(state);
    const std::vector<std::string> fields = splitArgs(req.args);
    if (fields.empty() || fields.size() > 2)
        return Reply::error();
    // The index must be a number even when the flag makes its value irrelevant.
    const auto index = argInt(fields[0]);
    const auto flag = fields.size() == 2 ? argInt(fields[1]) : std::optional<int>(0);
    if (!index || !flag || *flag < 0 || *flag > 4)
        return Reply::error();
    SmsStore* store = s.store(s.mem1);
    if (*flag == 0) {
        // Only an index outside 1 to capacity is refused. Deleting a place that is already free
        // answers OK, since erase ignores a missing key.
        if (*index < 1 || *index > store->capacity)
            return Reply::cms(kInvalidMemoryIndex);
        store->messages.erase(*index);
        return Reply::ok();
    }
    for (auto it = store->messages.begin(); it != store->messages.end();) {
        const int st = it->second.stat;
        // Status 1 is received and read, 2 stored unsent, 3 stored sent, so each flag widens the
        // one before: flag 2 drops 1 and 3, flag 3 also drops 2, and an unread message (0) goes
        // only with flag 4.
        const bool drop = *flag == 4 || st == 1 || (*flag >= 2 && st == 3) || (*flag >= 3 && st == 2);
        // erase hands back the next position, as an erased iterator can no longer be advanced.
        it = drop ? store->messages.erase(it) : std::next(it);
    }
    return Reply::ok();
}

// "+CMGD: (<indexes>),(0-4)".
Reply cmgdTest(ModemState& state, const Request&)
{
    // Lists only occupied places; an empty store gives "+CMGD: (),(0-4)".
    SmsState& s = sms(state);
    std::string indexes;
    for (const auto& [index, m] : s.store(s.mem1)->messages)
        indexes += (indexes.empty() ? "" : ",") + std::to_string(index);
    return Reply::ok({"+CMGD: (" + indexes + "),(0-4)"});
}

// The body of a prompted command: hex of even length whose TPDU has the
// announced length.
bool bodyMatches(const std::string& body, int length)
{
    // tpduLength gives -1 for a body that is not proper hex, and the callers insist on a length of
    // at least 1, so such a body cannot match. A body of 15 octets beginning with 00 has a TPDU of
    // 14 and needs the announced length 14.
    return pdu::tpduLength(body) == length;
}

// Works in two steps: the arguments are checked at once, and the handler given to the prompt
// checks and stores the body. Without a status field the message counts as stored unsent (2).
Reply cmgwSet(ModemState& state, const Request& req)
{
    const std::vector<std::string> fields = splitArgs(req.args);
    if (sms(state).format != 0)
        return Reply::cms(kOperationNotSupported);
    if (fields.empty() || fields.size() > 2)
        return Reply::cms(kInvalidPduMode);
    const auto length = argInt(fields[0]);
    const auto stat = fields.size() == 2 ? argInt(fields[1]) : std::optional<int>(2);
    if (!length || *length < 1 || *length > 164 || !stat || *stat < 0 || *stat > 3)
        return Reply::cms(kInvalidPduMode);
    const int len = *length;
    const int st = *stat;
    // Length and status are captured by value because the locals of cmgwSet no longer exist when
    // the handler runs.
    return Reply::prompt([len, st](ModemState& state, const Request&, const std::string& body) {
        SmsState& s = sms(state);
        if (!bodyMatches(body, len))
            return Reply::cms(kInvalidPduMode);
        // The lowest free place of mem2 is used, so indexes freed by +CMGD are filled again. A
        // wrong body or a full store leaves the messages untouched.
        SmsStore* store = s.store(s.mem2);
        const auto index = store->freeIndex();
        if (!index)
            return Reply::cms(kCmsMemoryFull);
        store->messages[*index] = SmsMessage{st, text::upper(body)};
        return Reply::ok({"+CMGW: " + std::to_string(*index)});
    });
}

// "+CMGS: <mr>"; the status report follows when the submit asked for one.
Reply cmgsSet(ModemState& state, const Request& req)
{
    if (sms(state).format != 0)
        return Reply::cms(kOperationNotSupported);
    const auto length = argInt(req.args);
    if (!length || *length < 1 || *length > 164)
        return Reply::cms(kInvalidPduMode);
    const int len = *length;
    return Reply::prompt([len](ModemState& state, const Request&, const std::string& body) {
        SmsState& s = sms(state);
        if (!bodyMatches(body, len))
            return Reply::cms(kInvalidPduMode);
        // The refusals come before the reference is drawn and the body is recorded, so a failed
        // send uses up no number and does not appear in sent.
        if (s.sendError != 0)
            return Reply::cms(s.sendError);
        // Both sides are compared in coded form, including the number type. A refused "+49123"
        // becomes 05919421F3, which a submit to 49123 without the international type does not
        // match.
        if (!s.refuseTo.empty() && pdu::destinationField(body) == pdu::addressField(s.refuseTo))
            return Reply::cms(500);
        // The message reference is a single octet in the PDU, so 255 is followed by 0.
        const int mr = s.nextReference;
        s.nextReference = (s.nextReference + 1) % 256;
        s.sent.push_back(text::upper(body));
        Reply reply = Reply::ok({"+CMGS: " + std::to_string(mr)});
        // The report is built with the same reference as the answer, which lets the receiver pair
        // the two. It may have no lines at all, depending on +CNMI.
        if (pdu::wantsStatusReport(body)) {
            for (const std::string& line : s.statusReport(body, mr))
                reply.notices.push_back({Role::At, line});
        }
        return reply;
    });
}

Reply ztagSet(ModemState& state, const Request& req)
{
    SmsState& s = sms(state);
    const auto v = intArgs(req.args, {{1, 100000}, {0, 3}});
    if (!v)
        return Reply::error();
    // Works on SM whatever mem1 is set to, unlike +CMGR and +CMGD.
    SmsStore* store = s.store("SM");
    auto it = store->messages.find((*v)[0]);
    if (it == store->messages.end())
        return Reply::cms(kInvalidMemoryIndex);
    it->second.stat = (*v)[1];
    return Reply::ok();
}

Reply zsmsdSet(ModemState& state, const Request& req)
{
    const auto v = intArgs(req.args, {{1, 2}});
    if (!v)
        return Reply::error();
    sms(state).zsmsd = v->front();
    // mem3 has to follow the setting, because SmsState::receive files new messages by mem3 and
    // does not read zsmsd.
    sms(state).mem3 = v->front() == 1 ? "SM" : "ME";
    return Reply::ok();
}

} // namespace

void registerSms(Registry& registry)
{
    registry.add("+CMGF", Form::Set, cmgfSet);
    registry.add("+CMGF", Form::Read, [](ModemState& st, const Request&) {
        return Reply::ok({"+CMGF: " + std::to_string(sms(st).format)});
    });
    registry.add("+CMGF", Form::Test, [](ModemState&, const Request&) { return Reply::ok({"+CMGF: (0,1)"}); });
    registry.add("+CSMS", Form::Set, csmsSet);
    registry.add("+CSMS", Form::Read, [](ModemState& st, const Request&) {
        return Reply::ok({"+CSMS: " + std::to_string(sms(st).service) + ",1,1,1"});
    });
    registry.add("+CGSMS", Form::Set, [](ModemState& st, const Request& req) {
        const auto v = intArgs(req.args, {{0, 3}});
        if (!v)
            return Reply::error();
        sms(st).cgsms = v->front();
        return Reply::ok();
    });
    registry.add("+CGSMS", Form::Read, [](ModemState& st, const Request&) {
        return Reply::ok({"+CGSMS: " + std::to_string(sms(st).cgsms)});
    });
    registry.add("+CNMI", Form::Set, cnmiSet);
    registry.add("+CNMI", Form::Read, [](ModemState& st, const Request&) {
        return Reply::ok({"+CNMI: " + joinInts(sms(st).cnmi)});
    });
    registry.add("+CNMI", Form::Test, [](ModemState& st, const Request&) {
        return Reply::ok({"+CNMI: " + sms(st).cnmiSupport});
    });
    registry.add("+CNMA", Form::Execute, [](ModemState&, const Request&) { return Reply::ok(); });
    registry.add("+CPMS", Form::Set, cpmsSet);
    registry.add("+CPMS", Form::Read, cpmsRead);
    // The third list leaves out SR, in line with cpmsSet, which refuses it as mem3.
    registry.add("+CPMS", Form::Test, [](ModemState&, const Request&) {
        return Reply::ok({"+CPMS: (\"SM\",\"ME\",\"SR\"),(\"SM\",\"ME\",\"SR\"),(\"SM\",\"ME\")"});
    });
    registry.add("+CSCA", Form::Set, cscaSet);
    registry.add("+CSCA", Form::Read, [](ModemState& st, const Request&) {
        return Reply::ok({"+CSCA: " + quoted(sms(st).centre) + "," + std::to_string(sms(st).centreType)});
    });
    registry.add("+CMGR", Form::Set, cmgrSet);
    registry.add("+CMGL", Form::Set, cmglSet);
    registry.add("+CMGL", Form::Execute, cmglSet);
    registry.add("+CMGL", Form::Test, [](ModemState&, const Request&) { return Reply::ok({"+CMGL: (0-4)"}); });
    registry.add("+CMGD", Form::Set, cmgdSet);
    registry.add("+CMGD", Form::Test, cmgdTest);
    registry.add("+CMGW", Form::Set, cmgwSet);
    registry.add("+CMGS", Form::Set, cmgsSet);
    registry.add("+ZTAG", Form::Set, ztagSet);
    registry.add("+ZSMSD", Form::Set, zsmsdSet);
    registry.add("+ZSMSD", Form::Read, [](ModemState& st, const Request&) {
        return Reply::ok({"+ZSMSD: " + std::to_string(sms(st).zsmsd)});
    });
}

} // namespace modemsim::families

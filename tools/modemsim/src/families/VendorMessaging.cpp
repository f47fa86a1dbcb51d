// CDMA text messages and the vendor and CDMA phonebooks:
//   ^HSMSSS=<a>,<b>,<format>,<d>; ^HSMSSS? "^HSMSSS: a,b,format,d"
//   ^HCMGS="<number>" > body 0x1A (UCS-2: bytes, 0x00, 0x1A): "^HCMGS: <mr>",
//       then "^HCMGSS: <mr>" (or "^HCMGSF: <cause>")
//   ^HCMGW="<number>",<tooa>,<stat>,<ptr>,<type>,<format>,<lang>,<y>,<mo>,<d>,<h>,<mi>,<s>
//       > body: "^HCMGW: <index>"
//   ^HCMGR=<index>,<mode>: "^HCMGR: <number>,<y>,<mo>,<d>,<h>,<mi>,<s>,<lang>,<format>,
//       <length>,<prt>,<prv>,<type>,<stat>" CR LF <body> 0x1A (UCS-2: 0x00 0x1A)
//   ^HCMGL=<stat>: "^HCMGL: <index>,<stat>" per message
//   +CCPMS, +CCNMI, +CCMGD, +CCMGR, +CCMGL, +CCMGW: the PDU store commands on
//       the message stores, +CCMGR with a text status ("REC READ")
//   +ZCPBR=?: "+ZCPBR: (<first>-<last>),40,20,40,40,60,20" with the SIM book's
//       range (or "not support");
//   +ZCPBR=<a>,<b>: "+ZCPBR: <i>,\"<num>\",\"<name>\",\"<num2>\",\"<num3>\",\"<email>\",\"<name2>\""
//       for the SIM book's entries of the range ("not found" when none);
//   +ZCPBW=[<i>],"<num>",[<type>],"<name>","<num2>","<num3>","<email>","<name2>";
//       +ZCPBW=<i> deletes.
//   The extended commands work on the SIM's own book (the one of +CPBR), with
//   the name as the SIM keeps it: its alpha identifier in hexadecimal (GSM
//   default alphabet unpacked, or 80/81/82 and UCS-2), whatever AT+CSCS says.
//   ^CPBR=?: "^CPBR: (1-500),20,14"; ^CPBR=<a>,<b>: "^CPBR: <i>,\"<num>\",<type>,\"<name>\",<coding>"
//   ^CPBW=[<i>],"<num>",[<type>],"<name>",<coding> ; ^CPBW=<i> deletes
#include "ArgCheck.h"
#include "CmeErrors.h"
#include "Families.h"
#include "TextUtil.h"
#include "VendorText.h"

#include <string>

#include "modemsim/PhonebookState.h"

namespace modemsim::families {

namespace {

// Serves CDMA text messages, the CDMA phonebook and the SIM's extended phonebook commands from
// data kept in ModemState. Commands that take a message body check their parameters first and
// return a prompt, whose handler does the storing or sending once the body arrives. The two
// phonebooks are separate maps with their own readers and writers. registerCdmaMessaging wraps
// standard SMS handlers it finds in the registry, so those have to be registered before it runs.
constexpr int kUcs2 = 6;
// Bounds both the range that ^CPBR=? reports and the indexes that ^CPBW accepts, so the two stay
// in step.
constexpr int kCdmaBookCapacity = 500;

VendorMessagingState& vm(ModemState& state) { return state.vendorMessaging; }

// Lowest unused index, counting from 1: with 1 and 3 taken it gives 2. Zero means full and is
// never a usable index.
int freeIndex(const std::map<int, CdmaMessage>& m, int capacity)
{
    for (int i = 1; i <= capacity; ++i)
        if (!m.count(i)) return i;
    return 0;
}

// A body as the modem got it: UCS-2 bodies end in 0x00 before the 0x1A.
std::string bodyOf(const std::string& raw, int format)
{
    // One trailing 0x00 at most is removed, so the stored size counts text bytes only; hcmgrSet
    // puts the terminator back when it shows the message.
    if (format == kUcs2 && !raw.empty() && raw.back() == '\0') return raw.substr(0, raw.size() - 1);
    return raw;
}

Reply hsmsssSet(ModemState& state, const Request& req)
{
    const auto v = intArgs(req.args, {{0, 255}, {0, 255}, {0, 255}, {0, 255}});
    // The third value is the body format, which hcmgsSet later reads to decide whether to strip
    // the terminator.
    if (!v || ((*v)[2] != 1 && (*v)[2] != kUcs2)) return Reply::error();
    vm(state).hsmsss = *v;
    return Reply::ok();
}

Reply hcmgsSet(ModemState& state, const Request& req)
{
    const std::vector<std::string> f = splitArgs(req.args);
    if (f.size() != 1 || f[0].empty()) return Reply::error();
    return Reply::prompt([](ModemState& state, const Request&, const std::string& body) {
        VendorMessagingState& s = vm(state);
        // The format is read when the body arrives, so it is the one set by the latest ^HSMSSS.
        s.sentBodies.push_back(bodyOf(body, s.hsmsss[2]));
        const int mr = s.nextReference++;
        Reply r = Reply::ok({"^HCMGS: " + std::to_string(mr)});
        // A configured failure shows only in this notice: the body is still recorded, a reference
        // is used up and ^HCMGS is answered as for a success.
        r.notices.push_back({Role::At, s.sendFailure ? "^HCMGSF: " + std::to_string(s.sendFailure)
                                                     : "^HCMGSS: " + std::to_string(mr)});
        return r;
    });
}

Reply hcmgwSet(ModemState& state, const Request& req)
{
    const std::vector<std::string> f = splitArgs(req.args);
    if (f.size() != 13) return Reply::error();
    CdmaMessage m;
    m.number = f[0];
    // The thirteen parameters split into the number, six fields from tooa to lang, and six date
    // parts. In fields, lang is therefore at position 5, where hcmgrSet looks for it.
    m.fields.assign(f.begin() + 1, f.begin() + 7);
    m.date.assign(f.begin() + 7, f.end());
    const auto stat = argInt(f[2]);
    const auto format = argInt(f[5]);
    if (!stat || !format) return Reply::error();
    m.stat = *stat;
    m.format = *format;
    // The message is captured by copy because the body comes after this function has returned;
    // mutable lets the handler fill in the body.
    return Reply::prompt([m](ModemState& state, const Request&, const std::string& body) mutable {
        VendorMessagingState& s = vm(state);
        // The index is picked only now, so a full store is reported after the body was entered and
        // not at the prompt.
        const int index = freeIndex(s.cdmaMessages, s.capacity);
        if (index == 0) return Reply::cms(322);
        m.body = bodyOf(body, m.format);
        s.cdmaMessages[index] = m;
        return Reply::ok({"^HCMGW: " + std::to_string(index)});
    });
}

Reply hcmgrSet(ModemState& state, const Request& req)
{
    const auto v = intArgs(req.args, {{0, 100000}, {0, 1}});
    if (!v) return Reply::error();
    auto it = vm(state).cdmaMessages.find((*v)[0]);
    if (it == vm(state).cdmaMessages.end()) return Reply::cms(321);
    const CdmaMessage& m = it->second;
    std::string header = "^HCMGR: " + m.number;
    for (const std::string& d : m.date) header += "," + d;
    // The length counts the stored bytes without the end mark: a UCS-2 text of two 16-bit units
    // gives 4, although 0x00 0x1A follow it.
    header += "," + m.fields[5] + "," + std::to_string(m.format) + "," + std::to_string(m.body.size()) + ",0,0,0," +
              std::to_string(m.stat);
    // The explicit length 2 is needed because a plain C string would stop at the leading zero and
    // come out empty.
    const std::string end = m.format == kUcs2 ? std::string("\0\x1A", 2) : std::string("\x1A");
    return Reply::ok({header + "\r\n" + m.body + end});
}

Reply hcmglSet(ModemState& state, const Request& req)
{
    const auto v = intArgs(req.args, {{0, 4}});
    if (!v) return Reply::error();
    std::vector<std::string> lines;
    for (const auto& [index, m] : vm(state).cdmaMessages)
        if ((*v)[0] == 4 || m.stat == (*v)[0])
            lines.push_back("^HCMGL: " + std::to_string(index) + "," + std::to_string(m.stat));
    return Reply::ok(lines);
}

// +CCMGR: the stored PDU with a text status.
Reply ccmgrSet(ModemState& state, const Request& req)
{
    static const char* const kStatus[] = {"REC UNREAD", "REC READ", "STO UNSENT", "STO SENT"};
    const auto v = intArgs(req.args, {{0, 100000}});
    if (!v) return Reply::error();
    SmsState& s = state.sms;
    // Reads the PDU store selected as mem1, not the cdmaMessages that ^HCMGR uses.
    auto it = s.store(s.mem1)->messages.find(v->front());
    if (it == s.store(s.mem1)->messages.end()) return Reply::cms(321);
    const int stat = it->second.stat;
    // The mask keeps the lookup within the four names, whatever status is stored; 1 gives "REC
    // READ".
    return Reply::ok({"+CCMGR: " + quoted(kStatus[stat & 3]) + ",," + std::to_string(pdu::tpduLength(it->second.pdu)),
                      it->second.pdu});
}

// The answer of a standard command under the CDMA command's name (also the
// answer that follows a prompt's body).
Reply renamed(Reply r, const std::string& from, const std::string& to)
{
    // Only a line that starts with the name and a colon changes, so "+CMGL: 1" becomes "+CCMGL: 1"
    // while PDU lines pass through untouched.
    for (std::string& line : r.lines)
        if (line.rfind(from + ":", 0) == 0) line = to + line.substr(from.size());
    // A prompt's real answer comes from its body handler, so that is wrapped too, and the
    // recursion renames whatever it returns.
    if (r.body) {
        BodyHandler inner = r.body;
        r.body = [inner, from, to](ModemState& st, const Request& req, const std::string& body) {
            return renamed(inner(st, req, body), from, to);
        };
    }
    return r;
}

// Phonebooks -----------------------------------------------------------------

// Entries of the range; skipField (-1: none) is kept but not shown.
Reply bookRead(std::map<int, PhonebookEntry>& book, const std::string& prefix, const Request& req,
               const std::vector<bool>& quotedFields, int skipField = -1)
{
    const auto v = intArgs(req.args, {{1, 100000}, {1, 100000}});
    if (!v) return Reply::error();
    std::vector<std::string> lines;
    for (const auto& [index, e] : book) {
        // Both ends are included. A range whose start lies above its end matches nothing and so
        // answers "not found".
        if (index < (*v)[0] || index > (*v)[1]) continue;
        std::string line = prefix + std::to_string(index);
        // Positions in quotedFields count from the first field after the index; a field beyond its
        // end is shown without quotes.
        for (size_t i = 0; i < e.fields.size(); ++i)
            if (static_cast<int>(i) != skipField)
                line += "," + (i < quotedFields.size() && quotedFields[i] ? quoted(e.fields[i]) : e.fields[i]);
        lines.push_back(line);
    }
    if (lines.empty()) return Reply::cme("not found");
    return Reply::ok(lines);
}

// A lone index deletes, and succeeds even if the location is already empty. A write needs the
// index, which may be empty, plus fieldCount fields, and replaces whatever the location held.
Reply bookWrite(std::map<int, PhonebookEntry>& book, int capacity, const Request& req, size_t fieldCount,
                int typeField)
{
    const std::vector<std::string> f = splitArgs(req.args);
    if (f.size() == 1) {
        const auto index = argInt(f[0]);
        if (!index || *index < 1 || *index > capacity) return Reply::cme("invalid index");
        book.erase(*index);
        return Reply::ok();
    }
    if (f.size() != fieldCount + 1) return Reply::error();
    int index = 0;
    if (!f[0].empty()) {
        const auto i = argInt(f[0]);
        if (!i || *i < 1 || *i > capacity) return Reply::cme("invalid index");
        index = *i;
    } else {
        // The loop stops at the first free location; an index still 0 afterwards means that none
        // was left.
        for (int i = 1; i <= capacity && index == 0; ++i)
            if (!book.count(i)) index = i;
        if (index == 0) return Reply::cme("memory full");
    }
    PhonebookEntry e;
    e.fields.assign(f.begin() + 1, f.end());
    // typeField counts without the index. The default is 129 whatever the number looks like,
    // whereas extendedWrite picks 145 for a leading "+".
    if (e.fields[typeField].empty()) e.fields[typeField] = "129";
    book[index] = e;
    return Reply::ok();
}


// High half first and two digits per octet, leading zeros included, so 0x0A gives "0A" and
// alphaOfHex can read the result back.
std::string alphaHex(const AlphaId& octets)
{
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    for (std::uint8_t b : octets) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

// A name as the extended commands give it: an alpha identifier in hex.
std::optional<AlphaId> alphaOfHex(const std::string& hex)
{
    // These checks make sure that stoul below gets two hex digits each time and cannot throw. An
    // empty string passes and gives an empty name.
    if (hex.size() % 2 != 0 || hex.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos)
        return std::nullopt;
    AlphaId octets;
    for (std::size_t i = 0; i < hex.size(); i += 2)
        octets.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return octets;
}

// AT+ZCPBR=<a>,<b>: the SIM book's entries of the range.
Reply extendedRead(ModemState& state, const Request& req)
{
    if (auto error = simAccessError(state.security.sim)) return cmeReply(state, *error);
    const auto v = intArgs(req.args, {{1, 100000}, {1, 100000}});
    if (!v) return Reply::error();
    const Phonebook& book = state.phonebook.sim;
    std::vector<std::string> lines;
    // The map is ordered, so the walk starts at the first entry not below the start and stops once
    // past the end.
    for (auto it = book.entries.lower_bound((*v)[0]); it != book.entries.end() && it->first <= (*v)[1]; ++it) {
        const SimBookEntry& e = it->second;
        std::string line = "+ZCPBR: " + std::to_string(it->first) + "," + quoted(e.number) + "," +
                           quoted(alphaHex(e.alpha));
        for (const std::string& text : e.extra) line += "," + quoted(text);
        lines.push_back(line);
    }
    if (lines.empty()) return Reply::cme("not found");
    return Reply::ok(lines);
}

// AT+ZCPBW=[<i>],"<num>",[<type>],"<name>","<num2>","<num3>","<email>","<name2>";
// an index alone deletes; an empty index takes the first free location.
Reply extendedWrite(ModemState& state, const Request& req)
{
    if (auto error = simAccessError(state.security.sim)) return cmeReply(state, *error);
    Phonebook& book = state.phonebook.sim;
    const std::vector<std::string> f = splitArgs(req.args);
    std::optional<int> index;
    // An omitted index leaves the optional empty, which later means "first free location". A given
    // one is checked against the book's range here, for deletes and writes alike.
    if (!f.empty() && !f[0].empty()) {
        index = argInt(f[0]);
        if (!index || *index < book.first || *index > book.last) return cmeReply(state, CmeError::InvalidIndex);
    }
    if (f.size() == 1) {
        // A single empty argument names no location to delete.
        if (!index) return Reply::error();
        book.entries.erase(*index);
        return Reply::ok();
    }
    if (f.size() != 8) return Reply::error();
    SimBookEntry entry;
    entry.number = f[1];
    if (entry.number.find_first_not_of("0123456789*#+pPwW,") != std::string::npos)
        return cmeReply(state, CmeError::InvalidDialString);
    if (static_cast<int>(entry.number.size()) > book.numberLength) return cmeReply(state, CmeError::DialStringTooLong);
    // Without a type, "+49" gets 145 and "49" gets 129. A type that is not a number becomes 0,
    // which the range check below rejects.
    entry.type = f[2].empty() ? (!entry.number.empty() && entry.number[0] == '+' ? 145 : 129) : argInt(f[2]).value_or(0);
    if (entry.type < 128 || entry.type > 255) return Reply::error();
    const auto name = alphaOfHex(f[3]);
    if (!name) return cmeReply(state, CmeError::InvalidText);
    // The limit applies to octets, not to the hex digits received: 14 octets arrive as 28 digits.
    if (static_cast<int>(name->size()) > book.textLength) return cmeReply(state, CmeError::TextTooLong);
    entry.alpha = *name;
    entry.extra.assign(f.begin() + 4, f.end());
    // A location is sought only after all fields have passed, and nothing is stored before that,
    // so a rejected command leaves the book as it was.
    if (!index) index = book.firstFree();
    if (!index) return cmeReply(state, CmeError::MemoryFull);
    book.entries[*index] = entry;
    return Reply::ok();
}

} // namespace

void registerVendorMessaging(Registry& registry)
{
    registry.add("+ZCPBR", Form::Test, [](ModemState& st, const Request&) {
        // Comes before the SIM check, so a modem without the extended commands gives this text
        // even when the card is not accessible.
        if (!vm(st).extendedSupported) return Reply::text("not support");
        if (auto error = simAccessError(st.security.sim)) return cmeReply(st, *error);
        const Phonebook& book = st.phonebook.sim;
        return Reply::ok({"+ZCPBR: (" + std::to_string(book.first) + "-" + std::to_string(book.last) +
                          "),40,20,40,40,60,20"});
    });
    registry.add("+ZCPBR", Form::Set, extendedRead);
    registry.add("+ZCPBW", Form::Set, extendedWrite);
}

void registerCdmaMessaging(Registry& registry)
{
    registry.add("^HSMSSS", Form::Set, hsmsssSet);
    registry.add("^HSMSSS", Form::Read, [](ModemState& st, const Request&) {
        return Reply::ok({"^HSMSSS: " + joinInts(vm(st).hsmsss)});
    });
    registry.add("^HSMSSS", Form::Test, [](ModemState& st, const Request&) {
        return Reply::ok({"^HSMSSS: " + joinInts(vm(st).hsmsss)});
    });
    registry.add("^HCMGS", Form::Set, hcmgsSet);
    registry.add("^HCMGW", Form::Set, hcmgwSet);
    registry.add("^HCMGR", Form::Set, hcmgrSet);
    registry.add("^HCMGL", Form::Set, hcmglSet);
    // The PDU store commands of CDMA modems work on the message stores.
    for (const auto& [cdma, standard] : {std::pair<const char*, const char*>{"+CCPMS", "+CPMS"}, {"+CCNMI", "+CNMI"},
                                          {"+CCMGD", "+CMGD"}, {"+CCMGL", "+CMGL"}, {"+CCMGW", "+CMGW"}}) {
        // Forms that the standard command does not have are skipped, so the CDMA name offers the
        // same forms as the original.
        for (Form form : {Form::Set, Form::Read, Form::Test})
            if (const Handler* h = registry.find(standard, form)) {
                // The new handler keeps its own copy and so does not rely on the pointer from
                // find() once the registry has grown.
                const Handler copy = *h;
                const std::string from = standard, to = cdma;
                registry.add(cdma, form, [copy, from, to](ModemState& st, const Request& req) {
                    return renamed(copy(st, req), from, to);
                });
            }
    }
    // Registered on its own instead of through the renaming loop, because its status is a text and
    // not a number.
    registry.add("+CCMGR", Form::Set, ccmgrSet);
    registry.add("^CPBR", Form::Test, [](ModemState&, const Request&) {
        return Reply::ok({"^CPBR: (1-" + std::to_string(kCdmaBookCapacity) + "),20,14"});
    });
    registry.add("^CPBR", Form::Set, [](ModemState& st, const Request& req) {
        return bookRead(vm(st).cdmaBook, "^CPBR: ", req, {true, false, true, false});
    });
    registry.add("^CPBW", Form::Set, [](ModemState& st, const Request& req) {
        // Four fields follow the index: number, type, name and coding. Position 1 is the type that
        // gets the default.
        return bookWrite(vm(st).cdmaBook, kCdmaBookCapacity, req, 4, 1);
    });
}

} // namespace modemsim::families

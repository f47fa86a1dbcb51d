// Phonebook commands of 3GPP TS 27.007: storage AT+CPBS, reading AT+CPBR,
// writing and deleting AT+CPBW, finding AT+CPBF. Names go out and come in in
// the character set of AT+CSCS: "UCS2" as hex (four digits a character),
// other sets as text with "?" for what they cannot show. Numbers stay plain
// digits in every set.
#include "ArgCheck.h"
#include "CmeErrors.h"
#include "Families.h"
#include "TextUtil.h"
#include "VendorText.h"

#include <cstdio>
#include <string>

namespace modemsim::families {

namespace {

constexpr CmeError kCmeMemoryFull = CmeError::MemoryFull;
constexpr CmeError kInvalidIndex = CmeError::InvalidIndex;
constexpr CmeError kNotFound = CmeError::NotFound;
constexpr CmeError kTextTooLong = CmeError::TextTooLong;
constexpr CmeError kInvalidText = CmeError::InvalidText;
constexpr CmeError kDialStringTooLong = CmeError::DialStringTooLong;
constexpr CmeError kInvalidDialString = CmeError::InvalidDialString;

bool ucs2(const ModemState& state) { return state.security.settings.charset == "UCS2"; }

// The name as the character set shows it.
std::string present(const ModemState& state, const AlphaId& octets)
{
    const std::u16string name = alpha::decode(octets);
    std::string out;
    for (char16_t ch : name) {
        // Each code unit becomes four capital hex digits, so "Al" is sent as 0041006C. A char16_t
        // never needs more than four, which with the end mark fills the buffer exactly.
        if (ucs2(state)) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(ch));
            out += hex;
        } else {
            // The quotation mark is replaced too, since the name is sent between quotes and would
            // end early there.
            out += ch >= 0x20 && ch < 0x7F && ch != '"' ? static_cast<char>(ch) : '?';
        }
    }
    return out;
}

// A name as the character set gives it; nullopt when it is not valid there.
std::optional<std::u16string> takeIn(const ModemState& state, const std::string& text)
{
    std::u16string name;
    // Outside "UCS2" only the characters 0x20 to 0x7E are taken, and one other byte makes the
    // whole name invalid. An empty text is valid and gives an empty name.
    if (!ucs2(state)) {
        for (unsigned char c : text) {
            if (c < 0x20 || c >= 0x7F) return std::nullopt;
            name += static_cast<char16_t>(c);
        }
        return name;
    }
    // Length and digits are checked first, so that std::stoul below gets four hex digits each time
    // and cannot throw. "0041" gives the letter A.
    if (text.size() % 4 != 0 || text.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos)
        return std::nullopt;
    for (std::size_t i = 0; i < text.size(); i += 4)
        name += static_cast<char16_t>(std::stoul(text.substr(i, 4), nullptr, 16));
    return name;
}

// One line for both +CPBR and +CPBF, which differ only in the prefix, for example +CPBR:
// 5,"+123",145,"Al".
std::string entryLine(const ModemState& state, const std::string& prefix, int index, const SimBookEntry& e)
{
    return prefix + std::to_string(index) + "," + quoted(e.number) + "," + std::to_string(e.type) + "," +
           quoted(present(state, e.alpha));
}

// The selected book when the card (for "SM") can be used.
Phonebook* selected(ModemState& state, std::optional<CmeError>& error)
{
    // Only "SM" depends on the card; the other book can be used without it. Callers read *error
    // when they get nullptr, so the selected name has to belong to an existing book, which cpbsSet
    // checks before it stores one.
    if (state.phonebook.selected == "SM") error = simAccessError(state.security.sim);
    return error ? nullptr : state.phonebook.book(state.phonebook.selected);
}

Reply cpbsSet(ModemState& state, const Request& req)
{
    const auto args = splitArgs(req.args);
    if (args.size() != 1) return cmeReply(state, CmeError::IncorrectParameters);
    // Made upper case before the lookup, so "sm" selects the card as well, and the stored name can
    // be compared with "SM" exactly.
    const std::string name = text::upper(args[0]);
    if (state.phonebook.book(name) == nullptr) return cmeReply(state, CmeError::OperationNotSupported);
    if (name == "SM") {
        // The card is checked before the selection is stored, so after a refusal the previous book
        // stays selected.
        if (auto error = simAccessError(state.security.sim)) return cmeReply(state, *error);
    }
    state.phonebook.selected = name;
    return Reply::ok();
}

Reply cpbsRead(ModemState& state, const Request&)
{
    std::optional<CmeError> error;
    Phonebook* book = selected(state, error);
    if (!book) return cmeReply(state, *error);
    // The number of used locations, then the size of the book.
    return Reply::ok({"+CPBS: " + quoted(state.phonebook.selected) + "," + std::to_string(book->entries.size()) +
                      "," + std::to_string(book->total())});
}

Reply cpbrTest(ModemState& state, const Request&)
{
    std::optional<CmeError> error;
    Phonebook* book = selected(state, error);
    if (!book) return cmeReply(state, *error);
    // The range of locations, then the longest number and the longest name that cpbwSet accepts.
    return Reply::ok({"+CPBR: (" + std::to_string(book->first) + "-" + std::to_string(book->last) + ")," +
                      std::to_string(book->numberLength) + "," + std::to_string(book->textLength)});
}

// AT+CPBR=<index1>[,<index2>]: the used locations of the range; none is "OK".
Reply cpbrSet(ModemState& state, const Request& req)
{
    std::optional<CmeError> error;
    Phonebook* book = selected(state, error);
    if (!book) return cmeReply(state, *error);
    const auto args = splitArgs(req.args);
    const auto from = args.empty() ? std::nullopt : argInt(args[0]);
    // With a single index the range is that one location. Three or more values also end up here
    // with to equal to from, and are refused by the count in the next check.
    const auto to = args.size() == 2 ? argInt(args[1]) : from;
    if (!from || !to || args.size() > 2) return cmeReply(state, CmeError::IncorrectParameters);
    // Both ends have to lie inside the book, and a range that runs backwards is refused rather
    // than swapped.
    if (*from < book->first || *to > book->last || *from > *to) return cmeReply(state, kInvalidIndex);
    std::vector<std::string> lines;
    // lower_bound starts at the first used location not below the start, so gaps cost nothing.
    // With entries at 2, 5 and 9, the range 3 to 8 gives only 5.
    for (auto it = book->entries.lower_bound(*from); it != book->entries.end() && it->first <= *to; ++it)
        lines.push_back(entryLine(state, "+CPBR: ", it->first, it->second));
    return Reply::ok(lines);
}

// AT+CPBW=[<index>][,<number>[,<type>[,<text>]]]: an index alone deletes;
// an empty index takes the first free location.
Reply cpbwSet(ModemState& state, const Request& req)
{
    std::optional<CmeError> error;
    Phonebook* book = selected(state, error);
    if (!book) return cmeReply(state, *error);
    const auto args = splitArgs(req.args);
    if (args.empty() || args.size() > 4) return cmeReply(state, CmeError::IncorrectParameters);

    // Stays unset when the index is left empty; the free location is then looked up at the end,
    // once the entry has passed its checks.
    std::optional<int> index;
    if (!args[0].empty()) {
        index = argInt(args[0]);
        if (!index) return cmeReply(state, CmeError::IncorrectParameters);
        if (*index < book->first || *index > book->last) return cmeReply(state, kInvalidIndex);
    }
    // An index alone deletes, and deleting a location that is already empty is also OK. Neither an
    // index nor a number leaves nothing to do and is refused.
    if (args.size() == 1) {
        if (!index) return cmeReply(state, CmeError::IncorrectParameters);
        book->entries.erase(*index);
        return Reply::ok();
    }

    // The entry is built and checked completely before it reaches the book, so a refused command
    // leaves an old entry at that location unchanged.
    SimBookEntry entry;
    entry.number = args[1];
    if (!hasOnlyDialChars(entry.number)) return cmeReply(state, kInvalidDialString);
    if (static_cast<int>(entry.number.size()) > book->numberLength) return cmeReply(state, kDialStringTooLong);
    if (args.size() >= 3 && !args[2].empty()) {
        const auto type = argInt(args[2]);
        // A type given by the caller has to be an octet with its top bit set, that is 128 to 255.
        if (!type || *type < 128 || *type > 255) return cmeReply(state, CmeError::IncorrectParameters);
        entry.type = *type;
    } else {
        // Without a type the number decides: a leading "+" gives 145 (international), anything
        // else, including an empty number, gives 129.
        entry.type = !entry.number.empty() && entry.number[0] == '+' ? 145 : 129;
    }
    // A missing text is taken as an empty name, which is valid in every character set.
    const auto name = takeIn(state, args.size() == 4 ? args[3] : std::string());
    if (!name) return cmeReply(state, kInvalidText);
    entry.alpha = alpha::encode(*name);
    // The limit applies to the encoded octets, not to the characters that were sent, so it can
    // only be checked after encoding.
    if (static_cast<int>(entry.alpha.size()) > book->textLength) return cmeReply(state, kTextTooLong);

    // Only an entry without an index can find the book full; with an index the location is
    // overwritten, whether it is used or not.
    if (!index) index = book->firstFree();
    if (!index) return cmeReply(state, kCmeMemoryFull);
    book->entries[*index] = entry;
    return Reply::ok();
}

// AT+CPBF=<findtext>: entries whose name starts with the text (letters
// compared without case).
Reply cpbfSet(ModemState& state, const Request& req)
{
    std::optional<CmeError> error;
    Phonebook* book = selected(state, error);
    if (!book) return cmeReply(state, *error);
    const auto args = splitArgs(req.args);
    if (args.size() != 1) return cmeReply(state, CmeError::IncorrectParameters);
    // The search text is read in the current character set, like a name to be written, so in
    // "UCS2" it has to be hex.
    const auto wanted = takeIn(state, args[0]);
    if (!wanted) return cmeReply(state, kInvalidText);
    // Only the letters a to z are folded; accented and other letters have to match exactly.
    auto fold = [](std::u16string s) {
        for (auto& ch : s)
            if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - 0x20);
        return s;
    };
    const std::u16string key = fold(*wanted);
    std::vector<std::string> lines;
    for (const auto& [index, entry] : book->entries) {
        // The stored name is decoded first, so characters are compared and not octets. rfind at
        // position 0 accepts a match at the start only, and an empty search text matches every
        // entry.
        if (fold(alpha::decode(entry.alpha)).rfind(key, 0) == 0) lines.push_back(entryLine(state, "+CPBF: ", index, entry));
    }
    // Unlike +CPBR, where an empty range is OK, a search without a result is an error.
    if (lines.empty()) return cmeReply(state, kNotFound);
    return Reply::ok(lines);
}

Reply cpbfTest(ModemState& state, const Request&)
{
    std::optional<CmeError> error;
    Phonebook* book = selected(state, error);
    if (!book) return cmeReply(state, *error);
    return Reply::ok({"+CPBF: " + std::to_string(book->numberLength) + "," + std::to_string(book->textLength)});
}

} // namespace

void registerPhonebook(Registry& registry)
{
    registry.add("+CPBS", Form::Set, cpbsSet);
    registry.add("+CPBS", Form::Read, cpbsRead);
    // A fixed list that does not go through selected, so it is answered even when the card cannot
    // be used.
    registry.add("+CPBS", Form::Test, [](ModemState&, const Request&) { return Reply::ok({"+CPBS: (\"SM\",\"ME\")"}); });
    registry.add("+CPBR", Form::Test, cpbrTest);
    registry.add("+CPBR", Form::Set, cpbrSet);
    registry.add("+CPBW", Form::Set, cpbwSet);
    // Goes through selected like the set form, so the limits shown are those of the book chosen
    // with +CPBS, and a card that cannot be used gives its error here too.
    registry.add("+CPBW", Form::Test, [](ModemState& state, const Request&) {
        std::optional<CmeError> error;
        Phonebook* book = selected(state, error);
        if (!book) return cmeReply(state, *error);
        return Reply::ok({"+CPBW: (" + std::to_string(book->first) + "-" + std::to_string(book->last) + ")," +
                          std::to_string(book->numberLength) + ",(129,145)," + std::to_string(book->textLength)});
    });
    registry.add("+CPBF", Form::Set, cpbfSet);
    registry.add("+CPBF", Form::Test, cpbfTest);
}

} // namespace modemsim::families

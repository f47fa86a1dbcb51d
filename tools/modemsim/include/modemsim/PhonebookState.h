#pragma once
// Phonebooks of the simulated modem: the SIM's ("SM") and the phone's own
// ("ME"). Names are kept as the SIM keeps them, as alpha identifiers
// (3GPP TS 31.102 Annex A): GSM default alphabet, or the UCS-2 forms 0x80,
// 0x81 and 0x82. The commands present them in the character set chosen with
// AT+CSCS (UCS-2 as hex, four digits a character; IRA as text).
//
// Profile keys ([phonebook]): sim_first (1), sim_size (250), number_length
// (20), text_length (14, octets of the alpha identifier), me_size (100),
// sim_fill (that many entries "Contact <n>" with "+4917100<nnnnn>" from
// the first location), sim_entries ("<index>:<number>:<name>;..." with
// plain-text names, stored in the smallest form that holds them),
// extended (on: the vendor's extended book answers +ZCPBR=?; off: "not
// support").
#include "modemsim/Profile.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace modemsim {

using AlphaId = std::vector<std::uint8_t>;

struct SimBookEntry {
    std::string number;
    int type = 129;
    AlphaId alpha;
    // What only the extended commands (+ZCPBR, +ZCPBW) carry, as they were
    // written: second number, third number, e-mail, second name.
    std::vector<std::string> extra = std::vector<std::string>(4);
};

struct Phonebook {
    int first = 1;
    int last = 250;
    int numberLength = 20;
    int textLength = 14; // octets an alpha identifier may take
    std::map<int, SimBookEntry> entries;

    int total() const { return last - first + 1; }
    std::optional<int> firstFree() const;
};

struct PhonebookState {
    std::string selected = "SM";
    Phonebook sim;
    Phonebook me;

    Phonebook* book(const std::string& name);
    static PhonebookState fromProfile(const Profile& profile);
};

// Alpha identifiers (the simulator's own coding, for profiles and tests).
namespace alpha {

// The name's characters (UTF-16 code units) from an alpha identifier.
std::u16string decode(const AlphaId& octets);
// The smallest form that holds the name: GSM, 0x81, 0x82, else 0x80.
AlphaId encode(const std::u16string& name);
// The name in one given form: 0 GSM (empty when a character has no GSM
// code), 0x80, 0x81 or 0x82 (empty when the characters do not fit the form).
AlphaId encodeAs(const std::u16string& name, int form);
// UTF-8 text to UTF-16 and back.
std::u16string fromUtf8(const std::string& text);
std::string toUtf8(const std::u16string& text);

} // namespace alpha

} // namespace modemsim

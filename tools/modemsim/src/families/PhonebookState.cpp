// The phonebooks' start values from the profile.
#include "modemsim/PhonebookState.h"

#include <cstdio>
#include <sstream>

namespace modemsim {

// Scans upwards with both ends included, so the lowest gap is reused first. A full book, or one
// whose `last` is below `first`, gives nullopt.
std::optional<int> Phonebook::firstFree() const
{
    for (int i = first; i <= last; ++i)
        if (entries.count(i) == 0) return i;
    return std::nullopt;
}

// The pointer refers into this state, so it must not outlive it. Names are matched exactly, and
// others give null.
Phonebook* PhonebookState::book(const std::string& name)
{
    if (name == "SM") return &sim;
    if (name == "ME") return &me;
    return nullptr;
}

namespace {

// "<index>:<number>:<name>;..." with plain-text names.
void addEntries(Phonebook& book, const std::string& list)
{
    std::istringstream items(list);
    std::string item;
    while (std::getline(items, item, ';')) {
        const auto a = item.find(':');
        // Only the first two colons split the item, so a name may contain ":" but not ";". An
        // empty item between two semicolons throws as well.
        const auto b = a == std::string::npos ? a : item.find(':', a + 1);
        if (b == std::string::npos) throw ProfileError("phonebook entry without index:number:name: " + item);
        SimBookEntry entry;
        entry.number = item.substr(a + 1, b - a - 1);
        // 145 marks an international number, 129 any other, including an empty one.
        entry.type = !entry.number.empty() && entry.number[0] == '+' ? 145 : 129;
        entry.alpha = alpha::encode(alpha::fromUtf8(item.substr(b + 1)));
        book.entries[std::stoi(item.substr(0, a))] = entry;
    }
}

} // namespace

PhonebookState PhonebookState::fromProfile(const Profile& profile)
{
    PhonebookState state;
    state.sim.first = static_cast<int>(profile.getInt("phonebook.sim_first", 1));
    // `last` is inclusive: first 1 and size 250 give 1 to 250, and size 0 gives an empty range.
    state.sim.last = state.sim.first + static_cast<int>(profile.getInt("phonebook.sim_size", 250)) - 1;
    state.sim.numberLength = static_cast<int>(profile.getInt("phonebook.number_length", 20));
    state.sim.textLength = static_cast<int>(profile.getInt("phonebook.text_length", 14));
    state.me.last = static_cast<int>(profile.getInt("phonebook.me_size", 100));
    state.me.numberLength = 40;
    state.me.textLength = 60;

    const long fill = profile.getInt("phonebook.sim_fill", 0);
    // Stops at the end of the book when the fill count exceeds its size.
    for (long n = 0; n < fill && state.sim.first + n <= state.sim.last; ++n) {
        char number[24];
        std::snprintf(number, sizeof number, "+4917100%05ld", n + 1);
        SimBookEntry entry{number, 145, alpha::encode(alpha::fromUtf8("Contact " + std::to_string(n + 1)))};
        state.sim.entries[state.sim.first + static_cast<int>(n)] = entry;
    }
    // Runs after the fill, so a listed entry replaces a generated one at the same index.
    addEntries(state.sim, profile.get("phonebook.sim_entries"));
    return state;
}

} // namespace modemsim

/*
 * Reads an answer made of a bracketed range and further numbers by eating it from the front. The
 * small helpers shorten the view they are given when they match, so the order of their calls
 * spells out the expected syntax.
 */
#include "at/vendor/VendorMessagingAnswers.h"

#include <charconv>
#include <vector>

namespace pem::at::vendor {
namespace {

// On failure text stays where it was; on success it begins right after the last digit.
bool readNumber(std::string_view& text, s32& out)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

bool take(std::string_view& text, char c)
{
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

void skipSeparators(std::string_view& text)
{
    while (!text.empty() && (text.front() == ',' || text.front() == ' ')) text.remove_prefix(1);
}

} // namespace

bool readRangeAnswer(std::string_view data, s32* values, std::size_t count)
{
    if (count < 2) return false;
    std::vector<s32> read(count);
    // The dash is taken before the second number because std::from_chars would read it as a minus
    // sign: (1-250) gives 1 and 250, not 1 and -250.
    if (!take(data, '(') || !readNumber(data, read[0]) || !take(data, '-') || !readNumber(data, read[1]) ||
        !take(data, ')'))
        return false;
    for (std::size_t i = 2; i < count; ++i) {
        skipSeparators(data);
        if (!readNumber(data, read[i])) return false;
    }
    for (std::size_t i = 0; i < count; ++i) values[i] = read[i];
    return true;
}

} // namespace pem::at::vendor

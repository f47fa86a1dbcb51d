/*
 * Decides whether a text held in a fixed field may go into a command line. Each check that takes a
 * field size first finds the terminator within that size, then tests length and characters on the
 * resulting view, so nothing past the field is read. The functions keep no state and only answer
 * yes or no.
 */
#include "at/exec/SettingParamChecks.h"

#include <cstring>
#include <string_view>

namespace pem::at::exec {

namespace {

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kAlnum = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Shared by character set names and APN labels, so a character added here is accepted in both.
constexpr std::string_view kLabelChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-";
constexpr std::size_t kApnLabelMax = 63;

// The text when it ends within field bytes.
bool terminated(const char* text, std::size_t field, std::string_view& out)
{
    if (text == nullptr || field == 0) return false;
    const std::size_t n = strnlen(text, field);
    // No zero byte within the field means an unterminated text. An 8-digit code therefore needs a
    // field of at least 9 bytes. out is set only on success.
    if (n == field) return false;
    out = std::string_view(text, n);
    return true;
}

bool onlyOf(std::string_view text, std::string_view allowed)
{
    // An empty text passes, so callers that need content must test for it themselves.
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

bool digitsBetween(const char* text, std::size_t field, std::size_t min, std::size_t max)
{
    std::string_view s;
    return terminated(text, field, s) && s.size() >= min && s.size() <= max && onlyOf(s, kDigits);
}

bool isApnLabel(std::string_view label)
{
    return !label.empty() && label.size() <= kApnLabelMax && onlyOf(label, kLabelChars);
}

} // namespace

bool isPin(const char* text, std::size_t field) { return digitsBetween(text, field, 4, 8); }

bool isPuk(const char* text, std::size_t field) { return digitsBetween(text, field, 8, 8); }

bool isFacility(const char* text)
{
    std::string_view s;
    // Three bytes are two characters and the terminator: "SCX" has no terminator among them and is
    // refused, and "S" fails the size test.
    return terminated(text, 3, s) && s.size() == 2 && onlyOf(s, kAlnum);
}

bool isLockCode(const char* text, std::size_t field) { return digitsBetween(text, field, 4, 16); }

bool facilityTakesPin(const char* facility)
{
    // The comparison is exact and in capitals, and needs a terminated text.
    return facility != nullptr && (std::strcmp(facility, "SC") == 0 || std::strcmp(facility, "P2") == 0);
}

bool isCharsetName(const char* text, std::size_t field)
{
    std::string_view s;
    return terminated(text, field, s) && !s.empty() && onlyOf(s, kLabelChars);
}

bool isPdpType(const char* text, std::size_t field)
{
    std::string_view s;
    return terminated(text, field, s) && !s.empty() && onlyOf(s, kAlnum);
}

bool isApn(const char* text, std::size_t field)
{
    std::string_view s;
    if (!terminated(text, field, s)) return false;
    if (s.empty()) return true; // the network's default APN
    for (std::size_t start = 0;;) {
        const std::size_t dot = s.find('.', start);
        // Every label must pass, also the last one. "a..b" fails on the empty middle label, and
        // "a." on the empty view that substr gives when start equals the size.
        if (!isApnLabel(s.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start)))
            return false;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

bool isPdpAddress(const char* text, std::size_t field)
{
    std::string_view s;
    // Only the characters are tested, not the form of an address: "1.2.3" passes, and so does an
    // empty text.
    return terminated(text, field, s) && onlyOf(s, "0123456789ABCDEFabcdef.:");
}

} // namespace pem::at::exec

// Parsing of "/proc/net/dev".
#include "dataconn/NetDevStats.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace pem::net {
namespace {

constexpr int kColumns = 16;
constexpr const char* kProcNetDev = "/proc/net/dev";

std::string_view trim(std::string_view s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

} // namespace

std::optional<InterfaceCounters> parseNetDevLine(std::string_view line)
{
    // The first colon ends the name, so a line without one, such as a table heading, is refused
    // here.
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view name = trim(line.substr(0, colon));
    if (name.empty() || name.find_first_of(" \t|") != std::string_view::npos) return std::nullopt;

    uint64_t values[kColumns];
    std::string_view rest = line.substr(colon + 1);
    // from_chars skips no blanks, so they are stepped over by hand before each column. It reports
    // a missing digit or an overflow through ec, and either refuses the whole line.
    for (uint64_t& v : values) {
        const auto start = rest.find_first_not_of(" \t");
        if (start == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(start);
        const auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), v);
        if (ec != std::errc()) return std::nullopt;
        rest.remove_prefix(static_cast<std::size_t>(ptr - rest.data()));
        // A number must end at a blank or the line end: "12x" is refused, not read as 12. Text
        // after the sixteenth column is not looked at.
        if (!rest.empty() && rest.front() != ' ' && rest.front() != '\t' && rest.front() != '\n' && rest.front() != '\r')
            return std::nullopt;
    }

    InterfaceCounters c;
    c.name = std::string(name);
    // Pairs columns with fields by position: values[8] goes to txBytes. Reordering an entry would
    // mix up counters without any error.
    uint64_t* fields[kColumns] = {&c.rxBytes, &c.rxPackets, &c.rxErrs, &c.rxDrop, &c.rxFifo, &c.rxFrame,
                             &c.rxCompressed, &c.rxMulticast, &c.txBytes, &c.txPackets, &c.txErrs, &c.txDrop,
                             &c.txFifo, &c.txColls, &c.txCarrier, &c.txCompressed};
    for (int i = 0; i < kColumns; ++i) *fields[i] = values[i];
    return c;
}

std::optional<InterfaceCounters> findNetDevCounters(std::string_view text, std::string_view name)
{
    std::optional<InterfaceCounters> found;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        const std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        // The loop runs on after a match, so a later line of the same name replaces the earlier
        // one.
        if (auto c = parseNetDevLine(line); c && c->name == name) found = std::move(c);
    }
    return found;
}

std::optional<InterfaceCounters> readNetDevCounters(std::string_view name)
{
    std::ifstream in(kProcNetDev);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // Files under /proc report size 0, so the text is read to its end, not by size.
    text << in.rdbuf();
    return findNetDevCounters(text.str(), name);
}

std::string formatAmount(uint64_t bytes)
{
    constexpr double kKiB = 1024.0, kMiB = kKiB * 1024.0, kGiB = kMiB * 1024.0;
    const double n = static_cast<double>(bytes);
    char buf[64];
    // The unit is chosen before rounding, so 1048575 bytes give "1024.00 KB", not "1.00 MB".
    if (n < kKiB) std::snprintf(buf, sizeof buf, "%.0f B", n);
    else if (n < kMiB) std::snprintf(buf, sizeof buf, "%.2f KB", n / kKiB);
    else if (n < kGiB) std::snprintf(buf, sizeof buf, "%.2f MB", n / kMiB);
    else std::snprintf(buf, sizeof buf, "%.2f GB", n / kGiB);
    return buf;
}

} // namespace pem::net

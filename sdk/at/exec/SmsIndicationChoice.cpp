/*
 * Turns the modem's AT+CNMI=? answer into one bit mask per parameter and picks from those masks a
 * setting the modem takes. readCnmiSupport runs readList five times over one shared position, so
 * the lists are read in answer order; chooseCnmi then uses masks 0 to 4 for mode, mt, bm, ds and
 * bfr. Both fill a local record and copy it out at the end, so a false result leaves the caller's
 * output as it was.
 */
#include "at/exec/SmsIndicationChoice.h"

#include <initializer_list>

namespace pem::at::exec {

namespace {

// The range test comes first because shifting by a negative count or by 32 and more is undefined.
bool takes(unsigned values, int value) { return value >= 0 && value < 32 && (values >> value & 1u) != 0; }

// The wanted value when taken, else the first of the preferences that is.
bool pick(unsigned values, int wanted, std::initializer_list<int> preferences, s32& out)
{
    if (takes(values, wanted)) {
        out = wanted;
        return true;
    }
    for (int value : preferences)
        if (takes(values, value)) {
            out = value;
            return true;
        }
    return false;
}

// Reads one "(a-b,c)" list or a lone number at `pos`; moves past it.
bool readList(std::string_view data, std::size_t& pos, unsigned& values)
{
    while (pos < data.size() && data[pos] == ' ') ++pos;
    if (pos >= data.size()) return false;
    const bool bracketed = data[pos] == '(';
    if (bracketed) ++pos;
    values = 0;
    bool any = false;
    while (pos < data.size()) {
        while (pos < data.size() && data[pos] == ' ') ++pos;
        int low = -1;
        // -1 stands for no digit read, which keeps a real 0 apart from a missing number. Stopping
        // once the value reaches 1000 keeps it from overflowing.
        while (pos < data.size() && data[pos] >= '0' && data[pos] <= '9' && low < 1000)
            low = (low < 0 ? 0 : low * 10) + (data[pos++] - '0');
        if (low < 0) break;
        int high = low;
        while (pos < data.size() && data[pos] == ' ') ++pos;
        if (pos < data.size() && data[pos] == '-') {
            ++pos;
            while (pos < data.size() && data[pos] == ' ') ++pos;
            high = -1;
            while (pos < data.size() && data[pos] >= '0' && data[pos] <= '9' && high < 1000)
                high = (high < 0 ? 0 : high * 10) + (data[pos++] - '0');
            if (high < low) return false;
        }
        // "(0,2)" gives binary 101 and "(0-2)" gives 111. Values from 32 up have no bit and are
        // dropped.
        for (int v = low; v <= high && v < 32; ++v) values |= 1u << v;
        any = true;
        while (pos < data.size() && data[pos] == ' ') ++pos;
        if (!bracketed || pos >= data.size() || data[pos] != ',') break;
        ++pos;
    }
    if (bracketed) {
        if (pos >= data.size() || data[pos] != ')') return false;
        ++pos;
    }
    while (pos < data.size() && data[pos] == ' ') ++pos;
    // The comma between two lists is taken here so that the next call starts at its own list;
    // after the last one there need not be any.
    if (pos < data.size() && data[pos] == ',') ++pos;
    return any;
}

} // namespace

bool readCnmiSupport(std::string_view data, CnmiSupport& support)
{
    const std::size_t colon = data.find(':');
    std::size_t pos = data.rfind("+CNMI", 0) == 0 && colon != std::string_view::npos ? colon + 1 : 0;
    CnmiSupport read{};
    for (unsigned& values : read)
        if (!readList(data, pos, values)) return false;
    support = read;
    return true;
}

bool chooseCnmi(const CnmiSupport& support, const _KV_NEW_SMS_INDICATION_T& wanted, _KV_NEW_SMS_INDICATION_T& chosen)
{
    _KV_NEW_SMS_INDICATION_T out{};
    if (wanted.mode <= 0 || wanted.mt <= 0) return false;
    // 0 is missing from the preferences of mode and mt, so a modem that lists only 0 for either
    // makes the choice fail. With (0-2) listed and 3 wanted, mode becomes 2.
    if (!pick(support[0], wanted.mode, {3, 2, 1}, out.mode)) return false;
    if (!pick(support[1], wanted.mt, {1, 3, 2}, out.mt)) return false;
    if (!pick(support[2], wanted.bm, {0, 2, 3, 1}, out.bm)) return false;
    if (!pick(support[3], wanted.ds, {2, 1, 0}, out.ds)) return false;
    if (!pick(support[4], wanted.bfr, {0, 1}, out.bfr)) return false;
    chosen = out;
    return true;
}

std::string cnmiText(const _KV_NEW_SMS_INDICATION_T& s)
{
    return std::to_string(s.mode) + "," + std::to_string(s.mt) + "," + std::to_string(s.bm) + "," +
           std::to_string(s.ds) + "," + std::to_string(s.bfr);
}

} // namespace pem::at::exec

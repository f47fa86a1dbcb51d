// Character set conversions of message text. Readers never look past the
// octets they are given; table lookups are range-checked.
#include "mms/MmsCharset.h"

#include <algorithm>
#include <climits>

#include "mms/MmsGbTable.h"
#include "mms/MmsHost.h"

namespace pem::mms {
namespace {

// Converts message text between octets and wide or 16-bit text in two separate ways. Conversions
// by code page go through the host's functions and give nothing when the host is absent or
// refuses. The GB 2312, UCS-2 and UTF-8 converters on 16-bit units work without the host, from
// tables and bit operations, and replace or drop what they cannot convert instead of failing.
// fnCharSet_DecodeString2Local joins the two: it unpacks UCS-2 itself and sends the other charsets
// to the host.
constexpr char16_t kReplacement = 0xFFFD;

// Host code page to wide text; nothing without a host or when it refuses.
std::optional<std::wstring> fromCodePage(uint32_t codePage, std::string_view bytes)
{
    const PemMmsMultiByteToWideCharFn convert = hostMultiByteToWideChar();
    // The host takes lengths as int, so longer input is refused here rather than changed by the
    // cast below.
    if (!convert || bytes.size() > static_cast<size_t>(INT_MAX))
        return std::nullopt;
    // Empty text is a result of its own and differs from the empty optional that marks a failure.
    if (bytes.empty())
        return std::wstring();
    const int count = static_cast<int>(bytes.size());
    // The first call has no output buffer and asks for the size, the second fills it. The second
    // result is checked against the buffer before it becomes the final length.
    const int needed = convert(codePage, 0, bytes.data(), count, nullptr, 0);
    if (needed <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<size_t>(needed), L'\0');
    const int written = convert(codePage, 0, bytes.data(), count, wide.data(), needed);
    if (written <= 0 || written > needed)
        return std::nullopt;
    wide.resize(static_cast<size_t>(written));
    return wide;
}

bool isTrail(uint8_t octet) { return octet >= 0xA1 && octet <= 0xFE; }

// Valid range of the second octet of a UTF-8 sequence, by its lead (RFC 3629 table).
void secondOctetRange(uint8_t lead, uint8_t& low, uint8_t& high)
{
    low = 0x80;
    high = 0xBF;
    // Four leads allow fewer second octets. E0 and F0 would otherwise admit overlong forms, ED the
    // surrogates D800 to DFFF, and F4 values above 10FFFF. ED A0, for example, is already refused
    // at its second octet.
    if (lead == 0xE0) low = 0xA0;
    else if (lead == 0xED) high = 0x9F;
    else if (lead == 0xF0) low = 0x90;
    else if (lead == 0xF4) high = 0x8F;
}

} // namespace

std::optional<std::string> UnicodeToUtf8(std::wstring_view wide)
{
    const PemMmsWideCharToMultiByteFn convert = hostWideCharToMultiByte();
    // A quarter of INT_MAX leaves room for four octets per wide character in the int size that the
    // host returns.
    if (!convert || wide.size() > static_cast<size_t>(INT_MAX / 4))
        return std::nullopt;
    if (wide.empty())
        return std::string();
    const int count = static_cast<int>(wide.size());
    const int needed = convert(PEM_MMS_CP_UTF8, 0, wide.data(), count, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return std::nullopt;
    std::string out(static_cast<size_t>(needed), '\0');
    const int written = convert(PEM_MMS_CP_UTF8, 0, wide.data(), count, out.data(), needed, nullptr, nullptr);
    if (written <= 0 || written > needed)
        return std::nullopt;
    out.resize(static_cast<size_t>(written));
    return out;
}

std::optional<std::string> fnCharSet_EncodeLocalString2UTF8(std::wstring_view wide)
{
    return UnicodeToUtf8(wide);
}

std::optional<std::wstring> UTF8ToUnicode(std::string_view bytes)
{
    return fromCodePage(PEM_MMS_CP_UTF8, bytes);
}

std::optional<std::wstring> LocalToUnicode(std::string_view bytes)
{
    return fromCodePage(PEM_MMS_CP_LOCAL, bytes);
}

std::optional<std::wstring> fnCharSet_DecodeString2Local(uint32_t charset, std::string_view bytes)
{
    if (bytes.empty())
        return std::nullopt;
    if (charset == kCharsetUcs2) {
        // A byte-order mark is skipped and sets the order: FF FE 41 00 gives 0x0041, the same as
        // 00 41 without a mark. A mark alone gives empty text, not an empty optional.
        size_t pos = 0;
        bool bigEndian = true;
        if (bytes.size() >= 2) {
            const auto b0 = static_cast<uint8_t>(bytes[0]), b1 = static_cast<uint8_t>(bytes[1]);
            if (b0 == 0xFE && b1 == 0xFF) pos = 2;
            else if (b0 == 0xFF && b1 == 0xFE) { pos = 2; bigEndian = false; }
        }
        std::wstring wide;
        // The pos + 1 test keeps both octets of a pair inside the input, so an odd last octet is
        // left out.
        for (; pos + 1 < bytes.size(); pos += 2) {
            const auto hi = static_cast<uint8_t>(bytes[bigEndian ? pos : pos + 1]);
            const auto lo = static_cast<uint8_t>(bytes[bigEndian ? pos + 1 : pos]);
            const wchar_t unit = static_cast<wchar_t>(hi << 8 | lo);
            if (unit == 0)
                break;
            wide.push_back(unit);
        }
        return wide;
    }
    // Charset 3 is not held to 7 bits: octets above 0x7F are left to the host's local code page.
    if (charset == kCharsetAscii)
        return LocalToUnicode(untilNul(bytes));
    return UTF8ToUnicode(untilNul(bytes));
}

std::u16string GB2312toUCS2(std::string_view gb)
{
    std::u16string units;
    units.reserve(gb.size());
    for (size_t i = 0; i < gb.size(); ++i) {
        const auto lead = static_cast<uint8_t>(gb[i]);
        if (lead < 0xA0) {
            units.push_back(lead);
            continue;
        }
        // Only the lead is used up here: B0 41 gives U+FFFD and then the letter A from the 41.
        if (lead < 0xA1 || lead > 0xF7 || i + 1 >= gb.size() || !isTrail(static_cast<uint8_t>(gb[i + 1]))) {
            units.push_back(kReplacement); // the next octet is read on its own
            continue;
        }
        const auto trail = static_cast<uint8_t>(gb[++i]);
        // Row and cell both count from 0xA1: B0 A1 is row 15, cell 0, so the index is 15 *
        // kGbCellsPerRow. The checks above keep the row within 0 to 86 and the cell within 0 to
        // 93.
        const uint16_t value = guTable[(lead - 0xA1) * kGbCellsPerRow + (trail - 0xA1)];
        units.push_back(value ? value : kReplacement);
    }
    return units;
}

std::optional<std::array<uint8_t, 2>> unicTogb(uint32_t unicode)
{
    // The keys of the reverse table are 16 bits wide, and 0 marks an empty cell in the forward
    // table, so neither case can have a pair.
    if (unicode == 0 || unicode > 0xFFFF)
        return std::nullopt;
    const uint16_t(*first)[2] = uhMMS_GuTable_reverse;
    const uint16_t(*last)[2] = uhMMS_GuTable_reverse + kGbReverseCount;
    // The binary search needs the reverse table in ascending order of its first column, the
    // Unicode value. It stops at the first entry not below the value, which is why equality is
    // tested afterwards.
    const auto* hit = std::lower_bound(first, last, unicode,
                                       [](const uint16_t(&pair)[2], uint32_t u) { return pair[0] < u; });
    if (hit == last || (*hit)[0] != unicode)
        return std::nullopt;
    // Undoes the index made in GB2312toUCS2: 15 * kGbCellsPerRow comes back as B0 A1.
    const uint16_t index = (*hit)[1];
    return std::array<uint8_t, 2>{static_cast<uint8_t>(0xA1 + index / kGbCellsPerRow),
                                  static_cast<uint8_t>(0xA1 + index % kGbCellsPerRow)};
}

namespace {

// The yen sign (A5) and the pound sign (A3) get fixed pairs before the table is asked. A unit that
// the table lacks adds nothing to the output.
void appendGb(std::string& out, char16_t unit)
{
    if (unit < 0x80) {
        out.push_back(static_cast<char>(unit));
    } else if (unit == 0x00A5) {
        out += "\xA3\xA4";
    } else if (unit == 0x00A3) {
        out += "\xA1\xEA";
    } else if (const auto pair = unicTogb(unit)) {
        out.push_back(static_cast<char>((*pair)[0]));
        out.push_back(static_cast<char>((*pair)[1]));
    }
}

} // namespace

std::string UCS2toGB2312(std::u16string_view units)
{
    std::string out;
    out.reserve(units.size() * 2);
    for (const char16_t unit : units)
        appendGb(out, unit);
    return out;
}

std::string BigEndianUCS2toGB2312(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // The first octet is the low half, so 11 62 is the unit 0x6211. A pair whose high half is
        // 0 goes out as its single low octet without passing through appendGb.
        const auto low = static_cast<uint8_t>(bytes[i]), high = static_cast<uint8_t>(bytes[i + 1]);
        if (high == 0)
            out.push_back(static_cast<char>(low));
        else
            appendGb(out, static_cast<char16_t>(high << 8 | low));
    }
    return out;
}

std::u16string UTF8toUCS2(std::string_view bytes)
{
    std::u16string units;
    units.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<uint8_t>(bytes[i]);
        if (lead < 0x80) {
            units.push_back(lead);
            ++i;
            continue;
        }
        size_t more = 0;
        uint32_t value = 0;
        // C0, C1 and F5 upward are not valid leads, and a trail octet without a lead is none
        // either, so each such octet gives its own U+FFFD.
        if (lead >= 0xC2 && lead <= 0xDF) { more = 1; value = lead & 0x1F; }
        else if (lead >= 0xE0 && lead <= 0xEF) { more = 2; value = lead & 0x0F; }
        else if (lead >= 0xF0 && lead <= 0xF4) { more = 3; value = lead & 0x07; }
        else { units.push_back(kReplacement); ++i; continue; }
        // Take the longest valid prefix; a broken sequence gives one U+FFFD.
        size_t taken = 1;
        uint8_t low, high;
        secondOctetRange(lead, low, high);
        // Each good trail octet adds six bits: E2 82 AC builds 0x2, then 0x82, then 0x20AC.
        while (taken <= more && i + taken < bytes.size()) {
            const auto octet = static_cast<uint8_t>(bytes[i + taken]);
            if (octet < low || octet > high)
                break;
            value = value << 6 | (octet & 0x3F);
            ++taken;
            // The narrower range holds for the second octet only; later ones may be anything from
            // 80 to BF.
            low = 0x80;
            high = 0xBF;
        }
        // Only the octets taken are skipped, so E2 82 41 gives one U+FFFD and the 41 is then read
        // as a letter.
        i += taken;
        // F0 9F 98 80 is well formed and gives 0x1F600, which does not fit in one unit, so it is
        // replaced as well.
        if (taken != more + 1 || value > 0xFFFF)
            units.push_back(kReplacement);
        else
            units.push_back(static_cast<char16_t>(value));
    }
    return units;
}

std::string UCS2toUTF8(std::u16string_view units)
{
    std::string out;
    // Three octets is the most that one unit takes, so the text does not grow again inside the
    // loop.
    out.reserve(units.size() * 3);
    for (const char16_t unit : units) {
        if (unit < 0x80) {
            out.push_back(static_cast<char>(unit));
        } else if (unit < 0x800) {
            out.push_back(static_cast<char>(0xC0 | unit >> 6));
            out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        } else {
            // 0x20AC splits into 0x2, 0x2 and 0x2C, which gives E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | unit >> 12));
            out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        }
    }
    return out;
}

} // namespace pem::mms

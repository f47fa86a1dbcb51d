// Octet-level encoders: Uintvar, Value-length, integers, texts, addresses.
#include "mms/MMS_Coder.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "mms/MmsCharset.h"

namespace pem::mms {
namespace {

void append(Octets& out, std::string_view text)
{
    out.insert(out.end(), text.begin(), text.end());
}

} // namespace

void EncodeString(Octets& out, std::string_view text)
{
    // Cutting at the first 0 matters because the reader ends the text there and would take the
    // rest for the next field.
    append(out, untilNul(text));
    out.push_back(0);
}

void EncodeTextString(Octets& out, std::string_view text)
{
    out.push_back(0x7F);
    EncodeString(out, text);
}

int CompactUintvar(uint8_t out[5], uint32_t value)
{
    // The groups are taken lowest first and written in reverse, with the top bit set on each octet
    // but the last. 200 becomes 81 48, and 0 still gives one octet because the loop body runs
    // before its test.
    value &= 0x7FFFFFFFu;
    uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = value & 0x7F;
        value >>= 7;
    } while (value != 0);
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<uint8_t>(groups[count - 1 - i] | (i + 1 < count ? 0x80 : 0));
    return count;
}

void EncodeUintvar(Octets& out, uint32_t value)
{
    uint8_t octets[5];
    const int count = CompactUintvar(octets, value);
    out.insert(out.end(), octets, octets + count);
}

int EncodeValueLength(Octets& out, uint32_t length)
{
    // 31 cannot be a one-octet length because 0x1F announces the Uintvar: 30 gives 1E, 31 gives 1F
    // 1F, and 200 gives 1F 81 48.
    if (length <= 30) {
        out.push_back(static_cast<uint8_t>(length));
        return 1;
    }
    const size_t before = out.size();
    out.push_back(0x1F);
    EncodeUintvar(out, length);
    return static_cast<int>(out.size() - before);
}

int GetLongIntLength(uint64_t value)
{
    int count = 0;
    for (; value != 0; value >>= 8)
        ++count;
    return count;
}

void LongInt2Octets(Octets& out, uint64_t value)
{
    for (int i = GetLongIntLength(value) - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void EncodeLongInteger(Octets& out, uint64_t value)
{
    const int count = GetLongIntLength(value);
    // The count would be 0 here, so zero is written out as 01 00 to keep one value octet.
    if (count == 0) {
        out.push_back(1);
        out.push_back(0);
        return;
    }
    out.push_back(static_cast<uint8_t>(count));
    LongInt2Octets(out, value);
}

int EncodeAddressString(Octets& out, std::string_view address)
{
    address = untilNul(address);
    if (!address.empty() && static_cast<uint8_t>(address.front()) >= 0x80)
        out.push_back(0x7F);
    append(out, address);
    // The search runs on the text already cut at its 0. "+123" is written as "+123/TYPE=PLMN", a
    // suffix that DecodeAddressString removes again.
    const bool email = address.find('@') != std::string_view::npos;
    if (!email)
        append(out, "/TYPE=PLMN");
    out.push_back(0);
    return email ? 0 : 1;
}

void EncodeEncodedString(Octets& out, const wchar_t* wide)
{
    const std::optional<std::string> utf8 =
        wide ? fnCharSet_EncodeLocalString2UTF8(std::wstring_view(wide, std::wcslen(wide))) : std::nullopt;
    if (!utf8) {
        out.push_back(0);
        return;
    }
    const std::string_view text = untilNul(*utf8);
    // The 3 covers the charset octet, the quote and the closing 0. "Hi" becomes 05 EA 7F 48 69 00.
    EncodeValueLength(out, static_cast<uint32_t>(text.size() + 3));
    out.push_back(0xEA);
    EncodeTextString(out, text);
}

uint8_t* copyOut(const Octets& octets, int32_t* length)
{
    // The caller owns the buffer and releases it with free. The extra octet also keeps the
    // requested size above zero for an empty input.
    auto* buffer = static_cast<uint8_t*>(std::malloc(octets.size() + 1));
    if (!buffer)
        return nullptr;
    std::memcpy(buffer, octets.data(), octets.size());
    buffer[octets.size()] = 0;
    *length = static_cast<int32_t>(octets.size());
    return buffer;
}

} // namespace pem::mms

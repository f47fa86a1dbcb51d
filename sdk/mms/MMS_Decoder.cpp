// Octet-level decoders. Each one checks the room left before every octet it
// reads; on failure the caller's cursor is not moved.
#include "mms/MMS_Decoder.h"

#include <cstring>

#include "mms/MmsCharset.h"

namespace pem::mms {
namespace {

// Position of the first `stop` octet at or after the cursor, or nothing.
std::optional<size_t> findOctet(const Cursor& cur, uint8_t stop)
{
    if (cur.atEnd())
        return std::nullopt; // also keeps a null position away from memchr
    const void* hit = std::memchr(cur.pos, stop, cur.left());
    if (!hit)
        return std::nullopt;
    return static_cast<size_t>(static_cast<const uint8_t*>(hit) - cur.pos);
}

std::optional<std::string> copyUntil(Cursor& cur, uint8_t stop, bool skipStop, size_t* length)
{
    // The stop octet is located before anything changes, so a text without one leaves both the
    // cursor and `length` as they were. With skipStop false the cursor rests on the stop octet,
    // which the caller can then read as the next field.
    const auto at = findOctet(cur, stop);
    if (!at)
        return std::nullopt;
    std::string text(reinterpret_cast<const char*>(cur.pos), *at);
    cur.pos += *at + (skipStop ? 1 : 0);
    if (length)
        *length = *at;
    return text;
}

// A text up to its 0 after an optional quote 0x7F (not copied); length
// counts the quote and the characters, and the 0 when countNul is set.
std::optional<std::string> quotedText(Cursor& cur, size_t* length, bool countNul)
{
    const bool quoted = !cur.atEnd() && *cur.pos == 0x7F;
    // Reading goes through a probe so that a quote without a closing 0 does not move the caller's
    // cursor. For 7F 41 42 00 the text is "AB", the length 3, or 4 with countNul, and the cursor
    // moves by 4 in both cases.
    Cursor probe{cur.pos + (quoted ? 1 : 0), cur.end};
    size_t count = 0;
    auto text = copyUntil(probe, 0, true, &count);
    if (!text)
        return std::nullopt;
    cur.pos = probe.pos;
    if (length)
        *length = count + (quoted ? 1 : 0) + (countNul ? 1 : 0);
    return text;
}

} // namespace

std::optional<uint32_t> OctetsToUintvar(Cursor& cur)
{
    uint32_t value = 0;
    // Fails when the octets run out, or when the fifth still has its top bit set. 81 48 gives 1 *
    // 128 + 72 = 200 and moves the cursor by 2.
    for (size_t i = 0; i < 5 && i < cur.left(); ++i) {
        const uint8_t octet = cur.pos[i];
        value = value << 7 | (octet & 0x7F);
        if (!(octet & 0x80)) {
            cur.pos += i + 1;
            return value;
        }
    }
    return std::nullopt;
}

std::optional<uint32_t> GetLengthValue(Cursor& cur)
{
    if (cur.atEnd())
        return std::nullopt;
    const uint8_t first = *cur.pos;
    if (first < 31) {
        ++cur.pos;
        return first;
    }
    // 0 here means "no length found", with the cursor still on the octet. The callers in the
    // decoder and in the retrieve parser reject 0 as well as an empty result.
    if (first != 31)
        return 0u;
    Cursor probe{cur.pos + 1, cur.end};
    const auto value = OctetsToUintvar(probe);
    if (value)
        cur.pos = probe.pos;
    return value;
}

std::optional<uint64_t> OctetsToLongInt(Cursor& cur)
{
    if (cur.atEnd())
        return std::nullopt;
    const size_t count = *cur.pos;
    // More than 8 octets would not fit the 64-bit result. The + 1 counts the length octet itself,
    // so 02 12 34 needs three octets left and gives 0x1234.
    if (count > 8 || count + 1 > cur.left())
        return std::nullopt;
    uint64_t value = 0;
    for (size_t i = 1; i <= count; ++i)
        value = value << 8 | cur.pos[i];
    cur.pos += count + 1;
    return value;
}

std::optional<uint64_t> DecodeIntegerValue(Cursor& cur)
{
    if (cur.atEnd())
        return std::nullopt;
    // The top bit marks a value held in the octet itself: 0x85 gives 5. Below 0x80 the octet is
    // the count of a Long-integer.
    if (*cur.pos >= 0x80)
        return static_cast<uint64_t>(*cur.pos++ & 0x7F);
    return OctetsToLongInt(cur);
}

std::optional<std::string> DecodeString(Cursor& cur, size_t* length)
{
    return copyUntil(cur, 0, true, length);
}

std::optional<std::string> MyDecodeTextString(Cursor& cur, size_t* length)
{
    return quotedText(cur, length, false);
}

std::optional<std::string> MyDecodeMessageIdString(Cursor& cur, size_t* length)
{
    // No quote is dropped here, and a 0 in front of the 0x85 stays part of the text. Without a
    // 0x85 in the remaining octets the call fails.
    return copyUntil(cur, 0x85, false, length);
}

std::optional<std::string> MyDecodeTransactionIdString(Cursor& cur, size_t* length)
{
    return copyUntil(cur, 0x8D, false, length);
}

std::optional<std::string> DecodeAddressString(Cursor& cur, size_t* length)
{
    auto text = quotedText(cur, length, true);
    // Undoes the suffix of EncodeAddressString: "+123/TYPE=PLMN" becomes "+123". An address with
    // '@' keeps its slashes. `length` was set before the cut and still counts the octets consumed.
    if (text && text->find('@') == std::string::npos) {
        const size_t slash = text->find('/');
        if (slash != std::string::npos)
            text->resize(slash);
    }
    return text;
}

std::optional<std::wstring> DecodeEncodedString(Cursor& cur, size_t* length)
{
    if (cur.atEnd())
        return std::nullopt;
    const uint8_t first = *cur.pos;
    // An octet from 1 to 31 can only open a Value-length, as printable text starts at 32. A 0
    // falls through to the plain form below, where it is an empty text.
    if (first > 0 && first < 32) {
        // Value-length form: its extent comes from the length, whose Uintvar
        // may itself hold a 0 octet (a length of 128, 256, ...).
        Cursor inner = cur;
        const auto valueLength = GetLengthValue(inner);
        if (!valueLength || *valueLength == 0 || *valueLength > inner.left())
            return std::nullopt;
        const uint8_t* const valueEnd = inner.pos + *valueLength;
        const uint8_t charset = *inner.pos++;
        // The charset is accepted just as a one-octet Short-integer, so 0xEA stands for 0x6A once
        // its top bit is masked off below.
        if (charset < 0x81)
            return std::nullopt;
        if (inner.pos < valueEnd && *inner.pos == 0x7F)
            ++inner.pos;
        // The search for the 0 is confined to this value. If there is none, the text runs to the
        // value's end instead of into the next field.
        Cursor textCursor{inner.pos, valueEnd};
        const auto nul = findOctet(textCursor, 0);
        const std::string_view text(reinterpret_cast<const char*>(inner.pos),
                                    nul ? *nul : static_cast<size_t>(valueEnd - inner.pos));
        // Stays empty for a charset other than these two, and the call then fails with the cursor
        // unmoved.
        std::optional<std::wstring> wide;
        if ((charset & 0x7F) == kCharsetAscii)
            wide = LocalToUnicode(text);
        else if ((charset & 0x7F) == kCharsetUtf8)
            wide = text.empty() ? std::optional<std::wstring>(std::wstring()) : UTF8ToUnicode(text);
        if (!wide)
            return std::nullopt;
        // For 05 EA 7F 48 69 00 the length is 5, the closing 0 left out, while the cursor moves
        // over all 6 octets. It goes to the end the Value-length gives, even if the 0 came
        // earlier.
        if (length)
            *length = static_cast<size_t>(valueEnd - cur.pos) - (nul ? 1 : 0);
        cur.pos = valueEnd;
        return wide;
    }
    Cursor probe = cur;
    size_t rawLength = 0;
    if (!copyUntil(probe, 0, true, &rawLength))
        return std::nullopt;
    // The quote is left out of the converted text but stays counted: 7F 41 00 gives "A" with
    // length 2.
    const bool quoted = rawLength && first == 0x7F;
    auto wide = LocalToUnicode(std::string_view(reinterpret_cast<const char*>(cur.pos + (quoted ? 1 : 0)),
                                                rawLength - (quoted ? 1 : 0)));
    if (!wide)
        return std::nullopt;
    cur.pos = probe.pos;
    if (length)
        *length = rawLength;
    return wide;
}

} // namespace pem::mms

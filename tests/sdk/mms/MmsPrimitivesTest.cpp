// Encoders and bounded decoders of the WSP/MMS primitives.
#include "mms/MMS_Coder.h"
#include "mms/MMS_Decoder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace pem::mms;

namespace {

// Tests the encoders against fixed octets, reads encoded values back through the decoders, and
// then gives the decoders truncated input. Encoders append to an Octets buffer; decoders move a
// Cursor over a buffer they do not own and return an optional. A successful decode leaves the
// cursor on the first octet after the field, and a failed one leaves it where it started, which is
// what lets a caller go from header to header.
Octets bytes(std::initializer_list<int> list)
{
    Octets out;
    for (int v : list) out.push_back(static_cast<uint8_t>(v));
    return out;
}

// Adds no terminator; cases that need a NUL append it themselves, and those that test a missing
// one rely on its absence.
Octets text(const std::string& s) { return Octets(s.begin(), s.end()); }

Octets cat(std::initializer_list<Octets> parts)
{
    Octets out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The cursor only points into the buffer, so it needs a named Octets that outlives it; a temporary
// would leave it dangling.
Cursor over(const Octets& o) { return Cursor{o.data(), o.data() + o.size()}; }

} // namespace

// A uintvar holds seven bits per octet: 300 is 2 * 128 + 44, hence 0x82 0x2C. Lengths up to 30
// take one octet; from 31 on 0x1F comes first, so 200 becomes 0x1F 0x81 0x48. An address without @
// gets the phone suffix and returns 1, even when it is empty, while one with @ returns 0.
TEST(MmsEncoders, WriteTheWireForms)
{
    struct Case {
        const char* name;
        std::function<void(Octets&)> write;
        Octets expected;
    } cases[] = {
        {"uintvar 0", [](Octets& o) { EncodeUintvar(o, 0); }, bytes({0x00})},
        {"uintvar 127", [](Octets& o) { EncodeUintvar(o, 127); }, bytes({0x7F})},
        {"uintvar 128", [](Octets& o) { EncodeUintvar(o, 128); }, bytes({0x81, 0x00})},
        {"uintvar 300", [](Octets& o) { EncodeUintvar(o, 300); }, bytes({0x82, 0x2C})},
        {"uintvar 2^31-1", [](Octets& o) { EncodeUintvar(o, 0x7FFFFFFF); }, bytes({0x87, 0xFF, 0xFF, 0xFF, 0x7F})},
        {"value length 30", [](Octets& o) { EncodeValueLength(o, 30); }, bytes({0x1E})},
        {"value length 31", [](Octets& o) { EncodeValueLength(o, 31); }, bytes({0x1F, 0x1F})},
        {"value length 200", [](Octets& o) { EncodeValueLength(o, 200); }, bytes({0x1F, 0x81, 0x48})},
        {"long int 3600", [](Octets& o) { LongInt2Octets(o, 3600); }, bytes({0x0E, 0x10})},
        {"long int 0", [](Octets& o) { LongInt2Octets(o, 0); }, bytes({})},
        {"long integer field", [](Octets& o) { EncodeLongInteger(o, 0x12345); }, bytes({3, 0x01, 0x23, 0x45})},
        {"text string", [](Octets& o) { EncodeTextString(o, "abc"); }, bytes({0x7F, 'a', 'b', 'c', 0})},
        {"string cut at NUL", [](Octets& o) { EncodeString(o, std::string("ab\0cd", 5)); }, bytes({'a', 'b', 0})},
        {"phone address", [](Octets& o) { EXPECT_EQ(EncodeAddressString(o, "+123"), 1); },
         cat({text("+123/TYPE=PLMN"), bytes({0})})},
        {"e-mail address", [](Octets& o) { EXPECT_EQ(EncodeAddressString(o, "a@b.c"), 0); },
         cat({text("a@b.c"), bytes({0})})},
        {"empty address", [](Octets& o) { EXPECT_EQ(EncodeAddressString(o, ""), 1); },
         cat({text("/TYPE=PLMN"), bytes({0})})},
        {"address with high first octet", [](Octets& o) { EncodeAddressString(o, "\xE4x@y"); },
         cat({bytes({0x7F}), text("\xE4x@y"), bytes({0})})},
    };
    for (const auto& c : cases) {
        // A fresh buffer for each case, because the encoders append.
        Octets out;
        c.write(out);
        EXPECT_EQ(out, c.expected) << c.name;
    }
    EXPECT_EQ(GetLongIntLength(3600), 2);
    // Zero has no octets at all, matching the empty output of LongInt2Octets for 0.
    EXPECT_EQ(GetLongIntLength(0), 0);
    EXPECT_EQ(GetLongIntLength(255), 1);
    EXPECT_EQ(GetLongIntLength(256), 2);
}

TEST(MmsDecoders, ReadWhatTheEncodersWrite)
{
    // 127/128 and 16383/16384 lie on either side of the points where a uintvar grows by one octet.
    for (uint32_t v : {0u, 1u, 127u, 128u, 300u, 16383u, 16384u, 0x7FFFFFFFu}) {
        Octets o;
        EncodeUintvar(o, v);
        Cursor c = over(o);
        EXPECT_EQ(OctetsToUintvar(c), v);
        EXPECT_TRUE(c.atEnd());
        Octets l;
        EncodeValueLength(l, v);
        Cursor lc = over(l);
        EXPECT_EQ(GetLengthValue(lc), v);
        EXPECT_TRUE(lc.atEnd());
    }
    // The last value fills all eight octets, the widest integer the decoder takes.
    for (uint64_t v : {1ull, 3600ull, 0xFFFFFFFFull, 0x0102030405060708ull}) {
        Octets o;
        EncodeLongInteger(o, v);
        Cursor c = over(o);
        EXPECT_EQ(OctetsToLongInt(c), v);
        EXPECT_TRUE(c.atEnd());
    }

    const Octets address = cat({text("+4912/TYPE=PLMN"), bytes({0, 0x99})});
    Cursor a = over(address);
    size_t length = 0;
    EXPECT_EQ(DecodeAddressString(a, &length), "+4912");
    // The length counts what was consumed, not what was returned: 5 characters, the 10 of the
    // removed suffix and the NUL.
    EXPECT_EQ(length, 16u);
    EXPECT_EQ(*a.pos, 0x99);

    // A slash alone is not a suffix, so x/y@z survives whole. The 7 includes the leading quote
    // octet.
    const Octets quoted = cat({bytes({0x7F}), text("x/y@z"), bytes({0})});
    Cursor q = over(quoted);
    EXPECT_EQ(DecodeAddressString(q, &length), "x/y@z");
    EXPECT_EQ(length, 7u);

    const Octets textString = bytes({0x7F, 'h', 'i', 0});
    Cursor t = over(textString);
    EXPECT_EQ(MyDecodeTextString(t, &length), "hi");
    // Unlike the address above, this length leaves out the leading 0x7F: two characters and the
    // NUL.
    EXPECT_EQ(length, 3u);

    // This id ends at the 0x85 of the next header instead of a NUL, and that octet is left unread
    // for whoever parses the header.
    const Octets ids = cat({text("id-1"), bytes({0x85, 0x01})});
    Cursor i = over(ids);
    EXPECT_EQ(MyDecodeMessageIdString(i, &length), "id-1");
    EXPECT_EQ(*i.pos, 0x85);

    const Octets other = bytes({0x40});
    Cursor g = over(other);
    // A present 0 differs from an empty optional: the first means no length stands here, the
    // second that a length was cut off.
    EXPECT_EQ(GetLengthValue(g), 0u); // not a Value-length: 0, cursor kept
    EXPECT_EQ(g.pos, other.data());
}

// Every field that would run past the received octets fails and leaves the
// cursor where it was (as received from a centre, these are outside input).
TEST(MmsDecoders, FailFieldsThatRunPastTheInput)
{
    struct Case {
        const char* name;
        Octets input;
        // Reduces decoders with different result types to one bool, so they fit in one table.
        std::function<bool(Cursor&)> decode; // true when something was decoded
    } cases[] = {
        {"uintvar without last octet", bytes({0x81, 0x82}), [](Cursor& c) { return OctetsToUintvar(c).has_value(); }},
        {"uintvar of six octets", bytes({0x81, 0x81, 0x81, 0x81, 0x81, 0x01}),
         [](Cursor& c) { return OctetsToUintvar(c).has_value(); }},
        {"empty value length", bytes({}), [](Cursor& c) { return GetLengthValue(c).has_value(); }},
        {"quoted length cut", bytes({0x1F, 0x81}), [](Cursor& c) { return GetLengthValue(c).has_value(); }},
        {"long int short", bytes({0x04, 0x01, 0x02}), [](Cursor& c) { return OctetsToLongInt(c).has_value(); }},
        {"long int too wide", bytes({0x09, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
         [](Cursor& c) { return OctetsToLongInt(c).has_value(); }},
        {"string without NUL", text("abc"), [](Cursor& c) { return DecodeString(c).has_value(); }},
        {"text string without NUL", bytes({0x7F, 'a'}), [](Cursor& c) { return MyDecodeTextString(c).has_value(); }},
        {"message id without 0x85", text("abc"), [](Cursor& c) { return MyDecodeMessageIdString(c).has_value(); }},
        {"transaction id without 0x8D", bytes({'a', 0x85}),
         [](Cursor& c) { return MyDecodeTransactionIdString(c).has_value(); }},
        {"address without NUL", text("+49/TYPE=PLMN"), [](Cursor& c) { return DecodeAddressString(c).has_value(); }},
        {"encoded string without NUL", bytes({0x05, 0xEA, 'a', 'b'}),
         [](Cursor& c) { return DecodeEncodedString(c).has_value(); }},
        {"encoded string length past end", bytes({0x1F, 0x81, 0x00, 0xEA, 'a', 0}),
         [](Cursor& c) { return DecodeEncodedString(c).has_value(); }},
    };
    // The bounds lie close to real values: a uintvar has at most five octets and an integer eight,
    // so six and nine fail. The last case announces 128 octets, 0x81 0x00, with three left.
    for (auto& c : cases) {
        Cursor cur = over(c.input);
        EXPECT_FALSE(c.decode(cur)) << c.name;
        // Matters most where part of the field was already read, as with 0x1F followed by a cut
        // length: the cursor must return to the 0x1F.
        EXPECT_EQ(cur.pos, c.input.data()) << c.name;
    }
}

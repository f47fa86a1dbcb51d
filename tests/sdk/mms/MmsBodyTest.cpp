// Content types and multipart bodies: the wire forms, the split of received
// bodies (bounded by their length) and the round trip.
#include "MmsTestParts.h"
#include "mms/MmsBody.h"
#include "mms/MmsContentType.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace pem::mms;
using mmstest::join;
using mmstest::octets;

namespace {

using Buffer = mmstest::OwnedOctets;

// Checks the MMS content-type coder and the multipart body coder against exact octets, then
// against each other. Two helpers carry the tests: this one encodes a message into a buffer that
// owns the result, and its counterpart splits received octets into a message that frees itself.
// Content types are tested first by table lookup and by parsing each wire form. The body tests
// compare encoded octets, feed them back through the splitter, and finally give it malformed or
// shortened bodies.
Buffer encode(const MmsContent* content)
{
    Buffer b;
    b.data = fnMMS_MakeContentBodyPdu(content, &b.length);
    return b;
}

using Received = std::unique_ptr<MmsContent, void (*)(MmsContent*)>;

// The splitter's result must be released with its own free function, so that function is the
// deleter. A refused body gives an empty pointer, for which unique_ptr does not call the deleter.
Received split(const Octets& body)
{
    return Received(fnMMS_GetMediaDataFromPdu(body.data(), static_cast<int32_t>(body.size())), fnMMS_FreeMediaData);
}

} // namespace

// An unlisted name encodes to 255, which is distinct from 0, the code of the first entry. Matching
// is case-sensitive: the multipart/mixed entry is found with a capital M and not without it.
TEST(MmsContentType, WellKnownTable)
{
    EXPECT_EQ(EncodeContentType("image/bmp"), 0x21);
    EXPECT_EQ(EncodeContentType("text/x-vCalendar"), 0x06);
    EXPECT_EQ(EncodeContentType("audio/amr"), 255);
    EXPECT_EQ(EncodeContentType("*/*"), 0);
    EXPECT_EQ(EncodeContentType("Multipart/mixed"), 0x0C);
    EXPECT_EQ(EncodeContentType("multipart/mixed"), 255);
    EXPECT_EQ(EncodeContentType("application/vnd.wap.sia"), 0x34);
    EXPECT_EQ(DecodeWellKnownContentType(0x33), "application/vnd.wap.multipart.related");
    EXPECT_FALSE(DecodeWellKnownContentType(0x35).has_value());
}

TEST(MmsContentType, ReadsEachForm)
{
    struct Case {
        const char* name;
        Octets wire;
        // An empty type with a record present means the field was well formed but its code is
        // unknown, as with 0xFF.
        std::optional<std::string> type, partName;
        uint32_t charset; // 0: none
        // Octets consumed, including the length octet and any terminating zero. For the
        // charset-and-name case that is 1 + 8 = 9: type, charset token, charset value, name token,
        // three letters and a zero follow the length. With an unknown parameter the whole value
        // still counts, 5 octets, although the charset behind it is not read.
        size_t length;
    } cases[] = {
        {"short", octets({0x9E, 0x00}), "image/jpeg", std::nullopt, 0, 1},
        {"unknown short code", octets({0xFF}), std::nullopt, std::nullopt, 0, 1},
        {"text", join({octets("audio/amr"), octets({0, 0x55})}), "audio/amr", std::nullopt, 0, 10},
        {"general with charset and name", join({octets({0x08, 0x83, 0x81, 0xEA, 0x85}), octets("a.t"), octets({0})}),
         "text/plain", "a.t", 106, 9},
        {"long-integer charset", octets({0x05, 0x83, 0x81, 0x02, 0x03, 0xE8}), "text/plain", std::nullopt, 1000, 6},
        {"type and start skipped", join({octets({0x0B, 0xB3, 0x89}), octets("a/b"), octets({0, 0x8A}), octets("<s>"),
                                         octets({0})}),
         "application/vnd.wap.multipart.related", std::nullopt, 0, 12},
        {"unknown parameter ends the list", octets({0x04, 0x83, 0xF0, 0x81, 0xEA}), "text/plain", std::nullopt, 0, 5},
    };
    for (const auto& c : cases) {
        Cursor cur{c.wire.data(), c.wire.data() + c.wire.size()};
        size_t length = 0;
        const auto record = GetContentType(cur, &length);
        ASSERT_TRUE(record.has_value()) << c.name;
        EXPECT_EQ(record->type, c.type) << c.name;
        EXPECT_EQ(record->name, c.partName) << c.name;
        EXPECT_EQ(record->hasCharset, c.charset != 0) << c.name;
        EXPECT_EQ(record->charset, c.charset) << c.name;
        EXPECT_EQ(length, c.length) << c.name;
    }
    // Fields that run past the input are refused.
    for (const Octets& wire : {octets({0x08, 0x83}), octets("text/plain"), octets({0x1F, 0x81}), octets({0x03, 0x0})}) {
        // In turn: a length of 8 with one octet behind it, text with no terminating zero, a long
        // length whose continuation bit promises another octet, and a length of 3 with one octet
        // left.
        Cursor cur{wire.data(), wire.data() + wire.size()};
        EXPECT_FALSE(GetContentType(cur).has_value());
    }
}

// The part's header length 0x29 is 41: 14 octets of content type (a length of 13 plus its own
// octet), 15 of quoted Content-ID in angle brackets, and 12 of Content-Location. The 3 after it is
// the data length.
TEST(MmsBody, EncodesAMixedBody)
{
    const std::string data = "GIF";
    MmsMediaPart part = mmstest::mediaPart("image/gif", "0123456789", data);
    MmsContent content{nullptr, &part};
    const Octets name = octets("0123456789");
    EXPECT_EQ(encode(&content).octets(),
              join({octets({0x84, 0xA3, 0x01, 0x29, 0x03, 0x0D, 0x9D, 0x85}), name,
                    octets({0x00, 0xC0, 0x22, 0x3C}), name, octets({0x3E, 0x00, 0x8E}), name, octets({0x00}),
                    octets(data)}));

    // A null message still encodes, as a mixed body announcing zero parts. A null length pointer,
    // tested below, gives no body at all.
    EXPECT_EQ(encode(nullptr).octets(), octets({0x84, 0xA3, 0x00}));
    int32_t length = 0;
    EXPECT_EQ(fnMMS_MakeContentBodyPdu(&content, nullptr), nullptr);
    (void)length;
}

// With a SMIL part present the body becomes multipart/related, naming the SMIL type and the start
// part <AAAA>. The header's length 0x1B is 27: 2 + 16 + 1 for the type, then 1 + 6 + 1 for the
// start. The entry count is 2, because the SMIL document counts as a part.
TEST(MmsBody, SmilStartAndTextCharset)
{
    const std::string smilDoc = "<smil></smil>", text = "hi";
    MmsSmilPart smil{const_cast<char*>("application/smil"), reinterpret_cast<uint8_t*>(const_cast<char*>(smilDoc.data())),
                     static_cast<int32_t>(smilDoc.size())};
    MmsMediaPart part = mmstest::mediaPart("text/plain", "t.txt", text, 106);
    MmsContent content{&smil, &part};
    const Octets body = encode(&content).octets();
    const Octets header = join({octets({0x84, 0x1B, 0xB3, 0x89}), octets("application/smil"), octets({0, 0x8A}),
                                octets("<AAAA>"), octets({0, 0x02})});
    ASSERT_GE(body.size(), header.size());
    EXPECT_EQ(Octets(body.begin(), body.begin() + header.size()), header);
    const Octets textHeaders = join({octets({0x85}), octets("t.txt"), octets({0, 0x81, 0xEA, 0xC0})});
    // Searched for rather than compared at a fixed offset, since the position depends on the other
    // octets around it. 0xEA is charset 106 with the high bit set.
    EXPECT_NE(std::search(body.begin(), body.end(), textHeaders.begin(), textHeaders.end()), body.end());

    const Received back = split(body);
    ASSERT_TRUE(back);
    // The splitter returns the SMIL document apart from the list, so the list holds just the text
    // part.
    ASSERT_TRUE(back->smil);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back->smil->data), back->smil->dataLength), smilDoc);
    ASSERT_TRUE(back->parts);
    EXPECT_STREQ(back->parts->contentType, "text/plain");
    EXPECT_STREQ(back->parts->location, "t.txt");
    EXPECT_STREQ(back->parts->contentId, "t.txt");
    EXPECT_EQ(back->parts->charset, 106);
    EXPECT_EQ(back->parts->hasCharset, 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back->parts->data), back->parts->dataLength), text);
    EXPECT_EQ(back->parts->next, nullptr);
}

// Names and types of any length fit: the header value switches to the long
// Value-length form instead of overrunning a fixed room.
TEST(MmsBody, LongNamesAndTypesRoundTrip)
{
    // The sizes force the longer encodings: the 200-letter name pushes the content type past the
    // 30 octets a short length can express, and 70000 needs three octets of seven bits each. The
    // charset 2026 used below does not fit a one-octet integer, which ends at 127.
    const std::string longName(200, 'n'), longType = "application/x-" + std::string(40, 't'), data(70000, 'd'),
        png = "png";
    MmsMediaPart second = mmstest::mediaPart(longType.c_str(), "b.bin", data, 2026);
    MmsMediaPart first = mmstest::mediaPart("image/png", longName.c_str(), png);
    first.next = &second;
    MmsContent content{nullptr, &first};
    const Received back = split(encode(&content).octets());
    ASSERT_TRUE(back && back->parts && back->parts->next);
    EXPECT_EQ(back->parts->location, longName);
    EXPECT_EQ(back->parts->next->contentType, longType);
    EXPECT_EQ(back->parts->next->charset, 2026);
    EXPECT_EQ(back->parts->next->dataLength, 70000);
}

TEST(MmsBody, SplitRefusesOrStopsAtBadInput)
{
    // A wrong leading octet, a count of zero, a missing count and a null pointer each give no
    // message, not an empty one.
    EXPECT_FALSE(split(octets({0x85, 0xA3, 0x01})));
    EXPECT_FALSE(split(octets({0x84, 0xA3, 0x00})));
    EXPECT_FALSE(split(octets({0x84, 0xA3})));
    EXPECT_EQ(fnMMS_GetMediaDataFromPdu(nullptr, 3), nullptr);

    // Content-ID in angle brackets, no Content-Location: the Name becomes the location.
    const Octets named = join({octets({0x84, 0xA3, 0x01, 0x0D, 0x02, 0x06, 0x9E, 0x85}), octets("x.j"),
                               octets({0, 0xC0}), octets("<id>"), octets({0}), octets("JP")});
    const Received part = split(named);
    ASSERT_TRUE(part && part->parts);
    EXPECT_STREQ(part->parts->contentId, "id");
    EXPECT_STREQ(part->parts->location, "x.j");
    EXPECT_STREQ(part->parts->name, "x.j");

    // The second entry claims more data than the body holds: only the first is kept.
    Octets truncated = named;
    // Octet 2 is the entry count. The added entry has one header octet and claims 0x7F = 127
    // octets of data, with none following.
    truncated[2] = 0x02;
    const Octets broken = join({truncated, octets({0x01, 0x7F, 0x9E})});
    const Received kept = split(broken);
    ASSERT_TRUE(kept && kept->parts);
    EXPECT_EQ(kept->parts->next, nullptr);
}

// Septet packing at the 7/8/9 boundaries and the trailing-zero flush.
#include "codec/SeptetPacking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

// The text ends at its first zero byte, so septet 0 cannot be given this way. Character codes are
// used as septets without any alphabet mapping.
Bytes septetsOf(const char* text) {
    Bytes s;
    for (const char* p = text; *p; ++p) s.push_back(static_cast<u8>(*p));
    return s;
}

// The extra zero septet pushes out the bits the packer still holds. The argument is a copy, so the
// caller's septets keep their real count.
Bytes withFlush(Bytes septets) {
    septets.push_back(0);
    return septets;
}

// The first octet shows the packing: 0x68 keeps its seven bits and takes the low bit of 0x65 on
// top, giving 0xE8. Ten septets are 70 bits, so 9 octets.
TEST(SeptetPacking, PacksTheKnownExample) {
    EXPECT_EQ(CODE_Encode7bit(withFlush(septetsOf("hellohello"))),
              (Bytes{0xE8, 0x32, 0x9B, 0xFD, 0x46, 0x97, 0xD9, 0xEC, 0x37}));
}

// Eight septets fill exactly 7 octets, so the flush adds nothing there, while nine are 63 bits and
// need 8.
TEST(SeptetPacking, FlushGivesCeilingOctetsAtBoundaries) {
    struct Case {
        const char* text;
        size_t octets;
    };
    for (const Case& c : {Case{"", 0}, Case{"a", 1}, Case{"abcdefg", 7}, Case{"abcdefgh", 7},
                          Case{"abcdefghi", 8}, Case{"abcdefghijklmnop", 14}, Case{"abcdefghijklmnopq", 15}}) {
        const Bytes septets = septetsOf(c.text);
        const Bytes packed = CODE_Encode7bit(withFlush(septets));
        EXPECT_EQ(packed.size(), c.octets) << c.text;
        Bytes unpacked = CODE_Decode7bit(packed);
        ASSERT_GE(unpacked.size(), septets.size()) << c.text;
        // Seven octets unpack to eight septets even when seven were packed, so the real count has
        // to come from outside the packed data.
        unpacked.resize(septets.size());
        EXPECT_EQ(unpacked, septets) << c.text;
    }
}

// Seven septets are 49 bits: six octets are complete and the last bit is still pending. The eighth
// septet completes the seventh octet.
TEST(SeptetPacking, WithoutTheFlushTheLastOctetIsNotWritten) {
    EXPECT_EQ(CODE_Encode7bit(septetsOf("abcdefg")).size(), 6u);
    EXPECT_EQ(CODE_Encode7bit(septetsOf("abcdefgh")).size(), 7u);
}

TEST(SeptetPacking, SeptetsAreMaskedToSevenBits) {
    EXPECT_EQ(CODE_Encode7bit(Bytes{0xFF, 0x00, 0x00}), CODE_Encode7bit(Bytes{0x7F, 0x00, 0x00}));
}

TEST(SeptetPacking, UnpackingSevenOctetsGivesEightSeptets) {
    const Bytes packed = CODE_Encode7bit(withFlush(septetsOf("abcdefgh")));
    ASSERT_EQ(packed.size(), 7u);
    EXPECT_EQ(CODE_Decode7bit(packed), septetsOf("abcdefgh"));
    EXPECT_EQ(CODE_Decode7bit(Bytes(14, 0xFF)).size(), 16u);
    // Six octets are 48 bits, that is six septets and six spare bits, which are dropped.
    EXPECT_EQ(CODE_Decode7bit(Bytes(6, 0xFF)).size(), 6u);
    EXPECT_TRUE(CODE_Decode7bit({}).empty());
}

}  // namespace

// Fill bits after a user data header put the first septet on a septet
// boundary whatever the header's length.
TEST(SeptetPacking, UserDataAfterHeadersOfEveryLength) {
    const std::vector<u8> septets{0x41, 0x1B, 0x28, 0x7F, 0x00, 0x55, 0x2A, 0x01, 0x63};
    for (size_t headerOctets = 0; headerOctets <= 14; ++headerOctets) {
        const std::vector<u8> header(headerOctets, 0xA5);
        const auto octets = CODE_PackUserData(header, septets);
        const size_t first = CODE_HeaderSeptets(headerOctets);
        // For a 6-octet header the text starts at septet 7, and 7 + 9 septets are 112 bits, so 14
        // octets.
        EXPECT_EQ(octets.size(), (7 * (first + septets.size()) + 7) / 8) << headerOctets;
        EXPECT_TRUE(std::equal(header.begin(), header.end(), octets.begin())) << headerOctets;
        EXPECT_EQ(CODE_UnpackSeptets(octets, first, septets.size()), septets) << headerOctets;
    }
    EXPECT_EQ(CODE_HeaderSeptets(6), 7u);   // concatenation: one fill bit
    EXPECT_EQ(CODE_HeaderSeptets(4), 5u);   // one shift element: three fill bits
    EXPECT_EQ(CODE_HeaderSeptets(9), 11u);  // both: five fill bits
    // Septet 5 starts at bit 35, beyond the single octet given, so the result is empty.
    EXPECT_TRUE(CODE_UnpackSeptets(std::vector<u8>{0x41}, 5, 3).empty());
}

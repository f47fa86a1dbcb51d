/*
 * Checks IPv4 addresses as number, narrow text, wide text and bytes against one table, then the
 * refusal of null pointers and malformed text.
 */
#include "Public/CommonTools.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

struct IpCase {
    u32 address;
    const char* text;
    u8 bytes[4];
};

const IpCase kIpCases[] = {
    {0xC0A80101u, "192.168.1.1", {1, 1, 168, 192}},
    {0x00000000u, "0.0.0.0", {0, 0, 0, 0}},
    {0xFFFFFFFFu, "255.255.255.255", {255, 255, 255, 255}},
    {0x0A000102u, "10.0.1.2", {2, 1, 0, 10}},
};

TEST(CommonTools, AddressToTextAndBack) {
    for (const auto& tc : kIpCases) {
        char text[16] = {};
        ASSERT_EQ(IPToChar(tc.address, text), 1);
        EXPECT_STREQ(text, tc.text);

        wchar_t wide[16] = {};
        ASSERT_EQ(IPToWchar(tc.address, wide), 1);
        char narrow[16] = {};
        for (int i = 0; i < 16; ++i) narrow[i] = static_cast<char>(wide[i]);
        EXPECT_STREQ(narrow, tc.text);

        u8 bytes[4] = {9, 9, 9, 9};
        ASSERT_EQ(CharToIP(tc.text, bytes), 1);
        EXPECT_EQ(0, std::memcmp(bytes, tc.bytes, 4)) << tc.text;
        u32 le;
        std::memcpy(&le, bytes, 4);
        EXPECT_EQ(le, tc.address);
    }
}

TEST(CommonTools, RefusesMissingArgumentsAndMalformedText) {
    u8 bytes[4] = {7, 7, 7, 7};
    EXPECT_EQ(IPToChar(1, nullptr), 0);
    EXPECT_EQ(IPToWchar(1, nullptr), 0);
    EXPECT_EQ(CharToIP(nullptr, bytes), 0);
    EXPECT_EQ(CharToIP("1.2.3.4", nullptr), 0);
    for (const char* bad : {"", "1.2.3", "256.1.1.1", "a.b.c.d", "1..2.3", "1.2.3.4444", "-1.2.3.4"}) {
        EXPECT_EQ(CharToIP(bad, bytes), 0) << bad;
    }
    // The 7 from the start is still there, so refused text left the first byte alone.
    EXPECT_EQ(bytes[0], 7);
}

} // namespace

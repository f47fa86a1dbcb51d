// Both libraries' text conversions in one process: the MMS codec's
// UCS2toUTF8/UTF8toUCS2 (16-bit units, its own rules) and the WAP stack's
// C functions of the same names keep their own behaviour.
#include "mms/MmsCharset.h"
#include "pem/Wapcore.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(MmsWithWapcore, EachKeepsItsOwnConversions)
{
    const u16 units[] = {0x41, 0xE9, 0x4E2D};
    char wapOut[16] = {};
    ::UCS2toUTF8(units, 3, wapOut);
    EXPECT_STREQ(wapOut, "A\xC3\xA9\xE4\xB8\xAD");
    EXPECT_EQ(pem::mms::UCS2toUTF8(u"A\u00E9\u4E2D"), "A\xC3\xA9\xE4\xB8\xAD");

    u16 back[8] = {};
    const s32 count = ::UTF8toUCS2(reinterpret_cast<const u8*>(wapOut), static_cast<s32>(std::strlen(wapOut)), back);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(back[2], 0x4E2D);
    EXPECT_EQ(pem::mms::UTF8toUCS2(wapOut), u"A\u00E9\u4E2D");
}

// The bounded text copies: whole-or-nothing and cut-to-fit, always terminated.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "Public/TextCopy.h"

namespace {

TEST(TextCopy, WholeTextOrNothing)
{
    char out[5];
    std::memset(out, 'x', sizeof out);
    EXPECT_FALSE(pem::copyWhole("abcde", out, sizeof out)); // no room for the terminator
    EXPECT_EQ(std::string(out, sizeof out), "xxxxx");
    EXPECT_TRUE(pem::copyWhole("abcd", out, sizeof out));
    EXPECT_STREQ(out, "abcd");
    EXPECT_FALSE(pem::copyWhole("", out, 0));
    EXPECT_FALSE(pem::copyWhole("a", static_cast<char*>(nullptr), 8));
    wchar_t wide[3] = {L'x', L'x', L'x'};
    EXPECT_TRUE(pem::copyWhole(L"ab", wide, 3));
    EXPECT_EQ(std::wstring(wide), L"ab");
}

TEST(TextCopy, CutToFit)
{
    char out[8];
    std::memset(out, 'x', sizeof out);
    pem::copyCut(std::string(300, '7'), out, 4);
    EXPECT_STREQ(out, "777");
    EXPECT_EQ(out[4], 'x'); // nothing past the capacity
    pem::copyCut(out, "356938035643809");
    EXPECT_STREQ(out, "3569380");
    pem::copyCut("abc", out, 0); // no room at all: untouched
    EXPECT_STREQ(out, "3569380");
}

} // namespace

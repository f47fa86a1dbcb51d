// Field rewriting, restoring, list splitting and parameter texts.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "at/AtParamCheck.h"
#include "at/AtParamLine.h"
#include "at/AtParamList.h"
#include "at/AtQuoteSearch.h"
#include "at/AtRecords.h"
#include "pem/PemErrors.h"

using namespace std::string_literals;

namespace {

// Runs the rewriter on a zeroed buffer eight bytes larger than a line. The copy stops one byte
// short of the buffer, so a terminator remains whatever the input length, and the result is read
// back up to the first zero byte.
std::string rewrite(const std::string& in)
{
    char line[AT_PARA_LINE_SIZE + 8] = {};
    std::memcpy(line, in.data(), std::min(in.size(), sizeof(line) - 1));
    ATCodec_PreProc_Res_ParaLine(line);
    return line;
}

TEST(AtFieldRewriter, MasksQuotedTextAndMarksEmptyFields)
{
    struct Case { std::string in; std::string out; };
    // Commas outside quotes become blanks, so a blank inside quotes must turn into 0xFE and a tab
    // into 0xFC, or field borders would be lost. In the first case the third and fourth fields are
    // both empty and give two 0xFD marks; a leading empty field, as in ",3", gets none. Literals
    // are split after \xFE because the hex escape would swallow the following b.
    const Case cases[] = {
        {"1,\"a b\",,\"\"", "1 a\xFE" "b \xFD \xFD"},
        {"\"x\ty\",5,", "x\xFCy 5 \xFD"},
        {"0,2,\"26202\",7", "0 2 26202 7"},
        {",3", " 3"},
        {"", ""},
        {std::string(1024, 'a'), std::string(1024, 'a')}, // too long: left as it is
    };
    for (const Case& c : cases) EXPECT_EQ(rewrite(c.in), c.out) << c.in;

    // A rewrite that would reach 1024 bytes leaves the line as it was.
    std::string grows(1000, 'a');
    // Each trailing comma costs two bytes, a blank and a 0xFD mark: 1000 + 2 * 12 = 1024, which is
    // refused.
    grows += std::string(12, ',');
    EXPECT_EQ(rewrite(grows), grows);
    std::string fits(1000, 'a');
    // One comma fewer gives 1000 + 2 * 11 = 1022 bytes, which is still rewritten.
    fits += std::string(11, ',');
    EXPECT_EQ(rewrite(fits).size(), 1022u);
}

TEST(AtFieldRewriter, RestoreUndoesTheMasks)
{
    char masked[] = "a\xFE" "b\xFC" "c";
    EXPECT_EQ(ATCodec_Restore_String_Para(masked), 5);
    EXPECT_STREQ(masked, "a b\tc");
    // A lone 0xFD stands for an empty field and restores to length 0, whereas two in a row are not
    // that mark and stay as they are.
    char empty[] = "\xFD";
    EXPECT_EQ(ATCodec_Restore_String_Para(empty), 0);
    EXPECT_STREQ(empty, "");
    char kept[] = "\xFD\xFD";
    EXPECT_EQ(ATCodec_Restore_String_Para(kept), 2);
    EXPECT_EQ(ATCodec_Restore_String_Para(nullptr), 0);
}

TEST(AtBracketRewrite, GroupsBecomeItems)
{
    struct Case { const char* in; const char* out; };
    // Outer brackets go and the comma behind a closing one becomes ';', but brackets inside quotes
    // stay. Of the two commas in "),,(" just the first turns into ';'; the second remains at the
    // head of the next item. An empty group leaves an empty item.
    const Case cases[] = {
        {"(1,2),(3)", "1,2;3"},
        {"(2,\"Op (A)\",\"A\",\"1\",2),,(0-4)", "2,\"Op (A)\",\"A\",\"1\",2;,0-4"},
        {"(),(0-4)", ";0-4"},
    };
    for (const Case& c : cases) {
        char line[AT_PARA_LINE_SIZE] = {};
        std::strcpy(line, c.in);
        ATCodec_ProcRes_ParaLineEx(line);
        EXPECT_STREQ(line, c.out);
    }
    std::string longLine(1100, '(');
    std::string unlimited = longLine;
    pem::at::rewriteBrackets(unlimited);
    EXPECT_EQ(unlimited, "");
}

TEST(AtQuoteSearch, IgnoresMatchesInsideQuotes)
{
    // The semicolon at index 2 is quoted, so the match is the one at index 5. In the next check
    // the quote is never closed and hides everything up to the end.
    EXPECT_EQ(pem::at::findOutsideQuotes("\"a;b\";c", ";"), 5u);
    EXPECT_EQ(pem::at::findOutsideQuotes("\"a;b;c", ";"), pem::at::npos);
    EXPECT_EQ(pem::at::findOutsideQuotes("x", ""), pem::at::npos);
    const char* text = "\"OK\" OK";
    EXPECT_EQ(_Find_Sub_Str(text, "OK"), text + 5);
    EXPECT_EQ(ATCodec_Find_Sub_Str(text, "NO"), nullptr);
}

// The count must start at zero, because the splitters append behind whatever count they find.
std::unique_ptr<AT_PARA_LIST_T> newList()
{
    auto list = std::make_unique<AT_PARA_LIST_T>();
    std::memset(list.get(), 0, sizeof(AT_PARA_LIST_T));
    return list;
}

TEST(AtParaList, SplitsOutsideQuotesWithinItsLimits)
{
    auto list = newList();
    ASSERT_EQ(ATCodec_PreProc_Res_ParaList(list.get(), "1,\"a;b\";;2"), PEM_ERROR_SUCCESS);
    ASSERT_EQ(list->count, 3);
    EXPECT_STREQ(list->items[0], "1,\"a;b\"");
    EXPECT_STREQ(list->items[1], "");
    EXPECT_STREQ(list->items[2], "2");

    // The count goes on from where the caller left it.
    ATCodec_PreProc_Res_ParaList_Special(list.get(), "x,y,");
    // Three items were there already; x and y make five. The comma at the end adds no empty item.
    ASSERT_EQ(list->count, 5);
    EXPECT_STREQ(list->items[4], "y");

    // 100 items at most; a piece of 1024 bytes stops the split.
    auto many = newList();
    std::string text;
    for (int i = 0; i < 150; ++i) text += std::to_string(i) + ";";
    ATCodec_PreProc_Res_ParaList(many.get(), text.c_str());
    EXPECT_EQ(many->count, 100);
    EXPECT_STREQ(many->items[99], "99");

    auto big = newList();
    // The oversized piece ends the split instead of being skipped, so "c" is not stored either and
    // the count stays at 1.
    const std::string withHuge = "a;" + std::string(1024, 'b') + ";c";
    ATCodec_PreProc_Res_ParaList(big.get(), withHuge.c_str());
    EXPECT_EQ(big->count, 1);

    auto bad = newList();
    // A count beyond the list's capacity is not trusted as a start: the split begins again at 0,
    // giving 1 and not 5001.
    bad->count = 5000;
    ATCodec_PreProc_Res_ParaList(bad.get(), "z");
    EXPECT_EQ(bad->count, 1);
    EXPECT_EQ(ATCodec_PreProc_Res_ParaList(nullptr, "z"), PEM_ERROR_BK_INVALID_ARG);
}

TEST(AtParaList, IceraSplitsAtEachMarker)
{
    auto list = newList();
    // Text before the first marker is dropped, a marker inside quotes is plain text, and the blank
    // after each marker stays in the item.
    ATCodec_PreProc_Res_Icera_ParaList(list.get(), "junk*STGC: 1,\"a*STGC:\"*STGC: 2");
    ASSERT_EQ(list->count, 2);
    EXPECT_STREQ(list->items[0], " 1,\"a*STGC:\"");
    EXPECT_STREQ(list->items[1], " 2");
}

TEST(AtParaList, ItemByIndexAndCount)
{
    char item[AT_PARA_ITEM_SIZE] = {};
    EXPECT_EQ(ATCodec_FindSubStrByIndex("a,\"b,c\",d", item, 2, ","), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(item, "\"b,c\"");
    std::memset(item, 0, sizeof(item));
    // Indexes start at 1. One past the end, such as 7 of two items, yields the last item, while 0
    // and 100 are refused.
    EXPECT_EQ(ATCodec_FindSubStrByIndex("a,b", item, 7, ","), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(item, "b");
    EXPECT_EQ(ATCodec_FindSubStrByIndex("a,b", item, 100, ","), PEM_ERROR_FALSE);
    EXPECT_EQ(ATCodec_FindSubStrByIndex("a,b", item, 0, ","), PEM_ERROR_FALSE);
    // An item of 1024 bytes is refused and the output buffer is left untouched.
    const std::string huge = "a," + std::string(1024, 'x');
    std::memset(item, 0, sizeof(item));
    EXPECT_EQ(ATCodec_FindSubStrByIndex(huge.c_str(), item, 2, ","), PEM_ERROR_FALSE);
    EXPECT_STREQ(item, "");

    EXPECT_EQ(ATCodec_GetSubStrCountByToken("1,2,3", ","), 3);
    EXPECT_EQ(ATCodec_GetSubStrCountByToken("1,2,", ","), 2);
    EXPECT_EQ(ATCodec_GetSubStrCountByToken("7", ","), 1);
    EXPECT_EQ(ATCodec_GetSubStrCountByToken("", ","), 0);
    EXPECT_EQ(ATCodec_GetSubStrCountByToken(nullptr, ","), 0);
}

TEST(AtCmdParameters, FormattedTextIsCheckedBeforeItReachesALine)
{
    AT_CMD_T cmd{};
    EXPECT_EQ(ATCodec_TranslateToCmdPara(cmd.parameters, "%d,\"%s\"", 1, "+4917012345"), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(cmd.parameters, "1,\"+4917012345\"");
    // A carriage return would end the command line and let the rest run as a command of its own.
    // On refusal the parameters are also emptied, so no partial text can be sent.
    EXPECT_EQ(ATCodec_TranslateToCmdPara(cmd.parameters, "\"%s\"", "x\r\nAT+CFUN=0"), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_STREQ(cmd.parameters, "");
    EXPECT_EQ(ATCodec_TranslateToCmdPara(cmd.parameters, "%s", "\x1A"), PEM_ERROR_INVALID_PARAMETER);
    // As many characters as the field has bytes leave no room for the terminator.
    const std::string tooLong(AT_CMD_PARAM_SIZE, '1');
    EXPECT_EQ(ATCodec_TranslateToCmdPara(cmd.parameters, "%s", tooLong.c_str()), PEM_ERROR_INVALID_PARAMETER);

    EXPECT_EQ(AtParam_CheckText("internet.apn", 64), PEM_ERROR_SUCCESS);
    for (const char* bad : {"a\"b", "a\rb", "a\nb", "a\x1A", "\x1B"}) {
        EXPECT_EQ(AtParam_CheckText(bad, 64), PEM_ERROR_INVALID_PARAMETER) << bad;
    }
    EXPECT_EQ(AtParam_CheckText("abcdef", 5), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(AtParam_CheckText(nullptr, 5), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(AtParam_CheckCharset("1234", "0123456789", 8), PEM_ERROR_SUCCESS);
    EXPECT_EQ(AtParam_CheckCharset("12a4", "0123456789", 8), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(AtParam_CheckCharset("", "0123456789", 8), PEM_ERROR_INVALID_PARAMETER);
}

TEST(AtUcs2, DecodesBigEndianUnits)
{
    // Two bytes make one unit: 0x00 0x41 is A and 0x4E 0x2D is U+4E2D. The fifth byte has no
    // partner and is ignored. The output starts filled with x, so the comparison also proves that
    // a terminator was written.
    const u8 bytes[] = {0x00, 'A', 0x4E, 0x2D, 0x00};
    wchar_t wide[4] = {L'x', L'x', L'x', L'x'};
    EXPECT_EQ(ATCodec_DecodeUcs2(bytes, wide, 5), 2);
    EXPECT_EQ(std::wstring(wide), L"A\u4E2D");
    EXPECT_EQ(ATCodec_DecodeUcs2(bytes, wide, -1), -1);
    EXPECT_EQ(ATCodec_DecodeUcs2(nullptr, wide, 2), -1);
}

} // namespace

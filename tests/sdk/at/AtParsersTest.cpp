// The multi-line answer parsers, fed with answers as modems send them (run
// through the cutter, so the parsers see what executors will hand them).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AtTestSupport.h"
#include "at/AtParsers.h"
#include "pem/PemErrors.h"

using pemtest::at::answerOf;
using namespace pemtest::at::cmd;
using namespace std::string_literals;

namespace {

const std::string kPdu = "07919471060040340409D041767A5C0600004210208154310005C8329BFD06";

// Gives a parser an output of zero bytes, so a field that it never reached reads as 0 or ""
// afterwards. The failure cases below depend on this. T has to be a plain struct that may be
// cleared with memset.
template <typename T>
std::unique_ptr<T> zeroed()
{
    auto p = std::make_unique<T>();
    std::memset(p.get(), 0, sizeof(T));
    return p;
}

// Frames lines as a modem does: a leading line end, each line with its own, then a blank line and
// OK. lines({"x"}) gives "\r\nx\r\n\r\nOK\r\n".
std::string lines(const std::vector<std::string>& body)
{
    std::string out = "\r\n";
    for (const auto& l : body) out += l + "\r\n";
    return out + "\r\nOK\r\n";
}

// One answer with the return code and the fields expected from it. On failure the fields still
// count: they show how far the parser got.
struct CmgrCase {
    // Also becomes part of the test's name, where gtest accepts just letters, digits and
    // underscores, and it must be unique within the suite.
    const char* name;
    std::string answer;
    int rc;
    s32 status;
    const char* alpha;
    s32 length;
    std::string pdu;
    const char* trailer;
};

// gtest finds this by argument-dependent lookup and prints the case name instead of dumping the
// struct's bytes. It must stay in the namespace of CmgrCase.
void PrintTo(const CmgrCase& c, std::ostream* os) { *os << c.name; }

class AtCmgrTable : public ::testing::TestWithParam<CmgrCase> {};

TEST_P(AtCmgrTable, ReadsOneMessage)
{
    const CmgrCase& c = GetParam();
    auto res = answerOf(kCmgr, AT_FORM_SET, c.answer);
    ASSERT_EQ(res->kind, AT_KIND_OK);
    auto item = zeroed<AT_SMS_ITEM_T>();
    // Not an ASSERT, so the field checks below run for refused answers too.
    EXPECT_EQ(CMGR_SetATResProcess(res.get(), item.get()), c.rc);
    EXPECT_EQ(item->status, c.status);
    EXPECT_STREQ(item->alpha, c.alpha);
    EXPECT_EQ(item->length, c.length);
    EXPECT_EQ(item->pdu, c.pdu);
    EXPECT_STREQ(item->trailer, c.trailer);
}

// Fields are stored from left to right until one fails. A PDU of 600 characters fails last, so
// status, alpha and length 300 are already there; an alpha of 33 characters fails early, leaving
// length 0 and no PDU. An empty status reads as 5, not 0, which would be a valid status of its
// own. Text behind a comma on the PDU line goes to the trailer and not into the PDU.
INSTANTIATE_TEST_SUITE_P(Answers, AtCmgrTable, ::testing::Values(
    CmgrCase{"Plain", lines({"+CMGR: 1,,31", kPdu}), 0, 1, "", 31, kPdu, ""},
    CmgrCase{"AlphaWithBlank", lines({"+CMGR: 0,\"Mum Home\",31", kPdu}), 0, 0, "Mum Home", 31, kPdu, ""},
    CmgrCase{"EmptyStatus", lines({"+CMGR: ,,31", kPdu}), 0, 5, "", 31, kPdu, ""},
    CmgrCase{"TrailerAfterPdu", lines({"+CMGR: 2,,31", kPdu + ",0A1B2C3D"}), 0, 2, "", 31, kPdu, "0A1B2C3D"},
    CmgrCase{"PduTooLong", lines({"+CMGR: 3,\"x\",300", std::string(600, 'A')}), PEM_ERROR_FALSE, 3, "x", 300, "", ""},
    CmgrCase{"AlphaTooLong", lines({"+CMGR: 1,\"" + std::string(33, 'n') + "\",31", kPdu}), PEM_ERROR_FALSE, 1, "", 0,
             "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AtCcmgrParser, ReadsStatusAsText)
{
    auto res = answerOf(kCcmgr, AT_FORM_SET, lines({"+CCMGR: \"REC UNREAD\",\"\",31", kPdu}));
    auto item = zeroed<AT_CCMGR_ITEM_T>();
    EXPECT_EQ(CCMGR_SetATResProcess(res.get(), item.get()), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(item->status, "REC UNREAD");
    EXPECT_STREQ(item->alpha, "");
    EXPECT_EQ(item->length, 31);
    EXPECT_EQ(item->pdu, kPdu);

    // The status is the first field and its 15 characters do not fit, so nothing after it is read:
    // the length stays 0 although the line says 31.
    res = answerOf(kCcmgr, AT_FORM_SET, lines({"+CCMGR: \"STATUS TOO LONG\",\"\",31", kPdu}));
    item = zeroed<AT_CCMGR_ITEM_T>();
    EXPECT_EQ(CCMGR_SetATResProcess(res.get(), item.get()), PEM_ERROR_FALSE);
    EXPECT_STREQ(item->status, "");
    EXPECT_EQ(item->length, 0);
}

TEST(AtCmglParser, ReadsEveryMessageUpTo80)
{
    // Each message takes two lines, header and PDU. The second one shows that the trailer is split
    // off per message and not just for a single read.
    auto res = answerOf(kCmgl, AT_FORM_SET,
                        lines({"+CMGL: 1,0,,31", kPdu, "+CMGL: 4,1,\"Bob\",31", kPdu + ",0A1B2C3D"}));
    auto list = zeroed<AT_SMS_LIST_T>();
    EXPECT_EQ(CMGL_SetATResProcess(res.get(), list.get()), PEM_ERROR_SUCCESS);
    ASSERT_EQ(list->count, 2);
    EXPECT_EQ(list->items[0].index, 1);
    EXPECT_EQ(list->items[0].status, 0);
    EXPECT_EQ(list->items[0].pdu, kPdu);
    EXPECT_EQ(list->items[1].index, 4);
    EXPECT_STREQ(list->items[1].alpha, "Bob");
    EXPECT_STREQ(list->items[1].trailer, "0A1B2C3D");
    EXPECT_EQ(list->items[1].pdu, kPdu);

    std::vector<std::string> many;
    // One message more than the list can hold: number 81 is dropped and the item at position 79 is
    // the message with index 80.
    for (int i = 1; i <= 81; ++i) {
        many.push_back("+CMGL: " + std::to_string(i) + ",1,,31");
        many.push_back(kPdu);
    }
    res = answerOf(kCmgl, AT_FORM_SET, lines(many));
    list = zeroed<AT_SMS_LIST_T>();
    CMGL_SetATResProcess(res.get(), list.get());
    EXPECT_EQ(list->count, 80);
    EXPECT_EQ(list->items[79].index, 80);

    // An OK without a body means no messages stored, which is a success with an empty list.
    res = answerOf(kCmgl, AT_FORM_SET, "\r\nOK\r\n");
    list = zeroed<AT_SMS_LIST_T>();
    EXPECT_EQ(CMGL_SetATResProcess(res.get(), list.get()), PEM_ERROR_SUCCESS);
    EXPECT_EQ(list->count, 0);
}

TEST(AtHcmglParser, ReadsIndexAndStatus)
{
    // These entries are header lines alone, with no PDU line between them, so each line is one
    // item.
    auto res = answerOf(kHcmgl, AT_FORM_SET, lines({"^HCMGL: 1,0", "^HCMGL: 4,1"}));
    auto list = zeroed<AT_HCMGL_LIST_T>();
    HCMGL_SetATResProcess(res.get(), list.get());
    ASSERT_EQ(list->count, 2);
    EXPECT_EQ(list->items[1].index, 4);
    EXPECT_EQ(list->items[1].status, 1);
}

TEST(AtCpbrParser, StandardEntriesTakeTheRestOfTheLineAsName)
{
    auto res = answerOf(kCpbr, AT_FORM_SET,
                        lines({"+CPBR: 1,\"+4917012345\",145,\"Anna Maria\"", "+CPBR: 2,\"\",129,\"\"",
                               "+CPBR: 3,\"030123\",129,\"" + std::string(140, 'z') + "\""}));
    auto list = zeroed<AT_PB_LIST_T>();
    // The last argument selects the layout: 0 for the standard one, 1 for the Icera one. The two
    // differ in how long a number may be.
    EXPECT_EQ(CPBR_SetATResProcessFor(res.get(), list.get(), 0), PEM_ERROR_SUCCESS);
    ASSERT_EQ(list->count, 3);
    EXPECT_EQ(list->items[0].index, 1);
    EXPECT_STREQ(list->items[0].number, "+4917012345");
    EXPECT_EQ(list->items[0].type, 145);
    EXPECT_STREQ(list->items[0].name, "Anna Maria");
    EXPECT_STREQ(list->items[1].number, "");
    EXPECT_STREQ(list->items[1].name, "");
    EXPECT_EQ(std::strlen(list->items[2].name), 127u); // cut to its field

    // An overlong number is refused, while an overlong name, as above, is cut: a shortened name is
    // still usable, a shortened number would be a different one. The index was stored before the
    // failure, and the name behind the number is not read.
    res = answerOf(kCpbr, AT_FORM_SET, lines({"+CPBR: 9,\"" + std::string(41, '1') + "\",129,\"Too long\""}));
    list = zeroed<AT_PB_LIST_T>();
    EXPECT_EQ(CPBR_SetATResProcessFor(res.get(), list.get(), 0), PEM_ERROR_FALSE);
    EXPECT_EQ(list->items[0].index, 9);
    EXPECT_STREQ(list->items[0].number, "");
    EXPECT_STREQ(list->items[0].name, "");
}

TEST(AtCpbrParser, IceraEntriesReadFourFields)
{
    // Sixty digits are accepted here, whereas the standard layout already refuses 41.
    auto res = answerOf(kCpbr, AT_FORM_SET, lines({"+CPBR: 7,\"" + std::string(60, '5') + "\",129,\"Bob B\""}));
    auto list = zeroed<AT_PB_LIST_T>();
    EXPECT_EQ(CPBR_SetATResProcessFor(res.get(), list.get(), 1), PEM_ERROR_SUCCESS);
    EXPECT_EQ(std::strlen(list->items[0].number), 60u);
    EXPECT_STREQ(list->items[0].name, "Bob B");
}

TEST(AtPhonebookParsers, FindExtendedAndCdmaEntries)
{
    // The gathered form of a +CPBF answer.
    auto res = zeroed<AT_RES_T>();
    // Written straight into the result, without the cutter: entries are joined by ';' and the
    // "+CPBF: " names are gone, which is the form this parser expects.
    std::strcpy(res->text, "5,\"112\",129,\"SOS Call\";6,\"110\",129,\"Police\"");
    auto list = zeroed<AT_PB_LIST_T>();
    CPBF_SetATResProcess(res.get(), list.get());
    ASSERT_EQ(list->count, 2);
    EXPECT_STREQ(list->items[0].name, "SOS Call");
    EXPECT_STREQ(list->items[1].number, "110");

    res = answerOf(kZcpbr, AT_FORM_SET,
                   lines({"+ZCPBR: 1,\"123\",\"Anna\",\"456\",\"789\",\"a@b.example\",\"Second Name\""}));
    list = zeroed<AT_PB_LIST_T>();
    EXPECT_EQ(ZCPBR_SetATResProcess(res.get(), list.get()), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(list->items[0].number, "123");
    EXPECT_STREQ(list->items[0].name, "Anna");
    EXPECT_STREQ(list->items[0].text2, "456");
    EXPECT_STREQ(list->items[0].text3, "789");
    EXPECT_STREQ(list->items[0].text4, "a@b.example");
    EXPECT_STREQ(list->items[0].text5, "Second Name");

    // The last text, 130 characters long, is refused and not cut, unlike the name of a standard
    // entry. Fields stored before it, such as the name, remain.
    res = answerOf(kZcpbr, AT_FORM_SET,
                   lines({"+ZCPBR: 2,\"1\",\"A\",\"\",\"\",\"\",\"" + std::string(130, 'q') + "\""}));
    list = zeroed<AT_PB_LIST_T>();
    EXPECT_EQ(ZCPBR_SetATResProcess(res.get(), list.get()), PEM_ERROR_FALSE);
    EXPECT_STREQ(list->items[0].text5, "");
    EXPECT_STREQ(list->items[0].name, "A");

    // This layout has one more field behind the name, the coding, so the name cannot simply take
    // the rest of the line.
    res = answerOf(kCdmaCpbr, AT_FORM_SET, lines({"^CPBR: 3,\"13800138000\",129,\"Li Lei\",1"}));
    list = zeroed<AT_PB_LIST_T>();
    CDMA_CPBR_SetATResProcess(res.get(), list.get());
    EXPECT_STREQ(list->items[0].name, "Li Lei");
    EXPECT_EQ(list->items[0].coding, 1);
}

TEST(AtCopsParser, ReadsTheOperatorScan)
{
    auto res = answerOf(kCops, AT_FORM_TEST,
                        lines({"+COPS: (2,\"Vodafone DE\",\"Vodafone\",\"26202\",7),(1,\"Telekom.de\",\"TDG\",\"26201\",2),"
                               "(3,\"O2 (DE)\",\"o2 - de\",\"26203\",0),,(0,1,2,3,4),(0,1,2)"}));
    auto list = zeroed<AT_COPS_LIST_T>();
    EXPECT_EQ(COPS_TestATResProcess(res.get(), list.get()), PEM_ERROR_SUCCESS);
    // Each bracket group becomes an item, so the three operators are followed by the two lists of
    // supported modes and formats. A caller has to tell them apart by their empty fields. "O2
    // (DE)" keeps its brackets because they are quoted.
    ASSERT_EQ(list->count, 5);
    EXPECT_EQ(list->items[0].status, 2);
    EXPECT_STREQ(list->items[0].longName, "Vodafone DE");
    EXPECT_STREQ(list->items[0].shortName, "Vodafone");
    EXPECT_STREQ(list->items[0].numeric, "26202");
    EXPECT_EQ(list->items[0].act, 7);
    EXPECT_STREQ(list->items[2].longName, "O2 (DE)");
    EXPECT_STREQ(list->items[2].shortName, "o2 - de");
    EXPECT_EQ(list->items[3].status, 0); // the mode and format lists
    EXPECT_EQ(list->items[4].status, 0);

    // The short name of 21 characters is refused, and the rest of that group with it, so its
    // numeric code stays empty. The next group is still read; the failure shows in the return
    // code.
    res = answerOf(kCops, AT_FORM_TEST,
                   lines({"+COPS: (2,\"Long\",\"A short name too long\",\"26202\",7),(1,\"B\",\"B\",\"26201\",2)"}));
    list = zeroed<AT_COPS_LIST_T>();
    EXPECT_EQ(COPS_TestATResProcess(res.get(), list.get()), PEM_ERROR_FALSE);
    ASSERT_EQ(list->count, 2);
    EXPECT_STREQ(list->items[0].longName, "Long");
    EXPECT_STREQ(list->items[0].shortName, "");
    EXPECT_STREQ(list->items[0].numeric, "");
    EXPECT_STREQ(list->items[1].numeric, "26201");
}

// The operator scan as real modems send it; only operators are listed.
TEST(AtCopsParser, OperatorScanInTheShapesModemsSend)
{
    struct Case {
        const char* name;
        std::string body;
        // Expected numeric codes in order. Groups without one, such as the mode and format lists,
        // must not appear.
        std::vector<std::string> numerics;
    };
    // The long name of b holds brackets and a comma inside its quotes, so a reader that splits
    // without regard to quotes would break it apart.
    const std::string a = "(2,\"PEM Net\",\"PEM\",\"26201\",7)", b = "(1,\"Other (DE), fast\",\"OTH\",\"26202\",2)";
    const Case cases[] = {
        {"one line with the trailing lists", lines({"+COPS: " + a + "," + b + ",,(0,1,2,3,4),(0,1,2)"}),
         {"26201", "26202"}},
        {"a line per operator, each named", lines({"+COPS: " + a, "+COPS: " + b, "+COPS: ,(0-4),(0-2)"}),
         {"26201", "26202"}},
        {"continuation lines without the name", lines({"+COPS: " + a + ",", b + ",,(0-4),(0-2)"}),
         {"26201", "26202"}},
        {"no name at all", lines({a + "," + b}), {"26201", "26202"}},
        {"stray brackets", lines({"+COPS: (" + a + ")," + b + "))"}), {"26201", "26202"}},
        {"unquoted code, no access technology", lines({"+COPS: (3,\"Lost\",\"L\",46009),(0,1,2)"}), {"46009"}},
        {"only the lists", lines({"+COPS: ,,(0-4),(0-2)"}), {}},
        {"access technology behind a stray bracket",
         lines({"+COPS: (2,\"PEM Net\",\"PEM\",\"26201\"),7)," + b + ",,(0-4),(0-2)"}), {"26201", "26202"}},
        {"numeric code of more than six digits", lines({"+COPS: (1,\"Long Code\",\"LC\",\"3101500\",7)"}),
         {"3101500"}},
    };
    for (const Case& c : cases) {
        auto res = answerOf(kCops, AT_FORM_TEST, c.body);
        ASSERT_TRUE(res) << c.name;
        auto list = zeroed<AT_COPS_LIST_T>();
        // Unlike COPS_TestATResProcess, this takes the text with its length and lists operators
        // alone, so the trailing lists add nothing to the count.
        EXPECT_EQ(COPS_ReadOperatorScan(res->text, res->length, list.get()), PEM_ERROR_SUCCESS) << c.name;
        std::vector<std::string> numerics;
        for (int i = 0; i < list->count; ++i) numerics.emplace_back(list->items[i].numeric);
        EXPECT_EQ(numerics, c.numerics) << c.name;
        // Each case with two codes is built from a and b, so the same values hold for all of them.
        // The access technology 7 is also expected where a stray bracket stands before it.
        if (numerics.size() == 2) {
            EXPECT_EQ(list->items[0].status, 2) << c.name;
            EXPECT_STREQ(list->items[0].longName, "PEM Net") << c.name;
            EXPECT_EQ(list->items[0].act, 7) << c.name;
            EXPECT_STREQ(list->items[1].longName, "Other (DE), fast") << c.name;
        }
    }
    // A short name longer than its field is cut, never in a character.
    auto list = zeroed<AT_COPS_LIST_T>();
    // The short name is 18 letters and two characters of two bytes each. The first of these would
    // take bytes 19 and 20; as it does not fit whole, both its bytes go and 18 remain.
    const std::string longName = "(1,\"X\",\"" + std::string(18, 'a') + "\xC3\xA9\xC3\xA9\",\"26203\",2)";
    COPS_ReadOperatorScan(longName.data(), static_cast<u32>(longName.size()), list.get());
    ASSERT_EQ(list->count, 1);
    EXPECT_EQ(std::string(list->items[0].shortName), std::string(18, 'a'));
}

// A modem that answers the scan with every text as UCS-2 hex although the
// character set is IRA: the rows are decoded; names that merely look like
// hex stay as sent when the code is plain.
TEST(AtCopsParser, OperatorScanInUcs2HexIsDecoded)
{
    // The numeric code decides for its row. In the first, 0032 0036 0032 0030 0031 decodes to
    // 26201, so the names are decoded as well and stored as UTF-8. In the second the code is plain
    // digits, so CAFE and BEEF stay text. The body goes in uncut, with its name and OK line, and
    // these yield no items.
    const std::string body = lines({"+COPS: (2,\"00500045004D00208D858FDC\",\"00500045004D\",\"00320036003200300031\",7),"
                                     "(1,\"CAFE\",\"BEEF\",\"26202\",2),,(0-4),(0-2)"});
    auto list = zeroed<AT_COPS_LIST_T>();
    EXPECT_EQ(COPS_ReadOperatorScan(body.data(), static_cast<u32>(body.size()), list.get()), PEM_ERROR_SUCCESS);
    ASSERT_EQ(list->count, 2);
    EXPECT_STREQ(list->items[0].longName, "PEM \xE8\xB6\x85\xE8\xBF\x9C");
    EXPECT_STREQ(list->items[0].shortName, "PEM");
    EXPECT_STREQ(list->items[0].numeric, "26201");
    EXPECT_EQ(list->items[0].act, 7);
    EXPECT_STREQ(list->items[1].longName, "CAFE");
    EXPECT_STREQ(list->items[1].shortName, "BEEF");
    EXPECT_STREQ(list->items[1].numeric, "26202");
}

TEST(AtCopsParser, LongScansAreNotCutAt1024Characters)
{
    // Thirty groups of 39 or 40 characters come to 1190, past the 1024 where other lines are
    // limited. The two lists at the end bring the count to 32, and the item at position 29 carries
    // 262 followed by 10 + 29.
    std::string groups;
    for (int i = 0; i < 30; ++i) groups += "(1,\"Operator Number " + std::to_string(i) + "\",\"Op\",\"262" +
                                           std::to_string(10 + i) + "\",2),";
    auto res = answerOf(kCops, AT_FORM_TEST, lines({"+COPS: " + groups + ",(0,1,2,3,4),(0,1,2)"}));
    auto list = zeroed<AT_COPS_LIST_T>();
    COPS_TestATResProcess(res.get(), list.get());
    ASSERT_EQ(list->count, 32);
    EXPECT_STREQ(list->items[29].numeric, "26239");
}

struct CmgdCase {
    const char* name;
    const char* line;
    int icera;
    std::vector<s32> indexes;
};

void PrintTo(const CmgdCase& c, std::ostream* os) { *os << c.name; }

class AtCmgdTable : public ::testing::TestWithParam<CmgdCase> {};

TEST_P(AtCmgdTable, ListsTheIndexesInUse)
{
    const CmgdCase& c = GetParam();
    auto res = answerOf(kCmgd, AT_FORM_TEST, lines({c.line}));
    auto list = zeroed<AT_CMGD_LIST_T>();
    // The last argument picks the Icera reading of the same line. Both are expected to return
    // success even when no index is found.
    EXPECT_EQ(CMGD_TestATResProcessFor(res.get(), list.get(), c.icera), PEM_ERROR_SUCCESS);
    // The bounds are asserted before the count is used as a pointer offset, since a wrong count
    // would read beyond the array.
    ASSERT_GE(list->count, 0);
    ASSERT_LE(list->count, AT_CMGD_LIST_MAX);
    EXPECT_EQ(std::vector<s32>(list->indexes, list->indexes + list->count), c.indexes);
}

// Both ends are included: range(1, 3) gives 1, 2, 3.
std::vector<s32> range(s32 first, s32 last)
{
    std::vector<s32> v;
    for (s32 i = first; i <= last; ++i) v.push_back(i);
    return v;
}

// The first bracket group names the indexes, and it counts only if the flag list follows, so
// "(1,2)" alone gives none. Ranges are expanded, "(1-3,7)" to 1, 2, 3, 7, and cut at 80 entries.
// IceraHuge ends at the largest 32-bit value: expansion has to stop at the list's limit and not
// run up to the end of the range.
INSTANTIATE_TEST_SUITE_P(Answers, AtCmgdTable, ::testing::Values(
    CmgdCase{"List", "+CMGD: (1,2,3,5),(0-4)", 0, {1, 2, 3, 5}},
    CmgdCase{"Range", "+CMGD: (1-20),(0-4)", 0, range(1, 20)},
    CmgdCase{"Mixed", "+CMGD: (1-3,7),(0-4)", 0, {1, 2, 3, 7}},
    CmgdCase{"Empty", "+CMGD: (),(0-4)", 0, {}},
    CmgdCase{"NoFlagList", "+CMGD: (1,2)", 0, {}},
    CmgdCase{"MoreThan80", "+CMGD: (1-200),(0-4)", 0, range(1, 80)},
    CmgdCase{"NegativeIgnored", "+CMGD: (-5,2),(0-4)", 0, {2}},
    CmgdCase{"IceraRange", "+CMGD: (1-20),(0-4)", 1, range(1, 20)},
    CmgdCase{"IceraFromZero", "+CMGD: (0-9),(0-4)", 1, range(0, 9)},
    CmgdCase{"IceraHuge", "+CMGD: (1-2147483647),(0-4)", 1, range(1, 80)}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds a message whose header states the format and the body's length in bytes. The body is
// closed by 0x00 0x1A; the s suffix is needed there, as a plain literal would end at the zero
// byte. Bodies are passed as std::string for the same reason.
std::string hcmgrAnswer(const std::string& year, int format, const std::string& body)
{
    return "\r\n^HCMGR: 13800138000," + year + ",05,01,12,30,00,0," + std::to_string(format) + "," +
           std::to_string(body.size()) + ",0,0,0,1\r\n" + body + "\x00\x1A\r\n\r\nOK\r\n"s;
}

TEST(AtHcmgrParser, DecodesTheBodyWhicheverWayItArrived)
{
    struct Case { std::string year; int format; std::string body; int rc; std::wstring msg; };
    const Case cases[] = {
        {"2024", 6, "\x00H\x00i\x4E\x2D"s, 0, L"Hi\u4E2D"},     // rewritten to UTF-8 on receipt
        {"2024", 6, "\x4E\x2D\x65\x87"s, 0, L"\u4E2D\u6587"},   // no zero byte: still UCS-2
        {"2024", 1, "Hello you", 0, L"Hello you"},
        {"20245", 1, "Hello", PEM_ERROR_FALSE, L""},             // year does not fit its field
    };
    // The caller number precedes the year, so it is expected even in the refused case. The message
    // comes after it and stays empty there, which is why year, format and status are compared only
    // on success.
    for (const Case& c : cases) {
        auto res = answerOf(kHcmgr, AT_FORM_SET, hcmgrAnswer(c.year, c.format, c.body));
        ASSERT_EQ(res->kind, AT_KIND_OK);
        auto item = zeroed<_KV_CDMA_SMS_ITEM_T>();
        EXPECT_EQ(HCMGR_SetATResProcess(res.get(), item.get()), c.rc) << c.body;
        EXPECT_EQ(std::wstring(item->strMsg), c.msg);
        EXPECT_STREQ(item->strCallerID, "13800138000");
        if (c.rc == 0) {
            EXPECT_STREQ(item->strYear, "2024");
            EXPECT_EQ(item->dFormat, c.format);
            EXPECT_EQ(item->dStat, 1);
        }
    }
}

// A missing result and a missing output are both refused with the same code before anything is
// read or written.
TEST(AtParsers, RefuseNullArguments)
{
    AT_RES_T* none = nullptr;
    auto res = std::make_unique<AT_RES_T>();
    EXPECT_EQ(CMGR_SetATResProcess(none, nullptr), PEM_ERROR_BK_INVALID_ARG);
    EXPECT_EQ(CMGL_SetATResProcess(res.get(), nullptr), PEM_ERROR_BK_INVALID_ARG);
    EXPECT_EQ(CPBR_SetATResProcessFor(res.get(), nullptr, 0), PEM_ERROR_BK_INVALID_ARG);
    EXPECT_EQ(COPS_TestATResProcess(none, nullptr), PEM_ERROR_BK_INVALID_ARG);
    EXPECT_EQ(CMGD_TestATResProcessFor(none, nullptr, 0), PEM_ERROR_BK_INVALID_ARG);
    EXPECT_EQ(HCMGR_SetATResProcess(res.get(), nullptr), PEM_ERROR_BK_INVALID_ARG);
}

} // namespace

// The phonebook executors against the simulated modem: the exact command
// lines, the entries read back and the modem's refusals.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ExecSimFixture.h"
#include "at/exec/Standard_PB_AtWrapper.h"
#include "at/exec/Standard_Setting_AtWrapper.h"

namespace {

using Commands = std::vector<std::string>;
using modemsim::ModemState;

class PhonebookExec : public pemtest::exec::ExecSimTest {
protected:
    // Entries are index:number:name, parted by semicolons. Locations 1, 2 and 7 of 250 are taken,
    // so 3 is the first free one; the tests below count on this and on the lengths 20 and 14.
    std::string profileText() const override
    {
        return "[phonebook]\nsim_size = 250\nnumber_length = 20\ntext_length = 14\n"
               "sim_entries = 1:+4930123456:Anna Maria;2:112:SOS;7:0301234:Bob\n";
    }

    // Builds a zeroed record and fills in four fields. The checks under test read the texts as
    // they stand here, so bad characters are passed through.
    static AT_CPBW_PARA_T entry(s32 index, const char* number, s32 type, const char* text)
    {
        AT_CPBW_PARA_T e{};
        e.index = index;
        std::strcpy(e.number, number);
        e.type = type;
        std::strcpy(e.text, text);
        return e;
    }

    std::unique_ptr<AT_PB_LIST_T> read(s32 first, s32 last)
    {
        auto list = std::make_unique<AT_PB_LIST_T>();
        // EXPECT rather than ASSERT, since GoogleTest's fatal assertions need a function that
        // returns void. After a failure the caller still gets a list and checks its count.
        EXPECT_EQ(CPBR_Set(first, last, list.get()), PEM_ERROR_SUCCESS);
        return list;
    }
};

TEST_F(PhonebookExec, StorageRangeAndEntries)
{
    s32 used = -1, total = -1;
    ASSERT_EQ(CPBS_Set(AT_PB_STORAGE_SIM), PEM_ERROR_SUCCESS);
    ASSERT_EQ(CPBS_Read(&used, &total), PEM_ERROR_SUCCESS);
    EXPECT_EQ(used, 3);
    EXPECT_EQ(total, 250);

    s32 values[AT_CPBR_TEST_COUNT] = {};
    ASSERT_EQ(CPBR_Test(values), PEM_ERROR_SUCCESS);
    // The values come in the order first index, last index, number length, name length, here as
    // the profile sets them.
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[1], 250);
    EXPECT_EQ(values[2], 20);
    EXPECT_EQ(values[3], 14);

    // Empty locations are left out of the answer, so a position in the list is not a location:
    // items[2] holds location 7.
    auto list = read(1, 11);
    ASSERT_EQ(list->count, 3);
    EXPECT_EQ(list->items[0].index, 1);
    EXPECT_STREQ(list->items[0].number, "+4930123456");
    // The profile gives no type. 145 marks an international number and follows from the leading
    // plus sign.
    EXPECT_EQ(list->items[0].type, 145);
    EXPECT_STREQ(list->items[0].name, "Anna Maria");
    EXPECT_EQ(list->items[2].index, 7);
    EXPECT_STREQ(list->items[2].name, "Bob");

    ASSERT_EQ(CPBS_Set(1), PEM_ERROR_SUCCESS);
    EXPECT_EQ(commands(), (Commands{"AT+CPBS=\"SM\"", "AT+CPBS?", "AT+CPBR=?", "AT+CPBR=1,11", "AT+CPBS=\"ME\""}));
}

TEST_F(PhonebookExec, WriteLinesByIndexAndDelete)
{
    struct Case {
        AT_CPBW_PARA_T entry;
        int result;
        std::string line; // empty: nothing sent
    };
    // The cases share one phonebook, so their order counts. Location 5 is written first and
    // deleted by the third case, where number and text are both empty. Index 0 leaves the index
    // out and drops the type 129 as well. A negative index with nothing to write gives the plain
    // failure, while a quote, a semicolon in the number or a carriage return gives the parameter
    // error; none of these four kinds sends a line.
    const Case cases[] = {
        {entry(5, "123", 129, "Name"), PEM_ERROR_SUCCESS, "AT+CPBW=5,\"123\",129,\"Name\""},
        {entry(0, "456", 129, "Free"), PEM_ERROR_SUCCESS, "AT+CPBW=,\"456\",,\"Free\""},
        {entry(5, "", 129, ""), PEM_ERROR_SUCCESS, "AT+CPBW=5"},
        {entry(-1, "", 129, ""), PEM_ERROR_FALSE, ""},
        {entry(5, "12\"3", 129, "Name"), PEM_ERROR_INVALID_PARAMETER, ""},
        {entry(5, "123;H", 129, "Name"), PEM_ERROR_INVALID_PARAMETER, ""},
        {entry(5, "123", 129, "Na\"me"), PEM_ERROR_INVALID_PARAMETER, ""},
        {entry(5, "123", 129, "Na\rme"), PEM_ERROR_INVALID_PARAMETER, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Leaves just this case's line in the transcript, so an empty command list proves that a
        // refused entry sent nothing.
        sim->clearTranscript();
        EXPECT_EQ(CPBW_Set(&c.entry), c.result);
        EXPECT_EQ(commands(), c.line.empty() ? Commands{} : Commands{c.line});
    }
    // The empty index took the first free location, 3.
    auto list = read(3, 3);
    ASSERT_EQ(list->count, 1);
    EXPECT_STREQ(list->items[0].name, "Free");
    // A null record is refused with the same code as a bad text.
    EXPECT_EQ(CPBW_Set(nullptr), PEM_ERROR_INVALID_PARAMETER);
}

TEST_F(PhonebookExec, ModemRefusalsAreFailures)
{
    // Number and name beyond the book's lengths, an index outside the range.
    auto longNumber = entry(9, "123456789012345678901", 129, "A");
    // 15 letters against a text_length of 14; the number above has 21 digits against 20, and the
    // index below is 251 in a book of 250. The executor lets these through, and the refusal comes
    // back as the plain failure.
    auto longName = entry(9, "1", 129, "ABCDEFGHIJKLMNO");
    auto outside = entry(251, "1", 129, "A");
    EXPECT_EQ(CPBW_Set(&longNumber), PEM_ERROR_FALSE);
    EXPECT_EQ(CPBW_Set(&longName), PEM_ERROR_FALSE);
    EXPECT_EQ(CPBW_Set(&outside), PEM_ERROR_FALSE);
    auto list = std::make_unique<AT_PB_LIST_T>();
    // Location 0 lies below the first one, so the whole range is refused, although 1 and 2 are in
    // use. The list keeps its count of 0.
    EXPECT_EQ(CPBR_Set(0, 3, list.get()), PEM_ERROR_FALSE);
    EXPECT_EQ(list->count, 0);
}

// +CPBF has a command-table row of its own, so its lines are gathered.
TEST_F(PhonebookExec, FindGathersEveryMatch)
{
    // A second name beginning with "Ann" beside location 1. The lower-case search text "ann" has
    // to find both, so the match ignores case.
    sim->withState([](ModemState& s) {
        s.phonebook.sim.entries[9] = {"555", 129, modemsim::alpha::encode(u"Annette")};
    });
    AT_CPBF_PARA_T text{};
    std::strcpy(text.text, "ann");
    auto list = std::make_unique<AT_PB_LIST_T>();
    ASSERT_EQ(CPBF_Set(text, list.get()), PEM_ERROR_SUCCESS);
    EXPECT_EQ(commands(), Commands{"AT+CPBF=\"ann\""});
    ASSERT_EQ(list->count, 2);
    EXPECT_EQ(list->items[0].index, 1);
    EXPECT_STREQ(list->items[0].name, "Anna Maria");
    EXPECT_EQ(list->items[1].index, 9);
    EXPECT_STREQ(list->items[1].number, "555");

    std::strcpy(text.text, "Zed");
    // No match is a failure and not a success with an empty list.
    EXPECT_EQ(CPBF_Set(text, list.get()), PEM_ERROR_FALSE);
    std::strcpy(text.text, "a\"b");
    // The quote would end the quoted search text early, so it is refused as a parameter, unlike
    // the search without a match.
    EXPECT_EQ(CPBF_Set(text, list.get()), PEM_ERROR_INVALID_PARAMETER);
}

// Names in the SIM's UCS-2 forms come out as UCS-2 hex under AT+CSCS="UCS2".
TEST_F(PhonebookExec, SimAlphaFormsReadAsUcs2)
{
    sim->withState([](ModemState& s) {
        using modemsim::alpha::encodeAs;
        // Drops the profile's entries, so the count of 4 further down comes from these names
        // alone.
        s.phonebook.sim.entries = {};
        // The second argument picks the stored form: 0 for the default alphabet, the others for
        // the UCS-2 forms that begin with that byte.
        s.phonebook.sim.entries[1] = {"1", 129, encodeAs(u"J\u00f6rg", 0)};
        s.phonebook.sim.entries[2] = {"2", 129, encodeAs(u"\u4e2d\u6587", 0x80)};
        s.phonebook.sim.entries[3] = {"3", 129, encodeAs(u"\u0418\u0432\u0430\u043d", 0x81)};
        s.phonebook.sim.entries[4] = {"4", 129, encodeAs(u"A\u0101", 0x82)};
    });
    AT_CHARSET_PARA_T ucs2{};
    std::strcpy(ucs2.name, "UCS2");
    ASSERT_EQ(CSCS_Set(ucs2), PEM_ERROR_SUCCESS);
    auto list = read(1, 11);
    ASSERT_EQ(list->count, 4);
    // Four hex digits for one character: J is 004A, the o with diaeresis 00F6, r 0072 and g 0067.
    EXPECT_STREQ(list->items[0].name, "004A00F600720067");
    EXPECT_STREQ(list->items[1].name, "4E2D6587");
    EXPECT_STREQ(list->items[2].name, "041804320430043D");
    EXPECT_STREQ(list->items[3].name, "00410101");

    // A name written in UCS-2 is stored in the smallest form that holds it.
    auto cyrillic = entry(20, "99", 129, "041F0435044204400020004B");
    // Four Cyrillic letters, a space and a K. The letters share one block of 128 characters and
    // the rest is ASCII, so form 0x81 needs 3 bytes of header and 6 of text, 9 in total, where
    // form 0x80 would take 1 + 12 = 13.
    ASSERT_EQ(CPBW_Set(&cyrillic), PEM_ERROR_SUCCESS);
    sim->withState([](ModemState& s) { EXPECT_EQ(s.phonebook.sim.entries.at(20).alpha.front(), 0x81); });
    auto notHex = entry(21, "99", 129, "Bob");
    // With UCS2 selected a name has to be hex digits, so a plain "Bob" is refused here.
    EXPECT_EQ(CPBW_Set(&notHex), PEM_ERROR_FALSE);
}

} // namespace

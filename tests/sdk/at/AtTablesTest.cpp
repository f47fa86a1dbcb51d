// The command and end-flag tables, lookups, handler slots and command lines.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "at/AtTable.h"
#include "pem/PemErrors.h"

namespace {

// Samples pin both the position and the id of a row, since neither follows from the other: index
// 41 has id 50 while index 44 has id 49, and "+ZMCON" stands at index 40 with id 48 and again at
// index 43 with id 52.
TEST(AtCmdTable, HoldsEveryRowInOrder)
{
    // The size check has to stop the test on failure, because the samples below index the table up
    // to 209 and a shorter table would be read past its end.
    ASSERT_EQ(KivWcdma_AtCmdTableSize, 211u); // the listed rows and +CPBF
    struct Row { u32 index; u16 id; const char* name; };
    const Row rows[] = {
        {0, 7, ""}, {1, 8, "E"}, {2, 9, "+CSQ"}, {15, 23, "+CMGF"}, {40, 48, "+ZMCON"},
        {41, 50, "+IPv6_info"}, {43, 52, "+ZMCON"}, {44, 49, "+ZMCONV6"}, {58, 22, "+CMEE"},
        {87, 96, "+CUSD"}, {88, 97, "+CUSD"}, {89, 92, "+CLCC"}, {90, 4097, "+ZCLAS"},
        {94, 4124, "*TSTMS"}, {144, 8202, "^SYSINFO"}, {151, 4159, "+ZPREFBAND"}, {209, 8208, "^FLASH"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        EXPECT_EQ(KivWcdma_AtCmdTable[r.index].id, r.id);
        EXPECT_STREQ(KivWcdma_AtCmdTable[r.index].name, r.name);
    }
    // Both doubled rows keep their id.
    int tstms = 0;
    int sysinfo = 0;
    // Each comparison adds 0 or 1, so a row counts only when name and id match together. A doubled
    // row that kept its name but changed its id would leave the count at 1.
    for (u32 i = 0; i < KivWcdma_AtCmdTableSize; ++i) {
        tstms += std::strcmp(KivWcdma_AtCmdTable[i].name, "*TSTMS") == 0 && KivWcdma_AtCmdTable[i].id == 4124;
        sysinfo += std::strcmp(KivWcdma_AtCmdTable[i].name, "^SYSINFO") == 0 && KivWcdma_AtCmdTable[i].id == 8202;
    }
    EXPECT_EQ(tstms, 2);
    EXPECT_EQ(sysinfo, 2);
}

TEST(AtEndFlagTable, HoldsEveryRowInOrder)
{
    ASSERT_EQ(KivWcdma_AtEndFlgTableSize, 61u);
    struct Row { u32 index; const char* flag; u32 kind; u32 id; u32 params; const char* handler; };
    const Row rows[] = {
        {0, "\r\nOK\r\n", 1, 1, 0, nullptr},
        {3, "\r\n+CME ERROR: ", 4, 4, 1, nullptr},
        {4, "\r\n> ", 11, 5, 0, nullptr},
        {5, "\r\nnot support\r\n", 13, 6, 0, nullptr},
        {13, "\r\n+ZEND\r\n", 12, 4107, 0, "ZEND_Notify"},
        {18, "\r\n+CMTI: ", 12, 24, 1, "CMTI_Notify"},
        {34, "\r\nRING\r\n\r\n+CLIP: ", 12, 74, 1, "RING_Notify"},
        {36, "\r\nCLIP: ", 12, 74, 1, "RING_Notify"},
        {44, "\r\n^CONN:", 12, 8193, 1, "CONN_Notify"},
        {57, "\r\n+CON_STATUS:", 12, 55, 1, "CON_STATUS_Notify"},
        // the call commands' refusals end them as failures
        {58, "\r\nNO CARRIER\r\n", 2, 7, 0, nullptr},
        {59, "\r\nBUSY\r\n", 2, 8, 0, nullptr},
        {60, "\r\nNO ANSWER\r\n", 2, 9, 0, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        const AT_END_FLAG_ITEM_T& row = KivWcdma_AtEndFlgTable[r.index];
        EXPECT_STREQ(row.flag, r.flag);
        EXPECT_EQ(row.kind, r.kind);
        EXPECT_EQ(row.id, r.id);
        EXPECT_EQ(row.hasParameters, r.params);
        // A row without a handler slot is checked on its own, because reading the slot's name
        // through a null pointer would crash the test instead of failing it. The ASSERT_NE in the
        // other branch guards the same read.
        if (r.handler == nullptr) {
            EXPECT_EQ(row.handler, nullptr);
        } else {
            ASSERT_NE(row.handler, nullptr);
            EXPECT_STREQ(row.handler->name, r.handler);
        }
    }
    // Two rules hold for the whole table, not just the samples: a flag starts with CR LF, and a
    // row has a handler slot exactly when its kind is unsolicited. Row 13 with kind 12 has one,
    // row 58 with kind 2 has none.
    for (u32 i = 0; i < KivWcdma_AtEndFlgTableSize; ++i) {
        const AT_END_FLAG_ITEM_T& row = KivWcdma_AtEndFlgTable[i];
        EXPECT_EQ(std::strncmp(row.flag, "\r\n", 2), 0) << i;
        EXPECT_EQ(row.kind == AT_KIND_UNSOLICITED, row.handler != nullptr) << i;
    }
}

// The bodies stay empty because the lookups are only compared by address; neither function is
// called here.
void recordA(AT_RES_T*) {}
void recordB(AT_RES_T*) {}

TEST(AtUrcSlots, FilledSlotServesEveryRowOfItsId)
{
    // Rows with id 74 exist, yet the lookup gives null until their slot is filled. The slot is
    // shared by name, so one registration is enough for the rows 34 and 36.
    EXPECT_EQ(AtUrc_FindHandler(KivWcdma_AtEndFlgTable, KivWcdma_AtEndFlgTableSize, 74), nullptr);
    ASSERT_EQ(AtUrc_SetHandler("RING_Notify", recordA), PEM_ERROR_SUCCESS);
    EXPECT_EQ(AtUrc_FindHandler(KivWcdma_AtEndFlgTable, KivWcdma_AtEndFlgTableSize, 74), &recordA);
    // A later registration overrides the earlier one.
    ASSERT_EQ(AtUrc_SetHandler("RING_Notify", recordB), PEM_ERROR_SUCCESS);
    EXPECT_EQ(AtUrc_FindHandler(KivWcdma_AtEndFlgTable, KivWcdma_AtEndFlgTableSize, 74), &recordB);
    EXPECT_EQ(AtUrc_SetHandler("NO_SUCH_Notify", recordA), PEM_ERROR_BK_FAIL);
    // Id 1 belongs to the "OK" row, which has no slot at all, so the lookup must cope with a
    // matching row whose handler pointer is null.
    EXPECT_EQ(AtUrc_FindHandler(KivWcdma_AtEndFlgTable, KivWcdma_AtEndFlgTableSize, 1), nullptr);
    // Slots are global and outlive the test. Left filled, this one would break the null
    // expectation at the top when the tests are repeated in one process.
    AtUrc_SetHandler("RING_Notify", nullptr);

    std::set<std::string> names;
    // Handlers are registered by slot name, so two slots with the same name could not be told
    // apart. The set drops duplicates, and its size equals the slot count only if the names are
    // unique.
    for (u32 i = 0; i < g_AtUrcSlotCount; ++i) names.insert(g_AtUrcSlots[i]->name);
    EXPECT_EQ(names.size(), g_AtUrcSlotCount);
}

TEST(AtCmdLookup, ByNameFindsTheFirstRowAndByIdChecksArguments)
{
    u32 index = 999;
    ASSERT_EQ(_Find_Cmd_By_Name(&index, "+CREG"), PEM_ERROR_SUCCESS);
    EXPECT_EQ(KivWcdma_AtCmdTable[index].id, 63);
    // "+CRE" is a prefix of "+CREG", so a lookup that compared only the length of the given name
    // would wrongly succeed here.
    EXPECT_EQ(_Find_Cmd_By_Name(&index, "+CRE"), PEM_ERROR_BK_FAIL);
    ASSERT_EQ(_Find_Cmd_By_ID(&index, 8218), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(KivWcdma_AtCmdTable[index].name, "^HCMGR");
    EXPECT_EQ(_Find_Cmd_By_ID(&index, 1), PEM_ERROR_BK_FAIL);
    EXPECT_EQ(_Find_Cmd_By_ID(nullptr, 9), PEM_ERROR_BK_FAIL);

    // An empty bound table finds nothing; rebinding restores the lookups.
    InitAtCmdTable(KivWcdma_AtCmdTable, KivWcdma_AtEndFlgTable, 0, KivWcdma_AtEndFlgTableSize);
    // The row of id 9 is still in the array, at index 2, but the bound count of 0 puts it out of
    // reach.
    EXPECT_EQ(_Find_Cmd_By_ID(&index, 9), PEM_ERROR_BK_FAIL);
    EXPECT_EQ(InitAtCmdTable(nullptr, nullptr, 0, 0), 1);
    EXPECT_EQ(_Find_Cmd_By_ID(&index, 9), PEM_ERROR_BK_FAIL);
    // The binding is global state, so the full tables must be bound again before other tests look
    // anything up.
    InitAtCmdTable(KivWcdma_AtCmdTable, KivWcdma_AtEndFlgTable, KivWcdma_AtCmdTableSize, KivWcdma_AtEndFlgTableSize);
    EXPECT_EQ(_Find_Cmd_By_ID(&index, 9), PEM_ERROR_SUCCESS);
}

// The lookup by id answers as a walk of the bound rows would: the first row of the
// id (ids 4124 and 8202 stand twice), and nothing past a shorter binding.
TEST(AtCmdLookup, ByIdFindsTheFirstBoundRowOfEveryId)
{
    // The counts cover the full table, none, a single row and several cuts in between. With 1 row
    // bound, id 7 at index 0 is found while id 8 at index 1 is not.
    for (u32 count : {KivWcdma_AtCmdTableSize, 0u, 1u, 100u, 160u, KivWcdma_AtCmdTableSize - 6}) {
        InitAtCmdTable(KivWcdma_AtCmdTable, KivWcdma_AtEndFlgTable, count, KivWcdma_AtEndFlgTableSize);
        // The counter is wider than the id on purpose: a u16 would wrap from 0xFFFF to 0 and the
        // loop would not end.
        for (u32 id = 0; id <= 0xFFFF; ++id) {
            // The plain walk is the reference answer. It stops at the first match, so for a
            // doubled id it gives the lower index, and it ends at count when the id is not bound.
            u32 walked = 0;
            while (walked < count && KivWcdma_AtCmdTable[walked].id != id) ++walked;
            // 999 lies beyond the table, so a lookup that reports success without storing an index
            // cannot match the walk by chance.
            u32 found = 999;
            const int rc = _Find_Cmd_By_ID(&found, static_cast<u16>(id));
            if (walked == count) {
                ASSERT_EQ(rc, PEM_ERROR_BK_FAIL) << "id " << id << " bound " << count;
            } else {
                ASSERT_EQ(rc, PEM_ERROR_SUCCESS) << "id " << id << " bound " << count;
                ASSERT_EQ(found, walked) << "id " << id << " bound " << count;
            }
        }
    }
    InitAtCmdTable(KivWcdma_AtCmdTable, KivWcdma_AtEndFlgTable, KivWcdma_AtCmdTableSize, KivWcdma_AtEndFlgTableSize);
}

struct LineCase {
    u16 id;
    u8 form;
    const char* params;
    int rc;
    // Null in the failing cases, where the test looks only at the untouched buffer.
    const char* line;
};

// GoogleTest calls this to show a failing parameter, which it would otherwise print as raw bytes.
// The form is cast to int because a u8 would be written as a character.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.id << '/' << int(c.form); }

class AtCmdLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(AtCmdLineTest, BuildsTheLine)
{
    const LineCase& c = GetParam();
    AT_CMD_T cmd{};
    cmd.id = c.id;
    cmd.form = c.form;
    std::strcpy(cmd.parameters, c.params);
    char line[AT_CMD_LINE_SIZE];
    // The filler makes a write visible: a finished line starts with 'A' or CR, so an 'x' still in
    // front means the builder refused before touching the buffer.
    std::memset(line, 'x', sizeof(line));
    ASSERT_EQ(Bk_Generate_At_Cmd_Line(line, &cmd), c.rc);
    if (c.rc == PEM_ERROR_SUCCESS) {
        EXPECT_STREQ(line, c.line);
    } else {
        EXPECT_EQ(line[0], 'x'); // nothing written
    }
}

// A line is "AT", the table name, the form's mark, the parameters and CR: id 23 with "0" gives
// "AT", "+CMGF", "=", "0". Id 7 has an empty name, which leaves a bare "AT". The abort form sends
// a lone CR and drops even "123", but it works for ids 61 and 67 and fails for id 9. Unknown forms
// and id 1, which is not in the table, fail too.
INSTANTIATE_TEST_SUITE_P(Forms, AtCmdLineTest, ::testing::Values(
    LineCase{7, AT_FORM_EXEC, "", 0, "AT\r"},
    LineCase{8, AT_FORM_EXEC, "0", 0, "ATE0\r"},
    LineCase{23, AT_FORM_SET, "0", 0, "AT+CMGF=0\r"},
    LineCase{63, AT_FORM_READ, "", 0, "AT+CREG?\r"},
    LineCase{61, AT_FORM_TEST, "", 0, "AT+COPS=?\r"},
    LineCase{8218, AT_FORM_SET, "3,0", 0, "AT^HCMGR=3,0\r"},
    LineCase{61, AT_FORM_ABORT, "", 0, "\r"},
    LineCase{67, AT_FORM_ABORT, "123", 0, "\r"},
    LineCase{9, AT_FORM_ABORT, "", PEM_ERROR_BK_FAIL, nullptr},
    LineCase{9, 0, "", PEM_ERROR_BK_FAIL, nullptr},
    LineCase{9, 6, "", PEM_ERROR_BK_FAIL, nullptr},
    LineCase{7, AT_FORM_LINE, "+CSQ;+CREG?", 0, "AT+CSQ;+CREG?\r"},
    LineCase{9, 7, "", PEM_ERROR_BK_FAIL, nullptr},
    LineCase{9, 255, "", PEM_ERROR_BK_FAIL, nullptr},
    LineCase{1, AT_FORM_EXEC, "", PEM_ERROR_BK_FAIL, nullptr}));

TEST(AtCmdLine, LongParametersAreCutWithoutTheCr)
{
    AT_CMD_T cmd{};
    cmd.id = 32;
    cmd.form = AT_FORM_SET;
    // The record was zeroed above, so the 1100 digits are followed by a terminator.
    std::memset(cmd.parameters, '7', 1100);
    char line[AT_CMD_LINE_SIZE];
    ASSERT_EQ(Bk_Generate_At_Cmd_Line(line, &cmd), PEM_ERROR_SUCCESS);
    // "AT+CSCA=" takes 8 characters, which leaves room for 1015 digits before the terminator: 8 +
    // 1015 = 1023. The last one, at index 1022, is a digit, so the CR was cut off with the rest.
    EXPECT_EQ(std::strlen(line), 1023u);
    EXPECT_EQ(std::string(line, 8), "AT+CSCA=");
    EXPECT_EQ(line[1022], '7');
    EXPECT_EQ(Bk_Generate_At_Cmd_Line(nullptr, &cmd), PEM_ERROR_BK_FAIL);
    EXPECT_EQ(Bk_Generate_At_Cmd_Line(line, nullptr), PEM_ERROR_BK_FAIL);
}

} // namespace

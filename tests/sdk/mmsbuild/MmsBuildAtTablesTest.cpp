// The MMS build's command and end-flag tables and its changed time-outs.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "at/AtRecords.h"
#include "at/AtTable.h"
#include "at/transport/AtTimeouts.h"

namespace {

// Collects the distinct names in the command table. A command with several rows appears once, so
// the set answers whether a name is present, not how many rows it has.
std::set<std::string> commandNames()
{
    std::set<std::string> names;
    for (u32 i = 0; i < KivWcdma_AtCmdTableSize; ++i) names.insert(KivWcdma_AtCmdTable[i].name);
    return names;
}

TEST(MmsBuildAtTables, CommandTableLacksTheUnusedCommands)
{
    // The full build's 211 rows less the 23 rows of these 20 commands.
    EXPECT_EQ(KivWcdma_AtCmdTableSize, 188u);
    const auto names = commandNames();
    for (const char* gone : {"+CBM", "+ZMCON", "+ZMCONV6", "+IPv4_info", "+IPv6_info", "+CON_STATUS", "%ILOCKNUM",
                             "+ZDSNT", "+ZLOCK", "+Zppdl", "+ZDONR", "+ZPASR", "+ZMSN", "%IPDPACT", "%IPDPCFG",
                             "+ZPREFBAND", "+ZTAG", "+ZVPIN", "+ZPSWD", "+ZCELLINFO"})
        EXPECT_EQ(names.count(gone), 0u) << gone;
    // The empty string is a real row name here, and must be found like the others.
    for (const char* kept : {"", "+CMGS", "+CCWA", "+ZSMSD", "*TSTMENU", "*TSTMS", "+ZNCK", "+CPBF", "+CDS"})
        EXPECT_EQ(names.count(kept), 1u) << kept;
    // Rows keep their order: "+CDSI" right before "+CDS", "+CMT" after it.
    u32 cdsi = 0;
    // A result of 0 means the name was found and its row index stored in cdsi. The assertion stops
    // the test before the neighbouring rows are read from a wrong index.
    ASSERT_EQ(_Find_Cmd_By_Name(&cdsi, "+CDSI"), 0);
    EXPECT_STREQ(KivWcdma_AtCmdTable[cdsi + 1].name, "+CDS");
    EXPECT_STREQ(KivWcdma_AtCmdTable[cdsi + 2].name, "+CMT");
}

TEST(MmsBuildAtTables, EndFlagTableKnowsFewerNotices)
{
    // Asserted rather than expected, because the loop at the end reads the first six rows without
    // checking the size.
    ASSERT_EQ(KivWcdma_AtEndFlgTableSize, 53u);
    // Flags are compared whole, so a longer or shorter spelling is a different flag: "\r\nHANGUP"
    // must be there while "\r\nHANGUP: " must not.
    const struct {
        const char* flag;
        bool present;
    } cases[] = {
        {"\r\n+CDS: ", false}, {"\r\n+CBM: ", false},    {"\r\n+ZDONR: ", false},   {"\r\n+ZPASR: ", false},
        {"\r\n%IPDPACT: ", false}, {"\r\n+ZMCON:", false}, {"\r\n+ZMCONV6:", false}, {"\r\n+CON_STATUS:", false},
        {"\r\nHANGUP: ", false}, {"\r\nHANGUP", true},    {"\r\n+CMTI: ", true},     {"\r\n+CUSD: ", true},
        {"\r\nOK\r\n", true},  {"\r\n> ", true},       {"\r\nBUSY\r\n", true},   {"\r\nNO CARRIER\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        bool found = false;
        for (u32 i = 0; i < KivWcdma_AtEndFlgTableSize; ++i) {
            if (std::strcmp(KivWcdma_AtEndFlgTable[i].flag, c.flag) != 0) continue;
            found = true;
            // With the colon form gone, the bare HANGUP flag is the one that has to announce
            // parameters.
            if (std::strcmp(c.flag, "\r\nHANGUP") == 0) {
                EXPECT_EQ(KivWcdma_AtEndFlgTable[i].hasParameters, 1u);
            }
        }
        EXPECT_EQ(found, c.present);
    }
    // The six final results lead, unchanged.
    const char* finals[] = {"\r\nOK\r\n", "\r\nERROR\r\n", "\r\n+CMS ERROR: ", "\r\n+CME ERROR: ", "\r\n> ",
                            "\r\nnot support\r\n"};
    // Position matters as well as presence: row 0 must be OK, row 1 ERROR, and so on to row 5.
    for (u32 i = 0; i < 6; ++i) EXPECT_STREQ(KivWcdma_AtEndFlgTable[i].flag, finals[i]);
}

// The time-out depends on the command id and the form together: id 61 gets 100 seconds as a test
// command but 180 as a set command, so a change to one form must leave the other alone.
TEST(MmsBuildAtTables, TimeOuts)
{
    const struct {
        u16 id;
        u8 form;
        u32 seconds;
    } cases[] = {
        {61, AT_FORM_TEST, 100}, // network search
        {61, AT_FORM_SET, 180},  // choosing a network keeps its time
        {33, AT_FORM_SET, 120},  // a message the network accepts slowly is never sent twice
        {31, AT_FORM_SET, 50},   // +CPMS
        {93, AT_FORM_SET, 25},   // +CCFC
        {94, AT_FORM_SET, 5},    // +CCWA
    };
    for (const auto& c : cases) EXPECT_EQ(AtCmd_GetTimeout(c.id, c.form), c.seconds) << c.id;
}

} // namespace

// Toolkit, vendor message and phonebook executors against the simulated
// modems: exact command lines, prompted bodies, menus and records.
#include <cstring>
#include <string>
#include <vector>

#include "VendorSimFixture.h"
#include "at/AtStk.h"
#include "at/vendor/VendorPhonebook.h"
#include "at/vendor/VendorSms.h"
#include "at/vendor/VendorToolkit.h"

namespace {

using modemsim::Form;
using modemsim::ModemState;
using modemsim::Reply;
using pemtest::vendor::Marked;
using pemtest::vendor::VendorSimTest;

// A plain text as the card sends it: the GSM default alphabet, unpacked, as
// hexadecimal (letters, digits, blank, ':' and '.' keep their ASCII codes).
std::string cardText(const std::string& text)
{
    // Two digits per character, the high half first: 'P' is 0x50 and becomes "50", so "PEM" gives
    // "50454D".
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    // The loop variable is unsigned, so the shift gives an index from 0 to 15. With a signed char,
    // a byte above 0x7F could give a negative index.
    for (unsigned char c : text) hex += std::string{digits[c >> 4], digits[c & 15]};
    return hex;
}

// Copies the list out while withState gives access to the modem state, so the caller can look at
// it later without holding on to that state.
std::vector<std::string> responses(modemsim::Simulator& sim)
{
    std::vector<std::string> out;
    sim.withState([&](ModemState& s) { out = s.toolkit.responses; });
    return out;
}

class Toolkit : public VendorSimTest {};

// Reads the main menu first, then sends the choices and responses one after another and counts at
// the end what reached the modem.
TEST_F(Toolkit, MainMenuChoicesAndResponsesOfTheStandardFamily)
{
    _AT_STK_MENU_LIST_PARA_T menu{};
    ASSERT_EQ(ZSTM_Exec(&menu), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+ZSTM");
    EXPECT_EQ(menu.itemCount, 3u);
    EXPECT_EQ(std::string(menu.title), cardText("PEM Services"));
    // The index counts from 0 while the id is the card's own number: the third item has index 2
    // and id 3. A choice such as ZSELM_Set sends the id.
    EXPECT_EQ(menu.items[2].itemId, 3u);
    EXPECT_EQ(std::string(menu.items[2].itemText), cardText("Settings"));

    // The lambdas capture nothing, so they convert to plain function pointers. Each row pairs a
    // call with the exact line it must send.
    const struct {
        int (*call)();
        const char* line;
    } rows[] = {
        {[] { return ZSELM_Set(3); }, "AT+ZSELM=3"},
        {[] { return ZSELI_Set(31); }, "AT+ZSELI=31"},
        {[] { return ZDISTR_Exec(); }, "AT+ZDISTR"},
        {[] { return ZBK_Set(0); }, "AT+ZBK=0"},
        {[] { return ZINKR_Set(1, "35"); }, "AT+ZINKR=1,35"},
        {[] { return ZINPR_Set(0, "1234"); }, "AT+ZINPR=0,1234"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.call(), PEM_ERROR_SUCCESS) << row.line;
        EXPECT_EQ(lastCommand(), row.line);
    }
    // The menu has three items, and the choice of 9 fails with PEM_ERROR_FALSE. Bad text in the
    // calls below gives PEM_ERROR_INVALID_PARAMETER instead.
    EXPECT_EQ(ZSELM_Set(9), PEM_ERROR_FALSE);
    // Unquoted input may not start another value or command.
    for (const char* bad : {"1,2", "12;AT+CFUN=0", "a\"b", "x\r"}) EXPECT_EQ(ZINPR_Set(0, bad), PEM_ERROR_INVALID_PARAMETER);
    // Six responses for the six rows of the table: neither the failed choice nor the four refused
    // inputs added one.
    EXPECT_EQ(responses(*sim).size(), 6u);
}

TEST_F(Toolkit, MenusOverTwentyItemsKeepTwentyAndFailuresLeaveTheRecord)
{
    // The first line carries the number of items and the title, and the following 25 lines carry
    // an id and a text each.
    std::vector<std::string> lines{"+ZSTM: 25,\"Big menu with blanks\""};
    for (int i = 1; i <= 25; ++i) lines.push_back("+ZSTM: " + std::to_string(i) + ",\"Item " + std::to_string(i) + "\"");
    answer("+ZSTM", Form::Execute, lines);
    _AT_STK_MENU_LIST_PARA_T menu{};
    ASSERT_EQ(ZSTM_Exec(&menu), PEM_ERROR_SUCCESS);
    // The menu is cut and the call still succeeds: itemCount is the number of items kept, 20, and
    // not the 25 that the modem announced. The last one kept is at index 19.
    EXPECT_EQ(menu.itemCount, 20u);
    EXPECT_STREQ(menu.title, "Big menu with blanks");
    EXPECT_STREQ(menu.items[19].itemText, "Item 20");

    answerWith("+ZSTM", Form::Execute, Reply::cme("SIM busy"));
    // Marked memory in place of the filled menu above, so that even a write of the same values
    // would show.
    Marked m;
    EXPECT_EQ(ZSTM_Exec(m.as<_AT_STK_MENU_LIST_PARA_T>()), PEM_ERROR_FALSE);
    EXPECT_TRUE(m.untouched());
}

class StarToolkit : public VendorSimTest {
protected:
    std::string family() const override { return "icera"; }
};

// The steps depend on each other: TSTMS_Set chooses a menu item, and TSTGC_Set then fetches the
// command that follows from it. In the simulated modem item 1 leads to a text, item 2 to an input
// and item 3 to a submenu.
TEST_F(StarToolkit, ProfileMenuCommandParametersAndTerminalResponses)
{
    ASSERT_EQ(TSTPD_Set(17, std::string(34, 'F').c_str()), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT*TSTPD=17,\"" + std::string(34, 'F') + "\"");

    _AT_STK_ICERA_MENU_T menu{};
    ASSERT_EQ(TSTMENU_Exec(&menu), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT*TSTMENU");
    EXPECT_EQ(std::string(menu.title), cardText("PEM Services"));
    EXPECT_EQ(menu.header4, 3);
    EXPECT_EQ(menu.items[1].itemId, 2);
    EXPECT_EQ(std::string(menu.items[1].itemText), cardText("Balance"));
    EXPECT_EQ(menu.items[1].itemValue4, 0x1A);

    ASSERT_EQ(TSTMS_Set(1), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT*TSTMS=1,1");
    // The number sent to fetch a command differs from the one sent to answer it in the table
    // below: 15 and 21 for a displayed text, 17 and 23 for an input, 19 and 25 for the set-up
    // menu.
    ASSERT_EQ(TSTGC_Set(AT_STK_ICERA_DISPLAY_TEXT), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT*TSTGC=15");
    // TSTGC_Set has no output parameter. It leaves its result in a global record chosen by the
    // type, which the next fetch of the same type may replace, so read it before fetching again.
    EXPECT_EQ(std::string(g_DisplayText_para.text), cardText("Today: sunny"));

    ASSERT_EQ(TSTMS_Set(2), PEM_ERROR_SUCCESS);
    ASSERT_EQ(TSTGC_Set(AT_STK_ICERA_GET_INPUT), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT*TSTGC=17");
    EXPECT_EQ(std::string(g_GetInput_para.text), cardText("Enter PIN"));
    EXPECT_EQ(g_GetInput_para.value1, 1);
    EXPECT_EQ(g_GetInput_para.value2, 4);
    EXPECT_EQ(g_GetInput_para.value3, 8);

    ASSERT_EQ(TSTMS_Set(3), PEM_ERROR_SUCCESS);
    ASSERT_EQ(TSTGC_Set(AT_STK_ICERA_SELECT_ITEM), PEM_ERROR_SUCCESS);
    EXPECT_EQ(g_SubMenu_para.itemCount, 2u);
    // The submenu has ids of its own: index 1 holds id 32, which is the id that the response below
    // sends back.
    EXPECT_EQ(g_SubMenu_para.items[1].itemId, 32u);
    EXPECT_EQ(std::string(g_SubMenu_para.items[1].itemText), cardText("Ring tone"));

    // This fetch needs no choice beforehand, and its menu goes to g_tstmenu_rsp, not to
    // g_SubMenu_para.
    ASSERT_EQ(TSTGC_Set(AT_STK_ICERA_SET_UP_MENU), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT*TSTGC=19");
    EXPECT_EQ(g_tstmenu_rsp.header3, 3);
    EXPECT_EQ(std::string(g_tstmenu_rsp.items[2].itemText), cardText("Settings"));

    // One parameter record serves all the rows. The type and the result decide which of its fields
    // reach the command line, so filled fields that do not belong to a type must be left out.
    _AT_STK_TR_PARA_T tr{};
    tr.value = 4;
    std::strcpy(tr.text, "1234");
    tr.itemId = 32;
    // With result 0 an input adds value and text ("4,1234") and a selection adds the item id
    // ("32"). The selection with result 1 ends after the result, although itemId is set.
    const struct {
        s32 type;
        s32 result;
        const char* line;
    } rows[] = {
        {AT_STK_ICERA_DISPLAY_TEXT, 0, "AT*TSTCR=21,0"},
        {AT_STK_ICERA_GET_INPUT, 0, "AT*TSTCR=23,0,4,1234"},
        {AT_STK_ICERA_SELECT_ITEM, 1, "AT*TSTCR=24,1"},
        {AT_STK_ICERA_SELECT_ITEM, 0, "AT*TSTCR=24,0,32"},
        {AT_STK_ICERA_SET_UP_MENU, 0, "AT*TSTCR=25,0"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(TSTCR_Set(row.type, row.result, &tr), PEM_ERROR_SUCCESS) << row.line;
        EXPECT_EQ(lastCommand(), row.line);
    }
    // The event number is sent in lower-case hexadecimal, so 10 becomes "a"; TSTRT_Set below sends
    // its 120 in decimal.
    ASSERT_EQ(TSTEV_Set(10, "idle"), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT*TSTEV=a,\"idle\"");
    ASSERT_EQ(TSTRT_Set(120), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT*TSTRT=120");
    ASSERT_EQ(TSTAUTO_Set(1, 2, 3, 4), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT*TSTAUTO=1,2,3,4");

    // A failed get-command leaves the records as they were.
    const std::string before = g_DisplayText_para.text;
    answerWith("*TSTGC", Form::Set, Reply::error());
    EXPECT_EQ(TSTGC_Set(AT_STK_ICERA_DISPLAY_TEXT), PEM_ERROR_FALSE);
    // The text from before the call was copied into a string. A pointer to the global record would
    // compare the record with itself and could not fail.
    EXPECT_EQ(g_DisplayText_para.text, before);
}

class VendorPhonebook : public VendorSimTest {};

TEST_F(VendorPhonebook, ExtendedEntriesWriteReadAndDelete)
{
    // The start value 7 is neither of the two results, 0 and 1, so a call that forgets to set it
    // is noticed.
    u8 supported = 7;
    s32 values[8] = {};
    ASSERT_EQ(ZCPBR_Test(&supported, values), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+ZCPBR=?");
    EXPECT_EQ(supported, 1);
    EXPECT_EQ(std::vector<s32>(values, values + 8), (std::vector<s32>{1, 250, 40, 20, 40, 40, 60, 20}));

    _KV_ZCPBW_PARA_T e{};
    std::strcpy(e.number, "+4930123");
    std::strcpy(e.name, "416E6E204C6565"); // "Ann Lee" as the SIM codes it
    std::strcpy(e.text4, "ann@example.org");
    ASSERT_EQ(ZCPBW_Set(&e), PEM_ERROR_SUCCESS);
    // An index or type of 0 leaves its place empty, with the commas kept, while empty texts are
    // sent as a pair of quotes. text4 comes third after the name.
    EXPECT_EQ(lastCommand(), "AT+ZCPBW=,\"+4930123\",,\"416E6E204C6565\",\"\",\"\",\"ann@example.org\",\"\"");
    e.index = 5;
    // With an index and a type set, both now appear in the line: 5 in front of the number and 129
    // behind it.
    e.type = 129;
    std::strcpy(e.number, "0301234");
    ASSERT_EQ(ZCPBW_Set(&e), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+ZCPBW=5,\"0301234\",129,\"416E6E204C6565\",\"\",\"\",\"ann@example.org\",\"\"");

    auto list = std::make_unique<AT_PB_LIST_T>();
    std::memset(list.get(), 0, sizeof(AT_PB_LIST_T));
    ASSERT_EQ(ZCPBR_Set(1, 250, list.get()), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+ZCPBR=1,250");
    // Two entries are listed: the one written without an index, for which the modem picked the
    // place, and after it the one written to index 5.
    ASSERT_EQ(list->count, 2);
    EXPECT_STREQ(list->items[1].number, "0301234");
    EXPECT_STREQ(list->items[1].name, "416E6E204C6565");

    // An entry with nothing but an index is a deletion: the line ends after the 7, with no commas
    // or empty texts behind it.
    _KV_ZCPBW_PARA_T del{};
    del.index = 7;
    ASSERT_EQ(ZCPBW_Set(&del), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+ZCPBW=7");
    // Clears the sent lines so that the check for an empty list covers just the two refused writes
    // that follow.
    sim->clearTranscript();
    // The largest u32, 4294967295, is refused with PEM_ERROR_FALSE, not as an invalid parameter,
    // and without sending a command.
    del.index = static_cast<u32>(-1);
    EXPECT_EQ(ZCPBW_Set(&del), PEM_ERROR_FALSE);
    // The name goes between quotes in the command line, and a quote inside it would end the value
    // early.
    std::strcpy(e.name, "A\"B");
    EXPECT_EQ(ZCPBW_Set(&e), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(ZCPBM_Test(), PEM_ERROR_FALSE);

    // A modem without the extended phonebook makes the call fail and also sets supported to 0: the
    // flag is a real answer here.
    modem([](ModemState& s) { s.vendorMessaging.extendedSupported = false; });
    EXPECT_EQ(ZCPBR_Test(&supported, values), PEM_ERROR_FALSE);
    EXPECT_EQ(supported, 0);
    supported = 1;
    // A busy SIM says nothing about the feature. The result is the same PEM_ERROR_FALSE, but
    // supported keeps the 1 set above, so callers must look at the flag as well as the result.
    answerWith("+ZCPBR", Form::Test, Reply::cme("SIM busy"));
    EXPECT_EQ(ZCPBR_Test(&supported, values), PEM_ERROR_FALSE);
    EXPECT_EQ(supported, 1);
}

TEST_F(VendorPhonebook, NewMessageStoreOfVendorModems)
{
    ASSERT_EQ(ZSMSD_Set(2), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+ZSMSD=2");
    s32 where = 0;
    ASSERT_EQ(ZSMSD_Read(&where), PEM_ERROR_SUCCESS);
    EXPECT_EQ(where, 2);
}

class CdmaMessaging : public VendorSimTest {
protected:
    std::string family() const override { return "cdma"; }
};

// Builds a complete message for HCMGW_Set from the few values that the tests vary. The number and
// the body must fit the fields of the block, since neither copy checks a size.
AT_HCMGW_BLOCK_T writeBlock(const char* number, s32 format, const std::string& body)
{
    AT_HCMGW_BLOCK_T b{};
    std::strcpy(b.strOaDa, number);
    b.dTooaToda = 129;
    b.dStat = 2;
    b.dFormat = format;
    // Sets the six time fields to "12" in one go; the year is then replaced, which gives
    // "2026,12,12,12,12,12" at the end of the command line.
    for (char* f : {b.strYear, b.strMonth, b.strDay, b.strHour, b.strMinute, b.strSecond}) std::strcpy(f, "12");
    std::strcpy(b.strYear, "2026");
    // Copies raw bytes with a separate length, because a UCS2 body contains zero bytes at which a
    // string copy would stop.
    std::memcpy(b.body, body.data(), body.size());
    b.bodyLength = static_cast<s32>(body.size());
    return b;
}

TEST_F(CdmaMessaging, TextMessagesWriteReadListAndSend)
{
    AT_HSMSSS_PARA_T settings{{0, 0, 6, 0}};
    ASSERT_EQ(HSMSSS_Set(settings), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT^HSMSSS=0,0,6,0");
    s32 v[4] = {};
    // The read takes four pointers in a record, one per value, so the third value of the line
    // arrives in v[2].
    ASSERT_EQ(HSMSSS_Read({{&v[0], &v[1], &v[2], &v[3]}}), PEM_ERROR_SUCCESS);
    EXPECT_EQ(v[2], 6);

    s32 index = 0;
    const AT_HCMGW_BLOCK_T text = writeBlock("13912345678", 1, "Hello, world");
    ASSERT_EQ(HCMGW_Set(&text, &index), PEM_ERROR_SUCCESS);
    // The format is the sixth value: 1 for this text. The body is not part of the line; it follows
    // at the prompt and is checked through bodies().
    EXPECT_EQ(lastCommand(), "AT^HCMGW=\"13912345678\",129,2,0,0,1,0,2026,12,12,12,12,12");
    EXPECT_EQ(sim->bodies().back(), "Hello, world");
    EXPECT_EQ(index, 1);
    // The length 6 is given because the text starts with a zero byte. Each character takes two
    // bytes, high byte first: 0x4E 0x2D is U+4E2D.
    const std::string ucs2("\x00H\x00i\x4E\x2D", 6);
    const AT_HCMGW_BLOCK_T wide = writeBlock("13912345678", 6, ucs2);
    ASSERT_EQ(HCMGW_Set(&wide, &index), PEM_ERROR_SUCCESS);
    // The body of format 6 reaches the modem with one zero byte more, 7 bytes for a length of 6,
    // whereas the text body above went out unchanged.
    EXPECT_EQ(sim->bodies().back(), ucs2 + std::string(1, '\0'));
    EXPECT_EQ(index, 2);

    auto item = std::make_unique<_KV_CDMA_SMS_ITEM_T>();
    std::memset(item.get(), 0, sizeof(_KV_CDMA_SMS_ITEM_T));
    ASSERT_EQ(HCMGR_Set(1, 0, item.get()), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT^HCMGR=1,0");
    EXPECT_STREQ(item->strCallerID, "13912345678");
    EXPECT_EQ(std::wstring(item->strMsg), L"Hello, world");
    // The same item is read into again, so the short second text must replace the longer "Hello,
    // world" without leaving its tail.
    ASSERT_EQ(HCMGR_Set(2, 0, item.get()), PEM_ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(item->strMsg), L"Hi\u4E2D");

    AT_HCMGL_LIST_T list{};
    ASSERT_EQ(HCMGL_Set(4, &list), PEM_ERROR_SUCCESS);
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(list.items[1].index, 2);

    AT_HCMGS_BLOCK_T send{};
    std::strcpy(send.strDa, "13912345678");
    std::strcpy(send.body, "On my way");
    send.textFlag = 1;
    // Starts at -1 because the expected reference is 0, which a zeroed variable would show even if
    // nothing were stored.
    s32 mr = -1;
    ASSERT_EQ(HCMGS_Set(&send, &mr), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT^HCMGS=\"13912345678\"");
    EXPECT_EQ(sim->bodies().back(), "On my way");
    EXPECT_EQ(mr, 0);

    sim->clearTranscript();
    std::strcpy(send.strDa, "139\"1");
    EXPECT_EQ(HCMGS_Set(&send, &mr), PEM_ERROR_INVALID_PARAMETER);
    // The number is made valid again so that the refusal can come from the body alone. 0x1A is
    // Ctrl-Z, which ends a prompted body, so it may not stand inside one.
    std::strcpy(send.strDa, "139");
    std::strcpy(send.body, "bad\x1A");
    EXPECT_EQ(HCMGS_Set(&send, &mr), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(commands().empty());
}

TEST_F(CdmaMessaging, PduStoreCommandsAndThePhonebook)
{
    modem([](ModemState& s) {
        // Puts a message with status 1 at index 3; CCMGR_Set below reports it as "REC READ".
        s.sms.store("SM")->messages[3] = {1, "07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37"};
    });
    AT_CPMS_RES_T r{};
    AT_CCPMS_PARA_T names{"SM", "SM", "SM"};
    ASSERT_EQ(CCPMS_Set(names, &r), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CCPMS=\"SM\",\"SM\",\"SM\"");
    // Used and total for the three stores. After the set the third pair is 1 and 0, while the read
    // further down gives a total of 30, so the two answers do not fill the records alike.
    EXPECT_EQ(std::vector<s32>({r.entries[0].used, r.entries[0].total, r.entries[1].used, r.entries[1].total,
                                r.entries[2].used, r.entries[2].total}),
              (std::vector<s32>{1, 30, 1, 30, 1, 0}));
    AT_CPMS_RES_T read{};
    ASSERT_EQ(CCPMS_Read(&read), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(read.entries[2].mem, "SM");
    EXPECT_EQ(read.entries[2].total, 30);

    AT_CCMGR_ITEM_T item{};
    ASSERT_EQ(CCMGR_Set(3, &item), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CCMGR=3");
    EXPECT_STREQ(item.status, "REC READ");
    // The length leaves out the service centre part: the PDU has 36 bytes, its first 8 are the
    // length byte 07 and the 7 bytes it counts, and 28 remain.
    EXPECT_EQ(item.length, 28);

    AT_CNMI_PARA_T cnmi{{2, 1, 0, 1, 0}};
    ASSERT_EQ(CCNMI_Set(cnmi), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CCNMI=2,1,0,1,0");
    AT_CNMI_PARA_T back{};
    ASSERT_EQ(CCNMI_Read(&back), PEM_ERROR_SUCCESS);
    EXPECT_EQ(back.values[3], 1);

    AT_CMGW_BLOCK_T w{};
    // Counted in the same way: 24 bytes in the PDU, less the single 00 that stands for an empty
    // service centre part, makes 23.
    w.pduLength = 23;
    w.stat = 2;
    std::strcpy(w.pdu, "0011000B916407281553F80000AA0AE8329BFD4697D9EC37");
    AT_SMS_PROMPT_RES_T res{};
    ASSERT_EQ(CCMGW_Set(&w, &res), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CCMGW=23,2");
    // The new message went to index 1 although index 3 is in use, and the deletion that follows
    // removes this one.
    EXPECT_EQ(res.number, 1);
    ASSERT_EQ(CCMGD_Set(1, 0), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CCMGD=1,0");

    s32 values[4] = {};
    ASSERT_EQ(CDMA_CPBR_Test(values), PEM_ERROR_SUCCESS);
    EXPECT_EQ(std::vector<s32>(values, values + 4), (std::vector<s32>{1, 500, 20, 14}));
    _KV_CDMA_CPBW_PARA_T e{};
    std::strcpy(e.number, "13912345678");
    std::strcpy(e.name, "Bo");
    // The coding is sent even when it is 0, unlike the index and type, whose zero leaves an empty
    // place in the line.
    e.coding = 0;
    ASSERT_EQ(CDMA_CPBW_Set(&e), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT^CPBW=,\"13912345678\",,\"Bo\",0");
    auto list = std::make_unique<AT_PB_LIST_T>();
    std::memset(list.get(), 0, sizeof(AT_PB_LIST_T));
    ASSERT_EQ(CDMA_CPBR_Set(1, 10, list.get()), PEM_ERROR_SUCCESS);
    ASSERT_EQ(list->count, 1);
    EXPECT_STREQ(list->items[0].name, "Bo");
    // Clears the number and name of the entry just written. With just an index left, the call
    // sends the short line "AT^CPBW=1", the form that deletes.
    e = {};
    e.index = 1;
    ASSERT_EQ(CDMA_CPBW_Set(&e), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT^CPBW=1");
}

} // namespace

// The SIM toolkit through PemSdk.so on a standard vendor modem: main menu,
// a choice that shows a text, its confirmation, a choice that asks for
// input, the answer, and back to the main menu.
#include <cstring>
#include <string>
#include <vector>

#include "CallsLibrary.h"

namespace {

using namespace pemtest::calls;
using Reported = std::vector<std::string>;

// A plain text as the card sends it: the GSM default alphabet, unpacked, as
// hexadecimal (letters, digits, blank, ':' and '.' keep their ASCII codes).
std::string cardText(const std::string& text)
{
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : text) hex += std::string{digits[c >> 4], digits[c & 15]};
    return hex;
}

void onCat(u32 event) { reports().add("cat " + std::to_string(event)); }

class ToolkitTest : public CallsLibraryTest {};

TEST_F(ToolkitTest, MenuDisplayTextInputAndBack)
{
    start();
    ASSERT_EQ(api->SetCATEventCallback(onCat), PEM_ERROR_SUCCESS);

    ASSERT_EQ(api->CATGetMainMenu(), PEM_ERROR_SUCCESS);
    _AT_STK_MENU_LIST_PARA_T menu{};
    EXPECT_EQ(api->GetCATEventResult(KV_CAT_MAIN_MENU, sizeof menu - 1, &menu), PEM_ERROR_INVALID_PARAMETER);
    ASSERT_EQ(api->GetCATEventResult(KV_CAT_MAIN_MENU, sizeof menu, &menu), PEM_ERROR_SUCCESS);
    EXPECT_EQ(std::string(menu.title), cardText("PEM Services"));
    ASSERT_EQ(menu.itemCount, 3u);
    EXPECT_EQ(menu.items[1].itemId, 2u);
    EXPECT_EQ(std::string(menu.items[1].itemText), cardText("Balance"));

    // Item 1 shows a text; confirming it ends the session.
    ASSERT_EQ(api->CATSendMenuCommand(KV_CAT_MENU_MAIN, 1), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(reports().waitFor(1));
    _AT_STK_TEXT_PARA_T text{};
    ASSERT_EQ(api->GetCATEventResult(KV_CAT_DISPLAY_TEXT, sizeof text, &text), PEM_ERROR_SUCCESS);
    EXPECT_EQ(std::string(text.text), cardText("Today: sunny"));
    ASSERT_EQ(api->CATSendTerminalResponse(KV_CAT_DISPLAY_TEXT, 0, nullptr), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(reports().waitFor(2));

    // Item 2 asks for input; the answer brings a text back.
    ASSERT_EQ(api->CATSendMenuCommand(KV_CAT_MENU_MAIN, 2), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(reports().waitFor(3));
    _AT_STK_INPUT_PARA_T input{};
    EXPECT_EQ(api->GetCATEventResult(KV_CAT_GET_INPUT, sizeof text, &input), PEM_ERROR_INVALID_PARAMETER);
    ASSERT_EQ(api->GetCATEventResult(KV_CAT_GET_INPUT, sizeof input, &input), PEM_ERROR_SUCCESS);
    EXPECT_EQ(std::string(input.text), cardText("Enter PIN"));
    std::strcpy(input.text, "1234");
    input.value1 = 4;
    ASSERT_EQ(api->CATSendTerminalResponse(KV_CAT_GET_INPUT, sizeof input, &input), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(reports().waitFor(4));
    ASSERT_EQ(api->GetCATEventResult(KV_CAT_DISPLAY_TEXT, sizeof text, &text), PEM_ERROR_SUCCESS);
    EXPECT_EQ(std::string(text.text), cardText("Balance 5.00"));

    // Back to the main menu.
    ASSERT_EQ(api->CATSendMenuBackCommand(1), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(reports().waitFor(5));
    EXPECT_EQ(reports().all(), (Reported{"cat 16", "cat 22", "cat 19", "cat 16", "cat 20"}));
    EXPECT_EQ(commandsStartingWith("AT+Z"), (Reported{"AT+ZSTM", "AT+ZSELM=1", "AT+ZDISTR", "AT+ZSELM=2",
                                                      "AT+ZINPR=4,1234", "AT+ZBK=0"}));

    // Texts sent to the modem are checked like every parameter; wrong ids and sizes are refused.
    std::strcpy(input.text, "12,AT+CFUN=0");
    sim->clearTranscript();
    EXPECT_EQ(api->CATSendTerminalResponse(KV_CAT_GET_INPUT, sizeof input, &input), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(api->CATSendTerminalResponse(KV_CAT_GET_INPUT, sizeof input - 4, &input), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(api->CATSendMenuBackCommand(3), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(api->CATSendMenuCommand(3, 1), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(api->GetCATEventResult(KV_CAT_SESSION_END, 0, &input), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(sim->commands().empty());
}

// Regression: two menus that came together reached the host as the second
// one twice; and the answer to a key request dropped the key.
TEST_F(ToolkitTest, NoticesThatComeTogetherAreEachReadAndAKeyAnswerCarriesItsKey)
{
    start();
    ASSERT_EQ(api->SetCATEventCallback(onCat), PEM_ERROR_SUCCESS);
    sim->injectRaw(sim->ports().front(), "\r\n+ZSTI: 1,\"" + cardText("First") + "\";1,\"" + cardText("One") +
                                             "\"\r\n\r\n+ZSTI: 1,\"" + cardText("Second") + "\";2,\"" +
                                             cardText("Two") + "\"\r\n\r\n+ZGINK: \"" + cardText("Key?") + "\",0\r\n");
    ASSERT_TRUE(reports().waitFor(3));
    EXPECT_EQ(reports().all(), (Reported{"cat 21", "cat 21", "cat 18"}));
    _AT_STK_MENU_LIST_PARA_T menu{};
    ASSERT_EQ(api->GetCATEventResult(KV_CAT_SUB_MENU, sizeof menu, &menu), PEM_ERROR_SUCCESS);
    EXPECT_EQ(std::string(menu.title), cardText("First"));
    ASSERT_EQ(api->GetCATEventResult(KV_CAT_SUB_MENU, sizeof menu, &menu), PEM_ERROR_SUCCESS);
    EXPECT_EQ(std::string(menu.title), cardText("Second"));
    EXPECT_EQ(menu.items[0].itemId, 2u);
    // Read once more, the record is the latest notice's.
    ASSERT_EQ(api->GetCATEventResult(KV_CAT_SUB_MENU, sizeof menu, &menu), PEM_ERROR_SUCCESS);
    EXPECT_EQ(std::string(menu.title), cardText("Second"));

    _AT_STK_TEXT_PARA_T key{};
    ASSERT_EQ(api->GetCATEventResult(KV_CAT_GET_INKEY, sizeof key, &key), PEM_ERROR_SUCCESS);
    EXPECT_EQ(std::string(key.text), cardText("Key?"));
    sim->clearTranscript();
    const struct {
        const char* text;
        int result;
        const char* sent;
    } answers[] = {
        {"37", PEM_ERROR_SUCCESS, "AT+ZINKR=0,37"},
        {"", PEM_ERROR_INVALID_PARAMETER, nullptr},
        {"37,AT+CFUN=0", PEM_ERROR_INVALID_PARAMETER, nullptr},
        {"3\r7", PEM_ERROR_INVALID_PARAMETER, nullptr},
    };
    for (const auto& a : answers) {
        _AT_STK_TEXT_PARA_T answer = key;
        std::strcpy(answer.text, a.text);
        EXPECT_EQ(api->CATSendTerminalResponse(KV_CAT_GET_INKEY, sizeof answer, &answer), a.result) << a.text;
    }
    EXPECT_EQ(commandsStartingWith("AT+ZINKR"), Reported{"AT+ZINKR=0,37"});
}

} // namespace

namespace {

using namespace pemtest::calls;
using Reported = std::vector<std::string>;

// The star-command family: events announce a command type, the record is
// fetched with AT*TSTGC when read, and the answers are terminal responses.
TEST_F(ToolkitTest, IceraMenuDisplayTextInputAndBack)
{
    start("[device]\nfamily = icera\n", "DeviceTypeIsIcera=1\n");
    ASSERT_EQ(api->SetCATEventCallback(onCat), PEM_ERROR_SUCCESS);

    ASSERT_EQ(api->CATGetMainMenu(), PEM_ERROR_SUCCESS);
    _AT_STK_ICERA_MENU_T menu{};
    ASSERT_EQ(api->GetCATEventResult(KV_CAT_MAIN_MENU, sizeof menu, &menu), PEM_ERROR_SUCCESS);
    EXPECT_EQ(std::string(menu.title), cardText("PEM Services"));
    EXPECT_EQ(menu.items[0].itemId, 1);
    EXPECT_EQ(std::string(menu.items[2].itemText), cardText("Settings"));

    ASSERT_EQ(api->CATSendMenuCommand(KV_CAT_MENU_MAIN, 1), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(reports().waitFor(1));
    _AT_STK_TEXT_PARA_T text{};
    ASSERT_EQ(api->GetCATEventResult(KV_CAT_DISPLAY_TEXT, sizeof text, &text), PEM_ERROR_SUCCESS);
    EXPECT_EQ(std::string(text.text), cardText("Today: sunny"));
    ASSERT_EQ(api->CATSendTerminalResponse(KV_CAT_DISPLAY_TEXT, 0, nullptr), PEM_ERROR_SUCCESS);

    ASSERT_EQ(api->CATSendMenuCommand(KV_CAT_MENU_MAIN, 2), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(reports().waitFor(2));
    _AT_STK_INPUT_PARA_T input{};
    ASSERT_EQ(api->GetCATEventResult(KV_CAT_GET_INPUT, sizeof input, &input), PEM_ERROR_SUCCESS);
    EXPECT_EQ(std::string(input.text), cardText("Enter PIN"));
    const char answer[] = "1234";
    ASSERT_EQ(api->CATSendTerminalResponse(KV_CAT_GET_INPUT, sizeof answer, answer), PEM_ERROR_SUCCESS);
    ASSERT_EQ(api->CATSendMenuBackCommand(3), PEM_ERROR_SUCCESS);

    EXPECT_EQ(reports().all(), (Reported{"cat 16", "cat 19"}));
    EXPECT_EQ(commandsStartingWith("AT*TST"),
              (Reported{"AT*TSTPD=17,\"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF\"", "AT*TSTMENU", "AT*TSTGC=19", "AT*TSTCR=25,0",
                        "AT*TSTMS=1,1", "AT*TSTGC=15", "AT*TSTCR=21,0", "AT*TSTMS=2,1", "AT*TSTGC=17",
                        "AT*TSTCR=23,0,0,1234", "AT*TSTCR=23,1,0,"}));
}

} // namespace

// The SIM toolkit service with the real main service, adapter and SDK libraries against
// the simulated card: main menu, sub menu and back; an input answered; a key request
// answered with one key; a cancelled input ended with the back command; answers the
// card does not wait for refused without reaching the modem; the modem removed.
#include "OvServiceStk.h"
#include "ServiceSimFixture.h"
#include "modemsim/State.h"

#include <QSignalSpy>

namespace {

using ovtest::WaitUntil;

// Drives the toolkit service through its own calls and checks three places: the read bean, the
// commands the simulated modem received, and the answers its toolkit recorded. Each test first
// calls startMainMenu(), and most then use choose() to move the card to a sub menu or a request. A
// signal spy counts only what is emitted after it is made, so it always stands before the call
// whose effect is awaited. The service and the bean are fetched from the service manager at every
// use; the fixture keeps no pointer to them.
class StkServiceTest : public ovtest::RunningProgramTest {
protected:
    static OvServiceStk *stk()
    {
        // The cast is unchecked, so the module id and the class named here must stay a matching
        // pair.
        return static_cast<OvServiceStk *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceStk));
    }
    static OvServiceStkBeanForUiRead *bean()
    {
        return static_cast<OvServiceStkBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceStk));
    }
    std::vector<std::string> responses()
    {
        // The list is copied inside the withState callback, so the caller can search its own
        // vector once the callback has returned.
        std::vector<std::string> out;
        sim->withState([&](modemsim::ModemState &s) { out = s.toolkit.responses; });
        return out;
    }
    bool responded(const std::string &line)
    {
        // Compares whole entries, not prefixes: "ZINPR=0,31323334" is found only when it is given
        // complete.
        const std::vector<std::string> all = responses();
        return std::find(all.begin(), all.end(), line) != all.end();
    }
    // Starts the program and shows the card's main menu.
    void startMainMenu()
    {
        start();
        // Both conditions are awaited: the bean's ready flag for the toolkit and started() for the
        // program. createMenu() is called only after that.
        ASSERT_TRUE(WaitUntil([] { return bean()->m_IsStkReady && started(); }));
        QSignalSpy menu(bean(), &OvServiceStkBeanForUiRead::signalMenuUpdated);
        ASSERT_TRUE(stk()->createMenu());
        ASSERT_TRUE(WaitUntil([&] { return menu.count() > 0; }));
        ASSERT_EQ(bean()->m_MenuState, STK_MENU_MAIN);
    }
    // Chooses an item of the menu shown and waits for the signal the card's answer raises.
    template <class Signal> bool choose(int item, Signal signal)
    {
        // The signal is a template parameter so that one helper serves menus, text requests and
        // key requests. A refused selection returns false at once, because the && then skips the
        // wait.
        QSignalSpy spy(bean(), signal);
        return stk()->selectMenuItem(item) && WaitUntil([&] { return spy.count() > 0; });
    }
    static QStringList itemTexts()
    {
        // The texts are in the order of the menu; the item ids, which selectMenuItem() takes, are
        // not part of the result.
        QStringList out;
        for (const STK_MENUITEM &item : bean()->m_StkMenu.m_Items)
            out << item.m_ItemText;
        return out;
    }
};

TEST_F(StkServiceTest, MainMenuSubMenuAndBack)
{
    startMainMenu();
    EXPECT_EQ(bean()->m_StkMenu.m_Title, "PEM Services");
    EXPECT_EQ(itemTexts(), (QStringList{"News", "Balance", "Settings"}));
    EXPECT_EQ(bean()->m_Status, StkModuleStatus_MenuShown);

    // Item 3 is "Settings", which the card answers with another menu instead of a request.
    ASSERT_TRUE(choose(3, &OvServiceStkBeanForUiRead::signalMenuUpdated));
    EXPECT_EQ(bean()->m_MenuState, STK_MENU_SUB);
    EXPECT_EQ(bean()->m_StkMenu.m_Title, "Settings");
    // The second entry has id 32, so ids are not positions. The key request test chooses this
    // entry by that id.
    EXPECT_EQ(bean()->m_StkMenu.m_Items.at(1).m_ItemId, 32);

    // A new spy is needed here because the one inside choose() ended with that call, and only the
    // update caused by going back may count.
    QSignalSpy menu(bean(), &OvServiceStkBeanForUiRead::signalMenuUpdated);
    ASSERT_TRUE(stk()->backToLastMenu());
    ASSERT_TRUE(WaitUntil([&] { return menu.count() > 0; }));
    EXPECT_TRUE(received("AT+ZBK=1")) << "back from the sub menu";
    EXPECT_EQ(bean()->m_MenuState, STK_MENU_MAIN);
    EXPECT_EQ(itemTexts().size(), 3);
}

TEST_F(StkServiceTest, AnInputIsAnsweredAndTheCardsTextFollows)
{
    startMainMenu();
    ASSERT_TRUE(choose(2, &OvServiceStkBeanForUiRead::signalInputString));
    EXPECT_EQ(bean()->m_Status, StkModuleStatus_WaitInputString);
    EXPECT_EQ(bean()->m_InputPrompt, "Enter PIN");
    // The answer sent below, "1234", has exactly this minimum length of 4.
    EXPECT_EQ(bean()->m_InputMinLength, 4);
    EXPECT_EQ(bean()->m_InputMaxLength, 8);

    QSignalSpy text(bean(), &OvServiceStkBeanForUiRead::signalDisplayText);
    ASSERT_TRUE(stk()->inputText("1234"));
    // The status is back to the menu as soon as inputText() returns, before the card's text has
    // been awaited.
    EXPECT_EQ(bean()->m_Status, StkModuleStatus_MenuShown);
    ASSERT_TRUE(WaitUntil([&] { return text.count() > 0; }));
    EXPECT_EQ(bean()->m_DisplayText, "Balance 5.00");
    // The text travels as hexadecimal character codes: "1234" becomes 31 32 33 34.
    EXPECT_TRUE(responded("ZINPR=0,31323334"));
}

// Regression: a single-key request was never answered and the card's dialogue hung.
TEST_F(StkServiceTest, AKeyRequestIsAnsweredWithOneKey)
{
    startMainMenu();
    ASSERT_TRUE(choose(3, &OvServiceStkBeanForUiRead::signalMenuUpdated));
    ASSERT_TRUE(choose(32, &OvServiceStkBeanForUiRead::signalInputKey));
    EXPECT_EQ(bean()->m_Status, StkModuleStatus_WaitInputKey);
    EXPECT_EQ(bean()->m_InputPrompt, "Ring tone 1-9?");
    EXPECT_EQ(bean()->m_InputMinLength, 1);
    EXPECT_EQ(bean()->m_InputMaxLength, 1);

    // The refusal must leave the request open, since the single key sent next has to be accepted
    // for the same request.
    EXPECT_FALSE(stk()->inputKey("55")) << "one key only";
    QSignalSpy menu(bean(), &OvServiceStkBeanForUiRead::signalMenuUpdated);
    ASSERT_TRUE(stk()->inputKey("5"));
    ASSERT_TRUE(WaitUntil([&] { return menu.count() > 0; })) << "the card ends the session: main menu again";
    // The character '5' has the code 53, which is 35 in hexadecimal.
    EXPECT_TRUE(received("AT+ZINKR=53,35"));
    EXPECT_EQ(bean()->m_MenuState, STK_MENU_MAIN);
}

// Regression: cancelling an input sent nothing and the card kept waiting.
TEST_F(StkServiceTest, ACancelledInputEndsWithTheBackCommand)
{
    startMainMenu();
    ASSERT_TRUE(choose(2, &OvServiceStkBeanForUiRead::signalInputString));
    QSignalSpy menu(bean(), &OvServiceStkBeanForUiRead::signalMenuUpdated);
    ASSERT_TRUE(stk()->cancelInput());
    // The wait ends on the service's side at once; the menu from the card is awaited only
    // afterwards.
    EXPECT_FALSE(bean()->isWaitingForInput());
    ASSERT_TRUE(WaitUntil([&] { return menu.count() > 0; }));
    // Cancelling sends the back command with 0, while going back from a sub menu sends it with 1.
    EXPECT_TRUE(received("AT+ZBK=0"));
    EXPECT_FALSE(responded("ZINPR=0,"));
}

TEST_F(StkServiceTest, AnswersTheCardDoesNotWaitForAreRefusedWithoutReachingTheModem)
{
    startMainMenu();
    // Cleared after the menu is up, so that the commands checked at the end are only those sent
    // from here on.
    sim->clearTranscript();
    // Each row needs a status other than the one the main menu leaves. The expected log line shows
    // that the status check refused the call, not some other failure.
    const struct {
        const char *name;
        std::function<bool()> call;
        QString log;
    } rows[] = {
        {"input", [] { return stk()->inputText("1234"); },
         "OvServiceStk::inputText m_Status!=StkModuleStatus_WaitInputString"},
        {"key", [] { return stk()->inputKey("1"); }, "OvServiceStk::inputKey m_Status!=StkModuleStatus_WaitInputKey"},
        {"cancel", [] { return stk()->cancelInput(); },
         "OvServiceStk::cancelInput m_Status!=StkModuleStatus_WaitInputString"},
        {"confirm", [] { return stk()->confirmDisplayText(); },
         "OvServiceStk::confirmDisplayText m_Status!=StkModuleStatus_DisplayTextAndRequireResponse"},
    };
    for (const auto &row : rows) {
        EXPECT_FALSE(row.call()) << row.name;
        EXPECT_TRUE(serviceMessages().contains(row.log)) << row.name;
    }
    EXPECT_EQ(bean()->m_Status, StkModuleStatus_MenuShown);
    // Other services (the SIM book's steps, the network's poll) may talk to the modem
    // meanwhile: what matters is that no toolkit answer reached it.
    static const char *const toolkit[] = {"AT+ZSEL", "AT+ZBK", "AT+ZDISTR", "AT+ZINKR", "AT+ZINPR",
                                          "AT*TST"};
    // rfind with position 0 can match only at the start: "AT+ZBK=1" gives 0 for the prefix
    // "AT+ZBK", and a command without the prefix gives npos.
    for (const std::string &command : sim->commands())
        for (const char *prefix : toolkit)
            EXPECT_NE(command.rfind(prefix, 0), 0u) << command;
}

TEST_F(StkServiceTest, RemovingTheModemClearsEverything)
{
    startMainMenu();
    // An open text request gives the bean a prompt and a waiting status, so the checks below have
    // something to see cleared.
    ASSERT_TRUE(choose(2, &OvServiceStkBeanForUiRead::signalInputString));
    QSignalSpy unready(bean(), &OvServiceStkBeanForUiRead::signalStkModuleUnready);
    sim->unplug();
    ASSERT_TRUE(WaitUntil([&] { return unready.count() > 0; }));
    EXPECT_FALSE(bean()->m_IsStkReady);
    EXPECT_EQ(bean()->m_Status, StkModuleStatus_None);
    EXPECT_EQ(bean()->m_MenuState, STK_MENU_NONE);
    EXPECT_TRUE(bean()->m_StkMenu.m_Items.isEmpty());
    EXPECT_TRUE(bean()->m_InputPrompt.isEmpty());
    // Without the modem the service must refuse new menu calls as well as empty its bean.
    EXPECT_FALSE(stk()->createMenu());
    EXPECT_FALSE(stk()->selectMenuItem(1));
}

} // namespace

// A SIM toolkit session through the real SDK and codec libraries against the
// simulated card, which sends its texts coded as the SIM does: the main menu,
// a select-item menu, a text shown and confirmed, and an input asked for and
// answered.
#include "AdapterFixture.h"

#include "Core/RaxDevice.h"

#include <thread>

namespace adaptertest {
namespace {

using modemsim::ModemState;

class AdapterToolkitTest : public AdapterSimTest {
protected:
    IStkFunctor* startToolkit()
    {
        startModem();
        auto* device = dynamic_cast<CRaxDevice*>(openOnline());
        if (device == nullptr) return nullptr;
        IStkFunctor* stk = device->GetFunctorMgr()->GetStkFunctor();
        EXPECT_EQ(stk->RegisterSTKEventCallback(), KIV_RAX_ERROR_SUCCESS);
        return stk;
    }

    // The GUI's part: the card's parked notice handed back (it may have come
    // before the request returned), then its record read.
    bool handOver(IStkFunctor* stk, KIV_RAX_CALLBACK wanted)
    {
        const std::size_t had = recorder.count(wanted);
        for (int i = 0; i < 500; ++i) {
            stk->GetRaiseEventStkInfo();
            if (recorder.count(wanted) > had) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    std::vector<std::string> responses()
    {
        std::vector<std::string> out;
        sim->withState([&](ModemState& s) { out = s.toolkit.responses; });
        return out;
    }
};

TEST_F(AdapterToolkitTest, MenusAndText)
{
    IStkFunctor* stk = startToolkit();
    ASSERT_NE(stk, nullptr);
    ASSERT_EQ(stk->CreateMainMenu(), KIV_RAX_ERROR_SUCCESS);
    KIV_RAX_STK_MENU_INFO menu;
    stk->GetStkMainMenu(menu);
    EXPECT_EQ(menu.m_Title, L"PEM Services");
    ASSERT_EQ(menu.m_Items.size(), 3u);
    EXPECT_EQ(menu.m_Items[2].m_Id, 3);
    EXPECT_EQ(menu.m_Items[2].m_Text, L"Settings");

    ASSERT_EQ(stk->SelectMainMenuItem(3), 0);
    ASSERT_TRUE(handOver(stk, KIV_RAX_CALLBACK_DEVICE_STK_SUB_MENU));
    KIV_RAX_STK_MENU_INFO sub;
    stk->GetStkSubMenu(sub);
    EXPECT_EQ(sub.m_Title, L"Settings");
    ASSERT_EQ(sub.m_Items.size(), 2u);
    EXPECT_EQ(sub.m_Items[1].m_Id, 32);
    EXPECT_EQ(sub.m_Items[1].m_Text, L"Ring tone");
    ASSERT_EQ(stk->BackToLastMenu(2), 0);

    ASSERT_EQ(stk->SelectMainMenuItem(1), 0);
    ASSERT_TRUE(handOver(stk, KIV_RAX_CALLBACK_DEVICE_STK_DISPLAY_TEXT));
    KIV_RAX_STK_TEXT_INFO text;
    stk->GetStkRepotText(text);
    EXPECT_EQ(text.m_Text, L"Today: sunny");
    EXPECT_EQ(stk->ConfirmDisplayText(0), 0);

    EXPECT_FALSE(responses().empty()) << "the choices and the confirmation reached the card";
}

// Regression: choosing the input item never brought the input request.
TEST_F(AdapterToolkitTest, MainMenuSelectGetInputAndTerminalResponse)
{
    IStkFunctor* stk = startToolkit();
    ASSERT_NE(stk, nullptr);
    ASSERT_EQ(stk->CreateMainMenu(), KIV_RAX_ERROR_SUCCESS);
    KIV_RAX_STK_MENU_INFO menu;
    stk->GetStkMainMenu(menu);
    ASSERT_EQ(menu.m_Items.size(), 3u);
    EXPECT_EQ(menu.m_Items[1].m_Text, L"Balance");

    ASSERT_EQ(stk->SelectMainMenuItem(menu.m_Items[1].m_Id), 0);
    ASSERT_TRUE(handOver(stk, KIV_RAX_CALLBACK_DEVICE_STK_INPUT_STRING));
    KIV_RAX_STK_INPUT_STRING_INFO request;
    stk->GetStkInputString(request);
    EXPECT_EQ(request.m_Text, L"Enter PIN");
    EXPECT_EQ(request.m_Value1, 0);
    EXPECT_EQ(request.m_Value2, 8) << "the longest answer";
    EXPECT_EQ(request.m_Value3, 4) << "the shortest answer";

    // The answer goes back coded: "1234" in the GSM alphabet.
    ASSERT_EQ(stk->SetInputString(0, L"1234", 0), 0);
    ASSERT_TRUE(handOver(stk, KIV_RAX_CALLBACK_DEVICE_STK_DISPLAY_TEXT));
    KIV_RAX_STK_TEXT_INFO text;
    stk->GetStkRepotText(text);
    EXPECT_EQ(text.m_Text, L"Balance 5.00");
    EXPECT_EQ(responses(), (std::vector<std::string>{"ZSELM=2", "ZINPR=0,31323334"}));
}

// Texts outside the GSM alphabet come as UCS-2 (80 form) and are decoded.
TEST_F(AdapterToolkitTest, UnicodeMenuTexts)
{
    IStkFunctor* stk = startToolkit();
    ASSERT_NE(stk, nullptr);
    sim->withState([](ModemState& s) { s.toolkit.mainMenu.title = "\xe6\x9c\x8d\xe5\x8a\xa1"; });
    ASSERT_EQ(stk->CreateMainMenu(), KIV_RAX_ERROR_SUCCESS);
    KIV_RAX_STK_MENU_INFO menu;
    stk->GetStkMainMenu(menu);
    EXPECT_EQ(menu.m_Title, L"\u670d\u52a1");
    EXPECT_EQ(menu.m_Items.size(), 3u);
}

} // namespace
} // namespace adaptertest

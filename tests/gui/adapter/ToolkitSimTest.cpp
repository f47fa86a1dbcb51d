// A SIM toolkit session through the real SDK and codec libraries against the
// simulated card: the main menu, a select-item menu, a text shown and
// confirmed.
#include "AdapterFixture.h"

#include "Core/RaxDevice.h"

#include <thread>

namespace adaptertest {
namespace {

using modemsim::ModemState;

// A text in the card's UCS-2 coding: 80, then four hex digits a character.
std::string ucs2(const std::string& text)
{
    static const char* digits = "0123456789ABCDEF";
    std::string hex = "80";
    for (unsigned char c : text) hex += std::string("00") + digits[c >> 4] + digits[c & 15];
    return hex;
}

class AdapterToolkitTest : public AdapterSimTest {
protected:
    IStkFunctor* startToolkit()
    {
        startModem();
        // The card sends its texts coded.
        sim->withState([](ModemState& s) {
            auto code = [](modemsim::ToolkitMenu& m) {
                m.title = ucs2(m.title);
                for (auto& item : m.items) item.second = ucs2(item.second);
            };
            code(s.toolkit.mainMenu);
            for (auto& [id, m] : s.toolkit.subMenus) code(m);
            for (auto& [id, t] : s.toolkit.texts) t = ucs2(t);
            for (auto& [id, t] : s.toolkit.inputs) t = ucs2(t);
        });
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

} // namespace
} // namespace adaptertest

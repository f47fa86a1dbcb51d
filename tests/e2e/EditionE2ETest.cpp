// The edition programs: pemdash-r19k against the simulated modem starts collapsed on
// its configured page, expands, walks every function button's page with the selector
// under it, slides the button row, and follows operator, signal and roaming as the
// modem's registration changes; the shipped pemdash runs the Quenta window.
#include "PemdashSession.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::chrono_literals;

namespace {

int number(const std::string &text)
{
    try {
        return std::stoi(text);
    } catch (...) {
        return -100000;
    }
}

// The window is up, it is the R19K window and it starts collapsed.
void expectCollapsedEditionWindow(pemtest::PemdashSession &s)
{
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    EXPECT_EQ(s.Command("class MainForm"), "ok OvFormMain_R19K");
    EXPECT_EQ(s.Get("MainForm", "height"), "188");
}

void clickExpand(pemtest::PemdashSession &s, const std::string &height)
{
    ASSERT_TRUE(s.Click("pushButtonExpand"));
    EXPECT_TRUE(s.WaitFor([&] { return s.Get("MainForm", "height") == height; }, 10s)) << s.Get("MainForm", "height");
}

TEST(EditionE2E, R19KWindowExpandsWalksItsPagesSlidesItsBarAndFollowsTheNetwork)
{
    pemtest::SessionOptions options;
    options.program = "pemdash-r19k";
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    pemtest::PemdashSession &s = session;

    expectCollapsedEditionWindow(s);
    // On the data page (InitFormId "FormIdData", the first of the stack).
    EXPECT_EQ(s.Get("stackedMainFunc", "currentIndex"), "0");
    EXPECT_TRUE(s.WaitFor([&] { return s.Text("labelOperator").find("PEM Net") != std::string::npos; }, 30s))
        << s.Text("labelOperator");
    EXPECT_FALSE(s.Screenshot("r19k-collapsed").empty());

    clickExpand(s, "653");
    EXPECT_FALSE(s.Screenshot("r19k-expanded").empty());

    // Each button shows its page; the selector glides under the button (centred).
    const struct {
        const char *button;
        int index; // in the page stack: 64, 17, 14, 66, 34, 60, 2, 30, 33
    } pages[] = {{"pushButtonShortMessage", 1}, {"pushButtonPhonebook", 2}, {"pushButtonCall", 7},
                 {"pushButtonSettings", 3},     {"pushButtonUssd", 4},      {"pushButtonStk", 8},
                 {"pushButtonHome", 6},         {"pushButtonDataRecord", 0}};
    for (const auto &page : pages) {
        SCOPED_TRACE(page.button);
        // The call pages have buttons of the same names: the bar's own are meant.
        const std::string button = std::string("widgetMainFunctionBar>") + page.button;
        ASSERT_TRUE(s.Click(button));
        EXPECT_TRUE(s.WaitFor([&] { return number(s.Get("stackedMainFunc", "currentIndex")) == page.index; }, 5s));
        const int centre = number(s.Get(button, "x")) + number(s.Get(button, "width")) / 2;
        EXPECT_TRUE(s.WaitFor(
            [&] { return number(s.Get("labelSelector", "x")) + number(s.Get("labelSelector", "width")) / 2 == centre; },
            5s))
            << s.Get("labelSelector", "x");
    }
    EXPECT_FALSE(s.Screenshot("r19k-data-page").empty());

    // Eight buttons: the row is 672 px and slides by 84 px until its end is in view.
    EXPECT_EQ(s.Get("widgetMainFunctionItemAll", "width"), "672");
    EXPECT_EQ(s.Get("pushButtonMoveLeft", "enabled"), "false");
    int slid = 0;
    while (s.Get("pushButtonMoveRight", "enabled") == "true" && slid < 8) {
        ASSERT_TRUE(s.Click("pushButtonMoveRight"));
        ++slid;
        EXPECT_TRUE(s.WaitFor([&] { return number(s.Get("widgetMainFunctionItemAll", "x")) == -84 * slid; }, 5s));
        // The enabled state follows when the slide has ended.
        s.WaitFor([&] { return s.Get("pushButtonMoveLeft", "enabled") == "true"; }, 2s);
    }
    EXPECT_EQ(slid, 4);
    EXPECT_FALSE(s.Screenshot("r19k-slid").empty());
    while (s.Get("pushButtonMoveLeft", "enabled") == "true" && slid > 0) {
        ASSERT_TRUE(s.Click("pushButtonMoveLeft"));
        --slid;
        EXPECT_TRUE(s.WaitFor([&] { return number(s.Get("widgetMainFunctionItemAll", "x")) == -84 * slid; }, 5s));
        s.WaitFor([&] { return s.Get("pushButtonMoveRight", "enabled") == "true"; }, 2s);
    }
    EXPECT_EQ(slid, 0);

    // The network: a new operator name, roaming, a weaker signal, then home again.
    EXPECT_EQ(s.Visible("labelRoamStatus"), false);
    EXPECT_EQ(s.Sim("operator Far Away Net"), "ok");
    EXPECT_EQ(s.Sim("register 5"), "ok");
    EXPECT_EQ(s.Sim("signal 6"), "ok");
    EXPECT_TRUE(s.WaitFor([&] { return s.Visible("labelRoamStatus"); }, 30s));
    EXPECT_TRUE(s.WaitFor([&] { return s.Text("labelOperator").find("Far Away Net") != std::string::npos; }, 30s))
        << s.Text("labelOperator");
    EXPECT_EQ(s.Get("labelSignal", "toolTip"), "");
    EXPECT_FALSE(s.Screenshot("r19k-roaming").empty());
    EXPECT_EQ(s.Sim("register 1"), "ok");
    EXPECT_TRUE(s.WaitFor([&] { return !s.Visible("labelRoamStatus"); }, 30s));

    clickExpand(s, "188");
    EXPECT_EQ(s.Quit(), 0);
}

TEST(EditionE2E, ShippedProgramRunsTheQuentaWindowWithItsPortalButtons)
{
    pemtest::SessionOptions options;
    options.program = "pemdash";
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    pemtest::PemdashSession &s = session;

    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    EXPECT_EQ(s.Command("class MainForm"), "ok OvFormMain_Quenta");
    // The window keeps the size of its .ui: no collapsed height.
    EXPECT_EQ(s.Get("MainForm", "width"), "774");
    EXPECT_EQ(s.Get("MainForm", "height"), "520");
    for (const char *shown : {"pushButtonQuentaHome", "pushButtonAccount", "pushButtonQuentaUssd", "pushButtonUpgrade",
                              "pushButtonHelpCall", "pushButtonFaq", "pushButtonTools", "lineEditGoogleSearch"})
        EXPECT_TRUE(s.Visible(shown)) << shown;
    EXPECT_FALSE(s.Visible("pushButtonMenu"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("pushButtonQuentaUssd", "enabled") == "true"; }, 30s));
    ASSERT_TRUE(s.Click("pushButtonQuentaUssd"));
    EXPECT_TRUE(s.WaitFor([&] { return s.Get("stackedMainFunc", "currentIndex") == "4"; }, 5s))
        << s.Get("stackedMainFunc", "currentIndex");
    EXPECT_FALSE(s.Screenshot("quenta-window").empty());
    EXPECT_EQ(s.Quit(), 0);
}

} // namespace

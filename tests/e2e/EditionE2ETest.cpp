// The edition programs: pemdash-r19k against the simulated modem starts collapsed on
// its configured page, expands, walks every function button's page with the selector
// under it, slides the button row, and follows operator, signal and roaming as the
// modem's registration changes; the shipped pemdash runs the Quenta window.
#include "PemdashSession.h"

#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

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

// A moved widget shows its target place up to one frame before its animation ends, and
// the window takes no click for another animation until then: wait for that end.
bool editionAnimationEnded(pemtest::PemdashSession &s)
{
    return s.WaitFor([&] { return s.Get("MainForm", "animating") == "false"; }, 10s);
}

void clickExpand(pemtest::PemdashSession &s, const std::string &height)
{
    ASSERT_TRUE(s.Click("pushButtonExpand"));
    EXPECT_TRUE(s.WaitFor([&] { return s.Get("MainForm", "height") == height; }, 10s)) << s.Get("MainForm", "height");
    EXPECT_TRUE(editionAnimationEnded(s));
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
        ASSERT_TRUE(s.SlideBarTo(button));
        ASSERT_TRUE(s.Click(button));
        EXPECT_TRUE(s.WaitFor([&] { return number(s.Get("stackedMainFunc", "currentIndex")) == page.index; }, 5s));
        const int centre = number(s.Get(button, "x")) + number(s.Get(button, "width")) / 2;
        EXPECT_TRUE(s.WaitFor(
            [&] { return number(s.Get("labelSelector", "x")) + number(s.Get("labelSelector", "width")) / 2 == centre; },
            5s))
            << s.Get("labelSelector", "x");
        EXPECT_TRUE(editionAnimationEnded(s));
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
        EXPECT_TRUE(editionAnimationEnded(s));
        EXPECT_EQ(s.Get("pushButtonMoveLeft", "enabled"), "true");
    }
    EXPECT_EQ(slid, 4);
    EXPECT_FALSE(s.Screenshot("r19k-slid").empty());
    while (s.Get("pushButtonMoveLeft", "enabled") == "true" && slid > 0) {
        ASSERT_TRUE(s.Click("pushButtonMoveLeft"));
        --slid;
        EXPECT_TRUE(s.WaitFor([&] { return number(s.Get("widgetMainFunctionItemAll", "x")) == -84 * slid; }, 5s));
        EXPECT_TRUE(editionAnimationEnded(s));
        EXPECT_EQ(s.Get("pushButtonMoveRight", "enabled"), "true");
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
    // The window keeps the size of its .ui: no collapsed height. The connect strip
    // stands above the pages and is in sight from the start.
    EXPECT_EQ(s.Get("MainForm", "width"), "774");
    EXPECT_EQ(s.Get("MainForm", "height"), "604");
    EXPECT_TRUE(s.Visible("stackedWidgetConnect>pushButtonConnect"));
    for (const char *shown : {"pushButtonQuentaHome", "pushButtonAccount", "pushButtonQuentaUssd", "pushButtonUpgrade",
                              "pushButtonHelpCall", "pushButtonFaq", "pushButtonTools", "lineEditGoogleSearch"})
        EXPECT_TRUE(s.Visible(shown)) << shown;
    EXPECT_FALSE(s.Visible("pushButtonMenu"));
    // The traffic page's two buttons open their pages (built when first asked for);
    // the limit page's cancel comes back to the traffic page.
    ASSERT_TRUE(s.Click("ConnectDataGraphForm>pushButtonLimitSetting"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("DataLimitSettings>pushButtonApply"); }, 10s));
    ASSERT_TRUE(s.Click("DataLimitSettings>pushButtonCancel"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("ConnectDataGraphForm"); }, 10s));
    ASSERT_TRUE(s.Click("ConnectDataGraphForm>pushButtonDataRecords"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("ConnectLogForm"); }, 10s));
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("pushButtonQuentaUssd", "enabled") == "true"; }, 30s));
    ASSERT_TRUE(s.Click("pushButtonQuentaUssd"));
    EXPECT_TRUE(s.WaitFor([&] { return s.Get("stackedMainFunc", "currentIndex") == "4"; }, 5s))
        << s.Get("stackedMainFunc", "currentIndex");
    EXPECT_FALSE(s.Screenshot("quenta-window").empty());
    EXPECT_EQ(s.Quit(), 0);
}

// The shipped pemdash shows its web views with our pages; scripts in the toolbar page
// switch the window's pages by exact link names; the search reaches the browser
// launcher as one decoded query; minimising shows the mini window with its page.
TEST(EditionE2E, QuentaWebViewsThePageBridgeTheSearchAndTheMiniWindow)
{
    pemtest::SessionOptions options;
    options.program = "pemdash";
    // The browser launcher records what it was handed, once.
    options.programFiles.push_back(
        {"Data/launchFirefox.sh", "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.out.tmp\" && mv \"$0.out.tmp\" \"$0.out\"\n"});
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    pemtest::PemdashSession &s = session;
    std::filesystem::permissions(s.ProgramDir() + "/Data/launchFirefox.sh", std::filesystem::perms::owner_all);
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));

    // The page loaded and its view shown in the window (the pages may load before the
    // views are placed).
    const auto pageShown = [&](const std::string &view, const std::string &title) {
        return s.WaitFor([&] { return s.Visible("webView_" + view) &&
                                      s.WebRun(view, "document.readyState + ' ' + document.title", 2s) ==
                                          "\"complete " + title + "\""; },
                         60s);
    };
    ASSERT_TRUE(pageShown("toolbar", "Toolbar")) << s.WebUrl("toolbar");
    ASSERT_TRUE(pageShown("side", "Offers")) << s.WebUrl("side");
    EXPECT_NE(s.WebUrl("toolbar").find("/Data/Toolbar/toolbar.html"), std::string::npos) << s.WebUrl("toolbar");
    EXPECT_NE(s.WebUrl("side").find("/Data/Offline/side.html"), std::string::npos) << s.WebUrl("side");
    EXPECT_FALSE(s.Screenshot("quenta-views").empty());
    // The views draw in software: no graphics driver came into the program with them
    // (on X without a graphics card, the software one and its compiler held 45 to 55 MiB).
    {
        std::ifstream in("/proc/" + std::to_string(s.ProgramPid()) + "/maps");
        const std::string maps((std::istreambuf_iterator<char>(in)), {});
        ASSERT_FALSE(maps.empty());
        EXPECT_EQ(maps.find("/dri/"), std::string::npos);
        EXPECT_EQ(maps.find("libLLVM"), std::string::npos);
    }

    ASSERT_TRUE(s.WaitFor([&] { return s.Get("pushButtonQuentaHome", "enabled") == "true"; }, 30s));
    ASSERT_TRUE(s.Click("pushButtonQuentaHome"));
    ASSERT_TRUE(pageShown("home", "Home")) << s.WebUrl("home");
    EXPECT_FALSE(s.Screenshot("quenta-home").empty());

    // Each link name opens its page; "sms" is no link and leaves the page shown.
    const struct {
        const char *link, *page;
    } links[] = {{"SMS", "SmsForm"},
                 {"sms", "SmsForm"},
                 {"Call", "CallModuleForm"},
                 {"phonebook", "PhonebookModule"},
                 {"NetInfo", "DataFormModule"}};
    for (const auto &l : links) {
        SCOPED_TRACE(l.link);
        const std::string index = s.Get("stackedMainFunc", "currentIndex");
        EXPECT_EQ(s.WebRun("toolbar", std::string("OvFormMain_Quenta.sendLink('") + l.link + "'); 1"), "1");
        if (std::string(l.link) == "sms") {
            std::this_thread::sleep_for(500ms);
            EXPECT_EQ(s.Get("stackedMainFunc", "currentIndex"), index);
        }
        EXPECT_TRUE(s.WaitFor([&] { return s.Visible(l.page); }, 10s));
    }

    // The search: one q, decoded as typed.
    ASSERT_TRUE(s.Type("lineEditGoogleSearch", "C# & C++"));
    ASSERT_TRUE(s.Click("pushButtonGoogleSearch"));
    const std::string launched = s.ProgramDir() + "/Data/launchFirefox.sh.out";
    std::string url;
    ASSERT_TRUE(s.WaitFor([&] {
        std::ifstream in(launched);
        url.assign(std::istreambuf_iterator<char>(in), {});
        return !url.empty();
    }, 10s));
    const QUrlQuery query{QUrl(QString::fromStdString(url))};
    EXPECT_EQ(query.queryItems(QUrl::FullyDecoded).size(), 1) << url;
    EXPECT_EQ(query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).toStdString(), "C# & C++") << url;
    EXPECT_EQ(s.Text("lineEditGoogleSearch"), "");

    // Minimised: the mini window with its page.
    ASSERT_TRUE(s.Click("pushButtonMinimize"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MiniMainForm"); }, 10s));
    ASSERT_TRUE(pageShown("mini", "pemdash")) << s.WebUrl("mini");
    EXPECT_NE(s.WebUrl("mini").find("/Data/Offline/mini.html"), std::string::npos);
    EXPECT_FALSE(s.Screenshot("quenta-mini").empty());
    EXPECT_EQ(s.Quit(), 0);
}

} // namespace

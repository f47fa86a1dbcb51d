// Every function an edition offers is reachable and answers, in each of the three
// programs against the simulated modem: About from the menu, the SIM toolkit page with
// the simulator's toolkit menu, a manual update check that ends in a shown result (the
// stand-in updater asks a stand-in update server that has nothing newer), the home
// page's overview in the base and R19K windows, and each side
// button of the Quenta window, or its disabled state with the reason in its tool tip.
// Screenshots of About, the update result and Quenta's tools menu are kept.
#include "PemdashSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <filesystem>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

const std::string kUpToDate = "pemdash is up to date.";

// A port of 127.0.0.1 that nobody listens on at the moment.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// The program with an installed version, the stand-in updater beside it and an update
// server whose newest version is the installed one.
class FunctionsE2E : public ::testing::Test {
protected:
    void start(const std::string &program)
    {
        char runtimeTemplate[] = "/tmp/pem-functions-run-XXXXXX";
        ASSERT_NE(::mkdtemp(runtimeTemplate), nullptr);
        runtime_ = runtimeTemplate;
        const std::string runtimeEnv = "XDG_RUNTIME_DIR=" + runtime_;

        web_.write("www/newest", "L_V1.1\n");
        const std::string port = std::to_string(freePort());
        std::string error;
        ASSERT_TRUE(server_.spawn({"/usr/bin/python3", "-m", "http.server", port, "--bind", "127.0.0.1", "--directory",
                                   web_.file("www")},
                                  {}, -1, -1, &error))
            << error;

        pemtest::SessionOptions options;
        options.program = program;
        options.programEnv = {runtimeEnv};
        options.configItems = {{"PublicConfig", "PCSoftVersion_LINUX", "L_V1.1"}};
        options.programFiles = {{"UpdateCfg.ini", "[UPDATE]\nENABLE_UPDATE=0\nUPDATE_FREQUENCE=0\n\n[Service]\nServiceURL="
                                                      "http://127.0.0.1:" + port + "\n"}};
        session_ = std::make_unique<pemtest::PemdashSession>(options);
        ASSERT_TRUE(session_->Start()) << session_->Error();
        ASSERT_TRUE(s().WaitFor([&] { return s().Visible("MainForm"); }, 30s));
        ASSERT_TRUE(s().WaitFor([&] { return s().Get("labelDatacardStatus", "toolTip") == "Modem ready"; }, 30s))
            << s().Get("labelDatacardStatus", "toolTip");
        ASSERT_TRUE(updater_.spawn({std::string(PEM_BUILD_DIR) + "/tools/updater-standin/pem-updater-standin",
                                    "--program-dir", s().ProgramDir()},
                                   {runtimeEnv}, -1, -1, &error))
            << error;
    }
    void TearDown() override
    {
        if (session_) {
            EXPECT_EQ(session_->Quit(), 0);
        }
        session_.reset();
        updater_.terminate();
        server_.terminate();
        if (!runtime_.empty())
            std::filesystem::remove_all(runtime_);
    }
    pemtest::PemdashSession &s() { return *session_; }

    // About opens from the entry and closes with its button.
    void openAndCloseAbout(const std::string &entry, const std::string &screenshot)
    {
        ASSERT_TRUE(s().Click(entry));
        ASSERT_TRUE(s().WaitFor([&] { return s().Visible("AboutForm"); }, 10s)) << s().Command("windows");
        EXPECT_FALSE(s().Screenshot(screenshot).empty());
        ASSERT_TRUE(s().Click("AboutForm>pushButtonClose"));
        EXPECT_TRUE(s().WaitFor([&] { return !s().Visible("AboutForm"); }, 10s));
    }

    // The home page tells the network, the connection, unread messages and missed calls
    // as they are, and its messages button opens the messages page.
    void expectHomeOverview(const std::string &screenshot)
    {
        ASSERT_TRUE(s().WaitFor([&] { return s().Visible("labelNetworkName"); }, 10s));
        EXPECT_TRUE(s().WaitFor([&] { return s().Text("labelNetworkName").find("PEM") != std::string::npos; }, 30s))
            << s().Text("labelNetworkName");
        EXPECT_EQ(s().Text("labelConnectionState"), "Disconnected");
        EXPECT_EQ(s().Text("labelCallsCount"), "No missed calls");
        const std::string messages = s().Text("labelMessagesCount");
        EXPECT_TRUE(messages == "No unread messages" || messages.find("unread message") != std::string::npos) << messages;
        EXPECT_FALSE(s().Screenshot(screenshot).empty());
        ASSERT_TRUE(s().Click("pushButtonHomeMessages"));
        EXPECT_TRUE(s().WaitFor([&] { return s().Visible("SmsForm") && !s().Visible("labelNetworkName"); }, 10s))
            << s().Command("windows");
    }

    // The home page's calls button opens the call history.
    void expectHomeOpensTheCallLog()
    {
        ASSERT_TRUE(s().WaitFor([&] { return s().Visible("pushButtonHomeCalls"); }, 10s));
        ASSERT_TRUE(s().Click("pushButtonHomeCalls"));
        EXPECT_TRUE(s().WaitFor([&] { return s().Visible("CallRecordForm"); }, 10s)) << s().Command("windows");
    }

    // The toolkit page lists the simulated SIM's main menu.
    void expectToolkitMenu()
    {
        ASSERT_TRUE(s().WaitFor([&] { return s().Text("lineEditTitle") == "PEM Services"; }, 60s))
            << s().Text("lineEditTitle");
        EXPECT_TRUE(s().Visible("listWidgetStkMenu"));
        EXPECT_EQ(s().Rows("listWidgetStkMenu"), 3);
    }

    // The update page's check ends in its result.
    void checkForUpdatesOnThePage(const std::string &screenshot)
    {
        ASSERT_TRUE(s().WaitFor([&] { return s().Visible("pushButtonManualUpdate"); }, 10s));
        EXPECT_TRUE(checkUntilUpToDate("pushButtonManualUpdate", "labelUpdateResult"));
        EXPECT_FALSE(s().Screenshot(screenshot).empty());
    }

    // Clicks the button until the label tells "up to date" (the updater may not listen
    // yet at the first clicks, which the label then says).
    bool checkUntilUpToDate(const std::string &button, const std::string &label)
    {
        const bool done = s().WaitFor(
            [&] {
                if (s().Text(label) != kUpToDate)
                    s().Click(button);
                return s().WaitForText(label, kUpToDate, 2s);
            },
            30s);
        if (!done)
            ADD_FAILURE() << label << ": " << s().Text(label);
        return done;
    }

    std::string runtime_;
    pemtest::TempRoot web_;
    pemtest::ChildProcess server_;
    pemtest::ChildProcess updater_;
    std::unique_ptr<pemtest::PemdashSession> session_;
};

TEST_F(FunctionsE2E, BaseOpensAboutTheToolkitUpdatesDiagnosticsAndTheCallHistory)
{
    start("pemdash-base");
    // The window opens on its home page.
    expectHomeOverview("base-home");
    ASSERT_TRUE(s().Click("pushButtonHome"));
    expectHomeOpensTheCallLog();

    // The call log shown has a menu button of the same name: the title bar's is meant.
    ASSERT_TRUE(s().Click("widgetTitleBar>pushButtonMenu"));
    ASSERT_TRUE(s().WaitFor([&] { return s().Visible("menuMain"); }, 5s));
    s().Xdotool({"key", "Escape"});
    openAndCloseAbout("MainMenu_About_Str", "base-about");

    ASSERT_TRUE(s().Click("pushButtonStk"));
    expectToolkitMenu();
    EXPECT_EQ(s().Text("labelMainTitle"), "SIM menu");

    ASSERT_TRUE(s().Click("pushButtonSettings"));
    ASSERT_TRUE(s().Click("pushButtonDiagnose"));
    EXPECT_TRUE(s().WaitFor([&] { return s().Visible("tabWidgetDiagnose"); }, 10s));
    ASSERT_TRUE(s().Click("pushButtonUpdateSettings"));
    checkForUpdatesOnThePage("base-update-page");

    // The menu's diagnostics entry opens the same page.
    ASSERT_TRUE(s().Click("pushButtonHome"));
    ASSERT_TRUE(s().Click("MainMenu_Diagnose_Str"));
    EXPECT_TRUE(s().WaitFor([&] { return s().Visible("tabWidgetDiagnose"); }, 10s));
    EXPECT_EQ(s().Text("labelMainTitle"), "Settings");

    // The call-log button opens the call page's history.
    ASSERT_TRUE(s().Click("pushButtonCallhis"));
    EXPECT_TRUE(s().WaitFor([&] { return s().Visible("CallRecordForm"); }, 10s)) << s().Command("windows");
    EXPECT_EQ(s().Text("labelMainTitle"), "Call log");
}

TEST_F(FunctionsE2E, R19KOpensAboutTheToolkitAndTheUpdatePage)
{
    start("pemdash-r19k");
    ASSERT_TRUE(s().Click("pushButtonExpand"));
    ASSERT_TRUE(s().WaitFor([&] { return s().Get("MainForm", "height") == "653"; }, 10s));
    openAndCloseAbout("MainMenu_About_Str", "r19k-about");

    ASSERT_TRUE(s().SlideBarTo("pushButtonHome"));
    ASSERT_TRUE(s().Click("pushButtonHome"));
    expectHomeOverview("r19k-home");
    ASSERT_TRUE(s().SlideBarTo("pushButtonHome"));
    ASSERT_TRUE(s().Click("pushButtonHome"));
    expectHomeOpensTheCallLog();

    // The function bar slides: its arrows bring the toolkit button into sight.
    ASSERT_TRUE(s().SlideBarTo("pushButtonStk"));
    ASSERT_TRUE(s().Click("pushButtonStk"));
    expectToolkitMenu();

    // Settings › Advanced settings › Updates.
    ASSERT_TRUE(s().SlideBarTo("pushButtonSettings"));
    ASSERT_TRUE(s().Click("pushButtonSettings"));
    ASSERT_TRUE(s().Click("pushButtonAdvancedSetting"));
    ASSERT_TRUE(s().WaitFor([&] { return s().Visible("pushButtonUpdateSettings"); }, 10s));
    ASSERT_TRUE(s().Click("pushButtonUpdateSettings"));
    checkForUpdatesOnThePage("r19k-update-page");
}

TEST_F(FunctionsE2E, QuentaToolsMenuReachesEveryFunctionAndSideButtonsAnswerOrSayWhyNot)
{
    start("pemdash");
    ASSERT_TRUE(s().Click("pushButtonTools"));
    ASSERT_TRUE(s().WaitFor([&] { return s().Visible("menuQuentaTools"); }, 5s));
    EXPECT_FALSE(s().Screenshot("quenta-tools-menu").empty());
    s().Xdotool({"key", "Escape"});
    for (const char *entry : {"actionQuentaStk", "MainMenu_AirplaneMode_Str", "MainMenu_ManualUpdate_Str",
                              "MainMenu_ResetDefaultSettings_Str", "MainMenu_About_Str"})
        EXPECT_NE(s().Get(entry, "text"), "") << entry;
    openAndCloseAbout("MainMenu_About_Str", "quenta-about");

    ASSERT_TRUE(s().Click("actionQuentaStk"));
    expectToolkitMenu();

    // Account and help line have no target in the shipped configuration: off, and the
    // tool tip says why. FAQ opens the page in the program's Help folder.
    const struct {
        const char *button, *enabled, *tip;
    } side[] = {{"pushButtonAccount", "false", "No account page is set up in this program's configuration."},
                {"pushButtonHelpCall", "false", "No help line number is set up in this program's configuration."},
                {"pushButtonFaq", "true", "Frequent questions"},
                {"pushButtonUpgrade", "true", "Upgrade: the operator's offers, or a newer pemdash"}};
    for (const auto &b : side) {
        EXPECT_EQ(s().Get(b.button, "enabled"), b.enabled) << b.button;
        EXPECT_EQ(s().Get(b.button, "toolTip"), b.tip) << b.button;
    }
    EXPECT_TRUE(std::filesystem::exists(s().ProgramDir() + "/Help/FAQ.html"));
    EXPECT_TRUE(std::filesystem::exists(s().ProgramDir() + "/Help/English/help.html"));

    // Upgrade without an operator page checks for a newer pemdash and tells the result.
    EXPECT_TRUE(checkUntilUpToDate("pushButtonUpgrade", "labelMessage"));
    EXPECT_FALSE(s().Screenshot("quenta-update-result").empty());
}

} // namespace

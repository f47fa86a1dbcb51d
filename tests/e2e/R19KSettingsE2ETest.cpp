// The R19K settings page in pemdash-r19k against the simulated modem: it opens on the
// connection tab, an alert box is stored at once, the network tab sends 3G only and a
// band, and a manual search lists the operators inside the tab while the main window's
// buttons wait, refuses the forbidden one and registers on "Other Net".
#include "E2EText.h"
#include "PemdashSession.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using namespace std::chrono_literals;

using pemtest::fileText;

namespace {

// The value of a key of the configuration file, whatever the order of its attributes.
std::string configValue(const std::string &path, const std::string &key)
{
    std::istringstream lines(fileText(path));
    for (std::string line; std::getline(lines, line);) {
        if (line.find("id=\"" + key + "\"") == std::string::npos)
            continue;
        const auto start = line.find("value=\"");
        if (start == std::string::npos)
            return {};
        const auto end = line.find('"', start + 7);
        return line.substr(start + 7, end - start - 7);
    }
    return {};
}

bool commandSent(pemtest::PemdashSession &s, const std::string &part)
{
    return s.Sim("commands").find(part) != std::string::npos;
}

TEST(R19KSettingsE2E, SettingsPageAlertsNetworkModeBandSearchAndRegistration)
{
    pemtest::SessionOptions options;
    options.program = "pemdash-r19k";
    options.programFiles.push_back({"config.ini", "[FEATURE]\nIsLteModem=1\nIsSupportBandSelect=1\n"});
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    pemtest::PemdashSession &s = session;

    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(s.WaitFor([&] { return s.Text("labelOperator").find("PEM") != std::string::npos; }, 30s));
    ASSERT_TRUE(s.Click("pushButtonExpand"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("MainForm", "height") == "653"; }, 10s));
    ASSERT_TRUE(s.SlideBarTo("widgetMainFunctionBar>pushButtonSettings"));
    ASSERT_TRUE(s.Click("widgetMainFunctionBar>pushButtonSettings"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("pushButtonAdvancedSetting"); }, 10s));
    ASSERT_TRUE(s.Click("pushButtonAdvancedSetting"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("SettingForm"); }, 10s));
    EXPECT_EQ(s.Command("class SettingForm"), "ok OvFormSetting_R19K");
    EXPECT_EQ(s.Get("stackedWidgetSettings", "currentIndex"), "0");  // the connection tab
    EXPECT_TRUE(s.Visible("ApnListBox"));
    EXPECT_FALSE(s.Screenshot("r19k-settings-connection").empty());

    // Alerts: a box is stored at once.
    ASSERT_TRUE(s.Click("pushButtonAlertSettings"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("checkBoxSMSalert"); }, 10s));
    EXPECT_EQ(s.Get("checkBoxSMSalert", "checked"), "true");
    ASSERT_TRUE(s.Click("checkBoxSMSalert"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("checkBoxSMSalert", "checked") == "false"; }, 5s));
    EXPECT_EQ(s.Get("pushButtonSMSalert", "enabled"), "false");
    const std::string config = s.ProgramDir() + "/Config/OvConfig.xml";
    EXPECT_TRUE(s.WaitFor([&] { return configValue(config, "isSmsMute") == "1"; }, 5s));
    EXPECT_FALSE(s.Screenshot("r19k-settings-alerts").empty());

    // Network: 3G only, then a band; the modem receives both.
    ASSERT_TRUE(s.Click("pushButtonNetworkSettings"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("comboBoxModePreference"); }, 10s));
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("comboBoxModePreference", "enabled") == "true"; }, 30s));
    ASSERT_TRUE(s.Type("comboBoxModePreference", "3"));
    EXPECT_TRUE(s.WaitFor([&] { return commandSent(s, "AT+ZSNT=2"); }, 10s)) << s.Sim("commands");
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("comboBoxBandSelect"); }, 10s));
    EXPECT_TRUE(s.CloseNote()) << "the mode's note";
    ASSERT_TRUE(s.Type("comboBoxBandSelect", "Band group 2"));
    EXPECT_TRUE(s.WaitFor([&] { return commandSent(s, "AT+ZPREFBAND=\"34\""); }, 10s)) << s.Sim("commands");
    EXPECT_FALSE(s.Screenshot("r19k-settings-network").empty());
    EXPECT_TRUE(s.CloseNote()) << "the band's note";

    // Manual search: the list in the tab, the main window's buttons off meanwhile.
    ASSERT_TRUE(s.Click("radioButtonManual"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("pushButtonSearch"); }, 5s));
    ASSERT_TRUE(s.Click("pushButtonSearch"));
    EXPECT_TRUE(s.WaitFor([&] { return s.Get("widgetMainFunctionBar>pushButtonSettings", "enabled") == "false"; }, 5s));
    ASSERT_TRUE(s.WaitFor([&] { return s.Rows("tableWidgetSearchResult") == 3; }, 60s));
    EXPECT_TRUE(s.WaitFor([&] { return s.Get("widgetMainFunctionBar>pushButtonSettings", "enabled") == "true"; }, 5s));
    // Every column in sight: the list scrolls no sideways.
    EXPECT_FALSE(s.Visible("tableWidgetSearchResult>qt_scrollarea_hcontainer"));
    EXPECT_FALSE(s.Screenshot("r19k-settings-search").empty());

    // The forbidden operator is refused without a command to the modem.
    ASSERT_TRUE(s.Select("tableWidgetSearchResult", 2));
    if (s.Get("pushButtonSelect", "enabled") == "true")
        s.Click("pushButtonSelect");
    EXPECT_FALSE(commandSent(s, "AT+COPS=1"));
    s.CloseNote(3s); // the refusal, when it was told
    // "Other Net": registered, the operator label follows.
    ASSERT_TRUE(s.Select("tableWidgetSearchResult", 1));
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("pushButtonSelect", "enabled") == "true"; }, 5s));
    ASSERT_TRUE(s.Click("pushButtonSelect"));
    EXPECT_TRUE(s.WaitFor([&] { return commandSent(s, "AT+COPS=1"); }, 10s));
    EXPECT_TRUE(s.WaitFor([&] { return s.Text("labelOperator").find("Other Net") != std::string::npos; }, 60s))
        << s.Text("labelOperator");
    EXPECT_FALSE(s.Screenshot("r19k-settings-registered").empty());
    EXPECT_EQ(s.Quit(), 0);
}

} // namespace

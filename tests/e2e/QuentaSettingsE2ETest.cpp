// The settings of the shipped program (the Quenta window) against the simulated modem,
// in a network namespace of its own: the page opens on the connection tab; a profile
// added and then edited through the hover toolbar is made the default for the modem,
// which the toolbar refuses while connected and allows after; the personal alert
// switches survive opening the alerts; the network tab offers its four modes; the data
// warnings 60 and 80 are stored and shown again.
#include "PemdashSession.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {

// The value of a key of the configuration file, whatever the order of its attributes.
std::string quentaConfigValue(const std::string &path, const std::string &key)
{
    std::istringstream lines(pemtest::ReadTextFile(path));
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

// The row of the profile list that carries the name; -1 when none.
int quentaProfileRow(pemtest::PemdashSession &s, const std::string &name)
{
    const int rows = s.Rows("ApnListBox");
    for (int row = 0; row < rows; ++row)
        if (s.Cell("ApnListBox", row, 0).find(name) != std::string::npos)
            return row;
    return -1;
}

// The hover toolbar's button (1 set default, 2 edit, 3 delete, 4 view).
std::string quentaToolButton(int number) { return "ToolBarForm>pushButton" + std::to_string(number); }

// The real pointer over the profile's row brings its toolbar.
bool hoverProfile(pemtest::PemdashSession &s, int row)
{
    // Off the list first, so the row is entered anew.
    s.MoveMouseTo("labelConnectionSettings");
    return s.MoveMouseTo("ApnListBox", row) &&
           s.WaitFor([&] { return s.Visible(quentaToolButton(4)); }, 5s);
}

// Onto the toolbar's button (the toolbar stays) and a real click there.
bool clickToolButton(pemtest::PemdashSession &s, int number)
{
    return s.MoveMouseTo(quentaToolButton(number)) && s.Visible(quentaToolButton(number)) &&
           s.Xdotool({"click", "1"}) == 0;
}

TEST(QuentaSettingsE2E, ProfilesDefaultWhileConnectedAlertsModesAndDataWarnings)
{
    pemtest::SessionOptions options;
    options.program = "pemdash";
    options.ownNetworkNamespace = true;
    options.configItems = {{"AlertConfig", "isPersonalSmsAlert", "1"}, {"AlertConfig", "isPersonalCallAlert", "1"}};
    pemtest::PemdashSession session(options);
    if (!session.Start()) {
        if (session.NetworkNamespaceRefused())
            GTEST_SKIP() << session.Error();
        FAIL() << session.Error();
    }
    pemtest::PemdashSession &s = session;
    const std::string config = s.ProgramDir() + "/Config/OvConfig.xml";

    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("pushButtonConnect", "enabled") == "true"; }, 60s));
    EXPECT_FALSE(s.Screenshot("start").empty());

    // The settings page opens on the connection tab.
    ASSERT_TRUE(s.Click("actionQuentaOptions"));
    // The system page first; its advanced button leads to the tabs.
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("pushButtonAdvancedSetting"); }, 10s));
    ASSERT_TRUE(s.Click("pushButtonAdvancedSetting"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("SettingForm"); }, 10s));
    EXPECT_EQ(s.Command("class SettingForm"), "ok OvFormSetting_R19K");
    EXPECT_EQ(s.Get("stackedWidgetSettings", "currentIndex"), "0");
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("ApnListBox") && s.Rows("ApnListBox") > 0; }, 10s));
    EXPECT_FALSE(s.Screenshot("settings-connection").empty());
    const int rowsBefore = s.Rows("ApnListBox");

    // Add.
    ASSERT_TRUE(s.Click("pushButtonAdd"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("lineEditConfigName"); }, 10s));
    ASSERT_TRUE(s.Type("lineEditConfigName", "Quenta E2E"));
    ASSERT_TRUE(s.Click("radioButtonManulApn"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("lineEditApnAddress", "enabled") == "true"; }, 5s));
    ASSERT_TRUE(s.Type("lineEditApnAddress", "added.quenta"));
    EXPECT_FALSE(s.Screenshot("editor-add").empty());
    ASSERT_TRUE(s.Click("pushButtonOk"));
    ASSERT_TRUE(s.WaitFor([&] { return !s.Visible("lineEditConfigName"); }, 10s));
    ASSERT_TRUE(s.WaitFor([&] { return s.Rows("ApnListBox") == rowsBefore + 1; }, 10s));
    int row = quentaProfileRow(s, "Quenta E2E");
    ASSERT_GE(row, 0);

    // Edit through the toolbar the pointer brings.
    ASSERT_TRUE(hoverProfile(s, row));
    EXPECT_FALSE(s.Screenshot("toolbar").empty());
    ASSERT_TRUE(clickToolButton(s, 2));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("lineEditConfigName"); }, 10s));
    EXPECT_EQ(s.Text("lineEditConfigName"), "Quenta E2E");
    EXPECT_EQ(s.Text("lineEditApnAddress"), "added.quenta");
    ASSERT_TRUE(s.Set("lineEditApnAddress", "text", ""));
    ASSERT_TRUE(s.Type("lineEditApnAddress", "edited.quenta"));
    ASSERT_TRUE(s.Click("pushButtonOk"));
    ASSERT_TRUE(s.WaitFor([&] { return !s.Visible("lineEditConfigName"); }, 10s));
    EXPECT_FALSE(s.Screenshot("edited").empty());

    // Connected: set default is refused (greyed, and a click on it does nothing).
    const std::string chat = s.SysRoot() + "/etc/ppp/chat-kvisp";
    const auto chatSets = [&](const std::string &apn) {
        return pemtest::ReadTextFile(chat).find("AT+CGDCONT=1,\"IP\",\"" + apn + "\"") != std::string::npos;
    };
    ASSERT_TRUE(s.Click("pushButtonConnect"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Text("pushButtonConnect") == "Disconnect"; }, 60s)) << s.Text("pushButtonConnect");
    row = quentaProfileRow(s, "Quenta E2E");
    ASSERT_TRUE(hoverProfile(s, row));
    EXPECT_EQ(s.Get(quentaToolButton(1), "enabled"), "false");
    EXPECT_EQ(s.Get(quentaToolButton(2), "enabled"), "true");
    EXPECT_FALSE(s.Screenshot("toolbar-connected").empty());
    ASSERT_TRUE(clickToolButton(s, 1));
    std::this_thread::sleep_for(1s);
    EXPECT_FALSE(chatSets("edited.quenta")) << pemtest::ReadTextFile(chat);

    // Disconnected: allowed, and the modem's dial-up files carry the edited APN.
    ASSERT_TRUE(s.Click("pushButtonConnect"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Text("pushButtonConnect") == "Connect"; }, 60s)) << s.Text("pushButtonConnect");
    ASSERT_TRUE(hoverProfile(s, row));
    ASSERT_TRUE(s.WaitFor([&] { return s.Get(quentaToolButton(1), "enabled") == "true"; }, 5s));
    ASSERT_TRUE(clickToolButton(s, 1));
    EXPECT_TRUE(s.WaitFor([&] { return chatSets("edited.quenta"); }, 20s)) << pemtest::ReadTextFile(chat);
    // The default profile is only shown: its toolbar offers nothing but the view.
    ASSERT_TRUE(hoverProfile(s, row));
    EXPECT_TRUE(s.WaitFor([&] { return s.Get(quentaToolButton(2), "enabled") == "false"; }, 5s));
    EXPECT_FALSE(s.Screenshot("default-set").empty());

    // Alerts: the personal switches stay as stored when the page opens and when an
    // on/off box is changed.
    ASSERT_TRUE(s.Click("pushButtonAlertSettings"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("checkBoxSMSalert"); }, 10s));
    EXPECT_EQ(s.Get("checkBoxPersonalSmsAlert", "checked"), "true");
    EXPECT_EQ(s.Get("checkBoxPersonalCallAlert", "checked"), "true");
    ASSERT_TRUE(s.Click("checkBoxCallAlert"));
    EXPECT_TRUE(s.WaitFor([&] { return quentaConfigValue(config, "isCallMute") == "1"; }, 5s));
    EXPECT_EQ(quentaConfigValue(config, "isPersonalSmsAlert"), "1");
    EXPECT_EQ(quentaConfigValue(config, "isPersonalCallAlert"), "1");
    EXPECT_FALSE(s.Screenshot("alerts").empty());

    // Network: the four fixed modes.
    ASSERT_TRUE(s.Click("pushButtonNetworkSettings"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("comboBoxModePreference"); }, 10s));
    EXPECT_EQ(s.Command("class NetworkSettings"), "ok OvFormNetworkSetting_Quenta");
    EXPECT_EQ(s.Get("comboBoxModePreference", "count"), "4");
    EXPECT_FALSE(s.Screenshot("network").empty());

    // Data usage: warnings at 60 and 80 are stored and shown again.
    ASSERT_NE(s.WebRun("toolbar", "OvFormMain_Quenta.sendLink('NetInfo'); true"), "");
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("pushButtonLimitSetting"); }, 20s));
    ASSERT_TRUE(s.Click("pushButtonLimitSetting"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("comboBoxFirstWarn"); }, 10s));
    if (s.Get("checkBoxApplyVolumeLimit", "checked") != "true") {
        ASSERT_TRUE(s.Click("checkBoxApplyVolumeLimit"));
    }
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("comboBoxFirstWarn", "enabled") == "true"; }, 5s));
    ASSERT_TRUE(s.Set("lineEditLimitData", "text", "500"));
    ASSERT_TRUE(s.Set("comboBoxFirstWarn", "currentText", "60"));
    ASSERT_TRUE(s.Set("comboBoxSecondWarn", "currentText", "80"));
    EXPECT_EQ(s.Text("comboBoxFirstWarn"), "60");
    EXPECT_EQ(s.Text("comboBoxSecondWarn"), "80");
    EXPECT_FALSE(s.Screenshot("data-warnings").empty());
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("pushButtonApply", "enabled") == "true"; }, 5s));
    ASSERT_TRUE(s.Click("pushButtonApply"));
    EXPECT_TRUE(s.WaitFor([&] { return s.Visible("MessageboxForm"); }, 10s));
    EXPECT_FALSE(s.Screenshot("data-warnings-stored").empty());
    s.Click("MessageboxForm>pushButtonOK");
    // Away to another page and back: the page is filled from what was stored.
    ASSERT_TRUE(s.Click("pushButtonCancel"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("pushButtonLimitSetting"); }, 10s));
    ASSERT_NE(s.WebRun("toolbar", "OvFormMain_Quenta.sendLink('SMS'); true"), "");
    ASSERT_TRUE(s.WaitFor([&] { return !s.Visible("pushButtonLimitSetting"); }, 10s));
    ASSERT_NE(s.WebRun("toolbar", "OvFormMain_Quenta.sendLink('NetInfo'); true"), "");
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("pushButtonLimitSetting"); }, 10s));
    ASSERT_TRUE(s.Click("pushButtonLimitSetting"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("comboBoxFirstWarn"); }, 10s));
    EXPECT_EQ(s.Text("comboBoxFirstWarn"), "60");
    EXPECT_EQ(s.Text("comboBoxSecondWarn"), "80");
    EXPECT_FALSE(s.Screenshot("data-warnings-again").empty());
    EXPECT_EQ(s.Quit(), 0);
}

} // namespace

// The system settings end to end: the real program under its own X server against the
// simulated modem. A factory reset from the main menu takes back the user's APN
// profile and USSD shortcut, auto-connect and a changed alert, refills the pages and
// writes profile 1 for the modem; the diagnostics page (edition T36W) shows its three
// tables filled from the modem and follows a connection and a registration change.
#include "PemdashSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sqlite3.h>

using namespace std::chrono_literals;

namespace {

// The shipped base configuration with text inserted before each anchor.
std::string configWith(const std::vector<std::pair<std::string, std::string>> &inserts)
{
    std::string xml = pemtest::ReadTextFile(std::string(PEM_SOURCE_DIR) + "/Develop/Resources/Config/OvConfig.xml");
    for (const auto &[before, text] : inserts) {
        const auto at = xml.find(before);
        if (at != std::string::npos)
            xml.insert(at, text);
    }
    return xml;
}

// Runs SQL on the running program's database; false when it could not.
bool execSql(const std::string &programDir, const std::string &sql)
{
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2((programDir + "/OvDb").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_busy_timeout(db, 5000) == SQLITE_OK && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The number of rows a query of one count gives; -1 when it fails.
long long countOf(const std::string &programDir, const std::string &sql)
{
    sqlite3 *db = nullptr;
    long long count = -1;
    if (sqlite3_open_v2((programDir + "/OvDb").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt *query = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr) == SQLITE_OK && sqlite3_step(query) == SQLITE_ROW)
            count = sqlite3_column_int64(query, 0);
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return count;
}

// The value of a configuration item in the program's stored configuration (the
// attributes of an item may come in either order).
std::string storedConfig(const std::string &programDir, const std::string &key)
{
    const std::string xml = pemtest::ReadTextFile(programDir + "/Config/OvConfig.xml");
    const auto at = xml.find("id=\"" + key + "\"");
    if (at == std::string::npos)
        return "<absent>";
    const auto open = xml.rfind('<', at);
    const std::string item = xml.substr(open, xml.find('>', at) - open);
    const std::string marker = "value=\"";
    const auto value = item.find(marker);
    if (value == std::string::npos)
        return "<absent>";
    const auto begin = value + marker.size();
    return item.substr(begin, item.find('"', begin) - begin);
}

// The value shown beside a row's name in a diagnostics table; "<no row>" when none.
std::string diagnosticsValue(pemtest::PemdashSession &s, const std::string &table, const std::string &name)
{
    const int rows = s.Rows(table);
    for (int row = 0; row < rows; ++row)
        if (s.Cell(table, row, 0) == name)
            return s.Cell(table, row, 1);
    return "<no row>";
}

} // namespace

TEST(SettingsE2E, FactoryResetFromTheMainMenuBringsTheFactoryValuesBack)
{
    pemtest::SessionOptions options;
    options.programFiles = {{"Config/OvConfig.xml",
                             configWith({{"</BasicConfig>", "<config id=\"isAutoConnect\" value=\"1\"/>\n"},
                                         {"</OvConfiguration>",
                                          "<AlertConfig><config id=\"DefaultConnectAlert\" value=\"/home/user/up.wav\"/>"
                                          "<config id=\"isConnectMute\" value=\"1\"/></AlertConfig>\n"}})}};
    pemtest::PemdashSession s(options);
    ASSERT_TRUE(s.Start()) << s.Error();
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(s.WaitForText("labelOperator", "PEM", 30s)) << s.Text("labelOperator");
    const std::string dir = s.ProgramDir();

    // The user's own profile and shortcut, stored beside the preset.
    ASSERT_TRUE(s.WaitFor([&] { return countOf(dir, "select count(*) from Apn where ID=1") == 1; }, 30s));
    ASSERT_TRUE(execSql(dir, "create temp table mine as select * from Apn where ID=1;"
                             "update mine set ID=2, ProfileName='Mine', ApnAddress='mine.example', AbleDelete='1';"
                             "insert into Apn select * from mine;"
                             "insert into Ussd (CodeName, CodeHead, CodeBody, CodeTail, CodeInfo, EditStatus, "
                             "DeleteStatus, GroupId) values ('Balance', '*100#', '', '', '', '1', '1', 0);"));
    ASSERT_EQ(countOf(dir, "select count(*) from Apn"), 2);
    // The profile the modem holds (written at start-up) is written anew by the reset.
    const std::string chat = s.SysRoot() + "/etc/ppp/chat-kvisp";
    ASSERT_TRUE(s.WaitFor([&] { return pemtest::ReadTextFile(chat).find("AT+CGDCONT=1") != std::string::npos; }, 30s));
    std::ofstream(chat, std::ios::trunc) << "stale\n";

    // Alert page before: the user's sound.
    ASSERT_TRUE(s.Click("pushButtonSettings"));
    ASSERT_TRUE(s.Click("pushButtonAlertSettings"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("lineEditConnectalert"); }, 10s));
    EXPECT_EQ(s.Text("lineEditConnectalert"), "/home/user/up.wav");
    s.Screenshot("1-alert-before");

    ASSERT_TRUE(s.Click("pushButtonMenu"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("menuMain"); }, 5s));
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("MainMenu_ResetDefaultSettings_Str", "enabled") == "true"; }, 30s));
    ASSERT_TRUE(s.Click("MainMenu_ResetDefaultSettings_Str"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MessageboxForm"); }, 10s)) << s.Command("windows");
    EXPECT_EQ(s.Text("labelMessage"), "Restore every setting to its factory value?");
    s.Screenshot("2-confirm");
    ASSERT_TRUE(s.Click("pushButtonOK"));

    // The user's profile and shortcut are gone; profile 1 is written for the modem. The
    // reset runs its steps one after the other: the last one, the automatic connection,
    // says it has ended.
    EXPECT_TRUE(s.WaitFor([&] { return storedConfig(dir, "isAutoConnect") == "0"; }, 30s));
    EXPECT_EQ(countOf(dir, "select count(*) from Apn"), 1);
    EXPECT_EQ(countOf(dir, "select count(*) from Ussd where DeleteStatus='1'"), 0);
    EXPECT_TRUE(s.WaitFor([&] { return pemtest::ReadTextFile(chat).find("AT+CGDCONT=1,\"IP\",\"internet\"") != std::string::npos; },
                          30s))
        << pemtest::ReadTextFile(chat);
    EXPECT_EQ(storedConfig(dir, "isAutoReonnect"), "0");
    EXPECT_EQ(storedConfig(dir, "isConnectMute"), "0");
    EXPECT_EQ(storedConfig(dir, "DefaultApnId"), "1");

    // The pages show the stored values again.
    ASSERT_TRUE(s.WaitFor([&] { return s.Text("lineEditConnectalert").find("/Sound/online.wav") != std::string::npos; },
                          10s))
        << s.Text("lineEditConnectalert");
    s.Screenshot("3-alert-after");
    EXPECT_TRUE(s.CloseNote()) << "the reset's note";
    ASSERT_TRUE(s.Click("pushButtonConnectionSettings"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("ApnListBox"); }, 10s));
    EXPECT_TRUE(s.WaitFor([&] { return s.Rows("ApnListBox") == 1; }, 10s)) << s.Rows("ApnListBox");
    EXPECT_EQ(s.Cell("ApnListBox", 0, 0), "Internet");
    s.Screenshot("4-profiles-after");
    EXPECT_EQ(s.Quit(), 0);
}

TEST(SettingsE2E, DiagnosticsPageFollowsAConnectionAndTheRegistration)
{
    pemtest::SessionOptions options;
    options.ownNetworkNamespace = true;
    options.programFiles = {{"Config/OvConfig.xml",
                             configWith({{"</PublicConfig>", "<config id=\"UI_Platform\" value=\"T36W\"/>\n"}})}};
    pemtest::PemdashSession s(options);
    if (!s.Start()) {
        if (s.NetworkNamespaceRefused())
            GTEST_SKIP() << s.Error();
        FAIL() << s.Error();
    }
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));

    ASSERT_TRUE(s.Click("pushButtonSettings"));
    ASSERT_TRUE(s.Click("pushButtonDiagnose"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("tableWidgetNetwork"); }, 10s));
    const std::string network = "tableWidgetNetwork", hardware = "tableWidgetHardware", sim = "tableWidgetSim";
    // Filled from the modem: registered, its IMEI, a ready SIM.
    EXPECT_TRUE(s.WaitFor([&] { return diagnosticsValue(s, network, "Packet domain") == "Registered"; }, 30s))
        << diagnosticsValue(s, network, "Packet domain");
    EXPECT_EQ(diagnosticsValue(s, network, "Connection"), "Not connected");
    EXPECT_TRUE(s.WaitFor([&] { return diagnosticsValue(s, hardware, "IMEI") == "356938035643809"; }, 30s))
        << diagnosticsValue(s, hardware, "IMEI");
    EXPECT_EQ(diagnosticsValue(s, hardware, "Modem status"), "Modem ready");
    EXPECT_EQ(diagnosticsValue(s, hardware, "Language"), "English");
    EXPECT_TRUE(s.WaitFor([&] { return diagnosticsValue(s, sim, "SIM status") == "SIM card ready"; }, 30s))
        << diagnosticsValue(s, sim, "SIM status");
    EXPECT_EQ(diagnosticsValue(s, sim, "Roaming"), "Not roaming");
    s.Screenshot("1-diagnostics");
    s.Set("tabWidgetDiagnose", "currentIndex", "1");
    s.Screenshot("2-diagnostics-hardware");
    s.Set("tabWidgetDiagnose", "currentIndex", "2");
    s.Screenshot("3-diagnostics-sim");
    s.Set("tabWidgetDiagnose", "currentIndex", "0");

    // A connection: the network table shows it. The connect page opens only now, long
    // after the network settled, and is ready to dial at once.
    ASSERT_TRUE(s.Click("pushButtonInternet"));
    ASSERT_TRUE(s.WaitForText("comboBoxAPN", "Internet", 10s)) << s.Text("comboBoxAPN");
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("pushButtonConnect", "enabled") == "true"; }, 5s))
        << s.Text("labelStatusText");
    ASSERT_TRUE(s.Click("pushButtonConnect"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Text("labelStatusText") == "Connected"; }, 60s)) << s.Text("labelStatusText");
    ASSERT_TRUE(s.Click("pushButtonSettings"));
    ASSERT_TRUE(s.Click("pushButtonDiagnose"));
    EXPECT_TRUE(s.WaitFor([&] { return diagnosticsValue(s, network, "Connection") == "Connected"; }, 10s))
        << diagnosticsValue(s, network, "Connection");
    s.Screenshot("4-diagnostics-connected");
    ASSERT_TRUE(s.Click("pushButtonInternet"));
    ASSERT_TRUE(s.Click("pushButtonConnect"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Text("labelStatusText") == "Disconnected"; }, 60s));
    ASSERT_TRUE(s.Click("pushButtonSettings"));
    ASSERT_TRUE(s.Click("pushButtonDiagnose"));
    EXPECT_TRUE(s.WaitFor([&] { return diagnosticsValue(s, network, "Connection") == "Not connected"; }, 10s));

    // The modem registers on another network, roaming: both tables say so at the next poll.
    ASSERT_EQ(s.Sim("operator Far Away Net"), "ok");
    ASSERT_EQ(s.Sim("register 5"), "ok");
    EXPECT_TRUE(s.WaitFor([&] { return diagnosticsValue(s, sim, "Roaming") == "Roaming"; }, 30s))
        << diagnosticsValue(s, sim, "Roaming");
    EXPECT_TRUE(s.WaitFor([&] { return diagnosticsValue(s, network, "Network name") == "Far Away Net"; }, 30s))
        << diagnosticsValue(s, network, "Network name");
    s.Set("tabWidgetDiagnose", "currentIndex", "2");
    s.Screenshot("5-diagnostics-roaming");
    s.Set("tabWidgetDiagnose", "currentIndex", "0");

    EXPECT_EQ(s.Quit(), 0);
}

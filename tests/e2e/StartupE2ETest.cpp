// The real program comes up against the simulated modem, shows its main window with
// the operator, and quits cleanly through its own quit path.
#include "PemdashSession.h"

#include <gtest/gtest.h>

#include <QString>
#include <QXmlStreamReader>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The items of a settings file by section and id; nullopt when it does not parse.
std::optional<std::map<std::pair<std::string, std::string>, std::string>> SettingsItems(const std::string &text)
{
    std::map<std::pair<std::string, std::string>, std::string> items;
    QXmlStreamReader xml(QString::fromStdString(text));
    std::string section;
    int depth = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 2)
                section = xml.name().toString().toStdString();
            else if (depth == 3 && xml.name() == QLatin1String("config"))
                items[{section, xml.attributes().value("id").toString().toStdString()}] =
                    xml.attributes().value("value").toString().toStdString();
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    if (xml.hasError() || items.empty())
        return std::nullopt;
    return items;
}

} // namespace

TEST(StartupE2E, MainWindowShowsTheSimulatedNetworkAndQuitsCleanly)
{
    pemtest::SessionOptions options;
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();

    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
    // The modem starts, registers and names its operator; the signal follows.
    const std::string before = session.Text("labelOperator");
    EXPECT_TRUE(session.WaitFor([&] { return session.Text("labelOperator") != before; }, 30s))
        << "operator label stayed: " << before;
    EXPECT_TRUE(session.WaitFor([&] { return session.Text("labelSignal") != "No signal"; }, 30s));
    EXPECT_EQ(session.Command("get NoSuchObject text").rfind("err ", 0), 0u);
    EXPECT_FALSE(session.Screenshot("main-window").empty());
    EXPECT_EQ(session.Quit(), 0);
}

// Regression: a damaged or empty settings file gave a bare window without pages and
// no word. The defaults take its place, the window has its pages, the user is told
// once, and the damaged file is kept.
TEST(StartupE2E, DamagedOrEmptySettingsFileIsReplacedByTheDefaultsAndTheUserTold)
{
    for (const std::string damaged : {"<OvConfiguration><PublicConfig><config id=", ""}) {
        SCOPED_TRACE(damaged.empty() ? "empty" : "damaged");
        pemtest::SessionOptions options;
        options.damagedConfig = damaged;
        pemtest::PemdashSession session(options);
        ASSERT_TRUE(session.Start()) << session.Error();
        ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MessageboxForm"); }, 30s))
            << "windows: " << session.Command("windows");
        EXPECT_EQ(session.Text("labelMessage"), "Unreadable settings were reset to the defaults. The old file was kept.")
            << session.Text("labelMessage");
        EXPECT_FALSE(session.Screenshot(damaged.empty() ? "empty-config-told" : "damaged-config-told").empty());
        ASSERT_TRUE(session.Click("pushButtonOK"));
        ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
        EXPECT_TRUE(session.Visible("pushButtonInternet")) << "the window has its function buttons";
        bool kept = false;
        for (const auto &entry : std::filesystem::directory_iterator(session.ProgramDir() + "/Config"))
            kept = kept || entry.path().filename().string().rfind("OvConfig.xml.damaged-", 0) == 0;
        EXPECT_TRUE(kept);
        EXPECT_EQ(session.Quit(), 0);
    }
}

// Regression: a modem pulled while start-up retried the message-store query kept the
// start-up thread in that loop for minutes, so the replugged modem was not seen and
// quit hung. The modem here never answers the query, is pulled during it and comes
// back; then twenty quick pull-and-plug cycles.
TEST(StartupE2E, AModemPulledDuringStartUpIsReadyAgainSoonAfterItComesBack)
{
    pemtest::SessionOptions options;
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    session.Sim("noanswer +CPMS");
    ASSERT_TRUE(session.WaitFor([&] { return session.Sim("commands").find("AT+CPMS?") != std::string::npos; }, 60s))
        << "the start-up never reached the message store";
    session.Sim("unplug");
    ASSERT_TRUE(session.WaitFor([&] { return session.Get("labelSimStatus", "toolTip") != "SIM card ready"; }, 10s))
        << session.Get("labelSimStatus", "toolTip");
    session.Sim("clear");
    session.Sim("replug");
    EXPECT_TRUE(session.WaitFor([&] { return session.Get("labelSimStatus", "toolTip") == "SIM card ready"; }, 10s))
        << session.Get("labelSimStatus", "toolTip");
    session.Screenshot("ready-after-replug");

    // Twenty quick cycles of pulling and plugging, each one landing in a start-up.
    for (int cycle = 0; cycle < 20; ++cycle) {
        session.Sim("unplug");
        std::this_thread::sleep_for(std::chrono::milliseconds(100 + 50 * (cycle % 5)));
        session.Sim("replug");
        std::this_thread::sleep_for(std::chrono::milliseconds(100 + 70 * (cycle % 7)));
    }
    EXPECT_TRUE(session.WaitFor([&] { return session.Get("labelSimStatus", "toolTip") == "SIM card ready"; }, 10s))
        << session.Get("labelSimStatus", "toolTip");
    EXPECT_EQ(session.Quit(), 0);
}

// Regression: a damaged database stayed in use, so the profile box had no profile,
// Connect dialled without an APN and sessions went unlogged. It is kept aside as it
// was, the user is told once, and a new database brings the shipped default profile.
TEST(StartupE2E, DamagedDatabaseIsKeptAsideAndTheDefaultProfileComesBack)
{
    const std::string damaged = std::string("SQLite format 3") + '\0' + std::string(4000, '\xA5');
    pemtest::SessionOptions options;
    options.databaseBytes = damaged;
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MessageboxForm"); }, 30s))
        << "windows: " << session.Command("windows");
    EXPECT_EQ(session.Text("labelMessage"), "Unreadable settings were reset to the defaults. The old file was kept.");
    EXPECT_FALSE(session.Screenshot("damaged-database-told").empty());
    ASSERT_TRUE(session.Click("pushButtonOK"));

    ASSERT_TRUE(session.Click("pushButtonInternet"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("ConnectForm"); }, 10s));
    EXPECT_TRUE(session.WaitForText("comboBoxAPN", "Internet", 30s)) << session.Text("comboBoxAPN");
    session.Screenshot("default-profile-back");

    std::vector<std::string> kept;
    for (const auto &entry : std::filesystem::directory_iterator(session.ProgramDir()))
        if (entry.path().filename().string().rfind("OvDb.damaged-", 0) == 0)
            kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream in(kept[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged) << "kept byte for byte";
    EXPECT_EQ(session.Quit(), 0);
}

// Regression: a start-up that failed while the modem did not answer was never tried
// again (only a replug helped) and the status said "No modem ready". The status says
// it is tried again, and the modem is ready once it answers.
TEST(StartupE2E, AFailedStartIsToldAndTriedAgainOnceTheModemAnswers)
{
    pemtest::SessionOptions options;
    options.programFiles = {{"sdk.config.ini", "[FEATURE_SWITCH]\nFEATURE_Support_ThreadCheck_MaxTime=2\n"}};
    options.simBeforeProgram = {"noanswer +CFUN"};
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    const std::string retrying = "The modem did not answer. It is started again when it does.";
    ASSERT_TRUE(session.WaitFor([&] { return session.Get("labelDatacardStatus", "toolTip") == retrying; }, 120s))
        << session.Get("labelDatacardStatus", "toolTip");
    EXPECT_FALSE(session.Screenshot("start-failed-retrying").empty());
    session.Sim("clear");
    EXPECT_TRUE(session.WaitFor([&] { return session.Get("labelDatacardStatus", "toolTip") == "Modem ready"; }, 60s))
        << session.Get("labelDatacardStatus", "toolTip");
    EXPECT_EQ(session.Quit(), 0);
}

// Regression: a modem that stopped answering left "Modem ready" and a usable Connect
// for good. It is told within 30 s, Connect is off with that reason, and the modem is
// ready again after a replug.
TEST(StartupE2E, AModemThatStopsAnsweringIsToldAndReadyAgainAfterAReplug)
{
    pemtest::PemdashSession session;
    ASSERT_TRUE(session.Start()) << session.Error();
    const auto status = [&] { return session.Get("labelDatacardStatus", "toolTip"); };
    ASSERT_TRUE(session.WaitFor([&] { return status() == "Modem ready"; }, 60s)) << status();
    ASSERT_TRUE(session.Click("pushButtonInternet"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("ConnectForm"); }, 10s));

    ASSERT_EQ(session.Sim("silent").find("ok"), 0u);
    const auto silent = std::chrono::steady_clock::now();
    ASSERT_TRUE(session.WaitFor([&] { return status() == "Modem not answering"; }, 60s)) << status();
    EXPECT_LE(std::chrono::steady_clock::now() - silent, 30s);
    EXPECT_TRUE(session.WaitFor([&] { return session.Get("pushButtonConnect", "toolTip") == "Modem not answering"; }, 5s))
        << session.Get("pushButtonConnect", "toolTip");
    EXPECT_EQ(session.Get("pushButtonConnect", "enabled"), "false");
    EXPECT_EQ(session.Text("labelStatusText"), "Modem not answering");
    EXPECT_FALSE(session.Screenshot("modem-not-answering").empty());

    session.Sim("unplug");
    session.Sim("speak");
    session.Sim("replug");
    EXPECT_TRUE(session.WaitFor([&] { return status() == "Modem ready"; }, 60s)) << status();
    EXPECT_NE(session.Get("pushButtonConnect", "toolTip"), "Modem not answering");
    EXPECT_EQ(session.Quit(), 0);
}

// Regression: a modem whose ports' line broke while their names stayed kept "Modem
// ready" (then "Modem not answering" once the watch had looked) on a dead port for up
// to ten minutes, until the port monitor's quiet poll. The modem is gone at once ("No
// modem ready"), and ready again when the ports come back.
TEST(StartupE2E, AModemWhosePortsBreakIsRemovedAtOnceAndReadyWhenTheyReturn)
{
    pemtest::PemdashSession session;
    ASSERT_TRUE(session.Start()) << session.Error();
    const auto status = [&] { return session.Get("labelDatacardStatus", "toolTip"); };
    ASSERT_TRUE(session.WaitFor([&] { return status() == "Modem ready"; }, 60s)) << status();

    ASSERT_EQ(session.Sim("break").find("ok"), 0u);
    EXPECT_TRUE(session.WaitFor([&] { return status() == "No modem ready"; }, 10s)) << status();
    EXPECT_FALSE(session.Screenshot("ports-broken").empty());
    session.Sim("replug");
    EXPECT_TRUE(session.WaitFor([&] { return status() == "Modem ready"; }, 60s)) << status();
    EXPECT_EQ(session.Quit(), 0);
}

// A SIM whose phonebook answers every read 5 s late: the modem is ready and its
// operator named within 10 s of the program's start, and the book fills afterwards.
TEST(StartupE2E, ASlowSimPhonebookHoldsNeitherReadyNorTheOperator)
{
    pemtest::SessionOptions options;
    options.profileExtra = "\n[phonebook]\nsim_size = 30\nsim_fill = 20\n";
    options.simBeforeProgram = {"delay +CPBR 5000", "delay +ZCPBR 5000"};
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    const auto started = std::chrono::steady_clock::now();
    const auto left = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(started + 10s - std::chrono::steady_clock::now());
    };
    EXPECT_TRUE(session.WaitFor([&] { return session.Get("labelDatacardStatus", "toolTip") == "Modem ready"; }, left()))
        << session.Get("labelDatacardStatus", "toolTip");
    EXPECT_TRUE(session.WaitForText("labelOperator", "PEM Net", left())) << session.Text("labelOperator") << "\n" << session.Sim("commands");
    EXPECT_FALSE(session.Screenshot("slow-phonebook-ready").empty());

    ASSERT_TRUE(session.Click("pushButtonPhonebook"));
    EXPECT_TRUE(session.WaitForText("labelSIMCapacity", "SIM: 20 of 30", 120s)) << session.Text("labelSIMCapacity");
    EXPECT_EQ(session.Quit(), 0);
}

// The window's close button asks before the program ends (every edition, unless its
// settings say otherwise): No keeps the program running, Yes ends it. With
// MinimiseWhenExitClick the button minimises instead.
TEST(StartupE2E, CloseButtonAsksFirstOrMinimisesAsTheSettingsSay)
{
    // The minimising run first: each run of the test starts its artifacts anew, and the
    // question's screenshot is kept.
    {
        pemtest::SessionOptions options;
        options.configItems = {{"PublicConfig", "MinimiseWhenExitClick", "1"}};
        pemtest::PemdashSession session(options);
        ASSERT_TRUE(session.Start()) << session.Error();
        ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
        ASSERT_TRUE(session.Click("MainForm>pushButtonClose"));
        EXPECT_TRUE(session.WaitFor([&] { return session.Get("MainForm", "minimized") == "true"; }, 10s))
            << session.Get("MainForm", "minimized");
        EXPECT_FALSE(session.Visible("MessageboxForm"));
        EXPECT_TRUE(session.ProgramRunning());
        EXPECT_EQ(session.Quit(), 0);
    }
    // Every edition asks: none of their settings switch the question off.
    for (const char *program : {"pemdash-r19k", "pemdash", "pemdash-base"}) {
        SCOPED_TRACE(program);
        pemtest::SessionOptions options;
        options.program = program;
        pemtest::PemdashSession session(options);
        ASSERT_TRUE(session.Start()) << session.Error();
        ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
        ASSERT_TRUE(session.Click("MainForm>pushButtonClose"));
        ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MessageboxForm"); }, 10s));
        EXPECT_EQ(session.Text("MessageboxForm>labelMessage"), "Do you want to close pemdash?");
        EXPECT_FALSE(session.Screenshot("close-question").empty());
        ASSERT_TRUE(session.Click("MessageboxForm>pushButtonCancel"));
        ASSERT_TRUE(session.WaitFor([&] { return !session.Visible("MessageboxForm"); }, 10s));
        std::this_thread::sleep_for(500ms);
        EXPECT_TRUE(session.ProgramRunning());
        EXPECT_TRUE(session.Visible("MainForm"));

        ASSERT_TRUE(session.Click("MainForm>pushButtonClose"));
        ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MessageboxForm"); }, 10s));
        ASSERT_TRUE(session.Click("MessageboxForm>pushButtonOK"));
        EXPECT_EQ(session.WaitForExit(30s), 0);
    }
}

// PublicConfig/UseOvStack: the pages lie on one back widget and a function button
// slides the new page in; afterwards only the new page is in sight.
TEST(StartupE2E, BackWidgetModeSlidesToTheChosenPage)
{
    pemtest::SessionOptions options;
    options.configItems = {{"PublicConfig", "UseOvStack", "1"},
                           {"AnimationConfig", "EnableAnimation", "1"},
                           {"AnimationConfig", "EnableFormSwitchAnimation", "1"}};
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("pushButtonHomeConnection"); }, 30s));
    ASSERT_TRUE(session.Click("pushButtonInternet"));
    EXPECT_TRUE(session.WaitFor(
        [&] { return session.Visible("pushButtonRecords") && !session.Visible("pushButtonHomeConnection"); }, 10s));
    EXPECT_FALSE(session.Screenshot("back-widget-connect-page").empty());
    EXPECT_EQ(session.Quit(), 0);
}

// A first start stores the settings the shipped file lacks (the alert sounds and
// switches, the reconnect switch) with one write of the whole file, off the GUI thread.
// A stop like a crash right after the start leaves a file that parses and keeps every
// setting it had, with those defaults all there or none; the next start completes them.
TEST(StartupE2E, AKillRightAfterAFirstStartLeavesAWholeSettingsFile)
{
    const std::vector<std::pair<std::string, std::string>> defaults = {
        {"AlertConfig", "DefaultConnectAlert"}, {"AlertConfig", "isConnectMute"},
        {"AlertConfig", "DefaultDisonnectAlert"}, {"AlertConfig", "isDisConnectMute"},
        {"AlertConfig", "DefaultSmsAlert"}, {"AlertConfig", "isSmsMute"},
        {"AlertConfig", "isPersonalSmsAlert"}, {"AlertConfig", "DefaultCallAlert"},
        {"AlertConfig", "isCallMute"}, {"AlertConfig", "isPersonalCallAlert"},
        {"BasicConfig", "isAutoReonnect"}};
    const auto shipped =
        SettingsItems(pemtest::ReadTextFile(std::string(PEM_SOURCE_DIR) + "/Develop/Resources/Editions/Quenta/OvConfig.xml"));
    ASSERT_TRUE(shipped);
    for (const auto &item : defaults)
        ASSERT_EQ(shipped->count(item), 0u) << item.second << " is shipped";

    pemtest::SessionOptions options;
    options.program = "pemdash";
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    ASSERT_EQ(::kill(session.ProgramPid(), SIGKILL), 0);
    ASSERT_TRUE(session.WaitFor([&] { return !session.ProgramRunning(); }, 10s));
    const std::string config = session.ProgramDir() + "/Config/OvConfig.xml";
    const auto killed = SettingsItems(pemtest::ReadTextFile(config));
    ASSERT_TRUE(killed) << pemtest::ReadTextFile(config);
    for (const auto &item : *shipped)
        EXPECT_EQ(killed->count(item.first), 1u) << item.first.first << "/" << item.first.second;
    std::size_t stored = 0;
    for (const auto &item : defaults)
        stored += killed->count(item);
    EXPECT_TRUE(stored == 0 || stored == defaults.size()) << stored << " of the defaults: a write per item";

    ASSERT_TRUE(session.Restart()) << session.Error();
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
    EXPECT_EQ(session.Quit(), 0);
    const auto after = SettingsItems(pemtest::ReadTextFile(config));
    ASSERT_TRUE(after);
    for (const auto &item : defaults)
        EXPECT_EQ(after->count(item), 1u) << item.second;
    EXPECT_EQ(after->at({"AlertConfig", "isCallMute"}), "0");
}

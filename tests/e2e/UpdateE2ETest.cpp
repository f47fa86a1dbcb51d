// A manual update from the main menu, handed to the stand-in updater, which asks a
// stand-in update server (Python's http.server on 127.0.0.1) for the newest version:
// the program writes this machine's facts for the updater, quits with 0 when the
// updater says "close", and tells the user once, at its next start, that the update
// was installed.
#include "PemdashSession.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <regex>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// A child's standard output, read line by line.
class OutputPipe {
public:
    OutputPipe() { (void)!::pipe(fds_); }
    ~OutputPipe()
    {
        if (fds_[0] >= 0)
            ::close(fds_[0]);
    }
    int writeEnd() const { return fds_[1]; }
    // Waits until a line containing part has come; every line read is kept.
    bool waitForLine(const std::string &part, std::chrono::milliseconds timeout)
    {
        const auto deadline = Clock::now() + timeout;
        for (;;) {
            if (text_.find(part) != std::string::npos)
                return true;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return false;
            pollfd p{fds_[0], POLLIN, 0};
            if (::poll(&p, 1, int(left.count())) <= 0)
                continue;
            char buffer[512];
            const ssize_t n = ::read(fds_[0], buffer, sizeof buffer);
            if (n <= 0)
                return text_.find(part) != std::string::npos;
            text_.append(buffer, size_t(n));
        }
    }
    const std::string &text() const { return text_; }

private:
    int fds_[2] = {-1, -1};
    std::string text_;
};

std::string readFile(const fs::path &path)
{
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The value of a "config" item in a file of the configuration store.
std::string configItem(const std::string &xml, const std::string &key)
{
    // The store writes the two attributes in either order.
    std::smatch match;
    const std::regex item("<config (?:id=\"" + key + "\" value=\"([^\"]*)\"|value=\"([^\"]*)\" id=\"" + key + "\")");
    if (!std::regex_search(xml, match, item))
        return "<missing>";
    return match[1].matched ? match[1].str() : match[2].str();
}

// The base program's configuration with update support on and an installed version.
std::string configWithUpdates()
{
    std::string xml = readFile(std::string(PEM_SOURCE_DIR) + "/Develop/Resources/Config/OvConfig.xml");
    const auto replace = [&xml](const std::string &from, const std::string &to) {
        const auto at = xml.find(from);
        if (at != std::string::npos)
            xml.replace(at, from.size(), to);
    };
    replace("<config id=\"EnableUpdate\" value=\"0\"/>", "<config id=\"EnableUpdate\" value=\"1\"/>");
    replace("</PublicConfig>", "<config id=\"PCSoftVersion_LINUX\" value=\"L_V1.1\"/>\n</PublicConfig>");
    return xml;
}

// "Linux-<version>-<id><version digits>" from the kernel and /etc/os-release.
std::string expectedOperatingSystem()
{
    const std::string release = readFile("/etc/os-release");
    std::smatch match;
    std::string id, version;
    if (std::regex_search(release, match, std::regex("\\nID=\"?([^\"\\n]*)")))
        id = match[1];
    if (std::regex_search(release, match, std::regex("VERSION_ID=\"?([^\"\\n]*)")))
        version = match[1];
    std::string digits;
    for (char c : version)
        if (c != '.')
            digits += c;
    return "Linux-" + version + "-" + id + digits;
}

TEST(UpdateE2E, ManualUpdateHandsOverQuitsOnCloseAndTellsTheUserOnceAtTheNextStart)
{
    // A private runtime folder shared by the program and the updater, as a login gives.
    char runtimeTemplate[] = "/tmp/pem-update-run-XXXXXX";
    ASSERT_NE(::mkdtemp(runtimeTemplate), nullptr);
    const std::string runtime = runtimeTemplate;
    const std::string runtimeEnv = "XDG_RUNTIME_DIR=" + runtime;

    // The update server: a folder whose "newest" names a newer version.
    pemtest::TempRoot web;
    web.write("www/newest", "L_V1.2\n");
    OutputPipe serverOut;
    pemtest::ChildProcess server;
    std::string error;
    ASSERT_TRUE(server.spawn({"/usr/bin/python3", "-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory",
                              web.file("www")},
                             {}, -1, serverOut.writeEnd(), &error))
        << error;
    ASSERT_TRUE(serverOut.waitForLine(") ...", 15s)) << serverOut.text();
    std::smatch port;
    const std::string serving = serverOut.text();
    ASSERT_TRUE(std::regex_search(serving, port, std::regex("port (\\d+)"))) << serving;
    const std::string serverUrl = "http://127.0.0.1:" + port[1].str();

    pemtest::SessionOptions options;
    options.programEnv = {runtimeEnv};
    options.programFiles = {{"Config/OvConfig.xml", configWithUpdates()},
                            {"UpdateCfg.ini", "[UPDATE]\nENABLE_UPDATE=0\nUPDATE_FREQUENCE=0\n\n[Service]\nServiceURL=" +
                                                  serverUrl + "\n"}};
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(session.WaitFor([&] { return session.Get("labelDatacardStatus", "toolTip") == "Modem ready"; }, 30s))
        << session.Get("labelDatacardStatus", "toolTip");
    EXPECT_TRUE(session.WaitForText("labelOperator", "PEM", 30s)) << session.Text("labelOperator");

    // The updater beside the program.
    OutputPipe updaterOut;
    pemtest::ChildProcess updater;
    ASSERT_TRUE(updater.spawn({std::string(PEM_BUILD_DIR) + "/tools/updater-standin/pem-updater-standin", "--program-dir",
                               session.ProgramDir()},
                              {runtimeEnv}, -1, updaterOut.writeEnd(), &error))
        << error;
    ASSERT_TRUE(updaterOut.waitForLine("listening", 10s)) << updaterOut.text();

    ASSERT_TRUE(session.Click("pushButtonMenu"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("menuMain"); }, 5s));
    EXPECT_FALSE(session.Screenshot("1-menu-with-update").empty());
    ASSERT_TRUE(session.Click("MainMenu_ManualUpdate_Str"));

    ASSERT_TRUE(updaterOut.waitForLine("received 2", 15s)) << updaterOut.text();
    ASSERT_TRUE(updaterOut.waitForLine("newer L_V1.2", 15s)) << updaterOut.text();
    EXPECT_NE(updaterOut.text().find("checked " + serverUrl + "/newest"), std::string::npos) << updaterOut.text();

    // This machine's facts, never the ones of another machine.
    const std::string info = readFile(fs::path(session.ProgramDir()) / "Config/UpdateInfo.xml");
    utsname machine{};
    ::uname(&machine);
    EXPECT_EQ(configItem(info, "operatingsystem"), expectedOperatingSystem()) << info;
    EXPECT_EQ(configItem(info, "Architecture"), machine.machine);
    EXPECT_EQ(configItem(info, "OSCalSize"), std::to_string(sizeof(void *) * 8) + "bit");
    EXPECT_EQ(configItem(info, "whetherauto"), "0");
    EXPECT_EQ(configItem(info, "LinInISOVersion"), "L_V1.1");
    EXPECT_NE(configItem(info, "unsignedid"), "") << "the simulated modem's IMEI";
    EXPECT_NE(configItem(info, "unsignedid"), "<missing>");
    EXPECT_TRUE(std::regex_match(configItem(info, "clientgroup"), std::regex("[0-9]{5,6}"))) << "the network's code";
    EXPECT_EQ(configItem(info, "MainUIExecPath"), "pemdash-base");

    // "close" from the updater: the program quits with 0 and tells the updater it closes.
    EXPECT_EQ(session.WaitForExit(30s), 0);
    EXPECT_TRUE(updaterOut.waitForLine("received close", 10s)) << updaterOut.text();
    EXPECT_EQ(updater.wait(10s), 0) << updaterOut.text();

    // The next start tells of the installed update, once.
    ASSERT_TRUE(session.Restart()) << session.Error();
    ASSERT_TRUE(session.WaitFor([&] { return session.Text("labelMessage") == "The update was installed."; }, 30s))
        << session.Command("windows");
    EXPECT_FALSE(session.Screenshot("2-update-installed-notice").empty());
    const std::string afterNotice = readFile(fs::path(session.ProgramDir()) / "Config/UpdateInfo.xml");
    EXPECT_EQ(configItem(afterNotice, "updateReslut"), "0") << afterNotice;

    ASSERT_TRUE(session.Restart()) << session.Error();
    ASSERT_TRUE(session.WaitFor([&] { return session.Get("labelDatacardStatus", "toolTip") == "Modem ready"; }, 30s));
    const auto until = Clock::now() + 5s;
    bool noticed = false;
    while (Clock::now() < until && !noticed) {
        noticed = session.Text("labelMessage") == "The update was installed.";
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_FALSE(noticed) << "told a second time";
    EXPECT_FALSE(session.Screenshot("3-second-start-no-notice").empty());
    EXPECT_EQ(session.Quit(), 0);
    fs::remove_all(runtime);
}

} // namespace

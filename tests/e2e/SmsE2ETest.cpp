// A message from a contact reaches the real program: the shipped pemdash under its own
// X server, the simulated modem delivering a SMS-DELIVER built by an independent coder
// (python3-gammu), and the main window's unread count showing it.
#include "PemdashSession.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The output of the coder run with these arguments (argument vector, no shell).
std::string coder(const std::vector<std::string> &args)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    pemtest::ChildProcess python;
    std::vector<std::string> argv = {"/usr/bin/python3", PEM_SMS_PDU_SCRIPT};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string error;
    if (!python.spawn(argv, {}, -1, out[1], &error)) {
        close(out[0]);
        return {};
    }
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(n));
    close(out[0]);
    return python.wait(20s) == 0 ? text : std::string();
}

// The coder's DELIVER PDU of a one-part text from a number.
std::string deliverPdu(const std::string &number, const std::string &text)
{
    std::ostringstream hex;
    for (unsigned char c : text)
        hex << std::hex << (c >> 4) << (c & 15);
    std::string pdu = coder({"deliver", number, hex.str(), "-1"});
    return pdu.substr(0, pdu.find('\n'));
}

// Adds a PC contact to the program's database once its contact table exists.
bool addContact(const std::string &programDir, const std::string &name, const std::string &number)
{
    sqlite3 *db = nullptr;
    bool added = false;
    if (sqlite3_open_v2((programDir + "/OvDb").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt *insert = nullptr;
        if (sqlite3_prepare_v2(db, "insert into PhoneBook (ID, Name, PhoneNumber, GroupId, Location) values (1, ?, ?, '-1', '1')",
                               -1, &insert, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, number.c_str(), -1, SQLITE_TRANSIENT);
            added = sqlite3_step(insert) == SQLITE_DONE;
        }
        sqlite3_finalize(insert);
    }
    sqlite3_close(db);
    return added;
}

// Whether a log file of the program holds the text.
bool logsContain(const std::string &programDir, const std::string &text)
{
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(programDir + "/Log", ec)) {
        std::ifstream file(entry.path());
        const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (content.find(text) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

TEST(SmsE2E, AMessageFromAContactShowsInTheMainWindowsUnreadCount)
{
    const std::string pdu = deliverPdu("+4915112345678", "See you at eight");
    if (pdu.empty())
        GTEST_SKIP() << "python3-gammu is not installed";

    pemtest::SessionOptions options;
    options.program = "pemdash";
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
    EXPECT_FALSE(session.Visible("pushButtonUnreadSmsCount"));
    ASSERT_TRUE(session.WaitFor([&] { return addContact(session.ProgramDir(), "Alice Example", "+4915112345678"); }, 30s));
    // the SIM's messages are in the store before the message comes (the service's trace)
    ASSERT_TRUE(session.WaitFor(
        [&] { return logsContain(session.ProgramDir(), "DoCallback  KIV_RAX_CALLBACK_DEVICE_SMS_ALL_READ_FINISHED"); }, 60s));

    EXPECT_EQ(session.Sim("sms " + pdu), "ok");
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("pushButtonUnreadSmsCount"); }, 30s))
        << session.Command("windows");
    EXPECT_EQ(session.Text("pushButtonUnreadSmsCount"), "1");
    EXPECT_TRUE(session.Visible("pushButtonNewSmsSign"));
    EXPECT_FALSE(session.Screenshot("unread-count").empty());
    EXPECT_EQ(session.Quit(), 0);
}

// The R19K and Quenta tables on narrow pages show every column without a sideways
// scroll bar, at the window's own size: the connection log with a stored row.
#include "PemdashSession.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <string>

using namespace std::chrono_literals;

namespace {

// Stores one finished connection of today in the program's database.
bool storeTodaysConnection(const std::string &programDir)
{
    // Stays empty when the tree holds no OvDb, which the check below turns into a false return.
    std::string file;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(programDir))
        if (entry.is_regular_file() && entry.path().filename() == "OvDb")
            file = entry.path();
    sqlite3 *db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new, empty database. A
    // failed open can still hand back a handle, so the error path closes it; closing null does
    // nothing.
    if (file.empty() || sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    char when[32] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // One second past midnight of the current local day, so the row is dated today whatever the
    // hour of the run.
    std::strftime(when, sizeof when, "%Y-%m-%d 00:00:01", &local);
    sqlite3_stmt *insert = nullptr;
    // The chain stops at its first failure. If the prepare fails, insert stays null, which
    // sqlite3_finalize accepts. The single placeholder is ConnectTime.
    bool ok = sqlite3_prepare_v2(db,
                                 "insert into ConnectLog (ProfileName, ApnAddress, DialNumber, UserName, RxInByte, "
                                 "TxInByte, ConnectTime, LocalAddress, Duration) values ('Internet', 'internet', "
                                 "'*99#', '', 123456789, 98765432, ?, '10.0.0.2', 86399000)",
                                 -1, &insert, nullptr) == SQLITE_OK &&
              sqlite3_bind_text(insert, 1, when, -1, SQLITE_TRANSIENT) == SQLITE_OK &&
              sqlite3_step(insert) == SQLITE_DONE;
    // The statement goes first: sqlite3_close refuses to close a connection that still has
    // unfinalized statements.
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return ok;
}

// Starts the program, stores a connection and starts it again, so the log lists it.
void startWithAStoredConnection(pemtest::PemdashSession &s)
{
    ASSERT_TRUE(s.Start()) << s.Error();
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    // The program has ended before the row is written, so the test is not writing beside a running
    // instance.
    ASSERT_EQ(s.Quit(), 0);
    ASSERT_TRUE(storeTodaysConnection(s.ProgramDir()));
    ASSERT_TRUE(s.Restart()) << s.Error();
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
}

// Expects the main window to be up and exactly one stored connection.
void expectLogFitsItsPage(pemtest::PemdashSession &s, const std::string &shot)
{
    ASSERT_TRUE(s.Click("ConnectDataGraphForm>pushButtonDataRecords"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("ConnectLogForm"); }, 10s));
    // Waiting for the row keeps the scroll bar check from passing on a table still empty.
    ASSERT_TRUE(s.WaitFor([&] { return s.Rows("tableViewRecord") == 1; }, 10s));
    // Qt gives this name to the container of a scroll area's horizontal bar.
    EXPECT_FALSE(s.Visible("tableViewRecord>qt_scrollarea_hcontainer"));
    EXPECT_FALSE(s.Screenshot(shot).empty());
}

} // namespace

TEST(TablesFitE2E, R19KConnectionLogShowsEveryColumnWithoutScrollingSideways)
{
    pemtest::SessionOptions options;
    options.program = "pemdash-r19k";
    pemtest::PemdashSession s(options);
    startWithAStoredConnection(s);
    ASSERT_TRUE(s.Click("pushButtonExpand"));
    // Both conditions must hold together, as the height alone could match while the window is
    // still moving.
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("MainForm", "animating") == "false" && s.Get("MainForm", "height") == "653"; }, 10s));
    expectLogFitsItsPage(s, "r19k-connection-log");
    EXPECT_EQ(s.Quit(), 0);
}

TEST(TablesFitE2E, QuentaConnectionLogShowsEveryColumnWithoutScrollingSideways)
{
    pemtest::SessionOptions options;
    options.program = "pemdash";
    pemtest::PemdashSession s(options);
    startWithAStoredConnection(s);
    expectLogFitsItsPage(s, "quenta-connection-log");
    EXPECT_EQ(s.Quit(), 0);
}

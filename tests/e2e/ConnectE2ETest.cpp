// The real program connects in a network namespace of its own: the preset profile is
// chosen on the connect page, Connect dials the simulated modem through the stand-in
// pppd, traffic sent through ppp0 moves the traffic graph, Disconnect ends the session,
// and the connection log keeps it with its volume.
#include "PemdashSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sqlite3.h>

using namespace std::chrono_literals;

namespace {

struct LogRow {
    std::string profile;
    long long rx = 0, tx = 0, durationMs = 0;
};

// The rows of the connection log table in the program's database.
std::vector<LogRow> connectionLog(const std::string &programDir)
{
    std::vector<LogRow> rows;
    std::string file;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(programDir)) {
        if (entry.is_regular_file() && entry.path().filename() == "OvDb")
            file = entry.path();
    }
    sqlite3 *db = nullptr;
    if (file.empty() || sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt *query = nullptr;
    if (sqlite3_prepare_v2(db, "select ProfileName, RxInByte, TxInByte, Duration from ConnectLog order by ID", -1,
                           &query, nullptr) == SQLITE_OK) {
        while (sqlite3_step(query) == SQLITE_ROW) {
            const auto *name = reinterpret_cast<const char *>(sqlite3_column_text(query, 0));
            rows.push_back({name ? name : "", sqlite3_column_int64(query, 1), sqlite3_column_int64(query, 2),
                            sqlite3_column_int64(query, 3)});
        }
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return rows;
}

} // namespace

TEST(ConnectE2E, ConnectMovesTheTrafficGraphAndTheLogKeepsTheSession)
{
    pemtest::SessionOptions options;
    options.ownNetworkNamespace = true;
    pemtest::PemdashSession session(options);
    if (!session.Start()) {
        if (session.NetworkNamespaceRefused())
            GTEST_SKIP() << session.Error();
        FAIL() << session.Error();
    }
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));

    // The connect page with the preset profile chosen.
    ASSERT_TRUE(session.Click("pushButtonInternet"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("ConnectForm"); }, 10s));
    ASSERT_TRUE(session.WaitForText("comboBoxAPN", "Internet", 30s)) << session.Text("comboBoxAPN");
    ASSERT_TRUE(session.WaitFor([&] { return session.Get("pushButtonConnect", "enabled") == "true"; }, 60s))
        << session.Text("labelStatusText");
    EXPECT_EQ(session.Text("labelStatusText"), "Disconnected");

    ASSERT_TRUE(session.Click("pushButtonConnect"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Text("labelStatusText") == "Connected"; }, 60s))
        << session.Text("labelStatusText");
    EXPECT_EQ(session.Text("pushButtonConnect"), "Disconnect");
    session.Screenshot("connected");

    // The traffic graph follows the traffic sent through the link.
    ASSERT_TRUE(session.Click("pushButtonSettings"));
    ASSERT_TRUE(session.Click("pushButtonConnectDataGraph"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("ConnectDataGraphForm"); }, 10s));
    const std::string scaleBefore = session.Text("labelOrdinate5");
    const std::string receivedBefore = session.Text("labelDayDown");
    const bool moved = session.WaitFor(
        [&] {
            pemtest::PushTrafficThroughLink(400);
            return session.Text("labelOrdinate5") != scaleBefore && session.Text("labelDayDown") != receivedBefore;
        },
        60s);
    EXPECT_TRUE(moved) << "scale " << session.Text("labelOrdinate5") << ", received today "
                       << session.Text("labelDayDown");
    EXPECT_FALSE(session.Screenshot("traffic-graph").empty());

    // Disconnect from the connect page.
    ASSERT_TRUE(session.Click("pushButtonInternet"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("ConnectForm"); }, 10s));
    // The page's connection panel shows the volume received and a rate in bit/s.
    EXPECT_TRUE(session.WaitFor(
        [&] {
            pemtest::PushTrafficThroughLink(50);
            return session.Text("labelRecv").find("MB") != std::string::npos &&
                   session.Text("labelRecvRate").find("bps") != std::string::npos;
        },
        30s))
        << "received " << session.Text("labelRecv") << ", rate " << session.Text("labelRecvRate");
    session.Screenshot("connected-with-traffic");
    ASSERT_TRUE(session.Click("pushButtonConnect"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Text("labelStatusText") == "Disconnected"; }, 60s))
        << session.Text("labelStatusText");

    // The connection log keeps the session with the traffic it carried.
    std::vector<LogRow> log;
    ASSERT_TRUE(session.WaitFor([&] { return !(log = connectionLog(session.ProgramDir())).empty(); }, 20s));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].profile, "Internet");
    EXPECT_GT(log[0].rx, 100000);
    EXPECT_GT(log[0].tx, 100000);
    EXPECT_GT(log[0].durationMs, 0);
    session.Screenshot("disconnected");

    // The log page lists it with its volume.
    ASSERT_TRUE(session.Click("pushButtonRecords"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("ConnectLogForm"); }, 10s));
    ASSERT_TRUE(session.WaitFor([&] { return session.Rows("tableViewRecord") == 1; }, 10s))
        << "rows " << session.Rows("tableViewRecord");
    // The model holds the raw values (its delegates draw them as times and volumes).
    EXPECT_EQ(session.Cell("tableViewRecord", 0, 0), "Internet");
    EXPECT_GT(std::stoll("0" + session.Cell("tableViewRecord", 0, 4)), 100000);
    EXPECT_GT(std::stoll("0" + session.Cell("tableViewRecord", 0, 5)), 100000);
    EXPECT_NE(session.Text("labelDataValue").find("MB"), std::string::npos) << session.Text("labelDataValue");
    session.Screenshot("connection-log");
    EXPECT_EQ(session.Quit(), 0);
}

// The shipped program: its connect strip is in sight above the pages from the start;
// Connect and Disconnect, pressed as a user's mouse presses them, dial and end a
// session that the connection log keeps.
TEST(ConnectE2E, ShippedProgramConnectsAndDisconnectsFromItsConnectStrip)
{
    pemtest::SessionOptions options;
    options.ownNetworkNamespace = true;
    options.program = "pemdash";
    pemtest::PemdashSession session(options);
    if (!session.Start()) {
        if (session.NetworkNamespaceRefused())
            GTEST_SKIP() << session.Error();
        FAIL() << session.Error();
    }
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("stackedWidgetConnect>pushButtonConnect"); }, 10s));
    ASSERT_TRUE(session.WaitForText("comboBoxAPN", "Internet", 30s)) << session.Text("comboBoxAPN");
    ASSERT_TRUE(session.WaitFor([&] { return session.Get("pushButtonConnect", "enabled") == "true"; }, 60s))
        << session.Text("labelStatusText");
    EXPECT_EQ(session.Text("labelStatusText"), "Disconnected");
    session.Screenshot("quenta-disconnected");

    ASSERT_TRUE(session.Click("pushButtonConnect"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Text("labelStatusText") == "Connected"; }, 60s))
        << session.Text("labelStatusText");
    EXPECT_EQ(session.Text("pushButtonConnect"), "Disconnect");
    // Traffic through the link until the data page's graph scale follows it.
    const std::string scaleBefore = session.Text("labelOrdinate5");
    EXPECT_TRUE(session.WaitFor(
        [&] {
            pemtest::PushTrafficThroughLink(200);
            return session.Text("labelOrdinate5") != scaleBefore;
        },
        60s))
        << "scale " << session.Text("labelOrdinate5");
    session.Screenshot("quenta-connected");

    ASSERT_TRUE(session.Click("pushButtonConnect"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Text("labelStatusText") == "Disconnected"; }, 60s))
        << session.Text("labelStatusText");
    std::vector<LogRow> log;
    ASSERT_TRUE(session.WaitFor([&] { return !(log = connectionLog(session.ProgramDir())).empty(); }, 20s));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].profile, "Internet");
    EXPECT_GT(log[0].tx, 100000);
    EXPECT_GT(log[0].durationMs, 0);
    EXPECT_EQ(session.Quit(), 0);
}

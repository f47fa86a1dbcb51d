// The real program against the simulated modem: the network settings page searches
// the networks in range, lists them, and registers on the one chosen; the operator
// shown in the main window follows.
#include "PemdashSession.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(NetworkSearchE2E, SearchListsTheNetworksAndRegistersOnTheChosenOne)
{
    pemtest::PemdashSession session;
    ASSERT_TRUE(session.Start()) << session.Error();
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(session.WaitForText("labelOperator", "PEM Net", 60s)) << session.Text("labelOperator");

    ASSERT_TRUE(session.Click("pushButtonSettings"));
    ASSERT_TRUE(session.Click("pushButtonNetworkSettings"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("NetworkSettings"); }, 10s));
    // The radio buttons come on once the device has started and the SIM is ready.
    ASSERT_TRUE(session.WaitFor([&] { return session.Get("radioButtonManual", "enabled") == "true"; }, 30s));
    EXPECT_EQ(session.Get("radioButtonAutomatic", "checked"), "true");

    ASSERT_TRUE(session.Click("radioButtonManual"));
    EXPECT_FALSE(session.Visible("groupBoxModePreference"));
    ASSERT_TRUE(session.Click("pushButtonApply"));
    // The scan takes a few seconds; the searching pop-up covers the page meanwhile.
    EXPECT_TRUE(session.WaitFor([&] { return session.Visible("SearchNetwork"); }, 5s));
    EXPECT_EQ(session.Text("labelSearchingWait"), "Searching for networks...");
    session.Screenshot("searching");

    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("SearchResult"); }, 60s));
    EXPECT_FALSE(session.Visible("SearchNetwork"));
    ASSERT_EQ(session.Rows("tableWidgetSearchResult"), 3);
    EXPECT_EQ(session.Cell("tableWidgetSearchResult", 0, 0), "Current");
    EXPECT_EQ(session.Cell("tableWidgetSearchResult", 0, 1), "PEM Telecom");
    EXPECT_EQ(session.Cell("tableWidgetSearchResult", 1, 0), "Available");
    EXPECT_EQ(session.Cell("tableWidgetSearchResult", 1, 1), "Other Net");
    EXPECT_EQ(session.Cell("tableWidgetSearchResult", 1, 2), "3G");
    EXPECT_EQ(session.Cell("tableWidgetSearchResult", 1, 3), "46001");
    EXPECT_EQ(session.Cell("tableWidgetSearchResult", 2, 0), "Forbidden");
    EXPECT_EQ(session.Cell("tableWidgetSearchResult", 2, 2), "2G");
    EXPECT_EQ(session.Get("pushButtonSelect", "enabled"), "false");
    session.Screenshot("search-result");

    ASSERT_TRUE(session.Select("tableWidgetSearchResult", 1));
    ASSERT_TRUE(session.WaitFor([&] { return session.Get("pushButtonSelect", "enabled") == "true"; }, 5s));
    ASSERT_TRUE(session.Click("pushButtonSelect"));
    ASSERT_TRUE(session.WaitFor([&] { return !session.Visible("SearchResult"); }, 60s));
    EXPECT_TRUE(session.WaitForText("labelMessage", "Registered on the chosen network", 5s))
        << session.Text("labelMessage");
    // The modem is on the chosen network now, and the main window says so.
    EXPECT_TRUE(session.WaitForText("labelOperator", "Other Net", 60s)) << session.Text("labelOperator");
    session.Screenshot("registered");
    EXPECT_EQ(session.Quit(), 0);
}

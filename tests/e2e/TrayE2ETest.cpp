// The tray icon of the real program under a tray host (trayer) on Xvfb: it docks with
// a size of its own, its context menu opens on a real right-click at the icon's place
// (xdotool), and its Exit entry, chosen with the keyboard and confirmed, ends the program with exit
// code 0.
#include "PemdashSession.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using namespace std::chrono_literals;

namespace {

// "ok <available> <visible> <x> <y> <w> <h>" as six numbers; empty when malformed.
std::vector<int> trayNumbers(const std::string &answer)
{
    std::istringstream in(answer);
    std::string ok;
    in >> ok;
    std::vector<int> numbers;
    int n = 0;
    while (in >> n)
        numbers.push_back(n);
    if (ok != "ok" || numbers.size() != 6)
        return {};
    return numbers;
}

} // namespace

TEST(TrayE2E, TrayIconDocksAndItsExitEntryEndsTheProgramWithZero)
{
    pemtest::SessionOptions options;
    options.trayHost = true;
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));

    std::vector<int> tray;
    ASSERT_TRUE(session.WaitFor(
        [&] {
            tray = trayNumbers(session.Command("tray"));
            return !tray.empty() && tray[0] == 1 && tray[1] == 1 && tray[4] > 0 && tray[5] > 0;
        },
        20s))
        << "tray: " << session.Command("tray");
    // Let the modem come up so the icon shows its state, then keep a picture.
    session.WaitForText("labelOperator", "PEM", 20s);
    EXPECT_FALSE(session.Screenshot("tray-icon").empty());

    // A real right-click in the middle of the icon opens its menu.
    const int x = tray[2] + tray[4] / 2;
    const int y = tray[3] + tray[5] / 2;
    ASSERT_EQ(session.Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "3"}), 0);
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("menuTray"); }, 10s)) << "the tray menu did not open";
    EXPECT_FALSE(session.Screenshot("tray-menu").empty());
    EXPECT_EQ(session.Text("actionTrayExit"), "Exit");

    // Exit is the last entry: Up from the fresh menu reaches it, Return chooses it.
    ASSERT_EQ(session.Xdotool({"key", "--delay", "100", "Up", "Return"}), 0);
    // Exit takes the close button's road: the close question first.
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MessageboxForm"); }, 10s)) << "no close question";
    EXPECT_EQ(session.Text("MessageboxForm>labelMessage"), "Do you want to close pemdash?");
    ASSERT_TRUE(session.Click("MessageboxForm>pushButtonOK"));
    ASSERT_TRUE(session.WaitFor([&] { return !session.ProgramRunning(); }, 20s)) << "the program did not end";
    EXPECT_EQ(session.Quit(), 0);
}

// The tray icon of the real program under a tray host (trayer) on Xvfb: it docks with
// a size of its own, its context menu opens on a real right-click at the icon's place
// (xdotool), and its Exit entry, chosen with the keyboard and confirmed, ends the program with exit
// code 0. While a new message waits it blinks its two pictures, each as the tray shows
// it when painted anew.
#include "PemdashSession.h"

#include <QImage>

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <thread>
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

// The screen's pixels of the tray icon, as the hook's screenshot has them.
QImage trayPixels(pemtest::PemdashSession &session, const std::vector<int> &tray, const std::string &name)
{
    const std::string path = session.Screenshot(name);
    QImage screen(QString::fromStdString(path));
    return screen.isNull() ? QImage() : screen.copy(tray[2], tray[3], tray[4], tray[5]).convertToFormat(QImage::Format_RGB32);
}

// The blink draws each picture many times over, most of them from a copy it keeps of
// Qt's own painting: over 25 s (50 ticks, so past the point where each picture is
// painted anew) the icon shows exactly two pictures, one of them pixel for pixel the
// ready picture Qt painted before the message came.
TEST(TrayE2E, TheNewMessageBlinkShowsExactlyItsTwoPaintedPictures)
{
    pemtest::SessionOptions options;
    options.trayHost = true;
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    std::vector<int> tray;
    ASSERT_TRUE(session.WaitFor(
        [&] {
            tray = trayNumbers(session.Command("tray"));
            return !tray.empty() && tray[1] == 1 && tray[4] > 0 && tray[5] > 0;
        },
        30s))
        << "tray: " << session.Command("tray");
    ASSERT_TRUE(session.WaitFor([&] { return session.Get("systemTrayIcon", "toolTip") == "Ready to connect"; }, 30s))
        << session.Get("systemTrayIcon", "toolTip");
    // The icon's place once the tray host has laid it out.
    std::this_thread::sleep_for(1s);
    tray = trayNumbers(session.Command("tray"));
    ASSERT_FALSE(tray.empty());
    const QImage ready = trayPixels(session, tray, "tray-ready");
    ASSERT_FALSE(ready.isNull());

    // "Hi" from +4915112345678, stored and announced by the modem.
    ASSERT_EQ(session.Sim("sms 00040D91945111325476F800006221310100000002C834"), "ok");
    ASSERT_TRUE(session.WaitFor([&] { return session.Get("systemTrayIcon", "toolTip") == "New message"; }, 30s))
        << session.Get("systemTrayIcon", "toolTip");
    std::vector<QImage> seen;
    std::vector<int> counts;
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; std::chrono::steady_clock::now() - start < 25s; ++n) {
        const QImage shown = trayPixels(session, tray, "tray-blink");
        ASSERT_FALSE(shown.isNull());
        std::size_t i = 0;
        while (i < seen.size() && seen[i] != shown)
            ++i;
        if (i == seen.size()) {
            seen.push_back(shown);
            counts.push_back(0);
            shown.save(QString::fromStdString(session.Screenshot("tray-blink-" + std::to_string(i))));
        }
        ++counts[i];
        std::this_thread::sleep_for(170ms);
    }
    ASSERT_EQ(seen.size(), 2u) << "not the blink's two pictures; tray: " << session.Command("tray");
    EXPECT_TRUE(seen[0] == ready || seen[1] == ready) << "the ready picture differs from Qt's painting of it";
    EXPECT_GE(counts[0], 5);
    EXPECT_GE(counts[1], 5);
    EXPECT_EQ(session.Quit(), 0);
}

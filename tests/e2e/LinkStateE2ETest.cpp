// The shipped pemdash follows the data link when the modem goes while connected: the
// connect strip, its button and the profile box say "Disconnected" and are free again
// at once, the user is told once that the connection was lost, and after the modem
// comes back the page is ready to connect.
#include "E2EText.h"
#include "PemdashSession.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::chrono_literals;

using pemtest::contains;

namespace {

// How many of the recent message-box texts contain the part.
int noticesWith(pemtest::PemdashSession &s, const std::string &part)
{
    const std::string all = s.Command("notices");
    int n = 0;
    for (std::size_t at = all.find(part); at != std::string::npos; at = all.find(part, at + part.size()))
        ++n;
    return n;
}

} // namespace

// Regression: after an unplug during a connection the strip still said "Connected",
// also after the replug, the profile box stayed locked and nothing told the loss.
TEST(LinkStateE2E, UnplugWhileConnectedThenReplugLeavesTheWindowDisconnectedAndReady)
{
    pemtest::SessionOptions options;
    options.ownNetworkNamespace = true;
    options.program = "pemdash";
    pemtest::PemdashSession s(options);
    if (!s.Start()) {
        if (s.NetworkNamespaceRefused())
            GTEST_SKIP() << s.Error();
        FAIL() << s.Error();
    }
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(s.WaitForText("comboBoxAPN", "Internet", 30s)) << s.Text("comboBoxAPN");
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("pushButtonConnect", "enabled") == "true"; }, 60s))
        << s.Text("labelStatusText");
    ASSERT_TRUE(s.Click("pushButtonConnect"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Text("labelStatusText") == "Connected"; }, 60s)) << s.Text("labelStatusText");
    EXPECT_EQ(s.Get("comboBoxAPN", "enabled"), "false") << "the profile is fixed while connected";

    const std::string lost = "The connection was lost";
    ASSERT_EQ(s.Sim("unplug"), "ok");
    EXPECT_TRUE(s.WaitFor([&] { return s.Text("labelStatusText") == "Disconnected"; }, 20s)) << s.Text("labelStatusText");
    EXPECT_TRUE(s.WaitFor([&] { return noticesWith(s, lost) == 1; }, 10s)) << s.Command("notices");
    EXPECT_EQ(s.Text("pushButtonConnect"), "Connect");
    // The profile box is free again once the page's status settles (3 s).
    EXPECT_TRUE(s.WaitFor([&] { return s.Get("comboBoxAPN", "enabled") == "true"; }, 10s));
    EXPECT_FALSE(s.Screenshot("unplugged").empty());
    s.CloseNote(2s);

    ASSERT_EQ(s.Sim("replug"), "ok");
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("labelSimStatus", "toolTip") == "SIM card ready"; }, 60s))
        << s.Get("labelSimStatus", "toolTip");
    EXPECT_TRUE(s.WaitFor([&] { return s.Get("pushButtonConnect", "enabled") == "true"; }, 60s))
        << s.Text("labelStatusText");
    EXPECT_EQ(s.Text("labelStatusText"), "Disconnected");
    EXPECT_EQ(s.Text("pushButtonConnect"), "Connect");
    EXPECT_EQ(s.Get("comboBoxAPN", "enabled"), "true");
    EXPECT_EQ(noticesWith(s, lost), 1) << "told once: " << s.Command("notices");
    EXPECT_FALSE(s.Screenshot("replugged").empty());
    EXPECT_EQ(s.Quit(), 0);
}

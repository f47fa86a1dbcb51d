/*
 * Checks how modem ports are found by their link names, first by queries that scan the device
 * folder themselves, then through the monitor thread that scans in the background. The fixture
 * builds the folder from symbolic links under a temporary root, and the tests read counts and
 * names back through the PortMonit functions. The scan interval and the change listener are
 * process-wide settings, so a test that changes them puts them back after closing the monitor.
 * Results published by the thread are polled against a deadline because a pass may lag behind the
 * change.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "TempRoot.h"
#include "ports/AtPortManager.h"

namespace {

using namespace std::chrono_literals;

class PortMonitorTest : public pemtest::TempRootTest {
protected:
    // Links as the modem's driver rules make them, to a node that exists.
    void addPorts(const std::vector<std::string>& names) {
        // One plain file serves as the target of all links: a port counts when its link's target
        // exists, and the target need not be a terminal. A second call in the same test just
        // writes the file again.
        root.write("dev/pts/0", "");
        for (const auto& n : names) {
            std::filesystem::create_symlink(root.file("dev/pts/0"), root.file("dev/" + n));
        }
    }

    using Getter = s32 (*)(s32, char*);

    // The names of slots 0 to 2, "" where the getter reports none.
    static std::vector<std::string> slots(Getter get) {
        std::vector<std::string> out;
        for (s32 i = 0; i < 3; ++i) {
            // The marker tells a refusal that leaves the buffer alone from one that scribbles in
            // it. A getter that returns 0 after writing yields "WRITTEN", which no expected list
            // contains, so the comparison fails.
            char name[PORTMONIT_NAME_SIZE] = "untouched";
            out.push_back(get(i, name) ? name : (std::strcmp(name, "untouched") == 0 ? "" : "WRITTEN"));
        }
        return out;
    }
};

TEST_F(PortMonitorTest, EveryRoleCountedAndNamedLogically) {
    // The last two names belong to no role. "extatttyUSB4" contains "atttyUSB4" but must count as
    // extat alone, which leaves the at role with 2 and 5.
    addPorts({"atttyUSB2", "atttyUSB5", "extatttyUSB4", "modemttyUSB1", "diagttyUSB0", "voicettyUSB3",
              "ttyUSB7", "gpsttyUSB6"});

    EXPECT_EQ(PortMonit_GetAtPortCount(), 2);
    EXPECT_EQ(PortMonit_GetPortCount(PORTMONIT_ROLE_EXTAT), 1);
    EXPECT_EQ(PortMonit_GetPortCount(PORTMONIT_ROLE_DIAG), 1);
    EXPECT_EQ(PortMonit_GetPortCount(PORTMONIT_ROLE_MODEM), 1);
    EXPECT_EQ(PortMonit_GetPortCount(PORTMONIT_ROLE_VOICE), 1);
    EXPECT_EQ(PortMonit_GetPortCount(9), 2) << "an unknown role counts as at";

    using V = std::vector<std::string>;
    EXPECT_EQ(slots(PortMonit_GetAtPort), (V{"/dev/atttyUSB2", "/dev/atttyUSB5", ""}));
    EXPECT_EQ(slots(PortMonit_GetExtAtPort), (V{"/dev/extatttyUSB4", "", ""}));
    EXPECT_EQ(slots(PortMonit_GetModemName), (V{"/dev/modemttyUSB1", "", ""}));
    EXPECT_EQ(slots(PortMonit_GetDiagPort), (V{"/dev/diagttyUSB0", "", ""}));
    EXPECT_EQ(slots(PortMonit_GetVoiceComPort), (V{"/dev/voicettyUSB3", "", ""}));

    char name[PORTMONIT_NAME_SIZE] = "untouched";
    // Slots outside 0 to 2, on either side, are refused without touching the caller's buffer.
    EXPECT_EQ(PortMonit_GetAtPort(3, name), 0);
    EXPECT_EQ(PortMonit_GetAtPort(-1, name), 0);
    EXPECT_STREQ(name, "untouched");
}

TEST_F(PortMonitorTest, ThreePerRoleLowestNumbersFirstAndNothingBeyondNineteen) {
    // The links are made out of order so that creation order cannot pass for sorting. Voice has 0,
    // 2, 4, 9 and 11, of which the lowest three stay. Of the at ports just 19 is within range, and
    // "atttyUSB100" must not pass as number 10.
    addPorts({"voicettyUSB9", "voicettyUSB0", "voicettyUSB4", "voicettyUSB2", "voicettyUSB11",
              "atttyUSB20", "atttyUSB19", "atttyUSB100", "modemttyUSB20"});

    EXPECT_EQ(PortMonit_GetPortCount(PORTMONIT_ROLE_VOICE), 3);
    EXPECT_EQ(slots(PortMonit_GetVoiceComPort),
              (std::vector<std::string>{"/dev/voicettyUSB0", "/dev/voicettyUSB2", "/dev/voicettyUSB4"}));
    EXPECT_EQ(slots(PortMonit_GetAtPort), (std::vector<std::string>{"/dev/atttyUSB19", "", ""}));
    EXPECT_EQ(PortMonit_GetPortCount(PORTMONIT_ROLE_MODEM), 0);
}

TEST_F(PortMonitorTest, EachQueryRescansWithoutTheMonitorThread) {
    addPorts({"atttyUSB0", "atttyUSB1"});
    EXPECT_EQ(PortMonit_GetAtPortCount(), 2);

    std::filesystem::remove(root.file("dev/atttyUSB0"));
    EXPECT_EQ(PortMonit_GetAtPortCount(), 1);
    // Slots close up: once USB0 is gone, USB1 moves from slot 1 to slot 0, so a slot number does
    // not identify a port across scans.
    EXPECT_EQ(slots(PortMonit_GetAtPort), (std::vector<std::string>{"/dev/atttyUSB1", "", ""}));

    std::filesystem::remove(root.file("dev/atttyUSB1"));
    EXPECT_EQ(PortMonit_GetAtPortCount(), 0);
    EXPECT_EQ(slots(PortMonit_GetAtPort), (std::vector<std::string>{"", "", ""}));
}

TEST_F(PortMonitorTest, DanglingLinkIsNoPort) {
    std::filesystem::create_directories(root.file("dev"));
    // Nothing creates pts/9, so the link is in the folder but leads nowhere.
    std::filesystem::create_symlink(root.file("dev/pts/9"), root.file("dev/atttyUSB0"));
    EXPECT_EQ(PortMonit_GetAtPortCount(), 0);
}

TEST_F(PortMonitorTest, PortExistsLooksUnderTheRoot) {
    addPorts({"diagttyUSB2"});
    // Callers pass the logical "/dev/..." path, although the link itself lies below the temporary
    // root.
    EXPECT_EQ(PortMonit_IsPortExists("/dev/diagttyUSB2", PORTMONIT_ROLE_DIAG), 1);
    EXPECT_EQ(PortMonit_IsPortExists("/dev/diagttyUSB3", PORTMONIT_ROLE_DIAG), 0);
    EXPECT_EQ(PortMonit_IsPortExists("", PORTMONIT_ROLE_AT), 0);
    EXPECT_EQ(PortMonit_IsPortExists(nullptr, PORTMONIT_ROLE_AT), 0);
}

TEST_F(PortMonitorTest, MonitorThreadPublishesPassesUntilClosed) {
    // A short pause lets the thread make a new pass soon after the links are added.
    pem::ports::setPortMonitorInterval(5ms);
    // Regression: the start was announced on the host program's output.
    testing::internal::CaptureStdout();
    ASSERT_EQ(PortMonit_OpenPortMonitor(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(PortMonit_IsPortMonitorOpened(), 1);

    addPorts({"modemttyUSB3"});
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // With the thread running, a query may still answer from a pass made before the link appeared,
    // so the count is polled. On timeout the loop just ends and the next check reports the
    // failure.
    while (PortMonit_GetPortCount(PORTMONIT_ROLE_MODEM) != 1 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(slots(PortMonit_GetModemName), (std::vector<std::string>{"/dev/modemttyUSB3", "", ""}));

    PortMonit_ClosePortMonitor();
    EXPECT_EQ(PortMonit_IsPortMonitorOpened(), 0);
    pem::ports::setPortMonitorInterval(2s);
}

// Once a pass finds what the last one found, the thread sleeps until the device
// folder changes: a port that comes or goes is still seen within the second although
// the pause between passes is an hour.
TEST_F(PortMonitorTest, PortsThatComeAndGoAreSeenAtOnceWhileThePauseIsLong) {
    // With an hour between passes, a change seen within a second can only have come from the
    // folder's watch, not from the next regular pass.
    pem::ports::setPortMonitorInterval(1h);
    addPorts({});  // the device folder, no port yet
    ASSERT_EQ(PortMonit_OpenPortMonitor(), 1);
    const auto seenWithinASecond = [](s32 count) {
        const auto deadline = std::chrono::steady_clock::now() + 1s;
        while (PortMonit_GetPortCount(PORTMONIT_ROLE_MODEM) != count && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
        // Asks once more, so running out of time returns false and not the last count seen.
        return PortMonit_GetPortCount(PORTMONIT_ROLE_MODEM) == count;
    };
    EXPECT_TRUE(seenWithinASecond(0));
    addPorts({"modemttyUSB3"});
    EXPECT_TRUE(seenWithinASecond(1)) << "a port that came";
    std::filesystem::remove(root.file("dev/modemttyUSB3"));
    EXPECT_TRUE(seenWithinASecond(0)) << "a port that went";
    PortMonit_ClosePortMonitor();
    pem::ports::setPortMonitorInterval(2s);
}

// A watcher of the ports (the device check) is told of each pass that found other
// ports, and of no other, so it can sleep while nothing changes.
TEST_F(PortMonitorTest, ChangeListenerIsToldOfChangedPassesOnly) {
    pem::ports::setPortMonitorInterval(20ms);
    addPorts({"atttyUSB0"});
    // Atomic because the monitor's thread raises it while the test's thread reads it.
    std::atomic<int> told{0};
    pem::ports::setPortChangeListener([&told] { ++told; });
    ASSERT_EQ(PortMonit_OpenPortMonitor(), 1);
    const auto toldWithinASecond = [&told](int count) {
        const auto deadline = std::chrono::steady_clock::now() + 1s;
        while (told.load() < count && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
        // The loop ends at count or more, but only the exact number passes: a jump from 1 to 3
        // while waiting for 2 fails as a double report.
        return told.load() == count;
    };
    EXPECT_TRUE(toldWithinASecond(1)) << "the first pass found the port";
    // Ten times the interval, room for repeated reports to show up.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(told.load(), 1) << "unchanged passes tell nothing";
    addPorts({"modemttyUSB1"});
    EXPECT_TRUE(toldWithinASecond(2)) << "a port that came";
    std::filesystem::remove(root.file("dev/atttyUSB0"));
    EXPECT_TRUE(toldWithinASecond(3)) << "a port that went";
    PortMonit_ClosePortMonitor();
    // The listener refers to the local counter, so it has to be withdrawn before the test returns,
    // and after the close that ends the thread calling it.
    pem::ports::setPortChangeListener(nullptr);
    pem::ports::setPortMonitorInterval(2s);
}

TEST_F(PortMonitorTest, CloseEndsItsThreadEvenWhenReopenedAtOnce) {
    // A close racing with an open from another thread must still end the
    // thread it stops; otherwise the close waits for the next close.
    pem::ports::setPortMonitorInterval(1h);
    // The failure depends on how two threads interleave, so the race is run many times. The
    // hour-long pause matters: a thread that misses its stop would sleep on far beyond the ten
    // seconds allowed.
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(PortMonit_OpenPortMonitor(), 1);
        auto closed = std::async(std::launch::async, [] { PortMonit_ClosePortMonitor(); });
        // The result is not checked, because this open may run before or after the close and so
        // meet an open or a closed monitor.
        PortMonit_OpenPortMonitor();
        const bool ended = closed.wait_for(10s) == std::future_status::ready;
        PortMonit_ClosePortMonitor(); // also frees a close that hangs
        // Asserted only after the second close: leaving the test destroys the future, and a future
        // from std::async waits there for its task, so a close that still hung would hang the test
        // as well.
        ASSERT_TRUE(ended) << "round " << i;
    }
    pem::ports::setPortMonitorInterval(2s);
}

} // namespace

// pppd is stopped with SIGINT, then SIGTERM, then SIGKILL, and reaped by its
// own process ID only.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "TempRoot.h"
#include "dataconn/DialupProcess.h"

// Runs a helper program that ignores chosen signals and checks how DialupProcess stops and reaps
// it. The signals to ignore are passed in STUBBORN_IGNORE, which has to be set before the helper
// starts because a child gets its environment at that moment. The helper then announces itself
// with a file named ready.<pid>, and the tests wait for it so that no signal arrives too early.
extern char** environ;

namespace {

using namespace std::chrono_literals;
using pem::dataconn::DialupProcess;

class DialupProcessTest : public pemtest::TempRootTest {
protected:
    void TearDown() override { unsetenv("STUBBORN_IGNORE"); }

    // Starts the helper and waits until it has set up its signals.
    bool startStubborn(DialupProcess& p, const char* ignore)
    {
        setenv("STUBBORN_IGNORE", ignore, 1);
        if (!p.start(PEM_STUBBORN_CHILD))
            return false;
        return waitReady(p.pid());
    }

    bool waitReady(pid_t pid)
    {
        // 3000 rounds of 10 ms bound the wait to about 30 seconds.
        for (int i = 0; i < 3000; ++i) {
            if (root.exists("ready." + std::to_string(pid)))
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
};

TEST_F(DialupProcessTest, StopEscalatesUntilTheChildEnds)
{
    // A signal that is ignored gets 20 ms, and one that should end the child gets 30 s. With
    // "INT", SIGINT goes unheeded for 20 ms and SIGTERM then ends the child.
    const struct {
        const char* ignore;
        std::chrono::milliseconds interruptGrace, terminateGrace;
        int endedBy;
    } cases[] = {
        {"", 30s, 30s, SIGINT},
        {"INT", 20ms, 30s, SIGTERM},
        {"INT,TERM", 20ms, 20ms, SIGKILL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ignore);
        DialupProcess p;
        ASSERT_TRUE(startStubborn(p, c.ignore));
        EXPECT_TRUE(p.running());
        const pid_t pid = p.pid();
        p.stop(c.interruptGrace, c.terminateGrace);
        EXPECT_FALSE(p.running());
        ASSERT_TRUE(WIFSIGNALED(p.exitStatus()));
        EXPECT_EQ(WTERMSIG(p.exitStatus()), c.endedBy);
        // Signal 0 only tests whether the process exists. An ended child that nobody has waited
        // for still counts as existing, so ESRCH shows that it was reaped.
        EXPECT_TRUE(kill(pid, 0) != 0 && errno == ESRCH) << "not reaped";
    }
}

TEST_F(DialupProcessTest, OnlyItsOwnChildIsReaped)
{
    setenv("STUBBORN_IGNORE", "", 1);
    pid_t other = 0;
    char program[] = PEM_STUBBORN_CHILD;
    char* argv[] = {program, nullptr};
    ASSERT_EQ(posix_spawn(&other, program, nullptr, nullptr, argv, environ), 0);
    ASSERT_TRUE(waitReady(other));

    DialupProcess p;
    ASSERT_TRUE(startStubborn(p, ""));
    kill(other, SIGTERM); // ends first, while ours still runs
    p.stop(30s, 30s);

    int status = 0;
    // waitpid returns this PID only while the child's status is still uncollected; had stop()
    // waited for just any child, the call would fail.
    EXPECT_EQ(waitpid(other, &status, 0), other) << "the other child was reaped by the dial-up process";
}

TEST_F(DialupProcessTest, AMissingProgramDoesNotStart)
{
    DialupProcess p;
    EXPECT_FALSE(p.start(root.file("no-such-pppd")));
    EXPECT_FALSE(p.running());
    p.stop(10ms, 10ms); // nothing to stop
}

} // namespace

// The AT channel lock between processes: exclusive, and released by the
// kernel when its holder dies.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "ReadOnlyFolder.h"
#include "TempRoot.h"
#include "at/transport/AtTransport.h"
#include "at/transport/ChannelLock.h"

namespace {

using namespace std::chrono_literals;
using pem::at::ChannelLock;
using pem::at::kAtChannelLockPath;

class ChannelLockTest : public pemtest::TempRootTest {
protected:
    static auto take() { return ChannelLock::acquire(kAtChannelLockPath, 4, 1ms); }

    // A child that takes the lock, tells the parent through a pipe, then runs `then`.
    template <typename Then>
    pid_t childHolding(Then then)
    {
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(ready[0]);
            auto lock = take();
            if (!lock) _exit(2);
            char c = 'x';
            if (write(ready[1], &c, 1) != 1) _exit(3);
            then();
            _exit(0);
        }
        close(ready[1]);
        char c = 0;
        EXPECT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        return pid;
    }
};

TEST_F(ChannelLockTest, LockFileLivesUnderTheSystemRootReadableByItsOwnerOnly)
{
    ASSERT_TRUE(take());
    EXPECT_TRUE(root.exists("var/run/PemAtChannel.lock"));
    struct stat st {};
    ASSERT_EQ(stat(root.file("var/run/PemAtChannel.lock").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A run folder the process may not write: no channel, and the reason names the
// file and the system's cause (the single-instance test passes it on), and a
// later try, once the folder is writable, sets the channel up.
TEST_F(ChannelLockTest, ALockFileThatCannotBeCreatedIsToldWithItsReason)
{
    root.write("var/run/.keep", "");
    {
        pemtest::ReadOnlyFolder readOnly(root.file("var/run"));
        if (!readOnly.ok()) GTEST_SKIP() << readOnly.error();
        EXPECT_EQ(ChannelLock::channel(kAtChannelLockPath), nullptr);
        EXPECT_EQ(ChannelLock::setupFailure(),
                  "cannot create the lock file: " + root.file("var/run/PemAtChannel.lock") + ": Read-only file system");
        EXPECT_FALSE(take());
    }
    EXPECT_NE(ChannelLock::channel(kAtChannelLockPath), nullptr);
    EXPECT_EQ(ChannelLock::setupFailure(), "");
}

// A process that holds the channel and never lets go delays a transaction no
// longer than its deadline, and a cancel ends the wait sooner.
TEST_F(ChannelLockTest, ForeignHolderDelaysAWaitOnlyToItsDeadlineOrCancel)
{
    const pid_t child = childHolding([] { pause(); });
    const auto t0 = ChannelLock::Clock::now();
    EXPECT_FALSE(ChannelLock::acquire(kAtChannelLockPath, t0 + 150ms));
    const auto waited = ChannelLock::Clock::now() - t0;
    EXPECT_GE(waited, 150ms);
    EXPECT_LT(waited, 2s);

    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(50ms);
        cancel = true;
    });
    const auto t1 = ChannelLock::Clock::now();
    EXPECT_FALSE(ChannelLock::acquire(kAtChannelLockPath, t1 + 1h, [&] { return cancel.load(); }));
    EXPECT_LT(ChannelLock::Clock::now() - t1, 2s);
    canceller.join();

    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(ChannelLock::acquire(kAtChannelLockPath, ChannelLock::Clock::now() + 5s));
}

TEST_F(ChannelLockTest, SecondHolderWaitsForTheFirst)
{
    // The child notes its release in a file just before it lets go; whoever
    // gets the lock next must find the note.
    const std::string note = root.file("released");
    const pid_t child = childHolding([&] {
        std::this_thread::sleep_for(100ms);
        std::ofstream(note) << "child";
    });
    {
        auto lock = take();
        ASSERT_TRUE(lock);
        EXPECT_TRUE(root.exists("released"));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(ChannelLockTest, CrashedHolderDoesNotKeepTheChannel)
{
    const pid_t child = childHolding([] { raise(SIGKILL); });
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(take());
    // The C interface takes and gives the same lock.
    EXPECT_EQ(ATCtl_GetSendMutex(), 0);
    EXPECT_EQ(ATCtl_ReleaseSendMutex(), 0);
    EXPECT_EQ(ATCtl_ReleaseSendMutex(), 1);
}

TEST_F(ChannelLockTest, ThreadsOfOneProcessExcludeEachOther)
{
    auto first = take();
    ASSERT_TRUE(first);
    std::atomic<bool> firstReleased{false};
    std::thread other([&] {
        auto second = take();
        EXPECT_TRUE(second);
        EXPECT_TRUE(firstReleased);
    });
    std::this_thread::sleep_for(50ms);
    firstReleased = true;
    first.reset();
    other.join();
}

} // namespace

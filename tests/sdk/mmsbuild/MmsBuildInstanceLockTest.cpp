// The MMS build's single-instance lock: a file lock of its own, so another
// process sees the holder, a killed holder leaves nothing stale behind, and
// the full build in the same process is never held off by it.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "InstanceHolder.h"
#include "SdkLibrary.h"
#include "TempRoot.h"
#include "pem/PemDevice.h"

namespace {

class MmsBuildInstanceLockTest : public pemtest::TempRootTest {
protected:
    void SetUp() override { root.write("var/run/.keep", ""); }
};

TEST_F(MmsBuildInstanceLockTest, HolderSeenUntilKilledAndIndependentOfTheFullBuild)
{
    const pid_t holder = pemtest::startInstanceHolder("PemMms.so");
    ASSERT_GT(holder, 0);
    EXPECT_EQ(root.read("var/run/PemMmsDaemon.pid"), std::to_string(holder));

    pemtest::SdkLibrary mms("PemMms.so");
    pemtest::SdkLibrary full("PemVousb.so");
    const auto mmsRunning = mms.fn<decltype(&KV_IsAlreadyRun)>("KV_IsAlreadyRun");
    const auto fullRunning = full.fn<decltype(&KV_IsAlreadyRun)>("KV_IsAlreadyRun");
    u8 running = 0;
    EXPECT_EQ(mmsRunning(&running), PEM_ERROR_SUCCESS);
    EXPECT_EQ(running, 1);
    EXPECT_EQ(fullRunning(&running), PEM_ERROR_SUCCESS);
    EXPECT_EQ(running, 0);

    kill(holder, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    EXPECT_EQ(mmsRunning(&running), PEM_ERROR_SUCCESS);
    EXPECT_EQ(running, 0);
    EXPECT_EQ(root.read("var/run/PemMmsDaemon.pid"), std::to_string(getpid()));
}

// Whether the lock file is locked, as another process finds it: a lock on
// a description of its own (file locks of separate opens exclude each
// other, in one process too).
bool lockedForOthers(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return locked;
}

// Regression: KV_CloseRun left the lock held, so no other instance could
// start until this process ended.
TEST_F(MmsBuildInstanceLockTest, CloseRunGivesTheLockBack)
{
    pemtest::SdkLibrary mms("PemMms.so");
    u8 running = 1;
    ASSERT_EQ(mms.fn<decltype(&KV_IsAlreadyRun)>("KV_IsAlreadyRun")(&running), PEM_ERROR_SUCCESS);
    ASSERT_EQ(running, 0);
    const std::string lockFile = root.file("var/run/PemMmsDaemon.pid");
    EXPECT_TRUE(lockedForOthers(lockFile));
    EXPECT_EQ(mms.fn<decltype(&KV_CloseRun)>("KV_CloseRun")(), PEM_ERROR_SUCCESS);
    EXPECT_FALSE(lockedForOthers(lockFile));
}

} // namespace

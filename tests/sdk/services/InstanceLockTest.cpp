// The single-instance lock between processes: a second process sees the
// first one's lock, and a killed holder leaves no stale lock behind.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "InstanceHolder.h"
#include "SdkLibrary.h"
#include "TempRoot.h"
#include "pem/PemDevice.h"

namespace {

using IsAlreadyRunFn = s32 (*)(u8*);
using VoidFn = s32 (*)();

class InstanceLockTest : public pemtest::TempRootTest {
protected:
    void SetUp() override { root.write("var/run/.keep", ""); }
};

TEST_F(InstanceLockTest, SecondProcessSeesTheHolderUntilItIsKilled)
{
    int reportFd = -1;
    const pid_t holder = pemtest::startInstanceHolder("PemSdk.so", reportFd);
    ASSERT_GT(holder, 0);
    char report = 0;
    ASSERT_EQ(read(reportFd, &report, 1), 1);
    close(reportFd);
    ASSERT_EQ(report, 'H');
    EXPECT_EQ(root.read("var/run/fennoDaemon.pid"), std::to_string(holder));

    pemtest::SdkLibrary lib("PemSdk.so");
    auto isAlreadyRun = lib.fn<IsAlreadyRunFn>("KV_IsAlreadyRun");
    u8 running = 0;
    EXPECT_EQ(isAlreadyRun(&running), PEM_ERROR_SUCCESS);
    EXPECT_EQ(running, 1);

    kill(holder, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, 0), holder);

    EXPECT_EQ(isAlreadyRun(&running), PEM_ERROR_SUCCESS);
    EXPECT_EQ(running, 0);
    EXPECT_EQ(root.read("var/run/fennoDaemon.pid"), std::to_string(getpid()));
    EXPECT_EQ(isAlreadyRun(&running), PEM_ERROR_SUCCESS); // still ours
    EXPECT_EQ(running, 0);
    EXPECT_EQ(lib.fn<VoidFn>("KV_SdkAttach")(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(isAlreadyRun(&running), PEM_ERROR_SDK_ATTAACHED);
    EXPECT_EQ(running, 1);
    EXPECT_EQ(isAlreadyRun(nullptr), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(lib.fn<VoidFn>("KV_SdkDetach")(), PEM_ERROR_SUCCESS);
}

// A stale id longer than this process's is replaced whole, not overwritten in front.
TEST_F(InstanceLockTest, ALongerStaleIdIsReplacedWhole)
{
    root.write("var/run/fennoDaemon.pid", "123456789012345");
    pemtest::SdkLibrary lib("PemSdk.so");
    u8 running = 1;
    EXPECT_EQ(lib.fn<IsAlreadyRunFn>("KV_IsAlreadyRun")(&running), PEM_ERROR_SUCCESS);
    EXPECT_EQ(running, 0);
    EXPECT_EQ(root.read("var/run/fennoDaemon.pid"), std::to_string(getpid()));
}

TEST_F(InstanceLockTest, UnopenablePidFileCountsAsRunning)
{
    pemtest::SdkLibrary lib("PemSdk.so");
    root.write("var/run/fennoDaemon.pid/blocked", ""); // a folder where the file should be
    u8 running = 0;
    EXPECT_EQ(lib.fn<IsAlreadyRunFn>("KV_IsAlreadyRun")(&running), PEM_ERROR_SUCCESS);
    EXPECT_EQ(running, 1);
}

// The pid file tells who runs the SDK: only its owner may read it, also when
// an older version left it readable, and a link planted in its place is not
// followed.
TEST_F(InstanceLockTest, PidFileIsPrivateAndNeverALink)
{
    pemtest::SdkLibrary lib("PemSdk.so");
    auto isAlreadyRun = lib.fn<IsAlreadyRunFn>("KV_IsAlreadyRun");
    const std::string pidFile = root.file("var/run/fennoDaemon.pid");
    root.write("var/run/elsewhere", "");
    ASSERT_EQ(symlink(root.file("var/run/elsewhere").c_str(), pidFile.c_str()), 0);
    u8 running = 0;
    EXPECT_EQ(isAlreadyRun(&running), PEM_ERROR_SUCCESS);
    EXPECT_EQ(running, 1);
    EXPECT_EQ(root.read("var/run/elsewhere"), "");

    ASSERT_EQ(unlink(pidFile.c_str()), 0);
    root.write("var/run/fennoDaemon.pid", "");
    ASSERT_EQ(chmod(pidFile.c_str(), 0644), 0);
    EXPECT_EQ(isAlreadyRun(&running), PEM_ERROR_SUCCESS);
    EXPECT_EQ(running, 0);
    struct stat st {};
    ASSERT_EQ(stat(pidFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

} // namespace

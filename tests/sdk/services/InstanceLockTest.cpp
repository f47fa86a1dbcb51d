// The single-instance lock between processes: a second process sees the
// first one's lock, a killed holder leaves no stale lock behind, and a lock
// file that cannot be had is told with its path and reason, not as "running".
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "InstanceHolder.h"
#include "ReadOnlyFolder.h"
#include "SdkLibrary.h"
#include "TempRoot.h"
#include "pem/PemDevice.h"

namespace {

using IsAlreadyRunFn = s32 (*)(u8*);
using RunLockFailureFn = s32 (*)(u32, char*);
using VoidFn = s32 (*)();

class InstanceLockTest : public pemtest::TempRootTest {
protected:
    void SetUp() override { root.write("var/run/.keep", ""); }
};

TEST_F(InstanceLockTest, SecondProcessSeesTheHolderUntilItIsKilled)
{
    const pid_t holder = pemtest::startInstanceHolder("PemSdk.so");
    ASSERT_GT(holder, 0);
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

// A lock file that cannot be had is no other instance: the flag is 2 and the
// reason names the file and the system's reason, for the pid file and for the AT
// channel's lock file alike (every transaction needs the latter).
TEST_F(InstanceLockTest, ALockFileThatCannotBeHadIsToldWithItsPathAndReason)
{
    struct Case {
        const char* what;
        std::string blocked; // made a folder where the file should be
        std::string told;
    };
    const Case cases[] = {
        {"pid file", "var/run/fennoDaemon.pid",
         "cannot open the lock file: " + root.file("var/run/fennoDaemon.pid") + ": Is a directory"},
        {"channel lock", "var/run/PemAtChannel.lock",
         "cannot open the lock file: " + root.file("var/run/PemAtChannel.lock") + ": Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const pid_t child = fork(); // the lock and the channel are kept per process
        if (child == 0) {
            pemtest::SdkLibrary lib("PemSdk.so");
            root.write(c.blocked + "/blocked", "");
            u8 running = 0;
            char text[512] = {};
            const bool told = lib.fn<IsAlreadyRunFn>("KV_IsAlreadyRun")(&running) == PEM_ERROR_SUCCESS &&
                              running == 2 &&
                              lib.fn<RunLockFailureFn>("KV_GetRunLockFailure")(sizeof text - 1, text) == 0 &&
                              text == c.told;
            if (!told) std::fprintf(stderr, "flag %d, told \"%s\"\n", running, text);
            _exit(told ? 0 : 1);
        }
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        std::error_code ec;
        std::filesystem::remove_all(root.file(c.blocked), ec);
    }
}

// The case a user meets: no right to write the run folder (read-only here, so root
// meets it too). The holder of a taken lock is still told as running, with no reason.
TEST_F(InstanceLockTest, AReadOnlyRunFolderIsToldAndATakenLockStillCountsAsRunning)
{
    pemtest::SdkLibrary lib("PemSdk.so");
    auto isAlreadyRun = lib.fn<IsAlreadyRunFn>("KV_IsAlreadyRun");
    auto failure = lib.fn<RunLockFailureFn>("KV_GetRunLockFailure");
    char text[512] = {};
    {
        pemtest::ReadOnlyFolder readOnly(root.file("var/run"));
        if (!readOnly.ok()) GTEST_SKIP() << readOnly.error();
        u8 running = 0;
        EXPECT_EQ(isAlreadyRun(&running), PEM_ERROR_SUCCESS);
        EXPECT_EQ(running, 2);
        EXPECT_EQ(failure(sizeof text - 1, text), PEM_ERROR_SUCCESS);
        EXPECT_EQ(std::string(text),
                  "cannot create the lock file: " + root.file("var/run/fennoDaemon.pid") + ": Read-only file system");
        char small[8] = {};
        EXPECT_EQ(failure(sizeof small - 1, small), PEM_ERROR_FALSE); // a cut reason would hide the path
        EXPECT_EQ(failure(sizeof text - 1, nullptr), PEM_ERROR_INVALID_PARAMETER);
    }
    const pid_t holder = pemtest::startInstanceHolder("PemSdk.so");
    ASSERT_GT(holder, 0);
    u8 running = 0;
    EXPECT_EQ(isAlreadyRun(&running), PEM_ERROR_SUCCESS);
    EXPECT_EQ(running, 1);
    EXPECT_EQ(failure(sizeof text - 1, text), PEM_ERROR_SUCCESS);
    EXPECT_EQ(std::string(text), "");
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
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
    EXPECT_EQ(running, 2); // not taken, and told as such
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

// The device folder's watch: a name coming or going in the folder ends a wait, and
// so does the going of a terminal the folder's links point to elsewhere (a
// pseudo-terminal's node goes with its master), while the other terminals that come
// and go there wake nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "TempRoot.h"
#include "pem/PemFolderWatch.h"

namespace {

using namespace std::chrono_literals;

// A pseudo-terminal pair whose node lives while its master is open.
struct Terminal {
    Terminal()
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0) node = ::ptsname(master);
    }
    ~Terminal() { hangUp(); }
    void hangUp()
    {
        if (master >= 0) ::close(master);
        master = -1;
    }
    int master = -1;
    std::string node;
};

using FolderWatchTest = pemtest::TempRootTest;

TEST_F(FolderWatchTest, AWatchedTerminalGoingEndsTheWaitAndAnotherOneDoesNot)
{
    root.write("dev/.keep", "");
    pem::FolderWatch watch(root.file("dev"));
    ASSERT_TRUE(watch.watching());
    Terminal watched;
    ASSERT_FALSE(watched.node.empty());
    watch.watchTerminals({watched.node});

    {
        Terminal other;
        ASSERT_FALSE(other.node.empty());
        other.hangUp();
    }
    EXPECT_FALSE(watch.wait(300ms)) << "another terminal's going woke the watch";

    watched.hangUp();
    EXPECT_TRUE(watch.wait(5s)) << "the watched terminal's going did not end the wait";

    watch.watchTerminals({});
    root.write("dev/atttyUSB0", "");
    EXPECT_TRUE(watch.wait(5s)) << "a name that came to the folder did not end the wait";
}

} // namespace

/*
 * Checks how a logical path is placed under the root folder named by PEM_SYSROOT, with the same
 * table run through joinSysRoot, sysPath and the C form that fills a caller's buffer. The variable
 * is changed between calls in one process, so a root remembered from an earlier call would fail
 * the table. Both tests unset it at the end, because the environment is shared with later tests.
 */
#include "Public/SysPath.h"
#include "pem/PemSysPath.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TEST(SysPath, JoinsRootAndLogicalName) {
    struct Case {
        const char* root;
        const char* logical;
        const char* path;
    };
    const Case cases[] = {
        {"", "/dev/atttyUSB0", "/dev/atttyUSB0"},
        {"/", "/etc/ppp/options", "/etc/ppp/options"},
        {"/tmp/r", "/dev/atttyUSB0", "/tmp/r/dev/atttyUSB0"},
        {"/tmp/r/", "/var/run", "/tmp/r/var/run"},
        {"/tmp/r", "/.driverVersion.ini", "/tmp/r/.driverVersion.ini"},
        {"/tmp/r", "dev", "/tmp/r/dev"},
    };
    for (const auto& tc : cases) {
        EXPECT_EQ(pem::joinSysRoot(tc.root, tc.logical), tc.path) << tc.root << " + " << tc.logical;
        setenv("PEM_SYSROOT", tc.root, 1);
        EXPECT_EQ(pem::sysPath(tc.logical), tc.path);
        char buf[64];
        EXPECT_EQ(PemSysPath(tc.logical, buf, sizeof buf), std::string(tc.path).size());
        EXPECT_STREQ(buf, tc.path);
    }
    unsetenv("PEM_SYSROOT");
    EXPECT_EQ(pem::sysPath("/etc/resolv.conf"), "/etc/resolv.conf");
}

TEST(SysPath, CFormRefusesAShortBuffer) {
    setenv("PEM_SYSROOT", "/some/long/root", 1);
    char buf[8] = "xxxxxxx";
    // The result is the full length needed, 29 without the terminator, although the buffer holds
    // 8. The filler shows that the buffer is emptied, not left alone or cut.
    EXPECT_EQ(PemSysPath("/dev/atttyUSB0", buf, sizeof buf), std::string("/some/long/root/dev/atttyUSB0").size());
    EXPECT_STREQ(buf, "");
    unsetenv("PEM_SYSROOT");
}

} // namespace

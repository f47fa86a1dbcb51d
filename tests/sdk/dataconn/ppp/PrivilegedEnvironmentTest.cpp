// A privileged process (here: set-group-id) ignores PEM_SYSROOT and PEM_PPPD,
// which would let its caller choose the files it writes and the program it
// starts as root.
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "TempRoot.h"

namespace {

// The probe's output, run with only the two variables in its environment.
std::string runProbe(const std::string& program)
{
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
        char* const envp[] = {const_cast<char*>("PEM_SYSROOT=/caller/root"), const_cast<char*>("PEM_PPPD=/caller/pppd"),
                              nullptr};
        ::execve(program.c_str(), argv, envp);
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string text;
    std::array<char, 256> buffer{};
    for (ssize_t n; (n = ::read(fds[0], buffer.data(), buffer.size())) > 0;) text.append(buffer.data(), n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return text;
}

TEST(PrivilegedEnvironment, OrdinaryProcessHonoursTheVariables)
{
    EXPECT_EQ(runProbe(PEM_ENV_PROBE), "/caller/root/etc/ppp\n/caller/pppd\n");
}

// Regression: both variables were read with getenv even when the process ran
// with privileges its caller does not have.
TEST(PrivilegedEnvironment, SetGroupIdProcessIgnoresThem)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand the probe to another group";
    pemtest::TempRoot root;
    const std::string probe = root.file("probe");
    std::filesystem::copy_file(PEM_ENV_PROBE, probe);
    struct statvfs fs {};
    if (::statvfs(probe.c_str(), &fs) == 0 && (fs.f_flag & ST_NOSUID)) GTEST_SKIP() << "nosuid file system";
    // A group the test does not run in, so the kernel marks the run secure.
    const gid_t other = ::getegid() == 65534 ? 65533 : 65534;
    ASSERT_EQ(::chown(probe.c_str(), 0, other), 0);
    ASSERT_EQ(::chmod(probe.c_str(), 02755), 0);
    EXPECT_EQ(runProbe(probe), "/etc/ppp\n/usr/sbin/pppd\n");
}

} // namespace

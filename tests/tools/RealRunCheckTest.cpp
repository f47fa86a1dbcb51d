// tools/real-run-check.sh, which the run command's --real runs first: it lists what
// the user lacks for a real modem (a missing modem too) and ends with 1, and passes
// when everything is there. The system paths are taken under PEM_SYSROOT.
#include "TempRoot.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

extern char **environ;

namespace {

struct Outcome {
    int status = -1;
    std::string text;  // standard output and error together
};

// Runs the script with the environment's extra entries, first through `prefix` (a
// program that changes the user) when given.
Outcome runCheck(const std::vector<std::string> &extraEnv, const std::vector<std::string> &prefix = {})
{
    std::vector<std::string> args = prefix;
    args.push_back(PEM_REAL_RUN_CHECK);
    std::vector<std::string> env = {"PATH=/usr/bin:/bin"};
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char *> argv, envp;
    for (auto &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    Outcome outcome;
    char chunk[4096];
    for (ssize_t n; spawned == 0 && (n = ::read(out[0], chunk, sizeof chunk)) > 0;)
        outcome.text.append(chunk, size_t(n));
    ::close(out[0]);
    int status = 0;
    if (spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        outcome.status = WEXITSTATUS(status);
    return outcome;
}

class RealRunCheckTest : public pemtest::TempRootTest {
protected:
    // A machine with a modem's AT port and the run's folders.
    void makeMachine()
    {
        root.write("dev/atttyUSB0", "");
        root.write("var/run/.keep", "");
        root.write("etc/ppp/options", "");
    }
};

// Root, or a user with every right: nothing is missing.
TEST_F(RealRunCheckTest, EverythingThereAsRootPasses)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the rights of the folders here are root's";
    makeMachine();
    const Outcome o = runCheck({"PEM_SYSROOT=" + root.path(), "PEM_PPPD=/bin/true"});
    EXPECT_EQ(o.status, 0) << o.text;
    EXPECT_EQ(o.text, "The real modem run has what it needs.\n");
}

// No modem and no rights: each thing missing is named with its path, with the two
// ways out, and the status is 1.
TEST_F(RealRunCheckTest, AnOrdinaryUserWithoutModemOrRightsIsToldWhatIsMissing)
{
    root.write("var/run/.keep", "");
    root.write("etc/ppp/options", "");
    std::vector<std::string> asOther;
    if (::geteuid() == 0) {
        // The folders stay root's: another user may enter them but not write.
        ::chmod(root.path().c_str(), 0755);
        asOther = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    const Outcome o = runCheck({"PEM_SYSROOT=" + root.path(), "PEM_PPPD=/bin/true"}, asOther);
    EXPECT_EQ(o.status, 1) << o.text;
    for (const std::string &part :
         {std::string("The real modem run cannot start as "), "no modem: no AT port " + root.file("dev/atttyUSB<n>"),
          "the right to create and write " + root.file("var/run/fennoDaemon.pid"),
          "the right to create and write " + root.file("var/run/PemAtChannel.lock"),
          "the right to write " + root.file("etc/ppp/options"), "the right to replace " + root.file("etc/resolv.conf"),
          std::string("membership of group dialout"), std::string("Either run it as root")})
        EXPECT_NE(o.text.find(part), std::string::npos) << part << "\n" << o.text;
}

} // namespace

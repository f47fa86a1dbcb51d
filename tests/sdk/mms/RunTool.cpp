/*
 * Starts a program found through PATH with this process's environment, waits for that one child,
 * and folds the way it ended into a single number.
 */
#include "RunTool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace mmstest {

int runTool(const std::vector<std::string>& argv, const std::string& outFile)
{
    std::vector<char*> args;
    // The pointers borrow the strings held by argv, which outlives the call.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outFile.empty())
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0)
        return -1;
    // A child killed by a signal has no exit status, so it counts as -1 too.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace mmstest

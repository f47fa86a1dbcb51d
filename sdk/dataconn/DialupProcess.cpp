/*
 * Starts, follows and reaps a single child process. Every wait but the last one in stop goes
 * through running(), which reaps without blocking and clears live_. That flag guards pid_: once
 * the child is reaped its number may be reused, so no signal is sent after that. Nothing here
 * locks, so callers must not overlap.
 */
#include "dataconn/DialupProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace pem::dataconn {

namespace {
constexpr auto kReapPoll = std::chrono::milliseconds(10);
constexpr auto kDefaultGrace = std::chrono::milliseconds(5000);
} // namespace

std::string pppdProgram()
{
    // Never chosen by the caller of a privileged process.
    const char* program = ::secure_getenv("PEM_PPPD");
    return program && *program ? std::string(program) : std::string("/usr/sbin/pppd");
}

// May block for about 10 seconds, two graces of 5000 ms, when the child ignores both signals.
DialupProcess::~DialupProcess()
{
    stop(kDefaultGrace, kDefaultGrace);
}

bool DialupProcess::start(const std::string& program)
{
    if (running())
        return false;
    // The child gets the default signal handling and an empty signal mask,
    // whatever this process has set up.
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0)
        return false;
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // posix_spawn takes non-const argument pointers, hence the writable copy.
    std::string argv0 = program;
    char* argv[] = {argv0.data(), nullptr};
    pid_t child = 0;
    const int rc = posix_spawn(&child, program.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        return false;
    pid_ = child;
    live_ = true;
    return true;
}

bool DialupProcess::running()
{
    if (!live_)
        return false;
    int status = 0;
    // With WNOHANG a result of 0 means the child is still running, which leaves live_ true.
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
        status_ = status;
        live_ = false;
    } else if (r < 0 && errno == ECHILD) {
        live_ = false; // reaped elsewhere; nothing left to follow
    }
    return live_;
}

bool DialupProcess::reapWithin(std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (running()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kReapPoll);
    }
    return true;
}

void DialupProcess::stop(std::chrono::milliseconds interruptGrace, std::chrono::milliseconds terminateGrace)
{
    if (!running())
        return;
    ::kill(pid_, SIGINT);
    if (reapWithin(interruptGrace))
        return;
    ::kill(pid_, SIGTERM);
    if (reapWithin(terminateGrace))
        return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    // SIGKILL cannot be caught, so this wait has no time limit; it is repeated only when a signal
    // interrupts it.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    status_ = status;
    live_ = false;
}

} // namespace pem::dataconn

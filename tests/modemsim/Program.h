#pragma once
// A program started with an argument vector (no shell), pipes on its
// standard input and output.
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

extern char** environ;

namespace simtest {

// The program with pipes on its standard input and output.
class Program {
public:
    // program: the file to run; its output (and, with withErrors, its error
    // output) comes through line().
    Program(std::string program, std::vector<std::string> args, bool withErrors = false)
    {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        if (withErrors)
            posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        args.insert(args.begin(), std::move(program));
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        stdin_ = in[1];
        stdout_ = out[0];
    }
    ~Program()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        closeInput();
        ::close(stdout_);
    }

    void say(const std::string& line) { [[maybe_unused]] auto n = ::write(stdin_, (line + "\n").data(), line.size() + 1); }
    void closeInput()
    {
        if (stdin_ >= 0)
            ::close(stdin_);
        stdin_ = -1;
    }
    // The next line of output; empty at end of output or after 10 s.
    std::string line()
    {
        for (;;) {
            if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            pollfd pfd{stdout_, POLLIN, 0};
            char buf[512];
            ssize_t n = ::poll(&pfd, 1, 10000) > 0 ? ::read(stdout_, buf, sizeof buf) : 0;
            if (n <= 0) {
                closed_ = true;
                std::string last = std::move(buffer_);
                buffer_.clear();
                return last;
            }
            buffer_.append(buf, static_cast<size_t>(n));
        }
    }
    // Everything it writes until it closes its output (or 30 s pass).
    std::string rest()
    {
        std::string all;
        for (std::string l = line(); !l.empty() || !closed_; l = line())
            all += l + "\n";
        return all;
    }
    // The exit status (-1 when it did not exit normally).
    int wait()
    {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void signal(int sig) { ::kill(pid_, sig); }
    bool started() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    int stdout_ = -1;
    std::string buffer_;
    bool closed_ = false;
};

} // namespace simtest

#pragma once
// A child program with its standard input and output on pipes: lines are
// written to it and read from it with a bound on every wait.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <string>
#include <vector>

extern char** environ;

namespace pemtest::mc {

class Child {
public:
    explicit Child(const std::vector<std::string>& argv)
    {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        if (posix_spawn(&pid_, args[0], &fa, nullptr, args.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        close(in[0]);
        close(out[1]);
        to_ = in[1];
        from_ = out[0];
    }
    ~Child()
    {
        if (to_ >= 0) close(to_);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (from_ >= 0) close(from_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool alive() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    void send(const std::string& line) const { (void)!write(to_, (line + "\n").data(), line.size() + 1); }
    void closeInput()
    {
        close(to_);
        to_ = -1;
    }
    void killHard()
    {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // Ends the child and returns its exit status (-1 when it did not end).
    int wait()
    {
        int status = 0;
        if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The next line that starts with prefix (other lines are kept for later
    // calls); empty after the bound.
    std::string line(const std::string& prefix, std::chrono::milliseconds bound = std::chrono::seconds(20))
    {
        const auto until = std::chrono::steady_clock::now() + bound;
        for (;;) {
            for (auto it = lines_.begin(); it != lines_.end(); ++it) {
                if (it->rfind(prefix, 0) == 0) {
                    std::string l = *it;
                    lines_.erase(it);
                    return l;
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0) return {};
            pollfd p{from_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buffer[4096];
            const ssize_t n = read(from_, buffer, sizeof buffer);
            if (n <= 0) return {};
            partial_.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t nl; (nl = partial_.find('\n')) != std::string::npos;) {
                lines_.push_back(partial_.substr(0, nl));
                partial_.erase(0, nl + 1);
            }
        }
    }
    // Sends a command and returns its answer line.
    std::string ask(const std::string& command, std::chrono::milliseconds bound = std::chrono::seconds(20))
    {
        send(command);
        return line(command.substr(0, command.find(' ')) + " ", bound);
    }

private:
    pid_t pid_ = -1;
    int to_ = -1;
    int from_ = -1;
    std::string partial_;
    std::deque<std::string> lines_;
};

} // namespace pemtest::mc

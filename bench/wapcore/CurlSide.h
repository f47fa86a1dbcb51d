#pragma once
// What the side-by-side benchmarks of HTTP through tinyproxy share: curl's
// run as the yardstick, the median, and the engine's trace kept off the
// benchmark's output.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace benchside {

using Clock = std::chrono::steady_clock;

// Standard output goes to /dev/null while this lives.
class QuietStdout {
public:
    QuietStdout()
    {
        std::fflush(stdout);
        saved_ = ::dup(STDOUT_FILENO);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }
    ~QuietStdout()
    {
        std::fflush(stdout);
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int saved_;
};

// curl's wall time for a request of url through the proxy on 127.0.0.1 (a GET, or
// what extra asks for), process start included; transfer gets curl's own
// time_total (from its request to the last byte).
inline double curlRun(const std::string& url, int proxyPort, const std::vector<std::string>& extra, double* transfer)
{
    const std::string proxy = "http://127.0.0.1:" + std::to_string(proxyPort);
    std::vector<std::string> args = {"/usr/bin/curl", "-s", "-f", "-o", "/dev/null", "-w", "%{time_total}", "-x", proxy};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(url);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    const auto start = Clock::now();
    pid_t pid;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        std::abort();
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buf[64];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
    *transfer = std::strtod(text.c_str(), nullptr) * 1000.0;
    return ms;
}

inline double curlGet(const std::string& url, int proxyPort, double* transfer)
{
    return curlRun(url, proxyPort, {}, transfer);
}

// A POST of the file's octets with the content type.
inline double curlPost(const std::string& url, int proxyPort, const std::string& file, const std::string& type,
                       double* transfer)
{
    return curlRun(url, proxyPort, {"--data-binary", "@" + file, "-H", "Content-Type: " + type}, transfer);
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace benchside

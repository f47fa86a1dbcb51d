#pragma once
// What the side-by-side benchmarks of HTTP through tinyproxy share: curl's
// own transfer time as the yardstick, the median, and the engine's trace
// kept off the benchmark's output.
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

// One request of a curl run: its URL and the options it needs beyond a GET.
struct CurlTransfer {
    std::string url;
    std::vector<std::string> extra;
};

// One curl process making the transfers in turn through the proxy on
// 127.0.0.1 (a connection kept between them where the peers allow, as our
// side does). The result is curl's own time for them, the sum of each
// transfer's time_total (from its start to its last byte, without curl's
// process start, as our side is timed from its first call); wall gets the
// process's wall time, start included.
inline double curlTransfers(const std::vector<CurlTransfer>& transfers, int proxyPort, double* wall = nullptr)
{
    const std::string proxy = "http://127.0.0.1:" + std::to_string(proxyPort);
    std::vector<std::string> args = {"/usr/bin/curl"};
    for (const auto& t : transfers) {
        if (args.size() > 1)
            args.push_back("--next");
        args.insert(args.end(), {"-s", "-f", "-o", "/dev/null", "-w", "%{time_total}\n", "-x", proxy});
        args.insert(args.end(), t.extra.begin(), t.extra.end());
        args.push_back(t.url);
    }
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
    if (wall)
        *wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "curl failed (status %d)\n", status);
        std::abort();
    }
    double own = 0;
    size_t lines = 0;
    for (const char* p = text.c_str(); *p; ++lines) {
        char* end = nullptr;
        own += std::strtod(p, &end) * 1000.0;
        p = *end ? end + 1 : end;
    }
    if (lines != transfers.size())
        std::abort();
    return own;
}

inline double curlGet(const std::string& url, int proxyPort, double* wall = nullptr)
{
    return curlTransfers({{url, {}}}, proxyPort, wall);
}

// A POST of the file's octets with the content type.
inline CurlTransfer curlPost(const std::string& url, const std::string& file, const std::string& type)
{
    return {url, {"--data-binary", "@" + file, "-H", "Content-Type: " + type}};
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace benchside

// Wall time of one GET through tinyproxy from Python's http.server, by the WAP
// stack's engine (read as fast as it delivers) and by curl, in turn within one
// run so both see the same machine load; which side goes first alternates.
//
// Counters: engine_ms and curl_ms are the medians of the repetitions' wall
// times, ratio their quotient, curl_own_ms the median of curl's own time_total
// (without its process start); after the table one line "RATIO engine/curl <size>" a size.
// PEM_WAP_BENCH_REPS changes the repetitions (default 21).
#include <benchmark/benchmark.h>

#include "pem/Wapcore.h"

#include "WapPeers.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const int kReps = [] {
    const char* n = std::getenv("PEM_WAP_BENCH_REPS");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 21;
}();

struct Peers {
    std::string folder = [] {
        char tmpl[] = "/tmp/pem-wapbench.XXXXXX";
        return std::string(::mkdtemp(tmpl));
    }();
    waptest::Origin origin;
    waptest::Proxy proxy{folder};
    ~Peers() { std::filesystem::remove_all(folder); }
};

Peers& peers()
{
    static Peers p;
    return p;
}

// The engine's trace lines go to /dev/null while it runs.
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

private:
    int saved_;
};

double engineGet(const std::string& url, size_t expected)
{
    static std::vector<char> buffer(64 * 1024);
    QuietStdout quiet;
    const auto start = Clock::now();
    fnSCStack_Http_InitStack();
    fnSCStack_Http_SetProxy("127.0.0.1", peers().proxy.port());
    SCStackHttpCtx* ctx = fnSCStack_Http_Open_Get(url.c_str());
    size_t got = 0;
    s32 n;
    while ((n = fnSCStack_Http_ReadRecvContext(ctx, buffer.data(), static_cast<s32>(buffer.size()))) != 0 && n != -1)
        if (n > 0)
            got += static_cast<size_t>(n);
    fnSCStack_Http_FreeCtx(ctx);
    fnSCStack_Http_CloseStack();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (n != 0 || got != expected)
        std::abort();
    return ms;
}

// curl's wall time, process start included; transfer gets curl's own
// time_total (from its request to the last byte).
double curlGet(const std::string& url, double* transfer)
{
    const std::string proxy = "http://127.0.0.1:" + std::to_string(peers().proxy.port());
    std::vector<std::string> args = {"/usr/bin/curl", "-s", "-f", "-o", "/dev/null", "-w", "%{time_total}", "-x", proxy, url};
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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::map<int64_t, double>& ratios()
{
    static std::map<int64_t, double> r;
    return r;
}

void BM_SideBySide(benchmark::State& state)
{
    const size_t bytes = static_cast<size_t>(state.range(0));
    if (!peers().proxy.up() || peers().origin.port() <= 0) {
        state.SkipWithError("tinyproxy or the origin did not start");
        return;
    }
    const std::string url = peers().origin.url("/size/" + std::to_string(bytes));
    double transfer = 0;
    engineGet(url, bytes); // warm the origin's cache and the proxy
    curlGet(url, &transfer);
    std::vector<double> engine, curl, curlTransfer;
    for (auto _ : state) {
        for (int i = 0; i < kReps; ++i) {
            if (i % 2) {
                engine.push_back(engineGet(url, bytes));
                curl.push_back(curlGet(url, &transfer));
            } else {
                curl.push_back(curlGet(url, &transfer));
                engine.push_back(engineGet(url, bytes));
            }
            curlTransfer.push_back(transfer);
        }
    }
    state.counters["engine_ms"] = median(engine);
    state.counters["curl_ms"] = median(curl);
    state.counters["curl_own_ms"] = median(curlTransfer);
    state.counters["ratio"] = median(engine) / median(curl);
    ratios()[state.range(0)] = median(engine) / median(curl);
}

BENCHMARK(BM_SideBySide)->Arg(300 * 1024)->Arg(5 * 1024 * 1024)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [size, ratio] : ratios())
        std::printf("RATIO engine/curl %lld bytes: %.3f\n", static_cast<long long>(size), ratio);
    return 0;
}

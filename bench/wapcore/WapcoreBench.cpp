// One GET through tinyproxy from Python's http.server, by the WAP stack's
// engine (read as fast as it delivers, into one buffer) and by curl, in turn
// within one run so both see the same machine load; which side goes first
// alternates. Both are timed the same way: the engine from its stack's start
// to the request's end, curl by its own time_total (its transfer, without its
// process start).
//
// Counters: engine_ms and curl_own_ms are the medians of the repetitions,
// ratio their quotient (the goal: at most 1.0), curl_wall_ms curl's median
// wall time with its process start, for reference; after the table one line
// "RATIO engine/curl <size> bytes" a size. PEM_WAP_BENCH_REPS changes the
// repetitions (default 21).
#include <benchmark/benchmark.h>

#include "pem/Wapcore.h"

#include "CurlSide.h"
#include "WapPeers.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using benchside::Clock;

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

double engineGet(const std::string& url, size_t expected)
{
    static std::vector<char> buffer(64 * 1024);
    benchside::QuietStdout quiet;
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
    double wall = 0;
    engineGet(url, bytes); // warm the origin's cache and the proxy
    benchside::curlGet(url, peers().proxy.port());
    std::vector<double> engine, curl, curlWall;
    for (auto _ : state) {
        for (int i = 0; i < kReps; ++i) {
            if (i % 2) {
                engine.push_back(engineGet(url, bytes));
                curl.push_back(benchside::curlGet(url, peers().proxy.port(), &wall));
            } else {
                curl.push_back(benchside::curlGet(url, peers().proxy.port(), &wall));
                engine.push_back(engineGet(url, bytes));
            }
            curlWall.push_back(wall);
        }
    }
    const double ratio = benchside::median(engine) / benchside::median(curl);
    state.counters["engine_ms"] = benchside::median(engine);
    state.counters["curl_own_ms"] = benchside::median(curl);
    state.counters["curl_wall_ms"] = benchside::median(curlWall);
    state.counters["ratio"] = ratio;
    ratios()[state.range(0)] = ratio;
}

BENCHMARK(BM_SideBySide)->Arg(300 * 1024)->Arg(5 * 1024 * 1024)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [size, ratio] : ratios())
        std::printf("RATIO engine/curl %lld bytes: %.3f (against curl's own transfer time; goal at most 1.0)\n",
                    static_cast<long long>(size), ratio);
    return 0;
}

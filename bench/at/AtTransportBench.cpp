// Sequential AT+CSQ transactions through the SDK transport and through a raw
// client (write the line, read until the final OK).
//
// The simulated modem runs in a child process, so the process CPU time
// measured here is the client's alone. Counters: p50_us / p99_us latency of
// one transaction, cpu_us per transaction, and for the idle wait the CPU
// spent while a transaction waits for an answer that never comes.
//
// BM_SideBySide alternates one raw and one SDK transaction (the raw client
// on a second port of the same modem), so both see the same machine load;
// it reports both and their ratios, which is what the goal is measured by.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "at/AtRecords.h"
#include "at/transport/AtTransport.h"
#include "ModemProcess.h"
#include "modemsim/Simulator.h"

namespace {

constexpr int kTransactions = 1000;
constexpr u16 kCsq = 9, kCops = 61;

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

pembench::ModemProcess& modem()
{
    static pembench::ModemProcess m([](modemsim::Simulator& sim) {
        using namespace modemsim;
        sim.setHandler("+CSQ", Form::Execute, [](ModemState&, const Request&) { return Reply::ok({"+CSQ: 20,99"}); });
        sim.setHandler("+COPS", Form::Test, [](ModemState&, const Request&) { return Reply::none(); });
    });
    return m;
}

struct Latencies {
    std::vector<double> us;
    void report(benchmark::State& state, double cpuSeconds) const
    {
        std::vector<double> sorted = us;
        std::sort(sorted.begin(), sorted.end());
        if (sorted.empty()) return;
        state.counters["p50_us"] = sorted[sorted.size() / 2];
        state.counters["p99_us"] = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
        state.counters["cpu_us"] = cpuSeconds * 1e6 / static_cast<double>(sorted.size());
    }
};

template <typename Exchange>
void measure(benchmark::State& state, Exchange exchange)
{
    Latencies lat;
    lat.us.reserve(kTransactions);
    const double cpu0 = processCpuSeconds();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!exchange()) {
            state.SkipWithError("transaction failed");
            return;
        }
        lat.us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    lat.report(state, processCpuSeconds() - cpu0);
}

bool sdkExchange(AT_RES_T& response)
{
    AT_CMD_T command{};
    command.id = kCsq;
    command.form = AT_FORM_EXEC;
    return SendCmdToBack(&command, &response, 5) == 0 && response.kind == AT_KIND_OK;
}

void BM_SdkTransaction(benchmark::State& state)
{
    if (!modem().ok() || OpenAtService("/dev/atttyUSB0") != 0) {
        state.SkipWithError("no modem");
        return;
    }
    auto response = std::make_unique<AT_RES_T>();
    measure(state, [&] { return sdkExchange(*response); });
    CloseAtService();
}

// The least a client can do: one write, reads until the final result.
class RawClient {
public:
    explicit RawClient(const std::string& path) : fd_(modem().ok() ? open(path.c_str(), O_RDWR | O_NOCTTY) : -1)
    {
        if (fd_ < 0) return;
        termios tio{};
        tcgetattr(fd_, &tio);
        cfmakeraw(&tio);
        tcsetattr(fd_, TCSANOW, &tio);
    }
    ~RawClient()
    {
        if (fd_ >= 0) close(fd_);
    }
    bool ok() const { return fd_ >= 0; }

    bool exchange()
    {
        static const char line[] = "AT+CSQ\r";
        if (write(fd_, line, sizeof(line) - 1) != ssize_t(sizeof(line) - 1)) return false;
        got_.clear();
        while (got_.find("\r\nOK\r\n") == std::string::npos) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0) return false;
            const ssize_t n = read(fd_, buf_, sizeof(buf_));
            if (n <= 0) return false;
            got_.append(buf_, static_cast<std::size_t>(n));
        }
        return true;
    }

private:
    int fd_;
    std::string got_;
    char buf_[512];
};

void BM_RawClient(benchmark::State& state)
{
    RawClient raw(modem().linkPath("atttyUSB0"));
    if (!raw.ok()) {
        state.SkipWithError("no modem");
        return;
    }
    measure(state, [&] { return raw.exchange(); });
}

void BM_SideBySide(benchmark::State& state)
{
    RawClient raw(modem().linkPath("modemttyUSB1"));
    if (!raw.ok() || OpenAtService("/dev/atttyUSB0") != 0) {
        state.SkipWithError("no modem");
        return;
    }
    auto response = std::make_unique<AT_RES_T>();
    Latencies rawLat, sdkLat;
    double rawCpu = 0, sdkCpu = 0;
    // One timed exchange: latency and the process CPU it took.
    auto timed = [](Latencies& lat, double& cpu, auto exchange) {
        const double c0 = processCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = exchange();
        lat.us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        cpu += processCpuSeconds() - c0;
        return ok;
    };
    bool rawFirst = true;
    for (auto _ : state) {
        auto rawOne = [&] { return timed(rawLat, rawCpu, [&] { return raw.exchange(); }); };
        auto sdkOne = [&] { return timed(sdkLat, sdkCpu, [&] { return sdkExchange(*response); }); };
        const bool ok = rawFirst ? rawOne() && sdkOne() : sdkOne() && rawOne();
        rawFirst = !rawFirst;
        if (!ok) {
            state.SkipWithError("transaction failed");
            break;
        }
    }
    CloseAtService();
    const auto p50 = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const auto p99 = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[std::min(v.size() - 1, v.size() * 99 / 100)];
    };
    const double n = static_cast<double>(std::max<std::size_t>(1, rawLat.us.size()));
    state.counters["raw_p50_us"] = p50(rawLat.us);
    state.counters["sdk_p50_us"] = p50(sdkLat.us);
    state.counters["raw_p99_us"] = p99(rawLat.us);
    state.counters["sdk_p99_us"] = p99(sdkLat.us);
    state.counters["raw_cpu_us"] = rawCpu * 1e6 / n;
    state.counters["sdk_cpu_us"] = sdkCpu * 1e6 / n;
    state.counters["p50_ratio"] = p50(sdkLat.us) / std::max(1e-9, p50(rawLat.us));
    state.counters["cpu_ratio"] = sdkCpu / std::max(1e-12, rawCpu);
}

// CPU used while a transaction waits one second for an answer that never comes.
void BM_IdleWaitCpu(benchmark::State& state)
{
    if (!modem().ok() || OpenAtService("/dev/atttyUSB0") != 0) {
        state.SkipWithError("no modem");
        return;
    }
    auto response = std::make_unique<AT_RES_T>();
    double cpu = 0;
    for (auto _ : state) {
        AT_CMD_T command{};
        command.id = kCops;
        command.form = AT_FORM_TEST;
        const double cpu0 = processCpuSeconds();
        SendCmdToBack(&command, response.get(), 1);
        cpu += processCpuSeconds() - cpu0;
    }
    state.counters["cpu_ms_per_s"] = cpu * 1e3 / static_cast<double>(state.iterations());
    CloseAtService();
}

} // namespace

BENCHMARK(BM_RawClient)->Iterations(kTransactions)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SdkTransaction)->Iterations(kTransactions)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SideBySide)->Iterations(2 * kTransactions)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_IdleWaitCpu)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();

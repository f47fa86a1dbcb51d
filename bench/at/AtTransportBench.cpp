// Sequential AT+CSQ transactions through the SDK transport and through a raw
// client (write the line, read until the final OK).
//
// The simulated modem runs in a child process, so the process CPU time
// measured here is the client's alone. Counters: p50_us / p99_us latency of
// one transaction, cpu_us per transaction, and for the idle wait the CPU
// spent while a transaction waits for an answer that never comes.
//
// BM_SideBySide is what the goal is measured by: short blocks of raw and SDK
// transactions in turn (the raw client on a second port of the same modem),
// so both see the same machine load. After the table it prints the figures
// and two lines "RATIO p50 SDK/raw" and "RATIO CPU SDK/raw". Beside each
// side's CPU it prints its sleeps per transaction (the process's voluntary
// context switches): each wait that finds no answer yet costs a switch out
// and back, a large part of a transaction's CPU here, so two sides that
// sleep differently are not doing the same work.
// Two more comparisons run the same way and print the same lines: the raw
// client against itself on the AT port (BM_SideBySideRawTwice: what the
// measure finds between two equal clients, its floor), and the SDK's port
// layer alone against the raw client (BM_SideBySidePortLease: the port taken
// from its reader, the line written, waits and reads, the answer found as the
// raw client finds it), which shows how much of the SDK's ratio lies below
// the AT layers.
// PEM_AT_BENCH_REPS and PEM_AT_BENCH_BLOCK change its repetitions and block
// size; PEM_AT_BENCH_TRANSACTIONS the count of the single-side benchmarks.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "at/AtRecords.h"
#include "at/exec/AtExecutor.h"
#include "at/transport/AtTransport.h"
#include "ModemProcess.h"
#include "ports/CommWorker.h"
#include "modemsim/Simulator.h"
#include "pem/PemErrors.h"

namespace {

// PEM_AT_BENCH_TRANSACTIONS overrides the count (instruction counting
// under callgrind runs two counts and takes the difference).
const int kTransactions = [] {
    const char* n = getenv("PEM_AT_BENCH_TRANSACTIONS");
    return n != nullptr && atoi(n) > 0 ? atoi(n) : 1000;
}();
constexpr u16 kCsq = 9, kCops = 61;
// ^SYSINFO, which the program polls: a vendor command near the end of the
// command table.
constexpr u16 kSysinfo = 8202;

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
        sim.setHandler("^SYSINFO", Form::Execute,
                       [](ModemState&, const Request&) { return Reply::ok({"^SYSINFO: 2,3,0,5,1"}); });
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

bool sdkExchange(AT_RES_T& response, u16 id = kCsq)
{
    AT_CMD_T command{};
    command.id = id;
    command.form = AT_FORM_EXEC;
    return SendCmdToBack(&command, &response, 5) == 0 && response.kind == AT_KIND_OK;
}

void measureSdk(benchmark::State& state, u16 id)
{
    if (!modem().ok() || OpenAtService("/dev/atttyUSB0") != 0) {
        state.SkipWithError("no modem");
        return;
    }
    auto response = std::make_unique<AT_RES_T>();
    measure(state, [&] { return sdkExchange(*response, id); });
    CloseAtService();
}

void BM_SdkTransaction(benchmark::State& state) { measureSdk(state, kCsq); }

// The same transaction for a command near the end of the command table.
void BM_SdkVendorTransaction(benchmark::State& state) { measureSdk(state, kSysinfo); }

// The transaction as the program's executors run it: records made for the
// command, the transaction, the answer read out of them.
void BM_ExecutorTransaction(benchmark::State& state)
{
    if (!modem().ok() || OpenAtService("/dev/atttyUSB0") != 0) {
        state.SkipWithError("no modem");
        return;
    }
    measure(state, [] {
        pem::at::exec::AtExchange x(kCsq, AT_FORM_EXEC);
        s32 rssi = 0;
        return x.run() == PEM_ERROR_SUCCESS && pem::at::exec::RawFields(x.data()).readInt(rssi);
    });
    CloseAtService();
}

// The line the clients below write.
constexpr char kCsqLine[] = "AT+CSQ\r";

// The least a client can do: one write, reads until the final result, and
// the answer taken out of what came (as the SDK delivers it: the value after
// "+CSQ: "), since a transaction is made for its answer.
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
        if (write(fd_, kCsqLine, sizeof(kCsqLine) - 1) != ssize_t(sizeof(kCsqLine) - 1)) return false;
        got_.clear();
        while (!finished(got_)) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0) return false;
            const ssize_t n = read(fd_, buf_, sizeof(buf_));
            if (n <= 0) return false;
            got_.append(buf_, static_cast<std::size_t>(n));
        }
        return answerOf(got_, answer_);
    }

    // Whether what came holds the final result.
    static bool finished(const std::string& got) { return got.find("\r\nOK\r\n") != std::string::npos; }
    // The answer line stands between the echo's line end and the blank line
    // before OK.
    static bool answerOf(const std::string& got, std::string& answer)
    {
        const std::size_t first = got.find("\r\n");
        const std::size_t end = got.find("\r\n", first + 2);
        const std::size_t colon = got.find(": ", first + 2);
        if (colon == std::string::npos || colon > end) return false;
        answer.assign(got, colon + 2, end - colon - 2);
        return true;
    }

private:
    int fd_;
    std::string got_;
    std::string answer_;
    char buf_[512];
};

// The SDK's port layer alone: the port taken from its reader for the
// exchange, the line written, waits and reads through the lease, and the
// answer found as the raw client finds it.
class PortLeaseClient {
public:
    explicit PortLeaseClient(const std::string& logicalPath)
        : worker_(modem().ok() ? pem::ports::CommWorker::open(logicalPath) : nullptr)
    {
    }
    bool ok() const { return worker_ != nullptr; }

    bool exchange()
    {
        auto lease = worker_->lease();
        if (!lease || lease->write(kCsqLine, sizeof(kCsqLine) - 1) != 0) return false;
        got_.clear();
        while (!RawClient::finished(got_)) {
            std::string_view chunk;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            if (lease->read(deadline, chunk) != pem::ports::CommWorker::Lease::Wait::Data) return false;
            got_.append(chunk);
        }
        return RawClient::answerOf(got_, answer_);
    }

private:
    std::shared_ptr<pem::ports::CommWorker> worker_;
    std::string got_;
    std::string answer_;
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

// Reads a positive count from the environment, else the default.
int envCount(const char* name, int fallback)
{
    const char* text = getenv(name);
    const int n = text != nullptr ? atoi(text) : 0;
    return n > 0 ? n : fallback;
}

// The side-by-side measure: repetitions of one block of raw transactions and
// one block of SDK transactions (which goes first alternates), so both see
// the same machine load. A block's CPU is the process's user + system time
// (CLOCK_PROCESS_CPUTIME_ID: every thread, the SDK's reader included) read
// before and after it, divided by its transactions; its p50 is the median of
// its transactions' latencies. Blocks are short, so both sides see the same
// load; each ratio is the median of the repetitions' ratios, so a burst of
// load on the machine moves a few repetitions, not the result. The pooled
// figures (every transaction of a side together) are shown beside it.
const int kReps = envCount("PEM_AT_BENCH_REPS", 161);
const int kBlock = envCount("PEM_AT_BENCH_BLOCK", 25);

struct SideFigures {
    double p50 = 0, p99 = 0, cpu = 0; // µs
};

struct SideBySideSummary {
    std::string side; // what is set against the raw client, in words
    std::string tag;  // and in its ratio lines: "SDK", ...
    int reps = 0, block = 0;
    SideFigures raw, sdk;
    double p50Ratio = 0, cpuRatio = 0;
    double pooledP50Ratio = 0, pooledCpuRatio = 0;
    double p50RatioLow = 0, p50RatioHigh = 0, cpuRatioLow = 0, cpuRatioHigh = 0; // quartiles
    double rawUserShare = 0, sdkUserShare = 0; // of user + system, from getrusage
    double rawSleeps = 0, sdkSleeps = 0;       // voluntary context switches per transaction
};
std::vector<SideBySideSummary> g_sideBySide; // in the order they ran

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double quantile(std::vector<double> v, double q)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

struct UserSys {
    double user = 0, sys = 0;
    long sleeps = 0; // voluntary context switches: waits that found nothing to read
};

UserSys processUserSys()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    const auto sec = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return {sec(r.ru_utime), sec(r.ru_stime), r.ru_nvcsw};
}

// One block of transactions of one side: latencies appended, CPU per
// transaction returned (negative when a transaction failed).
template <typename Exchange>
double runBlock(int count, std::vector<double>& latencies, UserSys& userSys, Exchange exchange)
{
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(count));
    const UserSys rusage0 = processUserSys();
    const double cpu0 = processCpuSeconds();
    for (int i = 0; i < count; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!exchange()) return -1;
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    const double cpu = processCpuSeconds() - cpu0;
    const UserSys rusage1 = processUserSys();
    userSys.user += rusage1.user - rusage0.user;
    userSys.sys += rusage1.sys - rusage0.sys;
    userSys.sleeps += rusage1.sleeps - rusage0.sleeps;
    latencies.insert(latencies.end(), us.begin(), us.end());
    return cpu * 1e6 / count;
}

// Blocks of the raw client (on the modem's second port) and of `sideOne`
// in turn, the summary kept under `side` and `tag`; false when a transaction
// failed.
template <typename Exchange>
bool sideBySide(benchmark::State& state, const char* side, const char* tag, Exchange sideOne)
{
    RawClient raw(modem().linkPath("modemttyUSB1"));
    if (!raw.ok()) {
        state.SkipWithError("no modem");
        return false;
    }
    const auto rawOne = [&] { return raw.exchange(); };
    // Warm both paths up (first-use set-up, caches) before anything counts.
    for (int i = 0; i < 100; ++i) {
        if (!rawOne() || !sideOne()) {
            state.SkipWithError("transaction failed");
            return false;
        }
    }

    std::vector<double> rawAll, sdkAll;            // every latency, for the p99
    std::vector<double> rawP50, sdkP50, rawCpu, sdkCpu, p50Ratio, cpuRatio; // per repetition
    UserSys rawUserSys, sdkUserSys;
    bool rawFirst = true;
    for (auto _ : state) {
        std::vector<double> rawLat, sdkLat;
        double rawBlockCpu = 0, sdkBlockCpu = 0;
        const auto rawBlock = [&] { return (rawBlockCpu = runBlock(kBlock, rawLat, rawUserSys, rawOne)) >= 0; };
        const auto sdkBlock = [&] { return (sdkBlockCpu = runBlock(kBlock, sdkLat, sdkUserSys, sideOne)) >= 0; };
        const bool ok = rawFirst ? rawBlock() && sdkBlock() : sdkBlock() && rawBlock();
        rawFirst = !rawFirst;
        if (!ok) {
            state.SkipWithError("transaction failed");
            return false;
        }
        rawP50.push_back(median(rawLat));
        sdkP50.push_back(median(sdkLat));
        rawCpu.push_back(rawBlockCpu);
        sdkCpu.push_back(sdkBlockCpu);
        p50Ratio.push_back(sdkP50.back() / std::max(1e-9, rawP50.back()));
        cpuRatio.push_back(sdkBlockCpu / std::max(1e-9, rawBlockCpu));
        rawAll.insert(rawAll.end(), rawLat.begin(), rawLat.end());
        sdkAll.insert(sdkAll.end(), sdkLat.begin(), sdkLat.end());
    }
    if (p50Ratio.empty()) return false;

    SideBySideSummary& s = g_sideBySide.emplace_back();
    s.side = side;
    s.tag = tag;
    s.reps = static_cast<int>(p50Ratio.size());
    s.block = kBlock;
    const auto mean = [](const std::vector<double>& v) {
        double sum = 0;
        for (const double x : v) sum += x;
        return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
    };
    // Pooled: every transaction of a side; CPU the side's total over its count.
    s.raw = {median(rawAll), quantile(rawAll, 0.99), mean(rawCpu)};
    s.sdk = {median(sdkAll), quantile(sdkAll, 0.99), mean(sdkCpu)};
    s.pooledP50Ratio = s.sdk.p50 / std::max(1e-9, s.raw.p50);
    s.pooledCpuRatio = s.sdk.cpu / std::max(1e-9, s.raw.cpu);
    s.p50Ratio = median(p50Ratio);
    s.cpuRatio = median(cpuRatio);
    s.p50RatioLow = quantile(p50Ratio, 0.25);
    s.p50RatioHigh = quantile(p50Ratio, 0.75);
    s.cpuRatioLow = quantile(cpuRatio, 0.25);
    s.cpuRatioHigh = quantile(cpuRatio, 0.75);
    s.rawUserShare = rawUserSys.user / std::max(1e-12, rawUserSys.user + rawUserSys.sys);
    s.sdkUserShare = sdkUserSys.user / std::max(1e-12, sdkUserSys.user + sdkUserSys.sys);
    const double perSide = static_cast<double>(s.reps) * kBlock;
    s.rawSleeps = static_cast<double>(rawUserSys.sleeps) / perSide;
    s.sdkSleeps = static_cast<double>(sdkUserSys.sleeps) / perSide;

    state.counters["raw_p50_us"] = s.raw.p50;
    state.counters["sdk_p50_us"] = s.sdk.p50;
    state.counters["raw_p99_us"] = s.raw.p99;
    state.counters["sdk_p99_us"] = s.sdk.p99;
    state.counters["raw_cpu_us"] = s.raw.cpu;
    state.counters["sdk_cpu_us"] = s.sdk.cpu;
    state.counters["p50_ratio"] = s.p50Ratio;
    state.counters["cpu_ratio"] = s.cpuRatio;
    return true;
}

void BM_SideBySide(benchmark::State& state)
{
    if (!modem().ok() || OpenAtService("/dev/atttyUSB0") != 0) {
        state.SkipWithError("no modem");
        return;
    }
    auto response = std::make_unique<AT_RES_T>();
    sideBySide(state, "SDK", "SDK", [&] { return sdkExchange(*response); });
    CloseAtService();
}

// The measure's floor: the raw client against itself, on the AT port.
void BM_SideBySideRawTwice(benchmark::State& state)
{
    RawClient second(modem().linkPath("atttyUSB0"));
    if (!second.ok()) {
        state.SkipWithError("no modem");
        return;
    }
    sideBySide(state, "same raw client on the AT port", "raw2", [&] { return second.exchange(); });
}

// The SDK's port layer alone against the raw client.
void BM_SideBySidePortLease(benchmark::State& state)
{
    PortLeaseClient lease("/dev/atttyUSB0");
    if (!lease.ok()) {
        state.SkipWithError("no modem");
        return;
    }
    sideBySide(state, "SDK's port layer alone", "lease", [&] { return lease.exchange(); });
}

// The lines the goal is read from, after the table (the SDK's), and those of
// the other comparisons that ran.
void printSideBySide()
{
    constexpr double kGoal = 1.05;
    const auto verdict = [](double ratio) { return ratio <= kGoal ? "within 1.05" : "ABOVE 1.05"; };
    for (const SideBySideSummary& s : g_sideBySide) {
        const char* const name = s.tag.c_str();
        std::printf("\nAT side by side: %d repetitions, each a block of %d raw and a block of %d AT+CSQ transactions "
                    "of the %s\n(pooled figures; CPU = process user + system time per transaction)\n",
                    s.reps, s.block, s.block, s.side.c_str());
        std::printf("  raw client  p50 %7.1f us   p99 %8.1f us   CPU %6.2f us/transaction (user %2.0f%%, %.2f sleeps)\n",
                    s.raw.p50, s.raw.p99, s.raw.cpu, 100 * s.rawUserShare, s.rawSleeps);
        std::printf("  %-10s  p50 %7.1f us   p99 %8.1f us   CPU %6.2f us/transaction (user %2.0f%%, %.2f sleeps)\n",
                    name, s.sdk.p50, s.sdk.p99, s.sdk.cpu, 100 * s.sdkUserShare, s.sdkSleeps);
        std::printf("RATIO p50 %s/raw = %.3f  median of repetitions (quartiles %.3f..%.3f; pooled %.3f)  %s\n", name,
                    s.p50Ratio, s.p50RatioLow, s.p50RatioHigh, s.pooledP50Ratio, verdict(s.p50Ratio));
        std::printf("RATIO CPU %s/raw = %.3f  median of repetitions (quartiles %.3f..%.3f; pooled %.3f)  %s\n", name,
                    s.cpuRatio, s.cpuRatioLow, s.cpuRatioHigh, s.pooledCpuRatio, verdict(s.cpuRatio));
    }
    std::fflush(stdout);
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
BENCHMARK(BM_SdkVendorTransaction)->Iterations(kTransactions)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ExecutorTransaction)->Iterations(kTransactions)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SideBySide)->Iterations(kReps)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SideBySideRawTwice)->Iterations(kReps)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SideBySidePortLease)->Iterations(kReps)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_IdleWaitCpu)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSideBySide();
    return 0;
}

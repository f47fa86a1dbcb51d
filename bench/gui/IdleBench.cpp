// The running program at rest: pemdash registered on the simulated network, its window
// shown and then hidden to the tray, beside a minimal Qt program with a tray icon (its
// window shown and hidden the same way), both on one X server with a tray host, over
// the same minute. Counted per program from /proc: wake-ups (voluntary context
// switches of every thread) and CPU time; for pemdash also how much its Service log
// grew, scaled to a day.
#include <benchmark/benchmark.h>

#include "ProgramStage.h"

#include <map>

namespace {

using namespace pembench;

struct Cost {
    long wakeups = 0;
    double cpuMs = 0;
    std::map<std::string, long> byThread;       // "tid name" -> voluntary switches
    std::map<std::string, double> cpuByThread;  // "tid name" -> CPU ms
};

// CPU time (user and system) in ms of the whole process, ended threads
// included, from /proc/<pid>/stat (in clock ticks of 10 ms).
double cpuMsOfProcess(const std::string &base)
{
    std::ifstream stat(base + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    // Fields after the name: state is field 3; utime and stime are fields 14 and 15.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long utime = 0, stime = 0;
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n == 14)
            utime = std::stoul(field);
        if (n == 15)
            stime = std::stoul(field);
    }
    return double(utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Time one thread ran, in ms, from its schedstat (kept in ns: a thread's few
// milliseconds a minute fall below the clock ticks of its stat).
double cpuMsOfThread(const fs::path &task)
{
    std::ifstream schedstat(task / "schedstat");
    unsigned long long ranNs = 0;
    schedstat >> ranNs;
    return double(ranNs) / 1e6;
}

// Voluntary switches and CPU time of the live threads, and CPU time of the
// whole process.
Cost costOf(pid_t pid)
{
    Cost cost;
    const std::string base = "/proc/" + std::to_string(pid);
    std::error_code ec;
    for (const auto &task : fs::directory_iterator(base + "/task", ec)) {
        std::ifstream status(task.path() / "status");
        std::string line, name;
        while (std::getline(status, line)) {
            if (line.rfind("Name:", 0) == 0)
                name = line.substr(line.find_first_not_of(" \t", 5));
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
                const long n = std::atol(line.c_str() + line.find(':') + 1);
                const std::string thread = task.path().filename().string() + " " + name;
                cost.wakeups += n;
                cost.byThread[thread] = n;
                cost.cpuByThread[thread] = cpuMsOfThread(task.path());
            }
        }
    }
    cost.cpuMs = cpuMsOfProcess(base);
    return cost;
}

// The wake-ups of the threads alive at the end since the start (a thread
// started meanwhile from 0). A thread that ended meanwhile took its count
// with it: it is named, and left out rather than subtracted.
long wakeupsBetween(const Cost &start, const Cost &end, const char *program)
{
    long total = 0;
    for (const auto &[thread, n] : end.byThread) {
        const auto before = start.byThread.find(thread);
        total += n - (before == start.byThread.end() ? 0 : before->second);
    }
    for (const auto &[thread, n] : start.byThread)
        if (!end.byThread.count(thread))
            std::fprintf(stderr, "%s thread %s ended during the run\n", program, thread.c_str());
    return total;
}

long serviceLogBytes(const std::string &logDir)
{
    long bytes = 0;
    std::error_code ec;
    for (const auto &file : fs::directory_iterator(logDir, ec))
        if (file.path().filename().string().rfind("Service", 0) == 0)
            bytes += long(file.file_size(ec));
    return bytes;
}

struct Running {
    pid_t pid = -1;
    std::string socket;
};

Running startProgram(Stage &stage, const std::string &program, const std::string &name)
{
    Running r{-1, stage.dir + "/" + name + ".sock"};
    r.pid = spawn({program},
                  {"DISPLAY=" + stage.display, "QT_QPA_PLATFORM=xcb", "PEMDASH_TEST_HOOK=" + r.socket,
                   "PEM_SYSROOT=" + stage.sysroot, "PEMDASH_SDK_DIR=" PEM_SDK_LIB_DIR, "PEMBENCH_TRAY=1"},
                  -1, (stage.dir + "/" + name + ".log").c_str());
    return r;
}

bool waitFor(const Running &r, const std::string &request, const std::string &expected, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        const auto answer = hook(r.socket, request);
        if (answer && answer->find(expected) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

void quit(const Running &r)
{
    hook(r.socket, "quit");
    int code = 0;
    if (!waitExit(r.pid, 20000, &code))
        stop(r.pid);
}

void BM_IdleInTheTrayBesideMinimalProgram(benchmark::State &state)
{
    Stage stage(true);
    if (!stage.ok) {
        state.SkipWithError(stage.error.c_str());
        return;
    }
    // The modem starts with its SIM unlocked and registered (standard profile).
    const Running minimal = startProgram(stage, PEM_MINIMAL_WINDOW, "minimal");
    const Running pemdash = startProgram(stage, PEM_PEMDASH, "pemdash");
    const bool shown = waitFor(minimal, "windows", "MinimalWindow", 60) && waitFor(pemdash, "windows", "MainForm", 60);
    // Registered: the network service has a name to show.
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const bool hidden = shown && hook(minimal.socket, "hide") && hook(pemdash.socket, "invoke MainForm hide") &&
                        waitFor(pemdash, "visible MainForm", "ok 0", 10) && waitFor(minimal, "windows", "ok", 10);
    if (!hidden) {
        quit(pemdash);
        quit(minimal);
        state.SkipWithError("a program did not show and hide its window");
        return;
    }
    const std::string logDir = fs::path(PEM_PEMDASH).parent_path().string() + "/Log";
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const auto seconds = double(state.range(0));
    Cost p, m;
    long logGrowth = 0;
    for (auto _ : state) {
        const Cost p0 = costOf(pemdash.pid), m0 = costOf(minimal.pid);
        const long log0 = serviceLogBytes(logDir);
        std::this_thread::sleep_for(std::chrono::seconds(state.range(0)));
        const Cost p1 = costOf(pemdash.pid), m1 = costOf(minimal.pid);
        logGrowth = serviceLogBytes(logDir) - log0;
        p = {wakeupsBetween(p0, p1, "pemdash"), p1.cpuMs - p0.cpuMs, {}, {}};
        m = {wakeupsBetween(m0, m1, "minimal"), m1.cpuMs - m0.cpuMs, {}, {}};
        // Where pemdash's wake-ups and CPU time go, for whoever wants to lower them.
        double threadsCpuMs = 0;
        for (const auto &[thread, n] : p1.byThread) {
            const auto before = p0.byThread.find(thread);
            const long woke = n - (before == p0.byThread.end() ? 0 : before->second);
            const auto cpuBefore = p0.cpuByThread.find(thread);
            const double cpuMs =
                p1.cpuByThread.at(thread) - (cpuBefore == p0.cpuByThread.end() ? 0 : cpuBefore->second);
            threadsCpuMs += cpuMs;
            if (woke > 0 || cpuMs >= 0.05)
                std::fprintf(stderr, "pemdash thread %-28s %6.2f wake-ups/s %7.1f ms CPU/min\n", thread.c_str(),
                             double(woke) / seconds, cpuMs * 60.0 / seconds);
        }
        // The process's own count (in 10 ms ticks) also holds the threads
        // that ended during the run.
        std::fprintf(stderr, "pemdash threads alive at the end: %.1f ms CPU/min; the process: %.0f ms/min\n",
                     threadsCpuMs * 60.0 / seconds, p.cpuMs * 60.0 / seconds);
    }
    quit(pemdash);
    quit(minimal);
    state.counters["pemdash_wakeups_per_s"] = double(p.wakeups) / seconds;
    state.counters["minimal_wakeups_per_s"] = double(m.wakeups) / seconds;
    state.counters["extra_wakeups_per_s"] = double(p.wakeups - m.wakeups) / seconds;
    state.counters["pemdash_cpu_ms_per_min"] = p.cpuMs * 60.0 / seconds;
    state.counters["minimal_cpu_ms_per_min"] = m.cpuMs * 60.0 / seconds;
    // Of one core, in percent: CPU ms per second / 1000 * 100.
    state.counters["extra_core_percent"] = (p.cpuMs - m.cpuMs) / seconds / 10.0;
    state.counters["service_log_kb_per_day"] = double(logGrowth) / 1024.0 * 86400.0 / seconds;
}

BENCHMARK(BM_IdleInTheTrayBesideMinimalProgram)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();

// The running program at rest: pemdash registered on the simulated network, its window
// shown and then hidden to the tray, beside a minimal Qt program with a tray icon (its
// window shown and hidden the same way), both on one X server with a tray host, over
// the same minute. Counted per program from /proc: wake-ups (voluntary context
// switches of every thread) and CPU time; for pemdash also how much its Service log
// grew, scaled to a day.
#include <benchmark/benchmark.h>

#include "RestCost.h"

namespace {

using namespace pembench;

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
        printThreads("pemdash", p0, p1, seconds);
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

// The running program connected and at rest: pemdash dials the simulated modem through
// the stand-in pppd (ppp0 in a network namespace of the benchmark's own), its window is
// then hidden to the tray, and it is left alone beside a minimal Qt program with a tray
// icon (its window shown and hidden the same way), both on one X server with a tray
// host, over the same stretch of time. Counted per program: wake-ups (voluntary
// context switches of every thread, per thread for pemdash), CPU time and system calls.
//
// The length is the benchmark's argument in seconds: 600 (ten minutes) by default,
// PEM_REST_BENCH_SECONDS changes it. The goal: at most one wake-up a second above the
// minimal program, and at most +0.05 % of a core.
#include <benchmark/benchmark.h>

#include "RestCost.h"

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>

namespace {

using namespace pembench;

const int kSeconds = [] {
    const char *n = std::getenv("PEM_REST_BENCH_SECONDS");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 600;
}();

// A network namespace for this process and every program it starts, its loopback up:
// the stand-in pppd creates ppp0 there, not on the machine.
std::string enterOwnNetworkNamespace()
{
    if (unshare(CLONE_NEWNET) != 0)
        return std::string("no network namespace of its own: ") + std::strerror(errno);
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    const bool up = fd >= 0 && ioctl(fd, SIOCGIFFLAGS, &request) == 0 &&
                    (request.ifr_flags |= IFF_UP, ioctl(fd, SIOCSIFFLAGS, &request) == 0);
    if (fd >= 0)
        close(fd);
    return up ? std::string() : std::string("cannot bring lo up");
}

bool pppUp()
{
    return if_nametoindex("ppp0") != 0;
}

void BM_ConnectedInTheTrayBesideMinimalProgram(benchmark::State &state)
{
    const std::string refused = enterOwnNetworkNamespace();
    if (!refused.empty()) {
        state.SkipWithError(refused.c_str());
        return;
    }
    Stage stage(true);
    if (!stage.ok) {
        state.SkipWithError(stage.error.c_str());
        return;
    }
    const Running minimal = startProgram(stage, PEM_MINIMAL_WINDOW, "minimal");
    const Running pemdash = startProgram(stage, PEM_PEMDASH, "pemdash", {"PEM_PPPD=" PEM_PPPD_STANDIN});
    const auto fail = [&](const char *why) {
        std::fprintf(stderr, "pemdash shows \"%s\", its connect button \"%s\"\n",
                     hook(pemdash.socket, "text labelStatusText").value_or("-").c_str(),
                     hook(pemdash.socket, "get pushButtonConnect enabled").value_or("-").c_str());
        quit(pemdash);
        quit(minimal);
        std::ifstream log(stage.dir + "/pemdash.log");
        std::fprintf(stderr, "%s\n", std::string(std::istreambuf_iterator<char>(log), {}).c_str());
        state.SkipWithError(why);
    };
    if (!waitFor(minimal, "windows", "MinimalWindow", 60) || !waitFor(pemdash, "windows", "MainForm", 60))
        return fail("a program did not show its window");
    // Connect as a user does: Connect with the preset profile, once it is offered.
    if (!waitFor(pemdash, "get pushButtonConnect enabled", "ok true", 90))
        return fail("pemdash did not offer Connect");
    if (!hook(pemdash.socket, "click pushButtonConnect") || !waitFor(pemdash, "text labelStatusText", "ok Connected", 90) ||
        !pppUp())
        return fail("pemdash did not connect");
    if (!hook(minimal.socket, "hide") || !hook(pemdash.socket, "invoke MainForm hide") ||
        !waitFor(pemdash, "visible MainForm", "ok 0", 10) || !waitFor(minimal, "windows", "ok", 10))
        return fail("a program did not hide its window");
    std::this_thread::sleep_for(std::chrono::seconds(5)); // the hide's own work done
    std::fprintf(stderr, "pemdash windows shown: %s\n", hook(pemdash.socket, "windows").value_or("-").c_str());
    const auto seconds = double(state.range(0));
    Cost p, m;
    long pemdashCalls = -1, minimalCalls = -1;
    bool stayed = true;
    for (auto _ : state) {
        SyscallCount pemdashCount(pemdash.pid, stage.dir + "/pemdash.syscalls");
        SyscallCount minimalCount(minimal.pid, stage.dir + "/minimal.syscalls");
        const Cost p0 = costOf(pemdash.pid), m0 = costOf(minimal.pid);
        std::this_thread::sleep_for(std::chrono::seconds(state.range(0)));
        const Cost p1 = costOf(pemdash.pid), m1 = costOf(minimal.pid);
        pemdashCalls = pemdashCount.finish();
        minimalCalls = minimalCount.finish();
        p = {wakeupsBetween(p0, p1, "pemdash"), p1.cpuMs - p0.cpuMs, {}, {}};
        m = {wakeupsBetween(m0, m1, "minimal"), m1.cpuMs - m0.cpuMs, {}, {}};
        printThreads("pemdash", p0, p1, seconds);
        printThreads("minimal", m0, m1, seconds);
        stayed = pppUp() && hook(pemdash.socket, "text labelStatusText").value_or("") == "ok Connected";
    }
    quit(pemdash);
    quit(minimal);
    if (!stayed)
        return state.SkipWithError("the connection did not last the run");
    state.counters["pemdash_wakeups_per_s"] = double(p.wakeups) / seconds;
    state.counters["minimal_wakeups_per_s"] = double(m.wakeups) / seconds;
    state.counters["extra_wakeups_per_s"] = double(p.wakeups - m.wakeups) / seconds;
    // Of one core, in percent: CPU ms per second / 1000 * 100.
    state.counters["extra_core_percent"] = (p.cpuMs - m.cpuMs) / seconds / 10.0;
    if (pemdashCalls >= 0 && minimalCalls >= 0) {
        state.counters["pemdash_syscalls_per_s"] = double(pemdashCalls) / seconds;
        state.counters["minimal_syscalls_per_s"] = double(minimalCalls) / seconds;
    }
}

BENCHMARK(BM_ConnectedInTheTrayBesideMinimalProgram)
    ->Arg(kSeconds)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();

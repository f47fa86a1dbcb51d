// The running program connected and at rest: pemdash dials the simulated modem through
// the stand-in pppd (ppp0 in a network namespace of the benchmark's own), its window is
// then hidden to the tray, and it is left alone beside a minimal Qt program with a tray
// icon (its window shown and hidden the same way), both on one X server with a tray
// host, over the same stretch of time. pemdash runs from a program folder of its own,
// fresh as built ("fresh"), or one whose store holds unread messages delivered by the
// modem before the rest ("unread", the tray icon blinking). Meanwhile the modem sends a
// registration and a signal notice every 20 s. Counted per program: wake-ups (voluntary
// context switches of every thread, per thread for pemdash), CPU time and system calls
// of the program itself, and wake-ups and CPU time of the processes it started (the web
// engine's, pppd).
//
// The length is the benchmark's first argument in seconds: 600 (ten minutes) by
// default, PEM_REST_BENCH_SECONDS changes it. The goals: fresh, at most 0.3 wake-ups a
// second above the minimal program; unread, at most 2.5 (the blink's own); both at most
// +0.05 % of a core.
#include <benchmark/benchmark.h>

#include "RestCost.h"

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>

#include <condition_variable>
#include <mutex>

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

// "Hi" from +4915112345678, an SMS-DELIVER the modem announces and stores.
const char kDeliverPdu[] = "00040D91945111325476F800006221310100000002C834";

// Writes a registration and a signal notice to the modem every 20 s until stopped.
class Notices {
public:
    explicit Notices(int modemInput)
        : m_Thread([this, modemInput] {
              std::unique_lock<std::mutex> lock(m_Mutex);
              for (int n = 0; !m_Stop; ++n) {
                  if (m_Wake.wait_for(lock, std::chrono::seconds(20), [this] { return m_Stop; }))
                      break;
                  const std::string lines = "register 1\nsignal " + std::to_string(18 + n % 6) + "\n";
                  if (write(modemInput, lines.data(), lines.size()) == ssize_t(lines.size()))
                      ++sent;
              }
          })
    {
    }
    ~Notices()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Stop = true;
        }
        m_Wake.notify_all();
        m_Thread.join();
    }
    int sent = 0;

private:
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Stop = false;
    std::thread m_Thread;
};

void BM_ConnectedInTheTrayBesideMinimalProgram(benchmark::State &state)
{
    const bool unread = state.range(1) != 0;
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
    // A program folder of its own, as built: no store, no log of earlier runs.
    const std::string program =
        stageProgramFolder(PEM_PEMDASH, "bench-rest-" + std::string(unread ? "unread-" : "fresh-") +
                                            std::to_string(getpid()));
    if (program.empty()) {
        state.SkipWithError("cannot stage a program folder");
        return;
    }
    const fs::path folder = fs::path(program).parent_path();
    std::error_code ec;
    fs::remove_all(folder / "OvDb", ec);
    const Running minimal = startProgram(stage, PEM_MINIMAL_WINDOW, "minimal");
    const Running pemdash = startProgram(stage, program, "pemdash", {"PEM_PPPD=" PEM_PPPD_STANDIN});
    const auto fail = [&](const char *why) {
        std::fprintf(stderr, "pemdash shows \"%s\", its connect button \"%s\", its tray icon \"%s\", windows \"%s\"\n",
                     hook(pemdash.socket, "text labelStatusText").value_or("-").c_str(),
                     hook(pemdash.socket, "get pushButtonConnect enabled").value_or("-").c_str(),
                     hook(pemdash.socket, "get systemTrayIcon toolTip").value_or("-").c_str(),
                     hook(pemdash.socket, "windows").value_or("-").c_str());
        quit(pemdash);
        quit(minimal);
        std::ifstream log(stage.dir + "/pemdash.log");
        std::fprintf(stderr, "%s\n", std::string(std::istreambuf_iterator<char>(log), {}).c_str());
        state.SkipWithError(why);
        fs::remove_all(folder, ec);
    };
    if (!waitFor(minimal, "windows", "MinimalWindow", 60) || !waitFor(pemdash, "windows", "MainForm", 60))
        return fail("a program did not show its window");
    // Connect as a user does: Connect with the preset profile, once it is offered.
    if (!waitFor(pemdash, "get pushButtonConnect enabled", "ok true", 90))
        return fail("pemdash did not offer Connect");
    if (!hook(pemdash.socket, "click pushButtonConnect") || !waitFor(pemdash, "text labelStatusText", "ok Connected", 90) ||
        !pppUp())
        return fail("pemdash did not connect");
    if (unread) {
        // Three messages arrive and stay unread: the store holds them and the icon blinks.
        for (int n = 0; n < 3; ++n) {
            const std::string line = std::string("sms ") + kDeliverPdu + "\n";
            if (write(stage.modemInput, line.data(), line.size()) != ssize_t(line.size()))
                return fail("cannot tell the modem");
            std::this_thread::sleep_for(std::chrono::seconds(2));
        }
        if (!waitFor(pemdash, "get systemTrayIcon toolTip", "ok New message", 60))
            return fail("the tray icon does not tell of the new messages");
        std::this_thread::sleep_for(std::chrono::seconds(5)); // the new-message notice closes itself
    }
    if (!hook(minimal.socket, "hide") || !hook(pemdash.socket, "invoke MainForm hide") ||
        !waitFor(pemdash, "visible MainForm", "ok 0", 10) || !waitFor(minimal, "windows", "ok", 10))
        return fail("a program did not hide its window");
    std::this_thread::sleep_for(std::chrono::seconds(5)); // the hide's own work done
    std::fprintf(stderr, "pemdash windows shown: %s\n", hook(pemdash.socket, "windows").value_or("-").c_str());
    const auto seconds = double(state.range(0));
    Cost p, m, children;
    long pemdashCalls = -1, minimalCalls = -1;
    int notices = 0;
    size_t childCount = 0;
    bool stayed = true;
    for (auto _ : state) {
        SyscallCount pemdashCount(pemdash.pid, stage.dir + "/pemdash.syscalls");
        SyscallCount minimalCount(minimal.pid, stage.dir + "/minimal.syscalls");
        const FamilyCost p0 = familyCostOf(pemdash.pid), m0 = familyCostOf(minimal.pid);
        {
            Notices sender(stage.modemInput);
            std::this_thread::sleep_for(std::chrono::seconds(state.range(0)));
            notices = sender.sent;
        }
        const FamilyCost p1 = familyCostOf(pemdash.pid), m1 = familyCostOf(minimal.pid);
        pemdashCalls = pemdashCount.finish();
        minimalCalls = minimalCount.finish();
        p = {wakeupsBetween(p0.own, p1.own, "pemdash"), p1.own.cpuMs - p0.own.cpuMs, {}, {}};
        m = {wakeupsBetween(m0.own, m1.own, "minimal"), m1.own.cpuMs - m0.own.cpuMs, {}, {}};
        children = childrenBetween(p0, p1, "pemdash", seconds);
        const Cost minimalChildren = childrenBetween(m0, m1, "minimal", seconds);
        m.wakeups += minimalChildren.wakeups;
        m.cpuMs += minimalChildren.cpuMs;
        childCount = p1.children.size();
        printThreads("pemdash", p0.own, p1.own, seconds);
        printThreads("minimal", m0.own, m1.own, seconds);
        stayed = pppUp() && hook(pemdash.socket, "text labelStatusText").value_or("") == "ok Connected";
        if (unread)
            std::fprintf(stderr, "pemdash tray tooltip at the end: %s\n",
                         hook(pemdash.socket, "get systemTrayIcon toolTip").value_or("-").c_str());
    }
    quit(pemdash);
    quit(minimal);
    fs::remove_all(folder, ec);
    if (!stayed)
        return state.SkipWithError("the connection did not last the run");
    state.counters["pemdash_wakeups_per_s"] = double(p.wakeups) / seconds;
    state.counters["children_wakeups_per_s"] = double(children.wakeups) / seconds;
    state.counters["children"] = double(childCount);
    state.counters["minimal_wakeups_per_s"] = double(m.wakeups) / seconds;
    state.counters["extra_wakeups_per_s"] = double(p.wakeups + children.wakeups - m.wakeups) / seconds;
    // Of one core, in percent: CPU ms per second / 1000 * 100.
    state.counters["extra_core_percent"] = (p.cpuMs + children.cpuMs - m.cpuMs) / seconds / 10.0;
    state.counters["modem_notices"] = notices * 2;
    if (pemdashCalls >= 0 && minimalCalls >= 0) {
        state.counters["pemdash_syscalls_per_s"] = double(pemdashCalls) / seconds;
        state.counters["minimal_syscalls_per_s"] = double(minimalCalls) / seconds;
    }
}

BENCHMARK(BM_ConnectedInTheTrayBesideMinimalProgram)
    ->ArgNames({"seconds", "unread"})
    ->Args({kSeconds, 0})
    ->Args({kSeconds, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();

// Time from process start to the main window shown: the shipped pemdash (and the
// base-linked pemdash-base beside it) against the simulated modem (pem-modemsim,
// standard profile) beside a minimal Qt program that shows one window, in turn on one
// X server (Xvfb). All answer the test hook on a local socket; a window counts as
// shown when the hook lists it among the visible top-level windows ("MainForm" for
// the programs). The Quenta window of pemdash loads its web views after it is shown;
// the time until the toolbar view has its page is reported beside it. Each program is
// quit through the hook after each start and must end with exit code 0.
#include <benchmark/benchmark.h>

#include "ProgramStage.h"

#include <thread>

namespace {

using namespace pembench;

Stage &stage()
{
    static Stage s;
    return s;
}

// True once the named web view's page has loaded.
bool webViewReady(const std::string &socketPath, const std::string &view)
{
    const std::optional<std::string> run = hook(socketPath, "webrun " + view + " document.readyState");
    if (!run || *run != "ok")
        return false;
    for (int i = 0; i < 200; ++i) {
        const std::optional<std::string> result = hook(socketPath, "webresult " + view);
        if (result && result->rfind("ok", 0) == 0)
            return *result == "ok \"complete\"";
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// Starts the program, waits until the hook lists the window as visible, quits it.
// The start-up time in seconds, or a negative value on failure. With webView, also the
// time until that web view has its page (viewSeconds).
double timeStart(const std::string &program, const std::string &window, int *exitCode,
                 const std::string &webView = {}, double *viewSeconds = nullptr)
{
    const std::string socketPath = stage().dir + "/hook.sock";
    std::error_code ec;
    fs::remove(socketPath, ec);
    const auto begin = Clock::now();
    const pid_t pid = spawn({program},
                            {"DISPLAY=" + stage().display, "QT_QPA_PLATFORM=xcb", "PEMDASH_TEST_HOOK=" + socketPath,
                             "PEM_SYSROOT=" + stage().sysroot, "PEMDASH_SDK_DIR=" PEM_SDK_LIB_DIR},
                            -1, (stage().dir + "/program.log").c_str());
    if (pid <= 0)
        return -1;
    double seconds = -1;
    const auto deadline = begin + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
        const std::optional<std::string> answer = hook(socketPath, "windows");
        if (answer && answer->rfind("ok", 0) == 0 && (" " + *answer + " ").find(" " + window + " ") != std::string::npos) {
            seconds = std::chrono::duration<double>(Clock::now() - begin).count();
            break;
        }
        int code = 0;
        if (waitExit(pid, 2, &code))
            return -1;
    }
    if (seconds >= 0 && !webView.empty() && viewSeconds) {
        *viewSeconds = -1;
        while (Clock::now() < deadline) {
            if (webViewReady(socketPath, webView)) {
                *viewSeconds = std::chrono::duration<double>(Clock::now() - begin).count();
                break;
            }
            int code = 0;
            if (waitExit(pid, 2, &code))
                return -1;
        }
    }
    hook(socketPath, "quit");
    if (!waitExit(pid, 20000, exitCode)) {
        stop(pid);
        return -1;
    }
    return seconds;
}

void BM_StartupSideBySide(benchmark::State &state)
{
    if (!stage().ok) {
        state.SkipWithError(stage().error.c_str());
        return;
    }
    double minimalTotal = 0, pemdashTotal = 0, baseTotal = 0, minimalWorst = 0, pemdashWorst = 0, viewsTotal = 0;
    int runs = 0;
    for (auto _ : state) {
        int minimalCode = -1, pemdashCode = -1, baseCode = -1;
        const double minimal = timeStart(PEM_MINIMAL_WINDOW, "MinimalWindow", &minimalCode);
        double views = -1;
        const double pemdash = timeStart(PEM_PEMDASH, "MainForm", &pemdashCode, "toolbar", &views);
        // The base forms alone, for what the edition costs.
        const double base = timeStart(PEM_PEMDASH_BASE, "MainForm", &baseCode);
        if (minimal < 0 || pemdash < 0 || base < 0 || views < 0 || pemdashCode != 0 || baseCode != 0) {
            state.SkipWithError("a program did not show its window or did not end with 0");
            return;
        }
        state.SetIterationTime(pemdash);
        minimalTotal += minimal;
        pemdashTotal += pemdash;
        viewsTotal += views;
        baseTotal += base;
        minimalWorst = std::max(minimalWorst, minimal);
        pemdashWorst = std::max(pemdashWorst, pemdash);
        ++runs;
    }
    state.counters["minimal_ms"] = minimalTotal / runs * 1000;
    state.counters["pemdash_ms"] = pemdashTotal / runs * 1000;
    state.counters["minimal_max_ms"] = minimalWorst * 1000;
    state.counters["pemdash_max_ms"] = pemdashWorst * 1000;
    state.counters["ratio"] = pemdashTotal / minimalTotal;
    state.counters["base_ms"] = baseTotal / runs * 1000;
    state.counters["base_ratio"] = baseTotal / minimalTotal;
    // Process start to the toolbar's page loaded in its web view.
    state.counters["views_ms"] = viewsTotal / runs * 1000;
}

BENCHMARK(BM_StartupSideBySide)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

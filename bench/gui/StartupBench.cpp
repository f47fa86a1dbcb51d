// Time from process start to the main window shown: the shipped pemdash (and the
// R19K and base-linked programs beside it) against the simulated modem (pem-modemsim,
// standard profile) beside a minimal Qt program that shows one window, and beside each
// program's main form shown alone (FormWindow.cpp), in turn on one X server (Xvfb).
// All answer the test hook on a local socket; a window counts as shown when the hook
// lists it among the visible top-level windows ("MainForm" for the programs). Beside
// it, the time until that window first painted (the hook's "firstpaint", which each
// program notes at its first paint): what the user sees, whatever the program does
// after it before it answers the hook. The Quenta window of pemdash loads its web views
// after it is shown; the time until the toolbar view has its page is reported beside
// it. Each program is quit through the hook after each start and must end with exit
// code 0. Beside it: the base program with update support on and no updater beside it,
// against the same program with update support off, started in turn; and the shipped
// program with the stores of a user after long use (2,000 contacts, 5,000 messages)
// beside it as staged.
#include <benchmark/benchmark.h>

#include "ProgramStage.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>
#include <regex>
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

// The time from `start` to the first paint the hook reports, in seconds; negative when
// none is reported within the wait.
double paintSeconds(const std::string &socketPath, std::chrono::system_clock::time_point start)
{
    for (int i = 0; i < 2000; ++i) {
        const std::optional<std::string> answer = hook(socketPath, "firstpaint");
        if (answer && answer->rfind("ok ", 0) == 0) {
            const long long ms = std::stoll(answer->substr(3));
            const auto painted = std::chrono::system_clock::time_point(std::chrono::milliseconds(ms));
            return std::chrono::duration<double>(painted - start).count();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

// Starts the program, waits until the hook lists the window as visible, quits it.
// The start-up time in seconds, or a negative value on failure. With painted, also the
// time until the first paint; with webView, the time until that web view has its page
// (viewSeconds).
double timeStart(const std::string &program, const std::string &window, int *exitCode,
                 const std::vector<std::string> &extraEnv = {}, const std::string &webView = {},
                 double *viewSeconds = nullptr, double *painted = nullptr)
{
    const std::string socketPath = stage().dir + "/hook.sock";
    std::error_code ec;
    fs::remove(socketPath, ec);
    const auto wallBegin = std::chrono::system_clock::now();
    const auto begin = Clock::now();
    std::vector<std::string> env = {"DISPLAY=" + stage().display, "QT_QPA_PLATFORM=xcb",
                                    "PEMDASH_TEST_HOOK=" + socketPath, "PEM_SYSROOT=" + stage().sysroot,
                                    "PEMDASH_SDK_DIR=" PEM_SDK_LIB_DIR};
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    const pid_t pid = spawn({program}, env, -1, (stage().dir + "/program.log").c_str());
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
    if (seconds >= 0 && painted)
        *painted = paintSeconds(socketPath, wallBegin);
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

// The median of the samples (the starts of one program in a run); a start slowed by
// something else on the machine moves it less than it moves a mean.
double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    return n == 0 ? 0 : n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

void BM_StartupSideBySide(benchmark::State &state)
{
    if (!stage().ok) {
        state.SkipWithError(stage().error.c_str());
        return;
    }
    // Per program: the time until the window was listed as shown, and until it painted.
    enum { Minimal, Pemdash, Base, R19K, Form, BaseForm, R19KForm, Programs };
    std::vector<double> shown[Programs], painted[Programs], views;
    // Each program's main form alone: its .ui file with its folder's style sheet.
    auto formAlone = [](const char *program, const char *uiFile) {
        return std::vector<std::string>{"PEMBENCH_FORM_FOLDER=" + fs::path(program).parent_path().string(),
                                        std::string("PEMBENCH_FORM_UI=") + uiFile};
    };
    const std::vector<std::string> forms[] = {formAlone(PEM_PEMDASH, "MainForm_Quenta.ui"),
                                              formAlone(PEM_PEMDASH_BASE, "MainForm.ui"),
                                              formAlone(PEM_PEMDASH_R19K, "MainForm_R19K.ui")};
    for (auto _ : state) {
        int codes[Programs];
        double paints[Programs];
        std::fill(codes, codes + Programs, -1);
        std::fill(paints, paints + Programs, -1);
        double times[Programs] = {};
        times[Minimal] = timeStart(PEM_MINIMAL_WINDOW, "MinimalWindow", &codes[Minimal], {}, {}, nullptr, &paints[Minimal]);
        for (int form : {Form, BaseForm, R19KForm})
            times[form] = timeStart(PEM_FORM_WINDOW, "FormWindow", &codes[form], forms[form - Form], {}, nullptr, &paints[form]);
        double view = -1;
        times[Pemdash] = timeStart(PEM_PEMDASH, "MainForm", &codes[Pemdash], {}, "toolbar", &view, &paints[Pemdash]);
        // The base forms alone, for what the edition costs.
        times[Base] = timeStart(PEM_PEMDASH_BASE, "MainForm", &codes[Base], {}, {}, nullptr, &paints[Base]);
        times[R19K] = timeStart(PEM_PEMDASH_R19K, "MainForm", &codes[R19K], {}, {}, nullptr, &paints[R19K]);
        if (*std::min_element(times, times + Programs) < 0 || view < 0 || codes[Pemdash] != 0 || codes[Base] != 0 ||
            codes[R19K] != 0 || codes[Form] != 0 || codes[BaseForm] != 0 || codes[R19KForm] != 0 ||
            *std::min_element(paints, paints + Programs) < 0) {
            state.SkipWithError("a program did not show its window or did not end with 0");
            return;
        }
        state.SetIterationTime(times[Pemdash]);
        for (int p = 0; p < Programs; ++p) {
            shown[p].push_back(times[p] * 1000);
            painted[p].push_back(paints[p] * 1000);
        }
        views.push_back(view * 1000);
    }
    // Medians of the run's starts; the ratios are those of the medians.
    state.counters["minimal_ms"] = median(shown[Minimal]);
    state.counters["pemdash_ms"] = median(shown[Pemdash]);
    state.counters["minimal_max_ms"] = *std::max_element(shown[Minimal].begin(), shown[Minimal].end());
    state.counters["pemdash_max_ms"] = *std::max_element(shown[Pemdash].begin(), shown[Pemdash].end());
    state.counters["ratio"] = median(shown[Pemdash]) / median(shown[Minimal]);
    state.counters["base_ms"] = median(shown[Base]);
    state.counters["base_ratio"] = median(shown[Base]) / median(shown[Minimal]);
    state.counters["r19k_ms"] = median(shown[R19K]);
    state.counters["r19k_ratio"] = median(shown[R19K]) / median(shown[Minimal]);
    // Process start to the first paint of the window, and each program against the
    // minimal window's.
    state.counters["minimal_paint_ms"] = median(painted[Minimal]);
    state.counters["pemdash_paint_ms"] = median(painted[Pemdash]);
    state.counters["base_paint_ms"] = median(painted[Base]);
    state.counters["r19k_paint_ms"] = median(painted[R19K]);
    state.counters["paint_ratio"] = median(painted[Pemdash]) / median(painted[Minimal]);
    state.counters["base_paint_ratio"] = median(painted[Base]) / median(painted[Minimal]);
    state.counters["r19k_paint_ratio"] = median(painted[R19K]) / median(painted[Minimal]);
    // Each program's main form by itself, and the program against it: what of the start
    // is the window's own cost and what is the program's work beside it.
    state.counters["form_paint_ms"] = median(painted[Form]);
    state.counters["form_paint_ratio"] = median(painted[Form]) / median(painted[Minimal]);
    state.counters["paint_ratio_over_form"] = median(painted[Pemdash]) / median(painted[Form]);
    state.counters["base_form_paint_ms"] = median(painted[BaseForm]);
    state.counters["base_paint_ratio_over_form"] = median(painted[Base]) / median(painted[BaseForm]);
    state.counters["r19k_form_paint_ms"] = median(painted[R19KForm]);
    state.counters["r19k_paint_ratio_over_form"] = median(painted[R19K]) / median(painted[R19KForm]);
    // Process start to the toolbar's page loaded in its web view.
    state.counters["views_ms"] = median(views);
}

BENCHMARK(BM_StartupSideBySide)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);

// The base program's folder with update support on or off in its configuration.
std::string stageUpdateFolder(const std::string &name, bool updateOn)
{
    const std::string program = stageProgramFolder(PEM_PEMDASH_BASE, "bench-update-" + name);
    if (program.empty())
        return {};
    const fs::path config = fs::path(program).parent_path() / "Config/OvConfig.xml";
    std::ifstream in(config);
    std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // The shipped setting may be either value, its attributes in either order (the
    // program writes the file back); each folder gets the one it is for.
    static const std::regex entry(R"(<config (id="EnableUpdate" value="[01]"|value="[01]" id="EnableUpdate")/>)");
    if (!std::regex_search(xml, entry))
        return {};
    xml = std::regex_replace(xml, entry,
                             updateOn ? R"(<config id="EnableUpdate" value="1"/>)" : R"(<config id="EnableUpdate" value="0"/>)");
    std::ofstream(config, std::ios::trunc) << xml;
    return program;
}

void BM_StartupWithUpdateSupport(benchmark::State &state)
{
    if (!stage().ok) {
        state.SkipWithError(stage().error.c_str());
        return;
    }
    const std::string off = stageUpdateFolder("off", false);
    const std::string on = stageUpdateFolder("on", true);
    // A private runtime folder of the run's own, so no updater is found beside the program.
    const std::string runtime = stage().dir + "/run";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    const std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + runtime};
    if (off.empty() || on.empty()) {
        state.SkipWithError("the program folders could not be staged");
        return;
    }
    double offTotal = 0, onTotal = 0;
    int runs = 0;
    for (auto _ : state) {
        // In turn, each first every other time, so neither gains from what the other warmed.
        int offCode = -1, onCode = -1;
        double withoutUpdates = 0, withUpdates = 0;
        if (runs % 2 == 0) {
            withoutUpdates = timeStart(off, "MainForm", &offCode, env);
            withUpdates = timeStart(on, "MainForm", &onCode, env);
        } else {
            withUpdates = timeStart(on, "MainForm", &onCode, env);
            withoutUpdates = timeStart(off, "MainForm", &offCode, env);
        }
        if (withoutUpdates < 0 || withUpdates < 0 || offCode != 0 || onCode != 0) {
            state.SkipWithError("a program did not show its window or did not end with 0");
            return;
        }
        state.SetIterationTime(withUpdates);
        offTotal += withoutUpdates;
        onTotal += withUpdates;
        ++runs;
    }
    state.counters["update_off_ms"] = offTotal / runs * 1000;
    state.counters["update_on_ms"] = onTotal / runs * 1000;
    state.counters["ratio"] = onTotal / offTotal;
    std::error_code ec;
    fs::remove_all(fs::path(off).parent_path(), ec);
    fs::remove_all(fs::path(on).parent_path(), ec);
}

BENCHMARK(BM_StartupWithUpdateSupport)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// Fills a staged folder's database as a user's after long use: PC contacts and
// received messages, in one transaction. False on any failure.
bool fillStores(const fs::path &database, int contacts, int messages)
{
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    const auto insertRows = [&](const char *sql, int rows, const std::function<void(sqlite3_stmt *, int)> &bind) {
        sqlite3_stmt *insert = nullptr;
        ok = ok && sqlite3_prepare_v2(db, sql, -1, &insert, nullptr) == SQLITE_OK;
        for (int i = 0; ok && i < rows; ++i) {
            bind(insert, i);
            ok = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
        }
        sqlite3_finalize(insert);
    };
    const auto text = [](sqlite3_stmt *statement, int column, const std::string &value) {
        sqlite3_bind_text(statement, column, value.c_str(), -1, SQLITE_TRANSIENT);
    };
    insertRows("INSERT INTO PhoneBook (PhysicalIndex, GroupId, Name, SecondName, Company, Duty, Email, Email2, QQ, MSN,"
               " Notes, Url, PhoneNumber, HomeNumber, OfficeNumber, HomeAddress, WorkAddress, Photo, HeadProtraitPath,"
               " SoundFilePath, Location, Reserved1, Reserved2, Reserved3)"
               " VALUES ('', '0', ?1, '', 'Company', '', ?2, '', '', '', '', '', ?3, '', '', '', '', '', '', '', '1', '', '', '')",
               contacts, [&](sqlite3_stmt *row, int i) {
                   text(row, 1, "Contact " + std::to_string(i));
                   text(row, 2, "c" + std::to_string(i) + "@example.com");
                   text(row, 3, "+4917" + std::to_string(10000000 + i * 37));
               });
    insertRows("INSERT INTO Sms (SmsComplexIndex, SmsNumber, SmsTime, Content, ExtendBoxType, Location, ConcatRefIndex,"
               " ConcatTotalMount, ConcatReceivedCount, SentStatus, ReservedDataForSdk, ReplaceType, BasicLanguage,"
               " ApplicationPortAddress, SmsGroupSmsIdentification)"
               " VALUES ('', ?1, ?2, ?3, ?4, '1', '', '', '', '', '', '', '', '', '')",
               messages, [&](sqlite3_stmt *row, int i) {
                   text(row, 1, "+4917" + std::to_string(20000000 + i % 400));
                   char time[32];
                   std::snprintf(time, sizeof time, "2026-12-%02d 10:%02d:00", 1 + i % 15, i % 60);
                   text(row, 2, time);
                   text(row, 3, "Message number " + std::to_string(i) + ", as a user keeps them");
                   text(row, 4, std::to_string(1 + i % 3));
               });
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The shipped program with the stores of a user after long use (2,000 contacts, 5,000
// messages) beside the same program as staged and the minimal window, in turn: what
// the stores add to the time to the first paint.
void BM_StartupWithFullStores(benchmark::State &state)
{
    if (!stage().ok) {
        state.SkipWithError(stage().error.c_str());
        return;
    }
    const std::string full = stageProgramFolder(PEM_PEMDASH, "bench-full-stores");
    if (full.empty() || !fillStores(fs::path(full).parent_path() / "OvDb", 2000, 5000)) {
        state.SkipWithError("the folder with full stores could not be staged");
        return;
    }
    std::vector<double> minimal, staged, filled;
    for (auto _ : state) {
        int codes[3] = {-1, -1, -1};
        double paints[3] = {-1, -1, -1};
        timeStart(PEM_MINIMAL_WINDOW, "MinimalWindow", &codes[0], {}, {}, nullptr, &paints[0]);
        timeStart(PEM_PEMDASH, "MainForm", &codes[1], {}, {}, nullptr, &paints[1]);
        const double shown = timeStart(full, "MainForm", &codes[2], {}, {}, nullptr, &paints[2]);
        if (*std::min_element(paints, paints + 3) < 0 || codes[1] != 0 || codes[2] != 0) {
            state.SkipWithError("a program did not paint its window or did not end with 0");
            return;
        }
        state.SetIterationTime(shown);
        minimal.push_back(paints[0] * 1000);
        staged.push_back(paints[1] * 1000);
        filled.push_back(paints[2] * 1000);
    }
    state.counters["minimal_paint_ms"] = median(minimal);
    state.counters["pemdash_paint_ms"] = median(staged);
    state.counters["full_paint_ms"] = median(filled);
    state.counters["paint_ratio"] = median(staged) / median(minimal);
    state.counters["full_paint_ratio"] = median(filled) / median(minimal);
    std::error_code ec;
    fs::remove_all(fs::path(full).parent_path(), ec);
}

BENCHMARK(BM_StartupWithFullStores)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

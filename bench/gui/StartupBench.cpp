// Start-up as the user meets it: the shipped pemdash (Quenta), the R19K and the
// base-linked programs against the simulated modem (pem-modemsim, standard profile),
// beside a minimal Qt program that shows one window, all started exactly the same way
// on one X server (Xvfb): the same environment and test hook, the same pause between
// starts, in an order rotated every round after a warm-up round. Three moments are
// taken from just before each program is spawned:
//   map     the X server maps the program's top-level window (read from the server),
//   drawn   the window's pixels (grabbed from the server every 16 ms) last change
//           before they stay still for 300 ms,
//   usable  the Connect button (base: the home page's "Open connection") visible and
//           enabled and the operator's name shown, read through the hook at most every
//           20 ms on a thread of its own (so a late answer delays neither the map
//           nor the grabs); the minimal window is usable once mapped.
// The ratios divide medians of the same moment; "usable less pauses" takes off the
// 700 ms the modem's start waits by design (200 ms after the network service starts,
// 500 ms before the SIM is taken as ready). Each program is quit through the hook
// after each start and must end with exit code 0. Beside it: the base program with
// update support on and off, and the shipped program with the stores of a user after
// long use (2,000 contacts, 5,000 messages) beside it as staged.
#include <benchmark/benchmark.h>

#include "ProgramStage.h"
#include "XWindowWatch.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <thread>
#include <vector>

namespace {

using namespace pembench;

Stage &stage()
{
    static Stage s;
    return s;
}

XWindowWatch &watch()
{
    static XWindowWatch w(stage().display);
    return w;
}

// The pauses of the modem's start that stay: 200 ms after the network service
// starts and 500 ms before the SIM counts as ready.
constexpr double kDesignedPausesMs = 700;
// How long the pixels must stay still, how often they are grabbed, how often the hook
// is asked whether the window is usable, and the pause after each program ended.
constexpr auto kStill = std::chrono::milliseconds(300);
constexpr auto kGrabEvery = std::chrono::milliseconds(16);
constexpr auto kAskEvery = std::chrono::milliseconds(20);
constexpr auto kPauseBetween = std::chrono::milliseconds(300);

// A program timed, and how the hook tells it is usable: its Connect button's object
// path (empty: usable once mapped) and the operator's name the status strip shows.
struct Side {
    const char *name;
    std::string program;
    std::string button;
};

// The simulated modem's operator.
const char kOperator[] = "PEM Net";

// The three moments of one start, in ms from just before the spawn; -1 until taken.
// Beside them, when the window's pixels were seen to change after the map: what
// "drawn" waited for.
struct Moments {
    double map = -1, drawn = -1, usable = -1;
    std::vector<double> changes;
};

double msSince(Clock::time_point begin, Clock::time_point at)
{
    return std::chrono::duration<double, std::milli>(at - begin).count();
}

// True when the side's window is usable as the hook reads it (the minimal window
// answers the same lines, and is usable once mapped).
bool askUsable(const std::string &socketPath, const Side &side)
{
    const std::string button = side.button.empty() ? std::string("MinimalWindow") : side.button;
    const std::vector<std::string> answers =
        hookLines(socketPath, {"visible " + button, "get " + button + " enabled", "text labelOperator"});
    return !side.button.empty() && answers.size() == 3 && answers[0] == "ok 1" && answers[1] == "ok true" &&
           answers[2].find(kOperator) != std::string::npos;
}

// The longest time the hook took to answer, asked every 10 ms for that long: how long
// the GUI thread was held at most, seen from outside.
double longestAnswerMs(const std::string &socketPath, std::chrono::milliseconds during)
{
    double longest = 0;
    const auto until = Clock::now() + during;
    while (Clock::now() < until) {
        const auto asked = Clock::now();
        hook(socketPath, "windows");
        longest = std::max(longest, msSince(asked, Clock::now()));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return longest;
}

// Asks the hook at most every 20 ms, on a thread of its own, whether the side is
// usable, until it is or it is told to stop. The X events and the grabs are read on
// the timing thread meanwhile: a hook answer held by a busy GUI thread must not delay
// the moment the map or a change of the pixels is seen.
class UsableAsker {
public:
    UsableAsker(const std::string &socketPath, const Side &side, Clock::time_point begin)
        : m_Thread([this, socketPath, side, begin] {
              while (!m_Stop) {
                  const auto asked = Clock::now();
                  // The moment of the answer: a busy GUI thread answers late, and the
                  // state it tells is that of when it answered.
                  if (askUsable(socketPath, side)) {
                      m_UsableMs = msSince(begin, Clock::now());
                      return;
                  }
                  std::this_thread::sleep_until(asked + kAskEvery);
              }
          })
    {
    }
    ~UsableAsker()
    {
        m_Stop = true;
        m_Thread.join();
    }
    // The usable moment in ms from the spawn, -1 until taken.
    double usableMs() const { return m_UsableMs; }

private:
    std::atomic<bool> m_Stop{false};
    std::atomic<double> m_UsableMs{-1};
    std::thread m_Thread;
};

// Starts the program, takes its three moments, quits it through the hook. False when
// it showed no usable window within a minute or did not end with 0. With stallMs, the
// longest answer of the hook in the 3 s after the window was usable.
bool timeStart(const Side &side, Moments *moments, const std::vector<std::string> &extraEnv = {},
               double *stallMs = nullptr)
{
    const std::string socketPath = stage().dir + "/hook.sock";
    std::error_code ec;
    fs::remove(socketPath, ec);
    std::vector<std::string> env = {"DISPLAY=" + stage().display, "QT_QPA_PLATFORM=xcb",
                                    "PEMDASH_TEST_HOOK=" + socketPath, "PEM_SYSROOT=" + stage().sysroot,
                                    "PEMDASH_SDK_DIR=" PEM_SDK_LIB_DIR};
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    watch().expect(0);
    const auto begin = Clock::now();
    const pid_t pid = spawn({side.program}, env, -1, (stage().dir + "/program.log").c_str());
    if (pid <= 0)
        return false;
    watch().setPid(pid);
    Moments m;
    const auto deadline = begin + std::chrono::seconds(60);
    auto nextGrab = begin, lastChange = begin;
    uint64_t pixels = 0;
    int code = 0;
    bool ended = false;
    {
        std::optional<UsableAsker> asker;
        if (!side.button.empty())
            asker.emplace(socketPath, side, begin);
        const auto usable = [&] { return side.button.empty() ? m.map : asker->usableMs(); };
        while ((m.drawn < 0 || usable() < 0) && Clock::now() < deadline) {
            if (m.map < 0) {
                if (watch().waitForMap(5)) {
                    m.map = msSince(begin, watch().mappedAt());
                    nextGrab = Clock::now();
                }
            } else if (m.drawn < 0) {
                const auto now = Clock::now();
                if (now >= nextGrab) {
                    const uint64_t grabbed = watch().grab();
                    if (grabbed != pixels) {
                        pixels = grabbed;
                        lastChange = now;
                        m.changes.push_back(msSince(begin, now));
                    } else if (now - lastChange >= kStill) {
                        m.drawn = msSince(begin, lastChange);
                    }
                    nextGrab = now + kGrabEvery;
                }
                std::this_thread::sleep_until(std::min(nextGrab, Clock::now() + std::chrono::milliseconds(5)));
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (waitExit(pid, 0, &code)) {
                ended = true;
                break;
            }
        }
        m.usable = usable();
    }
    if (ended)
        return false;
    const bool done = m.drawn >= 0 && m.usable >= 0;
    if (done && stallMs)
        *stallMs = longestAnswerMs(socketPath, std::chrono::seconds(3));
    hook(socketPath, "quit");
    if (!waitExit(pid, 20000, &code)) {
        stop(pid);
        return false;
    }
    std::this_thread::sleep_for(kPauseBetween);
    *moments = m;
    return done && code == 0;
}

// The median of the samples (the starts of one program in a run); a start slowed by
// something else on the machine moves it less than it moves a mean.
double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    return n == 0 ? 0 : n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

// The moments of every start of one program in a run.
struct Samples {
    std::vector<double> map, drawn, usable;
    void add(const Moments &m)
    {
        map.push_back(m.map);
        drawn.push_back(m.drawn);
        usable.push_back(m.usable);
    }
};

// Starts the sides in rounds, the order rotated every round; the first round warms up
// and is not counted. PEMBENCH_EACH_START set prints the moments of every start. False (the benchmark skipped) when a start failed.
bool runRounds(benchmark::State &state, const std::vector<Side> &sides, std::vector<Samples> &samples,
               const std::vector<std::string> &extraEnv = {})
{
    samples.assign(sides.size(), {});
    int round = 0;
    for (auto _ : state) {
        double measured = 0;
        for (std::size_t i = 0; i < sides.size(); ++i) {
            const std::size_t s = (i + round) % sides.size();
            Moments m;
            if (!timeStart(sides[s], &m, extraEnv)) {
                state.SkipWithError((std::string(sides[s].name) + " showed no usable window or did not end with 0").c_str());
                return false;
            }
            if (round > 0)
                samples[s].add(m);
            if (std::getenv("PEMBENCH_EACH_START")) {
                std::string changes;
                for (double at : m.changes)
                    changes += " " + std::to_string(static_cast<int>(at));
                std::fprintf(stderr, "%s round %d: map %.1f drawn %.1f usable %.1f ms; pixels changed at%s\n",
                             sides[s].name, round, m.map, m.drawn, m.usable, changes.c_str());
            }
            measured += m.usable / 1000;
        }
        state.SetIterationTime(measured);
        ++round;
    }
    return true;
}

// Counters and a table of the sides against the first (the reference): each moment's
// median, its ratio to the reference's median of the same moment, and usable less the
// designed pauses against the reference's first map.
void report(benchmark::State &state, const std::vector<Side> &sides, const std::vector<Samples> &samples)
{
    const double refMap = median(samples[0].map), refDrawn = median(samples[0].drawn),
                 refUsable = median(samples[0].usable);
    std::printf("\n%-10s %9s %7s %9s %7s %9s %7s %15s %7s\n", "", "map ms", "x", "drawn ms", "x", "usable ms", "x",
                "usable-700 ms", "x");
    for (std::size_t s = 0; s < sides.size(); ++s) {
        const std::string n = sides[s].name;
        const double map = median(samples[s].map), drawn = median(samples[s].drawn),
                     usable = median(samples[s].usable);
        const double less = s == 0 ? usable : usable - kDesignedPausesMs;
        state.counters[n + "_map_ms"] = map;
        state.counters[n + "_drawn_ms"] = drawn;
        state.counters[n + "_usable_ms"] = usable;
        if (s > 0) {
            state.counters[n + "_map_x"] = map / refMap;
            state.counters[n + "_drawn_x"] = drawn / refDrawn;
            state.counters[n + "_usable_x"] = usable / refUsable;
            state.counters[n + "_usable_less_pauses_ms"] = less;
            state.counters[n + "_usable_less_pauses_x"] = less / refMap;
        }
        std::printf("%-10s %9.1f %7.2f %9.1f %7.2f %9.1f %7.2f %15.1f %7.2f\n", n.c_str(), map, map / refMap, drawn,
                    drawn / refDrawn, usable, usable / refUsable, less, less / refMap);
    }
    std::fflush(stdout);
}

bool stageReady(benchmark::State &state)
{
    if (!stage().ok) {
        state.SkipWithError(stage().error.c_str());
        return false;
    }
    if (!watch().ok()) {
        state.SkipWithError("no connection to the X server");
        return false;
    }
    return true;
}

const Side kMinimal{"minimal", PEM_MINIMAL_WINDOW, {}};

// An edition's program: the build's, or with PEMBENCH_PROGRAMS set, the one staged in
// that folder under the same names (another commit's programs, copied from its
// build's pemdash, pemdash-r19k and pemdash-base folders), to time two builds in turn
// on the same machine.
std::string editionProgram(const char *built)
{
    const char *other = std::getenv("PEMBENCH_PROGRAMS");
    if (!other || !*other)
        return built;
    const fs::path program(built);
    return (fs::path(other) / program.parent_path().filename() / program.filename()).string();
}
// The minimal window and each edition, with the button that makes it usable.
const std::vector<Side> kSides = {kMinimal,
                                  {"quenta", editionProgram(PEM_PEMDASH), "pushButtonConnect"},
                                  {"r19k", editionProgram(PEM_PEMDASH_R19K), "pushButtonConnect"},
                                  {"base", editionProgram(PEM_PEMDASH_BASE), "pushButtonHomeConnection"}};

void BM_StartupSideBySide(benchmark::State &state)
{
    if (!stageReady(state))
        return;
    const std::vector<Side> &sides = kSides;
    std::vector<Samples> samples;
    if (runRounds(state, sides, samples))
        report(state, sides, samples);
}

// One warm-up round and ten counted.
BENCHMARK(BM_StartupSideBySide)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);

// After the window is usable: the longest time the GUI thread of each edition took to
// answer the hook (asked every 10 ms for 3 s), over five starts (the minimal window's
// beside it, as the floor of the measure).
void BM_StallAfterUsable(benchmark::State &state)
{
    if (!stageReady(state))
        return;
    const std::vector<Side> &sides = kSides;
    std::vector<double> longest(sides.size(), 0);
    for (auto _ : state) {
        for (std::size_t s = 0; s < sides.size(); ++s) {
            Moments m;
            double stall = -1;
            if (!timeStart(sides[s], &m, {}, &stall)) {
                state.SkipWithError((std::string(sides[s].name) + " showed no usable window or did not end with 0").c_str());
                return;
            }
            longest[s] = std::max(longest[s], stall);
        }
        state.SetIterationTime(3.0 * sides.size());
    }
    for (std::size_t s = 0; s < sides.size(); ++s)
        state.counters[std::string(sides[s].name) + "_longest_answer_ms"] = longest[s];
}

BENCHMARK(BM_StallAfterUsable)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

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
    if (!stageReady(state))
        return;
    const std::string off = stageUpdateFolder("off", false);
    const std::string on = stageUpdateFolder("on", true);
    if (off.empty() || on.empty()) {
        state.SkipWithError("the program folders could not be staged");
        return;
    }
    // A private runtime folder of the run's own, so no updater is found beside the program.
    const std::string runtime = stage().dir + "/run";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    // The program without update support is the reference here.
    const std::vector<Side> sides = {{"update_off", off, "pushButtonHomeConnection"},
                                     {"update_on", on, "pushButtonHomeConnection"}};
    std::vector<Samples> samples;
    if (runRounds(state, sides, samples, {"XDG_RUNTIME_DIR=" + runtime}))
        report(state, sides, samples);
    std::error_code ec;
    fs::remove_all(fs::path(off).parent_path(), ec);
    fs::remove_all(fs::path(on).parent_path(), ec);
}

BENCHMARK(BM_StartupWithUpdateSupport)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);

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
// messages) beside the minimal window and the same program as staged: what the stores
// add to each moment.
void BM_StartupWithFullStores(benchmark::State &state)
{
    if (!stageReady(state))
        return;
    const std::string full = stageProgramFolder(PEM_PEMDASH, "bench-full-stores");
    if (full.empty() || !fillStores(fs::path(full).parent_path() / "OvDb", 2000, 5000)) {
        state.SkipWithError("the folder with full stores could not be staged");
        return;
    }
    const std::vector<Side> sides = {kMinimal,
                                     {"quenta", PEM_PEMDASH, "pushButtonConnect"},
                                     {"quenta_full", full, "pushButtonConnect"}};
    std::vector<Samples> samples;
    if (runRounds(state, sides, samples))
        report(state, sides, samples);
    std::error_code ec;
    fs::remove_all(fs::path(full).parent_path(), ec);
}

BENCHMARK(BM_StartupWithFullStores)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// Memory at rest: each program started alone on the stage (Xvfb with a tray host and
// the simulated modem, standard profile), its window shown, the modem registered, then
// left alone 20 s: the resident memory of its own process (RSS) and of every process it
// started (RSS and PSS, the web engine's helpers), read from /proc. The programs: the
// minimal Qt program with a tray icon (the reference), pemdash's base and R19K
// editions and the Quenta edition (pemdash), each from a fresh program folder. Where
// the base and R19K editions' memory above the minimal program's lies, and the Quenta
// program's above R19K's, is printed by mapping (libraries, fonts, heap), largest first,
// and each program's threads at rest with the resident part of each one's stack.
//
// Goals: base and R19K at most 1.5 times the minimal program's RSS; Quenta's own
// process at most 2 times R19K's.
#include <benchmark/benchmark.h>

#include "RestCost.h"

#include <algorithm>
#include <iterator>

namespace {

using namespace pembench;

// kB of a "Name:   123 kB" line of a /proc file, 0 when the line is missing.
long kbOf(const std::string &file, const std::string &name)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(name + ":", 0) == 0)
            return std::atol(line.c_str() + name.size() + 1);
    return 0;
}

double mib(long kb)
{
    return double(kb) / 1024.0;
}

// One mapping of /proc/<pid>/smaps: its span, permissions, path and resident kB (the
// part of it that is anonymous: written pages of a library's data, or all of it).
struct Mapping {
    unsigned long start = 0, end = 0;
    std::string perms, path;
    long rssKb = 0, anonymousKb = 0;
};

std::vector<Mapping> mappingsOf(pid_t pid)
{
    std::vector<Mapping> all;
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 17) {
            // address perms offset dev inode [path]
            std::istringstream fields(line);
            std::string address, offset, dev, inode, path;
            Mapping m;
            fields >> address >> m.perms >> offset >> dev >> inode;
            std::getline(fields, path);
            const size_t start = path.find_first_not_of(' ');
            m.path = start == std::string::npos ? std::string() : path.substr(start);
            m.start = std::stoul(address.substr(0, address.find('-')), nullptr, 16);
            m.end = std::stoul(address.substr(address.find('-') + 1), nullptr, 16);
            all.push_back(m);
        } else if (!all.empty() && line.rfind("Rss:", 0) == 0) {
            all.back().rssKb = std::atol(line.c_str() + 4);
        } else if (!all.empty() && line.rfind("Anonymous:", 0) == 0) {
            all.back().anonymousKb = std::atol(line.c_str() + 10);
        }
    }
    return all;
}

// Resident kB of a process by part: a file's path (its code and read-only data), a
// library's written data ("<path> (data)"), and the anonymous memory by kind: "[heap]",
// "[malloc arenas]" (the threads' own heaps, 64 MiB aligned), "[thread stacks]" (above
// a guard page), "[large blocks]" (allocations of a MiB or more, mapped on their own:
// the window's back buffer), "[anon]" for the rest.
std::map<std::string, long> residentByMapping(pid_t pid)
{
    constexpr unsigned long kArenaAlign = 64ul << 20;
    std::map<std::string, long> by;
    const std::vector<Mapping> all = mappingsOf(pid);
    for (size_t n = 0; n < all.size(); ++n) {
        const Mapping &m = all[n];
        const unsigned long kb = (m.end - m.start) / 1024;
        std::string part = m.path;
        if (m.path.empty()) {
            const bool afterGuard = n > 0 && all[n - 1].path.empty() && all[n - 1].perms == "---p" &&
                                    all[n - 1].end == m.start && all[n - 1].end - all[n - 1].start <= 64 * 1024;
            if (m.start % kArenaAlign == 0)
                part = "[malloc arenas]";
            else if (afterGuard && kb >= 1024)
                part = "[thread stacks]";
            else if (kb >= 1024)
                part = "[large blocks]";
            else
                part = "[anon]";
        } else if (m.path[0] != '[' && m.anonymousKb > 0) {
            part = m.path + " (data)";
        }
        by[part] += m.rssKb;
    }
    return by;
}

// The threads of a process by name: how many, and the resident kB of their stacks (the
// mapping that holds each thread's stack pointer, read from its "syscall" file; a
// thread running at the moment of the read is not placed and counts 0).
struct Threads {
    size_t count = 0;
    std::map<std::string, std::pair<int, long>> byName; // name: threads, stack kB
};

Threads threadsOf(pid_t pid, const std::vector<Mapping> &mappings)
{
    Threads threads;
    const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ec;
    for (const fs::directory_entry &task : fs::directory_iterator(tasks, ec)) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        std::string syscall;
        std::getline(std::ifstream(task.path() / "syscall"), syscall);
        // "number arg1 ... arg6 sp pc" while the thread waits in a system call.
        std::istringstream fields(syscall);
        std::vector<std::string> words{std::istream_iterator<std::string>(fields), {}};
        long stackKb = 0;
        if (words.size() >= 3) {
            const unsigned long sp = std::stoul(words[words.size() - 2], nullptr, 16);
            for (const Mapping &m : mappings)
                if (m.start <= sp && sp < m.end)
                    stackKb = m.rssKb;
        }
        auto &entry = threads.byName[name];
        ++entry.first;
        entry.second += stackKb;
        ++threads.count;
    }
    return threads;
}

void printThreadStacks(const std::string &program, const Threads &threads)
{
    long all = 0;
    std::string list;
    for (const auto &[name, entry] : threads.byName) {
        all += entry.second;
        list += "  " + name + (entry.first > 1 ? " x" + std::to_string(entry.first) : std::string()) + " " +
                std::to_string(entry.second) + " kB";
    }
    std::fprintf(stderr, "%s threads at rest: %zu, stacks %ld kB resident:%s\n", program.c_str(), threads.count, all,
                 list.c_str());
}

struct Measured {
    long rssKb = 0;
    size_t threads = 0;
    long childrenRssKb = 0;
    long childrenPssKb = 0;
    size_t children = 0;
    std::map<std::string, long> mappings;
};

// Starts the program from a fresh folder of its own (the minimal program as it is),
// waits for its window and the modem's registration, lets it rest and reads its memory.
std::optional<Measured> measure(Stage &stage, const std::string &built, const std::string &name, const char *window)
{
    std::string program = built;
    fs::path folder;
    if (built != PEM_MINIMAL_WINDOW) {
        program = stageProgramFolder(built, "bench-memory-" + name + "-" + std::to_string(getpid()));
        if (program.empty())
            return std::nullopt;
        folder = fs::path(program).parent_path();
        std::error_code ec;
        fs::remove_all(folder / "OvDb", ec);
    }
    const Running running = startProgram(stage, program, name);
    std::optional<Measured> result;
    if (waitFor(running, "windows", window, 90)) {
        std::this_thread::sleep_for(std::chrono::seconds(20));
        const std::string base = "/proc/" + std::to_string(running.pid);
        Measured m;
        m.rssKb = kbOf(base + "/status", "VmRSS");
        m.mappings = residentByMapping(running.pid);
        const Threads threads = threadsOf(running.pid, mappingsOf(running.pid));
        m.threads = threads.count;
        printThreadStacks(name, threads);
        for (pid_t child : descendantsOf(running.pid)) {
            const std::string dir = "/proc/" + std::to_string(child);
            const long rss = kbOf(dir + "/status", "VmRSS");
            const long pss = kbOf(dir + "/smaps_rollup", "Pss");
            std::fprintf(stderr, "%s child %d %-16s RSS %6.1f MiB PSS %6.1f MiB\n", name.c_str(), int(child),
                         processName(child).c_str(), mib(rss), mib(pss));
            m.childrenRssKb += rss;
            m.childrenPssKb += pss;
            ++m.children;
        }
        std::fprintf(stderr, "%s RSS %.1f MiB, PSS %.1f MiB; %zu children RSS %.1f MiB, PSS %.1f MiB\n", name.c_str(),
                     mib(m.rssKb), mib(kbOf(base + "/smaps_rollup", "Pss")), m.children, mib(m.childrenRssKb),
                     mib(m.childrenPssKb));
        result = m;
    }
    quit(running);
    if (!folder.empty()) {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    return result;
}

// The mappings where one program holds more than another, largest first.
void printAbove(const char *program, const Measured &more, const char *other, const Measured &less)
{
    std::vector<std::pair<long, std::string>> above;
    for (const auto &[mapping, kb] : more.mappings) {
        const auto other = less.mappings.find(mapping);
        const long extra = kb - (other == less.mappings.end() ? 0 : other->second);
        if (extra >= 256)
            above.emplace_back(extra, mapping);
    }
    std::sort(above.rbegin(), above.rend());
    std::fprintf(stderr, "%s above %s, %.1f MiB in all, by mapping:\n", program, other,
                 mib(more.rssKb - less.rssKb));
    for (size_t n = 0; n < above.size() && n < 20; ++n)
        std::fprintf(stderr, "  %7.1f MiB  %s\n", mib(above[n].first), above[n].second.c_str());
}

void BM_MemoryAtRest(benchmark::State &state)
{
    Stage stage(true);
    if (!stage.ok) {
        state.SkipWithError(stage.error.c_str());
        return;
    }
    std::optional<Measured> minimal, base, r19k, quenta;
    for (auto _ : state) {
        minimal = measure(stage, PEM_MINIMAL_WINDOW, "minimal", "MinimalWindow");
        base = measure(stage, PEM_PEMDASH_BASE, "base", "MainForm");
        r19k = measure(stage, PEM_PEMDASH_R19K, "r19k", "MainForm");
        quenta = measure(stage, PEM_PEMDASH, "quenta", "MainForm");
    }
    if (!minimal || !base || !r19k || !quenta)
        return state.SkipWithError("a program did not show its window");
    printAbove("base", *base, "minimal", *minimal);
    printAbove("r19k", *r19k, "minimal", *minimal);
    printAbove("quenta", *quenta, "r19k", *r19k);
    state.counters["minimal_rss_mib"] = mib(minimal->rssKb);
    state.counters["base_rss_mib"] = mib(base->rssKb);
    state.counters["r19k_rss_mib"] = mib(r19k->rssKb);
    state.counters["quenta_rss_mib"] = mib(quenta->rssKb);
    state.counters["minimal_threads"] = double(minimal->threads);
    state.counters["base_threads"] = double(base->threads);
    state.counters["r19k_threads"] = double(r19k->threads);
    state.counters["quenta_children"] = double(quenta->children);
    state.counters["quenta_children_rss_mib"] = mib(quenta->childrenRssKb);
    state.counters["quenta_children_pss_mib"] = mib(quenta->childrenPssKb);
    state.counters["base_over_minimal"] = double(base->rssKb) / double(minimal->rssKb);
    state.counters["r19k_over_minimal"] = double(r19k->rssKb) / double(minimal->rssKb);
    state.counters["quenta_over_r19k"] = double(quenta->rssKb) / double(r19k->rssKb);
}

BENCHMARK(BM_MemoryAtRest)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();

#pragma once
// What the at-rest benchmarks share: the cost of a running program read from /proc
// (wake-ups, that is voluntary context switches of every thread, and CPU time), its
// system calls counted by perf, and the programs started and driven through the test
// hook on a stage.
#include "ProgramStage.h"

#include <map>

namespace pembench {

struct Cost {
    long wakeups = 0;
    double cpuMs = 0;
    std::map<std::string, long> byThread;       // "tid name" -> voluntary switches
    std::map<std::string, double> cpuByThread;  // "tid name" -> CPU ms
};

// CPU time (user and system) in ms of the whole process, ended threads
// included, from /proc/<pid>/stat (in clock ticks of 10 ms).
inline double cpuMsOfProcess(const std::string &base)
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
inline double cpuMsOfThread(const fs::path &task)
{
    std::ifstream schedstat(task / "schedstat");
    unsigned long long ranNs = 0;
    schedstat >> ranNs;
    return double(ranNs) / 1e6;
}

// Voluntary switches and CPU time of the live threads, and CPU time of the
// whole process.
inline Cost costOf(pid_t pid)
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
inline long wakeupsBetween(const Cost &start, const Cost &end, const char *program)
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

// The processes a process started, their children included (a web engine's helpers,
// pppd), by pid.
inline std::vector<pid_t> descendantsOf(pid_t root)
{
    std::vector<std::pair<pid_t, pid_t>> parentOf; // (pid, parent)
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator("/proc", ec)) {
        const std::string leaf = entry.path().filename().string();
        if (leaf.empty() || leaf.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const size_t close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(text.substr(close + 2));
        std::string state;
        pid_t parent = 0;
        fields >> state >> parent;
        parentOf.emplace_back(pid_t(std::atol(leaf.c_str())), parent);
    }
    std::vector<pid_t> found{root};
    for (size_t next = 0; next < found.size(); ++next)
        for (const auto &[pid, parent] : parentOf)
            if (parent == found[next])
                found.push_back(pid);
    found.erase(found.begin());
    return found;
}

// The cost of a process and of every process it started, each child by its pid and
// name; a child that started meanwhile counts from 0, one that ended is named and
// left out.
struct FamilyCost {
    Cost own;
    std::map<pid_t, std::pair<std::string, Cost>> children;
};

inline std::string processName(pid_t pid)
{
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

inline FamilyCost familyCostOf(pid_t pid)
{
    FamilyCost family{costOf(pid), {}};
    for (pid_t child : descendantsOf(pid))
        family.children[child] = {processName(child), costOf(child)};
    return family;
}

// Wake-ups and CPU time of the children between two readings, one line each.
inline Cost childrenBetween(const FamilyCost &start, const FamilyCost &end, const char *program, double seconds)
{
    Cost total;
    for (const auto &[pid, named] : end.children) {
        const auto &[name, cost] = named;
        const auto before = start.children.find(pid);
        const Cost zero;
        const Cost &from = before == start.children.end() ? zero : before->second.second;
        const long woke = wakeupsBetween(from, cost, name.c_str());
        const double cpuMs = cost.cpuMs - from.cpuMs;
        total.wakeups += woke;
        total.cpuMs += cpuMs;
        std::fprintf(stderr, "%s child %d %-16s %6.2f wake-ups/s %7.1f ms CPU/min\n", program, int(pid), name.c_str(),
                     double(woke) / seconds, cpuMs * 60.0 / seconds);
    }
    for (const auto &[pid, named] : start.children)
        if (!end.children.count(pid))
            std::fprintf(stderr, "%s child %d %s ended during the run\n", program, int(pid), named.first.c_str());
    return total;
}

inline long serviceLogBytes(const std::string &logDir)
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

// Starts the program on the stage with its test hook (and, for the minimal program,
// its tray icon); extraEnv adds to its environment.
inline Running startProgram(Stage &stage, const std::string &program, const std::string &name,
                            const std::vector<std::string> &extraEnv = {})
{
    Running r{-1, stage.dir + "/" + name + ".sock"};
    std::vector<std::string> env = {"DISPLAY=" + stage.display, "QT_QPA_PLATFORM=xcb", "PEMDASH_TEST_HOOK=" + r.socket,
                                    "PEM_SYSROOT=" + stage.sysroot, "PEMDASH_SDK_DIR=" PEM_SDK_LIB_DIR,
                                    "PEMBENCH_TRAY=1"};
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    r.pid = spawn({program}, env, -1, (stage.dir + "/" + name + ".log").c_str());
    return r;
}

inline bool waitFor(const Running &r, const std::string &request, const std::string &expected, int seconds)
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

inline void quit(const Running &r)
{
    hook(r.socket, "quit");
    int code = 0;
    if (!waitExit(r.pid, 20000, &code))
        stop(r.pid);
}

// Where a program's wake-ups and CPU time went between two readings, one line a
// thread that woke or ran, for whoever wants to lower them.
inline void printThreads(const char *program, const Cost &p0, const Cost &p1, double seconds)
{
    double threadsCpuMs = 0;
    for (const auto &[thread, n] : p1.byThread) {
        const auto before = p0.byThread.find(thread);
        const long woke = n - (before == p0.byThread.end() ? 0 : before->second);
        const auto cpuBefore = p0.cpuByThread.find(thread);
        const double cpuMs = p1.cpuByThread.at(thread) - (cpuBefore == p0.cpuByThread.end() ? 0 : cpuBefore->second);
        threadsCpuMs += cpuMs;
        if (woke > 0 || cpuMs >= 0.05)
            std::fprintf(stderr, "%s thread %-28s %6.2f wake-ups/s %7.1f ms CPU/min\n", program, thread.c_str(),
                         double(woke) / seconds, cpuMs * 60.0 / seconds);
    }
    // The process's own count (in 10 ms ticks) also holds the threads that ended
    // during the run.
    std::fprintf(stderr, "%s threads alive at the end: %.1f ms CPU/min; the process: %.0f ms/min\n", program,
                 threadsCpuMs * 60.0 / seconds, (p1.cpuMs - p0.cpuMs) * 60.0 / seconds);
}

// The system calls a running process makes while it lives (every thread, threads
// started later included), counted by the kernel's tracepoint through perf; -1 when
// perf cannot count them here.
class SyscallCount {
public:
    explicit SyscallCount(pid_t pid, const std::string &file) : m_File(file)
    {
#ifdef PEM_PERF
        m_Perf = spawn({PEM_PERF, "stat", "-x", ",", "-e", "raw_syscalls:sys_enter", "-o", file, "-p",
                        std::to_string(pid)},
                       {});
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // attached
#else
        (void)pid;
#endif
    }
    // Stops counting; the count so far.
    long finish()
    {
        if (m_Perf <= 0)
            return -1;
        kill(m_Perf, SIGINT);
        int code = 0;
        if (!waitExit(m_Perf, 5000, &code))
            stop(m_Perf);
        m_Perf = -1;
        std::ifstream out(m_File);
        std::string line;
        while (std::getline(out, line))
            if (line.find("raw_syscalls:sys_enter") != std::string::npos)
                return std::atol(line.c_str());
        return -1;
    }
    ~SyscallCount() { finish(); }

private:
    std::string m_File;
    pid_t m_Perf = -1;
};

} // namespace pembench

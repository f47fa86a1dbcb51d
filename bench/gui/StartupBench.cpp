// Time from process start to the main window shown: the shipped pemdash (and the
// base-linked pemdash-base beside it) against the simulated modem (pem-modemsim,
// standard profile) beside a minimal Qt program that shows one window, in turn on one
// X server (Xvfb). All answer the test hook on a local socket; a window counts as
// shown when the hook lists it among the visible top-level windows ("MainForm" for
// the programs). Each program is quit through the hook after each start and must end
// with exit code 0.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Starts the program with an argument vector; stdinFd (-1: none) becomes its standard
// input, out (when given) its standard output and error.
pid_t spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env, int stdinFd = -1,
            const char *out = nullptr)
{
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> environment;
    for (char **e = environ; *e; ++e)
        environment.emplace_back(*e);
    for (const std::string &e : env)
        environment.push_back(e);
    std::vector<char *> envp;
    for (const std::string &e : environment)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdinFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdinFd, 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (out) {
        posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// One request line to the hook, one answer line back; nothing when no one listens.
std::optional<std::string> hook(const std::string &path, const std::string &line)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    std::optional<std::string> answer;
    if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
        const std::string request = line + "\n";
        if (write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
            std::string text;
            char c = 0;
            while (read(fd, &c, 1) == 1 && c != '\n')
                text += c;
            answer = text;
        }
    }
    close(fd);
    return answer;
}

bool waitExit(pid_t pid, int ms, int *code)
{
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            *code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void stop(pid_t pid)
{
    if (pid <= 0)
        return;
    int code = 0;
    kill(pid, SIGTERM);
    if (!waitExit(pid, 5000, &code)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

// Xvfb and the simulated modem for the whole run.
struct Stage {
    std::string dir;
    std::string display;
    std::string sysroot;
    pid_t xvfb = -1;
    pid_t modem = -1;
    int modemInput = -1;
    bool ok = false;
    std::string error;

    Stage()
    {
        char temp[] = "/tmp/pem-startup-XXXXXX";
        dir = mkdtemp(temp);
        sysroot = dir + "/root";
        for (const char *sub : {"/dev", "/var/run", "/etc/ppp"})
            fs::create_directories(sysroot + sub);
        for (int n = 150; n < 250 && display.empty(); ++n)
            if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) && !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                display = ":" + std::to_string(n);
        xvfb = spawn({PEM_XVFB, display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"}, {}, -1,
                     (dir + "/xvfb.log").c_str());
        const std::string socketFile = "/tmp/.X11-unix/X" + display.substr(1);
        for (int i = 0; i < 200 && !fs::exists(socketFile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        if (!fs::exists(socketFile)) {
            error = "Xvfb did not start";
            return;
        }
        {
            std::ifstream profile(PEM_SOURCE_DIR "/tools/modemsim/profiles/standard.ini");
            std::ofstream out(dir + "/modem.ini");
            out << profile.rdbuf();
        }
        // The simulator reads its commands from a pipe; it ends when told "quit".
        int input[2];
        if (pipe2(input, O_CLOEXEC) != 0) {
            error = "no pipe";
            return;
        }
        const std::string log = dir + "/modemsim.log";
        modem = spawn({PEM_MODEMSIM, "--root", sysroot, "--profile", dir + "/modem.ini"}, {}, input[0], log.c_str());
        close(input[0]);
        modemInput = input[1];
        for (int i = 0; i < 200; ++i) {
            std::ifstream in(log);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (text.find("ready") != std::string::npos) {
                ok = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        error = "pem-modemsim did not start";
    }
    ~Stage()
    {
        if (modemInput >= 0) {
            const char quit[] = "quit\n";
            if (write(modemInput, quit, sizeof quit - 1) < 0) {
            }
            close(modemInput);
        }
        stop(modem);
        stop(xvfb);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

Stage &stage()
{
    static Stage s;
    return s;
}

// Starts the program, waits until the hook lists the window as visible, quits it.
// The start-up time in seconds, or a negative value on failure.
double timeStart(const std::string &program, const std::string &window, int *exitCode)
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
    double minimalTotal = 0, pemdashTotal = 0, baseTotal = 0, minimalWorst = 0, pemdashWorst = 0;
    int runs = 0;
    for (auto _ : state) {
        int minimalCode = -1, pemdashCode = -1, baseCode = -1;
        const double minimal = timeStart(PEM_MINIMAL_WINDOW, "MinimalWindow", &minimalCode);
        const double pemdash = timeStart(PEM_PEMDASH, "MainForm", &pemdashCode);
        // The base forms alone, for what the edition costs.
        const double base = timeStart(PEM_PEMDASH_BASE, "MainForm", &baseCode);
        if (minimal < 0 || pemdash < 0 || base < 0 || pemdashCode != 0 || baseCode != 0) {
            state.SkipWithError("a program did not show its window or did not end with 0");
            return;
        }
        state.SetIterationTime(pemdash);
        minimalTotal += minimal;
        pemdashTotal += pemdash;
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
}

BENCHMARK(BM_StartupSideBySide)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

#pragma once
// What the GUI benchmarks share: programs started with an argument vector, the test
// hook's one-line requests, and a stage of an X server (Xvfb, with a tray host when
// asked) and the simulated modem (pem-modemsim, standard profile) for a whole run.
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
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace pembench {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Starts the program with an argument vector; stdinFd (-1: none) becomes its standard
// input, out (when given) its standard output and error.
inline pid_t spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env, int stdinFd = -1,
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

// Request lines to the hook on one connection, their answer lines back in order;
// none when no one listens (yet).
inline std::vector<std::string> hookLines(const std::string &path, const std::vector<std::string> &lines)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return {};
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    std::vector<std::string> answers;
    std::string request;
    for (const std::string &line : lines)
        request += line + "\n";
    if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
        std::string text;
        char c = 0;
        while (answers.size() < lines.size() && read(fd, &c, 1) == 1) {
            if (c == '\n') {
                answers.push_back(text);
                text.clear();
            } else {
                text += c;
            }
        }
    }
    close(fd);
    return answers;
}

// One request line to the hook, one answer line back; nothing when no one listens.
inline std::optional<std::string> hook(const std::string &path, const std::string &line)
{
    std::vector<std::string> answers = hookLines(path, {line});
    if (answers.empty())
        return std::nullopt;
    return answers.front();
}

inline bool waitExit(pid_t pid, int ms, int *code)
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

inline void stop(pid_t pid)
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

// A folder of a program beside its staged one: the program and its libraries
// hard-linked (copied where that fails), the configuration, the data and the database
// copied (the program writes them), the other folders linked. The program path in it,
// or empty on failure.
inline std::string stageProgramFolder(const std::string &program, const std::string &name)
{
    const fs::path staged = fs::path(program).parent_path();
    const fs::path folder = staged.parent_path() / name;
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    for (const fs::directory_entry &entry : fs::directory_iterator(staged, ec)) {
        const fs::path target = folder / entry.path().filename();
        const std::string leaf = entry.path().filename().string();
        if (leaf == "Log")
            continue;
        if (leaf == "Config" || leaf == "Data" || leaf == "OvDb") {
            fs::copy(entry.path(), target, fs::copy_options::recursive, ec);
        } else if (entry.is_directory()) {
            fs::create_directory_symlink(entry.path(), target, ec);
        } else {
            fs::create_hard_link(entry.path(), target, ec);
            if (ec)
                fs::copy_file(entry.path(), target, ec);
        }
    }
    const fs::path copy = folder / fs::path(program).filename();
    return fs::exists(copy) ? copy.string() : std::string();
}

// Xvfb and the simulated modem for the whole run.
struct Stage {
    std::string dir;
    std::string display;
    std::string sysroot;
    pid_t xvfb = -1;
    pid_t modem = -1;
    pid_t trayHost = -1;
    int modemInput = -1;
    bool ok = false;
    std::string error;

    explicit Stage(bool withTray = false)
    {
        char temp[] = "/tmp/pem-guibench-XXXXXX";
        dir = mkdtemp(temp);
        sysroot = dir + "/root";
        for (const char *sub : {"/dev", "/var/run", "/etc/ppp"})
            fs::create_directories(sysroot + sub);
        // The server picks a free display itself and writes its number to its output
        // (a number picked here could be picked by a benchmark starting beside).
        const std::string xvfbLog = dir + "/xvfb.log";
        xvfb = spawn({PEM_XVFB, "-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"}, {}, -1,
                     xvfbLog.c_str());
        for (int i = 0; i < 200 && display.empty(); ++i) {
            std::ifstream out(xvfbLog);
            for (std::string line; display.empty() && std::getline(out, line);)
                if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
                    display = ":" + line;
            if (display.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        if (display.empty()) {
            error = "Xvfb did not start";
            return;
        }
        const std::string socketFile = "/tmp/.X11-unix/X" + display.substr(1);
        for (int i = 0; i < 200 && !fs::exists(socketFile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        if (!fs::exists(socketFile)) {
            error = "Xvfb did not start";
            return;
        }
        if (withTray) {
            trayHost = spawn({"/usr/bin/trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                              "--height", "24"},
                             {"DISPLAY=" + display}, -1, (dir + "/trayer.log").c_str());
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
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
        stop(trayHost);
        stop(xvfb);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

} // namespace pembench

// pem-pppd-standin: plays pppd where the kernel has no PPP support.
//
// Started like pppd, without arguments. Reads "/etc/ppp/options" (under
// PEM_SYSROOT), writes "/var/run/ppp0.pid", runs the connect command (the real
// chat program with the SDK's chat script) on the modem port, checks that the
// secrets files hold an entry for the authentication the options allow,
// creates a TUN interface "ppp0" with the addresses and writes the link marker
// "/etc/ppp/ppp0.lnk". Packets sent through ppp0 come back in, source and
// destination swapped, so both counters of the link move. On SIGINT, SIGTERM or SIGHUP, or when the modem reports
// NO CARRIER, it removes them again. Exit codes are pppd's.
//
// Environment: PEM_STANDIN_LOCAL_IP, PEM_STANDIN_PEER_IP, PEM_STANDIN_DNS1,
// PEM_STANDIN_DNS2 replace the addresses the "network" assigns;
// PEM_STANDIN_KEEP_MARKER=1 leaves the link marker behind when it ends (as a
// pppd killed before its clean-up does).
#include "Options.h"
#include "PppWords.h"
#include "Secrets.h"
#include "TunLink.h"

#include "pem/PemSysPath.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <sstream>
#include <spawn.h>
#include <string>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// pppd's exit codes.
enum Exit {
    kOk = 0,
    kFatal = 1,
    kOptionError = 2,
    kUserRequest = 5,
    kOpenFailed = 7,
    kConnectFailed = 8,
    kHangup = 16,
    kAuthFailed = 19,
};

void say(const std::string& text)
{
    std::fprintf(stderr, "pppd-standin[%d]: %s\n", static_cast<int>(getpid()), text.c_str());
}

std::string env(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

std::optional<std::string> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A file that exists while the object lives.
class FlagFile {
public:
    FlagFile(std::string path, const std::string& text, bool keep = false) : path_(std::move(path)), keep_(keep)
    {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
        std::ofstream(path_, std::ios::trunc) << text;
    }
    ~FlagFile()
    {
        if (!keep_)
            unlink(path_.c_str());
    }
    FlagFile(const FlagFile&) = delete;
    FlagFile& operator=(const FlagFile&) = delete;

private:
    std::string path_;
    bool keep_;
};

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// SIGINT, SIGTERM, SIGHUP and SIGCHLD arrive on a descriptor.
int blockSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGCHLD})
        sigaddset(&set, s);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    return signalfd(-1, &set, SFD_CLOEXEC);
}

int nextSignal(int sigfd)
{
    signalfd_siginfo info{};
    return read(sigfd, &info, sizeof info) == sizeof info ? static_cast<int>(info.ssi_signo) : 0;
}

bool setRaw(int fd)
{
    termios t{};
    if (tcgetattr(fd, &t) != 0)
        return false;
    cfmakeraw(&t);
    cfsetspeed(&t, B115200);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

// The connect command as an argument vector; names of pppd's files are
// mapped under PEM_SYSROOT like every other system path.
std::vector<std::string> connectArguments(const std::string& command)
{
    std::vector<std::string> args;
    for (auto& word : standin::splitPppWords(command))
        args.push_back(word.text.rfind("/etc/ppp/", 0) == 0 ? pem::sysPath(word.text) : word.text);
    return args;
}

pid_t spawnOnDevice(const std::vector<std::string>& args, int device)
{
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, device, 0);
    posix_spawn_file_actions_adddup2(&actions, device, 1);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Waits for the connect command; a stop signal ends it. kOk when it succeeded.
int runConnect(const std::string& command, int device, int sigfd)
{
    const auto args = connectArguments(command);
    if (args.empty()) {
        say("no connect command");
        return kConnectFailed;
    }
    const pid_t child = spawnOnDevice(args, device);
    if (child < 0) {
        say("cannot start " + args[0]);
        return kConnectFailed;
    }
    for (;;) {
        const int sig = nextSignal(sigfd);
        if (sig == SIGCHLD) {
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child) {
                const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
                say("connect script ended with " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1));
                return ok ? kOk : kConnectFailed;
            }
        } else if (sig == SIGINT || sig == SIGTERM || sig == SIGHUP) {
            kill(child, SIGTERM);
            waitpid(child, nullptr, 0);
            return kUserRequest;
        }
    }
}

// The name pppd authenticates with, and whether a secrets file that the
// options allow holds an entry for it.
bool authenticationPossible(const standin::Options& o)
{
    if (o.refusePap && o.refuseChap)
        return true; // the simulated network then asks for none
    std::string name = o.user;
    if (name.empty()) {
        char host[256] = {};
        gethostname(host, sizeof host - 1);
        name = host;
    }
    const auto has = [&](const char* file) {
        const auto text = readFile(pem::sysPath(file));
        return text && standin::hasSecretFor(*text, name);
    };
    return (!o.refusePap && has("/etc/ppp/pap-secrets")) || (!o.refuseChap && has("/etc/ppp/chap-secrets"));
}

// Online until a stop signal or the modem's NO CARRIER; the network echoes
// what the system sends through the link.
int stayOnline(int device, int sigfd, standin::TunLink& link)
{
    std::string fromModem;
    for (;;) {
        pollfd fds[3] = {{sigfd, POLLIN, 0}, {device, POLLIN, 0}, {link.fd(), POLLIN, 0}};
        if (poll(fds, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            return kFatal;
        }
        if (fds[0].revents & POLLIN) {
            const int sig = nextSignal(sigfd);
            if (sig == SIGINT || sig == SIGTERM || sig == SIGHUP) {
                say("terminating on signal " + std::to_string(sig));
                return kUserRequest;
            }
        }
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            char buf[256];
            const ssize_t n = read(device, buf, sizeof buf);
            if (n <= 0) {
                say("modem hung up");
                return kHangup;
            }
            fromModem.append(buf, static_cast<std::size_t>(n));
            if (fromModem.find("NO CARRIER") != std::string::npos) {
                say("modem hung up: NO CARRIER");
                return kHangup;
            }
            if (fromModem.size() > 4096)
                fromModem.erase(0, fromModem.size() - 64);
        }
        if (fds[2].revents & POLLIN)
            link.reflectPacket();
    }
}

int run()
{
    const int sigfdRaw = blockSignals();
    if (sigfdRaw < 0) {
        say("signalfd failed");
        return kFatal;
    }
    Fd sigfd(sigfdRaw);

    const auto text = readFile(pem::sysPath("/etc/ppp/options"));
    const auto parsed = standin::parseOptions(text ? *text : std::string());
    if (!parsed.options) {
        say(parsed.error);
        return kOptionError;
    }
    const standin::Options& o = *parsed.options;
    if (o.device.empty() || o.connect.empty() || !o.noDetach) {
        say("the options name no device, no connect command or let pppd detach");
        return kOptionError;
    }

    FlagFile pidFile(pem::sysPath("/var/run/ppp0.pid"), std::to_string(getpid()) + "\n");

    Fd device(open(pem::sysPath(o.device).c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (device.get() < 0 || !setRaw(device.get())) {
        say("cannot open " + o.device + ": " + std::strerror(errno));
        return kOpenFailed;
    }

    if (const int rc = runConnect(o.connect, device.get(), sigfd.get()); rc != kOk) {
        say(rc == kConnectFailed ? "connect script failed" : "stopped while connecting");
        return rc;
    }
    if (!authenticationPossible(o)) {
        say("no secret for the authentication the options allow");
        return kAuthFailed;
    }

    std::string error;
    auto link = standin::TunLink::create("ppp0", env("PEM_STANDIN_LOCAL_IP", "10.64.64.64"),
                                         env("PEM_STANDIN_PEER_IP", "10.64.64.1"), error);
    if (!link) {
        say("cannot create ppp0: " + error);
        return kFatal;
    }
    if (o.usePeerDns) {
        std::ofstream(pem::sysPath("/etc/ppp/resolv.conf"), std::ios::trunc)
            << "nameserver " << env("PEM_STANDIN_DNS1", "10.11.12.13") << "\n"
            << "nameserver " << env("PEM_STANDIN_DNS2", "10.11.12.14") << "\n";
    }
    FlagFile marker(pem::sysPath("/etc/ppp/ppp0.lnk"), "ppp0\n", env("PEM_STANDIN_KEEP_MARKER", "0") == "1");
    say("link up on ppp0");
    return stayOnline(device.get(), sigfd.get(), *link);
}

} // namespace

int main()
{
    return run();
}

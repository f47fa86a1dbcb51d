#include "dataconn/PppdOrphan.h"

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "Public/KV_LOG.h"
#include "dataconn/DialupMonitor.h"
#include "dataconn/DialupProcess.h"
#include "pem/PemSysPath.h"

namespace pem::dataconn {

namespace {

constexpr const char* kPppdPidFile = "/var/run/ppp0.pid";
constexpr auto kExitPoll = std::chrono::milliseconds(20);

pid_t readPid(const std::string& file)
{
    std::ifstream in(file);
    long pid = 0;
    if (!(in >> pid) || pid <= 1 || pid > INT_MAX) return 0;
    return static_cast<pid_t>(pid);
}

// The process's state letter from /proc ("R", "S", "Z"...); 0 when it is gone.
char processState(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // "pid (comm) state ...": the name may hold blanks, so read after the last ')'.
    const auto close = line.rfind(')');
    char state = 0;
    if (close == std::string::npos || std::sscanf(line.c_str() + close + 1, " %c", &state) != 1) return 0;
    return state;
}

// Running, not merely a zombie waiting for whoever adopted it.
bool alive(pid_t pid)
{
    const char state = processState(pid);
    return state != 0 && state != 'Z' && state != 'X';
}

// The running program of the process is the pppd program (a reused process ID
// belongs to something else and is left alone).
bool runsPppd(pid_t pid)
{
    char exe[PATH_MAX] = {};
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    const ssize_t n = ::readlink(link.c_str(), exe, sizeof exe - 1);
    if (n <= 0) return false;
    char* wanted = ::realpath(pppdProgram().c_str(), nullptr);
    const bool same = wanted != nullptr && std::string(exe, static_cast<size_t>(n)) == wanted;
    std::free(wanted);
    return same;
}

bool waitGone(pid_t pid, std::chrono::milliseconds grace)
{
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (alive(pid)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kExitPoll);
    }
    return true;
}

} // namespace

void notePppdStarted(pid_t pid)
{
    const std::string file = sysPath(kOwnPppdNoteFile);
    const std::string temporary = file + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << pid << '\n';
        if (!out) return;
    }
    std::rename(temporary.c_str(), file.c_str());
}

void notePppdEnded() { ::unlink(sysPath(kOwnPppdNoteFile).c_str()); }

bool endOrphanPppd(std::chrono::milliseconds grace)
{
    const std::string note = sysPath(kOwnPppdNoteFile);
    const pid_t pid = readPid(note);
    if (pid == 0) return false;
    bool ended = false;
    if (alive(pid) && runsPppd(pid)) {
        KV_Log_format(KVLOG_FILE_DATACARD, KVLOG_LEVEL_WARNING, "ending pppd %ld left by an earlier process",
                      static_cast<long>(pid));
        ::kill(pid, SIGTERM);
        if (!waitGone(pid, grace)) {
            ::kill(pid, SIGKILL);
            waitGone(pid, grace);
        }
        ended = true;
    }
    if (!alive(pid)) {
        // What a pppd that could not clean up after itself leaves behind.
        if (readPid(sysPath(kPppdPidFile)) == pid) ::unlink(sysPath(kPppdPidFile).c_str());
        ::unlink(sysPath(kLinkMarkerFile).c_str());
        notePppdEnded();
    }
    return ended;
}

} // namespace pem::dataconn

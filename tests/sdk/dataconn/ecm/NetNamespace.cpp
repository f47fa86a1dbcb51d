// Network namespace, `ip` and raw frames for the network tests.
#include "NetNamespace.h"

#include <fcntl.h>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <sched.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <regex>

// Gives the network tests a namespace of their own and the tools to fill and observe it.
// ownNetworkNamespace() has to come first, because child processes inherit the namespace of the
// thread that starts them; only then do the `ip` calls act on the private network. ip() and
// linkStats() both go through run(), which passes this environment on to the child, while
// sendFrames() talks to a packet socket directly.
extern char** environ;

namespace pemtest::net {

const std::string& ownNetworkNamespace()
{
    // The static initialiser runs once, so unshare is called a single time however many tests ask,
    // and a failure text is kept for all later callers.
    static const std::string why = [] {
        if (::unshare(CLONE_NEWNET) != 0)
            return std::string("no network namespace of its own (unshare(CLONE_NEWNET): ") + std::strerror(errno) +
                   "); the network tests need root or CAP_SYS_ADMIN";
        return std::string();
    }();
    return why;
}

int run(const std::vector<std::string>& argv, std::string* out)
{
    int pipeFds[2] = {-1, -1};
    // O_CLOEXEC closes both pipe ends in the child at exec. The copy that adddup2 puts on standard
    // output does not carry the flag and stays open.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // exec expects a null-terminated array. The pointers borrow from argv, which outlives the
    // spawn.
    args.push_back(nullptr);
    pid_t pid = -1;
    // Returns the error number instead of setting errno, and looks the program up in PATH.
    const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // The parent's write end must be closed by now, or the read loop would never see end of file.
    std::string captured;
    char buf[4096];
    // Output is drained before waitpid: a child that writes more than the pipe holds would
    // otherwise block and never exit.
    for (ssize_t n; rc == 0 && (n = ::read(pipeFds[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        captured.append(buf, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    if (rc != 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (out) *out = captured;
    // A child ended by a signal has no exit status and also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ip(const std::vector<std::string>& args)
{
    std::vector<std::string> argv{"ip"};
    argv.insert(argv.end(), args.begin(), args.end());
    return run(argv) == 0;
}

std::optional<LinkStats> linkStats(const std::string& name)
{
    std::string json;
    if (run({"ip", "-s", "-j", "link", "show", "dev", name}, &json) != 0) return std::nullopt;
    // Bytes and packets must be adjacent and in this order: "rx":{"bytes":880,"packets":10 yields
    // 880 and 10.
    const std::regex rx(R"re("rx":\{"bytes":(\d+),"packets":(\d+))re"), tx(R"re("tx":\{"bytes":(\d+),"packets":(\d+))re");
    std::smatch r, t;
    if (!std::regex_search(json, r, rx) || !std::regex_search(json, t, tx)) return std::nullopt;
    return LinkStats{std::stoull(r[1]), std::stoull(r[2]), std::stoull(t[1]), std::stoull(t[2])};
}

bool writeSysctl(const std::string& path, const std::string& value)
{
    std::ofstream f(path);
    f << value;
    return static_cast<bool>(f);
}

bool sendFrames(const std::string& interfaceName, const unsigned char* destinationMac, int count, int size)
{
    const int fd = ::socket(AF_PACKET, SOCK_RAW | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_ll to{};
    to.sll_family = AF_PACKET;
    to.sll_ifindex = static_cast<int>(::if_nametoindex(interfaceName.c_str()));
    to.sll_halen = ETH_ALEN;
    std::memcpy(to.sll_addr, destinationMac, ETH_ALEN);
    // Bytes 0 to 5 become the destination, 6 to 11 keep the 0x5a filler as source address, and 12
    // and 13 hold the EtherType, so size must be at least 14.
    std::vector<unsigned char> frame(static_cast<std::size_t>(size), 0x5a);
    std::memcpy(frame.data(), destinationMac, ETH_ALEN);
    frame[12] = 0x88; // local experimental EtherType
    frame[13] = 0xb5;
    // if_nametoindex gives 0 for an unknown name; then nothing is sent and the result is false.
    bool ok = to.sll_ifindex != 0;
    for (int i = 0; ok && i < count; ++i)
        ok = ::sendto(fd, frame.data(), frame.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) == size;
    ::close(fd);
    return ok;
}

} // namespace pemtest::net

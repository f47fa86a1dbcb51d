#pragma once
// Peers of the WAP stack's tests and benchmark, all on 127.0.0.1: a raw
// listener that records requests and answers with scripted bytes, Python's
// http.server as the origin (origin.py) and tinyproxy as the WAP proxy, each
// started with its own port and configuration.
#include "Program.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace waptest {

inline int listenLoopback(int port = 0)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

inline int portOf(int fd)
{
    sockaddr_in a{};
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    return ntohs(a.sin_port);
}

// A port nothing listens on right now (for programs that cannot report theirs).
inline int freePort()
{
    int fd = listenLoopback();
    int port = portOf(fd);
    ::close(fd);
    return port;
}

inline bool canConnect(int port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

inline void sendAll(int fd, const std::string& bytes)
{
    size_t at = 0;
    while (at < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        at += static_cast<size_t>(n);
    }
}

// Reads one request: the head and as many body bytes as Content-Length says.
inline std::string readRequest(int fd)
{
    std::string in;
    char buf[4096];
    size_t want = std::string::npos;
    for (;;) {
        if (want == std::string::npos) {
            if (auto end = in.find("\r\n\r\n"); end != std::string::npos) {
                size_t length = 0;
                if (auto cl = in.find("Content-Length: "); cl != std::string::npos && cl < end)
                    length = std::stoul(in.substr(cl + 16));
                want = end + 4 + length;
            }
        }
        if (want != std::string::npos && in.size() >= want)
            return in;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0)
            return in;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            return in;
        in.append(buf, static_cast<size_t>(n));
    }
}

// Accepts connections one after the other; each request is recorded and
// handed with its connection to the script, which answers (or not).
class RawServer {
public:
    using Script = std::function<void(int fd, const std::string& request, int index)>;

    // A script that needs the port is given it before start().
    explicit RawServer(Script script, bool startNow = true) : script_(std::move(script)), fd_(listenLoopback())
    {
        port_ = portOf(fd_);
        if (startNow)
            start();
    }
    void start() { thread_ = std::thread([this] { serve(); }); }
    ~RawServer()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }
    std::vector<std::string> requests()
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void serve()
    {
        for (int index = 0; !stop_;) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0)
                continue;
            std::string request = readRequest(c);
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(request);
            }
            script_(c, request, index++);
            ::close(c);
        }
    }

    Script script_;
    int fd_;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// Python's http.server with the paths of origin.py.
class Origin {
public:
    Origin() : program_("/usr/bin/python3", {PEM_WAP_ORIGIN_SCRIPT}) { port_ = std::atoi(program_.line().c_str()); }
    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    simtest::Program program_;
    int port_ = 0;
};

#ifdef PEM_WAP_HOSTILE_SCRIPT
// hostile.py: answers that never end, trickle, lie about their length or are
// not HTTP; every request line it gets is kept in the record file.
class Hostile {
public:
    explicit Hostile(const std::string& folder)
        : record_(folder + "/hostile-requests"), program_("/usr/bin/python3", {PEM_WAP_HOSTILE_SCRIPT, record_})
    {
        port_ = std::atoi(program_.line().c_str());
    }
    int port() const { return port_; }
    std::string url(const std::string& kind) const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + "/hostile/" + kind;
    }
    // The request lines received so far.
    std::vector<std::string> requests() const
    {
        std::vector<std::string> lines;
        std::ifstream in(record_);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

private:
    std::string record_;
    simtest::Program program_;
    int port_ = 0;
};
#endif

// tinyproxy in the foreground with a configuration of its own in folder.
class Proxy {
public:
    // extraConfig: further configuration lines (each ending in a newline).
    explicit Proxy(const std::string& folder, const std::string& extraConfig = "")
    {
        for (int attempt = 0; attempt < 5 && !up_; ++attempt) {
            port_ = freePort();
            const std::string conf = folder + "/tinyproxy.conf";
            std::ofstream(conf) << "Port " << port_ << "\nListen 127.0.0.1\nTimeout 60\nMaxClients 50\n"
                                << "Allow 127.0.0.1\nLogLevel Error\nDisableViaHeader Yes\n" << extraConfig;
            program_ = std::make_unique<simtest::Program>("/usr/bin/tinyproxy", std::vector<std::string>{"-d", "-c", conf});
            for (int i = 0; i < 100 && !up_; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                up_ = canConnect(port_);
            }
        }
    }
    bool up() const { return up_; }
    int port() const { return port_; }

private:
    std::unique_ptr<simtest::Program> program_;
    int port_ = 0;
    bool up_ = false;
};

} // namespace waptest

namespace waptest {

// What a reader got from a request polled to its end.
struct Fetched {
    int result = 0;         // the last read: 0 the end, -1 failure
    std::string body;
    int polls = 0;
};

// Polls read(buffer, size) until it gives 0 or -1 (or maxPolls pass).
template <typename Read>
Fetched drain(Read read, int chunk = 4096, int maxPolls = 200000)
{
    Fetched f;
    std::vector<char> buf(static_cast<size_t>(chunk));
    for (; f.polls < maxPolls; ++f.polls) {
        int n = read(buf.data(), chunk);
        if (n > 0)
            f.body.append(buf.data(), static_cast<size_t>(n));
        else if (n == 0 || n == -1) {
            f.result = n;
            return f;
        }
    }
    f.result = -2;
    return f;
}

} // namespace waptest

// The server's socket table against the process's descriptor limit, in
// this process over loopback: the cap under what the limit leaves, the
// longest idle closed for a newcomer at the cap, and accepting paused (not
// spinning) while no descriptor is left; and the client's caller reading its
// own answer in its turn.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "FreePort.h"
#include "TaskManagerTools/CSocketManager.h"
#include "TaskManagerTools/ServerWorkers.h"
#include "TaskManagerTools/TaskPackage.h"

namespace {

using namespace pem::mc;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::vector<u8> packet(u16 id)
{
    std::vector<u8> p(kPacketSize, 0);
    TaskPack_InitReqTask(p.data(), id);
    p.resize(TaskPack_GetTaskHead(p.data()).length);
    return p;
}

double threadCpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// A client socket; made first, connected when asked.
struct Peer {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ~Peer() { ::close(fd); }
    bool connect(int port) const
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    void send(const std::vector<u8>& bytes) const { (void)!::write(fd, bytes.data(), bytes.size()); }
    // Sends the packet and reads back as many bytes within the bound.
    bool roundTrip(const std::vector<u8>& bytes, std::chrono::milliseconds bound) const
    {
        send(bytes);
        const auto end = Clock::now() + bound;
        std::vector<u8> back(bytes.size());
        for (std::size_t got = 0; got < back.size();) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            pollfd p{fd, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) != 1) return false;
            const ssize_t n = ::read(fd, back.data() + got, back.size() - got);
            if (n <= 0) return false;
            got += static_cast<std::size_t>(n);
        }
        return back == bytes;
    }
    // The server closed this connection within the bound.
    bool closedWithin(std::chrono::milliseconds bound) const
    {
        pollfd p{fd, POLLIN, 0};
        u8 b[64];
        return ::poll(&p, 1, static_cast<int>(bound.count())) == 1 && ::read(fd, b, sizeof b) <= 0;
    }
};

double cpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// A server on a port of its own, with the soft descriptor limit lowered for
// the test, watched by two threads as the server's workers watch it.
class SocketServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::getrlimit(RLIMIT_NOFILE, &saved);
        rlimit low = saved;
        low.rlim_cur = 256;
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
        port = pemtest::mc::freePort();
        ASSERT_TRUE(server.open(
            static_cast<u16>(port),
            [&](u32 conn, const u8*, std::size_t) {
                std::lock_guard l(lock);
                served.insert(conn);
            },
            {}, ServerLimits{}));
        for (auto& t : watchers)
            t = std::thread([&] {
                while (!stopping) server.watch();
            });
    }
    void TearDown() override
    {
        stopping = true;
        server.interrupt();
        for (auto& t : watchers) t.join();
        server.close();
        ::setrlimit(RLIMIT_NOFILE, &saved);
    }
    std::size_t servedCount()
    {
        std::lock_guard l(lock);
        return served.size();
    }
    // Waits until n packets were served, within the bound.
    bool servedWithin(std::size_t n, std::chrono::milliseconds bound)
    {
        const auto end = Clock::now() + bound;
        while (servedCount() < n && Clock::now() < end) std::this_thread::sleep_for(1ms);
        return servedCount() >= n;
    }

    rlimit saved{};
    int port = 0;
    SocketServer server;
    std::mutex lock;
    std::set<u32> served;
    std::atomic<bool> stopping{false};
    std::thread watchers[2];
};

TEST(SocketServerCap, StaysUnderWhatTheLimitLeaves)
{
    const struct {
        std::size_t limit, open, cap;
    } cases[] = {
        {1024, 20, 1024 - 20 - SocketServer::kReservedFds},
        {20000, 20, SocketServer::kMaxClients},
        {1024 + SocketServer::kReservedFds + 1, 0, SocketServer::kMaxClients},
        {50, 20, 1}, // no room at all: one client still
        {SIZE_MAX, 10, SocketServer::kMaxClients},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SocketServer::clientCapFor(c.limit, c.open), c.cap) << c.limit << " " << c.open;
}

// Regression: the cap sat above the descriptors left, so the table never
// filled and the longest idle connection was never closed for a newcomer.
TEST_F(SocketServerTest, AtTheCapTheLongestIdleMakesRoomForANewcomer)
{
    const std::size_t cap = server.clientCap();
    ASSERT_LT(cap, 256u - SocketServer::kReservedFds);
    ::setrlimit(RLIMIT_NOFILE, &saved); // room for the peers' ends in this process
    std::vector<std::unique_ptr<Peer>> peers;
    for (std::size_t i = 0; i < cap; ++i) {
        peers.push_back(std::make_unique<Peer>());
        ASSERT_TRUE(peers.back()->connect(port));
        peers.back()->send(packet(0x17));
        ASSERT_TRUE(servedWithin(i + 1, 2s)) << i;
    }
    EXPECT_EQ(server.clientCount(), cap);
    Peer newcomer;
    ASSERT_TRUE(newcomer.connect(port));
    newcomer.send(packet(0x17));
    EXPECT_TRUE(servedWithin(cap + 1, 1s));
    EXPECT_TRUE(peers.front()->closedWithin(1s)) << "the longest idle goes";
    EXPECT_FALSE(peers.back()->closedWithin(50ms));
    EXPECT_EQ(server.clientCount(), cap);
}

// A connection stays watched between its packets without being armed again
// for each: every packet of a burst that waits whole before the server looks
// is read, also past one event's share of reads, as is the packet after it.
TEST(SocketServerReads, EveryPacketOfABurstAndOfTheNextWriteIsRead)
{
    const int port = pemtest::mc::freePort();
    std::mutex lock;
    std::size_t packets = 0;
    SocketServer server;
    ASSERT_TRUE(server.open(
        static_cast<u16>(port),
        [&](u32, const u8*, std::size_t) {
            std::lock_guard l(lock);
            ++packets;
        },
        {}, ServerLimits{}));
    const std::vector<u8> one = packet(0x17);
    std::vector<u8> burst;
    const std::size_t count = 80 * 1024 / one.size(); // more than 64 reads of a packet's size
    for (std::size_t i = 0; i < count; ++i) burst.insert(burst.end(), one.begin(), one.end());
    Peer peer;
    ASSERT_TRUE(peer.connect(port));
    ASSERT_EQ(::send(peer.fd, burst.data(), burst.size(), MSG_NOSIGNAL), static_cast<ssize_t>(burst.size()));
    std::this_thread::sleep_for(100ms); // all of it waits before the connection is watched
    std::atomic<bool> stopping{false};
    std::thread watcher([&] {
        while (!stopping) server.watch();
    });
    const auto packetsWithin = [&](std::size_t n, std::chrono::milliseconds bound) {
        const auto end = Clock::now() + bound;
        for (;; std::this_thread::sleep_for(1ms)) {
            std::lock_guard l(lock);
            if (packets >= n || Clock::now() >= end) return packets;
        }
    };
    EXPECT_EQ(packetsWithin(count, 5s), count);
    peer.send(one);
    EXPECT_EQ(packetsWithin(count + 1, 2s), count + 1);
    stopping = true;
    server.interrupt();
    watcher.join();
    server.close();
}

// Regression: with no descriptor left the listener was watched again at once
// and both watching threads spun until one freed.
TEST_F(SocketServerTest, AcceptingPausesWhileNoDescriptorIsLeftAndResumesWhenOneFrees)
{
    Peer late;
    std::vector<int> filler;
    for (int fd; (fd = ::dup(late.fd)) >= 0;) filler.push_back(fd);
    ASSERT_EQ(errno, EMFILE);
    ASSERT_TRUE(late.connect(port)); // waits in the listener's backlog
    late.send(packet(0x17));
    std::this_thread::sleep_for(200ms);
    const double before = cpuSeconds();
    std::this_thread::sleep_for(2s);
    EXPECT_LT(cpuSeconds() - before, 0.1) << "under 5 % of a core over 2 s";
    EXPECT_EQ(servedCount(), 0u);

    for (int fd : filler) ::close(fd);
    EXPECT_TRUE(servedWithin(1, 1s));
}

// The server's workers answering each request on its own connection, as
// the server does: the thread that answers reads that connection on for a
// moment, holding it out of the watch.
class ServerWorkersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        port = pemtest::mc::freePort();
        ASSERT_TRUE(sockets.open(
            static_cast<u16>(port),
            [&](u32 conn, const u8* p, std::size_t length) {
                Packet request(p, p + length);
                std::memcpy(request.data(), &conn, sizeof conn);
                workers.push(std::move(request), false);
            },
            {}, ServerLimits{}));
        ASSERT_TRUE(workers.start(sockets, [&](const Packet& request) {
            Packet answer = request;
            std::memset(answer.data(), 0, sizeof(u32));
            sockets.send(TaskPack_GetTaskHead(request.data()).sock, answer.data(), answer.size());
        }));
    }
    void TearDown() override { workers.stop(); }

    int port = 0;
    SocketServer sockets;
    ServerWorkers workers;
};

// Regression guard for the held connection: a run of requests, a second
// connection between two of them, and a request after a rest are all
// answered (a connection left out of the watch would never be read again),
// and at rest no thread looks on without sleeping.
TEST_F(ServerWorkersTest, RequestsInRunsAcrossConnectionsAndAfterARestAreAnsweredAndTheRestCostsNoCpu)
{
    Peer first, second;
    ASSERT_TRUE(first.connect(port));
    ASSERT_TRUE(second.connect(port));
    const std::vector<u8> request = packet(0x17);
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(first.roundTrip(request, 2s)) << "request " << i;
    ASSERT_TRUE(second.roundTrip(request, 2s));
    ASSERT_TRUE(first.roundTrip(request, 2s));
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(first.roundTrip(request, 2s));
        ASSERT_TRUE(second.roundTrip(request, 2s));
    }

    const double cpu0 = cpuSeconds();
    std::this_thread::sleep_for(300ms);
    EXPECT_LT(cpuSeconds() - cpu0, 0.03) << "a thread spun at rest";

    // Each after the rest; the second while the first connection's answer
    // thread may still hold it.
    EXPECT_TRUE(second.roundTrip(request, 2s));
    EXPECT_TRUE(first.roundTrip(request, 2s));
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(first.roundTrip(request, 2s));
}

// Stopping finds the answering thread still reading its connection on.
TEST_F(ServerWorkersTest, StoppingRightAfterAnAnswerEndsAtOnce)
{
    for (int round = 0; round < 5; ++round) {
        if (round > 0) SetUp(); // a fresh server on a port of its own
        Peer peer;
        ASSERT_TRUE(peer.connect(port));
        ASSERT_TRUE(peer.roundTrip(packet(0x17), 2s));
        const auto begun = Clock::now();
        workers.stop();
        EXPECT_LT(Clock::now() - begun, 500ms);
        EXPECT_TRUE(peer.closedWithin(1s));
    }
}

// A server that answers only when told, and a client of it in this process.
class SocketClientTurnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        port = pemtest::mc::freePort();
        ASSERT_TRUE(server.open(
            static_cast<u16>(port),
            [&](u32 conn, const u8* p, std::size_t length) {
                std::lock_guard l(lock);
                requests.emplace_back(conn, std::vector<u8>(p, p + length));
            },
            {}, ServerLimits{}));
        watcher = std::thread([&] {
            while (!stopping) server.watch();
        });
        ASSERT_TRUE(client.start(
            static_cast<u16>(port),
            [&](const u8* p, std::size_t) {
                std::lock_guard l(lock);
                handed.push_back(TaskPack_GetTaskHead(p).id);
            },
            [] {}));
    }
    void TearDown() override
    {
        client.stop();
        stopping = true;
        server.interrupt();
        watcher.join();
        server.close();
    }
    // The request the server got, within a bound; its connection, 0 none.
    u32 requestWithin(std::chrono::milliseconds bound)
    {
        const auto end = Clock::now() + bound;
        for (;; std::this_thread::sleep_for(1ms)) {
            std::lock_guard l(lock);
            if (!requests.empty()) return requests.back().first;
            if (Clock::now() >= end) return 0;
        }
    }
    std::vector<u16> handedOn()
    {
        std::lock_guard l(lock);
        return handed;
    }
    // One turn: sends a request, then reads until a packet of `id` came or
    // the deadline.
    SocketClient::Read turn(u16 id, std::chrono::milliseconds deadline)
    {
        const std::vector<u8> request = packet(0x17);
        return client.readUntil(
            [&] {
                const auto h = handedOn();
                return std::find(h.begin(), h.end(), id) != h.end();
            },
            Clock::now() + deadline, [&] { return client.send(request.data(), request.size()); });
    }

    int port = 0;
    SocketServer server;
    SocketClient client;
    std::mutex lock;
    std::vector<std::pair<u32, std::vector<u8>>> requests;
    std::vector<u16> handed;
    std::atomic<bool> stopping{false};
    std::thread watcher;
};

TEST_F(SocketClientTurnTest, AnUnansweredTurnEndsAtItsDeadlineAndTheNextTakesItsAnswer)
{
    const auto begun = Clock::now();
    const double cpu0 = threadCpuSeconds();
    EXPECT_EQ(turn(0x21, 150ms), SocketClient::Read::TimedOut);
    const auto waited = Clock::now() - begun;
    EXPECT_GE(waited, 150ms);
    EXPECT_LT(waited, 2s);
    // It looks for its answer without sleeping only for a moment.
    EXPECT_LT(threadCpuSeconds() - cpu0, 0.03) << "the caller spun while its answer was late";
    const u32 conn = requestWithin(1s);
    ASSERT_NE(conn, 0u);

    // The answer comes with an event behind it, in one write: both are
    // handed on, whatever the deadline of the turn.
    std::vector<u8> both = packet(0x21);
    const std::vector<u8> event = packet(0x22);
    both.insert(both.end(), event.begin(), event.end());
    std::thread answer([&] {
        std::this_thread::sleep_for(50ms);
        server.send(conn, both.data(), both.size());
    });
    EXPECT_EQ(turn(0x21, 10s), SocketClient::Read::Done);
    answer.join();
    const auto end = Clock::now() + 2s;
    while (handedOn().size() < 2 && Clock::now() < end) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(handedOn(), (std::vector<u16>{0x21, 0x22}));
}

TEST_F(SocketClientTurnTest, StoppingEndsATurnWaitingForItsAnswerAtOnce)
{
    auto waiting = std::async(std::launch::async, [&] { return turn(0x21, 20s); });
    ASSERT_NE(requestWithin(2s), 0u);
    const auto stopped = Clock::now();
    client.stop(); // returns once the caller has let go of the socket
    EXPECT_EQ(waiting.get(), SocketClient::Read::Ended);
    EXPECT_LT(Clock::now() - stopped, 5s) << "the turn waited on after stop()";
}

} // namespace

// The multi-client server and client in separate processes through the real
// PemVousb.so: one server (pem-mcserver) on the simulated modem, several
// client processes (mc-client) sharing it over loopback TCP. Each test has a
// port of its own.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <poll.h>
#include <sys/resource.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "Child.h"
#include "FreePort.h"
#include "TaskManagerTools/CSocketManager.h"
#include "TaskManagerTools/TaskPackage.h"
#include "TempRoot.h"
#include "modemsim/CallState.h"
#include "modemsim/Simulator.h"
#include "modemsim/State.h"

namespace {

using pemtest::mc::Child;
using pemtest::mc::freePort;
using namespace std::chrono_literals;

const std::string kLibrary = std::string(PEM_BUILD_LIB_DIR) + "/PemVousb.so";
// A 23-octet SMS-SUBMIT with an empty service-centre part.
const std::string kSubmit = "0011000B916407281553F80000AA0AE8329BFD4697D9EC37";
const std::string kDeliver = "07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37";

class MultiClientSimTest : public pemtest::TempRootTest {
protected:
    void SetUp() override
    {
        port = freePort();
        setenv("PEM_MULTICLIENT_PORT", std::to_string(port).c_str(), 1);
        sim = std::make_unique<modemsim::Simulator>(root.path());
        sim->start();
        sim->withState([&](modemsim::ModemState& s) { imei = s.identity.imei; });
    }
    void TearDown() override
    {
        // Every process still running ends cleanly (a sanitizer report would
        // end it with another status).
        for (auto& c : clients) {
            if (!c->alive()) continue;
            c->closeInput();
            EXPECT_EQ(c->wait(), 0);
        }
        clients.clear();
        if (server && server->alive()) {
            server->closeInput();
            EXPECT_EQ(server->wait(), 0);
        }
        server.reset();
        unsetenv("PEM_MULTICLIENT_PORT");
        unsetenv("PEM_MULTICLIENT_SECOND_MS");
    }

    bool startServer()
    {
        server = std::make_unique<Child>(std::vector<std::string>{PEM_MCSERVER, "--library", kLibrary});
        const std::string first = server->line("", 20s);
        return first == "ready";
    }
    Child& client(const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> argv{PEM_MCCLIENT};
        argv.insert(argv.end(), extra.begin(), extra.end());
        argv.push_back(kLibrary);
        clients.push_back(std::make_unique<Child>(argv));
        EXPECT_EQ(clients.back()->line("ready"), "ready");
        return *clients.back();
    }
    // A client attached to the running server, with the device open when asked.
    Child& attached(bool openDevice = false)
    {
        Child& c = client();
        EXPECT_EQ(c.ask("attach"), "attach 2"); // the server attached the SDK at start
        if (openDevice) {
            EXPECT_EQ(c.ask("open " + root.file("dev/atttyUSB0")), "open 0");
            EXPECT_EQ(c.ask("start"), "start 0");
        }
        return c;
    }

    int port = 0;
    std::string imei;
    std::unique_ptr<modemsim::Simulator> sim;
    std::unique_ptr<Child> server;
    std::vector<std::unique_ptr<Child>> clients;
};

TEST_F(MultiClientSimTest, FourClientsShareOneModemAndAllHearItsEvents)
{
    ASSERT_TRUE(startServer());
    Child& a = attached(true);
    Child& b = attached();
    Child& c = attached();
    Child& d = attached();
    for (Child* x : {&a, &b, &c, &d}) {
        EXPECT_EQ(x->ask("callbacks"), "callbacks 0");
        EXPECT_EQ(x->ask("imei"), "imei 0 " + imei);
    }
    // Text outputs: the whole text or nothing.
    EXPECT_EQ(b.ask("imei 10"), "imei 1 " + std::string(63, '#'));

    ASSERT_EQ(a.ask("initsms"), "initsms 0");
    EXPECT_EQ(c.ask("sendsms " + kSubmit + " 23"), "sendsms 0");
    EXPECT_EQ(sim->commands().back(), "AT+CMGS=23");

    ASSERT_EQ(b.ask("initvoice"), "initvoice 0");
    modemsim::calls::incoming(*sim, "+4930123");
    std::vector<std::string> notice;
    sim->withState([&](modemsim::ModemState& s) { notice = s.sms.receive(kDeliver); });
    ASSERT_FALSE(notice.empty());
    sim->injectUnsolicited(notice[0]);
    for (Child* x : {&a, &b, &c, &d}) {
        EXPECT_EQ(x->line("ind callstate 2"), "ind callstate 2");
        EXPECT_EQ(x->line("ind sms"), "ind sms 0 0 1");
    }
    EXPECT_EQ(b.ask("hangup"), "hangup 0");
}

TEST_F(MultiClientSimTest, CloseDeviceAndDetachWaitUntilTheOtherClientsLeave)
{
    ASSERT_TRUE(startServer());
    Child& a = attached(true);
    Child& b = attached();
    EXPECT_EQ(b.ask("close"), "close 814");
    EXPECT_EQ(a.ask("close"), "close 814");
    EXPECT_EQ(a.ask("imei"), "imei 0 " + imei); // still open
    // Detach is refused too, yet ends this client's side.
    EXPECT_EQ(b.ask("detach"), "detach 814");
    EXPECT_EQ(b.ask("imei"), "imei 804 " + std::string(63, '#'));
    b.closeInput();
    EXPECT_EQ(b.wait(), 0);
    for (int i = 0; i < 100 && a.ask("close") != "close 0"; ++i) std::this_thread::sleep_for(20ms);
    EXPECT_EQ(a.ask("imei"), "imei 7 " + std::string(63, '#'));
}

TEST_F(MultiClientSimTest, VoiceBelongsToOneClientUntilItIsKilled)
{
    ASSERT_TRUE(startServer());
    Child& a = attached(true);
    Child& b = attached();
    ASSERT_EQ(a.ask("initvoice"), "initvoice 0");
    EXPECT_EQ(b.ask("callstate"), "callstate 814 -1");
    EXPECT_EQ(b.ask("initvoice"), "initvoice 814");
    EXPECT_EQ(a.ask("callstate"), "callstate 0 0");
    a.killHard();
    std::string answer;
    for (int i = 0; i < 100 && (answer = b.ask("callstate")) == "callstate 814 -1"; ++i) std::this_thread::sleep_for(20ms);
    EXPECT_EQ(answer, "callstate 0 0");
}

TEST_F(MultiClientSimTest, AnAnswerPastItsCallersTimeOutIsDroppedAndTheNextCallGetsItsOwn)
{
    setenv("PEM_MULTICLIENT_SECOND_MS", "400", 1); // a 5-second wait is 2 s
    ASSERT_TRUE(startServer());
    Child& a = attached(true);
    sim->setDelay("+CGSN", 3000ms);
    EXPECT_EQ(a.ask("imei"), "imei 1 " + std::string(63, '#'));
    sim->clearFaults();
    // Served after the late IMEI answer, which must not be taken for this one.
    EXPECT_EQ(a.ask("callstate"), "callstate 33 0");
    EXPECT_EQ(a.ask("imei"), "imei 0 " + imei);
}

TEST_F(MultiClientSimTest, AKVMCallInsideACallbackIsAnswered)
{
    ASSERT_TRUE(startServer());
    Child& a = attached(true);
    ASSERT_EQ(a.ask("nested"), "nested 0");
    ASSERT_EQ(a.ask("initvoice"), "initvoice 0");
    modemsim::calls::incoming(*sim, "+4930123");
    EXPECT_EQ(a.line("ind nested 2", 10s), "ind nested 2 0 2");
}

TEST_F(MultiClientSimTest, WaitingCallsEndAtOnceWhenTheServerGoesAway)
{
    ASSERT_TRUE(startServer());
    Child& a = attached(true);
    ASSERT_EQ(a.ask("initsms"), "initsms 0");
    sim->setNoAnswer("+CMGS");
    a.send("sendsms " + kSubmit + " 23");
    ASSERT_TRUE(sim->waitForReceived(sim->ports().front(), "AT+CMGS"));
    server->killHard();
    EXPECT_EQ(a.line("sendsms ", 5s), "sendsms 1");
    EXPECT_EQ(a.ask("imei"), "imei 1 " + std::string(63, '#'));
}

TEST_F(MultiClientSimTest, PeersOfAnotherUserAreRefused)
{
    ASSERT_TRUE(startServer());
    Child& stranger = client({"--uid", "65534"});
    const std::string answer = stranger.ask("attach");
    EXPECT_NE(answer, "attach 2");
    EXPECT_NE(answer, "attach 0");
    EXPECT_EQ(attached().ask("imei"), "imei 7 " + std::string(63, '#')); // the owner is still served
}

TEST_F(MultiClientSimTest, TextsThatFillTheirServerBufferAreRefused)
{
    ASSERT_TRUE(startServer());
    Child& a = attached();
    EXPECT_EQ(a.ask("open " + std::string(255, 'x')), "open 13"); // no room for the terminator
    EXPECT_EQ(a.ask("open " + std::string(254, 'x')), "open 5");  // reaches the service: no such port
}

// A raw connection to the server, for packets no client API would build.
class RawPeer {
public:
    explicit RawPeer(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~RawPeer() { close(fd_); }
    bool connected() const { return connected_; }
    void send(const std::vector<uint8_t>& bytes) const { (void)!write(fd_, bytes.data(), bytes.size()); }
    // What one read brings within the bound: -1 nothing came, 0 closed.
    ssize_t readWithin(std::chrono::milliseconds bound, uint8_t* buffer, std::size_t size) const
    {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(bound.count())) <= 0) return -1;
        return read(fd_, buffer, size);
    }

private:
    int fd_;
    bool connected_ = false;
};

std::vector<uint8_t> rawRequest(uint16_t id)
{
    std::vector<uint8_t> p(pem::mc::kPacketSize, 0);
    pem::mc::TaskPack_InitReqTask(p.data(), id);
    p.resize(pem::mc::TaskPack_GetTaskHead(p.data()).length);
    return p;
}

TEST_F(MultiClientSimTest, RawPacketsAreFramedByTheirLengthAndBrokenOnesCloseTheConnection)
{
    ASSERT_TRUE(startServer());
    attached(true);
    uint8_t buffer[2048];

    // Two requests in one write, then one over two writes: three answers.
    RawPeer peer(port);
    ASSERT_TRUE(peer.connected());
    std::vector<uint8_t> two = rawRequest(0x17);
    const auto second = rawRequest(0x05);
    two.insert(two.end(), second.begin(), second.end());
    peer.send(two);
    const auto third = rawRequest(0x17);
    peer.send({third.begin(), third.begin() + 5});
    std::this_thread::sleep_for(50ms);
    peer.send({third.begin() + 5, third.end()});
    std::size_t have = 0;
    std::vector<uint16_t> ids;
    while (ids.size() < 3) {
        const ssize_t n = peer.readWithin(5s, buffer + have, sizeof buffer - have);
        ASSERT_GT(n, 0);
        have += static_cast<std::size_t>(n);
        while (have >= 20 && have >= pem::mc::TaskPack_GetTaskHead(buffer).length) {
            const auto head = pem::mc::TaskPack_GetTaskHead(buffer);
            EXPECT_EQ(head.kind, pem::mc::TASK_KIND_RESPONSE);
            EXPECT_EQ(head.result, 0u);
            ids.push_back(head.id);
            std::memmove(buffer, buffer + head.length, have - head.length);
            have -= head.length;
        }
    }
    EXPECT_EQ(ids, (std::vector<uint16_t>{0x17, 0x05, 0x17}));

    // A request the server leaves unanswered keeps the connection open.
    peer.send(rawRequest(0x3c));
    EXPECT_EQ(peer.readWithin(300ms, buffer, sizeof buffer), -1);

    // A head whose length cannot hold, or a dword of the wrong length: closed.
    auto shortHead = rawRequest(0x17);
    shortHead[6] = 12;
    peer.send(shortHead);
    EXPECT_EQ(peer.readWithin(5s, buffer, sizeof buffer), 0);

    RawPeer other(port);
    auto badDword = rawRequest(0x19);
    badDword.insert(badDword.end(), {9, 0, 1, 0, 1, 0, 0, 0, 0});
    badDword[6] = static_cast<uint8_t>(badDword.size());
    badDword[10] = 1;
    other.send(badDword);
    EXPECT_EQ(other.readWithin(5s, buffer, sizeof buffer), 0);
}

// Regression: with one thread both watching the sockets and serving, a
// request waiting on the modem left every other connection unread; and the
// caller that reads its own answer must still pass events on meanwhile.
TEST_F(MultiClientSimTest, WhileARequestWaitsOnTheModemTheServerReadsOnAndEventsArrive)
{
    ASSERT_TRUE(startServer());
    Child& a = attached(true);
    ASSERT_EQ(a.ask("callbacks"), "callbacks 0");
    sim->setDelay("+CGSN", 4000ms);
    a.send("imei");
    ASSERT_TRUE(sim->waitForReceived(sim->ports().front(), "AT+CGSN"));

    RawPeer peer(port);
    ASSERT_TRUE(peer.connected());
    auto shortHead = rawRequest(0x17);
    shortHead[6] = 12;
    peer.send(shortHead);
    uint8_t buffer[64];
    EXPECT_EQ(peer.readWithin(2000ms, buffer, sizeof buffer), 0); // closed long before the modem answers

    std::vector<std::string> notice;
    sim->withState([&](modemsim::ModemState& s) { notice = s.sms.receive(kDeliver); });
    ASSERT_FALSE(notice.empty());
    sim->injectUnsolicited(notice[0]);
    EXPECT_EQ(a.line("ind sms", 2000ms), "ind sms 0 0 1");

    EXPECT_EQ(a.line("imei ", 10s), "imei 0 " + imei);
}

TEST_F(MultiClientSimTest, ATakenPortStopsTheServer)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(fd, 1), 0);
    EXPECT_FALSE(startServer());
    EXPECT_EQ(server->wait(), 1);
    close(fd);
    // Without a server a client cannot attach.
    EXPECT_EQ(client().ask("attach"), "attach 805");
}

} // namespace

namespace {

// The answer to one raw request within the bound: its head's id, or 0.
uint16_t answerWithin(const RawPeer& peer, std::chrono::milliseconds bound)
{
    uint8_t buffer[2048];
    std::size_t have = 0;
    const auto end = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < end) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        const ssize_t n = peer.readWithin(std::max(left, 1ms), buffer + have, sizeof buffer - have);
        if (n <= 0) return 0;
        have += static_cast<std::size_t>(n);
        if (have >= 20 && have >= pem::mc::TaskPack_GetTaskHead(buffer).length)
            return pem::mc::TaskPack_GetTaskHead(buffer).id;
    }
    return 0;
}

// Regression: 1,023 silent connections from one process locked every other
// client out for good.
TEST_F(MultiClientSimTest, AFloodOfHalfOpenConnectionsLeavesRoomForWorkingClients)
{
    ASSERT_TRUE(startServer());
    Child& before = attached(true);
    const auto request = rawRequest(0x17);
    std::vector<std::unique_ptr<RawPeer>> flood;
    for (int i = 0; i < 1100; ++i) {
        flood.push_back(std::make_unique<RawPeer>(port));
        ASSERT_TRUE(flood.back()->connected()) << i;
        if (i % 2) // half of them begin a packet and never end it
            flood.back()->send({request.begin(), request.begin() + 7});
    }
    const auto start = std::chrono::steady_clock::now();
    RawPeer good(port);
    ASSERT_TRUE(good.connected());
    good.send(request);
    EXPECT_EQ(answerWithin(good, 5s), 0x17);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    // A client that was working before the flood still is.
    EXPECT_EQ(before.ask("imei"), "imei 0 " + imei);
}

// The CPU time a process has used, in seconds.
double cpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Regression: under the usual soft limit of 1024 descriptors the server took
// clients up to 1023, accept failed first, its threads spun on the listener
// and the longest idle was never closed for a newcomer.
TEST_F(MultiClientSimTest, AtItsCapTheServerServesANewcomerAndStaysQuiet)
{
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    if (saved.rlim_max < 2400) GTEST_SKIP() << "a hard descriptor limit too low for 1023 clients and their peers here";
    rlimit usual = saved;
    usual.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &usual), 0);
    const bool started = startServer();
    rlimit room = saved;
    room.rlim_cur = saved.rlim_max; // the peers' ends, in this process
    setrlimit(RLIMIT_NOFILE, &room);
    ASSERT_TRUE(started);

    const auto request = rawRequest(0x17);
    std::vector<std::unique_ptr<RawPeer>> table;
    for (std::size_t i = 0; i < pem::mc::SocketServer::kMaxClients; ++i) {
        table.push_back(std::make_unique<RawPeer>(port));
        ASSERT_TRUE(table.back()->connected()) << i;
        table.back()->send(request);
        ASSERT_EQ(answerWithin(*table.back(), 5s), 0x17) << i;
    }
    const auto start = std::chrono::steady_clock::now();
    RawPeer newcomer(port);
    ASSERT_TRUE(newcomer.connected());
    newcomer.send(request);
    EXPECT_EQ(answerWithin(newcomer, 5s), 0x17);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    uint8_t buffer[64];
    EXPECT_EQ(table.front()->readWithin(1s, buffer, sizeof buffer), 0) << "the longest idle made room";

    const double before = cpuSeconds(server->pid());
    std::this_thread::sleep_for(2s);
    EXPECT_LT(cpuSeconds(server->pid()) - before, 0.1) << "under 5 % of a core over 2 s";
    EXPECT_EQ(newcomer.readWithin(10ms, buffer, sizeof buffer), -1) << "the newcomer keeps its place";
    setrlimit(RLIMIT_NOFILE, &saved);
}

TEST_F(MultiClientSimTest, SilentAndHalfSentConnectionsAreClosedAfterTheirLimits)
{
    setenv("PEM_MULTICLIENT_SECOND_MS", "20", 1); // limits of 200 ms
    ASSERT_TRUE(startServer());
    const auto request = rawRequest(0x17);
    RawPeer silent(port), slow(port), working(port);
    slow.send({request.begin(), request.begin() + 7});
    working.send(request);
    EXPECT_EQ(answerWithin(working, 5s), 0x17);
    uint8_t buffer[64];
    EXPECT_EQ(silent.readWithin(3s, buffer, sizeof buffer), 0);
    EXPECT_EQ(slow.readWithin(3s, buffer, sizeof buffer), 0);
    // A connection that has sent whole packets is kept, idle far past the limits.
    EXPECT_EQ(working.readWithin(1500ms, buffer, sizeof buffer), -1);
    working.send(request);
    EXPECT_EQ(answerWithin(working, 5s), 0x17);
}

// Regression: stopping waited out a request on the modem (up to 180 s).
TEST_F(MultiClientSimTest, StoppingCancelsTheRequestInFlight)
{
    ASSERT_TRUE(startServer());
    Child& a = attached(true);
    ASSERT_EQ(a.ask("initsms"), "initsms 0");
    sim->setNoAnswer("+CMGS"); // the send would wait its 120 s out
    a.send("sendsms " + kSubmit + " 23");
    ASSERT_TRUE(sim->waitForReceived(sim->ports().front(), "AT+CMGS"));
    const auto start = std::chrono::steady_clock::now();
    server->closeInput();
    EXPECT_EQ(server->wait(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_EQ(a.line("sendsms ", 5s), "sendsms 1");
}

} // namespace

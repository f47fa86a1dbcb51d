// Transactions through the real transport, serial device and simulated modem.
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TransportFixture.h"
#include "Public/CLog.h"
#include "Public/KivSemaphore.h"
#include "at/transport/AtPromptBlocks.h"
#include "at/transport/ChannelHold.h"
#include "at/transport/ChannelLock.h"
#include "at/transport/AtTimeouts.h"
#include "at/transport/LonePass.h"
#include "at/urc/AtNotifyStatus.h"
#include "pem/PemErrors.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using modemsim::Form;
using modemsim::ModemState;
using modemsim::Reply;
using modemsim::Request;
using pemtest::at::Exchange;
using pemtest::at::TransportSimTest;

constexpr u16 kCsq = 9, kCgmi = 16, kCgmr = 17, kCmgr = 36, kCpin = 41, kCmgs = 33, kCops = 61, kCreg = 63, kCgatt = 46;

Reply answer(std::vector<std::string> lines) { return Reply::ok(std::move(lines)); }

class TransportTest : public TransportSimTest {
protected:
    void SetUp() override
    {
        TransportSimTest::SetUp();
        sim->setHandler("+CSQ", Form::Execute, [](ModemState&, const Request&) { return answer({"+CSQ: 20,99"}); });
    }
};

TEST_F(TransportTest, DeliversEachKindOfFinalResult)
{
    sim->setHandler("+CPIN", Form::Read, [](ModemState&, const Request&) { return Reply::cme("SIM not inserted"); });
    sim->setHandler("+CMGR", Form::Set, [](ModemState&, const Request&) { return Reply::cms(321); });
    sim->setHandler("+CGATT", Form::Read, [](ModemState&, const Request&) { return Reply::error(); });
    struct Case {
        u16 id;
        u8 form;
        const char* parameters;
        int kind;
        const char* text;
    } cases[] = {
        {kCsq, AT_FORM_EXEC, "", AT_KIND_OK, "20,99"},
        {kCgmi, AT_FORM_EXEC, "", AT_KIND_OK, "PEM Mobile"},
        {kCpin, AT_FORM_READ, "", AT_KIND_CME_ERROR, "SIM not inserted"},
        {kCmgr, AT_FORM_SET, "3", AT_KIND_CMS_ERROR, "321"},
        {kCgatt, AT_FORM_READ, "", AT_KIND_ERROR, ""},
    };
    for (const Case& c : cases) {
        Exchange x(c.id, c.form, c.parameters);
        EXPECT_EQ(run(x), 0) << c.id;
        EXPECT_EQ(x.kind(), c.kind) << c.id;
        EXPECT_EQ(x.text(), c.text) << c.id;
    }
    EXPECT_EQ(sim->commands(), (std::vector<std::string>{"AT+CSQ", "AT+CGMI", "AT+CPIN?", "AT+CMGR=3", "AT+CGATT?"}));
}

TEST_F(TransportTest, AnswersThePromptWithTheMessageBody)
{
    sim->setHandler("+CMGS", Form::Set, [](ModemState&, const Request&) {
        return Reply::prompt([](ModemState&, const Request&, const std::string&) { return answer({"+CMGS: 7"}); });
    });
    const std::string pdu = "0011000B916407281553F80000AA0AE8329BFD4697D9EC37";
    AT_CMGS_BLOCK_T block{};
    block.pduLength = 23;
    std::strcpy(block.pdu, pdu.c_str());
    Exchange x(kCmgs, AT_FORM_SET);
    x.command.size = sizeof(block);
    std::memcpy(x.command.parameters, &block, sizeof(block));

    EXPECT_EQ(run(x, AtCmd_GetTimeout(kCmgs, AT_FORM_SET)), 0);
    EXPECT_EQ(x.kind(), AT_KIND_OK);
    EXPECT_EQ(x.text(), "7");
    EXPECT_EQ(sim->commands(), std::vector<std::string>{"AT+CMGS=23"});
    EXPECT_EQ(sim->bodies(), std::vector<std::string>{pdu});
    EXPECT_NE(sim->received(atPort()).find(pdu + "\x1A"), std::string::npos);
}

// What the global unsolicited-result callback and the +ZMCON function saw.
struct Notices {
    std::mutex mutex;
    std::condition_variable changed;
    int seen = 0;
    std::vector<std::pair<int, int>> ecm;

    template <typename Pred>
    bool waitUntil(Pred pred)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, pred);
    }
    template <typename Change>
    void update(Change change)
    {
        std::lock_guard lock(mutex);
        change();
        changed.notify_all();
    }
};
Notices g_notices;
void countUnsolicited(const char*, u32)
{
    g_notices.update([] { ++g_notices.seen; });
}
void recordEcm(s32 success, s32 value)
{
    g_notices.update([=] { g_notices.ecm.emplace_back(success, value); });
}

TEST_F(TransportTest, NoticeInsideAnAnswerIsDispatchedAndTheAnswerStillArrives)
{
    RegEcmConnectStatusCallBack(recordEcm);
    RegisterUnsolicitadATCallBack(countUnsolicited);
    sim->injectMidAnswer("+CSQ", "+ZMCON: 0,1");
    Exchange x(kCsq, AT_FORM_EXEC);
    EXPECT_EQ(run(x), 0);
    EXPECT_EQ(x.kind(), AT_KIND_OK);
    EXPECT_EQ(x.text(), "20,99");

    // The notice goes through the queue: the global callback, then its handler.
    ASSERT_TRUE(g_notices.waitUntil([] { return !g_notices.ecm.empty(); }));
    RegisterUnsolicitadATCallBack(nullptr);
    std::lock_guard lock(g_notices.mutex);
    EXPECT_EQ(g_notices.seen, 1);
    EXPECT_EQ(g_notices.ecm, (std::vector<std::pair<int, int>>{{1, 1}}));
}

TEST_F(TransportTest, PromptWithoutABodyToSendIsLeftWithEscape)
{
    // +CMGS with plain parameter text instead of its block: nothing to send,
    // and the command line must not go out again as a message body.
    sim->setHandler("+CMGS", Form::Set, [](ModemState&, const Request&) {
        return Reply::prompt([](ModemState&, const Request&, const std::string&) { return answer({"+CMGS: 1"}); });
    });
    Exchange x(kCmgs, AT_FORM_SET, "23");
    EXPECT_EQ(run(x), 0);
    EXPECT_EQ(x.kind(), AT_KIND_OK); // the modem's answer to ESC
    EXPECT_EQ(sim->commands(), std::vector<std::string>{"AT+CMGS=23"});
    EXPECT_EQ(sim->bodies(), std::vector<std::string>{""});
    EXPECT_NE(sim->received(atPort()).find("AT+CMGS=23\r\x1B"), std::string::npos);
}

// A handler may run a transaction of its own, even when the answer to it
// carries the next notice: the reader never waits for a handler.
std::promise<std::string> g_handlerTransaction;
std::promise<int> g_secondNotice;
void transactFromHandler(s32, s32 value)
{
    if (value == 2) {
        g_secondNotice.set_value(value);
        return;
    }
    Exchange x(kCsq, AT_FORM_EXEC);
    const int rc = SendCmdToBack(&x.command, x.response.get(), 250);
    g_handlerTransaction.set_value(std::to_string(rc) + ":" + x.text());
}

TEST_F(TransportTest, HandlerCanRunATransactionWhileNoticesKeepComing)
{
    RegEcmConnectStatusCallBackIpv6(transactFromHandler);
    sim->injectMidAnswer("+CSQ", "+ZMCONV6: 0,2");
    sim->injectUnsolicited("+ZMCONV6: 0,1");
    auto answered = g_handlerTransaction.get_future();
    auto second = g_secondNotice.get_future();
    ASSERT_EQ(answered.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(answered.get(), "0:20,99");
    ASSERT_EQ(second.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(second.get(), 2);
}

// A hold keeps the channel across the holder's transactions, however long the
// holder takes between them: another thread's command waits until the hold
// ends. A hold inside a hold of the same thread adds nothing.
TEST_F(TransportTest, AHoldKeepsOtherThreadsOutBetweenTheHoldersTransactions)
{
    sim->clearTranscript();
    std::future<int> other;
    {
        const pem::at::ChannelHold hold(250);
        ASSERT_TRUE(hold.held());
        Exchange first(kCgmi, AT_FORM_EXEC);
        ASSERT_EQ(run(first), 0);
        other = std::async(std::launch::async, [this] {
            Exchange csq(kCsq, AT_FORM_EXEC);
            return run(csq);
        });
        std::this_thread::sleep_for(100ms); // the other thread asks for the channel meanwhile
        const pem::at::ChannelHold inner(250);
        EXPECT_TRUE(inner.held());
        Exchange second(kCgmr, AT_FORM_EXEC);
        ASSERT_EQ(run(second), 0);
    }
    EXPECT_EQ(other.get(), 0);
    EXPECT_EQ(sim->commands(), (std::vector<std::string>{"AT+CGMI", "AT+CGMR", "AT+CSQ"}));
}

// Transactions back to back keep the port leased; the reader, which stays off
// it meanwhile, still listens again: a notice after the last one (and one
// during them) reaches its handler.
std::atomic<int> g_noticesSeen{0};
void countNotice(s32, s32) { g_noticesSeen.fetch_add(1); }

TEST_F(TransportTest, NoticesReachTheirHandlerAroundTransactionsBackToBack)
{
    g_noticesSeen = 0;
    RegEcmConnectStatusCallBackIpv6(countNotice);
    for (int i = 0; i < 200; ++i) {
        if (i == 100) sim->injectUnsolicited("+ZMCONV6: 0,1");
        Exchange csq(kCsq, AT_FORM_EXEC);
        ASSERT_EQ(run(csq), 0);
        ASSERT_EQ(csq.text(), "20,99");
    }
    sim->injectUnsolicited("+ZMCONV6: 0,1");
    for (int i = 0; i < 500 && g_noticesSeen.load() < 2; ++i) std::this_thread::sleep_for(10ms);
    RegEcmConnectStatusCallBackIpv6(nullptr);
    EXPECT_EQ(g_noticesSeen.load(), 2);
}

// The port's reader, found by its thread's name: its wake-ups (voluntary
// context switches) and whether it is listening (asleep in epoll_wait with no
// time-out, that is not parked).
struct PortReaderThread {
    std::string task;

    PortReaderThread()
    {
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
            std::ifstream comm(entry.path() / "comm");
            std::string name;
            if (std::getline(comm, name) && name == "pem-port-read") task = entry.path();
        }
    }
    long wakeups() const
    {
        std::ifstream status(task + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(line.find(':') + 1));
        return -1;
    }
    bool listening() const
    {
        std::ifstream syscall(task + "/syscall");
        long number = -1;
        std::string epfd, events, maxEvents, timeout;
        if (!(syscall >> number >> epfd >> events >> maxEvents >> timeout)) return false; // "running"
        const bool epollWait = number == SYS_epoll_pwait
#ifdef SYS_epoll_wait
                               || number == SYS_epoll_wait
#endif
            ;
        return epollWait && static_cast<int>(std::stoul(timeout, nullptr, 16)) == -1;
    }
    bool waitListening() const
    {
        for (int i = 0; i < 1000; ++i) {
            if (listening()) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
};

// The network refresh asks its queries every 10 s while the program rests. Its
// pass reads its own answers; the port's reader sleeps through it (before, it
// woke for each answer and again after a park). A notice that comes during the
// pass, and one after it, still reach their handler; outside such a pass the
// same exchange wakes the reader, which is what the pass spares.
TEST_F(TransportTest, LonePassLeavesThePortReaderAsleepAndNoticesStillArrive)
{
    g_noticesSeen = 0;
    RegEcmConnectStatusCallBackIpv6(countNotice);
    const PortReaderThread reader;
    ASSERT_FALSE(reader.task.empty());
    ASSERT_TRUE(reader.waitListening());
    const long before = reader.wakeups();
    {
        const pem::at::LonePass pass;
        for (int i = 0; i < 3; ++i) {
            Exchange csq(kCsq, AT_FORM_EXEC);
            ASSERT_EQ(run(csq), 0);
            EXPECT_EQ(csq.text(), "20,99");
        }
        sim->injectUnsolicited("+ZMCONV6: 0,1");
        EXPECT_EQ(reader.wakeups(), before);
    }
    for (int i = 0; i < 500 && g_noticesSeen.load() < 1; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(g_noticesSeen.load(), 1);
    sim->injectUnsolicited("+ZMCONV6: 0,1");
    for (int i = 0; i < 500 && g_noticesSeen.load() < 2; ++i) std::this_thread::sleep_for(10ms);
    RegEcmConnectStatusCallBackIpv6(nullptr);
    EXPECT_EQ(g_noticesSeen.load(), 2);

    ASSERT_TRUE(reader.waitListening());
    const long alone = reader.wakeups();
    Exchange csq(kCsq, AT_FORM_EXEC);
    ASSERT_EQ(run(csq), 0);
    for (int i = 0; i < 500 && reader.wakeups() == alone; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_GT(reader.wakeups(), alone);
}

TEST_F(TransportTest, ReadOfRegistrationTakesTheFirstLineAsItsAnswer)
{
    sim->setHandler("+CREG", Form::Read, [](ModemState&, const Request&) { return answer({"+CREG: 0,1"}); });
    Exchange creg(kCreg, AT_FORM_READ);
    EXPECT_EQ(run(creg), 0);
    EXPECT_EQ(creg.kind(), AT_KIND_OK);
    EXPECT_EQ(creg.text(), "0,1");

    // The OK that followed is consumed without effect on the next transaction.
    Exchange csq(kCsq, AT_FORM_EXEC);
    EXPECT_EQ(run(csq), 0);
    EXPECT_EQ(csq.text(), "20,99");
}

TEST_F(TransportTest, EachCommandWaitsItsOwnTimeOut)
{
    // One test second lasts 20 ms: +CSQ gives up after 100 ms, a network
    // search waits 3.6 s; the modem answers both after 600 ms.
    sim->setHandler("+COPS", Form::Test, [](ModemState&, const Request&) {
        return answer({"+COPS: (2,\"PEM Net\",\"PEM\",\"00101\",2),,(0,1,2,3,4),(0,1,2)"});
    });
    sim->setDelay("+COPS=?", 600ms);
    sim->setDelay("+CSQ", 600ms);

    Exchange search(kCops, AT_FORM_TEST);
    EXPECT_EQ(run(search, AtCmd_GetTimeout(kCops, AT_FORM_TEST)), 0);
    EXPECT_EQ(search.kind(), AT_KIND_OK);

    Exchange csq(kCsq, AT_FORM_EXEC);
    EXPECT_EQ(run(csq, AtCmd_GetTimeout(kCsq, AT_FORM_EXEC)), 1);
    EXPECT_EQ(csq.kind(), AT_KIND_NONE);
}

TEST_F(TransportTest, LateAnswerAfterTimeOutIsDropped)
{
    sim->setDelay("+CGMR", 300ms);
    Exchange late(kCgmr, AT_FORM_EXEC);
    std::memset(late.response->text, 'x', 16);
    EXPECT_EQ(run(late, 1), 1);

    ASSERT_TRUE(sim->waitForSent(atPort(), "PM100_V1.0.0B01\r\n\r\nOK\r\n"));
    // A notice behind the late answer shows that the reader is past it. (An
    // answer that comes after the next command was written is taken as its
    // answer: AT gives no way to tell them apart.)
    RegisterUnsolicitadATCallBack(countUnsolicited);
    sim->injectUnsolicited("+ZMTime: 26");
    ASSERT_TRUE(g_notices.waitUntil([] { return g_notices.seen > 0; }));
    RegisterUnsolicitadATCallBack(nullptr);

    // The next transaction gets its own answer, and the late one went nowhere.
    Exchange csq(kCsq, AT_FORM_EXEC);
    EXPECT_EQ(run(csq), 0);
    EXPECT_EQ(csq.text(), "20,99");
    EXPECT_EQ(late.kind(), AT_KIND_NONE);
    EXPECT_EQ(std::string(late.response->text, 16), std::string(16, 'x'));
}

TEST_F(TransportTest, QueuedRequestsAndNowaitCommandsAreWritten)
{
    AT_CMD_T queued{};
    queued.id = kCgmi;
    queued.form = AT_FORM_EXEC;
    AT_TASK_REQ_T request{&queued, 5, 0};
    EXPECT_EQ(_ATTask_InsertReqTask(&request), 1);
    EXPECT_EQ(_ATTask_InsertReqTask(nullptr), 0);
    ASSERT_TRUE(sim->waitForCommands(1));

    AT_CMD_T nowait{};
    nowait.id = kCsq;
    nowait.form = AT_FORM_EXEC;
    EXPECT_EQ(SendCmdToBackNowait(&nowait), 0);
    ASSERT_TRUE(sim->waitForCommands(2));
    EXPECT_EQ(sim->commands(), (std::vector<std::string>{"AT+CGMI", "AT+CSQ"}));
    EXPECT_EQ(ATTask_GetTimeOut(), 0u);
}

TEST_F(TransportTest, RefusesWithoutServiceOrWithABadCommand)
{
    Exchange unknown(4444, AT_FORM_EXEC);
    EXPECT_EQ(run(unknown), PEM_ERROR_BK_FAIL);

    AT_CMGS_BLOCK_T block{};
    block.pduLength = 1;
    std::strcpy(block.pdu, "00\x1A" "AT+CFUN=0");
    Exchange injected(kCmgs, AT_FORM_SET);
    injected.command.size = sizeof(block);
    std::memcpy(injected.command.parameters, &block, sizeof(block));
    EXPECT_EQ(run(injected), PEM_ERROR_BK_FAIL);
    EXPECT_TRUE(sim->commands().empty());

    ASSERT_EQ(CloseAtService(), 0);
    Exchange closed(kCsq, AT_FORM_EXEC);
    EXPECT_EQ(run(closed), 1);
    ASSERT_EQ(OpenAtService(pemtest::at::kAtPort), 0);
}

// A command nobody waits for owns the port until its answer: the answer,
// coming late, is consumed, and the next transaction gets its own. (It was
// taken as the next command's answer.)
TEST_F(TransportTest, LateAnswerOfAFireAndForgetCommandIsNotTheNextOnes)
{
    sim->setDelay("+CGMI", 60ms); // within its time-out of 5 test seconds
    Exchange nowait(kCgmi, AT_FORM_EXEC);
    ASSERT_EQ(SendCmdToBackNowait(&nowait.command), 0);
    Exchange csq(kCsq, AT_FORM_EXEC);
    EXPECT_EQ(run(csq), 0);
    EXPECT_EQ(csq.text(), "20,99");
    EXPECT_EQ(sim->commands(), (std::vector<std::string>{"AT+CGMI", "AT+CSQ"}));
}

// A request queued while a transaction waits goes out after its answer, and
// each gets its own answer (the request's write used to take over the
// waiting transaction's answer). A request that cannot be written is refused
// when queued.
TEST_F(TransportTest, RequestQueuedDuringATransactionWaitsItsTurn)
{
    sim->setDelay("+CSQ", 150ms);
    auto transaction = std::async(std::launch::async, [this] {
        Exchange x(kCsq, AT_FORM_EXEC);
        const int rc = run(x);
        return std::to_string(rc) + ":" + x.text();
    });
    ASSERT_TRUE(sim->waitForCommands(1));

    Exchange queued(kCgmi, AT_FORM_EXEC);
    ASSERT_EQ(kiv_sem_init(&queued.command.semaphore, 0, 0), 0);
    queued.command.response = queued.response.get();
    AT_TASK_REQ_T request{&queued.command, 250, 1};
    EXPECT_EQ(_ATTask_InsertReqTask(&request), 1);
    AT_CMD_T malformed{};
    malformed.id = 4444;
    malformed.form = AT_FORM_EXEC;
    AT_TASK_REQ_T bad{&malformed, 5, 1};
    EXPECT_EQ(_ATTask_InsertReqTask(&bad), 0);

    EXPECT_EQ(transaction.get(), "0:20,99");
    EXPECT_EQ(kiv_sem_timedwait(queued.command.semaphore, static_cast<long>(time(nullptr)) + 10, 0), 0);
    EXPECT_EQ(queued.text(), "PEM Mobile");
    EXPECT_EQ(sim->commands(), (std::vector<std::string>{"AT+CSQ", "AT+CGMI"}));
    kiv_sem_destroy(&queued.command.semaphore);
}

// A notice this modem sends and the table does not know, between two
// commands, does not become the head of the next answer.
TEST_F(TransportTest, UnknownNoticeBetweenCommandsStaysOutOfTheNextAnswer)
{
    sim->injectUnsolicited("+QIND: \"csq\",20");
    ASSERT_TRUE(sim->waitForSent(atPort(), "+QIND: \"csq\",20\r\n"));
    std::this_thread::sleep_for(20ms); // the reader has it
    Exchange cgmi(kCgmi, AT_FORM_EXEC);
    EXPECT_EQ(run(cgmi), 0);
    EXPECT_EQ(cgmi.text(), "PEM Mobile");
}

// With the traffic log on, a transaction's line and answer reach it, the
// code masked; switched off, the next transaction writes nothing there.
TEST_F(TransportTest, TransactionTrafficIsLoggedWhileTheLogIsOn)
{
    sim->setHandler("+CPIN", Form::Set, [](ModemState&, const Request&) { return answer({}); });
    ASSERT_EQ(KVLOGSETPATH(root.path().c_str()), 0);
    KVSETWRITEFLAG(6); // modem traffic only
    Exchange pin(kCpin, AT_FORM_SET, "\"8642\"");
    EXPECT_EQ(run(pin), 0);
    Exchange csq(kCsq, AT_FORM_EXEC);
    EXPECT_EQ(run(csq), 0);
    KVSETWRITEFLAG(0);
    Exchange cgmi(kCgmi, AT_FORM_EXEC);
    EXPECT_EQ(run(cgmi), 0);

    std::string log;
    for (const auto& [name, text] : root.files()) {
        if (name.ends_with("DataCard.txt")) log += text;
    }
    EXPECT_NE(log.find("AT+CPIN=***\\r"), std::string::npos) << log;
    EXPECT_NE(log.find("AT+CSQ\\r"), std::string::npos) << log;
    EXPECT_NE(log.find("+CSQ: 20,99"), std::string::npos) << log;
    EXPECT_EQ(log.find("8642"), std::string::npos) << log;
    EXPECT_EQ(log.find("CGMI"), std::string::npos) << log;
}

// A write the port refuses is reported as failed, not as written.
TEST_F(TransportTest, FailedWriteIsReported)
{
    sim->unplug();
    Exchange nowait(kCsq, AT_FORM_EXEC);
    EXPECT_EQ(SendCmdToBackNowait(&nowait.command), 1);
    Exchange csq(kCsq, AT_FORM_EXEC);
    EXPECT_EQ(run(csq), 1);
}

// Another process holding the channel and never letting go delays a
// transaction no longer than its time-out; nothing is written meanwhile.
TEST_F(TransportTest, ForeignHolderOfTheChannelEndsTheTransactionAtItsTimeOut)
{
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto lock = pem::at::ChannelLock::acquire(pem::at::kAtChannelLockPath, 1, 1ms);
        char c = lock ? 'y' : 'n';
        if (write(ready[1], &c, 1) != 1) _exit(1);
        for (;;) pause();
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');

    const auto t0 = std::chrono::steady_clock::now();
    Exchange csq(kCsq, AT_FORM_EXEC);
    EXPECT_EQ(run(csq, 5), 1); // 5 test seconds: 100 ms
    const auto waited = std::chrono::steady_clock::now() - t0;
    EXPECT_GE(waited, 100ms);
    EXPECT_LT(waited, 3s);
    EXPECT_TRUE(sim->commands().empty());

    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(run(csq), 0);
}

// Two processes, each on its own port of the modem, share the one AT channel:
// while a command of one is outstanding, the other writes nothing. (On one
// port the two readers would take each other's answers.) The other process is
// a program of its own, so the test also runs under ThreadSanitizer, which
// cannot follow a forked child that starts threads.
TEST_F(TransportTest, TransactionsOfTwoProcessesDoNotOverlap)
{
    constexpr int kRounds = 6;
    const modemsim::PortId modemPort{modemsim::Role::Modem, 1};
    std::mutex mutex;
    std::map<modemsim::PortId, std::size_t> answered;
    int overlaps = 0;
    sim->setDelay("+CGMI", 50ms);
    sim->setHandler("+CGMI", Form::Execute, [&](ModemState&, const Request& r) {
        const modemsim::PortId other = r.port == atPort() ? modemPort : atPort();
        std::lock_guard lock(mutex);
        overlaps += sim->commands(other).size() > answered[other];
        ++answered[r.port];
        return answer({"PEM Mobile"});
    });

    char program[] = PEM_AT_ROUNDS;
    char port[] = "/dev/modemttyUSB1";
    std::string rounds = std::to_string(kRounds);
    char* argv[] = {program, port, rounds.data(), nullptr};
    pid_t other = -1;
    ASSERT_EQ(posix_spawn(&other, program, nullptr, nullptr, argv, environ), 0);
    int failures = 0;
    for (int i = 0; i < kRounds; ++i) {
        Exchange x(kCgmi, AT_FORM_EXEC);
        failures += run(x) != 0 || x.text() != "PEM Mobile";
    }
    EXPECT_EQ(failures, 0);
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::lock_guard lock(mutex);
    EXPECT_EQ(answered[atPort()], std::size_t(kRounds));
    EXPECT_EQ(answered[modemPort], std::size_t(kRounds));
    EXPECT_EQ(overlaps, 0);
}

// Closing and reopening the service while another thread runs transactions
// back to back: the port and the cutter an exchange found stay until it ends
// (a crash here, or a report under the sanitizers, otherwise), every
// transaction ends, and the service answers after each reopening.
TEST_F(TransportTest, CloseAndReopenWhileTransactionsRunBackToBack)
{
    std::atomic<bool> stop{false};
    std::atomic<int> answered{0};
    std::thread caller([&] {
        while (!stop.load()) {
            Exchange x(kCsq, AT_FORM_EXEC);
            if (run(x, 50) == 0 && x.text() == "20,99") answered.fetch_add(1);
        }
    });
    for (int i = 0; i < 20; ++i) {
        const int before = answered.load();
        // An answer comes within milliseconds; the bound only ends a run that never
        // answers again, and leaves room for a sanitizer's slower one.
        for (int waited = 0; answered.load() == before && waited < 5000; ++waited) std::this_thread::sleep_for(1ms);
        EXPECT_GT(answered.load(), before) << "no answer after reopening " << i;
        EXPECT_EQ(CloseAtService(), 0);
        EXPECT_EQ(OpenAtService(pemtest::at::kAtPort), 0);
    }
    stop = true;
    caller.join();
    Exchange x(kCsq, AT_FORM_EXEC);
    EXPECT_EQ(run(x), 0);
    EXPECT_EQ(x.text(), "20,99");
}

// With one test second as 5 s, the 180 s limit lies far beyond the test's own
// time-out: these waits can only end by the event under test.
class LongWaitTest : public TransportSimTest {
protected:
    LongWaitTest() : TransportSimTest(5s) {}

    // Runs a network search the modem never answers and calls `interrupt`
    // once the modem has the command.
    int searchAndInterrupt(const std::function<void()>& interrupt)
    {
        sim->setNoAnswer("+COPS=?");
        auto pending = std::async(std::launch::async, [this] {
            Exchange x(kCops, AT_FORM_TEST);
            return std::make_pair(run(x, AtCmd_GetTimeout(kCops, AT_FORM_TEST)), x.kind());
        });
        EXPECT_TRUE(sim->waitForCommands(1));
        interrupt();
        const auto [rc, kind] = pending.get();
        EXPECT_EQ(kind, AT_KIND_NONE);
        return rc;
    }
};

TEST_F(LongWaitTest, CancelEndsTheWait)
{
    EXPECT_EQ(searchAndInterrupt([] { EXPECT_EQ(CancelSendCmd(), 0); }), 1);
}

TEST_F(LongWaitTest, VanishedPortFailsTheTransaction)
{
    EXPECT_EQ(searchAndInterrupt([this] { sim->unplug(); }), 1);
}

TEST_F(LongWaitTest, ClosingTheServiceEndsTheWait)
{
    EXPECT_EQ(searchAndInterrupt([] { EXPECT_EQ(CloseAtService(), 0); }), 1);
    ASSERT_EQ(OpenAtService(pemtest::at::kAtPort), 0);
}

} // namespace

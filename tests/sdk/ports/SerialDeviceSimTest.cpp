// The device object against the modem simulator over real pseudo-terminals.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "Public/CLog.h"
#include "TempRoot.h"
#include "modemsim/Simulator.h"
#include "pem/PemErrors.h"
#include "pem/PemSysPath.h"
#include "ports/CommWorker.h"
#include "ports/DeviceManager.h"
#include "ports/DeviceManagerObj.h"
#include "Public/UniqueFd.h"

namespace {

using namespace std::chrono_literals;
using modemsim::PortId;
using modemsim::Role;

constexpr auto kWait = 10s; // only bounds a failing test; passing tests never wait this long

// What one processor and gone handler saw. Processors are plain C functions,
// so each collector is reached through a template instance.
struct Collector {
    // Processors and gone handlers run on a port's reader thread while the test's thread waits, so
    // changes and waits take this lock.
    std::mutex mutex;
    std::condition_variable changed;
    std::string data;
    int emptyChunks = 0;
    int unterminatedChunks = 0;
    int goneReports = 0;

    void reset() {
        std::lock_guard lock(mutex);
        data.clear();
        emptyChunks = unterminatedChunks = goneReports = 0;
    }
    void add(const char* bytes, s32 length) {
        std::lock_guard lock(mutex);
        // Kept apart from the data because a negative length cast to size_t would become a huge
        // count. Tests that expect no empty chunk check the counter.
        if (length <= 0) {
            ++emptyChunks;
        } else {
            data.append(bytes, static_cast<std::size_t>(length));
            // Reads the byte just past the chunk: a processor is promised a terminating NUL there
            // that length does not count. The comparison adds 1 when it is missing.
            unterminatedChunks += bytes[length] != '\0';
        }
        changed.notify_all();
    }
    void gone() {
        std::lock_guard lock(mutex);
        ++goneReports;
        changed.notify_all();
    }
    // Searches all data gathered since the last take or reset, so a text that arrived in several
    // chunks is found too. The data stays in place for take.
    bool waitFor(std::string_view text) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, kWait, [&] { return data.find(text) != std::string::npos; });
    }
    bool waitGone() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, kWait, [&] { return goneReports > 0; });
    }
    std::string take() {
        std::lock_guard lock(mutex);
        // Reads and empties in one step under the lock, so a chunk arriving meanwhile is kept for
        // the next take and not lost.
        return std::exchange(data, {});
    }
};

template <int N>
Collector& collector() {
    // One collector for each N, living until the program ends. What one test gathered would reach
    // the next without the reset in SetUp.
    static Collector c;
    return c;
}
template <int N>
s32 collect(const char* bytes, s32 length) {
    collector<N>().add(bytes, length);
    return 0;
}
template <int N>
void noteGone() {
    collector<N>().gone();
}

double processCpuSeconds() {
    timespec ts{};
    // Counts the processor time of all threads in the process. Sleeping threads add nothing, so a
    // rise over a quiet stretch shows a busy loop.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

s32 write(DeviceManagerObj* obj, std::string_view bytes) {
    return obj->Write(obj, bytes.data(), static_cast<s32>(bytes.size()));
}

class SerialDeviceSimTest : public pemtest::TempRootTest {
protected:
    void SetUp() override {
        sim.start();
        // Cleared before the processors are registered, so leftovers of an earlier test cannot
        // satisfy a wait in this one.
        collector<0>().reset();
        collector<1>().reset();
        ASSERT_NE(at, nullptr);
        ASSERT_NE(diag, nullptr);
        at->RegisterDataProcessor(at, collect<0>);
        at->RegisterPortGoneHandler(at, noteGone<0>);
        diag->RegisterDataProcessor(diag, collect<1>);
    }
    void TearDown() override {
        // The objects are freed here and not in a destructor, so their readers are done with the
        // ports while the simulator, a member of the fixture, still exists.
        freeDeviceManagerObj(at);
        freeDeviceManagerObj(diag);
    }

    // Sends a command and returns everything up to its final "OK".
    std::string exchange(std::string_view line) {
        // Drops what came earlier; otherwise an old "OK" would end the wait below before the new
        // answer is in.
        collector<0>().take();
        EXPECT_EQ(write(at, line), PEM_ERROR_SUCCESS);
        EXPECT_TRUE(collector<0>().waitFor("OK\r\n")) << line;
        return collector<0>().take();
    }

    modemsim::Simulator sim{root.path()};
    // The index is the number in the link's name: 0 belongs to atttyUSB0 and 2 to diagttyUSB2.
    const PortId atPort{Role::At, 0};
    const PortId diagPort{Role::Diag, 2};
    DeviceManagerObj* at = newDeviceManagerObj();
    DeviceManagerObj* diag = newDeviceManagerObj();
};

TEST_F(SerialDeviceSimTest, ExchangesAtTextByteForByte) {
    ASSERT_EQ(at->Open(at, "/dev/atttyUSB0"), 1);
    EXPECT_EQ(at->IsOpened(at), 1);

    const std::string answer = exchange("AT+CGMI\r");
    EXPECT_EQ(sim.commands(), std::vector<std::string>{"AT+CGMI"});
    // No CR/LF translation on either side: the echo keeps its CR, the answer
    // its CR LF pairs.
    EXPECT_EQ(answer.rfind("AT+CGMI\r\r\n", 0), 0u) << answer;
    EXPECT_NE(answer.find("\r\nOK\r\n"), std::string::npos) << answer;
    EXPECT_EQ(collector<0>().unterminatedChunks, 0);
}

TEST_F(SerialDeviceSimTest, UnsolicitedLineArrivesWithoutAnyWrite) {
    ASSERT_EQ(at->Open(at, "/dev/atttyUSB0"), 1);
    sim.injectUnsolicited("+CMTI: \"SM\",3");
    EXPECT_TRUE(collector<0>().waitFor("\r\n+CMTI: \"SM\",3\r\n"));
    // The modem got no bytes at all, so the open by itself sends nothing and the line came
    // unasked.
    EXPECT_TRUE(sim.received(atPort).empty());
}

TEST_F(SerialDeviceSimTest, FlowControlBytesAndBinaryPassBothWays) {
    ASSERT_EQ(diag->Open(diag, "/dev/diagttyUSB2"), 1);
    // The length is given because the frame holds a NUL; without it the string would end after
    // four bytes. 0x11 and 0x13 are XON and XOFF, which a terminal with software flow control
    // would swallow, and CR and LF would be changed by newline translation.
    const std::string frame("\x11\x13\x7E\x7D\x00\x1A\x0D\x0A\xFF\x7E", 10);

    sim.injectRaw(diagPort, frame);
    EXPECT_TRUE(collector<1>().waitFor(frame));

    ASSERT_EQ(write(diag, frame), PEM_ERROR_SUCCESS);
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    // A successful write only means the terminal took the bytes; the simulator reads them on its
    // own time, so its count is polled.
    while (sim.received(diagPort).size() < frame.size() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(sim.received(diagPort), frame);
}

TEST_F(SerialDeviceSimTest, AnswerSplitAtEveryBytePositionArrivesWhole) {
    ASSERT_EQ(at->Open(at, "/dev/atttyUSB0"), 1);
    const std::string whole = exchange("AT+CGMI\r");
    ASSERT_GT(whole.size(), 10u);

    // Chunk size n cuts after n, 2n and so on: size 4 cuts after bytes 4, 8 and 12. Running n from
    // 1 to one less than the length therefore cuts at every inner position at least once.
    for (std::size_t chunk = 1; chunk < whole.size(); ++chunk) {
        sim.setChunkSize(chunk);
        EXPECT_EQ(exchange("AT+CGMI\r"), whole) << "chunks of " << chunk;
    }
    EXPECT_EQ(collector<0>().emptyChunks, 0);
    EXPECT_EQ(collector<0>().unterminatedChunks, 0);
}

TEST_F(SerialDeviceSimTest, LargeWriteIsCompletedAcrossShortWrites) {
    ASSERT_EQ(diag->Open(diag, "/dev/diagttyUSB2"), 1);
    // Far more than a pseudo-terminal buffers, so one system call cannot take it all and the write
    // has to carry on from where the last one stopped.
    std::string block(300000, '\0');
    for (std::size_t i = 0; i < block.size(); ++i) {
        // A repeating alphabet, so byte 27 is 'b'; a piece lost, doubled or out of place shows up
        // in the final comparison.
        block[i] = static_cast<char>('a' + i % 26);
    }
    ASSERT_EQ(write(diag, block), PEM_ERROR_SUCCESS);

    const auto deadline = std::chrono::steady_clock::now() + kWait;
    while (sim.received(diagPort).size() < block.size() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(sim.received(diagPort), block);
}

TEST_F(SerialDeviceSimTest, UnplugReportsThePortGoneOnceWithoutSpinning) {
    ASSERT_EQ(at->Open(at, "/dev/atttyUSB0"), 1);
    exchange("AT\r");

    // Taken before the unplug so that the reader's whole reaction to the broken line is measured.
    const double cpuBefore = processCpuSeconds();
    sim.unplug();
    ASSERT_TRUE(collector<0>().waitGone());
    // Give a reader that failed to stop time to show itself.
    std::this_thread::sleep_for(500ms);
    const double cpuUsed = processCpuSeconds() - cpuBefore;

    // A reader that spun through the half second above would use about 0.5 s of processor time,
    // well over this limit.
    EXPECT_LT(cpuUsed, 0.15) << "the reader spins on the broken line";
    EXPECT_EQ(collector<0>().goneReports, 1);
    EXPECT_EQ(collector<0>().emptyChunks, 0);
    EXPECT_EQ(at->IsOpened(at), 0);
    // The object is still attached to its broken port, so the write is tried and fails.
    // PEM_ERROR_PORT_NOT_OPEN is the answer after a Close.
    EXPECT_EQ(write(at, "AT\r"), PEM_ERROR_WRITE_DATA_FAILED);

    // After the modem returns, the same object opens the new port.
    at->Close(at, 0);
    sim.replug();
    ASSERT_EQ(at->Open(at, "/dev/atttyUSB0"), 1);
    exchange("AT\r");
}

TEST_F(SerialDeviceSimTest, CloseStopsTheBlockedReaderAndNoDataFollows) {
    ASSERT_EQ(at->Open(at, "/dev/atttyUSB0"), 1);
    at->Close(at, 0); // the reader is waiting for data the modem never sends

    EXPECT_EQ(at->IsOpened(at), 0);
    EXPECT_EQ(write(at, "AT\r"), PEM_ERROR_PORT_NOT_OPEN);
    sim.injectUnsolicited("RING");
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(collector<0>().take().empty());
    // The gone handler reports a line that broke, not a close the caller asked for.
    EXPECT_EQ(collector<0>().goneReports, 0);
}

// A processor gets only bytes and a length, so the object it is to close has to be reached through
// a global.
DeviceManagerObj* g_closedFromProcessor = nullptr;

s32 closeOwnObject(const char*, s32) {
    // Runs on the reader's own thread. A Close that waited here for the reader to finish would
    // wait for itself and never return.
    g_closedFromProcessor->Close(g_closedFromProcessor, 0);
    return 0;
}

TEST_F(SerialDeviceSimTest, ProcessorMayCloseItsOwnObject) {
    // Set before the processor is registered, since data may call it as soon as the port is open.
    g_closedFromProcessor = at;
    at->RegisterDataProcessor(at, closeOwnObject);
    ASSERT_EQ(at->Open(at, "/dev/atttyUSB0"), 1);
    sim.injectUnsolicited("RING");

    const auto deadline = std::chrono::steady_clock::now() + kWait;
    // The close happens on the reader's thread, some time after the injection returns, so it is
    // awaited here.
    while (at->IsOpened(at) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(at->IsOpened(at), 0);
    ASSERT_EQ(at->Open(at, "/dev/atttyUSB0"), 1) << "the port can be opened again";
}

TEST_F(SerialDeviceSimTest, DiagAndAtPortsHaveTheirOwnDescriptorsAndReaders) {
    ASSERT_EQ(at->Open(at, "/dev/atttyUSB0"), 1);
    ASSERT_EQ(diag->Open(diag, "/dev/diagttyUSB2"), 1);

    sim.injectRaw(diagPort, "\x7E diag \x7E");
    EXPECT_TRUE(collector<1>().waitFor("\x7E diag \x7E"));
    exchange("AT\r");
    // An exact match, taken after a full AT exchange: a single stray AT byte in this collector
    // would fail it.
    EXPECT_EQ(collector<1>().take(), "\x7E diag \x7E") << "AT traffic reached the diag reader";

    // Closing one port must leave the other's descriptor and reader working, which the last
    // exchange proves.
    diag->Close(diag, 0);
    EXPECT_EQ(at->IsOpened(at), 1);
    exchange("AT+CGMI\r");
}

TEST_F(SerialDeviceSimTest, ObjectsOnOnePathShareItAndTheLastProcessorReceives) {
    ASSERT_EQ(at->Open(at, "/dev/atttyUSB0"), 1);
    DeviceManagerObj* second = newDeviceManagerObj();
    ASSERT_EQ(second->Open(second, "/dev/atttyUSB0"), 1);
    // Both objects share one port, and the latest registration takes over from collect<0>.
    second->RegisterDataProcessor(second, collect<1>);

    sim.injectUnsolicited("RING");
    EXPECT_TRUE(collector<1>().waitFor("RING"));

    // The second user leaves: the port stays open and the first processor
    // receives again.
    freeDeviceManagerObj(second);
    EXPECT_EQ(at->IsOpened(at), 1);
    exchange("AT\r");
    // Only the earlier RING is here, so the answer to AT went to the first object's processor
    // alone.
    EXPECT_EQ(collector<1>().take(), "\r\nRING\r\n");
}

TEST_F(SerialDeviceSimTest, ProcessorsChangeWhileDataFlows) {
    // The reader looks up the processor for each chunk while another thread
    // registers and withdraws processors on the shared port (a ThreadSanitizer
    // build checks the hand-over); afterwards the last one registered receives.
    ASSERT_EQ(at->Open(at, "/dev/atttyUSB0"), 1);
    DeviceManagerObj* second = newDeviceManagerObj();
    ASSERT_EQ(second->Open(second, "/dev/atttyUSB0"), 1);
    std::atomic<bool> done{false};
    std::thread modem([&] {
        while (!done.load()) {
            sim.injectUnsolicited("RING");
        }
    });
    for (int i = 0; i < 2000; ++i) {
        // The two periods run through all four combinations: at i = 0 both objects have a
        // processor, at 1 neither, at 2 only the second, at 3 only the first.
        second->RegisterDataProcessor(second, i % 2 == 0 ? collect<1> : nullptr);
        at->RegisterDataProcessor(at, i % 3 == 0 ? collect<0> : nullptr);
    }
    // The injecting thread ends before the last registration, and the line sent afterwards differs
    // from RING, so finding it proves that the final processor receives.
    done.store(true);
    modem.join();
    freeDeviceManagerObj(second);
    at->RegisterDataProcessor(at, collect<0>);
    sim.injectUnsolicited("+CMTI: \"SM\",9");
    EXPECT_TRUE(collector<0>().waitFor("+CMTI: \"SM\",9"));
}

// The traffic log of the working directory's dated "DataCard.txt".
std::string dataCardLog(const std::string& dir) {
    std::string text;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // Matched by its ending because the name starts with a date. Without such a file the
        // result is empty.
        if (entry.path().filename().string().ends_with("DataCard.txt")) {
            std::ifstream in(entry.path(), std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), {});
        }
    }
    return text;
}

TEST_F(SerialDeviceSimTest, TrafficIsLoggedWithSecretsMasked) {
    KVSETWRITEFLAG(6); // modem traffic only
    ASSERT_EQ(at->Open(at, "/dev/atttyUSB0"), 1);
    ASSERT_EQ(write(at, "AT+CPIN=\"8642\"\r"), PEM_ERROR_SUCCESS);
    // A code in an answer from the modem, to go with the one in the command above: masking has to
    // work in both directions.
    sim.injectRaw(atPort, "\r\n+ZPSWD: 9753\r\n");
    EXPECT_TRUE(collector<0>().waitFor("+ZPSWD: 9753\r\n"));
    at->Close(at, 0);
    KVSETWRITEFLAG(0);

    const std::string log = dataCardLog(root.path());
    // These two matches also show that the log has content; the two absence checks after them
    // would pass on an empty one. The log spells a CR as a backslash and an r.
    EXPECT_NE(log.find("AT+CPIN=***\\r"), std::string::npos) << log;
    EXPECT_NE(log.find("+ZPSWD:***\\r\\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("8642"), std::string::npos) << log;
    EXPECT_EQ(log.find("9753"), std::string::npos) << log;
}

TEST_F(SerialDeviceSimTest, FacadeOpensSendsAndCloses) {
    ASSERT_EQ(DevMan_Init(), 0);
    ASSERT_EQ(DevMan_SetReadDataCallback(collect<1>), 0);
    // Unlike the object's Open, which returns 1 on success, the facade returns 0.
    ASSERT_EQ(DevMan_Open("/dev/atttyUSB0"), 0);
    EXPECT_EQ(DevMan_IsOpened(), 1);
    EXPECT_EQ(DevMan_SendData("AT\r", 3, 0), 0);
    EXPECT_TRUE(collector<1>().waitFor("OK\r\n"));
    EXPECT_EQ(DevMan_Close(), 0);
    // The facade's object outlives the close, but without an open port a send is refused until
    // Unit ends it.
    EXPECT_EQ(DevMan_SendData("AT\r", 3, 0), 1);
    EXPECT_EQ(DevMan_Unit(), 0);
}

// An exchange's wait that is woken while an answer already waits in the port
// ends woken; the answer is read by the next wait all the same, though
// nothing more arrives to announce it.
TEST_F(SerialDeviceSimTest, LeaseWokenWithDataWaitingStillReadsTheData) {
    const auto worker = pem::ports::CommWorker::open("/dev/atttyUSB0");
    ASSERT_NE(worker, nullptr);
    // A second descriptor on the same terminal shows its input queue.
    const pem::UniqueFd probe(::open(pem::sysPath("/dev/atttyUSB0").c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK));
    ASSERT_TRUE(probe.valid());
    // While the lease is held, the port's reader leaves incoming bytes in the terminal for the
    // lease to read, which is why they can pile up below.
    auto lease = worker->lease();
    ASSERT_TRUE(lease);

    const std::string line = "\r\n+CMTI: \"SM\",3\r\n";
    sim.injectUnsolicited("+CMTI: \"SM\",3");
    int waiting = 0;
    const auto until = std::chrono::steady_clock::now() + kWait;
    while (waiting < static_cast<int>(line.size()) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(1ms);
        // FIONREAD counts the queued bytes without taking them. The loop goes on until all 17 are
        // in: the 13 characters of the line and two CR LF pairs.
        ASSERT_EQ(::ioctl(probe.get(), FIONREAD, &waiting), 0);
    }
    ASSERT_EQ(waiting, static_cast<int>(line.size()));

    using Wait = pem::ports::CommWorker::Lease::Wait;
    // Wake and data are now both pending, and the read has to report the wake first.
    worker->wakeLease();
    std::string_view chunk;
    EXPECT_EQ(lease->read(std::chrono::steady_clock::now() + kWait, chunk), Wait::Woken);
    lease->drainWake();
    ASSERT_EQ(lease->read(std::chrono::steady_clock::now() + 2s, chunk), Wait::Data);
    // The chunk is the whole line, so the woken read took nothing from the queue.
    EXPECT_EQ(chunk, line);
}

// Once the line is broken, every exchange's read says so at once, not at its
// deadline, while the reader still waits before it reports the port gone.
TEST_F(SerialDeviceSimTest, EveryLeaseOnABrokenLineEndsBrokenAtOnce) {
    pem::ports::ReaderTiming slowToGiveUp;
    // Longer than the three reads below may take together, at under 2 s each, so the reader is
    // still in its wait during all of them.
    slowToGiveUp.brokenBackoff = std::chrono::milliseconds(kWait);
    const auto worker = pem::ports::CommWorker::open("/dev/atttyUSB0", slowToGiveUp);
    ASSERT_NE(worker, nullptr);
    sim.unplug();

    using Wait = pem::ports::CommWorker::Lease::Wait;
    // Several leases in turn, because the first one to notice the break must not use up the news
    // for those after it.
    for (int i = 0; i < 3; ++i) {
        auto lease = worker->lease();
        ASSERT_TRUE(lease) << "lease " << i;
        std::string_view chunk;
        const auto begun = std::chrono::steady_clock::now();
        EXPECT_EQ(lease->read(begun + 3s, chunk), Wait::Broken) << "lease " << i;
        // The limit lies below the 3 s deadline, so a read that reports the break only when its
        // time runs out fails.
        EXPECT_LT(std::chrono::steady_clock::now() - begun, 2s) << "lease " << i;
    }
}

} // namespace

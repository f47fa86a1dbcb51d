#pragma once
// One open modem port: its descriptor, its reader thread and its serialised
// writer. The reader waits in epoll on the port and on a wake descriptor,
// hands every chunk it reads to the data sink and, when the line breaks (end
// of file or an I/O error that persists, as when the modem is unplugged),
// reports the port gone to the gone sink and stops.
//
// Sinks run on the reader thread. A sink may close the port or drop the last
// reference to it; the reader then ends without touching it again.
//
// A caller may take the port from the reader for one exchange (lease()): it
// then writes and reads on its own thread, so an answer reaches it without a
// hand-off between threads. The hand-over costs an exchange no system call:
// the reader waits in epoll on a one-shot registration of the port; when it
// finds an exchange owning the port it takes the port out of its set and
// parks a short while, then listens again (it never waits on an exchange's
// lock). Exchanges in a row therefore wake it about twice per park, not once
// per exchange. The exchange waits in
// an epoll set of its own, made with the port, holding the port, the close
// signal and the lease's wake-up.
//
// A lone exchange (a periodic pass nobody else waits on) would still wake the
// reader twice: for its answer, then at the end of the park. A ReaderOff
// takes the port out of the reader's wait for the length of such a pass (two
// epoll_ctl calls in all), so the reader sleeps through it.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace pem::ports {

// The reader's receive buffer, one read at most.
inline constexpr std::size_t kReadBufferSize = 102400;

struct ReaderTiming {
    // Pause after a read that found the line broken, before trying again.
    std::chrono::milliseconds brokenBackoff{100};
    // Broken reads in a row after which the port counts as gone.
    int brokenLimit = 3;
    // How long the reader stays off the port after it found an exchange
    // owning it. A notice that comes after the last exchange is read at most
    // one park later (one that comes during an exchange is read by that
    // exchange).
    std::chrono::milliseconds parkAfterExchange{20};
};

class CommWorker {
public:
    class Lease;
    class ReaderOff;

    // bytes[length] is a zero byte, as the AT parser expects.
    using DataSink = std::function<void(const char* bytes, std::size_t length)>;
    using GoneSink = std::function<void()>;

    // Opens the logical path ("/dev/atttyUSB0", mapped under PEM_SYSROOT) and
    // starts the reader. nullptr when the node is missing, refuses the
    // terminal settings or the thread cannot start.
    static std::shared_ptr<CommWorker> open(const std::string& logicalPath, ReaderTiming timing = {});

    ~CommWorker(); // closes
    CommWorker(const CommWorker&) = delete;
    CommWorker& operator=(const CommWorker&) = delete;

    // Stops the reader (also while it waits for data), interrupts a waiting
    // writer and closes the descriptor. No sink runs after close returns,
    // unless close is called from a sink. Idempotent.
    void close();

    // Writes every byte. 0 written, PEM_ERROR_PORT_NOT_OPEN after close,
    // PEM_ERROR_WRITE_DATA_FAILED when the write fails or the line is gone,
    // PEM_ERROR_INVALID_PARAMETER for a NULL buffer with a length.
    int write(const char* bytes, std::size_t length);

    // Takes the port from the reader until the lease ends. A chunk the reader
    // had already taken has gone to the data sink when this returns. nullopt
    // after close or once the port is gone.
    std::optional<Lease> lease();

    // Ends the wait of the lease under way (Woken), or the first wait of the
    // next lease when none is under way. Any thread.
    void wakeLease();

    // Keeps the reader off the port until the ReaderOff ends, whatever comes;
    // leases taken meanwhile read what comes as always. What came that no
    // lease read wakes the reader when the last ReaderOff ends. Any thread.
    ReaderOff readerOff();

    // Open and not gone.
    bool isOpen() const;
    const std::string& path() const;

    // The sink registered last receives the data (or the gone report); when
    // its owner releases it, the one registered before takes over. An empty
    // function removes the owner's sink.
    void setDataSink(const void* owner, DataSink sink);
    void setGoneSink(const void* owner, GoneSink sink);
    // Removes the owner's sinks and waits until none of them runs (unless
    // called on the reader thread).
    void releaseSinks(const void* owner);

    struct Link;

private:
    explicit CommWorker(std::shared_ptr<Link> link);

    std::shared_ptr<Link> link_;
    std::thread reader_;
    friend class PortRegistry;
    int users_ = 0; // guarded by the registry
};

// The port taken from the reader: the holder writes and reads itself. The
// holder must not close the port while it holds the lease, and keeps the
// CommWorker alive until the lease ends. Whether its traffic is logged is
// asked once, when the lease is taken: a change of the log's level applies
// from the next lease on.
class CommWorker::Lease {
public:
    enum class Wait {
        Data,     // chunk holds what was read (followed by a zero byte)
        Woken,    // the wake descriptor turned readable
        TimedOut, // the deadline passed
        Broken,   // the port is closing, or the line broke (end of file, I/O error)
    };

    Lease(Lease&&) noexcept = default;
    Lease& operator=(Lease&&) = delete;

    // Waits for data until the deadline, a wakeLease() (Woken; the holder
    // then calls drainWake) or the close of the port (Broken). Reads once.
    // The wait is an epoll set made once per port, so it costs the port's
    // wait queues nothing.
    Wait read(std::chrono::steady_clock::time_point deadline, std::string_view& chunk);
    // Consumes the wake-ups given so far.
    void drainWake();
    // As CommWorker::write; *waited (when given) is set when the output
    // queue was full and the write had to wait for room.
    int write(const char* bytes, std::size_t length, bool* waited = nullptr);

private:
    friend class CommWorker;
    Lease(Link* link, std::unique_lock<std::mutex> io);
    Link* link_; // the worker's, which outlives the lease
    std::unique_lock<std::mutex> io_;
    bool logOn_; // trafficLogOn() when the lease was taken
};

// The reader kept off the port (CommWorker::readerOff). It keeps the port's
// state alive, so it may outlive the CommWorker; after close it does nothing.
class CommWorker::ReaderOff {
public:
    ReaderOff(ReaderOff&& other) noexcept = default;
    ReaderOff& operator=(ReaderOff&&) = delete;
    ReaderOff(const ReaderOff&) = delete;
    ReaderOff& operator=(const ReaderOff&) = delete;
    ~ReaderOff(); // the reader listens again

private:
    friend class CommWorker;
    explicit ReaderOff(std::shared_ptr<Link> link);
    std::shared_ptr<Link> link_;
};

} // namespace pem::ports

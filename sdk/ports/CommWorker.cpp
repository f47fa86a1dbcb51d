#include "ports/CommWorker.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>
#include <utility>

#include "pem/PemErrors.h"
#include "pem/PemSysPath.h"
#include "ports/SinkStack.h"
#include "ports/TrafficLog.h"
#include "ports/TrafficText.h"
#include "ports/CommDevice.h"
#include "Public/PemVariant.h"
#include "Public/TypedLog.h"
#include "Public/UniqueFd.h"

namespace pem::ports {

// Everything the reader thread uses. The thread keeps its own reference, so
// a port closed or destroyed from inside a sink stays valid until it ends.
struct CommWorker::Link {
    std::string path;
    ReaderTiming timing;
    UniqueFd fd;
    UniqueFd wake; // eventfd, readable once closing starts
    UniqueFd epoll; // the reader's wait: the port (one-shot) and the wake descriptor
    std::atomic<bool> closing{false};
    std::atomic<bool> gone{false};
    std::mutex writeMutex;
    // Held by the reader while it reads and hands a chunk on, and by a lease
    // for its whole life: whoever holds it owns the port's input.
    std::mutex ioMutex;
    // The port's place in the reader's epoll set, changed by the reader and
    // by a ReaderOff. Taken after ioMutex, never before it.
    std::mutex armMutex;
    bool watched = true;         // the port is in the reader's set (armed or spent)
    int readersOff = 0;          // ReaderOffs alive: the reader does not put the port back
    // The waits of lease holders: an epoll set holding the port, `wake` and
    // `leaseWake`, registered once, so a wait costs no registration on the
    // port's wait queues. The port is edge triggered there: a level-triggered
    // port goes back on the set's ready list each time it is reported, so
    // the next exchange's wait, right after its write, polls the terminal
    // again for nothing; and a terminal's poll first waits for its pending
    // input work (the echo just sent), a switch out and back. That was about
    // 6 % of an AT transaction's CPU.
    UniqueFd leaseEpoll;
    // What the lease set reported of the port that no read has followed yet
    // (the wait ended woken or closing with data there, or the read was
    // interrupted), or that the line broke: the edge is spent, so the next
    // lease read looks first. Guarded by ioMutex.
    short leasePortEvents = 0;
    UniqueFd leaseWake; // eventfd: wakes the lease holder (wakeLease)
    TrafficMasker masker;               // guarded by ioMutex
    std::unique_ptr<char[]> leaseBuffer; // guarded by ioMutex
    std::mutex dispatchMutex; // held while a sink runs
    SinkStack<DataSink> data;
    SinkStack<GoneSink> goneSink;
};

namespace {

thread_local const CommWorker::Link* tlReaderLink = nullptr;

bool onReaderThreadOf(const CommWorker::Link& link) { return tlReaderLink == &link; }

// Waits up to `pause` for the wake descriptor; true when closing started.
bool pauseUnlessWoken(const CommWorker::Link& link, std::chrono::milliseconds pause) {
    pollfd p{link.wake.get(), POLLIN, 0};
    const int r = ::poll(&p, 1, static_cast<int>(pause.count()));
    return r > 0 || link.closing.load();
}

void deliverData(CommWorker::Link& link, const char* bytes, std::size_t length) {
    std::lock_guard lock(link.dispatchMutex);
    if (link.closing.load()) {
        return;
    }
    if (const auto sink = link.data.active()) {
        (*sink)(bytes, length);
    }
}

void reportGone(CommWorker::Link& link) {
    link.gone.store(true);
    logPortEvent("port gone", link.path);
    std::lock_guard lock(link.dispatchMutex);
    if (link.closing.load()) {
        return;
    }
    if (const auto sink = link.goneSink.active()) {
        (*sink)();
    }
}

constexpr std::uint64_t kPortEvent = 0, kWakeEvent = 1, kLeaseWakeEvent = 2;

// Arms the reader's one-shot wait on the port; `watched`: the port is still
// in the reader's epoll set (else it is added back).
void armPort(const CommWorker::Link& link, bool watched) {
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLONESHOT;
    ev.data.u64 = kPortEvent;
    ::epoll_ctl(link.epoll.get(), watched ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, link.fd.get(), &ev);
}

// Takes the port out of the reader's epoll set while exchanges own it: even
// a spent one-shot keeps the set on the port's wait queues, and every write
// and every arrival of an exchange would call it.
void unwatchPort(const CommWorker::Link& link) {
    ::epoll_ctl(link.epoll.get(), EPOLL_CTL_DEL, link.fd.get(), nullptr);
}

// The MMS build traces the device's writes and reads: the steps of a write
// to "CommWorkerlog.txt", the bytes of both directions to "DataCard.txt",
// secrets masked (its log writer decides whether anything is written).
void traceStep(const char* text) {
    if constexpr (pem::variant::kMms) {
        KVLOG_OutputLog(text, "CommWorkerlog.txt", 2);
    }
}

void traceTraffic(const char* direction, const std::string& masked) {
    if constexpr (pem::variant::kMms) {
        KVLOG_OutputLog((std::string(direction) + " " + masked).c_str(), "DataCard.txt", 2);
    }
}

// A read's bytes, masked, to the traffic log and the MMS build's trace.
[[gnu::noinline]] void logChunkText(CommWorker::Link& link, const char* bytes, std::size_t length, bool logOn) {
    const std::string masked = link.masker.next({bytes, length});
    if (logOn) {
        logTraffic(masked);
    }
    traceTraffic("Read", masked);
}

// The traffic text is built only when a log would write it (out of the way
// of every read). `logOn`: what trafficLogOn() answered for this read (a
// lease asks once for all of its own).
void logChunk(CommWorker::Link& link, const char* bytes, std::size_t length, bool logOn) {
    if (logOn || pem::variant::kMms) {
        logChunkText(link, bytes, length, logOn);
    }
}

// The bytes written, masked, to the traffic log and the MMS build's trace.
[[gnu::noinline]] void logWrittenText(const char* bytes, std::size_t length, bool logOn) {
    const std::string text = trafficText({bytes, length});
    if (logOn) {
        logTraffic(text);
    }
    traceStep("Write Success!");
    traceTraffic("Write", text);
}

// Writes every byte under the port's write lock and logs them (`logOn` as
// for logChunk). Inline in both of its callers: a lease's write is one call.
[[gnu::always_inline]] inline int writeLink(CommWorker::Link& link, const char* bytes, std::size_t length, bool logOn, bool* waited = nullptr) {
    if (!bytes && length > 0) {
        return PEM_ERROR_INVALID_PARAMETER;
    }
    std::lock_guard lock(link.writeMutex);
    traceStep("Write enter!");
    if (link.closing.load() || !link.fd.valid()) {
        traceStep("Write Failed error code = -1");
        return PEM_ERROR_PORT_NOT_OPEN;
    }
    if (link.gone.load() || !writeAll(link.fd.get(), bytes, length, link.wake.get(), waited)) {
        traceStep("Write Failed error code = -2");
        return PEM_ERROR_WRITE_DATA_FAILED;
    }
    if (logOn || pem::variant::kMms) {
        logWrittenText(bytes, length, logOn);
    }
    return PEM_ERROR_SUCCESS;
}

enum class ReadResult { Data, Again, Broken };

// Inline in both of its callers: a lease's read is one call.
[[gnu::always_inline]] inline ReadResult readOnce(int fd, short revents, char* buffer, ssize_t& count) {
    count = readPort(fd, buffer, kReadBufferSize);
    if (count > 0) {
        return ReadResult::Data;
    }
    if (count < 0 && errno == EINTR) {
        return ReadResult::Again;
    }
    // Readable without data is only plausible when poll saw no hang-up.
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && !(revents & (POLLHUP | POLLERR))) {
        return ReadResult::Again;
    }
    return ReadResult::Broken; // end of file, EIO, ...
}

// The reader thread: waits on the port and the wake descriptor, hands what
// comes to the data sink, and keeps off the port while exchanges own it.
class PortReader {
public:
    PortReader(CommWorker::Link& link, char* buffer) : link_(link), fd_(link.fd.get()), buffer_(buffer) {}
    void run();

private:
    enum class Woke { Port, Timeout, Again, Stop };
    Woke wait(short& revents);
    bool readChunk(std::unique_lock<std::mutex>& io, short revents);
    void listen();
    void park();

    CommWorker::Link& link_;
    const int fd_;
    char* const buffer_; // kReadBufferSize + 1 bytes
    int broken_ = 0;
    // -1 while listening; the park time once an exchange was seen to own the port.
    int timeout_ = -1;
};

void PortReader::run() {
    while (!link_.closing.load()) {
        short revents = 0;
        const Woke woke = wait(revents);
        if (woke == Woke::Stop) {
            return;
        }
        if (woke == Woke::Again) {
            continue;
        }
        if (woke == Woke::Timeout) {
            // Parked long enough: listen again. While exchanges keep
            // following one another their data wakes the reader once per
            // park; what is left when they end is read at once.
            listen();
            continue;
        }
        // Never waits on the port lock while an exchange holds it: a waiter
        // there would make every exchange that ends wake it (a system call
        // on each side) and, losing the lock to the next exchange, wait again.
        std::unique_lock io(link_.ioMutex, std::try_to_lock);
        if (link_.closing.load()) {
            return;
        }
        if (!io.owns_lock()) {
            // An exchange owns the port and reads what came. Its one-shot
            // spent, the reader stays off the port for a while, so the
            // exchanges that follow (a message list) hand the port over at
            // no cost.
            park();
            continue;
        }
        if (!readChunk(io, revents)) {
            return;
        }
        listen();
    }
}

// One wait on the port and the wake descriptor; Stop once closing started or
// the wait itself failed (the port reported gone).
PortReader::Woke PortReader::wait(short& revents) {
    epoll_event events[2];
    const int n = ::epoll_wait(link_.epoll.get(), events, 2, timeout_);
    if (n < 0) {
        if (errno == EINTR) {
            return Woke::Again;
        }
        reportGone(link_);
        return Woke::Stop;
    }
    bool portReady = false;
    for (int i = 0; i < n; ++i) {
        if (events[i].data.u64 == kWakeEvent) {
            return Woke::Stop;
        }
        portReady = true;
        revents = static_cast<short>(events[i].events);
    }
    return portReady ? Woke::Port : Woke::Timeout;
}

// Reads what the port holds, with `io` held, and hands it on; false when the
// reader ends (the line broke for good, or closing started during a pause).
bool PortReader::readChunk(std::unique_lock<std::mutex>& io, short revents) {
    ssize_t count = 0;
    switch (readOnce(fd_, revents, buffer_, count)) {
    case ReadResult::Data:
        broken_ = 0;
        buffer_[count] = '\0';
        logChunk(link_, buffer_, static_cast<std::size_t>(count), trafficLogOn());
        deliverData(link_, buffer_, static_cast<std::size_t>(count));
        break;
    case ReadResult::Again:
        break;
    case ReadResult::Broken:
        // A broken line keeps reporting itself at once; pause instead of
        // spinning, and give up after a few tries.
        io.unlock();
        if (++broken_ >= link_.timing.brokenLimit) {
            reportGone(link_);
            return false;
        }
        if (pauseUnlessWoken(link_, link_.timing.brokenBackoff)) {
            return false;
        }
        io.lock();
        break;
    }
    return true;
}

void PortReader::listen() {
    std::lock_guard arm(link_.armMutex);
    timeout_ = -1;
    if (link_.readersOff == 0) {
        armPort(link_, link_.watched);
        link_.watched = true;
    }
}

void PortReader::park() {
    std::lock_guard arm(link_.armMutex);
    timeout_ = static_cast<int>(link_.timing.parkAfterExchange.count());
    if (link_.watched) {
        unwatchPort(link_);
        link_.watched = false;
    }
}

void DevManager_StartReadThread(std::shared_ptr<CommWorker::Link> link) {
    traceStep("CCommWorker::DoRead  enter Comm port ReadThread");
    tlReaderLink = link.get();
    const std::unique_ptr<char[]> buffer(new (std::nothrow) char[kReadBufferSize + 1]);
    if (!buffer) {
        return;
    }
    PortReader(*link, buffer.get()).run();
}

} // namespace

CommWorker::CommWorker(std::shared_ptr<Link> link) : link_(std::move(link)) {}

std::shared_ptr<CommWorker> CommWorker::open(const std::string& logicalPath, ReaderTiming timing) {
    if (logicalPath.empty()) {
        return nullptr;
    }
    UniqueFd fd = openModemTty(pem::sysPath(logicalPath));
    if (!fd.valid()) {
        logPortEvent("open failed", logicalPath);
        return nullptr;
    }
    UniqueFd wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wake.valid()) {
        return nullptr;
    }
    UniqueFd epoll(::epoll_create1(EPOLL_CLOEXEC));
    if (!epoll.valid()) {
        return nullptr;
    }
    epoll_event portEvent{};
    portEvent.events = EPOLLIN | EPOLLONESHOT;
    portEvent.data.u64 = kPortEvent;
    epoll_event wakeEvent{};
    wakeEvent.events = EPOLLIN;
    wakeEvent.data.u64 = kWakeEvent;
    if (::epoll_ctl(epoll.get(), EPOLL_CTL_ADD, fd.get(), &portEvent) != 0 ||
        ::epoll_ctl(epoll.get(), EPOLL_CTL_ADD, wake.get(), &wakeEvent) != 0) {
        return nullptr;
    }
    UniqueFd leaseEpoll(::epoll_create1(EPOLL_CLOEXEC));
    UniqueFd leaseWake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!leaseEpoll.valid() || !leaseWake.valid()) {
        return nullptr;
    }
    epoll_event leasePort{};
    leasePort.events = EPOLLIN | EPOLLET;
    leasePort.data.u64 = kPortEvent;
    epoll_event leaseWakeEvent{};
    leaseWakeEvent.events = EPOLLIN;
    leaseWakeEvent.data.u64 = kLeaseWakeEvent;
    if (::epoll_ctl(leaseEpoll.get(), EPOLL_CTL_ADD, fd.get(), &leasePort) != 0 ||
        ::epoll_ctl(leaseEpoll.get(), EPOLL_CTL_ADD, wake.get(), &wakeEvent) != 0 ||
        ::epoll_ctl(leaseEpoll.get(), EPOLL_CTL_ADD, leaseWake.get(), &leaseWakeEvent) != 0) {
        return nullptr;
    }
    auto link = std::make_shared<Link>();
    link->path = logicalPath;
    link->timing = timing;
    link->fd = std::move(fd);
    link->wake = std::move(wake);
    link->epoll = std::move(epoll);
    link->leaseEpoll = std::move(leaseEpoll);
    link->leaseWake = std::move(leaseWake);

    std::shared_ptr<CommWorker> worker(new CommWorker(link));
    try {
        worker->reader_ = std::thread(DevManager_StartReadThread, link);
    } catch (const std::system_error&) {
        return nullptr;
    }
    // Named before anyone can look for it among the process's threads.
    ::pthread_setname_np(worker->reader_.native_handle(), "pem-port-read");
    return worker;
}

CommWorker::~CommWorker() { close(); }

void CommWorker::close() {
    Link& link = *link_;
    if (link.closing.exchange(true)) {
        return;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(link.wake.get(), &one, sizeof one);
    const bool fromSink = onReaderThreadOf(link);
    if (reader_.joinable()) {
        if (fromSink) {
            reader_.detach(); // closed from a sink: the reader ends when it returns
        } else {
            reader_.join();
        }
    }
    // An exchange under way still reads the descriptor: the wake-up ends its
    // wait, and the descriptor goes only once its lease is over. A sink runs
    // under that lock already.
    std::unique_lock io(link.ioMutex, std::defer_lock);
    if (!fromSink) io.lock();
    std::lock_guard lock(link.writeMutex);
    std::lock_guard arm(link.armMutex); // a ReaderOff ending now puts back no closed port
    link.fd.reset();
}

int CommWorker::write(const char* bytes, std::size_t length) {
    return writeLink(*link_, bytes, length, trafficLogOn());
}

std::optional<CommWorker::Lease> CommWorker::lease() {
    std::unique_lock io(link_->ioMutex);
    if (!isOpen()) [[unlikely]] {
        return std::nullopt;
    }
    if (!link_->leaseBuffer) [[unlikely]] {
        link_->leaseBuffer.reset(new (std::nothrow) char[kReadBufferSize + 1]);
        if (!link_->leaseBuffer) {
            return std::nullopt;
        }
    }
    return Lease(link_.get(), std::move(io));
}

void CommWorker::wakeLease() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(link_->leaseWake.get(), &one, sizeof one);
}

CommWorker::ReaderOff CommWorker::readerOff() {
    Link& link = *link_;
    std::lock_guard arm(link.armMutex);
    ++link.readersOff;
    if (link.watched && !link.closing.load()) {
        unwatchPort(link);
        link.watched = false;
    }
    return ReaderOff(link_);
}

CommWorker::ReaderOff::ReaderOff(std::shared_ptr<Link> link) : link_(std::move(link)) {}

CommWorker::ReaderOff::~ReaderOff() {
    if (!link_) {
        return; // moved from
    }
    Link& link = *link_;
    std::lock_guard arm(link.armMutex);
    if (--link.readersOff > 0 || link.watched || link.closing.load()) {
        return;
    }
    // The exchanges of the pass read their own answers: what comes from now
    // on, or came meanwhile unread, is the reader's at once.
    armPort(link, false);
    link.watched = true;
}

CommWorker::Lease::Lease(Link* link, std::unique_lock<std::mutex> io)
    : link_(link), io_(std::move(io)), logOn_(trafficLogOn()) {}

void CommWorker::Lease::drainWake() {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = ::read(link_->leaseWake.get(), &count, sizeof count);
}

namespace {

// How a lease's wait that brought nothing to read ends (`n` the wait's
// result): failed, timed out, closing or woken; nullopt: wait again (a
// signal, a wait that ended early, an event of no interest).
[[gnu::cold]] std::optional<CommWorker::Lease::Wait> waitWithoutData(const CommWorker::Link& link, int n, bool woken,
                                                                    std::chrono::steady_clock::time_point deadline) {
    using Wait = CommWorker::Lease::Wait;
    if (n < 0) {
        return errno == EINTR ? std::nullopt : std::optional(Wait::Broken);
    }
    if (n == 0) {
        const bool bounded = deadline != std::chrono::steady_clock::time_point::max();
        return bounded && std::chrono::steady_clock::now() >= deadline ? std::optional(Wait::TimedOut) : std::nullopt;
    }
    if (link.closing.load()) {
        return Wait::Broken;
    }
    return woken ? std::optional(Wait::Woken) : std::nullopt;
}

} // namespace

CommWorker::Lease::Wait CommWorker::Lease::read(std::chrono::steady_clock::time_point deadline,
                                                std::string_view& chunk) {
    Link& link = *link_;
    const int fd = link.fd.get();
    for (;;) {
        if (link.closing.load() || link.gone.load()) [[unlikely]] {
            return Wait::Broken;
        }
        // A deadline that has passed still looks once at what is there.
        const bool bounded = deadline != std::chrono::steady_clock::time_point::max();
        int timeout = -1;
        if (bounded) [[likely]] {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            timeout = static_cast<int>(std::clamp<long long>(left.count(), 0, 1 << 30));
        }
        // An edge reported before and not read yet is read first.
        short revents = std::exchange(link.leasePortEvents, short{0});
        if (revents == 0) [[likely]] {
            epoll_event events[3];
            const int n = ::epoll_wait(link.leaseEpoll.get(), events, 3, timeout);
            bool woken = false;
            bool closing = false;
            for (int i = 0; i < n; ++i) {
                if (events[i].data.u64 == kWakeEvent) {
                    closing = true;
                } else if (events[i].data.u64 == kLeaseWakeEvent) {
                    woken = true;
                } else {
                    revents = static_cast<short>(events[i].events);
                }
            }
            if (n <= 0 || woken || closing || revents == 0 || link.closing.load()) [[unlikely]] {
                link.leasePortEvents = revents; // the spent edge, for the next read
                if (closing) {
                    return Wait::Broken;
                }
                if (const auto end = waitWithoutData(link, n, woken, deadline)) {
                    return *end;
                }
                continue;
            }
        }
        ssize_t count = 0;
        const ReadResult result = readOnce(fd, revents, link.leaseBuffer.get(), count);
        if (result == ReadResult::Data) [[likely]] {
            if (static_cast<std::size_t>(count) == kReadBufferSize) [[unlikely]] {
                link.leasePortEvents = revents; // a full buffer may have left more behind
            }
            link.leaseBuffer[count] = '\0';
            logChunk(link, link.leaseBuffer.get(), static_cast<std::size_t>(count), logOn_);
            chunk = std::string_view(link.leaseBuffer.get(), static_cast<std::size_t>(count));
            return Wait::Data;
        }
        if (result == ReadResult::Again && errno == EINTR) {
            link.leasePortEvents = revents; // interrupted: what came is still there
            continue;
        }
        if (result == ReadResult::Broken) {
            // The reader confirms and reports it once the lease ends. A broken
            // line reports no new edge: the next lease reads first, and so
            // learns it at once too.
            link.leasePortEvents = EPOLLIN;
            return Wait::Broken;
        }
    }
}

int CommWorker::Lease::write(const char* bytes, std::size_t length, bool* waited) {
    return writeLink(*link_, bytes, length, logOn_, waited);
}

bool CommWorker::isOpen() const { return !link_->closing.load() && !link_->gone.load(); }

const std::string& CommWorker::path() const { return link_->path; }

void CommWorker::setDataSink(const void* owner, DataSink sink) { link_->data.set(owner, std::move(sink)); }

void CommWorker::setGoneSink(const void* owner, GoneSink sink) { link_->goneSink.set(owner, std::move(sink)); }

void CommWorker::releaseSinks(const void* owner) {
    Link& link = *link_;
    link.data.release(owner);
    link.goneSink.release(owner);
    if (!onReaderThreadOf(link)) {
        std::lock_guard wait(link.dispatchMutex); // a running sink finishes first
    }
}

} // namespace pem::ports

// Server watch and client reader of the task transport.
#include "TaskManagerTools/CSocketManager.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "Public/KV_LOG.h"
#include "TaskManagerTools/CSocketTool.h"
#include "TaskManagerTools/PeerOwner.h"

namespace pem::mc {
namespace {

// Room for a burst of connections waiting to be accepted: a newcomer is not
// turned away while a flood is taken in.
constexpr int kBacklog = 128;
// Connections accepted for one listener event before the others get a turn.
constexpr int kAcceptsPerEvent = 64;
// Reads of one connection for one event before the others get a turn.
constexpr int kReadsPerEvent = 64;
// How long accepting pauses when the process has no descriptor left.
constexpr long long kAcceptPauseMs = 100;

// The descriptors the process has open.
std::size_t openDescriptors()
{
    DIR* dir = ::opendir("/proc/self/fd");
    if (dir == nullptr) return 0;
    std::size_t n = 0;
    while (const dirent* e = ::readdir(dir))
        if (e->d_name[0] != '.') ++n;
    ::closedir(dir);
    return n > 0 ? n - 1 : 0; // not the directory's own
}

std::size_t softDescriptorLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
    return static_cast<std::size_t>(limit.rlim_cur);
}

long long nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One read of at most a packet's size; 0 when the peer closed or failed.
ssize_t readSome(int fd, u8* buffer, std::size_t size)
{
    ssize_t n;
    do {
        n = ::recv(fd, buffer, size, MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return -1;
    return n < 0 ? 0 : n;
}

} // namespace

WakeFd::WakeFd() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void WakeFd::wake() const
{
    const uint64_t one = 1;
    (void)!::write(fd_.get(), &one, sizeof one);
}

void WakeFd::drain() const
{
    uint64_t value;
    (void)!::read(fd_.get(), &value, sizeof value);
}

// Server ------------------------------------------------------------------

std::size_t raiseDescriptorLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) != 0)
            KVLOG_Interface(KVLOG_TYPE_INTERFACE, 2, "multi-client: the descriptor limit stays %llu",
                            static_cast<unsigned long long>(limit.rlim_cur));
    }
    return softDescriptorLimit();
}

std::size_t SocketServer::clientCapFor(std::size_t softLimit, std::size_t open)
{
    const std::size_t used = open + kReservedFds;
    const std::size_t room = softLimit > used ? softLimit - used : 0;
    return std::clamp<std::size_t>(room, 1, kMaxClients);
}

ServerLimits ServerLimits::fromEnvironment()
{
    ServerLimits limits;
    const char* text = ::secure_getenv("PEM_MULTICLIENT_SECOND_MS");
    if (text == nullptr || *text == '\0') return limits;
    char* end = nullptr;
    const long long second = std::strtoll(text, &end, 10);
    if (*end != '\0' || second < 1 || second > 1000) return limits;
    limits.firstPacketMs = limits.firstPacketMs / 1000 * second;
    limits.packetMs = limits.packetMs / 1000 * second;
    limits.idleMs = limits.idleMs / 1000 * second;
    return limits;
}

namespace {

// Event tags of the server's epoll set; connections are tagged from kFirstConnection.
enum : uint64_t { kStopTag, kWorkTag, kListenerTag, kFirstConnection = 16 };

} // namespace

bool SocketServer::open(u16 port, OnPacket onPacket, OnClosed onClosed, ServerLimits limits)
{
    if (listener_.valid()) return true;
    limits_ = limits;
    nextSweepMs_ = 0;
    interrupted_ = false;
    {
        std::lock_guard l(pauseLock_);
        pausedUntilMs_ = 0;
    }
    // Besides the listener, its epoll set and the two wake-ups.
    cap_ = clientCapFor(softDescriptorLimit(), openDescriptors() + 2);
    if (cap_ < kMaxClients)
        KVLOG_Interface(KVLOG_TYPE_INTERFACE, 2, "multi-client: at most %zu clients (descriptor limit)", cap_);
    listener_ = Socket_Listen(port, kBacklog);
    if (listener_.valid()) ::fcntl(listener_.get(), F_SETFL, ::fcntl(listener_.get(), F_GETFL) | O_NONBLOCK);
    epoll_ = UniqueFd(::epoll_create1(EPOLL_CLOEXEC));
    epoll_event stop{}, work{};
    stop.events = EPOLLIN; // level: every watcher sees it
    stop.data.u64 = kStopTag;
    work.events = EPOLLIN | EPOLLET; // edge: one watcher per wake-up
    work.data.u64 = kWorkTag;
    if (!listener_.valid() || !epoll_.valid() || wake_.fd() < 0 || work_.fd() < 0 ||
        ::epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, wake_.fd(), &stop) != 0 ||
        ::epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, work_.fd(), &work) != 0 ||
        !arm(listener_.get(), kListenerTag, false)) {
        listener_.reset();
        epoll_.reset();
        return false;
    }
    onPacket_ = std::move(onPacket);
    onClosed_ = std::move(onClosed);
    wake_.drain();
    work_.drain();
    return true;
}

void SocketServer::close()
{
    std::map<u32, std::shared_ptr<Connection>> closing;
    {
        std::lock_guard l(lock_);
        closing.swap(table_);
    }
    for (auto& [id, c] : closing) ::shutdown(c->fd.get(), SHUT_RDWR);
    closing.clear();
    listener_.reset();
    epoll_.reset();
    wake_.drain();
    interrupted_ = false;
}

bool SocketServer::arm(int fd, uint64_t tag, bool added)
{
    epoll_event e{};
    // The listener raises one event at a time: the thread that takes it
    // accepts, then arms it again (or not, while accepting pauses). A
    // connection raises an event for each arrival of bytes (edge-triggered),
    // so it stays watched without a system call per request: its reader
    // reads until the socket is empty, and bytes that come later raise a new
    // event.
    e.events = tag == kListenerTag ? EPOLLIN | EPOLLRDHUP | EPOLLONESHOT : EPOLLIN | EPOLLRDHUP | EPOLLET;
    e.data.u64 = tag;
    return ::epoll_ctl(epoll_.get(), added ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &e) == 0;
}

std::shared_ptr<SocketServer::Connection> SocketServer::find(u32 id) const
{
    std::lock_guard l(lock_);
    const auto it = table_.find(id);
    return it == table_.end() ? nullptr : it->second;
}

bool SocketServer::send(u32 conn, const void* data, std::size_t length)
{
    const auto c = find(conn);
    if (!c) return false;
    if (length == 0) return true;
    bool sent;
    {
        std::lock_guard l(c->sendLock);
        sent = Socket_SendPacket(c->fd.get(), data, length);
    }
    // A peer that does not take its packets loses its connection: it would
    // hold every later send to it for the whole wait.
    if (!sent) drop(conn);
    return sent;
}

void SocketServer::broadcast(const void* data, std::size_t length)
{
    std::vector<u32> ids;
    {
        std::lock_guard l(lock_);
        for (const auto& [id, c] : table_) ids.push_back(id);
    }
    for (u32 id : ids) send(id, data, length);
}

std::size_t SocketServer::clientCount() const
{
    std::lock_guard l(lock_);
    return table_.size();
}

void SocketServer::drop(u32 id)
{
    std::shared_ptr<Connection> c;
    {
        std::lock_guard l(lock_);
        const auto it = table_.find(id);
        if (it == table_.end()) return;
        c = it->second;
        table_.erase(it);
    }
    // A send in progress on another thread fails at once; the descriptor is
    // closed when its last user lets go, so it is never reused under a send.
    (void)::epoll_ctl(epoll_.get(), EPOLL_CTL_DEL, c->fd.get(), nullptr);
    ::shutdown(c->fd.get(), SHUT_RDWR);
    if (onClosed_) onClosed_(id);
    c.reset();
    rearmListener(false, true); // a descriptor may be free again
}

void SocketServer::rearmListener(bool pause, bool force)
{
    {
        std::lock_guard l(pauseLock_);
        const long long now = nowMs();
        if (pause) {
            // The listener stays unwatched: a watch retried at once would
            // fail again at once, as long as no descriptor frees.
            if (pausedUntilMs_ == 0)
                KVLOG_Interface(KVLOG_TYPE_INTERFACE, 2, "multi-client: no descriptor left, accepting pauses");
            pausedUntilMs_ = now + kAcceptPauseMs;
            return;
        }
        if (pausedUntilMs_ != 0) {
            if (!force && now < pausedUntilMs_) return;
            pausedUntilMs_ = 0;
        } else if (force) {
            return; // not paused: the listener is watched already
        }
    }
    arm(listener_.get(), kListenerTag, true);
}

long long SocketServer::pauseLeftMs() const
{
    std::lock_guard l(pauseLock_);
    if (pausedUntilMs_ == 0) return -1;
    return std::max(0LL, pausedUntilMs_ - nowMs());
}

std::shared_ptr<SocketServer::Connection> SocketServer::evictFor()
{
    std::shared_ptr<Connection> oldestUnproven, longestIdle;
    std::size_t unproven = 0;
    for (const auto& [id, c] : table_) {
        const long long last = c->lastPacketMs.load();
        if (last == 0) {
            ++unproven;
            if (!oldestUnproven || c->openedMs < oldestUnproven->openedMs) oldestUnproven = c;
        } else if (!longestIdle || last < longestIdle->lastPacketMs.load()) {
            longestIdle = c;
        }
    }
    if (unproven >= limits_.maxUnproven) return oldestUnproven;
    if (table_.size() < cap_) return nullptr;
    return oldestUnproven ? oldestUnproven : longestIdle;
}

bool SocketServer::accept()
{
    for (int i = 0; i < kAcceptsPerEvent; ++i) {
        UniqueFd fd(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!fd.valid())
            return !(errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM);
        const auto owner = peerOwner(fd.get());
        if (!owner || *owner != ::geteuid()) {
            KVLOG_Interface(KVLOG_TYPE_INTERFACE, 2, "multi-client: refused a peer of another user");
            continue;
        }
        Socket_NoDelay(fd.get());
        auto c = std::make_shared<Connection>();
        c->fd = std::move(fd);
        c->openedMs = nowMs();
        std::shared_ptr<Connection> evicted;
        {
            std::lock_guard l(lock_);
            c->id = nextId_++;
            if (nextId_ == 0) nextId_ = 1;
            if (arm(c->fd.get(), kFirstConnection + c->id, false)) {
                evicted = evictFor();
                if (evicted) table_.erase(evicted->id);
                table_.emplace(c->id, c);
            }
        }
        if (evicted) {
            KVLOG_Interface(KVLOG_TYPE_INTERFACE, 2, "multi-client: closed connection %u to make room", evicted->id);
            (void)::epoll_ctl(epoll_.get(), EPOLL_CTL_DEL, evicted->fd.get(), nullptr);
            ::shutdown(evicted->fd.get(), SHUT_RDWR);
            if (onClosed_) onClosed_(evicted->id);
        }
    }
    return true;
}

void SocketServer::sweep()
{
    const long long now = nowMs();
    long long due = nextSweepMs_.load();
    const long long step =
        std::max(10LL, std::min(limits_.firstPacketMs, limits_.packetMs) / 4);
    if (now < due || !nextSweepMs_.compare_exchange_strong(due, now + step)) return;
    std::vector<u32> late;
    {
        std::lock_guard l(lock_);
        for (const auto& [id, c] : table_) {
            const long long last = c->lastPacketMs.load();
            const long long begun = c->packetBegunMs.load();
            if ((last == 0 && now - c->openedMs > limits_.firstPacketMs) ||
                (begun != 0 && now - begun > limits_.packetMs) || (last != 0 && limits_.idleMs > 0 && now - last > limits_.idleMs))
                late.push_back(id);
        }
    }
    for (u32 id : late) {
        KVLOG_Interface(KVLOG_TYPE_INTERFACE, 2, "multi-client: closed connection %u past its time limit", id);
        drop(id);
    }
}

SocketServer::Served SocketServer::serve(Connection& c, std::size_t* packets)
{
    u8 buffer[kPacketSize];
    for (int reads = 0; reads < kReadsPerEvent; ++reads) {
        const ssize_t n = readSome(c.fd.get(), buffer, sizeof buffer);
        if (n < 0) return Served::Empty;
        if (n == 0) return Served::Over;
        const u32 id = c.id;
        const long long now = nowMs();
        if (c.stream.pending() == 0) c.packetBegunMs = now;
        const bool ok = c.stream.feed(buffer, static_cast<std::size_t>(n), [&](const u8* packet, std::size_t length) {
            c.lastPacketMs = now;
            if (packets != nullptr) ++*packets;
            if (onPacket_) onPacket_(id, packet, length);
        });
        // A packet left unfinished began with this read when none was
        // pending, else it goes on being timed from its first byte.
        if (c.stream.pending() == 0)
            c.packetBegunMs = 0;
        else if (c.lastPacketMs.load() == now)
            c.packetBegunMs = now;
        if (!ok) return Served::Over;
        // A short read emptied the socket: no read is needed to find out.
        if (static_cast<std::size_t>(n) < sizeof buffer) return Served::Empty;
    }
    return Served::More;
}

void SocketServer::hold(u32 conn)
{
    const auto c = find(conn);
    if (!c || c->held.exchange(true)) return;
    epoll_event off{}; // no events: its bytes wake nobody
    off.data.u64 = kFirstConnection + conn;
    if (::epoll_ctl(epoll_.get(), EPOLL_CTL_MOD, c->fd.get(), &off) != 0) c->held = false;
}

void SocketServer::release(u32 conn)
{
    const auto c = find(conn);
    if (c && c->held.exchange(false) && !arm(c->fd.get(), kFirstConnection + conn, true)) drop(conn);
}

bool SocketServer::linger(u32 conn, std::chrono::microseconds budget)
{
    const auto c = find(conn);
    if (!c) return false;
    const auto deadline = std::chrono::steady_clock::now() + budget;
    std::size_t packets = 0;
    Served served = Served::Empty;
    while (c->held && !interrupted_) {
        {
            std::lock_guard r(c->readLock);
            served = serve(*c, &packets);
        }
        if (packets > 0 || served != Served::Empty || std::chrono::steady_clock::now() >= deadline) break;
        Socket_SpinPause();
    }
    if (served == Served::Over) {
        drop(conn);
        return false;
    }
    if (packets > 0) return true;
    release(conn);
    return false;
}

void SocketServer::watch()
{
    if (!epoll_.valid()) return;
    epoll_event events[16];
    // Woken at least every quarter of the shortest limit to close the
    // connections past theirs, and when accepting pauses, at its end.
    const long long shortest = std::min(limits_.firstPacketMs, limits_.packetMs);
    long long waitMs = std::clamp(shortest / 4, 10LL, 60000LL);
    if (const long long pause = pauseLeftMs(); pause >= 0) waitMs = std::min(waitMs, pause);
    const int n = ::epoll_wait(epoll_.get(), events, 16, static_cast<int>(waitMs));
    sweep();
    if (pauseLeftMs() == 0) rearmListener(false, false);
    for (int i = 0; i < n; ++i) {
        const uint64_t tag = events[i].data.u64;
        if (tag == kStopTag) continue; // the caller knows why
        if (tag == kWorkTag) {
            work_.drain();
        } else if (tag == kListenerTag) {
            rearmListener(!accept(), false);
        } else if (const auto c = find(static_cast<u32>(tag - kFirstConnection))) {
            Served served;
            {
                std::lock_guard r(c->readLock);
                served = serve(*c);
            }
            // A connection with bytes left after its share of reads is
            // watched again, which raises its event again for a later round.
            if (served == Served::Over || (served == Served::More && !arm(c->fd.get(), tag, true))) drop(c->id);
        }
    }
}

// Client ------------------------------------------------------------------

namespace {

enum : u32 { kStopEvent, kSocketEvent };

bool watchFd(int epoll, int fd, u32 events, u32 tag)
{
    epoll_event e{};
    e.events = events;
    e.data.u32 = tag;
    return ::epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &e) == 0;
}

} // namespace

bool SocketClient::start(u16 port, OnPacket onPacket, OnClosed onClosed)
{
    if (thread_.joinable()) return true;
    fd_ = Socket_Connect(port);
    epoll_ = UniqueFd(::epoll_create1(EPOLL_CLOEXEC));
    if (!fd_.valid() || !epoll_.valid() || !watchFd(epoll_.get(), wake_.fd(), EPOLLIN, kStopEvent) ||
        !watchFd(epoll_.get(), fd_.get(), EPOLLIN | EPOLLRDHUP | EPOLLET, kSocketEvent)) {
        fd_.reset();
        epoll_.reset();
        return false;
    }
    onPacket_ = std::move(onPacket);
    onClosed_ = std::move(onClosed);
    stream_ = PacketStream{};
    wake_.drain();
    handed_ = 0;
    receiveTimeoutMs_ = 0;
    {
        std::lock_guard l(turnLock_);
        stopping_ = false;
        over_ = callerReading_ = false;
    }
    try {
        thread_ = std::thread([this] { reader(); });
    } catch (...) {
        fd_.reset();
        epoll_.reset();
        return false;
    }
    return true;
}

void SocketClient::stop()
{
    {
        std::lock_guard l(turnLock_);
        stopping_ = true;
        turnFree_.notify_all();
    }
    wake_.wake();
    // A caller waiting in a read ends it; the descriptor stays until the
    // caller has let go.
    {
        std::lock_guard l(sendLock_);
        if (fd_.valid()) ::shutdown(fd_.get(), SHUT_RDWR);
    }
    if (thread_.joinable()) {
        if (thread_.get_id() == std::this_thread::get_id())
            thread_.detach();
        else
            thread_.join();
    }
    {
        // A reading caller lets go of the socket before it is closed (unless
        // this is that caller, in a callback: it stops at its next look).
        std::unique_lock l(turnLock_);
        turnFree_.wait(l, [&] { return !callerReading_ || readingCaller_ == std::this_thread::get_id(); });
    }
    std::lock_guard l(sendLock_);
    fd_.reset();
}

bool SocketClient::send(const void* data, std::size_t length)
{
    std::lock_guard l(sendLock_);
    if (!fd_.valid()) return false;
    return Socket_SendPacket(fd_.get(), data, length);
}

bool SocketClient::watchSocket(bool on)
{
    epoll_event e{};
    e.events = on ? EPOLLIN | EPOLLRDHUP | EPOLLET : 0; // none: the socket wakes nobody
    e.data.u32 = kSocketEvent;
    // Watched again, a socket that holds bytes already raises its event.
    return ::epoll_ctl(epoll_.get(), EPOLL_CTL_MOD, fd_.get(), &e) == 0;
}

SocketClient::Events SocketClient::wait(int ms)
{
    Events got;
    epoll_event events[2];
    const int n = ::epoll_wait(epoll_.get(), events, 2, ms);
    if (n < 0) {
        got.error = errno != EINTR;
        return got;
    }
    for (int i = 0; i < n; ++i)
        if (events[i].data.u32 == kSocketEvent) got.socket = true;
    return got;
}

bool SocketClient::handOn(const u8* bytes, std::size_t length)
{
    return stream_.feed(bytes, length, [&](const u8* p, std::size_t len) {
        handed_.fetch_add(1);
        if (onPacket_) onPacket_(p, len);
    });
}

bool SocketClient::drainSocket()
{
    u8 buffer[kPacketSize];
    for (;;) {
        const ssize_t n = readSome(fd_.get(), buffer, sizeof buffer);
        if (n < 0) return true; // all read
        if (n == 0 || !handOn(buffer, static_cast<std::size_t>(n))) return false;
        // A short read emptied the socket: bytes that come later raise a new
        // event, so no read is needed to see it empty.
        if (static_cast<std::size_t>(n) < sizeof buffer) return true;
    }
}

bool SocketClient::receive(long long ms)
{
    // The socket's receive time-out is set only when it changes: calls of
    // one kind wait as long as each other, so nearly every read sets none.
    if (ms != receiveTimeoutMs_) {
        const timeval t{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>(ms % 1000 * 1000)};
        if (::setsockopt(fd_.get(), SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t) != 0) return false;
        receiveTimeoutMs_ = ms;
    }
    u8 buffer[kPacketSize];
    const ssize_t n = ::recv(fd_.get(), buffer, sizeof buffer, 0);
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR; // the caller looks again
    if (n == 0 || !handOn(buffer, static_cast<std::size_t>(n))) return false;
    // A full read may have left more behind: it is read now, as the reader
    // thread would, rather than after the turn.
    return static_cast<std::size_t>(n) < sizeof buffer || drainSocket();
}

bool SocketClient::receiveSoon(std::chrono::microseconds budget, bool& got)
{
    const auto deadline = std::chrono::steady_clock::now() + budget;
    u8 buffer[kPacketSize];
    for (got = false;;) {
        const ssize_t n = readSome(fd_.get(), buffer, sizeof buffer);
        if (n == 0) return false;
        if (n > 0) {
            got = true;
            if (!handOn(buffer, static_cast<std::size_t>(n))) return false;
            return static_cast<std::size_t>(n) < sizeof buffer || drainSocket();
        }
        if (stopping_ || std::chrono::steady_clock::now() >= deadline) return true;
        Socket_SpinPause();
    }
}

void SocketClient::ended()
{
    {
        std::lock_guard l(turnLock_);
        if (over_) return;
        over_ = true;
        turnFree_.notify_all();
    }
    if (!stopping_ && onClosed_) onClosed_();
}

bool SocketClient::endedOrStopping()
{
    std::lock_guard l(turnLock_);
    return stopping_ || over_;
}

SocketClient::Read SocketClient::readUntil(const std::function<bool()>& done,
                                           std::chrono::steady_clock::time_point deadline,
                                           const std::function<bool()>& begin)
{
    {
        std::unique_lock l(turnLock_);
        const bool turn = turnFree_.wait_until(l, deadline, [&] { return stopping_ || over_ || !callerReading_; });
        if (stopping_ || over_) return done() ? Read::Done : Read::Ended;
        if (!turn) return done() ? Read::Done : Read::TimedOut;
        callerReading_ = true;
        readingCaller_ = std::this_thread::get_id();
    }
    const Read read = !begin || begin() ? readAsCaller(done, deadline) : done() ? Read::Done : Read::TimedOut;
    std::lock_guard l(turnLock_);
    callerReading_ = false;
    readingCaller_ = {};
    turnFree_.notify_all();
    return read;
}

SocketClient::Read SocketClient::readAsCaller(const std::function<bool()>& done,
                                              std::chrono::steady_clock::time_point deadline)
{
    using namespace std::chrono;
    // The request has just gone: its answer is looked for without sleeping
    // first, once a turn.
    bool soon = true;
    for (;;) {
        const unsigned long long seen = handed_.load();
        if (done()) return Read::Done;
        if (endedOrStopping()) return Read::Ended;
        const long long left = ceil<milliseconds>(deadline - steady_clock::now()).count();
        if (left <= 0) return Read::TimedOut;
        bool ok = true;
        {
            // The caller waits in the read itself: its answer wakes it with
            // the bytes, one system call. The reader thread, should it be
            // reading as the turn began, is waited for; when it handed on
            // a packet meanwhile (it may be the answer), the caller looks
            // first. stop() ends the read by shutting the socket down.
            std::lock_guard s(streamLock_);
            bool got = false;
            if (soon && handed_.load() == seen)
                ok = receiveSoon(std::min(kAnswerSpin, duration_cast<microseconds>(deadline - steady_clock::now())), got);
            soon = false;
            if (ok && !got && handed_.load() == seen) ok = receive(left);
        }
        if (!ok) {
            ended();
            return done() ? Read::Done : Read::Ended;
        }
    }
}

bool SocketClient::park()
{
    // Off the socket for the park: the stop wake-up alone ends it early.
    if (!watchSocket(false)) return false;
    const Events got = wait(static_cast<int>(kParkAfterTurn.count()));
    // Watched again, a socket that holds bytes already raises its event.
    return !got.error && watchSocket(true);
}

void SocketClient::reader()
{
    for (;;) {
        const Events got = wait(-1);
        if (got.error || endedOrStopping()) break;
        if (!got.socket) continue;
        bool turn;
        {
            std::lock_guard l(turnLock_);
            turn = callerReading_;
        }
        if (turn) {
            // A caller's answer woke this thread too: the socket is the
            // caller's, and the turns that follow it are left alone.
            if (!park()) break;
            continue;
        }
        std::lock_guard s(streamLock_);
        if (!drainSocket()) break;
    }
    ended();
}

} // namespace pem::mc

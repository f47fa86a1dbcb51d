#include "ports/CommWorker.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <poll.h>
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
#include "Public/UniqueFd.h"

namespace pem::ports {

// Everything the reader thread uses. The thread keeps its own reference, so
// a port closed or destroyed from inside a sink stays valid until it ends.
struct CommWorker::Link {
    std::string path;
    ReaderTiming timing;
    UniqueFd fd;
    UniqueFd wake; // eventfd, readable once closing starts
    std::atomic<bool> closing{false};
    std::atomic<bool> gone{false};
    std::mutex writeMutex;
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

enum class ReadResult { Data, Again, Broken };

ReadResult readOnce(int fd, short revents, char* buffer, ssize_t& count) {
    count = ::read(fd, buffer, kReadBufferSize);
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

void DevManager_StartReadThread(std::shared_ptr<CommWorker::Link> link) {
    tlReaderLink = link.get();
    const int fd = link->fd.get();
    const int wake = link->wake.get();
    const std::unique_ptr<char[]> buffer(new (std::nothrow) char[kReadBufferSize + 1]);
    if (!buffer) {
        return;
    }
    TrafficMasker masker;
    int broken = 0;

    while (!link->closing.load()) {
        pollfd p[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            reportGone(*link);
            return;
        }
        if (p[1].revents != 0) {
            return;
        }
        if (p[0].revents & POLLNVAL) {
            reportGone(*link);
            return;
        }
        ssize_t count = 0;
        switch (readOnce(fd, p[0].revents, buffer.get(), count)) {
        case ReadResult::Data:
            broken = 0;
            buffer[count] = '\0';
            logTraffic(masker.next({buffer.get(), static_cast<std::size_t>(count)}));
            deliverData(*link, buffer.get(), static_cast<std::size_t>(count));
            break;
        case ReadResult::Again:
            break;
        case ReadResult::Broken:
            // A broken line keeps reporting itself at once; pause instead of
            // spinning, and give up after a few tries.
            if (++broken >= link->timing.brokenLimit) {
                reportGone(*link);
                return;
            }
            if (pauseUnlessWoken(*link, link->timing.brokenBackoff)) {
                return;
            }
            break;
        }
    }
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
    auto link = std::make_shared<Link>();
    link->path = logicalPath;
    link->timing = timing;
    link->fd = std::move(fd);
    link->wake = std::move(wake);

    std::shared_ptr<CommWorker> worker(new CommWorker(link));
    try {
        worker->reader_ = std::thread(DevManager_StartReadThread, link);
    } catch (const std::system_error&) {
        return nullptr;
    }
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
    if (reader_.joinable()) {
        if (onReaderThreadOf(link)) {
            reader_.detach(); // closed from a sink: the reader ends when it returns
        } else {
            reader_.join();
        }
    }
    std::lock_guard lock(link.writeMutex);
    link.fd.reset();
}

int CommWorker::write(const char* bytes, std::size_t length) {
    if (!bytes && length > 0) {
        return PEM_ERROR_INVALID_PARAMETER;
    }
    Link& link = *link_;
    std::lock_guard lock(link.writeMutex);
    if (link.closing.load() || !link.fd.valid()) {
        return PEM_ERROR_PORT_NOT_OPEN;
    }
    if (link.gone.load() || !writeAll(link.fd.get(), bytes, length, link.wake.get())) {
        return PEM_ERROR_WRITE_DATA_FAILED;
    }
    logTraffic(trafficText({bytes, length}));
    return PEM_ERROR_SUCCESS;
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

#pragma once
// One open modem port: its descriptor, its reader thread and its serialised
// writer. The reader waits in poll() on the port and on a wake descriptor,
// hands every chunk it reads to the data sink and, when the line breaks (end
// of file or an I/O error that persists, as when the modem is unplugged),
// reports the port gone to the gone sink and stops.
//
// Sinks run on the reader thread. A sink may close the port or drop the last
// reference to it; the reader then ends without touching it again.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace pem::ports {

// The reader's receive buffer, one read at most.
inline constexpr std::size_t kReadBufferSize = 102400;

struct ReaderTiming {
    // Pause after a read that found the line broken, before trying again.
    std::chrono::milliseconds brokenBackoff{100};
    // Broken reads in a row after which the port counts as gone.
    int brokenLimit = 3;
};

class CommWorker {
public:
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

} // namespace pem::ports

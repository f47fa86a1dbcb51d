#include "Output.h"

#include "Faults.h"
#include "Transcript.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace modemsim {

namespace {
// Between two chunks the reader gets this long to take the first one, so the
// pieces arrive in separate reads. A reader that never reads only slows us.
constexpr auto kChunkGap = std::chrono::milliseconds(1);
constexpr auto kChunkDrainLimit = std::chrono::milliseconds(50);
} // namespace

Output::Output(PortId port, Transcript& transcript, const Faults& faults)
    : port_(port), transcript_(transcript), faults_(faults)
{
}

void Output::attach(int master, int slave)
{
    std::lock_guard lock(mutex_);
    master_ = master;
    slave_ = slave;
    stopping_ = false;
}

void Output::detach()
{
    stopping_ = true;
    std::lock_guard lock(mutex_);
    master_ = -1;
    slave_ = -1;
}

void Output::write(std::string_view bytes)
{
    if (bytes.empty())
        return;
    std::lock_guard lock(mutex_);
    writeLocked(bytes);
}

void Output::writePieces(const std::vector<std::string>& pieces)
{
    for (const auto& piece : pieces)
        write(piece);
}

void Output::writeOrDrop(std::string_view bytes)
{
    std::lock_guard lock(mutex_);
    if (stopping_ || master_ < 0)
        return;
    transcript_.addSent(port_, bytes);
    ssize_t n = ::write(master_, bytes.data(), bytes.size());
    transcript_.trimSent(port_, bytes.size() - static_cast<std::size_t>(n > 0 ? n : 0));
}

void Output::writeLocked(std::string_view bytes)
{
    const std::size_t chunk = faults_.chunkSize();
    if (chunk == 0) {
        writeAll(bytes);
        return;
    }
    for (std::size_t pos = 0; pos < bytes.size() && !stopping_; pos += chunk) {
        if (pos > 0)
            awaitDrained();
        writeAll(bytes.substr(pos, std::min(chunk, bytes.size() - pos)));
    }
}

void Output::writeAll(std::string_view bytes)
{
    // Noted before the write, so whoever has read the bytes finds them in the
    // transcript; what could not be written is taken back.
    transcript_.addSent(port_, bytes);
    while (!bytes.empty() && !stopping_ && master_ >= 0) {
        ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd pfd{master_, POLLOUT, 0};
            ::poll(&pfd, 1, 20);
        } else {
            break; // the pty is gone; the bytes are lost as on a pulled modem
        }
    }
    transcript_.trimSent(port_, bytes.size());
}

void Output::awaitDrained() const
{
    using clock = std::chrono::steady_clock;
    std::this_thread::sleep_for(kChunkGap);
    const auto limit = clock::now() + kChunkDrainLimit;
    while (!stopping_ && clock::now() < limit) {
        int pending = 0;
        if (::ioctl(slave_, FIONREAD, &pending) != 0 || pending == 0)
            return;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

} // namespace modemsim

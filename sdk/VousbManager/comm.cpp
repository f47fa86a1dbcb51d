#include "VousbManager/comm.h"

#include "pem/PemSysPath.h"
#include "ports/CommDevice.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <unistd.h>

namespace vousb {
namespace {

pem::UniqueFd m_fdc;

constexpr int kReadWaitMs = 5;
// A frame the port cannot start to take within this time is dropped whole,
// so a stalled port never holds the send thread; a frame it has started to
// take is finished within the longer time, so the samples after it stay
// aligned.
constexpr int kWriteWaitMs = 100;
constexpr int kFinishWaitMs = 1000;

bool waitFor(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    int r;
    do {
        r = ::poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    return r > 0 && (p.revents & events) != 0;
}

} // namespace

int OpenDevice(const char* path) {
    if (!path) return 0;
    m_fdc = pem::ports::openModemTty(pem::sysPath(path));
    return m_fdc.valid() ? 1 : 0;
}

int ReadDataFromDevice(void* buffer, int size) {
    if (!m_fdc.valid() || size <= 0) return 0;
    if (!waitFor(m_fdc.get(), POLLIN, kReadWaitMs)) return 0;
    const ssize_t n = ::read(m_fdc.get(), buffer, static_cast<size_t>(size));
    return n > 0 ? static_cast<int>(n) : 0;
}

int WriteDataToDevice(const void* data, int length) {
    if (!m_fdc.valid()) return 0;
    return WriteFrame(m_fdc.get(), data, length);
}

int WriteFrame(int fd, const void* data, int length) {
    if (fd < 0 || length <= 0) return 0;
    const auto* rest = static_cast<const char*>(data);
    auto left = static_cast<size_t>(length);
    using Clock = std::chrono::steady_clock;
    Clock::time_point finishBy{};
    while (left > 0) {
        int waitMs = kWriteWaitMs;
        if (left < static_cast<size_t>(length)) {
            const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(finishBy - Clock::now());
            waitMs = static_cast<int>(std::max<long long>(remaining.count(), 0));
        }
        if (!waitFor(fd, POLLOUT, waitMs)) return 0;
        const ssize_t n = ::write(fd, rest, left);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return 0;
        if (left == static_cast<size_t>(length)) finishBy = Clock::now() + std::chrono::milliseconds(kFinishWaitMs);
        rest += n;
        left -= static_cast<size_t>(n);
    }
    return 1;
}

int CloseDevice() {
    if (!m_fdc.valid()) return 0;
    m_fdc.reset();
    return 1;
}

} // namespace vousb

#include "VousbManager/comm.h"

#include "pem/PemSysPath.h"
#include "ports/CommDevice.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace vousb {
namespace {

pem::UniqueFd m_fdc;

constexpr int kReadWaitMs = 5;
// A frame the port cannot take within this time is dropped, so a stalled
// port never holds the send thread.
constexpr int kWriteWaitMs = 100;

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
    if (!m_fdc.valid() || length <= 0) return 0;
    if (!waitFor(m_fdc.get(), POLLOUT, kWriteWaitMs)) return 0;
    return ::write(m_fdc.get(), data, static_cast<size_t>(length)) > 0 ? 1 : 0;
}

int CloseDevice() {
    if (!m_fdc.valid()) return 0;
    m_fdc.reset();
    return 1;
}

} // namespace vousb

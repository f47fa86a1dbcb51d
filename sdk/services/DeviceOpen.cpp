// Opening and closing the modem by the name of its AT port.
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "Public/KVS_State.h"
#include "Public/KV_LOG.h"
#include "at/exec/Standard_General_AtWrapper.h"
#include "at/transport/AtTransport.h"
#include "at/transport/RetryWatch.h"
#include "pem/PemErrors.h"
#include "pem/PemSysPath.h"
#include "ports/AtPortManager.h"
#include "services/CurrentDevice.h"
#include "services/General_Api.h"
#include "services/ServiceTiming.h"

namespace {

constexpr int kOpenAttempts = 20;
constexpr int kProbeAttempts = 20;

// A close while an open runs (on another thread) cancels that open: the count
// moves, the port it opened is closed, and the open gives up at its next step
// instead of probing a silent modem for its full length. The lock makes the
// open's last check and its "opened" mark one step against a close.
std::atomic<unsigned> g_openCancels{0};
std::mutex g_openMarkLock;

bool openCancelledSince(unsigned seen) { return g_openCancels.load() != seen; }

// The AT port the caller means: one of the port monitor's AT slots, named by
// its logical name ("/dev/atttyUSB0") or by the file under PEM_SYSROOT.
std::optional<std::string> monitoredAtPort(const std::string& path)
{
    const s32 count = PortMonit_GetAtPortCount();
    for (s32 slot = 0; slot < count; ++slot) {
        char name[PORTMONIT_NAME_SIZE] = {};
        if (PortMonit_GetAtPort(slot, name) == 0) continue;
        if (path == name || path == pem::sysPath(name)) return std::string(name);
    }
    return std::nullopt;
}

// The AT service on the port, with a pause after each failed attempt; the
// last attempt's result. A port that is gone is not waited for, nor an open
// that was cancelled.
int openAtService(const std::string& port, unsigned seen)
{
    int result = PEM_ERROR_FALSE;
    for (int attempt = 1; attempt <= kOpenAttempts; ++attempt) {
        if (openCancelledSince(seen)) return PEM_ERROR_COMM_FAILURE;
        result = OpenAtService(port.c_str());
        if (result == PEM_ERROR_SUCCESS || attempt == kOpenAttempts) break;
        if (PortMonit_IsPortExists(port.c_str(), PORTMONIT_ROLE_AT) == 0) break;
        std::this_thread::sleep_for(pem::services::serviceTiming().openRetryPause);
    }
    return result;
}

// The probes end early when the service is closed, the port goes, a cancel
// comes or the open is cancelled.
bool modemAnswers(unsigned seen)
{
    const pem::at::RetryWatch watch;
    for (int attempt = 0; attempt < kProbeAttempts && !watch.stopped() && !openCancelledSince(seen); ++attempt)
        if (Echo() == PEM_ERROR_SUCCESS) return true;
    return false;
}

} // namespace

int KVS_OpenDevice(const char* pDevName)
{
    pem::log::Trace trace("KVS_OpenDevice");
    trace.in("pDevName", pDevName);
    if (!KVS_IsSdkAttached()) return trace.result(PEM_ERROR_NOT_ATTACHED);
    if (pDevName == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    if (KVS_IsDeviceOpened()) return trace.result(PEM_ERROR_DEVICE_OPENED);
    const auto port = monitoredAtPort(pDevName);
    if (!port) return trace.result(PEM_ERROR_DEVICE_NOT_EXIST);

    const unsigned seen = g_openCancels.load();
    if (const int opened = openAtService(*port, seen); opened != PEM_ERROR_SUCCESS) return opened;
    if (!modemAnswers(seen)) {
        CloseAtService();
        return trace.result(PEM_ERROR_COMM_FAILURE);
    }
    // A modem that keeps echoing would garble every later answer: the open
    // fails, the port is closed and the state ladder stays where it was.
    if (const int echoOff = ATE_Exec(0); echoOff != PEM_ERROR_SUCCESS) {
        CloseAtService();
        return trace.result(echoOff);
    }
    std::lock_guard<std::mutex> mark(g_openMarkLock);
    if (openCancelledSince(seen)) {
        CloseAtService();
        return trace.result(PEM_ERROR_COMM_FAILURE);
    }
    pem::services::setCurrentDevice(*port);
    KVS_SetDeviceOpened(1);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_CloseDevice(void)
{
    pem::log::Trace trace("KVS_CloseDevice");
    {
        std::lock_guard<std::mutex> mark(g_openMarkLock);
        if (!KVS_IsDeviceOpened()) {
            // An open that runs now gives up; the port it may hold is closed.
            g_openCancels.fetch_add(1);
            CancelSendCmd();
            CloseAtService();
            return trace.result(PEM_ERROR_DEVICE_NOT_OPENED);
        }
    }
    KVS_SetDeviceOpened(0);
    pem::services::clearCurrentDevice();
    return trace.result(CloseAtService());
}

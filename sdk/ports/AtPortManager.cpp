#include "ports/AtPortManager.h"

#include "Public/KV_LOG.h"
#include <condition_variable>
#include <dirent.h>
#include <functional>
#include <memory>
#include <unordered_set>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "pem/PemFolderWatch.h"
#include "pem/PemSysPath.h"
#include "ports/PortScan.h"

namespace pem::ports {

namespace {

bool nodeExists(const std::string& logicalName) {
    return ::access(pem::sysPath(logicalName).c_str(), F_OK) == 0;
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// One pass: the device folder is read once and only the port names found in
// it are checked further (a link left to a vanished terminal is no port), so
// a pass with no modem costs one folder read instead of a probe per name.
PortTable scanPresentPorts() {
    std::unordered_set<std::string> listed;
    if (std::unique_ptr<DIR, DirCloser> dir{::opendir(pem::sysPath("/dev").c_str())}) {
        while (const dirent* entry = ::readdir(dir.get())) {
            if (std::strstr(entry->d_name, "ttyUSB") != nullptr) listed.insert(std::string("/dev/") + entry->d_name);
        }
    }
    return scanPorts([&listed](const std::string& name) { return listed.count(name) != 0 && nodeExists(name); });
}

// The published table and the monitor thread. A pass builds a new table and
// publishes it whole, so a query never sees a half-written slot.
class PortMonitor {
public:
    ~PortMonitor() { stop(); }

    bool start() {
        std::lock_guard lock(mutex_);
        if (thread_.joinable()) {
            return true;
        }
        // Each thread ends on the stop that follows its start, even when a
        // new start comes before it has seen that stop.
        try {
            watch_ = std::make_shared<FolderWatch>(pem::sysPath("/dev"));
            thread_ = std::thread([this, run = stops_, watch = watch_] { checkDevicePort(run, *watch); });
        } catch (const std::system_error&) {
            return false;
        }
        running_ = true;
        return true;
    }

    void stop() {
        std::thread t;
        std::shared_ptr<FolderWatch> watch;
        {
            std::lock_guard lock(mutex_);
            ++stops_;
            running_ = false;
            t = std::move(thread_);
            watch = std::move(watch_);
        }
        if (watch) {
            watch->wake();
        }
        if (t.joinable()) {
            t.join();
        }
    }

    bool running() const {
        std::lock_guard lock(mutex_);
        return running_;
    }

    void setInterval(std::chrono::milliseconds interval) {
        std::lock_guard lock(mutex_);
        interval_ = interval;
    }

    void setListener(std::function<void()> listener) {
        std::lock_guard lock(mutex_);
        listener_ = std::move(listener);
    }

    // The current table; scanned first when the thread does not run.
    PortTable table() {
        if (!running()) {
            publish(scanPresentPorts());
        }
        std::lock_guard lock(mutex_);
        return table_;
    }

private:
    void publish(PortTable t) {
        std::lock_guard lock(mutex_);
        table_ = std::move(t);
    }

    // The monitor thread (PortMonit_CheckDevicePort): a pass, then a pause,
    // until stopped. Once a pass finds what the last one found, the thread
    // sleeps until the device folder changes (a port that comes or goes is
    // still seen at once); after a change it passes again at the interval
    // until the folder has settled. Without the folder's notifications it
    // passes at the interval.
    void checkDevicePort(unsigned run, FolderWatch& watch) {
        std::unique_lock lock(mutex_);
        while (stops_ == run) {
            lock.unlock();
            PortTable t = scanPresentPorts();
            lock.lock();
            const bool settled = t == table_;
            table_ = std::move(t);
            const std::chrono::milliseconds pause = watch.watching() && settled ? kSettledPause : interval_;
            // Told outside the lock: the listener may ask for the table.
            const std::function<void()> told = settled ? nullptr : listener_;
            lock.unlock();
            if (told) {
                told();
            }
            watch.wait(pause);
            lock.lock();
        }
    }

    // A settled, watched folder is still read once a minute.
    static constexpr std::chrono::milliseconds kSettledPause{60000};

    mutable std::mutex mutex_;
    std::thread thread_;
    std::shared_ptr<FolderWatch> watch_; // the running thread's; woken by stop
    bool running_ = false;
    unsigned stops_ = 0; // stops so far
    std::chrono::milliseconds interval_{2000};
    std::function<void()> listener_; // told of a pass that changed the table
    PortTable table_;
};

PortMonitor& monitor() {
    static PortMonitor m;
    return m;
}

s32 copySlot(PortRole role, s32 index, char* name) {
    if (index < 0 || index >= kPortsPerRole || !name) {
        return 0;
    }
    const PortTable table = monitor().table();
    const auto& slots = table[static_cast<int>(role)];
    if (static_cast<std::size_t>(index) >= slots.size()) {
        return 0;
    }
    const std::string& path = slots[static_cast<std::size_t>(index)];
    if (path.size() >= PORTMONIT_NAME_SIZE) {
        return 0;
    }
    std::memcpy(name, path.c_str(), path.size() + 1);
    return 1;
}

PortRole roleOfCode(s32 code) {
    return code >= 0 && code < kPortRoleCount ? static_cast<PortRole>(code) : PortRole::At;
}

} // namespace

void setPortMonitorInterval(std::chrono::milliseconds interval) { monitor().setInterval(interval); }
void setPortChangeListener(std::function<void()> listener) { monitor().setListener(std::move(listener)); }

} // namespace pem::ports

using namespace pem::ports;

s32 PortMonit_OpenPortMonitor(void) {
    if (monitor().start()) {
        KVLOG_Interface(KVLOG_TYPE_DATACARD, KVLOG_LEVEL_INFO, "Create pthread successfully");
        return 1;
    }
    KVLOG_Interface(KVLOG_TYPE_DATACARD, KVLOG_LEVEL_ERROR, "Create pthread error");
    return 0;
}

void PortMonit_ClosePortMonitor(void) { monitor().stop(); }

u8 PortMonit_IsPortMonitorOpened(void) { return monitor().running() ? 1 : 0; }

s32 PortMonit_IsPortExists(const char* path, s32) {
    return path && *path && nodeExists(path) ? 1 : 0;
}

s32 PortMonit_GetAtPort(s32 index, char* name) { return copySlot(PortRole::At, index, name); }
s32 PortMonit_GetExtAtPort(s32 index, char* name) { return copySlot(PortRole::ExtAt, index, name); }
s32 PortMonit_GetModemName(s32 index, char* name) { return copySlot(PortRole::Modem, index, name); }
s32 PortMonit_GetDiagPort(s32 index, char* name) { return copySlot(PortRole::Diag, index, name); }
s32 PortMonit_GetVoiceComPort(s32 index, char* name) { return copySlot(PortRole::Voice, index, name); }

s32 PortMonit_GetPortCount(s32 role) {
    const PortTable table = monitor().table();
    return static_cast<s32>(table[static_cast<int>(roleOfCode(role))].size());
}

s32 PortMonit_GetAtPortCount(void) { return PortMonit_GetPortCount(PORTMONIT_ROLE_AT); }

/*
 * Shares open ports by path, with a count of users on each port guarded by the registry's mutex.
 * Attaching raises the count and detaching lowers it, so each successful attach needs exactly one
 * detach. The map holds weak pointers and therefore keeps no port alive.
 */
#include "ports/PortRegistry.h"

#include <map>
#include <mutex>

namespace pem::ports {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::weak_ptr<CommWorker>> ports;
};

Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

std::shared_ptr<CommWorker> PortRegistry::attach(const std::string& logicalPath, ReaderTiming timing) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.ports, [](const auto& entry) { return entry.second.expired(); });
    if (auto it = r.ports.find(logicalPath); it != r.ports.end()) {
        if (auto port = it->second.lock(); port && port->isOpen()) {
            ++port->users_;
            return port;
        }
    }
    auto port = CommWorker::open(logicalPath, timing);
    if (port) {
        port->users_ = 1;
        r.ports[logicalPath] = port;
    }
    return port;
}

void PortRegistry::detach(const std::shared_ptr<CommWorker>& port, const void* owner) {
    if (!port) {
        return;
    }
    port->releaseSinks(owner);
    bool last = false;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        last = --port->users_ == 0;
        // The entry may already belong to a newer port, opened on this path after the old one was
        // gone; comparing pointers keeps that entry in place.
        if (auto it = r.ports.find(port->path()); last && it != r.ports.end() && it->second.lock() == port) {
            r.ports.erase(it);
        }
    }
    if (last) {
        port->close(); // outside the lock: a sink may be running and attach again
    }
}

} // namespace pem::ports

/*
 * Implements the device object as a table of function pointers over a DeviceWorker, which holds a
 * shared port and the two handlers. Opening attaches to the path's port through PortRegistry and
 * installs the handlers under the object's address as owner; closing detaches with the same owner.
 * The worker's mutex guards the port pointer and the handlers, but it is not held while bytes are
 * written or a port is detached.
 */
#include "ports/DeviceManagerObj.h"

#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "pem/PemErrors.h"
#include "ports/PortRegistry.h"

namespace {

using pem::ports::PortRegistry;
using pem::ports::CommWorker;

// What one object holds: its port (shared with other objects of the same
// path) and the handlers it hands to it.
struct DeviceWorker {
    std::mutex mutex;
    std::shared_ptr<CommWorker> port;
    DevDataProcessor processor = nullptr;
    DevPortGoneHandler gone = nullptr;
};

DeviceWorker& workerOf(DeviceManagerObj* self) { return *static_cast<DeviceWorker*>(self->worker); }

// Returns a copy of the pointer, so the port stays alive for the caller even if Close empties
// w.port meanwhile, and a long write does not hold the mutex against Close.
std::shared_ptr<CommWorker> currentPort(DeviceManagerObj* self) {
    DeviceWorker& w = workerOf(self);
    std::lock_guard lock(w.mutex);
    return w.port;
}

// Installs the object's handlers on its port; called with the mutex held.
void installDataSink(DeviceManagerObj* self, DeviceWorker& w) {
    if (!w.port) {
        return;
    }
    if (DevDataProcessor p = w.processor) {
        // The sink captures the function pointer by value, so running it needs neither the worker
        // nor its mutex.
        w.port->setDataSink(self, [p](const char* bytes, std::size_t length) {
            p(bytes, static_cast<s32>(length));
        });
    } else {
        w.port->setDataSink(self, nullptr);
    }
}

void installGoneSink(DeviceManagerObj* self, DeviceWorker& w) {
    if (!w.port) {
        return;
    }
    if (DevPortGoneHandler g = w.gone) {
        w.port->setGoneSink(self, [g] { g(); });
    } else {
        w.port->setGoneSink(self, nullptr);
    }
}

DevDataProcessor DevManager_RegisterDataProcessor(DeviceManagerObj* self, DevDataProcessor processor) {
    DeviceWorker& w = workerOf(self);
    std::lock_guard lock(w.mutex);
    w.processor = processor;
    installDataSink(self, w);
    return processor;
}

DevPortGoneHandler DevManager_RegisterPortGoneHandler(DeviceManagerObj* self, DevPortGoneHandler handler) {
    DeviceWorker& w = workerOf(self);
    std::lock_guard lock(w.mutex);
    w.gone = handler;
    installGoneSink(self, w);
    return handler;
}

void DevManager_Close(DeviceManagerObj* self, s32) {
    std::shared_ptr<CommWorker> port;
    {
        DeviceWorker& w = workerOf(self);
        std::lock_guard lock(w.mutex);
        // Moving the pointer out leaves the object closed at once, and a second Close then passes
        // a null port, which detach ignores. The detach happens after the mutex is released
        // because it waits for running sinks, and a handler that registers or closes on this
        // object needs that mutex.
        port = std::move(w.port);
    }
    PortRegistry::detach(port, self);
}

s32 DevManager_Open(DeviceManagerObj* self, const char* path) {
    if (!path || !*path) {
        return 0;
    }
    DeviceWorker& w = workerOf(self);
    std::unique_lock lock(w.mutex);
    // Opening the same path again while the port is open adds no user to the registry, so one
    // Close still balances it.
    if (w.port && w.port->isOpen() && w.port->path() == path) {
        return 1;
    }
    // Another path, or a port that is gone: leave it first.
    if (std::shared_ptr<CommWorker> old = std::move(w.port)) {
        // Unlocked for the same reason as in Close: detach may wait for a handler that wants this
        // mutex.
        lock.unlock();
        PortRegistry::detach(old, self);
        lock.lock();
    }
    auto port = PortRegistry::attach(path);
    if (!port) {
        return 0;
    }
    w.port = std::move(port);
    // Handlers set while the object was closed were only stored; here they reach the new port.
    installDataSink(self, w);
    installGoneSink(self, w);
    return 1;
}

s32 DevManager_Write(DeviceManagerObj* self, const char* bytes, s32 length) {
    if (length < 0) {
        return PEM_ERROR_INVALID_PARAMETER;
    }
    const auto port = currentPort(self);
    if (!port) {
        return PEM_ERROR_PORT_NOT_OPEN;
    }
    return port->write(bytes, static_cast<std::size_t>(length));
}

u8 DevManager_IsOpened(DeviceManagerObj* self) {
    const auto port = currentPort(self);
    return port && port->isOpen() ? 1 : 0;
}

s32 DevManager_SetDCBParam(DeviceManagerObj*, s32, s32, s32) { return 1; }
s32 DevManager_SetWriteMode(DeviceManagerObj*, u8) { return 1; }
s32 DevManager_ReadDataWaiting(DeviceManagerObj*, s32) { return 1; }

} // namespace

DeviceManagerObj* newDeviceManagerObj(void) {
    auto* obj = new (std::nothrow) DeviceManagerObj{};
    if (!obj) {
        return nullptr;
    }
    obj->worker = new (std::nothrow) DeviceWorker;
    if (!obj->worker) {
        delete obj;
        return nullptr;
    }
    obj->RegisterDataProcessor = DevManager_RegisterDataProcessor;
    obj->Close = DevManager_Close;
    obj->Open = DevManager_Open;
    obj->Write = DevManager_Write;
    obj->IsOpened = DevManager_IsOpened;
    obj->SetDCBParam = DevManager_SetDCBParam;
    obj->SetWriteMode = DevManager_SetWriteMode;
    obj->ReadDataWaiting = DevManager_ReadDataWaiting;
    obj->RegisterPortGoneHandler = DevManager_RegisterPortGoneHandler;
    return obj;
}

void freeDeviceManagerObj(DeviceManagerObj* obj) {
    if (!obj) {
        return;
    }
    // Must come before the deletes: it withdraws the sinks and gives up this object's share of the
    // port while the worker still exists.
    DevManager_Close(obj, 0);
    delete static_cast<DeviceWorker*>(obj->worker);
    delete obj;
}

std::shared_ptr<pem::ports::CommWorker> pem::ports::portOf(DeviceManagerObj* obj) {
    return obj != nullptr ? currentPort(obj) : nullptr;
}

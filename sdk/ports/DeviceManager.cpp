/*
 * Keeps one process-wide device object behind a reader-writer lock and forwards port operations to
 * it. Making and freeing the object take the lock exclusively; the operations share it, so they
 * can overlap and the object cannot be freed under them. DevMan_Init has to come first, since
 * opening, sending and registering a processor return 1 without an object.
 */
#include "ports/DeviceManager.h"

#include <mutex>
#include <shared_mutex>

namespace {

DeviceManagerObj* g_pDevManagerObj = nullptr;
// Shared by the operations on the object, exclusive while it is made or freed.
std::shared_mutex g_objectMutex;

} // namespace

s32 DevMan_Init(void) {
    std::unique_lock lock(g_objectMutex);
    if (!g_pDevManagerObj) {
        g_pDevManagerObj = newDeviceManagerObj();
    }
    return g_pDevManagerObj ? 0 : 1;
}

s32 DevMan_Unit(void) {
    DevMan_Close(); // first, so a blocked write is interrupted
    std::unique_lock lock(g_objectMutex);
    freeDeviceManagerObj(g_pDevManagerObj);
    g_pDevManagerObj = nullptr;
    return 0;
}

s32 DevMan_Open(const char* path) {
    std::shared_lock lock(g_objectMutex);
    DeviceManagerObj* obj = g_pDevManagerObj;
    if (!obj) {
        return 1;
    }
    // The path counts only while the port is closed: an open port stays on its path and the call
    // still returns 0.
    if (!obj->IsOpened(obj) && !obj->Open(obj, path)) {
        return 1;
    }
    obj->SetDCBParam(obj, 115200, 8, 1);
    return 0;
}

// The shared lock lets this run while DevMan_SendData is still inside a write and holds the lock
// too.
s32 DevMan_Close(void) {
    std::shared_lock lock(g_objectMutex);
    if (DeviceManagerObj* obj = g_pDevManagerObj) {
        obj->Close(obj, 0);
    }
    return 0;
}

s32 DevMan_IsOpened(void) {
    std::shared_lock lock(g_objectMutex);
    DeviceManagerObj* obj = g_pDevManagerObj;
    return obj ? obj->IsOpened(obj) : 0;
}

s32 DevMan_SendData(const char* bytes, s32 length, u8 mode) {
    std::shared_lock lock(g_objectMutex);
    DeviceManagerObj* obj = g_pDevManagerObj;
    if (!obj || !obj->IsOpened(obj)) {
        return 1;
    }
    obj->SetWriteMode(obj, mode);
    return obj->Write(obj, bytes, length) == 0 ? 0 : 1;
}

s32 DevMan_ReadDataWaiting(s32) { return 1; }

s32 DevMan_SetReadDataCallback(DevDataProcessor processor) {
    std::shared_lock lock(g_objectMutex);
    DeviceManagerObj* obj = g_pDevManagerObj;
    if (!processor || !obj) {
        return 1;
    }
    obj->RegisterDataProcessor(obj, processor);
    return 0;
}

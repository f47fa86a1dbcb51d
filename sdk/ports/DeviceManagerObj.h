#pragma once
// The device object: the record of operations through which the AT transport
// and the diag engine use a modem port. Each object opens its own path with
// its own descriptor and reader; objects opened on the same path share that
// port: the data processor registered last receives its data, and when that
// object closes, the processor registered before it takes over.
//
// The processor and the gone handler run on the port's reader thread. The
// bytes handed to the processor are followed by a zero byte. A handler may
// call Close on its own object.
#include "pem/PemTypes.h"

PEM_BEGIN_C

// Receives every chunk read from the port; the result is not used.
typedef s32 (*DevDataProcessor)(const char* bytes, s32 length);
// Told once when the port breaks (modem unplugged); on a shared port the
// handler registered last is told. The reader has stopped, IsOpened reports 0
// from then on and the object should be closed (Open makes a new port).
typedef void (*DevPortGoneHandler)(void);

typedef struct DeviceManagerObj DeviceManagerObj;

struct DeviceManagerObj {
    // Sets the processor (NULL: none); returns it. Kept across Close and Open.
    DevDataProcessor (*RegisterDataProcessor)(DeviceManagerObj* self, DevDataProcessor processor);
    // Closes the port; the argument is not used. No processor call after it returns.
    void (*Close)(DeviceManagerObj* self, s32 unused);
    // Opens the logical path ("/dev/atttyUSB0"): 1 opened, 0 failed.
    s32 (*Open)(DeviceManagerObj* self, const char* path);
    // Writes every byte: 0 written, PEM_ERROR_WRITE_DATA_FAILED,
    // PEM_ERROR_PORT_NOT_OPEN, PEM_ERROR_INVALID_PARAMETER.
    s32 (*Write)(DeviceManagerObj* self, const char* bytes, s32 length);
    // 1 while open and not gone.
    u8 (*IsOpened)(DeviceManagerObj* self);
    // The port always runs at 115200 8N1; these three return 1 and do nothing.
    s32 (*SetDCBParam)(DeviceManagerObj* self, s32 baudRate, s32 dataBits, s32 stopBits);
    s32 (*SetWriteMode)(DeviceManagerObj* self, u8 mode);
    s32 (*ReadDataWaiting)(DeviceManagerObj* self, s32 count);
    // Sets the port-gone handler (NULL: none); returns it. Kept across Close and Open.
    DevPortGoneHandler (*RegisterPortGoneHandler)(DeviceManagerObj* self, DevPortGoneHandler handler);
    // The object's state; not for callers.
    void* worker;
};

// A new closed object; NULL when memory is short.
DeviceManagerObj* newDeviceManagerObj(void);
// Closes and frees the object; NULL is ignored.
void freeDeviceManagerObj(DeviceManagerObj* obj);

PEM_END_C

#ifdef __cplusplus
#include <memory>

namespace pem::ports {
class CommWorker;
// The port an open object drives (nullptr when it is closed), for the
// transport to take it for an exchange (CommWorker::lease).
std::shared_ptr<CommWorker> portOf(DeviceManagerObj* obj);
} // namespace pem::ports
#endif

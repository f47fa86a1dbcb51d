// The file service: the diag port opened and closed for the caller, and the
// file commands run only while it is open.
#include "services/FileService.h"

#include "Public/KVS_State.h"
#include "Public/KV_LOG.h"
#include "diag/DiagEngine.h"
#include "diag/DiagFile.h"
#include "pem/PemErrors.h"
#include "ports/AtPortManager.h"

namespace {

// Opens and closes the diag service and passes file commands to it. One flag, set by
// KVS_OpenDiagDevice and cleared by KVS_CloseDiagDevice, decides whether a file command may run;
// it is separate from the AT device's opened state that Gates.h tests. Each file call traces its
// arguments, asks this gate, runs one command and folds its result to 0 or 1, while open and close
// hand back the diag service's own result.
int gateDiagOpen() { return KVS_IsDiagDeviceOpened() ? PEM_ERROR_SUCCESS : PEM_ERROR_DEVICE_NOT_OPENED; }

// A failed file command is 1, as the command reports it.
int fileResult(int r) { return r == 0 ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE; }

} // namespace

int KVS_OpenDiagDevice(const char* pPortName)
{
    pem::log::Trace trace("KVS_OpenDiagDevice");
    trace.in("pPortName", pPortName);
    if (!KVS_IsSdkAttached()) return trace.result(PEM_ERROR_NOT_ATTACHED);
    if (KVS_IsDiagDeviceOpened()) return trace.result(PEM_ERROR_DEVICE_OPENED);
    // The null test must stay first: it short-circuits, so the port monitor is never asked about a
    // null name.
    if (pPortName == nullptr || PortMonit_IsPortExists(pPortName, PORTMONIT_ROLE_DIAG) == 0)
        return trace.result(PEM_ERROR_INVALID_PARAMETER);
    const int opened = OpenDiagService(pPortName);
    // The flag rises only on result 0, so after a failed opening the file commands stay refused
    // and the caller can try again.
    if (opened == 0) KVS_SetDiagDeviceOpened(1);
    return trace.result(opened);
}

int KVS_CloseDiagDevice(void)
{
    pem::log::Trace trace("KVS_CloseDiagDevice");
    if (!KVS_IsDiagDeviceOpened()) return trace.result(PEM_ERROR_DEVICE_NOT_OPENED);
    // Cleared before the service closes, so new file commands are refused from here on, and it
    // stays cleared whatever CloseDiagService returns.
    KVS_SetDiagDeviceOpened(0);
    return trace.result(CloseDiagService());
}

int KVS_File_Open(s32* descriptor, s32 flags, s32 mode, const char* path)
{
    pem::log::Trace trace("KVS_File_Open");
    trace.in("flags", flags);
    trace.in("mode", mode);
    trace.in("path", path);
    if (const int refused = gateDiagOpen(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    const int r = fileResult(File_Open(descriptor, flags, mode, path));
    // The descriptor is read back only after a success; after a failure it may hold nothing
    // meaningful.
    if (r == PEM_ERROR_SUCCESS) trace.out("descriptor", *descriptor);
    return trace.result(r);
}

int KVS_File_Write(s32 descriptor, u32* offset, s32 length, const u8* data)
{
    pem::log::Trace trace("KVS_File_Write");
    trace.in("descriptor", descriptor);
    trace.in("length", length);
    if (const int refused = gateDiagOpen(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    const int r = fileResult(File_Write(descriptor, offset, length, data));
    if (r == PEM_ERROR_SUCCESS) trace.out("offset", *offset);
    return trace.result(r);
}

int KVS_File_Close(s32 descriptor)
{
    pem::log::Trace trace("KVS_File_Close");
    trace.in("descriptor", descriptor);
    if (const int refused = gateDiagOpen(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    return trace.result(fileResult(File_Close(descriptor)));
}

int KVS_Delete_Directory(const char* path)
{
    pem::log::Trace trace("KVS_Delete_Directory");
    trace.in("path", path);
    if (const int refused = gateDiagOpen(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    return trace.result(fileResult(Delete_Directory(path)));
}

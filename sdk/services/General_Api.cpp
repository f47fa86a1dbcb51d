// The general service: attach, detach, the single-instance test, the log
// directory and the name of the open device.
#include "services/General_Api.h"

#include <string>

#include "Public/CLog.h"
#include "Public/KVS_State.h"
#include "Public/KV_LOG.h"
#include "Public/LogRedact.h"
#include "Public/TextCopy.h"
#include "at/transport/AtTransport.h"
#include "pem/PemErrors.h"
#include "services/CurrentDevice.h"
#include "Public/PemVariant.h"
#include "services/InstanceLock.h"
#include "services/TextOut.h"

namespace {

// Every unsolicited result passes here before its handler.
void _KVS_UnsolicitadATEvent(const char* text, u32 length)
{
    pem::log::Trace trace("_KVS_UnsolicitadATEvent");
    // Masking happens before the text reaches the trace, so the log gets only the masked line. The
    // null test keeps a string_view from being built on a null pointer; the word NULL is logged
    // instead.
    const std::string line = text ? pem::log::maskModemSecrets(std::string_view(text, length)) : "NULL";
    trace.out("(KV_CHAR *)AtResponse", line);
    trace.out("ResponseLength", length);
}

} // namespace

int KVS_SdkAttach(void)
{
    pem::log::Trace trace("KVS_SdkAttach");
    if (KVS_IsSdkAttached()) return trace.result(PEM_ERROR_SDK_ATTAACHED);
    // Registered before the ladder moves to attached, so the logger is in place by the time other
    // calls see the SDK as attached.
    RegisterUnsolicitadATCallBack(_KVS_UnsolicitadATEvent);
    KVS_SetSdkAttached(1);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_SdkDetach(void)
{
    pem::log::Trace trace("KVS_SdkDetach");
    if (!KVS_IsSdkAttached()) return trace.result(PEM_ERROR_NOT_ATTACHED);
    // Keeps the ladder in order: the SDK cannot fall to detached beneath a device that is still
    // open.
    if (KVS_IsDeviceOpened()) return trace.result(PEM_ERROR_DEVICE_NOT_CLOSED);
    KVS_SetSdkAttached(0);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_IsAlreadyRun(u8* pbAlreadyRun)
{
    pem::log::Trace trace("KVS_IsAlreadyRun");
    trace.inPointer("pbAlreadyRun", pbAlreadyRun);
    if (pbAlreadyRun == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    // An attached process answers from its own state and leaves the lock untested. Past this point
    // the test itself may take the lock, so the call is more than a query.
    if (KVS_IsSdkAttached()) {
        *pbAlreadyRun = 1;
        return trace.result(PEM_ERROR_SDK_ATTAACHED);
    }
    *pbAlreadyRun = static_cast<u8>(pem::services::testSingleInstance());
    trace.out("bAlreadyRun", *pbAlreadyRun);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_GetRunLockFailure(u32 stringSize, char* pText)
{
    pem::log::Trace trace("KVS_GetRunLockFailure");
    trace.in("stringSize", stringSize);
    if (pText == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    const std::string failure = pem::services::runLockFailure();
    // The size is widened before 1 is added: with a 64-bit size_t, a stringSize of 4294967295
    // becomes 4294967296, where 32-bit arithmetic would wrap to 0.
    if (!pem::copyWhole(failure, pText, std::size_t{stringSize} + 1)) return trace.result(PEM_ERROR_FALSE);
    trace.out("pText", pText);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_CloseRun(void)
{
    pem::log::Trace trace("KVS_CloseRun");
    // The MMS build gives its single-instance lock back here, so another
    // process may start while this one goes on; the full build keeps its
    // lock until the process ends.
    if constexpr (pem::variant::kMms) pem::services::releaseSingleInstance();
    return trace.result(PEM_ERROR_SUCCESS);
}

// Asks no gate, so the directory can be chosen before KVS_SdkAttach.
int KVS_SetLogPath(const char* directory)
{
    pem::log::Trace trace("KVS_SetLogPath");
    trace.in("directory", directory);
    if (directory == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    KVLOGSETPATH(directory);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_GetCurrentDevice(u8 stringSize, char* pDevName)
{
    pem::log::Trace trace("KVS_GetCurrentDevice");
    trace.in("stringSize", stringSize);
    if (!KVS_IsDeviceOpened()) return trace.result(PEM_ERROR_DEVICE_NOT_OPENED);
    if (pDevName == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    // The name is held in a local because the view below points into it; a view of the returned
    // temporary would dangle.
    const std::string name = pem::services::currentDevice();
    // Cutting first means the copy fits: with stringSize 4, a port named COM12 comes back as COM1
    // rather than being refused.
    const std::string_view cut = std::string_view(name).substr(0, stringSize);
    pem::services::copyWhenFits(cut, stringSize, pDevName);
    trace.out("pDevName", pDevName);
    return trace.result(PEM_ERROR_SUCCESS);
}

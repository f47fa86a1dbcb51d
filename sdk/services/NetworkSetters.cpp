// The network service's live query and setters (one AT command each) and the
// registration notice callback.
#include <atomic>

#include "Public/KVS_State.h"
#include "Public/KV_LOG.h"
#include "at/exec/Standard_Network_AtWrapper.h"
#include "at/urc/AtNotifyStatus.h"
#include "at/vendor/VendorNetwork.h"
#include "pem/PemErrors.h"
#include "services/NetworkCache.h"
#include "services/Network_Access_Service.h"

namespace {

// Written by the program's thread and read on the notice thread, hence atomic; null means that
// notices are only traced.
std::atomic<KV_CregNotifyCallback> g_CregNotify{nullptr};

// Every "+CREG: " notice, on the transport's notice thread; the cache is
// left to the refresh.
void _KVS_CregNotify(s32 status, char* lac, char* cellId)
{
    pem::log::Trace trace("_KVS_CregNotify");
    // Loaded once, so the null check and the call below use the same pointer even if
    // KVS_SetCregNotifyCallback replaces it in between.
    const KV_CregNotifyCallback callback = g_CregNotify.load();
    trace.inPointer("g_CregNotify", reinterpret_cast<const void*>(callback));
    trace.in("status", status);
    trace.in("lac", lac);
    trace.in("cellId", cellId);
    if (callback != nullptr) callback(status, lac, cellId);
}

} // namespace

int KVS_GetCellInfo(_KV_RES_ZCELLINFO_T* pCell)
{
    pem::log::Trace trace("KVS_GetCellInfo");
    if (const int refused = KVS_CheckNetworkInit(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (pCell == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    // Read into a local first, so a failed read leaves the caller's record as it was.
    _KV_RES_ZCELLINFO_T cell{};
    if (ZCELLINFO_Read(&cell) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    *pCell = cell;
    trace.out("eci", pCell->eci);
    trace.out("pci", pCell->pci);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_SetCregMode(s32 cregType)
{
    pem::log::Trace trace("KVS_SetCregMode");
    trace.in("cregType", cregType);
    if (const int refused = KVS_CheckNetworkInit(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    // The mode is kept only once the modem has accepted it. With 1 stored, for example, a
    // one-at-a-time refresh switches to 2, reads, and sets 1 again; after a refusal it goes back
    // to the earlier mode.
    const int result = CREG_Set(cregType);
    // The refresh reads with notices on, then goes back to this mode.
    if (result == PEM_ERROR_SUCCESS) pem::services::network::g_CregNoticeMode = cregType;
    return trace.result(result);
}

int KVS_SetDomainAttachMode(s32 mode)
{
    pem::log::Trace trace("KVS_SetDomainAttachMode");
    trace.in("mode", mode);
    if (const int refused = KVS_CheckNetworkInit(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    // The mode is not range-checked here, and the command's own result goes back unchanged,
    // whereas KVS_GetCellInfo turns each failed read into PEM_ERROR_FALSE.
    return trace.result(CGATT_Set(mode));
}

int KVS_SetCregNotifyCallback(KV_CregNotifyCallback pCallback)
{
    pem::log::Trace trace("KVS_SetCregNotifyCallback");
    trace.inPointer("pCallback", reinterpret_cast<const void*>(pCallback));
    if (!KVS_IsSdkAttached()) return trace.result(PEM_ERROR_NOT_ATTACHED);
    // Stored before the handler is registered, so the first notice already finds it. Passing null
    // silences the program while the handler stays registered.
    g_CregNotify = pCallback;
    RegCregNotifyCallBack(_KVS_CregNotify);
    return trace.result(PEM_ERROR_SUCCESS);
}

// Restricted SIM access: the ICCID and the raw +CRSM passthrough.
#include <algorithm>
#include <cstddef>
#include <new>
#include <string_view>

#include "Public/KV_LOG.h"
#include "at/exec/AtAnswerReaders.h"
#include "at/exec/Standard_General_AtWrapper.h"
#include "pem/PemErrors.h"
#include "services/Device_Management_Service.h"
#include "services/Gates.h"
#include "services/TextOut.h"

namespace {

constexpr s32 kReadBinary = 176;
constexpr s32 kEfIccid = 12258; // 0x2FE2
constexpr s32 kIccidBytes = 10;
constexpr u32 kIccidResponseSize = 128;
constexpr s32 kMaxReadBytes = 255; // P3 is one byte

// A result record with room for its response text, zero-filled.
template <u32 ResponseSize>
class CrsmResult {
public:
    CrsmResult() { new (storage_) _AT_CRSM_RES_T{}; }
    _AT_CRSM_RES_T* get() { return reinterpret_cast<_AT_CRSM_RES_T*>(storage_); }
    static constexpr u32 responseSize() { return ResponseSize; }

private:
    alignas(_AT_CRSM_RES_T) unsigned char storage_[sizeof(_AT_CRSM_RES_T) + ResponseSize] = {};
};

// The room a caller makes for the answer to a request: two characters per
// byte asked for and the terminator.
u32 responseRoom(const _AT_CRSM_PARA_T& request)
{
    return 2 * static_cast<u32>(std::clamp(request.p3, 0, kMaxReadBytes)) + 1;
}

} // namespace

int KVS_GetICCID(u8 stringSize, char* pString)
{
    pem::log::Trace trace("KVS_GetICCID");
    trace.in("stringSize", stringSize);
    if (const int refused = pem::services::gatePinReady(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (pString == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);

    CrsmResult<kIccidResponseSize> result;
    _AT_CRSM_PARA_T request{};
    request.command = kReadBinary;
    request.fileId = kEfIccid;
    request.p3 = kIccidBytes;
    request.pResult = result.get();
    if (CRSM_Set(request, result.responseSize()) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    // Data counts only when the SIM says it read the file, and only when it
    // is an ICCID; the SIM's digits go out in its own nibble order.
    trace.out("sw1", result.get()->sw1);
    trace.out("sw2", result.get()->sw2);
    if (!pem::at::exec::simCommandDone(result.get()->sw1, result.get()->sw2)) return trace.result(PEM_ERROR_FALSE);
    const auto iccid = pem::services::bufferText(result.get()->response, result.responseSize() - 1);
    if (!pem::at::exec::isIccidNibbles(iccid)) return trace.result(PEM_ERROR_FALSE);
    if (!pem::services::copyWhenFits(iccid, stringSize, pString))
        return trace.result(PEM_ERROR_STRING_SIZE_TOO_SMALL);
    trace.out("pString", pString);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_GetSPNInfo(_AT_CRSM_PARA_T request)
{
    pem::log::Trace trace("KVS_GetSPNInfo");
    trace.in("command", request.command);
    trace.in("fileId", request.fileId);
    trace.in("p1", request.p1);
    trace.in("p2", request.p2);
    trace.in("p3", request.p3);
    if (const int refused = pem::services::gatePinReady(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (request.pResult == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    if (CRSM_Set(request, responseRoom(request)) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    trace.out("sw1", request.pResult->sw1);
    trace.out("sw2", request.pResult->sw2);
    return trace.result(PEM_ERROR_SUCCESS);
}

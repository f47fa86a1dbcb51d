// Client API: the SMS service.
#include <algorithm>

#include "multiclient/MClientCall.h"
#include "multiclient/TaskIds.h"
#include "pem/PemErrors.h"
#include "pem/PemMultiClient.h"

using namespace pem::mc;

// Passes the SMS calls to the server and brings back messages, indexes and the service centre
// address. Where a pointer serves both ways, as count, size and index do, its old value is used
// before the response overwrites it. Sending waits up to kWaitSms rather than the default.
s32 KVM_InitSmsService(void) { return ClientTask_ProcSimpleCmd("KVM_InitSmsService", REQ_InitSmsService); }
s32 KVM_UninitSmsService(void) { return ClientTask_ProcSimpleCmd("KVM_UninitSmsService", REQ_UninitSmsService); }

s32 KVM_DeleteSMS(s32 storage, s32 index, s32 tag)
{
    MCall call("KVM_DeleteSMS", REQ_DeleteSMS);
    return call.d(storage).d(index).d(tag).run();
}

s32 KVM_GetSMSIndexList(s32 storage, s32* count, s32* list)
{
    MCall call("KVM_GetSMSIndexList", REQ_GetSMSIndexList);
    const s32 rc = call.d(storage).run();
    const auto n = call.dword(1);
    if (!n || count == nullptr) return rc;
    // A negative capacity counts as 0; converted to size_t unclamped, it would become a huge one.
    const std::size_t room = std::max(*count, 0);
    // With 12 indexes on the server and room for 10, at most 40 bytes are copied and *count
    // becomes 10.
    const std::size_t copied = call.bytes(2, list, std::min<std::size_t>(*n, room) * sizeof(s32));
    *count = static_cast<s32>(copied / sizeof(s32));
    return rc;
}

s32 KVM_GetSMS(s32 storage, s32 index, s32* tag, s32* format, s32* size, char* message)
{
    MCall call("KVM_GetSMS", REQ_GetSMS);
    const s32 rc = call.d(storage).d(index).run();
    if (!call.answered()) return rc;
    call.outs(tag, format);
    const auto length = call.dword(3);
    // The sign is checked before the cast to size_t below, which would turn -1 into an enormous
    // limit.
    if (!length || size == nullptr || *size < 0) return rc;
    // Bytes, not a text: at most the caller's size, and the size says how many.
    call.bytes(4, message, static_cast<std::size_t>(*size));
    *size = std::min(*size, static_cast<s32>(*length));
    return rc;
}

s32 KVM_ModifySMSStatus(s32 storage, s32* index, s32 tag)
{
    MCall call("KVM_ModifySMSStatus", REQ_ModifySMSStatus);
    // A null index is sent as 0, so the tag keeps its place as the third parameter.
    const s32 rc = call.d(storage).d(index ? static_cast<u32>(*index) : 0).d(tag).run();
    // The same pointer takes the index from the response; without one it keeps the value that was
    // sent.
    call.out(1, index);
    return rc;
}

s32 KVM_SaveSMS(s32 storage, s32 format, s32 size, const char* message, s32* index)
{
    MCall call("KVM_SaveSMS", REQ_SaveSMS);
    // The whole PDU text, then the length the modem is told (as for KV_SaveSMS).
    const s32 rc = call.d(storage).d(format).s(message).d(size).run();
    call.out(1, index);
    return rc;
}

s32 KVM_SendSMS(s32 format, s32 size, const char* message)
{
    MCall call("KVM_SendSMS", REQ_SendSMS);
    // The whole PDU text, then the length the modem is told (as for KV_SendSMS).
    return call.d(format).s(message).d(size).run(kWaitSms);
}

s32 KVM_GetSMSCAddress(u8 addressSize, char* address, u8 typeSize, char* type)
{
    MCall call("KVM_GetSMSCAddress", REQ_GetSMSCAddress);
    const s32 rc = call.run();
    if (rc != PEM_ERROR_SUCCESS) return rc;
    // The single & runs both reads. With && an address that does not fit would leave type unfilled
    // even when it has room.
    const bool fit = call.text(1, addressSize, address) & call.text(2, typeSize, type);
    return fit ? rc : call.finish(PEM_ERROR_FALSE);
}

s32 KVM_SetSMSCAddress(const char* address, const char* type)
{
    MCall call("KVM_SetSMSCAddress", REQ_SetSMSCAddress);
    return call.s(address).s(type).run();
}

s32 KVM_SetNewSMSStorageType(s32 storage)
{
    return ClientTask_ProcSetDwordCmd("KVM_SetNewSMSStorageType", REQ_SetNewSMSStorageType, storage);
}

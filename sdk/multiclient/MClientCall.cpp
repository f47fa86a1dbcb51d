// The common path of every KVM_ request.
#include "multiclient/MClientCall.h"

#include <cstring>

#include "Public/KV_LOG.h"
#include "TaskManagerTools/ClientTaskManager.h"
#include "pem/PemErrors.h"
#include "services/TextOut.h"

namespace pem::mc {

// Builds, sends and reads one request. The constructor notes whether the client side is started
// and prepares the request packet, the chained adders append parameters in call order, and run
// sends the packet and waits. The readers then take outputs from the response by index, counted
// from 1 by the callers, and give nothing while answered_ is false. The free functions wrap this
// for calls with at most one input or one text output.
MCall::MCall(const char* name, u16 id) : name_(name), ready_(ClientTaskGetInitialized())
{
    KVLOG_Interface(KVLOG_TYPE_INTERFACE_EX, 4, "FUN:%s", name);
    TaskPack_InitReqTask(request_, id);
}

bool MCall::ready() const { return ready_; }

MCall& MCall::d(u32 value)
{
    TaskPack_AddDwordPara(request_, value);
    return *this;
}

MCall& MCall::s(const char* text) { return s(text, TaskPack_GetStringSize(text)); }

MCall& MCall::s(const char* text, std::size_t size)
{
    // A text too long for the packet goes as an empty one rather than
    // shifting every later parameter; the server then refuses or ignores it.
    if (!TaskPack_AddStringPara(request_, text, size)) TaskPack_AddStringPara(request_, nullptr, 0);
    return *this;
}

MCall& MCall::b4(const u32* value)
{
    // Null still adds a parameter, of zero length, so the ones after it keep their positions.
    TaskPack_AddBufferPara(request_, value, value == nullptr ? 0 : sizeof *value);
    return *this;
}

s32 MCall::run(u32 seconds)
{
    if (!ready_) return finish(PEM_ERROR_CLIENT_NOT_READY);
    // The response buffer is handed over with the request, so this object must outlive the wait
    // below.
    const int slot = ClientTask_InsertReqTask(request_, response_);
    answered_ = ClientTask_WaitSendTimeOut(seconds, slot);
    // Wiped before the time-out check, so both outcomes of the wait pass here. The request is gone
    // afterwards, so a second call needs a new MCall.
    explicit_bzero(request_, sizeof request_); // it may have carried a code
    if (!answered_) return finish(PEM_ERROR_FALSE);
    // Starts as a failure, so a result that TaskPack_GetResult does not fill in is not taken for
    // success.
    u32 result = PEM_ERROR_FALSE;
    TaskPack_GetResult(response_, &result);
    return finish(static_cast<s32>(result));
}

s32 MCall::finish(s32 result) { return KVLOG_RETURN(KVLOG_TYPE_INTERFACE_EX, 4, name_, result); }

std::optional<u32> MCall::dword(std::size_t index) const
{
    u32 v = 0;
    if (!answered_ || !TaskPack_GetDwordPara(response_, &v, index)) return std::nullopt;
    return v;
}

bool MCall::text(std::size_t index, u8 size, char* out) const
{
    if (!answered_) return false;
    const auto bytes = TaskPack_GetBytes(response_, index);
    if (!bytes) return false;
    // strnlen stops at the parameter's end, so a text without a terminator is not read past it.
    const std::string_view text(bytes->data(), strnlen(bytes->data(), bytes->size()));
    return pem::services::copyWhenFits(text, size, out);
}

std::size_t MCall::bytes(std::size_t index, void* out, std::size_t max) const
{
    if (!answered_ || out == nullptr) return 0;
    const auto bytes = TaskPack_GetBytes(response_, index);
    if (!bytes) return 0;
    // With max 4, a parameter of 10 bytes gives 4, and one of 2 bytes gives 2 and leaves the rest
    // of out unchanged.
    const std::size_t n = std::min(max, bytes->size());
    std::memcpy(out, bytes->data(), n);
    return n;
}

s32 ClientTask_ProcSimpleCmd(const char* name, u16 id, u32 seconds) { return MCall(name, id).run(seconds); }

s32 ClientTask_ProcSetDwordCmd(const char* name, u16 id, u32 value, u32 seconds)
{
    MCall call(name, id);
    return call.d(value).run(seconds);
}

s32 ClientTask_ProcSetStringCmd(const char* name, u16 id, const char* text, u32 seconds)
{
    MCall call(name, id);
    return call.s(text).run(seconds);
}

s32 ClientTask_ProcGetStringCmd(const char* name, u16 id, u8 size, char* out, u32 seconds)
{
    MCall call(name, id);
    const s32 rc = call.run(seconds);
    if (rc != PEM_ERROR_SUCCESS) return rc;
    // A text that does not fit turns the server's success into 1, logged after the entry run
    // already made.
    return call.text(1, size, out) ? rc : call.finish(PEM_ERROR_FALSE);
}

} // namespace pem::mc

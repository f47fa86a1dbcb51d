#pragma once
// One KVM_ call: the trace, the check that the client side is started, the
// request in a zero-filled packet, the wait, and the outputs taken from the
// response only when one came.
#include <cstddef>
#include <optional>

#include "TaskManagerTools/TaskPackage.h"
#include "pem/PemTypes.h"

namespace pem::mc {

// Request time-outs in protocol seconds.
constexpr u32 kWaitDefault = 5, kWaitLong = 10, kWaitCall = 15, kWaitScan = 30, kWaitSms = 20000;

class MCall {
public:
    MCall(const char* name, u16 id);
    MCall(const MCall&) = delete;
    MCall& operator=(const MCall&) = delete;

    // 804 (and nothing sent) while the client side is not started.
    bool ready() const;

    MCall& d(u32 value);
    // A text of its own length; an empty string parameter for null.
    MCall& s(const char* text);
    MCall& s(const char* text, std::size_t size);
    // Four bytes from a pointer; an empty buffer for null.
    MCall& b4(const u32* value);

    // Sends and waits: the server's result, 1 when nothing came, 804 when
    // not started. Logs the result under the function's name.
    s32 run(u32 seconds = kWaitDefault);
    // Logs and returns a result decided here (outputs that did not fit).
    s32 finish(s32 result);

    // Outputs of the response (valid after run returned the server's result).
    std::optional<u32> dword(std::size_t index) const;
    // A response text into (size, buffer) by the SDK's rule: the whole text
    // and its terminator when it has at most size characters; false (buffer
    // untouched) otherwise.
    bool text(std::size_t index, u8 size, char* out) const;
    // Dword outputs 1, 2, ... into the targets (null targets skipped), when
    // a response came.
    template <class... T>
    void outs(T*... targets) const
    {
        std::size_t index = 0;
        (out(++index, targets), ...);
    }
    template <class T>
    void out(std::size_t index, T* target) const
    {
        if (const auto v = dword(index); v && target != nullptr) *target = static_cast<T>(*v);
    }
    // Up to max bytes of a buffer parameter; the count copied.
    std::size_t bytes(std::size_t index, void* out, std::size_t max) const;
    bool answered() const { return answered_; }

private:
    const char* name_;
    bool ready_;
    bool answered_ = false;
    u8 request_[kPacketSize]{};
    u8 response_[kPacketSize]{};
};

// The shapes of the simple calls.
s32 ClientTask_ProcSimpleCmd(const char* name, u16 id, u32 seconds = kWaitDefault);
s32 ClientTask_ProcSetDwordCmd(const char* name, u16 id, u32 value, u32 seconds = kWaitDefault);
s32 ClientTask_ProcSetStringCmd(const char* name, u16 id, const char* text, u32 seconds = kWaitDefault);
s32 ClientTask_ProcGetStringCmd(const char* name, u16 id, u8 size, char* out, u32 seconds = kWaitDefault);
template <class T>
s32 ClientTask_ProcGetDwordCmd(const char* name, u16 id, T* out, u32 seconds = kWaitDefault)
{
    MCall call(name, id);
    const s32 rc = call.run(seconds);
    call.out(1, out);
    return rc;
}

} // namespace pem::mc

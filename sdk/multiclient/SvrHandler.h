#pragma once
// The shapes of the server's request handlers. A handler reads its inputs
// from the request, calls one service function and writes the call's result
// and outputs into the response. An input that is missing, or a text that
// would fill its buffer with no room for the terminator, is refused with 13
// and the service is not called.
#include <cstddef>
#include <cstring>
#include <optional>
#include <type_traits>

#include "TaskManagerTools/TaskPackage.h"
#include "pem/PemErrors.h"

namespace pem::mc::svr {

// Buffer sizes of the server's texts.
constexpr std::size_t kText = 255;
constexpr std::size_t kProfileText = 128;
constexpr std::size_t kMessage = 500;

// Request inputs, position from 1.
class Inputs {
public:
    explicit Inputs(const u8* request) : request_(request) {}

    std::optional<u32> dword(std::size_t index) const
    {
        u32 v = 0;
        if (!TaskPack_GetDwordPara(request_, &v, index)) return std::nullopt;
        return v;
    }
    // The text of a string parameter into a zero-filled buffer of cap bytes;
    // false when missing or when it has cap bytes or more.
    bool text(std::size_t index, char* out, std::size_t cap) const
    {
        const auto bytes = TaskPack_GetBytes(request_, index);
        std::memset(out, 0, cap);
        if (!bytes || bytes->size() >= cap) return false;
        TaskPack_GetStringPara(request_, out, cap, index);
        return true;
    }
    // A 4-byte buffer parameter: its value, or nothing when the buffer is
    // empty (the caller sent a null pointer). False when malformed.
    bool value4(std::size_t index, std::optional<u32>& out) const
    {
        const auto bytes = TaskPack_GetBytes(request_, index);
        if (!bytes || (bytes->size() != 0 && bytes->size() != 4)) return false;
        out.reset();
        if (bytes->size() == 4) {
            u32 v;
            std::memcpy(&v, bytes->data(), 4);
            out = v;
        }
        return true;
    }
    const u8* packet() const { return request_; }

private:
    const u8* request_;
};

// Response writer: the head from the request with the result, then outputs.
class Outputs {
public:
    Outputs(const u8* request, u8* response, int result) : response_(response)
    {
        TaskPack_InitRespTask(request, response, static_cast<u32>(result));
    }
    Outputs& dword(u32 v)
    {
        TaskPack_AddDwordPara(response_, v);
        return *this;
    }
    Outputs& text(const char* s, std::size_t cap)
    {
        TaskPack_AddStringPara(response_, s, strnlen(s, cap));
        return *this;
    }
    Outputs& bytes(const void* b, std::size_t n)
    {
        TaskPack_AddBufferPara(response_, b, n);
        return *this;
    }

private:
    u8* response_;
};

inline void refuse(const u8* request, u8* response)
{
    TaskPack_MakeNoOutputResp(request, response, PEM_ERROR_INVALID_PARAMETER);
}

template <class F>
struct FirstArg;
template <class R, class A, class... Rest>
struct FirstArg<R (*)(A, Rest...)> {
    using type = A;
};

// No inputs, no outputs.
template <auto F>
void plain(const u8* request, u8* response)
{
    Outputs(request, response, F());
}

// Dword 1 in.
template <auto F>
void dwordIn(const u8* request, u8* response)
{
    const auto v = Inputs(request).dword(1);
    if (!v) return refuse(request, response);
    Outputs(request, response, F(static_cast<typename FirstArg<decltype(F)>::type>(*v)));
}

// One value out as a dword.
template <auto F>
void dwordOut(const u8* request, u8* response)
{
    std::remove_pointer_t<typename FirstArg<decltype(F)>::type> v{};
    const int rc = F(&v);
    Outputs(request, response, rc).dword(static_cast<u32>(v));
}

// Text out: the service fills a 255-character buffer.
template <auto F>
void stringOut(const u8* request, u8* response)
{
    char text[kText + 1]{};
    const int rc = F(kText, text);
    Outputs(request, response, rc).text(text, sizeof text);
}

// Text 1 in.
template <auto F>
void stringIn(const u8* request, u8* response)
{
    char text[kText]{};
    if (!Inputs(request).text(1, text, sizeof text)) return refuse(request, response);
    Outputs(request, response, F(text));
}

} // namespace pem::mc::svr

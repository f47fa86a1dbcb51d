// The diag reply parse and the receive path's frame splitting on any bytes:
// no read or write outside the input and the record.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "diag/DiagEngine.h"
#include "diag/DiagFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static auto reply = std::make_unique<AT_RES_T>();
    if (size <= DIAG_RECEIVE_FRAME_LIMIT + 8) Bk_Parse_DIAG_Rsp(data, static_cast<int>(size), reply.get());
    // The receive path with nobody waiting: frames are cut and parsed, then dropped.
    DiagCtl_OnReceiveData(reinterpret_cast<const char*>(data), static_cast<s32>(size));
    // Encoding a payload of the input's bytes round-trips through the parse.
    DIAG_FRAME_T frame{};
    const size_t n = size < 512 ? size : 512;
    std::memcpy(frame.bytes, data, n);
    frame.length = static_cast<s32>(n);
    if (Encode_Special_CHAR(&frame) == 0) {
        if (Bk_Parse_DIAG_Rsp(frame.bytes, frame.length, reply.get()) != 0 || reply->length != n ||
            std::memcmp(reply->text, data, n) != 0)
            __builtin_trap();
    }
    return 0;
}

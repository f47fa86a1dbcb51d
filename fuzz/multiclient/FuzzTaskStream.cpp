// The server's receive path: bytes of a connection cut into packets, each
// packet read the way the request handlers and the client read them.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "TaskManagerTools/PacketStream.h"
#include "TaskManagerTools/TaskPackage.h"
#include "multiclient/SvrHandler.h"

namespace {

using namespace pem::mc;

void readAll(const u8* packet, std::size_t length)
{
    // Handlers get the packet padded to a whole buffer.
    u8 padded[kPacketSize]{};
    std::memcpy(padded, packet, length);
    const auto paras = TaskPack_GetParaContent(padded);
    const svr::Inputs in(padded);
    for (std::size_t i = 0; i <= paras.size() + 1; ++i) {
        u32 v = 0;
        (void)TaskPack_GetDwordPara(padded, &v, i);
        char text[svr::kMessage];
        for (std::size_t cap : {std::size_t{12}, std::size_t{20}, svr::kProfileText, svr::kText, svr::kMessage})
            (void)in.text(i, text, cap);
        std::optional<u32> value;
        (void)in.value4(i, value);
        u8 buffer[kPacketSize];
        (void)TaskPack_GetBufferPara(padded, buffer, sizeof buffer, i);
        (void)TaskPack_GetStringPara(padded, text, sizeof text, i);
    }
    u32 values[8];
    (void)TaskPack_ParsedwPara(padded, values, 8);
    u8 response[kPacketSize]{};
    TaskPack_InitRespTask(padded, response, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte sets the size of each read, as a socket would cut it.
    if (size == 0) return 0;
    const std::size_t chunk = 1 + data[0] % 64;
    PacketStream stream;
    for (std::size_t at = 1; at < size; at += chunk) {
        const std::size_t n = std::min(chunk, size - at);
        if (!stream.feed(data + at, n, [](const u8* p, std::size_t length) {
                if (!TaskPack_CheckPacket(p, length)) __builtin_trap(); // the stream hands over checked packets only
                readAll(p, length);
            }))
            break;
    }
    return 0;
}

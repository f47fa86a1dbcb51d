// Framing of the task stream: the head's length field (offset 6) says where
// a packet ends; nothing else on the stream marks it.
#include "TaskManagerTools/PacketStream.h"

#include <algorithm>
#include <cstring>

namespace pem::mc {
namespace {

constexpr std::size_t kLengthEnd = 8; // the length field ends here

std::size_t lengthOf(const u8* head)
{
    u16 length = 0;
    std::memcpy(&length, head + 6, sizeof length);
    return length;
}

} // namespace

bool PacketStream::feed(const u8* bytes, std::size_t count, const Sink& sink)
{
    while (!broken_ && count > 0) {
        // Fill up to the length field first, then up to the packet's end.
        std::size_t want = kLengthEnd;
        if (have_ >= kLengthEnd) {
            want = lengthOf(buffer_.data());
            if (want < kHeadSize || want > kPacketSize) {
                broken_ = true;
                break;
            }
        }
        const std::size_t take = std::min(count, want - have_);
        std::memcpy(buffer_.data() + have_, bytes, take);
        have_ += take;
        bytes += take;
        count -= take;
        if (have_ < kLengthEnd) continue;
        const std::size_t length = lengthOf(buffer_.data());
        if (length < kHeadSize || length > kPacketSize) {
            broken_ = true;
            break;
        }
        if (have_ < length) continue;
        if (!TaskPack_CheckPacket(buffer_.data(), length)) {
            broken_ = true;
            break;
        }
        have_ = 0;
        sink(buffer_.data(), length);
    }
    if (broken_) have_ = 0;
    return !broken_;
}

} // namespace pem::mc

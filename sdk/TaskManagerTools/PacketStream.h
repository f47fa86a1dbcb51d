#pragma once
// Cuts a byte stream into task packets by the head's length: two packets in
// one read are handed over one by one, a packet spread over several reads is
// kept until it is whole. A head whose length cannot hold, or a packet that
// fails its checks, breaks the stream: the connection is to be closed.
#include <array>
#include <cstddef>
#include <functional>

#include "TaskManagerTools/TaskPackage.h"

namespace pem::mc {

class PacketStream {
public:
    using Sink = std::function<void(const u8* packet, std::size_t length)>;

    // Takes the bytes of one read; calls sink for every whole packet. False
    // when the stream is broken (the rest of the bytes are dropped, and so is
    // everything fed afterwards).
    bool feed(const u8* bytes, std::size_t count, const Sink& sink);
    bool broken() const { return broken_; }
    std::size_t pending() const { return have_; }

private:
    std::array<u8, kPacketSize> buffer_{};
    std::size_t have_ = 0;
    bool broken_ = false;
};

} // namespace pem::mc

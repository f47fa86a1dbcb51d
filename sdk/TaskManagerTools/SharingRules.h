#pragma once
// The server's two sharing rules: SdkDetach and CloseDevice only while one
// client is connected, and the voice service belongs to the client whose
// InitVoiceService succeeded until its UninitVoiceService succeeds or it
// disconnects. Refused requests are answered 814.
#include <functional>
#include <mutex>
#include <optional>

#include "pem/PemTypes.h"

namespace pem::mc {

enum TaskRequestIdShare : u16 {
    SHARE_SDK_DETACH = 0x01,
    SHARE_CLOSE_DEVICE = 0x03,
    SHARE_VOICE_FIRST = 0x41, // InitVoiceService
    SHARE_VOICE_UNINIT = 0x42,
    SHARE_VOICE_LAST = 0x4f,  // GetEmergencyCall
};

class SharingRules {
public:
    // True when request `id` from connection `sock` is to be refused while
    // `clients` connections are open.
    bool refuses(u16 id, u32 sock, std::size_t clients) const;
    // After a handler ran: the voice service changes hands on success.
    // `stillConnected` is asked under the rules' lock, so a client that left
    // meanwhile never becomes the owner.
    void handled(u16 id, u32 sock, u32 result, const std::function<bool(u32)>& stillConnected);
    // A connection closed: its voice ownership ends.
    void clientGone(u32 sock);
    std::optional<u32> voiceOwner() const;
    void reset();

private:
    mutable std::mutex lock_;
    std::optional<u32> voiceOwner_;
};

} // namespace pem::mc

// Sharing rules of the multi-client server.
#include "TaskManagerTools/SharingRules.h"

#include "pem/PemErrors.h"

namespace pem::mc {

bool SharingRules::refuses(u16 id, u32 sock, std::size_t clients) const
{
    // The count includes the asking client: with 1 the request passes, with 2 it is refused.
    if (id == SHARE_SDK_DETACH || id == SHARE_CLOSE_DEVICE) return clients > 1;
    if (id < SHARE_VOICE_FIRST || id > SHARE_VOICE_LAST) return false;
    std::lock_guard l(lock_);
    // While nobody owns the voice service, any client's voice request passes; afterwards only the
    // owner's do.
    return voiceOwner_ && *voiceOwner_ != sock;
}

void SharingRules::handled(u16 id, u32 sock, u32 result, const std::function<bool(u32)>& stillConnected)
{
    // A failed request leaves the ownership as it was.
    if (result != PEM_ERROR_SUCCESS) return;
    std::lock_guard l(lock_);
    if (id == SHARE_VOICE_FIRST && stillConnected(sock)) voiceOwner_ = sock;
    if (id == SHARE_VOICE_UNINIT && voiceOwner_ == sock) voiceOwner_.reset();
}

void SharingRules::clientGone(u32 sock)
{
    std::lock_guard l(lock_);
    // An empty owner equals no sock, so a client that never held the voice service changes
    // nothing.
    if (voiceOwner_ == sock) voiceOwner_.reset();
}

std::optional<u32> SharingRules::voiceOwner() const
{
    std::lock_guard l(lock_);
    return voiceOwner_;
}

void SharingRules::reset()
{
    std::lock_guard l(lock_);
    voiceOwner_.reset();
}

} // namespace pem::mc

#pragma once
#include <optional>

#include "at/transport/ChannelLock.h"
#include "pem/PemTypes.h"

namespace pem::at {

// Holds the AT channel for the calling thread across several transactions,
// so that no other thread or process gets a command in between: a message
// store chosen and then acted on. The thread's own transactions run inside
// the hold without taking the channel again; a hold taken inside another one
// of the same thread adds nothing. Other threads wait for the channel as for
// any transaction.
class ChannelHold {
public:
    // Waits for the channel no longer than `timeOutSeconds` (transport
    // seconds) and not past a cancel (CancelSendCmd).
    explicit ChannelHold(u32 timeOutSeconds);
    ~ChannelHold();
    ChannelHold(const ChannelHold&) = delete;
    ChannelHold& operator=(const ChannelHold&) = delete;

    // The thread holds the channel (this hold or an outer one).
    bool held() const { return held_; }

private:
    std::optional<ChannelLock> lock_; // empty inside an outer hold
    bool held_ = false;
};

// The calling thread holds the channel through a ChannelHold.
bool channelHeldHere();

} // namespace pem::at

#pragma once
// One AT transaction: take the channel lock (waiting no longer than the
// time-out, and not past a cancel), then exchange the command on the channel
// and end on its final result, the time-out, a cancel, the close of the
// service or a broken port.
#include <atomic>
#include <cstdint>
#include <string>

#include "at/AtRecords.h"
#include "at/transport/AtChannel.h"
#include "at/transport/ChannelHold.h"

namespace pem::at {

// CancelSendCmd counts here: a transaction is cancelled when the count moves
// while it runs or waits for the channel, never by a cancel that came before it.
struct TransactionControl {
    std::atomic<std::uint64_t> cancels{0};
};

// The body of SendCmdToBack once a service is open.
int runTransaction(AT_CMD_T& command, AT_RES_T* response, u32 timeOutSeconds, TransactionControl& control);

// Writes the command and leaves it in flight for `inFlightSeconds` (its
// answer is consumed, or fills the records it carries) under the channel
// lock: SendCmdToBackNowait and the request task. 0 written; 19 the line
// cannot be built; 1 otherwise (no channel, busy past the time, write failed).
int sendDetached(const AT_CMD_T& command, u32 inFlightSeconds, AtChannel::End* end = nullptr);

} // namespace pem::at

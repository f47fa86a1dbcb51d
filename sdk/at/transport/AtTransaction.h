#pragma once
// One AT transaction: take the channel lock, write the command, wait for its
// final result in short timed slices (never spinning), and end on the result,
// the time-out, a cancel, the close of the service or a vanished port.
#include <atomic>
#include <cstdint>
#include <string>

#include "at/AtRecords.h"

namespace pem::at {

// CancelSendCmd counts here: a transaction is cancelled when the count moves
// while it runs or waits for the channel, never by a cancel that came before it.
struct TransactionControl {
    std::atomic<std::uint64_t> cancels{0};
};

// The body of SendCmdToBack once a service port is known.
int runTransaction(const std::string& portName, AT_CMD_T& command, AT_RES_T* response, u32 timeOutSeconds,
                   TransactionControl& control);

} // namespace pem::at

#pragma once
// One AT transaction: take the channel lock, write the command, wait for its
// final result in short timed slices (never spinning), and end on the result,
// the time-out, a cancel, the close of the service or a vanished port.
#include <atomic>
#include <string>

#include "at/AtRecords.h"

namespace pem::at {

struct TransactionControl {
    std::atomic<bool> cancel{false};
};

// The body of SendCmdToBack once a service port is known.
int runTransaction(const std::string& portName, AT_CMD_T& command, AT_RES_T* response, u32 timeOutSeconds,
                   TransactionControl& control);

} // namespace pem::at

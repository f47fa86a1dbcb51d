#pragma once
// The services' retry and wait loops against the AT service (the store query
// at SMS start-up, the phonebook selection, a busy SIM): a loop gives up as
// soon as the service it began on is closed, its port is gone, or a cancel
// (CancelSendCmd) comes after it began, and its pauses end at once then, so
// nothing waits out hundreds of tries on a modem that was pulled.
#include <chrono>
#include <cstdint>

namespace pem::at {

class RetryWatch {
public:
    // Notes the service's opening and the cancels so far.
    RetryWatch();

    // True once the loop should give up.
    bool stopped() const;
    // Waits `pause` unless the loop is stopped first; true when it may try again.
    bool pause(std::chrono::steady_clock::duration pause) const;

private:
    std::uint64_t opening_;
    std::uint64_t cancels_;
};

// Makes every pause look again: a close, a cancel or a lost port.
void wakeRetryPauses();

// The count of cancels so far (CancelSendCmd).
std::uint64_t cancelsSoFar();

} // namespace pem::at

#pragma once
// The waits of the dial-up connection. The defaults are the system's; tests
// shorten them so a whole session runs in milliseconds.
#include <chrono>

namespace pem::dataconn {

struct DialupTiming {
    std::chrono::milliseconds tick{1000};           // one pass of the monitor thread
    std::chrono::milliseconds afterStart{2000};     // pppd's time before the first look at the link
    std::chrono::milliseconds afterStop{1000};      // pause after pppd ended, before reporting
    std::chrono::milliseconds interruptGrace{5000}; // SIGINT, then this long before SIGTERM
    std::chrono::milliseconds terminateGrace{5000}; // SIGTERM, then this long before SIGKILL
    int chatTimeoutSeconds = 30;                    // chat's wait for each answer of the modem
};

// The timing of connections started from now on.
DialupTiming dialupTiming();
void setDialupTiming(const DialupTiming& timing);

} // namespace pem::dataconn

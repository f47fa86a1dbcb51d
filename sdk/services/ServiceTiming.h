#pragma once
// The waits of the general service, fixed by the SDK's behaviour and
// replaceable so tests run in milliseconds.
#include <chrono>

namespace pem::services {

struct ServiceTiming {
    // Pause after a failed attempt to open the AT service (20 attempts).
    std::chrono::milliseconds openRetryPause{200};
    // Pause before asking a busy SIM again during start-up (20 answers).
    std::chrono::milliseconds simBusyPause{1000};
    // Period of the device check thread.
    std::chrono::milliseconds deviceCheckInterval{1000};
    // Pause before the SMS service asks the message store again at initialisation.
    std::chrono::milliseconds smsStoreRetryPause{1000};
};

ServiceTiming serviceTiming();
// Replaces the waits; ServiceTiming{} restores the defaults.
void setServiceTiming(const ServiceTiming& timing);

} // namespace pem::services

#pragma once
// The PIN and PUK attempts left, read from the modem after a PIN operation:
// AT%PINNUM? on the Icera family, AT+ZPINPUK=? on all others.
#include "pem/PemTypes.h"

namespace pem::services {

struct RetryCounters {
    s32 pin = 0; // PIN attempts left
    s32 puk = 0; // PUK attempts left
};

// True when the modem answered; counters that do not parse stay 0.
bool readRetryCounters(RetryCounters& counters);

} // namespace pem::services

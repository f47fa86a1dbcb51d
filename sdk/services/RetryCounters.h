#pragma once
// The PIN and PUK attempts left, read from the modem after a PIN operation:
// AT%PINNUM? on the Icera family, AT+ZPINPUK=? on all others.
#include "pem/PemTypes.h"

namespace pem::services {

// An attempts count the modem cannot tell (its answer refused or unreadable).
constexpr s32 kUnknownRetries = -1;

struct RetryCounters {
    s32 pin = 0; // PIN attempts left
    s32 puk = 0; // PUK attempts left
};

// True when the modem answered with both counts; otherwise both are kUnknownRetries
// (never 0, which would read as a blocked code).
bool readRetryCounters(RetryCounters& counters);

} // namespace pem::services

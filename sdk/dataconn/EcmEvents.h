#pragma once
// What the modem announced about the ECM data calls, kept until the
// family's monitor takes it: the unsolicited-result thread files the
// +ZMCON / +ZMCONV6 / +CON_STATUS notices, the monitor thread turns them
// into a new connection state once per tick.
#include <mutex>
#include <optional>

#include "pem/PemTypes.h"

namespace pem::dataconn {

class FamilyEvents {
public:
    // The data call ended or failed (a +ZMCON whose first number is not 0).
    void callEnded();
    // A +CON_STATUS for this family: 2 connected, 0 any other status.
    void status(u32 announced);
    // Forgets what is pending (a new call starts).
    void clear();
    // The new state when something is pending and it differs from current;
    // the pending event is consumed either way.
    std::optional<u32> takeChange(u32 current);

private:
    enum class Pending { Nothing, Ended, Status };
    std::mutex mutex_;
    Pending pending_ = Pending::Nothing;
    u32 announced_ = 0;
};

FamilyEvents& ecmEventsIpv4();
FamilyEvents& ecmEventsIpv6();

// The receivers registered with the notice handlers. success is 1 when the
// device reported 0 (call succeeded), which changes nothing; status is 2 or 0.
void EcmConnectionStateEvent(s32 success, s32 value);
void EcmConnectionStateEventIPv6(s32 success, s32 value);
// Files the status under IPv6 when the text is exactly "IPv6", else IPv4.
void ConStatusEvent(s32 status, char* addressFamily);

} // namespace pem::dataconn

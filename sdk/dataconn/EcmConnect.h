#pragma once
// The ECM kind of connection object (newECMConnectObj, dataconn/ConnectObj.h):
// the modem's USB ethernet interface, whose data call is started and stopped
// with AT+ZMCON (IPv4) and AT+ZMCONV6 (IPv6) and followed through the
// +CON_STATUS, +ZMCON and +ZMCONV6 notices by one monitor thread per family.
//
// On a family's connect the modem's DNS servers (AT+IPv4_info?,
// AT+IPv6_info?) are added to the resolver file as the SDK's own lines, and
// removed again when the family ends. The interface is found in-process
// through "/sys/class/net" (the USB vendor in the device's modalias).
#include <chrono>

namespace pem::dataconn {

struct EcmTiming {
    std::chrono::milliseconds ipv4FirstDelay{5000}; // before the IPv4 monitor's first tick
    std::chrono::milliseconds tick{1000};           // monitor interval of both families
    std::chrono::milliseconds restartPause{2000};   // interface down .. up on an IPv6 connect
};

// Process-wide; applies to connections started afterwards. For tests.
void setEcmTiming(const EcmTiming& timing);
EcmTiming ecmTiming();

} // namespace pem::dataconn

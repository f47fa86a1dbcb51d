#pragma once
// Finding the modem's USB ethernet interface: the interface under
// "/sys/class/net" (under PEM_SYSROOT) whose device's modalias names the
// modem maker's USB vendor id.
#include <optional>
#include <string>
#include <string_view>

#include "pem/PemTypes.h"

namespace pem::net {

// The USB vendor id of the modems this SDK drives.
inline constexpr u16 kEcmUsbVendor = 0x7C3F;

// True when the modalias text is a USB alias ("usb:v<4 hex digits>p...")
// whose vendor is the given id (hex digits in either case).
bool modaliasHasVendor(std::string_view modalias, u16 vendor = kEcmUsbVendor);

// The first interface, in name order, whose "device/modalias" has the vendor.
std::optional<std::string> findEcmInterface();

} // namespace pem::net

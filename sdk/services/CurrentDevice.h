#pragma once
// The AT port name of the open device (g_CurrentDevName), at most 255 characters.
#include <string>

namespace pem::services {

inline constexpr std::size_t kDeviceNameLimit = 255;

void setCurrentDevice(const std::string& name);
void clearCurrentDevice();
std::string currentDevice();

} // namespace pem::services

#pragma once
// Finding a modem's ports by name: "/dev/" + role + "ttyUSB" + number, for
// numbers 0 to 19, at most three per role, lowest numbers first.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pem::ports {

// Codes as the port monitor's callers pass them.
enum class PortRole : int { At = 0, ExtAt = 1, Diag = 2, Modem = 3, Voice = 4 };

inline constexpr int kPortRoleCount = 5;
inline constexpr int kPortsPerRole = 3;
inline constexpr int kHighestPortNumber = 19;

// "at", "extat", "diag", "modem", "voice".
std::string_view portRoleName(PortRole role);
// "/dev/at", the start of every name of the role.
std::string portRolePrefix(PortRole role);
// "/dev/atttyUSB5".
std::string portName(PortRole role, int number);

// The ports found, per role (indexed by the role's code), in ascending number.
using PortTable = std::array<std::vector<std::string>, kPortRoleCount>;

// One pass over every candidate name; `exists` is asked about logical names.
PortTable scanPorts(const std::function<bool(const std::string& logicalName)>& exists);

} // namespace pem::ports

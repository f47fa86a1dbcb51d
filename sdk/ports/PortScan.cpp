/*
 * Builds the logical port names and collects those that the caller's predicate confirms. The scan
 * runs number by number and tries the roles within each, which leaves every role's list in
 * ascending order.
 */
#include "ports/PortScan.h"

namespace pem::ports {

namespace {

// The order in which each number's roles are probed.
constexpr PortRole kScanOrder[] = {PortRole::At, PortRole::ExtAt, PortRole::Modem, PortRole::Diag,
                                   PortRole::Voice};

} // namespace

std::string_view portRoleName(PortRole role) {
    switch (role) {
    case PortRole::At: return "at";
    case PortRole::ExtAt: return "extat";
    case PortRole::Diag: return "diag";
    case PortRole::Modem: return "modem";
    case PortRole::Voice: return "voice";
    }
    // Reached only by a value outside the enumerators, for example one cast from an integer.
    return "at";
}

std::string portRolePrefix(PortRole role) { return "/dev/" + std::string(portRoleName(role)); }

std::string portName(PortRole role, int number) {
    return portRolePrefix(role) + "ttyUSB" + std::to_string(number);
}

PortTable scanPorts(const std::function<bool(const std::string& logicalName)>& exists) {
    PortTable table;
    for (int n = 0; n <= kHighestPortNumber; ++n) {
        for (PortRole role : kScanOrder) {
            auto& slots = table[static_cast<int>(role)];
            // A full role is not probed again: with at ports 0, 1 and 4 found, number 5 is skipped
            // for that role.
            if (slots.size() < kPortsPerRole) {
                std::string name = portName(role, n);
                if (exists(name)) {
                    slots.push_back(std::move(name));
                }
            }
        }
    }
    return table;
}

} // namespace pem::ports

#pragma once
// Basic vocabulary of the modem simulator: port roles, port identities and
// the four forms of an AT command.
#include <optional>
#include <string>
#include <string_view>

namespace modemsim {

// The roles a modem port plays; the role is part of the port's device name.
enum class Role { At, ExtAt, Modem, Diag, Voice };

inline constexpr Role kAllRoles[] = {Role::At, Role::ExtAt, Role::Modem, Role::Diag, Role::Voice};

// "at", "extat", "modem", "diag", "voice".
std::string_view roleName(Role role);
std::optional<Role> roleFromName(std::string_view name);

// True for the roles that speak AT commands (at, extat, modem).
bool speaksAt(Role role);

// One port: role and number ("atttyUSB0" is {Role::At, 0}).
struct PortId {
    Role role = Role::At;
    int number = 0;
    friend bool operator==(const PortId&, const PortId&) = default;
    friend auto operator<=>(const PortId&, const PortId&) = default;
};

// "atttyUSB0".
std::string deviceName(PortId port);

// The form of one AT command: "AT+X" execute, "AT+X=..." set, "AT+X?" read,
// "AT+X=?" test.
enum class Form { Execute, Set, Read, Test };

// "", "=", "?", "=?".
std::string_view formSuffix(Form form);

} // namespace modemsim

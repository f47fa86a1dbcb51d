/*
 * Maps roles, ports and command forms to the texts used for them in profiles, device names and AT
 * commands.
 */
#include "modemsim/Types.h"

namespace modemsim {

std::string_view roleName(Role role)
{
    switch (role) {
    case Role::At: return "at";
    case Role::ExtAt: return "extat";
    case Role::Modem: return "modem";
    case Role::Diag: return "diag";
    case Role::Voice: return "voice";
    }
    return "at";
}

std::optional<Role> roleFromName(std::string_view name)
{
    // Compares exactly, in lower case; Profile::parse() lower-cases its keys before asking. Going
    // through roleName() keeps both directions in step.
    for (Role role : kAllRoles)
        if (roleName(role) == name)
            return role;
    return std::nullopt;
}

bool speaksAt(Role role)
{
    return role == Role::At || role == Role::ExtAt || role == Role::Modem;
}

std::string deviceName(PortId port)
{
    // The role name is put directly before "ttyUSB": modem port 1 becomes "modemttyUSB1".
    return std::string(roleName(port.role)) + "ttyUSB" + std::to_string(port.number);
}

std::string_view formSuffix(Form form)
{
    switch (form) {
    case Form::Execute: return "";
    case Form::Set: return "=";
    case Form::Read: return "?";
    case Form::Test: return "=?";
    }
    return "";
}

} // namespace modemsim

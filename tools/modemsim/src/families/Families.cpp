/*
 * Selects the commands a modem answers from its family name. registerFamily looks the name up in a
 * fixed table and calls the registrars listed there, left to right, on the registry it was given.
 * Which sets are listed matters as much as their order: "cdma", for example, does not run
 * registerDeviceSettings, while the other three families do.
 */
#include "Families.h"

#include "modemsim/Profile.h"

#include <string_view>

namespace modemsim {

namespace {

using Registrar = void (*)(Registry&);

// Neither member owns its data. The names are string literals, and the registrar arrays live as
// long as the static kFamilies table that is initialised with them; a copy of a Family must not
// outlive its source.
struct Family {
    std::string_view name;
    std::initializer_list<Registrar> registrars;
};

// Which command sets answer for each profile family. Later sets override
// earlier ones, so a vendor family lists the standard set first.
const Family kFamilies[] = {
    {"standard", {families::registerGeneral, families::registerSimFiles, families::registerNetwork, families::registerPacketData, families::registerDialup, families::registerSms, families::registerToolkit, families::registerVendorMessaging, families::registerSimSecurity, families::registerAutoPin, families::registerDeviceSettings,
                  families::registerVendorNetwork, families::registerNetworkSelectionMode, families::registerVendorSim, families::registerGps, families::registerSimStartup}},
    {"lte", {families::registerGeneral, families::registerSimFiles, families::registerNetwork, families::registerPacketData, families::registerDialup, families::registerSms, families::registerToolkit, families::registerVendorMessaging, families::registerSimSecurity, families::registerAutoPin, families::registerDeviceSettings,
             families::registerVendorNetwork, families::registerVendorLte, families::registerNetworkSelectionMode, families::registerVendorSim, families::registerGps, families::registerSimStartup}},
    {"icera", {families::registerGeneral, families::registerSimFiles, families::registerNetwork, families::registerPacketData, families::registerDialup, families::registerSms, families::registerToolkitStar, families::registerSimSecurity, families::registerIceraLocks, families::registerDeviceSettings,
               families::registerVendorSim, families::registerVendorIcera, families::registerNetworkSelectionMode, families::registerSimStartup}},
    {"cdma", {families::registerGeneral, families::registerSimFiles, families::registerNetwork, families::registerPacketData, families::registerDialup, families::registerSms, families::registerCdmaMessaging, families::registerSimSecurity, families::registerVendorSim, families::registerVendorCdma}},
};

} // namespace

// The name must match exactly, including case. The search stops at the first match, so an entry
// repeating an earlier name would never be used.
void registerFamily(Registry& registry, const std::string& family)
{
    for (const auto& entry : kFamilies) {
        if (entry.name == family) {
            for (Registrar registrar : entry.registrars)
                registrar(registry);
            return;
        }
    }
    // Reached only when no entry matched, so no registrar has run and the registry is still as the
    // caller passed it.
    throw ProfileError("unknown modem family \"" + family + "\"");
}

} // namespace modemsim

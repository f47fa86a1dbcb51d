#include "Families.h"

#include "modemsim/Profile.h"

#include <string_view>

namespace modemsim {

namespace {

using Registrar = void (*)(Registry&);

struct Family {
    std::string_view name;
    std::initializer_list<Registrar> registrars;
};

// Which command sets answer for each profile family. Later sets override
// earlier ones, so a vendor family lists the standard set first.
const Family kFamilies[] = {
    {"standard", {families::registerGeneral}},
    {"lte", {families::registerGeneral}},
    {"icera", {families::registerGeneral}},
    {"cdma", {families::registerGeneral}},
};

} // namespace

void registerFamily(Registry& registry, const std::string& family)
{
    for (const auto& entry : kFamilies) {
        if (entry.name == family) {
            for (Registrar registrar : entry.registrars)
                registrar(registry);
            return;
        }
    }
    throw ProfileError("unknown modem family \"" + family + "\"");
}

} // namespace modemsim

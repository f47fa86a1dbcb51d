/*
 * Turns modem texts, status numbers and bit sets into the values the network getters report. The
 * functions share no state and depend on their arguments alone, so they can be called from any
 * thread.
 */
#include "services/NetworkMappings.h"

#include <cstdlib>
#include <string>

#include "at/vendor/RadioTechnology.h"
#include "pem/PemNetwork.h"

namespace pem::services::network {

s32 roamingOfZdon(std::string_view roamStatus)
{
    if (roamStatus == "ROAM_OFF") return KV_HOME;
    if (roamStatus == "ROAM_ON") return KV_ROAMING;
    return KV_ROAMING_UNKNOWN;
}

s32 roamingOfCreg(bool readOk, s32 stat)
{
    if (!readOk) return KV_ROAMING_UNKNOWN;
    // Only status 5 counts as roaming; a successful read with status 0 gives home too.
    return stat == 5 ? KV_ROAMING : KV_HOME;
}

s32 registrationState(bool searching, s32 radioInterface)
{
    if (searching) return KV_REG_SEARCHING;
    switch (radioInterface) {
    case KV_RADIO_NO_SERVICE:
    case KV_RADIO_LIMITED_SERVICE:
        return KV_REG_NOT_REGISTERED;
    case KV_RADIO_OTHER:
        return KV_REG_UNKNOWN;
    default:
        return KV_REG_REGISTERED;
    }
}

Domains domainsOfBits(s32 bits)
{
    namespace vendor = pem::at::vendor;
    // Tested first, or 0 would read as both not available. Bits 1 give CS available, PS not.
    if (bits == 0) return {KV_DOMAIN_UNKNOWN, KV_DOMAIN_UNKNOWN};
    return {(bits & vendor::kDomainCs) ? KV_DOMAIN_AVAILABLE : KV_DOMAIN_NOT_AVAILABLE,
            (bits & vendor::kDomainPs) ? KV_DOMAIN_AVAILABLE : KV_DOMAIN_NOT_AVAILABLE};
}

s32 decimalOrZero(std::string_view text)
{
    // A string_view need not end in a null, which strtol requires.
    const std::string bounded(text);
    char* end = nullptr;
    const long value = std::strtol(bounded.c_str(), &end, 10);
    if (end == bounded.c_str()) return 0;
    return static_cast<s32>(value);
}

} // namespace pem::services::network

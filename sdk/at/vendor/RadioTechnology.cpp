/*
 * Translates the texts in which modems name their network into numeric technology codes and domain
 * bits. The functions are independent and keep no state: a network type goes through one table, an
 * Icera state through an ordered chain of rules over its release and technology fields, and a
 * service domain through direct comparisons. Text that nothing matches ends in the "other" code,
 * or in 0 for the domain.
 */
#include "at/vendor/RadioTechnology.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "Public/PemVariant.h"

namespace pem::at::vendor {

namespace {

struct TextCode {
    std::string_view text;
    s32 code;
};

constexpr std::array kNetworkTypes{
    TextCode{"No service", kRadioNoService}, TextCode{"NO_SERVICE", kRadioNoService},
    TextCode{"LIMITED_SERVICE", kRadioLimitedService}, TextCode{"CDMA 1xRTT", kRadioCdma1x},
    TextCode{"CDMA 1xEV-DO", kRadioCdmaEvdo}, TextCode{"GSM", kRadioGsm},
    TextCode{"EDGE", kRadioEdge}, TextCode{"UMTS", kRadioUmts},
    TextCode{"HSPA", kRadioUmts}, TextCode{"HSUPA", kRadioUmts},
    // The MMS build has no LTE value: an LTE network reads as "other" there.
    TextCode{"LTE", pem::variant::kMms ? kRadioOther : kRadioLte},
};

// This list holds "HSDPA-HSUPA" and the technology list below does not, so the two cannot be
// merged without changing what that text gives as a technology.
constexpr std::array<std::string_view, 6> kHspaReleases{
    "HSDPA-HSUPA", "3G-HSDPA", "3G-HSUPA", "3G-HSDPA-HSUPA", "HSDPA-HSUPA-HSPA", "HSDPA-HSUPA-HSPA+"};
constexpr std::array<std::string_view, 5> kHspaTechnologies{
    "3G-HSDPA", "3G-HSUPA", "3G-HSDPA-HSUPA", "HSDPA-HSUPA-HSPA", "HSDPA-HSUPA-HSPA+"};
constexpr std::array<std::string_view, 2> kGprsEdge{"2G-GPRS", "2G-EDGE"};

template <std::size_t N>
bool isOneOf(std::string_view text, const std::array<std::string_view, N>& texts)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Views a fixed char field up to its terminator, or whole when it has none, so a full field is not
// read past its end. Taking the array by reference lets N be deduced.
template <std::size_t N>
std::string_view field(const char (&text)[N])
{
    return std::string_view(text, strnlen(text, N));
}

} // namespace

s32 radioInterfaceOfNetworkType(std::string_view networkType)
{
    for (const TextCode& entry : kNetworkTypes)
        if (entry.text == networkType) return entry.code;
    return kRadioOther;
}

s32 radioInterfaceOfNwstate(const _KV_RES_NWSTATE_T& state)
{
    const std::string_view release = field(state.radioRelease);
    const std::string_view technology = field(state.technology);
    // The order of the rules decides mixed states: release "2G-EDGE" with technology "3G" passes
    // this line, matches the next one and gives 7, although the GPRS/EDGE rule further down would
    // give 6.
    if (release == "R99" || isOneOf(release, kHspaReleases)) return kRadioUmts;
    if (technology == "3g" || technology == "3G" || isOneOf(technology, kHspaTechnologies)) return kRadioUmts;
    if (isOneOf(release, kGprsEdge) || isOneOf(technology, kGprsEdge)) return kRadioEdge;
    if (technology == "2g") return kRadioGsm;
    return kRadioOther;
}

s32 domainBitsOfServiceDomain(std::string_view serviceDomain)
{
    if (serviceDomain == "CS_ONLY") return kDomainCs;
    if (serviceDomain == "PS_ONLY") return kDomainPs;
    if (serviceDomain == "CS_PS") return kDomainCs | kDomainPs;
    return 0;
}

} // namespace pem::at::vendor

/*
 * Converts the wide-character fields of a ConnectProfile to UTF-8, checks them and fills a
 * DialSettings. One bad value refuses the whole profile, so the caller never gets partly filled
 * settings.
 */
#include "dataconn/DialupProfile.h"

#include "dataconn/PppConfigCheck.h"
#include "dataconn/WideText.h"

namespace pem::dataconn {

namespace {

// The UTF-8 text of a profile field; nothing when it is not terminated
// inside its array.
template <std::size_t N>
std::optional<std::string> text(const wchar_t (&field)[N])
{
    const std::wstring_view wide = wideOf(field);
    // A view as long as the array means no terminator was found: in a field of 64, 63 characters
    // pass and 64 are refused.
    if (wide.size() == N)
        return std::nullopt;
    // A character takes at most 4 bytes in UTF-8, so this limit fits any full field.
    return wideToUtf8(wide, 4 * N);
}

} // namespace

std::optional<ppp::DialSettings> dialSettingsFromProfile(const ConnectProfile& profile,
                                                         const std::string& modemPort,
                                                         const std::string& previousDialNumber)
{
    using namespace ppp;
    const auto user = text(profile.user);
    const auto password = text(profile.password);
    const auto apn = text(profile.apn);
    auto dial = text(profile.dialNumber);
    const auto primary = text(profile.primaryDns);
    const auto secondary = text(profile.secondaryDns);
    if (!user || !password || !apn || !dial || !primary || !secondary)
        return std::nullopt;
    // Replaced before the checks, so the previous number is validated like a new one.
    if (dial->empty())
        dial = previousDialNumber;
    if (!isSafeSecretText(*user) || !isSafeSecretText(*password) || !isValidApn(*apn) || !isValidDialNumber(*dial))
        return std::nullopt;
    if (!modemPort.empty() && !isValidDevicePath(modemPort))
        return std::nullopt;
    // Must come before the cast to PppAuth below, which would accept any integer.
    if (profile.authentication < 0 || profile.authentication > 3)
        return std::nullopt;

    DialSettings s;
    s.modemPort = modemPort;
    s.auth = static_cast<PppAuth>(profile.authentication);
    s.user = *user;
    s.password = *password;
    s.apn = *apn;
    s.dialNumber = *dial;
    s.peerDns = profile.autoDns != 0;
    // With automatic DNS the two server texts are neither checked as addresses nor passed on.
    // Otherwise the primary is required and the secondary may be empty.
    if (!s.peerDns) {
        if (!isValidIpv4(*primary) || (!secondary->empty() && !isValidIpv4(*secondary)))
            return std::nullopt;
        s.primaryDns = *primary;
        s.secondaryDns = *secondary;
    }
    return s;
}

} // namespace pem::dataconn

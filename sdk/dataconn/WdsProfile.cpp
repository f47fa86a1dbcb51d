// Stored profiles and their conversion.
#include "dataconn/WdsProfile.h"

#include <cstring>

#include "Public/CommonTools.h"
#include "Public/TextCopy.h"
#include "dataconn/WideText.h"

namespace pem::dataconn {
namespace {

// Builds a stored profile from optional API arguments and converts it to the wide-character form
// the connection objects take. Arguments that are absent keep the defaults of WdsProfile, and the
// fallback dial number is filled in only at conversion, so the stored field stays empty.
constexpr std::size_t kTextMax = 127;
constexpr u32 kPap = 1, kChap = 2;

// The caller's text, read no further than the field can hold.
template <std::size_t N>
void copyBounded(char (&out)[N], const char* text)
{
    // strnlen stops at N - 1 bytes, so a long or unterminated text is not read beyond what fits; a
    // null one keeps the default, such as the name "default".
    if (text != nullptr) pem::copyCut(out, std::string_view(text, strnlen(text, N - 1)));
}

template <std::size_t N>
void wideFrom(wchar_t (&out)[128], const char (&text)[N])
{
    copyWide(out, utf8ToWide(text, kTextMax));
}

} // namespace

WdsProfile makeWdsProfile(const WdsProfileArgs& a)
{
    WdsProfile p;
    p.profileType = a.profileType;
    if (a.pdpType) p.pdpType = *a.pdpType;
    if (a.ipAddress) p.ipAddress = *a.ipAddress;
    if (a.primaryDns) p.primaryDns = *a.primaryDns;
    if (a.secondaryDns) p.secondaryDns = *a.secondaryDns;
    if (a.authentication) p.authentication = *a.authentication;
    copyBounded(p.name, a.name);
    copyBounded(p.apn, a.apn);
    copyBounded(p.dialNumber, a.dialNumber);
    copyBounded(p.user, a.user);
    copyBounded(p.password, a.password);
    return p;
}

ConnectProfile toConnectProfile(const WdsProfile& p)
{
    ConnectProfile c{};
    copyWide(c.dialNumber, p.dialNumber[0] != '\0' ? utf8ToWide(p.dialNumber, kTextMax) : std::wstring(L"*99#"));
    wideFrom(c.name, p.name);
    wideFrom(c.apn, p.apn);
    wideFrom(c.user, p.user);
    wideFrom(c.password, p.password);
    IPToWchar(p.primaryDns, c.primaryDns);
    IPToWchar(p.secondaryDns, c.secondaryDns);
    c.autoDns = p.primaryDns == 0 ? 1 : 0;
    c.pdpType = static_cast<s32>(p.pdpType);
    const bool pap = (p.authentication & kPap) != 0, chap = (p.authentication & kChap) != 0;
    // Only the two low bits count: an authentication of 6 has the CHAP bit but not the PAP bit and
    // gives 2.
    c.authentication = pap && chap ? 3 : chap ? 2 : pap ? 1 : 0;
    return c;
}

} // namespace pem::dataconn

#pragma once
// Writes an APN profile to the SDK as its default (IPv4) or second (IPv6) profile.
#include "Interface/ISettingFunctors.h"

class CConnectionSetting : public IConnectionSetting {
public:
    int SetApn(const ConnectSetParameter& profile) override;
    int SetApnIpv6(const ConnectSetParameter& profile) override { return SetApn2(profile); }
    int SetApn2(const ConnectSetParameter& profile) override;
    int GetUpdateAddress(std::wstring&, std::wstring&, std::wstring&) override { return 0; }
};

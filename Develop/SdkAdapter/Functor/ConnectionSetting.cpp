// APN profiles to the SDK. Each text goes in its own zero-filled 100-byte
// field; the password's field is wiped after the call.
#include "Functor/ConnectionSetting.h"

#include "Core/RaxCallBack.h"
#include "SdkApi/SdkApiTables.h"
#include "SdkTools/SecretField.h"

namespace {

using ProfileSetter = decltype(&::KV_SetDefaultProfile);

// Shared by SetApn and SetApn2, which differ only in the SDK slot they pass.
int applyProfile(ProfileSetter setter, const ConnectSetParameter& p)
{
    if (setter == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    // The setter takes these five numbers by address, so it gets copies and the caller's const
    // profile is not exposed.
    u32 pdp = p.m_PdpType, ip = p.m_IpAddress, dns1 = p.m_PrimaryDns, dns2 = p.m_SecondaryDns, auth = p.m_Authentication;
    SecretField<100> name, apn, dial, user, password;
    // A text that its field does not take ends the call before the setter runs, so the SDK is not
    // given a partly filled profile. This case and a refusal by the SDK give the same error code.
    if (!name.Set(p.m_ProfileName) || !apn.Set(p.m_Apn) || !dial.Set(p.m_DialNumber) || !user.Set(p.m_UserName) ||
        !password.Set(p.m_Password))
        return KIV_RAX_ERROR_SDK_FAILURE;
    const s32 result = setter(static_cast<u32>(p.m_ConnectionKind), &pdp, &ip, &dns1, &dns2, &auth, name.Get(), apn.Get(),
                              dial.Get(), user.Get(), password.Get());
    return result == PEM_ERROR_SUCCESS ? KIV_RAX_ERROR_SUCCESS : KIV_RAX_ERROR_SDK_FAILURE;
}

} // namespace

int CConnectionSetting::SetApn(const ConnectSetParameter& profile) { return applyProfile(qSdkApi.KV_SetDefaultProfile, profile); }
int CConnectionSetting::SetApn2(const ConnectSetParameter& profile) { return applyProfile(qSdkApi.KV_SetDefaultProfile2, profile); }

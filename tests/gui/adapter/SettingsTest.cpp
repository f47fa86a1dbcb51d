// The SMS, phonebook and connection settings functors and the SMS complex
// index: their pure rules, their configuration writes, and the connection
// profile through the real SDK libraries.
#include "AdapterFixture.h"

#include <algorithm>

#include "Core/RaxDevice.h"
#include "Functor/PbSetting.h"
#include "Functor/SmsIndexTools.h"
#include "Functor/SmsSetting.h"
#include "SdkApi/SdkApiTables.h"

namespace adaptertest {
namespace {

// A number starting with + or 00 gets type 145, a bare one 161. On reading, a plus is put in front
// only for type 145, and only if the text does not already begin with + or 00; otherwise
// 008613800100500 would turn into a wrong number.
TEST(AdapterSmsRules, ServiceCentreTypesAndPrefix)
{
    EXPECT_EQ(CSmsSetting::SmscTypeFor(L"+8613800100500"), 145);
    EXPECT_EQ(CSmsSetting::SmscTypeFor(L"008613800100500"), 145);
    EXPECT_EQ(CSmsSetting::SmscTypeFor(L"13800100500"), 161);
    EXPECT_EQ(CSmsSetting::SmscAsRead(L"8613800100500", 145), L"+8613800100500");
    EXPECT_EQ(CSmsSetting::SmscAsRead(L"8613800100500", 0), L"8613800100500");
    EXPECT_EQ(CSmsSetting::SmscAsRead(L"008613800100500", 145), L"008613800100500");
    EXPECT_EQ(CSmsSetting::SmscAsRead(L"+8613800100500", 145), L"+8613800100500");
    EXPECT_EQ(CSmsSetting::SdkLocationOf(SMS_STORAGE_SM), 0);
    EXPECT_EQ(CSmsSetting::SdkLocationOf(SMS_STORAGE_ME), 1);
    EXPECT_EQ(CSmsSetting::SdkLocationOf(SMS_STORAGE_SR), 2);
}

// The expected values spell out the layout of the index: the kind from bit 30, the location in bit
// 28, the concatenated flag in bit 27, eleven bits from bit 16, and the reference at the bottom.
// Changing any position changes the keys of messages.
TEST(AdapterSmsIndex, PacksAndParses)
{
    SmsIndexInfo single;
    single.m_StorageIndex = 5;
    const uint32_t sim = CSmsIndexTools::CreateSmsIndex(single);
    EXPECT_EQ(sim, (1u << 30) | (5u << 16));
    single.m_Location = LOCATION_PC;
    EXPECT_EQ(CSmsIndexTools::CreateSmsIndex(single), sim | (1u << 28)) << "only the location bit differs";
    // 2051 is 2048 + 3, so eleven bits keep only 3. Storage indexes 2048 apart therefore get the
    // same complex index.
    single.m_StorageIndex = 2051;
    single.m_Location = LOCATION_SIM;
    EXPECT_EQ(CSmsIndexTools::CreateSmsIndex(single), (1u << 30) | (3u << 16)) << "11 bits of the storage index";

    SmsIndexInfo parts;
    parts.m_Concatenated = 1;
    parts.m_Reference = 200;
    parts.m_Number = L"12345";
    // For a part of a long message the eleven bits hold the digit sum of the number, 1+2+3+4+5 =
    // 15, instead of a storage index. Parts with the same number and reference can so be matched
    // wherever they are stored.
    EXPECT_EQ(CSmsIndexTools::CreateSmsIndex(parts), (1u << 30) | (1u << 27) | (15u << 16) | 200u);

    const SmsIndexInfo parsed = CSmsIndexTools::ParseSmsIndex(sim | (1u << 28));
    EXPECT_EQ(parsed.m_Kind, 1);
    EXPECT_EQ(parsed.m_Location, LOCATION_PC);
    EXPECT_EQ(parsed.m_StorageIndex, 5u);
    EXPECT_EQ(CSmsIndexTools::CreateSmsIndex(parsed), sim | (1u << 28));
    // The reference survives the round trip; the number cannot, as only its digit sum is packed.
    EXPECT_EQ(CSmsIndexTools::ParseSmsIndex(CSmsIndexTools::CreateSmsIndex(parts)).m_Reference, 200);

    EXPECT_EQ(CSmsIndexTools::ComputeSumForNumber(L"+12345"), 15) << "a leading plus adds nothing";
    // The separator repeats the digit before it, so the sum is 9 + 9 + 9.
    EXPECT_EQ(CSmsIndexTools::ComputeSumForNumber(L"9-9"), 27) << "a separator adds the last digit";
    EXPECT_EQ(CSmsIndexTools::ComputeSumForSmsOA("12345"), 15);
    SmsIndexInfo big;
    big.m_Concatenated = 1;
    big.m_Number = std::wstring(300, L'9'); // sum 2700
    // 2700 - 2048 leaves 652. Without the mask the sum would run into the concatenated flag at bit
    // 27.
    EXPECT_EQ((CSmsIndexTools::CreateSmsIndex(big) >> 16) & 0x7FF, 2700u & 0x7FF);

    // Regression: stored messages were keyed by their storage index alone.
    EXPECT_FALSE((SmsStoreKey{LOCATION_SIM, 3} == SmsStoreKey{LOCATION_PC, 3}));
    // The location is compared before the index, so SIM place 9 sorts ahead of PC place 3.
    EXPECT_TRUE((SmsStoreKey{LOCATION_SIM, 9} < SmsStoreKey{LOCATION_PC, 3}));
}

TEST(AdapterPbSetting, ConfigurationFromThePhonebookParameters)
{
    // The braces zero the extended and USIM flags, which the first conversion relies on.
    _KV_PB_INFO_T info{};
    info.used = 3;
    info.total = 250;
    info.firstIndex = 1;
    info.lastIndex = 250;
    const int lengths[6] = {14, 40, 0, 20, 40, 60};
    // The position in the array is the field's kind, so kind 0 gets length 14 and kind 5, the
    // e-mail, gets 60. A length of 0 means the card does not offer that field.
    for (int k = 0; k < 6; ++k) info.fields[k] = {k, lengths[k]};
    SimPbConfig plain = CPbSetting::ConfigOf(info);
    EXPECT_EQ(plain.m_Total, 250u);
    EXPECT_EQ(plain.m_Used, 3u);
    EXPECT_EQ(plain.m_NumberLength, 14u) << "kind 0 is the number";
    EXPECT_EQ(plain.m_NameLength, 40u) << "kind 1 is the name";
    EXPECT_EQ(plain.m_NameFields, 1u);
    EXPECT_EQ(plain.m_NumberFields, 1u);
    EXPECT_EQ(plain.m_HasEmail, 0u);
    EXPECT_EQ(plain.m_EmailLength, 0u) << "only the standard lengths without USIM";
    info.isExtended = 1;
    EXPECT_EQ(CPbSetting::ConfigOf(info).m_SecondNameLength, 0u) << "extended without USIM";
    // Both flags are now set, and only this combination makes the lengths of kinds 2 to 5 count.
    info.isUsim = 1;
    const SimPbConfig usim = CPbSetting::ConfigOf(info);
    EXPECT_EQ(usim.m_NameFields, 2u) << "kind 4 is a second name";
    EXPECT_EQ(usim.m_SecondNameLength, 40u);
    EXPECT_EQ(usim.m_NumberFields, 2u) << "kind 2 (office) has no length, kind 3 (home) has";
    EXPECT_EQ(usim.m_OfficeNumberLength, 0u);
    EXPECT_EQ(usim.m_HomeNumberLength, 20u);
    EXPECT_EQ(usim.m_HasEmail, 1u);
    EXPECT_EQ(usim.m_EmailLength, 60u);
    EXPECT_EQ(usim.m_LastIndex, 250u);
}

using AdapterSmsSettingFile = pemtest::TempRootTest;

TEST_F(AdapterSmsSettingFile, StatusReportAndValidityAreKeptInTheConfiguration)
{
    CSmsSetting setting;
    EXPECT_EQ(setting.EnableStatusReport(false), 0);
    EXPECT_EQ(setting.SaveSmsStoreTimeSpan(7), 0);
    // The validity is stored in another form than it is given: 7 is written as 3, and reading
    // turns it back into 7. The whole file is compared, so an extra key or another key order fails
    // too.
    EXPECT_EQ(root.read("sdk.config.ini"), "[SDK_SMS_SECTION]\nSmsStoreTimeSpan=3\nStatusReportEnabled=0\n");
    EXPECT_EQ(setting.GetSmsConfig().m_StoreTimeSpan, 7);
    EXPECT_FALSE(setting.GetSmsConfig().m_StatusReport);
    EXPECT_EQ(setting.SetSmsServiceMode(1), 0) << "bearer setting unsupported: nothing sent";
}

using AdapterSettingsSimTest = AdapterSimTest;

TEST_F(AdapterSettingsSimTest, ApnProfileReachesTheModem)
{
    startModem();
    auto* device = dynamic_cast<CRaxDevice*>(openOnline());
    ASSERT_NE(device, nullptr);
    // The data service is opened before the profile is written, with the same connection kind as
    // the profile, and closed again before the device.
    ASSERT_EQ(qSdkApi.KV_InitDataService(KV_CONNECT_ECM), PEM_ERROR_SUCCESS);

    ConnectSetParameter profile;
    profile.m_ConnectionKind = KV_CONNECT_ECM;
    profile.m_ProfileName = L"home";
    profile.m_Apn = L"internet.example";
    profile.m_UserName = L"user";
    profile.m_Password = L"s3cret";
    IConnectionSetting* connection = device->GetFunctorMgr()->GetConnectionSettingFunctor();
    ASSERT_EQ(connection->SetApn(profile), KIV_RAX_ERROR_SUCCESS);
    const auto commands = sim->commands();
    // Only the start of the command and the quoted APN are checked, so its other parameters are
    // left open.
    EXPECT_TRUE(std::any_of(commands.begin(), commands.end(), [](const std::string& c) {
        return c.rfind("AT+CGDCONT=", 0) == 0 && c.find("\"internet.example\"") != std::string::npos;
    }));
    char apn[64] = {};
    // Just the APN is asked for; the other outputs are passed as null, with length 0 where a
    // length belongs to them.
    ASSERT_EQ(qSdkApi.KV_GetDefaultProfile(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, sizeof apn,
                                           apn, 0, nullptr),
              PEM_ERROR_SUCCESS);
    EXPECT_STREQ(apn, "internet.example");
    // Only the APN changes, to 120 characters, so the refusal below can be put down to its length.
    profile.m_Apn = std::wstring(120, L'a');
    EXPECT_EQ(connection->SetApnIpv6(profile), KIV_RAX_ERROR_SDK_FAILURE) << "texts are limited to 99 characters";
    qSdkApi.KV_UninitDataService();
    device->Close();
}

} // namespace
} // namespace adaptertest

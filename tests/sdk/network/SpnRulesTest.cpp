// The service provider name rules: the SIM files as the SIM stores them, the
// home-network decision and the display status.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pem/PemNetwork.h"
#include "services/SpnRules.h"

namespace {

using namespace pem::services::network;

_KV_RES_ZDON_T operators(const char* servingMcc, const char* servingMnc, const char* homeMcc, const char* homeMnc)
{
    _KV_RES_ZDON_T zdon{};
    std::strcpy(zdon.servingMcc, servingMcc);
    std::strcpy(zdon.servingMnc, servingMnc);
    std::strcpy(zdon.homeMcc, homeMcc);
    std::strcpy(zdon.homeMnc, homeMnc);
    return zdon;
}

// A READ BINARY answer of n bytes: the data, then FF filler.
std::string padded(const std::string& hex, std::size_t bytes)
{
    return hex + std::string(2 * bytes - hex.size(), 'F');
}

TEST(SpnRules, DisplayStatusFollowsTheConditionAndWhereTheModemIsRegistered)
{
    struct Case {
        s32 condition;
        bool home;
        s32 status;
    };
    const Case cases[] = {
        {0, true, KV_SPN_PROVIDER_NAME_ONLY},        {0, false, KV_SPN_PROVIDER_AND_NETWORK_NAME},
        {1, true, KV_SPN_PROVIDER_AND_NETWORK_NAME}, {1, false, KV_SPN_PROVIDER_AND_NETWORK_NAME},
        {2, true, KV_SPN_PROVIDER_NAME_ONLY},        {2, false, KV_SPN_NETWORK_NAME_ONLY},
        {3, true, KV_SPN_PROVIDER_AND_NETWORK_NAME}, {3, false, KV_SPN_NETWORK_NAME_ONLY},
    };
    for (const Case& c : cases) {
        _KV_SPN_INFO_T record{};
        std::wcscpy(record.spnName, L"PE");
        record.spnStatus = c.condition;
        applyDisplayRule(record, c.home);
        EXPECT_EQ(record.spnStatus, c.status) << "condition " << c.condition << " home " << c.home;
    }
    // Without a provider name only the network's name is shown.
    _KV_SPN_INFO_T unnamed{};
    unnamed.spnStatus = 1;
    applyDisplayRule(unnamed, true);
    EXPECT_EQ(unnamed.spnStatus, KV_SPN_NETWORK_NAME_ONLY);
}

TEST(SpnRules, ProviderNameFileGivesConditionAndName)
{
    struct Case {
        std::string response;
        s32 condition;
        std::wstring name;
    };
    const Case cases[] = {
        {padded("015045", 17), 1, L"PE"},                                    // two letters, FF filler
        {"02" + std::string("50454D2054656C65636F6D204E657421"), 2, L"PEM Telecom Net!"}, // 16 name bytes
        {padded("0280004100420043", 17), 2, L"ABC"},                          // UCS-2 name
        {padded("", 17), 0, L""},                                             // condition FF: nothing
        {"03", 0, L""},                                                       // too short to hold anything
    };
    for (const Case& c : cases) {
        _KV_SPN_INFO_T record{};
        readProviderName(c.response, record);
        EXPECT_EQ(record.spnStatus, c.condition) << c.response;
        EXPECT_EQ(std::wstring(record.spnName), c.name) << c.response;
    }
}

TEST(SpnRules, ProviderPlmnListGivesDecimalCodes)
{
    _KV_SPN_INFO_T record{};
    // Tag A3, PLMN list tag 80 of 6 bytes: 262/02 and 310/260.
    readProviderPlmnList(padded("A3088006" "62F220" "130062", 64), record);
    ASSERT_EQ(record.plmnCount, 2);
    EXPECT_EQ(record.plmnList[0].mcc, 262);
    EXPECT_EQ(record.plmnList[0].mnc, 2);
    EXPECT_EQ(record.plmnList[1].mcc, 310);
    EXPECT_EQ(record.plmnList[1].mnc, 260);

    // A list that announces more entries than the file holds: counted, not read.
    _KV_SPN_INFO_T cut{};
    readProviderPlmnList(padded("A3058009" "62F220", 64), cut);
    EXPECT_EQ(cut.plmnCount, 3);
    EXPECT_EQ(cut.plmnList[0].mcc, 0);

    _KV_SPN_INFO_T untagged{};
    readProviderPlmnList(padded("A30162", 64), untagged);
    EXPECT_EQ(untagged.plmnCount, 0);
}

TEST(SpnRules, HomeIsThePresetListThenEqualCodesThenTheProviderList)
{
    _KV_SPN_INFO_T list{};
    list.plmnCount = 1;
    list.plmnList[0] = {262, 2};

    EXPECT_TRUE(isHomeNetwork(true, operators("208", "10", "262", "02"), list));
    EXPECT_TRUE(isHomeNetwork(false, operators("460", "00", "460", "00"), {}));
    EXPECT_TRUE(isHomeNetwork(false, operators("", "", "", ""), {})); // failed +ZDON read
    EXPECT_TRUE(isHomeNetwork(false, operators("262", "02", "262", "01"), list));
    EXPECT_FALSE(isHomeNetwork(false, operators("208", "10", "262", "01"), list));
    // Codes are compared as texts: "2" and "02" differ.
    EXPECT_FALSE(isHomeNetwork(false, operators("262", "2", "262", "02"), {}));
}

TEST(SpnRules, PresetListMustHoldServingAndHomeNetwork)
{
    const _KV_RES_ZDON_T roamingAbroad = operators("208", "10", "262", "02");
    EXPECT_TRUE(presetListHolds("20810;26202", roamingAbroad));
    EXPECT_TRUE(presetListHolds(" 20810 ;;262 02", roamingAbroad));
    EXPECT_FALSE(presetListHolds("20810", roamingAbroad));
    EXPECT_FALSE(presetListHolds("26202", roamingAbroad));
    EXPECT_FALSE(presetListHolds("", roamingAbroad));
}

TEST(SpnRules, NumberReadingOfTheSimTexts)
{
    EXPECT_EQ(_ParseDwordString("", 16), 0u);
    EXPECT_EQ(_ParseDwordString("1f", 16), 31u);
    EXPECT_EQ(_ParseDwordString("A3", 16), 163u);
    EXPECT_EQ(_ParseDwordString("0260", 10), 260u);
    EXPECT_EQ(_ParseDwordString("4294967296", 10), 0u); // wraps at 32 bits
}

} // namespace

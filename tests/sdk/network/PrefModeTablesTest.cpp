// The preferred-technology table in both directions, and the pure mappings
// of the network cache.
#include <gtest/gtest.h>

#include "pem/PemNetwork.h"
#include "services/NetworkMappings.h"
#include "services/PrefModeTables.h"

namespace {

using namespace pem::services::network;

// One row drives four translations. The read-back has its own column because a preference need not
// survive the round trip: 7 is set as {0, 0, 2}, which reads as 2.
struct PrefRow {
    s32 preference;
    ZsntValues zsnt;
    s32 readBack; // what the modem's answer to the set values reads as
    s32 ipsys;
    s32 zdsnt;
};

const PrefRow kRows[] = {
    {0, {0, 0, 0}, 0, 5, 0},  {1, {0, 0, 1}, 1, 2, 0},  {2, {0, 0, 2}, 2, 3, 0},
    {3, {1, 0, 0}, 3, 0, 1},  {4, {2, 0, 0}, 4, 1, 2},  {5, {0, 1, 2}, 5, 5, 0},
    {9, {6, 0, 0}, 9, 5, 0},  {12, {7, 0, 0}, 12, 5, 0}, {13, {0, 0, 3}, 13, 5, 0},
    {7, {0, 0, 2}, 2, 5, 0}, // not in the table
};

TEST(PrefModeTables, EveryPreferenceSetsAndReadsBack)
{
    for (const PrefRow& row : kRows) {
        EXPECT_EQ(_TranslatePrefmodeToZsnt(row.preference), row.zsnt) << row.preference;
        // The read is fed the row's own values, not the result of the line above, so each
        // direction is checked independently.
        EXPECT_EQ(_TranslateZsntToPrefmode(row.zsnt), row.readBack) << row.preference;
        EXPECT_EQ(_TranslatePrefmodeToIpsys(row.preference), row.ipsys) << row.preference;
        EXPECT_EQ(_TranslatePrefmodeToZdsnt(row.preference), row.zdsnt) << row.preference;
    }
}

TEST(PrefModeTables, ReadsOutsideTheTableFail)
{
    // With the second value 0, the first value decides, and one without a preference gives a
    // result that tests false.
    for (s32 first : {3, 4, 5, 8, -1}) EXPECT_FALSE(_TranslateZsntToPrefmode({first, 0, 0})) << first;
    EXPECT_EQ(_TranslateZsntToPrefmode({3, 1, 0}), KV_PREF_MANUAL_SELECTION); // selection looked at first
    // An unknown third value does not fail as an unknown first value does; it reads as automatic.
    EXPECT_EQ(_TranslateZsntToPrefmode({0, 0, 9}), KV_PREF_AUTOMATIC);

    // Reverses the ipsys column for preferences 0 to 4. Several preferences share mode 5, so it
    // can only read back as one of them, 0.
    const std::pair<s32, s32> icera[] = {{5, 0}, {2, 1}, {3, 2}, {0, 3}, {1, 4}};
    for (auto [mode, preference] : icera) EXPECT_EQ(_TranslateIpsysToPrefmode(mode), preference) << mode;
    for (s32 mode : {4, 6, -1}) EXPECT_FALSE(_TranslateIpsysToPrefmode(mode)) << mode;
}

TEST(PrefModeTables, BandOfOneListedValueOnly)
{
    _KV_RES_ZPREFBAND_T one{1, {"7"}};
    _KV_RES_ZPREFBAND_T two{2, {"3", "7"}};
    _KV_RES_ZPREFBAND_T none{};
    // A result of 0 covers both an empty list and one with several entries, even when 7 is among
    // them.
    EXPECT_EQ(_TranslatebandToZprefband(one), 7);
    EXPECT_EQ(_TranslatebandToZprefband(two), 0);
    EXPECT_EQ(_TranslatebandToZprefband(none), 0);
}

TEST(NetworkMappings, RoamingRegistrationAndDomains)
{
    EXPECT_EQ(roamingOfZdon("ROAM_OFF"), KV_HOME);
    EXPECT_EQ(roamingOfZdon("ROAM_ON"), KV_ROAMING);
    EXPECT_EQ(roamingOfZdon("roam_on"), KV_ROAMING_UNKNOWN);
    EXPECT_EQ(roamingOfCreg(true, 5), KV_ROAMING);
    EXPECT_EQ(roamingOfCreg(true, 1), KV_HOME);
    // The flag outranks the status: 5 means roaming only when the flag is true.
    EXPECT_EQ(roamingOfCreg(false, 5), KV_ROAMING_UNKNOWN);

    EXPECT_EQ(registrationState(false, KV_RADIO_LTE), KV_REG_REGISTERED);
    EXPECT_EQ(registrationState(false, KV_RADIO_NO_SERVICE), KV_REG_NOT_REGISTERED);
    EXPECT_EQ(registrationState(false, KV_RADIO_LIMITED_SERVICE), KV_REG_NOT_REGISTERED);
    EXPECT_EQ(registrationState(false, KV_RADIO_OTHER), KV_REG_UNKNOWN);
    // Searching takes precedence over the radio technology, so LTE no longer reads as registered.
    EXPECT_EQ(registrationState(true, KV_RADIO_LTE), KV_REG_SEARCHING);

    // Bit 0 stands for cs and bit 1 for ps, so 2 leaves only ps available. With no bit set both
    // are unknown, not unavailable.
    EXPECT_EQ(domainsOfBits(3).cs, KV_DOMAIN_AVAILABLE);
    EXPECT_EQ(domainsOfBits(3).ps, KV_DOMAIN_AVAILABLE);
    EXPECT_EQ(domainsOfBits(2).cs, KV_DOMAIN_NOT_AVAILABLE);
    EXPECT_EQ(domainsOfBits(2).ps, KV_DOMAIN_AVAILABLE);
    EXPECT_EQ(domainsOfBits(0).cs, KV_DOMAIN_UNKNOWN);
    EXPECT_EQ(domainsOfBits(0).ps, KV_DOMAIN_UNKNOWN);

    EXPECT_EQ(decimalOrZero("02"), 2);
    EXPECT_EQ(decimalOrZero(" 460"), 460);
    // Text without a leading number gives 0, which a caller cannot tell from a real code of zero.
    EXPECT_EQ(decimalOrZero(""), 0);
    EXPECT_EQ(decimalOrZero("x1"), 0);
}

} // namespace

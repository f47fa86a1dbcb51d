/*
 * Checks the cached feature flags read from config.ini. Each case writes its file, or none, before
 * the first getter call, compares all four flags, then rewrites the file and expects the old
 * answers.
 */
#include "Public/SdkConfig.h"

#include <gtest/gtest.h>

#include "TempRoot.h"

namespace {

// Each test runs in its own process (one CTest test per case), so every case
// starts with empty caches.
struct FlagCase {
    const char* name;
    const char* config; // nullptr: no config.ini
    int lte, icera, ipv6, mulaw;
};

// Lets the test framework print the case name instead of the raw bytes of the structure.
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

class SdkConfigTest : public ::testing::TestWithParam<FlagCase> {
protected:
    pemtest::TempRoot root;
};

TEST_P(SdkConfigTest, FlagsAndDefaults) {
    const FlagCase& tc = GetParam();
    if (tc.config) root.write("config.ini", tc.config);
    // The first call fixes the cached value, so config.ini must be in place by now.
    EXPECT_EQ(SDKCFG_IsLteModem(), tc.lte);
    EXPECT_EQ(SDKCFG_DeviceTypeIsIcera(), tc.icera);
    EXPECT_EQ(SDKCFG_SupportIpv6(), tc.ipv6);
    EXPECT_EQ(SDKCFG_IsVousbSupportMulawData(), tc.mulaw);

    // Read once: a later change of the file is not seen.
    root.write("config.ini",
               "[FEATURE]\nIsLteModem=7\nDeviceTypeIsIcera=7\nSupportIpv6=7\n"
               "[VOICE_FEATURE]\nFEATURE_SUPPORT_MULAWDATA=0\n");
    EXPECT_EQ(SDKCFG_IsLteModem(), tc.lte);
    EXPECT_EQ(SDKCFG_IsVousbSupportMulawData(), tc.mulaw);
}

// Nonzero numbers, including 2 and -1, are reported as 1, while text such as "yes" counts as 0.
// The mulaw flag is the exception among the defaults: it is 1 unless its own section sets it to 0.
INSTANTIATE_TEST_SUITE_P(
    Config, SdkConfigTest,
    ::testing::Values(
        FlagCase{"NoFile", nullptr, 0, 0, 0, 1},
        FlagCase{"AllOn",
                 "[FEATURE]\nIsLteModem=1\nDeviceTypeIsIcera=2\nSupportIpv6=-1\n"
                 "[VOICE_FEATURE]\nFEATURE_SUPPORT_MULAWDATA=0\n",
                 1, 1, 1, 0},
        FlagCase{"ZerosAndText", "[FEATURE]\nIsLteModem=0\nDeviceTypeIsIcera=yes\n", 0, 0, 0, 1},
        FlagCase{"CommentedOut", "[FEATURE]\n;IsLteModem=1\n[VOICE_FEATURE]\n;FEATURE_SUPPORT_MULAWDATA=0\n",
                 0, 0, 0, 1},
        FlagCase{"WrongSection", "[VOICE_FEATURE]\nIsLteModem=1\n[FEATURE]\nFEATURE_SUPPORT_MULAWDATA=0\n",
                 0, 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// The connection service's pure rules by tables: dual-stack state and outcome,
// configuration texts, the authentication numbers for the modem and the dialler,
// limit amounts, rates in bit/s and the proposed profile name.
#include "OvConfigValue.h"
#include "OvConnectRules.h"

#include <gtest/gtest.h>

namespace {

using namespace OvConnectRules;

constexpr int D = CONNECT_STATE_DISCONNECTED, C = CONNECT_STATE_CONNECTED, G = CONNECT_STATE_CONNECTING,
              X = CONNECT_STATE_DISCONNECTING;

TEST(ConnectRulesTest, DualStackStateFromBothFamilies)
{
    const struct { int v4, v6, combined; } cases[] = {
        {C, D, C}, {C, G, C}, {D, G, G}, {D, C, C}, {D, X, X}, {G, C, C}, {G, D, G}, {G, X, G},
        {X, D, X}, {X, C, C}, {X, G, G}, {0, C, D}, {7, C, D},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CombineDualStack(c.v4, c.v6), c.combined) << c.v4 << " " << c.v6;
}

TEST(ConnectRulesTest, DualStackOutcome)
{
    const struct { int v4, v6; CONNECT_STATE_IPV4V6 outcome; } cases[] = {
        {C, D, CONNECT_STATE_IPV4V6_V4_ONLY}, {D, C, CONNECT_STATE_IPV4V6_V6_ONLY}, {C, C, CONNECT_STATE_IPV4V6_BOTH},
        {C, G, CONNECT_STATE_IPV4V6_OTHER},   {G, C, CONNECT_STATE_IPV4V6_OTHER},   {D, D, CONNECT_STATE_IPV4V6_OTHER},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DualStackOutcome(c.v4, c.v6), c.outcome) << c.v4 << " " << c.v6;
}

TEST(ConnectRulesTest, ConfigurationTextsAreExactAndCaseSensitive)
{
    EXPECT_EQ(PdpTypeFromConfig("IP"), PDP_Type_IP);
    EXPECT_EQ(PdpTypeFromConfig(""), PDP_Type_IP);
    EXPECT_EQ(PdpTypeFromConfig("PPP"), PDP_Type_PPP);
    EXPECT_EQ(PdpTypeFromConfig("IPV6"), PDP_Type_IPV6);
    EXPECT_EQ(PdpTypeFromConfig("IPV4V6"), PDP_Type_IPV4V6);
    EXPECT_EQ(PdpTypeFromConfig("ipv6"), PDP_Type_IP);
    EXPECT_EQ(AuthTypeFromConfig("PAP"), AuthType_PAP);
    EXPECT_EQ(AuthTypeFromConfig("CHAP"), AuthType_CHAP);
    EXPECT_EQ(AuthTypeFromConfig(""), AuthType_NONE);
    EXPECT_EQ(AuthTypeFromConfig("pap"), AuthType_PAP_CHAP);
    EXPECT_TRUE(OvConfig::switchFromText("1"));
    EXPECT_TRUE(OvConfig::switchFromText("7"));
    EXPECT_FALSE(OvConfig::switchFromText(""));
    EXPECT_FALSE(OvConfig::switchFromText("yes"));
    EXPECT_EQ(OvConfig::numberFromText("4"), 4);
    EXPECT_EQ(OvConfig::numberFromText("four"), 0);
}

// Regression: the profile written to the modem carried the form's numbering, so a
// PAP profile reached the modem as "no authentication".
TEST(ConnectRulesTest, AuthenticationForTheModemAndForTheDial)
{
    const struct { AuthType type; quint32 modem, dial; } cases[] = {
        {AuthType_PAP, 1, 0}, {AuthType_CHAP, 2, 1}, {AuthType_PAP_CHAP, 3, 2}, {AuthType_NONE, 0, 3}, {AuthType(9), 0, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ModemAuthentication(c.type), c.modem) << int(c.type);
        EXPECT_EQ(DialAuthentication(c.type), c.dial) << int(c.type);
    }
    EXPECT_EQ(DialPdpCode(PDP_Type_IP), 0);
    EXPECT_EQ(DialPdpCode(PDP_Type_IPV6), 1);
    EXPECT_EQ(DialPdpCode(PDP_Type_PPP), 2);
    EXPECT_EQ(DialPdpCode(PDP_Type_IPV4V6), -1);
}

TEST(ConnectRulesTest, LimitAmountsAndRates)
{
    EXPECT_EQ(LimitAmount(true, 2, 0, "GB"), 2147483648ULL);
    EXPECT_EQ(LimitAmount(true, 2, 0, "MB"), 2097152ULL);
    EXPECT_EQ(LimitAmount(true, 2, 0, "gb"), 2097152ULL);
    EXPECT_EQ(LimitAmount(false, 2, 10, "GB"), 36000000ULL);
    // Rates are shown in bit/s and never wrap at 32 bits.
    EXPECT_EQ(BitsPerSecond(125000), 1000000ULL);
    EXPECT_EQ(BitsPerSecond(0xFFFFFFFFu), 0xFFFFFFFFULL * 8);
}

TEST(ConnectRulesTest, ProposedProfileName)
{
    EXPECT_EQ(ProposeApnName({}), "myconfig");
    EXPECT_EQ(ProposeApnName({"MyConfig"}), "myconfig");
    EXPECT_EQ(ProposeApnName({"myconfig", "myconfig1"}), "myconfig2");
    EXPECT_EQ(ProposeApnName({"myconfig1", "myconfig"}), "myconfig2");
    EXPECT_EQ(ProposeApnName({"myconfig", "myconfig2"}), "myconfig1");
}

}  // namespace

// Regression: a session ended by pulling the modem was logged with address 0.0.0.0,
// read from the link after it went down.
TEST(ConnectRulesTest, SessionAddressIsNeverTheUnsetOne)
{
    const struct {
        const char *latest, *lastShown, *expected;
    } cases[] = {
        {"10.64.64.64", "10.64.64.64", "10.64.64.64"},
        {"10.64.64.65", "10.64.64.64", "10.64.64.65"},  // a new reading wins
        {"0.0.0.0", "10.64.64.64", "10.64.64.64"},
        {"", "10.64.64.64", "10.64.64.64"},
        {"0.0.0.0", "0.0.0.0", ""},
        {"", "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SessionAddress(QString::fromLatin1(c.latest), QString::fromLatin1(c.lastShown)),
                  QString::fromLatin1(c.expected))
            << c.latest << " / " << c.lastShown;
}

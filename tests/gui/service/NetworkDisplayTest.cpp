// The network display rules and the network read-bean's questions, by tables.
#include "OvNetworkDisplay.h"
#include "OvServiceNetworkBeanForUiRead.h"

#include <gtest/gtest.h>

namespace {

using namespace OvNetworkDisplay;

// A reading outside a type's range gives 0 bars and is not held at the top: under Standard, type 7
// shows 5 bars for 31 but none for 32 or 99.
TEST(NetworkDisplayTest, SignalBarsByTableServiceTypeAndValue)
{
    // Each row is table, service type, raw value, expected bars. The same value reads differently
    // by type: 13 under Standard is 1 bar for type 1 and 4 for type 5, and 150 under Tsp1 is 5
    // bars for type 21 and 0 for type 24.
    const struct { SignalTable table; int type; unsigned value; int bars; } cases[] = {
        {SignalTable::Standard, 7, 0, 0},    {SignalTable::Standard, 7, 3, 1},    {SignalTable::Standard, 7, 16, 5},
        {SignalTable::Standard, 7, 31, 5},   {SignalTable::Standard, 7, 32, 0},   {SignalTable::Standard, 7, 99, 0},
        {SignalTable::Standard, 21, 31, 5},  {SignalTable::Standard, 21, 25, 4},  {SignalTable::Standard, 21, 10, 0},
        {SignalTable::Standard, 24, 11, 1},  {SignalTable::Standard, 1, 13, 1},   {SignalTable::Standard, 5, 13, 4},
        {SignalTable::Tsp1, 19, 125, 5},     {SignalTable::Tsp1, 19, 105, 0},     {SignalTable::Tsp1, 19, 110, 1},
        {SignalTable::Tsp1, 21, 150, 5},     {SignalTable::Tsp1, 24, 150, 0},     {SignalTable::Tsp1, 24, 14, 5},
        {SignalTable::Tsp2, 21, 161, 4},     {SignalTable::Tsp2, 19, 131, 5},     {SignalTable::Tsp2, 7, 8, 2},
        {SignalTable::Tsp2, 7, 200, 0},
    };
    // The loop has a single check for all rows, so the message carries the inputs to tell which
    // row failed.
    for (const auto &c : cases)
        EXPECT_EQ(SignalBars(c.table, c.type, c.value), c.bars) << int(c.table) << " " << c.type << " " << c.value;
    EXPECT_EQ(SignalTableFor(1), SignalTable::Tsp1);
    EXPECT_EQ(SignalTableFor(2), SignalTable::Tsp2);
    EXPECT_EQ(SignalTableFor(3), SignalTable::Standard);
}

TEST(NetworkDisplayTest, RssiTextAndRscpEcioLevel)
{
    // Each step is 2 dBm up from -113, so 31 gives -113 + 2 * 31 = -51. 99 has a text of its own,
    // and 100 gives an empty one.
    EXPECT_EQ(RssiText(0), "-113dbm");
    EXPECT_EQ(RssiText(31), "-51dbm");
    EXPECT_EQ(RssiText(99), "0dbm");
    EXPECT_EQ(RssiText(100), "");
    // Both figures have to reach a level: -120 with -7 stays at 0 despite the good second figure,
    // and -90 with -9 gets 4 where -91 with -8 gets 5.
    const struct { int rscp, ecio, level; } levels[] = {
        {-90, -9, 4}, {-120, -7, 0}, {-91, -8, 5}, {-115, -18, 1}, {-116, -18, 0}, {-104, -12, 3}, {-111, -15, 2},
    };
    for (const auto &c : levels)
        EXPECT_EQ(RscpEcioLevel(c.rscp, c.ecio), c.level) << c.rscp << " " << c.ecio;
}

TEST(NetworkDisplayTest, ServiceNamesAndGenerations)
{
    // Name and generation are separate lookups: 24 and 25 have a name but no generation, and 22, 2
    // and 28 give empty texts, not "No service".
    const struct { int type; const char *name, *generation; } cases[] = {
        {0, "No service", "No service"}, {8, "No service", "No service"}, {1, "Limited", "Limited"},
        {5, "GSM", "2G"},                {7, "UMTS", "3G"},               {14, "HSDPA+", "HSDPA+"},
        {21, "LTE", "LTE"},              {25, "H+", ""},                  {24, "4G", ""},
        {22, "", ""},                    {2, "", ""},                     {28, "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ServiceName(c.type), c.name) << c.type;
        EXPECT_EQ(ServiceGeneration(c.type), c.generation) << c.type;
    }
}

TEST(NetworkDisplayTest, NamesToShowByDisplayTypeAndSimRule)
{
    // Under type 0 the rule picks the names: 0 the network's, 1 the SIM's, 2 both, 3 neither. Type
    // 1 shows the network's name even with rule 1, and a network name of "00000" is left out.
    const struct { int type, rule; const char *spn, *plmn, *shownPlmn, *shownSpn; } cases[] = {
        {0, 0, "Spn", "Net", "Net", ""},  {0, 1, "Spn", "Net", "", "Spn"},   {0, 2, "Spn", "Net", "Net", "Spn"},
        {0, 3, "Spn", "Net", "", ""},     {1, 1, "Spn", "Net", "Net", ""},   {2, 0, "Spn", "Net", "", "Spn"},
        {3, 0, "Spn", "Net", "Net", "Spn"}, {4, 2, "Spn", "Net", "", ""},    {3, 0, "Spn", "00000", "", "Spn"},
    };
    for (const auto &c : cases) {
        const DisplayNames names = Names(c.type, c.rule, c.spn, c.plmn);
        EXPECT_EQ(names.plmn, c.shownPlmn) << c.type << " " << c.rule;
        EXPECT_EQ(names.spn, c.shownSpn) << c.type << " " << c.rule;
    }
}

TEST(NetworkBeanTest, FreshBeanAndItsQuestions)
{
    OvServiceNetworkBeanForUiRead bean;
    EXPECT_EQ(bean.m_RegisterDomain, 3);
    EXPECT_TRUE(bean.m_ServiceName.isEmpty());
    EXPECT_FALSE(bean.isNetRegistedSuccess());
    EXPECT_FALSE(bean.isRoamOn());
    EXPECT_TRUE(bean.isAutoSearchNetwork());
    // The list holds an empty entry on purpose: the bean's code is empty too, and the two must not
    // count as equal.
    EXPECT_FALSE(bean.isInWhiteNetworkList({"abc", "0", ""})) << "no network, no match";
    EXPECT_FALSE(bean.isInWhiteNetworkList({}));

    bean.m_PlmnCode = "46000";
    bean.m_ServiceName = "Limited";
    // A network code alone is not enough, as the service name "Limited" still counts as not
    // registered.
    EXPECT_FALSE(bean.isNetRegistedSuccess());
    bean.m_ServiceName = "UMTS";
    EXPECT_TRUE(bean.isNetRegistedSuccess());
    // Blanks around a list entry are ignored.
    EXPECT_TRUE(bean.isInWhiteNetworkList({"46001", " 46000 "}));
    bean.m_PlmnCode = "00101";
    // Codes compare as text; read as numbers, "101" would equal "00101".
    EXPECT_FALSE(bean.isInWhiteNetworkList({"001001", "101"})) << "an MNC 001 is not the MNC 01";
    EXPECT_TRUE(bean.isInWhiteNetworkList({"001001", "00101"}));
    bean.m_PreferMode = OvServiceNetworkBeanForUiRead::kManualSelectionMode;
    EXPECT_FALSE(bean.isAutoSearchNetwork());

    // A clear keeps the search results and the mode.
    bean.m_SearchResult.push_back(OperatorInfo{L"46000", L"Net", 2, L"2"});
    // Set to true so that the check after the clear can tell a reset from the initial value.
    bean.m_IsSearching = true;
    bean.ClearStatus();
    EXPECT_EQ(bean.m_SearchResult.size(), 1u);
    EXPECT_EQ(bean.m_PreferMode, OvServiceNetworkBeanForUiRead::kManualSelectionMode);
    EXPECT_TRUE(bean.m_PlmnCode.isEmpty());
    EXPECT_FALSE(bean.m_IsSearching);

    int heard = 0;
    // A lambda connected without a context object runs directly inside the emit, so the count is
    // current without an event loop.
    QObject::connect(&bean, &OvServiceNetworkBeanForUiRead::signalNetworkSearchStart, [&] { ++heard; });
    bean.EmitNetworkSignal(NETWORK_SIGNAL_NONE);
    bean.EmitNetworkSignal(NETWORK_SEARCH_START);
    EXPECT_EQ(heard, 1);
}

} // namespace

// Typed reads and writes of "OvConfig.xml": what a stored text means as a text, a
// number, a switch and an "enabled" word, wherever it is read.
#include "OvConfigValue.h"
#include "OvCoreTestSupport.h"

#include <gtest/gtest.h>

namespace {

using ovtest::ProgramFolderTest;

// Each test pairs keys in the one section S with a typed read, so a wrong result points to how the
// text is interpreted, not to where it is stored.
class OvConfigValueTest : public ProgramFolderTest {
protected:
    static OvConfigEntry entry(const char *key) { return {QStringLiteral("S"), QString::fromLatin1(key)}; }
};

TEST_F(OvConfigValueTest, StoredTextsAsNumbersSwitchesAndWords)
{
    // The section element must be named S, because entry() puts every key there. No "absent" item
    // is stored, which leaves that key for the fallback cases.
    writeConfig("<OvConfiguration><S>"
                "<config id=\"one\" value=\"1\"/><config id=\"zero\" value=\"0\"/>"
                "<config id=\"padded\" value=\" 7 \"/><config id=\"negative\" value=\"-1\"/>"
                "<config id=\"empty\" value=\"\"/><config id=\"word\" value=\"yes\"/>"
                "<config id=\"big\" value=\"5000000000\"/><config id=\"enabled\" value=\"enabled\"/>"
                "<config id=\"disabled\" value=\"disabled\"/>"
                "</S></OvConfiguration>");
    // An absent entry takes the fallback; a present one never does, even when empty or no number.
    const struct {
        const char *key;
        // The value 5000000000 is above 4294967295, so a result cut to 32 bits would fail here.
        qint64 number;         // with fallback 42
        // Read without a fallback, so the absent key gives 0 here while number() gives 42. A
        // stored -1 also gives 0 instead of wrapping to a huge unsigned value.
        quint64 amount;
        // A switch is on for any nonzero number in the table, -1 included, while the word
        // "enabled" counts as off. isEnabled() is the reverse: "enabled" is true and "1" is false.
        bool onFallbackOff, onFallbackOn, enabledFallbackOn;
    } cases[] = {
        {"one", 1, 1, true, true, false},
        {"zero", 0, 0, false, false, false},
        {"padded", 7, 7, true, true, false},
        {"negative", -1, 0, true, true, false},
        {"empty", 0, 0, false, false, false},
        {"word", 0, 0, false, false, false},
        {"big", 5000000000LL, 5000000000ULL, true, true, false},
        {"enabled", 0, 0, false, false, true},
        {"disabled", 0, 0, false, false, false},
        {"absent", 42, 0, false, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(OvConfig::number(entry(c.key), 42), c.number);
        EXPECT_EQ(OvConfig::amount(entry(c.key)), c.amount);
        EXPECT_EQ(OvConfig::isOn(entry(c.key)), c.onFallbackOff);
        EXPECT_EQ(OvConfig::isOn(entry(c.key), true), c.onFallbackOn);
        EXPECT_EQ(OvConfig::isEnabled(entry(c.key), true), c.enabledFallbackOn);
    }
    // The text keeps its spaces, although number() reads the same item as 7.
    EXPECT_EQ(OvConfig::text(entry("padded"), "x"), " 7 ");
    EXPECT_EQ(OvConfig::text(entry("empty"), "x"), "");
    EXPECT_EQ(OvConfig::text(entry("absent"), "x"), "x");
    EXPECT_FALSE(OvConfig::isEnabled(entry("absent")));
}

TEST_F(OvConfigValueTest, WritesAreReadBackAsTheSameValues)
{
    ASSERT_TRUE(OvConfig::writeSwitch(entry("on"), true));
    ASSERT_TRUE(OvConfig::writeSwitch(entry("off"), false));
    ASSERT_TRUE(OvConfig::writeNumber(entry("n"), -12));
    ASSERT_TRUE(OvConfig::write(entry("t"), "a & b"));
    OvConfigFile::DropSharedStores();  // as a restarted program reads them
    EXPECT_EQ(OvConfig::text(entry("on")), "1");
    EXPECT_EQ(OvConfig::text(entry("off")), "0");
    EXPECT_TRUE(OvConfig::isOn(entry("on")));
    // The fallback is the opposite of the stored value, so false can only come from the stored
    // "0".
    EXPECT_FALSE(OvConfig::isOn(entry("off"), true));
    EXPECT_EQ(OvConfig::number(entry("n")), -12);
    // A bare ampersand is not legal in XML, so this needs escaping on write and unescaping on
    // read.
    EXPECT_EQ(OvConfig::text(entry("t")), "a & b");
}

} // namespace

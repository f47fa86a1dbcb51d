/*
 * Checks reading and replacing single items of an ini file. An item is looked up by key within the
 * named section, which ends at the next header, and the caller's default stands in when nothing
 * usable is found. Writing swaps the value of an existing item and writes the file back; it adds
 * neither keys nor sections and reports failure by returning false.
 */
#include "OvFunctionIni.h"
#include "TempRoot.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

namespace {

// The lines serve the cases below: one key in two sections, blanks around a value, an empty value,
// two equals signs, none at all, and a header with inner blanks. Tests also rely on positions, so
// an added line changes the expected count of 13 and may shift index 5.
const char *const kConfig =
    "; SDK switches\r\n"
    "[GENERAL]\r\n"
    "IsLteModem=7\r\n"
    "LongerKey=9\r\n"
    "[FEATURE]\r\n"
    "IsLteModem = 1   \r\n"
    "SupportIpv6 =\r\n"
    "Proxy=a=b\r\n"
    "NoValue\r\n"
    "[ FEATURE2 ]\r\n"
    "IsSupportBandSelect=1\r\n"
    "[OTHER]\r\n"
    "OnlyHere=5\r\n";

class FunctionIniTest : public pemtest::TempRootTest {
protected:
    void SetUp() override { root.write("config.ini", kConfig); }
    // Built together with the fixture, before SetUp has written the file, so the contents have to
    // be read when a test asks for them.
    OvFunctionIni ini{QStringLiteral("config.ini")};
};

struct ReadCase {
    const char *section;
    const char *key;
    const char *expected;
};

TEST_F(FunctionIniTest, ReadsItemsOfTheAskedSectionOnly)
{
    const ReadCase cases[] = {
        {"FEATURE", "IsLteModem", "1"},             // blanks around key and value
        {"GENERAL", "IsLteModem", "7"},             // same key, other section
        {"FEATURE", "SupportIpv6", ""},             // "=" with nothing after it: empty, not the default
        {"FEATURE", "Proxy", "def"},                // two "=": the default
        {"FEATURE", "NoValue", "def"},              // no "=": the default
        {"FEATURE", "OnlyHere", "def"},             // key after the next header
        {"FEATURE2", "IsSupportBandSelect", "def"}, // "[ FEATURE2 ]" is not "[FEATURE2]"
        {"MISSING", "IsLteModem", "def"},           // no header at all
        {"feature", "IsLteModem", "def"},           // case-sensitive
        {"GENERAL", "Longer", "def"},               // keys compare whole
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ini.ReadIniItem(QLatin1String(c.section), QLatin1String(c.key), QStringLiteral("def")),
                  QLatin1String(c.expected))
            << c.section << "/" << c.key;
    }
}

TEST_F(FunctionIniTest, MissingFileReadsDefaultsAndIsNotWritten)
{
    OvFunctionIni missing(QStringLiteral("absent.ini"));
    EXPECT_TRUE(missing.getIniFileStringList().isEmpty());
    EXPECT_EQ(missing.ReadIniItem("FEATURE", "IsLteModem", "0"), "0");
    EXPECT_FALSE(missing.WriteIniItem("FEATURE", "IsLteModem", "1"));
    EXPECT_FALSE(root.exists("absent.ini"));
}

TEST_F(FunctionIniTest, LinesDropTheirLineEnds)
{
    const QStringList lines = ini.getIniFileStringList();
    // The line end after the last item adds no empty line.
    ASSERT_EQ(lines.size(), 13);
    // Trailing blanks stay in the list; ReadIniItem strips them and returns "1".
    EXPECT_EQ(lines.at(5), "IsLteModem = 1   ");
    // Positions count from 0 over the whole file, and the same key at 2 is passed over because it
    // belongs to GENERAL.
    EXPECT_EQ(ini.getKeyPosWithSectionTag("FEATURE", "IsLteModem"), 5);
    EXPECT_EQ(ini.getKeyPosWithSectionTag("FEATURE", "Absent"), -1);
}

TEST_F(FunctionIniTest, WriteReplacesOnlyTheItemOfItsSection)
{
    ASSERT_TRUE(ini.WriteIniItem("FEATURE", "IsLteModem", "0"));
    EXPECT_EQ(ini.ReadIniItem("FEATURE", "IsLteModem", "x"), "0");
    // The same key and a longer key in an earlier section are untouched.
    EXPECT_EQ(ini.ReadIniItem("GENERAL", "IsLteModem", "x"), "7");
    EXPECT_EQ(ini.ReadIniItem("GENERAL", "LongerKey", "x"), "9");
    // Lines end in a line feed only; the comment survives.
    const std::string text = root.read("config.ini");
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // Searching backwards from position 0 can match only at the very start of the text.
    EXPECT_EQ(text.rfind("; SDK switches\n[GENERAL]\nIsLteModem=7\n", 0), 0u);
    // The blanks around the equals sign and after the value are gone: the line is rebuilt as
    // key=value.
    EXPECT_NE(text.find("\nIsLteModem=0\n"), std::string::npos);
}

TEST_F(FunctionIniTest, WriteNeverAddsAnItem)
{
    const std::string before = root.read("config.ini");
    EXPECT_FALSE(ini.WriteIniItem("FEATURE", "NewKey", "1"));
    EXPECT_FALSE(ini.WriteIniItem("NEW", "IsLteModem", "1"));
    // Section and key exist here, so the failure comes from the codec name alone.
    EXPECT_FALSE(ini.WriteIniItem("FEATURE", "IsLteModem", "1", "no-such-codec"));
    EXPECT_EQ(root.read("config.ini"), before);
}

} // namespace

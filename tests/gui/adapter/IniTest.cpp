// The adapter's ini reader and writer and its core log, on files in the
// test's own working folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "SdkTools/CommonConfig.h"
#include "SdkTools/IniText.h"
#include "SdkTools/KivConfig.h"
#include "TempRoot.h"

namespace {

TEST(AdapterIniText, KeyLinesMatchExactlyAndValuesAreUntrimmed)
{
    // The sample holds the near misses: FEATURE_X_LONG begins with the key FEATURE_X asked for
    // below, one key bears its section's name, and one line has no key before its '='.
    const std::string text = "; comment\n[FEATURE]\nCount = 5\nEmpty=\nFEATURE_X_LONG=1\nFEATURE=1\n=skipped\n"
                             "[FEATURE_SWITCH]\nOther=2\r\n";
    EXPECT_EQ(ini::readValue(text, "FEATURE", "Count"), " 5");
    // An empty value and an absent key are different answers: "" here, nullopt on the next line.
    EXPECT_EQ(ini::readValue(text, "FEATURE", "Empty"), "");
    EXPECT_EQ(ini::readValue(text, "FEATURE", "FEATURE_X"), std::nullopt);
    // The carriage return belongs to the line end, not to the value, although other blanks are
    // kept.
    EXPECT_EQ(ini::readValue(text, "FEATURE_SWITCH", "Other"), "2");
    // Regression: a header matched any section name it began, so [FEATURE]
    // answered for FEATURE_SWITCH.
    EXPECT_EQ(ini::readValue(text, "FEATURE_SWITCH", "Count"), std::nullopt);
    // An empty header is a beginning of any name, so a prefix match would wrongly accept it.
    EXPECT_EQ(ini::readValue("[]\nCount=1\n", "FEATURE", "Count"), std::nullopt);
}

TEST(AdapterIniText, WritingKeepsEveryOtherByte)
{
    const std::string text = "; keep me\n[A]\nk=1\nz = 2\r\n[B]\nq=3\n";
    EXPECT_EQ(ini::writeValue(text, "A", "k", "9"), "; keep me\n[A]\nk=9\nz = 2\r\n[B]\nq=3\n");
    // In the last section a new key goes directly below the header, ahead of the existing keys.
    EXPECT_EQ(ini::writeValue(text, "B", "new", "4"), "; keep me\n[A]\nk=1\nz = 2\r\n[B]\nnew=4\nq=3\n");
    // A new key of a section followed by another section goes into a second
    // block at the end, which reads then find.
    const std::string twice = ini::writeValue(text, "A", "new", "5");
    EXPECT_EQ(twice, text + "\n[A]\nnew=5\n");
    EXPECT_EQ(ini::readValue(twice, "A", "new"), "5");
    EXPECT_EQ(ini::writeValue("", "S", "k", "v"), "[S]\nk=v\n");
    // A header that ends the text without a line break gets one first, or the key would run on in
    // the header's line.
    EXPECT_EQ(ini::writeValue("[S]", "S", "k", "v"), "[S]\nk=v\n");
    // Erasing takes the header and its lines up to the next header; the comment before it stays.
    EXPECT_EQ(ini::eraseSection(text, "A"), "; keep me\n[B]\nq=3\n");
    EXPECT_EQ(ini::eraseSection(text, "C"), text);
    EXPECT_EQ(ini::sectionNames(text), (std::vector<std::string>{"A", "B"}));
}

using AdapterIniFile = pemtest::TempRootTest;

TEST_F(AdapterIniFile, ReadsAndWritesFilesBesideTheProgram)
{
    // Seven letters and the terminator fill the buffer exactly, so any write by the failed read
    // would show.
    char value[8] = "untouch";
    EXPECT_EQ(KVCFG_ReadString("S", "k", value, sizeof value, "missing.ini"), 0);
    EXPECT_STREQ(value, "untouch");
    EXPECT_EQ(KVCFG_ReadInt("S", "k", 7, "missing.ini"), 7);

    ASSERT_EQ(KVCFG_WriteString("S", "k", "a long value", "t.ini"), 1);
    EXPECT_EQ(root.read("t.ini"), "[S]\nk=a long value\n");
    // Cutting still counts as success: 8 bytes hold the 7 characters "a long " and the terminator,
    // and the return value does not reveal the loss.
    EXPECT_EQ(KVCFG_ReadString("S", "k", value, sizeof value, "t.ini"), 1);
    EXPECT_STREQ(value, "a long ") << "cut to size - 1";
    root.write("n.ini", "[S]\nCount = 5\nEmpty=\n");
    // The blank that reading keeps in " 5" does not disturb the number.
    EXPECT_EQ(KVCFG_ReadInt("S", "Count", 9, "n.ini"), 5);
    // The default of 9 is for a key that is absent; a key present with no value reads as 0.
    EXPECT_EQ(KVCFG_ReadInt("S", "Empty", 9, "n.ini"), 0);
    EXPECT_EQ(KVCFG_WriteString("S", "k", "two\nlines", "t.ini"), 0) << "a line break would add a key";

    char names[4][64] = {};
    root.write("m.ini", "[one]\n[two]\n[three]\n");
    // The file has three sections but the limit is 2, so the third name is not written even though
    // the array has room.
    EXPECT_EQ(KVCFG_ReadSectionNames(names, 2, "m.ini"), 2);
    EXPECT_STREQ(names[1], "two");
    EXPECT_EQ(KVCFG_EraseSection("two", "m.ini"), 1);
    EXPECT_EQ(root.read("m.ini"), "[one]\n[three]\n");
    EXPECT_EQ(KVCFG_CleanFile("m.ini"), 1);
    EXPECT_EQ(root.read("m.ini"), "");
}

TEST_F(AdapterIniFile, LargeFilesAreReadWhole)
{
    std::string text = "[big]\n";
    for (int i = 0; i < 2000; ++i) text += "key" + std::to_string(i) + "=value\n";
    text += "[tail]\nlast=42\n";
    root.write("big.ini", text);
    EXPECT_EQ(KVCFG_ReadInt("tail", "last", 0, "big.ini"), 42);
    ASSERT_EQ(KVCFG_WriteString("tail", "last", "43", "big.ini"), 1);
    // Replacing 42 with 43 keeps the length, so an equal size shows that nothing of the roughly
    // 27,000 bytes was cut off by the rewrite.
    EXPECT_EQ(root.read("big.ini").size(), text.size());
}

TEST_F(AdapterIniFile, CoreLogWritesDatedLinesInAPrivateFolder)
{
    root.write("config.ini", "[FEATURE]\nWriteLog=1\nLogMaxSize=200\n");
    // The log folder comes from temp.ini, whose line is the bare path with a closing slash; the
    // folder is created by the first log line.
    root.write("temp.ini", root.file("logs/core") + "/\n");
    KVCFG_WriteLog("CRaxDevice::Open enter");
    const auto files = root.files("logs/core");
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files.begin()->first;
    EXPECT_NE(name.find("CoreSDK.txt"), std::string::npos);
    EXPECT_NE(files.begin()->second.find("] CRaxDevice::Open enter\n"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(stat(root.file("logs/core").c_str(), &st), 0);
    // Only the owner may enter the folder or read the file, so the modes are compared in full, not
    // just for the owner's bits.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(root.file(name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A full file starts again with the line that did not fit: nothing is lost.
    for (int i = 0; i < 5; ++i) KVCFG_WriteLog("CRaxDevice::Close enter");
    const std::string after = root.read(name);
    // LogMaxSize is compared in bytes with the 200 set above.
    EXPECT_LT(after.size(), 200u);
    EXPECT_NE(after.find("CRaxDevice::Close enter"), std::string::npos);
}

TEST(AdapterKivConfig, ReadsFixedValuesAndWritesNothing)
{
    CKivConfig config(L"sdk.config.ini");
    // The caller's default is ignored too: 7 is offered and 0 comes back, as "x" gives an empty
    // string below.
    EXPECT_EQ(config.ReadInteger(L"S", L"k", 7), 0);
    EXPECT_FALSE(config.ReadBool(L"S", L"k"));
    EXPECT_EQ(config.ReadString(L"S", L"k", L"x"), L"");
    EXPECT_FALSE(config.WriteBool(L"S", L"k", true));
}

} // namespace

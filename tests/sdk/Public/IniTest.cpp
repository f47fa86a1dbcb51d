/*
 * Checks the KVCFG_ calls on real ini files in a temporary folder. Tests put exact text into a
 * file through root, call the ini layer on it, and compare the value read back or the whole file
 * byte for byte, so order, comments and line ends count as much as values. Calls that report an
 * outcome give 1 for done and 0 for missing or refused.
 */
#include "Public/CommonConfig.h"

#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>

#include "TempRoot.h"

namespace {

class IniTest : public pemtest::TempRootTest {
protected:
    // Absolute names, so the tests do not depend on the working directory the
    // ini layer remembers at its first use.
    std::string file() const { return root.file("test.ini"); }

    // Returns nullopt on a miss, so an absent key stays distinct from a key with an empty value.
    // The '#' fill makes a miss checkable: if the first byte has changed, a failed read wrote into
    // the caller's buffer.
    std::optional<std::string> read(const char* section, const char* key) {
        char buf[256];
        std::memset(buf, '#', sizeof buf);
        if (!KVCFG_ReadString(section, key, buf, sizeof buf, file().c_str())) {
            EXPECT_EQ(buf[0], '#') << "buffer touched on a miss";
            return std::nullopt;
        }
        return std::string(buf);
    }
};

struct ReadCase {
    const char* name;
    const char* text;
    const char* section;
    const char* key;
    std::optional<std::string> value;
};

// Sections and keys match exactly, including case. Blanks before = are dropped but blanks after it
// belong to the value, so "Key = v" gives " v", and only the first = splits, so "x=a=b" gives
// "a=b". Repeated sections are searched in file order: a key found only in the second copy counts,
// and a key in both takes the first value.
TEST_F(IniTest, ReadsValues) {
    const ReadCase cases[] = {
        {"plain", "[FEATURE]\nWriteLog=3\n", "FEATURE", "WriteLog", "3"},
        {"blank around =", "[FEATURE]\nKey = v\n", "FEATURE", "Key", " v"},
        {"leading blanks kept", "[S]\nk=   spaced out  \n", "S", "k", "   spaced out  "},
        {"empty value", "[S]\nk=\n", "S", "k", ""},
        {"comment ignored", "[FEATURE]\n;WriteLog=3\n", "FEATURE", "WriteLog", std::nullopt},
        {"CR LF lines", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n", "B", "y", "2"},
        {"CR-only lines", "[A]\rx=1\r", "A", "x", "1"},
        {"blank lines", "\n\n[A]\n\n\nx=1\n\n", "A", "x", "1"},
        {"no final line end", "[A]\nx=last", "A", "x", "last"},
        {"missing section", "[A]\nx=1\n", "B", "x", std::nullopt},
        {"missing key", "[A]\nx=1\n", "A", "y", std::nullopt},
        {"key of another section", "[A]\nx=1\n[B]\ny=2\n", "A", "y", std::nullopt},
        {"second of two same sections", "[A]\nx=1\n[B]\n[A]\ny=2\n", "A", "y", "2"},
        {"first of two same sections wins", "[A]\nx=1\n[A]\nx=2\n", "A", "x", "1"},
        {"section is exact, not a prefix", "[FEAT]\nx=1\n", "FEATURE", "x", std::nullopt},
        {"section is exact, not longer", "[FEATURE]\nx=1\n", "FEAT", "x", std::nullopt},
        {"case-sensitive section", "[feature]\nx=1\n", "FEATURE", "x", std::nullopt},
        {"case-sensitive key", "[A]\nKey=1\n", "A", "key", std::nullopt},
        {"key prefix is not the key", "[A]\nKeyLong=1\n", "A", "Key", std::nullopt},
        {"line without =", "[A]\nnothing here\nx=1\n", "A", "x", "1"},
        {"= in value", "[A]\nx=a=b\n", "A", "x", "a=b"},
        {"0xFF ends the text", "[A]\nx=1\n\xFF[B]\ny=2\n", "B", "y", std::nullopt},
    };
    for (const auto& tc : cases) {
        root.write("test.ini", tc.text);
        EXPECT_EQ(read(tc.section, tc.key), tc.value) << tc.name;
    }
}

TEST_F(IniTest, ReadStringCutsToTheBufferAndReadIntParses) {
    root.write("test.ini", "[A]\nlong=abcdefgh\nn= 42\nneg=-7\nbad=x1\nhex=0x10\n");
    char small[4];
    // The result is 1 although the value was cut: eight characters in a buffer of four leave "abc"
    // and the terminating zero.
    ASSERT_EQ(KVCFG_ReadString("A", "long", small, sizeof small, file().c_str()), 1);
    EXPECT_STREQ(small, "abc");

    struct IntCase {
        const char* key;
        int expected;
    };
    // The default 99 is used only when the key is missing. Text that is no number gives 0, and
    // "0x10" also gives 0 because parsing is decimal and stops at the x.
    for (const auto& tc : {IntCase{"n", 42}, IntCase{"neg", -7}, IntCase{"bad", 0}, IntCase{"hex", 0},
                           IntCase{"missing", 99}}) {
        EXPECT_EQ(KVCFG_ReadInt("A", tc.key, 99, file().c_str()), tc.expected) << tc.key;
    }
    EXPECT_EQ(KVCFG_ReadInt("A", "n", 5, root.file("absent.ini").c_str()), 5);
    // A zero buffer size and an empty section name are both reported as a miss, although the file
    // does hold n=.
    EXPECT_EQ(KVCFG_ReadString("A", "n", small, 0, file().c_str()), 0);
    EXPECT_EQ(KVCFG_ReadString("", "n", small, sizeof small, file().c_str()), 0);
}

struct WriteCase {
    const char* name;
    std::optional<std::string> before; // nullopt: no file
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

// A new key goes directly under its header, not at the end of the section, and a new section is
// appended after a blank line. An existing key is replaced where it stands, even in a second copy
// of the section. Inserted lines end in LF also in a CR LF file, and a header without a line end
// gets one first.
TEST_F(IniTest, WritesValues) {
    const WriteCase cases[] = {
        {"new file", std::nullopt, "S", "k", "v", "[S]\nk=v\n"},
        {"empty file", "", "S", "k", "v", "[S]\nk=v\n"},
        {"new key right under the header", "[S]\na=1\n[T]\nb=2\n", "S", "k", "v",
         "[S]\nk=v\na=1\n[T]\nb=2\n"},
        {"new key under a CR LF header", "[S]\r\na=1\r\n", "S", "k", "v", "[S]\r\nk=v\na=1\r\n"},
        {"header on the last line", "[S]", "S", "k", "v", "[S]\nk=v\n"},
        {"value replaced, rest unchanged", "; top\n[S]\na=1\nk=old\n;c\n", "S", "k", "new",
         "; top\n[S]\na=1\nk=new\n;c\n"},
        {"value replaced in the section that holds it", "[S]\na=1\n[S]\nk=old\n", "S", "k", "x",
         "[S]\na=1\n[S]\nk=x\n"},
        {"new section appended", "[T]\nb=2\n", "S", "k", "v", "[T]\nb=2\n\n[S]\nk=v\n"},
        {"empty value", "[S]\nk=old\n", "S", "k", "", "[S]\nk=\n"},
        {"prefix section is another section", "[FEAT]\nk=1\n", "FEATURE", "k", "2",
         "[FEAT]\nk=1\n\n[FEATURE]\nk=2\n"},
    };
    for (const auto& tc : cases) {
        // Without this the "new file" rule could not be tested, and text from the previous case
        // could remain.
        std::remove(file().c_str());
        if (tc.before) root.write("test.ini", *tc.before);
        EXPECT_EQ(KVCFG_WriteString(tc.section, tc.key, tc.value, file().c_str()), 1) << tc.name;
        EXPECT_EQ(root.read("test.ini"), tc.after) << tc.name;
        EXPECT_EQ(read(tc.section, tc.key), std::string(tc.value)) << tc.name;
    }
}

// Each rejected text would be read back as something else: a line end in a value could add a
// section, "S]" would close the header early, and "k=j" would be split at its first =. CR is
// refused like LF because the reader accepts it as a line end. The file is written once, before
// the loop, so a change made by a refused call would show in the final comparison.
TEST_F(IniTest, RefusesTextThatWouldChangeTheFileStructure) {
    const std::string before = "[S]\nk=1\n";
    root.write("test.ini", before);
    struct Bad {
        const char* section;
        const char* key;
        const char* value;
    };
    for (const auto& b : {Bad{"S", "k", "1\n[X]\ny=2"}, Bad{"S", "k", "a\rb"}, Bad{"S]", "k", "v"},
                          Bad{"S\n", "k", "v"}, Bad{"S", "k=j", "v"}, Bad{"S", "k\n", "v"},
                          Bad{"S", "", "v"}, Bad{"", "k", "v"}}) {
        EXPECT_EQ(KVCFG_WriteString(b.section, b.key, b.value, file().c_str()), 0) << b.value;
    }
    EXPECT_EQ(root.read("test.ini"), before);
}

TEST_F(IniTest, LargeFilesAreReadAndKeptWhole) {
    std::string big = "[S]\nfirst=1\n[PAD]\n";
    // Grows the text past 40000 bytes, about 590 padding lines, so that [END] lies far from the
    // start and a read or rewrite limited to a small buffer would lose it.
    for (int i = 0; big.size() < 40000; ++i) big += "pad" + std::to_string(i) + "=" + std::string(60, 'x') + "\n";
    big += "[END]\nlast=tail\n";
    root.write("test.ini", big);
    EXPECT_EQ(read("END", "last"), "tail");

    ASSERT_EQ(KVCFG_WriteString("S", "first", "2", file().c_str()), 1);
    std::string expected = big;
    expected.replace(expected.find("first=1"), 7, "first=2");
    EXPECT_EQ(root.read("test.ini"), expected);
}

TEST_F(IniTest, WriteKeepsTheFileMode) {
    root.write("test.ini", "[S]\nk=1\n");
    // Set after the file exists, so the write below has to preserve this mode rather than leave
    // the one a newly created file would get.
    chmod(file().c_str(), 0600);
    ASSERT_EQ(KVCFG_WriteInt("S", "k", 7, file().c_str()), 1);
    struct stat st {};
    ASSERT_EQ(stat(file().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(KVCFG_ReadInt("S", "k", 0, file().c_str()), 7);
}

// Comment lines inside a section go with it, while those above its header stay. Erasing a section
// that is not there still returns 1; only the missing file gives 0, and it must not be created.
TEST_F(IniTest, ErasesSections) {
    struct Case {
        const char* name;
        const char* before;
        const char* section;
        const char* after;
    };
    const Case cases[] = {
        {"middle", "[A]\na=1\n[B]\nb=2\n;c\n[C]\nc=3\n", "B", "[A]\na=1\n[C]\nc=3\n"},
        {"last", "[A]\na=1\n[B]\nb=2\n", "B", "[A]\na=1\n"},
        {"first", ";head\n[A]\na=1\n[B]\nb=2\n", "A", ";head\n[B]\nb=2\n"},
        {"every copy", "[A]\n[B]\nb=1\n[A]\nx=2\n", "A", "[B]\nb=1\n"},
        {"absent: unchanged", "[A]\na=1\n", "AB", "[A]\na=1\n"},
    };
    for (const auto& tc : cases) {
        root.write("test.ini", tc.before);
        EXPECT_EQ(KVCFG_EraseSection(tc.section, file().c_str()), 1) << tc.name;
        EXPECT_EQ(root.read("test.ini"), tc.after) << tc.name;
    }
    EXPECT_EQ(KVCFG_EraseSection("A", root.file("absent.ini").c_str()), 0);
    EXPECT_FALSE(root.exists("absent.ini"));
}

TEST_F(IniTest, ListsSectionNames) {
    root.write("test.ini", ";[NOT]\n[FEATURE]\nx=1\n[SMS_FEATURE]\n\n[" + std::string(80, 'L') + "]\n[PB]\n");
    char names[8][KVCFG_SECTION_NAME_SIZE] = {};
    // The commented header is skipped, leaving four names, and the name of 80 characters is cut to
    // 63. With room for two, the result below is 2, the number stored and not the number in the
    // file.
    ASSERT_EQ(KVCFG_ReadSectionNames(names, 8, file().c_str()), 4);
    EXPECT_STREQ(names[0], "FEATURE");
    EXPECT_STREQ(names[1], "SMS_FEATURE");
    EXPECT_EQ(std::string(names[2]), std::string(63, 'L'));
    EXPECT_STREQ(names[3], "PB");

    char two[2][KVCFG_SECTION_NAME_SIZE] = {};
    EXPECT_EQ(KVCFG_ReadSectionNames(two, 2, file().c_str()), 2);
    EXPECT_STREQ(two[1], "SMS_FEATURE");
    EXPECT_EQ(KVCFG_ReadSectionNames(two, 2, root.file("absent.ini").c_str()), 0);
}

// Unlike the other tests this one passes a bare file name, so the working directory the ini layer
// remembers must be root. An earlier ini call from another directory in the same process could
// break it.
TEST_F(IniTest, RelativeNamesAreTakenFromTheWorkingDirectory) {
    root.write("config.ini", "[FEATURE]\nWriteLog=4\n");
    EXPECT_EQ(KVCFG_ReadInt("FEATURE", "WriteLog", 0, "config.ini"), 4);
    ASSERT_EQ(KVCFG_WriteString("FEATURE", "LogMaxSize", "100", "config.ini"), 1);
    EXPECT_EQ(root.read("config.ini"), "[FEATURE]\nLogMaxSize=100\nWriteLog=4\n");
}

} // namespace

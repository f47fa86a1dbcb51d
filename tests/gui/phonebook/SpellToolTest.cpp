// Pinyin initials: every level-1 character of GB 2312, made by Python's own gb2312
// codec (independent of iconv), is encoded by the program to the same two bytes and
// gets the letter of its code's range; the byte walk's edge cases.
#include "OvGb2312Encoder.h"
#include "OvSpellTool.h"

#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

namespace {

// First code of each letter; the last range ends at 5589.
const std::pair<int, char> kRanges[] = {
    {1601, 'A'}, {1637, 'B'}, {1833, 'C'}, {2078, 'D'}, {2274, 'E'}, {2302, 'F'}, {2433, 'G'}, {2594, 'H'},
    {2787, 'J'}, {3106, 'K'}, {3212, 'L'}, {3472, 'M'}, {3635, 'N'}, {3722, 'O'}, {3730, 'P'}, {3858, 'Q'},
    {4027, 'R'}, {4086, 'S'}, {4390, 'T'}, {4558, 'W'}, {4684, 'X'}, {4925, 'Y'}, {5249, 'Z'},
};

QString Expected(int code)
{
    QString letter;
    for (const auto &[first, l] : kRanges) {
        if (code >= first)
            letter = QString(QChar(l));
    }
    return code <= 5589 ? letter : QString();
}

// Lines "<hex bytes> <character>" for every character of areas 16 to 55.
const char kOracle[] = R"(
for area in range(16, 56):
    for pos in range(1, 95):
        raw = bytes([area + 160, pos + 160])
        try:
            ch = raw.decode("gb2312")
        except UnicodeDecodeError:
            continue
        print(raw.hex(), ch)
)";

TEST(SpellTool, EveryLevelOneCharacterAgainstPythonsCodec)
{
    QProcess python;
    python.start("/usr/bin/python3", {"-c", kOracle});
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3755);

    OvGb2312Encoder encoder;
    const OvSpellTool *tool = OvSpellTool::GetInstance();
    int checked = 0;
    for (const QString &line : lines) {
        const QByteArray raw = QByteArray::fromHex(line.left(4).toLatin1());
        const QString ch = line.mid(5);
        const int code = (uchar(raw.at(0)) - 160) * 100 + (uchar(raw.at(1)) - 160);
        const std::string bytes = encoder.encode(ch);
        ASSERT_EQ(QByteArray::fromStdString(bytes), raw) << line.toStdString();
        const QString letter = tool->GetSpellCode2(bytes);
        ASSERT_EQ(letter, Expected(code)) << line.toStdString();
        ASSERT_EQ(letter.size(), 1) << "every level-1 character has an initial: " << line.toStdString();
        ++checked;
    }
    EXPECT_EQ(checked, 3755);
}

TEST(SpellTool, RangeEdgesAndTheByteWalk)
{
    const OvSpellTool *tool = OvSpellTool::GetInstance();
    const struct {
        int code;
        const char *letter;
    } codes[] = {{1600, ""}, {1601, "A"}, {1636, "A"}, {1637, "B"}, {3721, "N"}, {3722, "O"}, {3729, "O"},
                 {3730, "P"}, {4557, "T"}, {4558, "W"}, {5589, "Z"}, {5590, ""}, {101, ""}};
    for (const auto &c : codes)
        EXPECT_EQ(tool->FirstLetter(c.code), c.letter) << c.code;

    const struct {
        std::string bytes;
        QString spell;
    } walks[] = {
        {"\xD5\xC5\xC8\xFD", "ZS"},
        {"Li\xC0\xEE", "LiL"},
        {"\xA1\xA1", ""},
        {"\x80" "A", "A"},       // a lead byte without partner is dropped
        {"\xD5" "A", "A"},
        {"\xD5\x90\xC0\xEE", "L"}, // the second byte below 0xA1 starts over
        {"\xD5", ""},             // an incomplete pair at the end
        {"a\xF7\xFE", "a"},       // level 2: no letter
    };
    for (const auto &w : walks)
        EXPECT_EQ(tool->GetSpellCode2(w.bytes), w.spell) << w.bytes;
}

TEST(Gb2312Encoder, UnencodableAndZeroes)
{
    OvGb2312Encoder encoder;
    EXPECT_EQ(encoder.encode("abc"), "abc");
    EXPECT_EQ(encoder.encode("\u00C9x\U0001F600y"), "?x?y");
    EXPECT_EQ(encoder.encode(QString("a") + QChar(0) + "b"), "a") << "up to the first zero byte";
    EXPECT_EQ(encoder.encode(QString()), "");
    EXPECT_EQ(encoder.encode("\u00E9"), "\xA8\xA6");
}

} // namespace

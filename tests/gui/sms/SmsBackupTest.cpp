// The text backup files and the SMS line convention: round trips of many messages
// with line feeds, TABs, emoji and missing times; owner-only files put in place
// whole; the line check of the import.
#include "OvBackupRestoreTool.h"
#include "OvCoreTestSupport.h"
#include "OvSmsBackupLine.h"
#include "OvSmsEntity.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Sends SMS records out to tab-separated text files and back in, and checks both the files and the
// records. On the way out toStringList turns a record into escaped fields, a header line goes in
// front and ExportRecordToFile writes the file; on the way in ImportRecordFromFile splits the
// bytes into lines of fields and OvSmsBackupLine::read checks one line and fills a record. The
// helpers of the fixture look at the file itself, its mode, its bytes and its neighbours, so that
// a failed or repeated export can be judged by what is on the disk.
class SmsBackupTest : public ovtest::ProgramFolderTest {
protected:
    static int fileMode(const QString &file)
    {
        struct stat st {};
        // A file that can't be examined gives -1, which no permission value can equal.
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    }
    QByteArray bytesOf(const QString &file) const
    {
        QFile f(file);
        // A file that can't be opened looks the same as an empty one, so an export has to be
        // asserted before its bytes are compared.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList filesIn(const QString &dir) const
    {
        // Hidden files are listed too, as a temporary file with a leading dot would otherwise be
        // missed.
        return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

// Builds the same record for the same index each time. The fields repeat with different periods,
// such as 7 for the text, 11 for the number and 5 for the time, so that many combinations meet.
// For i = 1 the number is +491510000001, the time 2020-01-02 01:01:01 and the box type 2.
OvSmsRecord row(int i)
{
    // These include real line feeds and TABs next to a literal backslash followed by n or t, which
    // the escaping has to keep apart.
    static const QString texts[] = {
        QStringLiteral("two\nlines"), QStringLiteral("a\tTAB and\t\ttwo"), QString::fromUtf8("emoji 😀👍🏽 and ümlaut"),
        QStringLiteral("trailing LF\n"), QString(), QStringLiteral("back\\slash \\n and \\t"),
        QStringLiteral("CR\r\nLF"),
    };
    OvSmsRecord r;
    r.setComplexIndex(QString::number(1000 + i));
    // The sender with a TAB in its name shows that the number field is escaped as well as the
    // text.
    r.setSmsNumber(i % 11 == 0 ? QStringLiteral("Bank\tInfo") : QStringLiteral("+49151%1").arg(i, 7, 10, QLatin1Char('0')));
    // Each fifth message has no valid time and must come back without one.
    r.setSmsTime(i % 5 == 0 ? QDateTime() : QDateTime(QDate(2020, 1, 1).addDays(i % 700), QTime(i % 24, i % 60, i % 60)));
    r.setContent(texts[i % 7] + QString::number(i));
    r.setExtendBoxType(SMS_EXTEND_TYPE(i % 3 == 0 ? 17 : 1 + i % 4));
    r.setLocation(LOCATION_PC);
    r.setConcatRefIndex(i % 256);
    r.setConcatTotalCount(1 + i % 3);
    r.setConcatReceivedCount(1);
    r.setSmsSendStatus(SmsSendStatus(i % 3));
    r.setReservedDataForSdk(QStringLiteral("%1;").arg(i));
    r.setReplaceType(unsigned(i % 2));
    r.setBasicLanguage(SmsNationalLanguage(i % 4));
    r.setApplicationPortAddress(unsigned(i % 7 == 0 ? 2948 : 0));
    r.setSmsGroupSmsIdentification(unsigned(i % 9));
    return r;
}

QList<QStringList> exportLines(const QList<OvSmsRecord> &rows)
{
    // The header comes first, and readers of the result skip index 0 for that reason.
    QList<QStringList> lines{OvSmsRecord::getColumnNameList()};
    for (const OvSmsRecord &r : rows)
        lines << r.toStringList();
    return lines;
}

TEST_F(SmsBackupTest, FiveThousandMessagesComeBackUnchanged)
{
    QList<OvSmsRecord> rows;
    for (int i = 0; i < 5000; ++i)
        rows << row(i);
    const QString first = path(QStringLiteral("first.txt"));
    QList<QStringList> lines = exportLines(rows);
    ASSERT_TRUE(OvBackupRestoreTool(first).ExportRecordToFile(lines));
    EXPECT_EQ(fileMode(first), 0600);

    QList<QStringList> read;
    ASSERT_TRUE(OvBackupRestoreTool(first).ImportRecordFromFile(read));
    ASSERT_EQ(read.size(), 5001) << "a header and one line per message";
    QList<OvSmsRecord> back;
    for (qsizetype i = 1; i < read.size(); ++i) {
        OvSmsEntity e;
        // A value no stored message would have, so any write to the ID by read would be noticed.
        e.setID(-7);
        ASSERT_TRUE(OvSmsBackupLine::read(read.at(i), e)) << i;
        EXPECT_EQ(e.getID(), -7) << "the ID is not in the file";
        // Copies only the OvSmsRecord part of the entity.
        back << e;
    }
    for (int i = 0; i < 5000; ++i) {
        // ASSERT rather than EXPECT, so a broken field stops at its first message instead of
        // reporting thousands.
        ASSERT_EQ(back[i].getContent(), rows[i].getContent()) << i;
        ASSERT_EQ(back[i].getSmsNumber(), rows[i].getSmsNumber()) << i;
        ASSERT_EQ(back[i].getSmsTime(), rows[i].getSmsTime()) << i;
        ASSERT_EQ(back[i].getExtendBoxType(), rows[i].getExtendBoxType()) << i;
    }
    const QString second = path(QStringLiteral("second.txt"));
    QList<QStringList> again = exportLines(back);
    ASSERT_TRUE(OvBackupRestoreTool(second).ExportRecordToFile(again));
    // Covers the fields not compared one by one above: a value changed by the round trip would
    // change the second file, provided it is exported.
    EXPECT_EQ(bytesOf(second), bytesOf(first));
    EXPECT_FALSE(bytesOf(first).startsWith("\xEF\xBB\xBF")) << "no byte-order mark";
    EXPECT_TRUE(bytesOf(first).endsWith('\n'));
}

TEST_F(SmsBackupTest, LinesAreEscapedOnlyWhereTheyMustBe)
{
    OvSmsRecord r = row(1);
    r.setContent(QStringLiteral("one\ntwo\tthree"));
    r.setSmsTime(QDateTime(QDate(2011, 5, 6), QTime(7, 8, 9)));
    const QStringList fields = r.toStringList();
    ASSERT_EQ(fields.size(), 15);
    // A line feed is written as a backslash and "nn", a TAB as a backslash and "tt"; the third t
    // here is the first letter of "three".
    EXPECT_EQ(fields.at(3), QStringLiteral("one\\nntwo\\ttthree"));
    EXPECT_EQ(fields.at(2), QDateTime(QDate(2011, 5, 6), QTime(7, 8, 9)).toString(Qt::TextDate));

    // A file in the plain form reads as before: "\nn" is a line feed, CR LF ends a line.
    const QString file = path(QStringLiteral("old.txt"));
    // Fifteen fields, of which the third, the time, is empty: the line is still accepted and the
    // time is then invalid.
    root.write("old.txt", OvSmsRecord::getColumnNameList().join('\t').toStdString() +
                              "\r\n1\t555\t\ta\\nnb\t1\t1\t0\t1\t1\t1\t\t0\t0\t0\t0\r\n");
    QList<QStringList> read;
    ASSERT_TRUE(OvBackupRestoreTool(file).ImportRecordFromFile(read));
    ASSERT_EQ(read.size(), 2);
    OvSmsRecord old;
    ASSERT_TRUE(OvSmsBackupLine::read(read.at(1), old));
    EXPECT_EQ(old.getContent(), QStringLiteral("a\nb"));
    EXPECT_FALSE(old.getSmsTime().isValid());
    EXPECT_EQ(old.getSmsGroupSmsIdentification(), 0u);
}

TEST_F(SmsBackupTest, FailedExportsLeaveNoFile)
{
    QList<QStringList> lines = exportLines({row(1)});
    EXPECT_FALSE(OvBackupRestoreTool(QString()).ExportRecordToFile(lines));
    // The export does not create missing parent folders; the check on "missing" below confirms it.
    EXPECT_FALSE(OvBackupRestoreTool(path(QStringLiteral("missing/dir/out.txt"))).ExportRecordToFile(lines));
    // A folder takes the place of the target file, so the contents could be written elsewhere
    // first but not put in place.
    QDir().mkpath(path(QStringLiteral("isdir/out.txt")));
    EXPECT_FALSE(OvBackupRestoreTool(path(QStringLiteral("isdir/out.txt"))).ExportRecordToFile(lines))
        << "a folder of that name stays";
    // Only files are listed, so the folder out.txt does not count and just a leftover would
    // appear.
    EXPECT_EQ(filesIn(path(QStringLiteral("isdir"))), QStringList()) << "no temporary file left";
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("missing"))));

    // An existing file is replaced whole, and becomes owner-only.
    root.write("out.txt", "old contents that are longer than the new ones, much longer\n");
    ::chmod(QFile::encodeName(path(QStringLiteral("out.txt"))).constData(), 0644);
    // Much shorter than the old contents, so any tail left by writing over them would show in the
    // byte comparison.
    QList<QStringList> small{{QStringLiteral("a"), QStringLiteral("b")}};
    ASSERT_TRUE(OvBackupRestoreTool(path(QStringLiteral("out.txt"))).ExportRecordToFile(small));
    EXPECT_EQ(bytesOf(path(QStringLiteral("out.txt"))), QByteArray("a\tb\n"));
    EXPECT_EQ(fileMode(path(QStringLiteral("out.txt"))), 0600);
    // The program folder has other files in it, so only names with the mark of a temporary export
    // file are looked for.
    EXPECT_EQ(filesIn(appDir()).filter(QStringLiteral(".pemdash-export")), QStringList());
}

TEST_F(SmsBackupTest, ReadingSplitsLinesAndFields)
{
    struct Case {
        // A line feed ends a line, and a last line without one still counts. Only one CR directly
        // before the line feed is dropped: "k\r\r\n" keeps one CR, and so does "y\r" at the end of
        // the file. The case with the NUL gives its length, 9, because the literal would otherwise
        // end at that byte.
        QByteArray bytes;
        // An empty line is a record with one empty field, while a line that is not text has no
        // fields at all. It still takes its place in the list, and the lines after it are read as
        // usual.
        QList<QStringList> records;
    } cases[] = {
        {"", {}},
        {"\n", {{""}}},
        {"a\tb\n\nc\t\t\n", {{"a", "b"}, {""}, {"c", "", ""}}},
        {"no end", {{"no end"}}},
        {"\xEF\xBB\xBFx\r\ny\r", {{"x"}, {"y\r"}}},
        {"k\r\r\n", {{"k\r"}}},
        // Not text: a record of no fields, which no reader takes.
        {QByteArray("a\0b\tc\nok\n", 9), {{}, {"ok"}}},
        {"\xff\xfe\tx\ncaf\xc3\xa9\n", {{}, {"caf\u00e9"}}},
        {"half \xc3\n", {{}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OvBackupRestoreTool::parseRecords(c.bytes), c.records) << c.bytes.toStdString();

    QList<QStringList> none;
    EXPECT_FALSE(OvBackupRestoreTool(QString()).ImportRecordFromFile(none));
    // A file that does not exist reads as true with no records, whereas an empty file name fails.
    EXPECT_TRUE(OvBackupRestoreTool(path(QStringLiteral("absent.txt"))).ImportRecordFromFile(none));
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(OvBackupRestoreTool::CheckFileNameValid(QStringLiteral("x")));
    EXPECT_FALSE(OvBackupRestoreTool::CheckFileNameValid(QString()));
}

TEST_F(SmsBackupTest, LineCheckRefusesLinesThatWouldSitInNoBox)
{
    // Starts from a line that is valid in all other fields and replaces only the box type and the
    // location, so the verdict depends on these two.
    const auto line = [](const QString &kind, const QString &store) {
        QStringList f = row(2).toStringList();
        f[4] = kind;
        f[5] = store;
        return f;
    };
    // The two values are judged together: type 64 is taken with location 1 but refused with 0.
    // Type 1 is taken with location 1 and refused with 2, 3 or a text. The last two cases have 14
    // and 16 fields instead of 15.
    struct Case {
        QStringList fields;
        bool taken;
    } cases[] = {
        {line("1", "1"), true},   {line("2", "0"), true},   {line("5", "0"), true},  {line("7", "1"), true},
        {line("54", "1"), true},  {line("64", "1"), true},
        {line("0", "1"), false},  {line("8", "1"), false},  {line("23", "1"), false}, {line("55", "1"), false},
        {line("65", "1"), false}, {line("17", "0"), false}, {line("6", "0"), false},  {line("64", "0"), false},
        {line("1", "2"), false},  {line("1", "3"), false},  {line("1", "x"), false},  {line("x", "1"), false},
        {row(2).toStringList().mid(0, 14), false},
        {row(2).toStringList() << QString(), false},
    };
    for (const Case &c : cases) {
        OvSmsRecord r;
        // A mark that must survive a refused line: read may not change the record before the whole
        // line has passed.
        r.setContent(QStringLiteral("untouched"));
        EXPECT_EQ(OvSmsBackupLine::read(c.fields, r), c.taken) << c.fields.mid(4, 2).join(',').toStdString();
        if (!c.taken) {
            EXPECT_EQ(r.getContent(), QStringLiteral("untouched"));
        }
    }
}

} // namespace

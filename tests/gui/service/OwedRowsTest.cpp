// The file of rows owed to a held database, without a service: a burst of changes is
// written with its last rows, rows paid at once cost no write, the rows come back at
// the next start, and rows nobody could take are never removed by a later quit.
#include "OvOwedRows.h"
#include "ProgramFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

using ovtest::WaitUntil;

class OwedRowsTest : public ::testing::Test {
protected:
    QString database() const { return dir.filePath(QStringLiteral("OvDb")); }
    QString file() const { return dir.filePath(QStringLiteral("Owed.json")); }
    // Rows owed as a list of texts.
    static QJsonArray rows(const QStringList &texts) { return QJsonArray::fromStringList(texts); }
    // A run: its rows owed are `owed`; what the start read lands in `taken`.
    void start(OvOwedRows &owed, bool accept = true)
    {
        owed.setGraceMs(50);
        owed.start(database(), &context, [this] { return now; },
                   [this, accept](const QJsonArray &read) {
                       taken = read;
                       ++takes;
                       if (accept)
                           now = read;
                       return accept;
                   });
        ASSERT_TRUE(WaitUntil([&] { return takes > 0; }, 5000));
    }
    // The file's inode: each write renames a new file over it.
    static ino_t inode(const QString &path)
    {
        struct stat info{};
        return ::stat(path.toLocal8Bit().constData(), &info) == 0 ? info.st_ino : 0;
    }
    QJsonArray onDisk() const
    {
        QFile in(file());
        QJsonArray read;
        if (in.open(QIODevice::ReadOnly))
            OvOwedRows::Parse(in.readAll(), QStringLiteral("test-owed"), 1, read);
        return read;
    }

    QTemporaryDir dir;
    QObject context;
    QJsonArray now;   // the rows owed now
    QJsonArray taken; // the rows the start read
    int takes = 0;
};

TEST_F(OwedRowsTest, RowsAreKeptWhileOwedAndComeBackAtTheNextStart)
{
    {
        OvOwedRows owed(QStringLiteral("Owed.json"), QStringLiteral("test-owed"), 1);
        start(owed);
        EXPECT_TRUE(taken.isEmpty());
        // Owed and paid within the grace: no file at all.
        now = rows({"a"});
        owed.changed();
        now = {};
        owed.changed();
        QTest::qWait(200);
        EXPECT_FALSE(QFile::exists(file())) << "rows the database took at once cost no write";
        // A burst: written with its last rows.
        for (const char *text : {"a", "b", "c"}) {
            now.append(QString::fromLatin1(text));
            owed.changed();
        }
        ASSERT_TRUE(WaitUntil([&] { return onDisk() == rows({"a", "b", "c"}); }, 5000));
        const ino_t written = inode(file());
        owed.changed(); // nothing changed
        QTest::qWait(200);
        EXPECT_EQ(inode(file()), written) << "the same rows are not written again";
        EXPECT_EQ(QFileInfo(file()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        // The run ends before they are paid (a crash would leave the same file).
        owed.keepNow();
    }
    takes = 0;
    now = {};
    OvOwedRows next(QStringLiteral("Owed.json"), QStringLiteral("test-owed"), 1);
    start(next);
    EXPECT_EQ(taken, rows({"a", "b", "c"}));
    now = {};
    next.changed();
    EXPECT_TRUE(WaitUntil([&] { return !QFile::exists(file()); }, 5000)) << "gone once none are owed";
}

// Regression: rows read at the start that the service could not take were held
// nowhere, and the quit, owing none, removed their file. They are set aside.
TEST_F(OwedRowsTest, RowsNobodyCouldTakeAreSetAsideNeverRemoved)
{
    struct Case {
        const char *what;
        QByteArray text;
        bool accept;
    };
    const Case cases[] = {
        {"not such a file", "{\"rows\": 1}", true},
        {"rows the service refuses", OvOwedRows::Format(QStringLiteral("test-owed"), 1, rows({"x"})), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(file() + ".unreadable");
        {
            QFile out(file());
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.text);
        }
        takes = 0;
        now = {};
        OvOwedRows owed(QStringLiteral("Owed.json"), QStringLiteral("test-owed"), 1);
        start(owed, c.accept);
        owed.keepNow();
        EXPECT_FALSE(QFile::exists(file()));
        QFile aside(file() + ".unreadable");
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), c.text) << "kept as it was";
    }
}

// A quit before the rows read at the start were taken keeps them, ahead of the run's.
TEST_F(OwedRowsTest, AQuitBeforeTheReadRowsAreTakenKeepsThem)
{
    {
        QFile out(file());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(OvOwedRows::Format(QStringLiteral("test-owed"), 1, rows({"last run"})));
    }
    OvOwedRows owed(QStringLiteral("Owed.json"), QStringLiteral("test-owed"), 1);
    owed.start(database(), &context, [this] { return now; }, [this](const QJsonArray &) { return ++takes, true; });
    now = rows({"this run"});
    owed.keepNow(); // no event loop ran: the read is not taken
    EXPECT_EQ(onDisk(), rows({"last run", "this run"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(takes, 0) << "taken back into the file, not handed over as well";
}

} // namespace

// The database check at start-up: which files are kept, made anew or moved aside.
#include "DbFixture.h"
#include "OvApnDbAccessor.h"
#include "OvApnRecord.h"
#include "OvDbRecovery.h"

#include <QDir>
#include <QFile>
#include <optional>

namespace {

using ovtest::DbTest;
using State = OvDbRecovery::State;

void writeBytes(const QString &file, const QByteArray &bytes)
{
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
}

QStringList damagedCopies(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("OvDb.damaged-*")}, QDir::Files);
}

// A sound database holding one profile, its connection closed.
void writeSoundDatabase(const QString &file, const char *profile)
{
    OvApnDbAccessor apn(file);
    OvApnRecord row;
    row.Clear();
    row.setConfigName(profile);
    ASSERT_TRUE(apn.InsertItem(row));
    QSqlDatabase::removeDatabase(apn.GetConnectionName());
}

TEST_F(DbTest, MissingOrUnreadableDatabaseIsMadeAnewAndTheDamagedOneKept)
{
    // A real database with a header but its pages overwritten with noise.
    QByteArray torn;
    {
        writeSoundDatabase(dbName(), "Kept");
        QFile file(dbName());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        torn = file.readAll();
        ASSERT_GT(torn.size(), 1024);
        for (int i = 100; i < torn.size(); ++i)
            torn[i] = char(0xA5 ^ i);
    }
    QFile::remove(dbName());

    const struct {
        const char *name;
        std::optional<QByteArray> content; // none: no file at all
        State expected;
    } cases[] = {
        {"missing", std::nullopt, State::New},
        {"empty", QByteArray(), State::New},
        {"not a database", QByteArray("<OvConfiguration>not sqlite</OvConfiguration>\n"), State::MovedAside},
        {"torn pages", torn, State::MovedAside},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &old : damagedCopies(path(".")))
            QFile::remove(path(old));
        // The database and its write-ahead log from the file made above.
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(dbName() + QLatin1String(suffix));
        if (c.content)
            writeBytes(dbName(), *c.content);

        QString keptAs;
        EXPECT_EQ(OvDbRecovery::Check(dbName(), keptAs), c.expected);
        if (c.expected != State::MovedAside) {
            EXPECT_TRUE(keptAs.isEmpty());
            continue;
        }
        // The damaged file is kept byte for byte under a dated name; the database
        // name is free for a new file, which then reads as sound.
        EXPECT_FALSE(QFile::exists(dbName()));
        ASSERT_EQ(damagedCopies(path(".")), QStringList{QFileInfo(keptAs).fileName()});
        QFile kept(keptAs);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), *c.content);
        {
            OvApnDbAccessor fresh(dbName());
            EXPECT_TRUE(fresh.CheckTableExist());
            QSqlDatabase::removeDatabase(fresh.GetConnectionName());
        }
        QString again;
        EXPECT_EQ(OvDbRecovery::Check(dbName(), again), State::Readable);
    }
}

TEST_F(DbTest, SoundDatabaseIsLeftAsItIs)
{
    writeSoundDatabase(dbName(), "Home");
    QString keptAs;
    EXPECT_EQ(OvDbRecovery::Check(dbName(), keptAs), State::Readable);
    EXPECT_TRUE(damagedCopies(path(".")).isEmpty());
    OvApnDbAccessor apn(dbName());
    const auto rows = apn.LoadAllItem();
    EXPECT_EQ(rows.size(), 1);
    qDeleteAll(rows);
}

// The program starts the read of the check beside its own start; the check at the
// services' start acts on what that read found only while the file is as it was then.
TEST_F(DbTest, ACheckStartedAheadIsTakenOnlyWhileTheFileIsUnchanged)
{
    const auto removeAll = [&] {
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(dbName() + QLatin1String(suffix));
        for (const QString &old : damagedCopies(path(".")))
            QFile::remove(path(old));
    };
    QString keptAs;

    // As it was: the finding stands.
    writeSoundDatabase(dbName(), "Home");
    OvDbRecovery::StartCheck(dbName());
    EXPECT_EQ(OvDbRecovery::Check(dbName(), keptAs), State::Readable);

    // Overwritten since: looked at again, and moved aside.
    OvDbRecovery::StartCheck(dbName());
    OvDbRecovery::WaitForStartedCheck();
    removeAll();
    writeBytes(dbName(), QByteArray(4096, 'x'));
    EXPECT_EQ(OvDbRecovery::Check(dbName(), keptAs), State::MovedAside);
    EXPECT_EQ(damagedCopies(path(".")).size(), 1);

    // Missing then, made since: the file as it is now counts.
    removeAll();
    OvDbRecovery::StartCheck(dbName());
    OvDbRecovery::WaitForStartedCheck();
    writeSoundDatabase(dbName(), "Home");
    EXPECT_EQ(OvDbRecovery::Check(dbName(), keptAs), State::Readable);

    // Started for another file: this one is looked at itself.
    OvDbRecovery::StartCheck(path("Other.db"));
    removeAll();
    EXPECT_EQ(OvDbRecovery::Check(dbName(), keptAs), State::New);
    OvDbRecovery::WaitForStartedCheck();
}

} // namespace

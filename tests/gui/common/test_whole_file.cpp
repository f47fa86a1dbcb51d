// Files written whole: on a full disk or a read-only folder the old file stays as it
// was and no temporary file is left; the reason is a want of room. Regression: the
// buffered writer's failure surfaced only inside its commit, which renamed a file of
// 0 bytes over the old one.
#include "OvWholeFile.h"
#include "ReadOnlyFolder.h"
#include "SmallTmpfs.h"
#include "TempRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

namespace {

class WholeFileTest : public pemtest::TempRootTest {
protected:
    QString dir() const { return QString::fromStdString(root.path()) + QStringLiteral("/files"); }
    QByteArray read(const QString &name) const
    {
        QFile file(dir() + QLatin1Char('/') + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QStringList leftovers() const { return QDir(dir()).entryList({".*.new-*"}, QDir::Hidden | QDir::Files); }
};

TEST_F(WholeFileTest, NewContentReplacesTheOldWithTheAskedPermissions)
{
    ASSERT_TRUE(QDir().mkpath(dir()));
    const QString path = dir() + QStringLiteral("/export.txt");
    for (const QByteArray &content : {QByteArray("first"), QByteArray(100000, 'b'), QByteArray()}) {
        QString why;
        EXPECT_TRUE(OvWholeFile::Write(path, content, OvWholeFile::OwnerOnly, &why)) << why.toStdString();
        EXPECT_EQ(read("export.txt"), content);
    }
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup),
              QFileDevice::Permissions());
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(WholeFileTest, FullDiskOrReadOnlyFolderKeepsTheOldFile)
{
    for (const bool fullDisk : {true, false}) {
        SCOPED_TRACE(fullDisk ? "full disk" : "read-only folder");
        ASSERT_TRUE(QDir().mkpath(dir()));
        std::optional<pemtest::SmallTmpfs> tmpfs;
        std::optional<pemtest::ReadOnlyFolder> readOnly;
        if (fullDisk) {
            tmpfs.emplace(dir().toStdString(), 64 * 1024);
            if (!tmpfs->ok())
                GTEST_SKIP() << tmpfs->error();
        }
        ASSERT_TRUE(OvWholeFile::Write(dir() + QStringLiteral("/backup"), "old", OvWholeFile::OwnerOnly));
        if (fullDisk) {
            tmpfs->fill();
        } else {
            readOnly.emplace(dir().toStdString());
            if (!readOnly->ok())
                GTEST_SKIP() << readOnly->error();
        }
        // Small enough for a writer's buffer, and larger than the disk's last block.
        for (const int size : {2000, 200000}) {
            QString why;
            int error = 0;
            EXPECT_FALSE(OvWholeFile::Write(dir() + QStringLiteral("/backup"), QByteArray(size, 'n'),
                                            OvWholeFile::OwnerOnly, &why, &error));
            EXPECT_TRUE(OvWholeFile::IsNoRoom(error)) << why.toStdString();
            EXPECT_TRUE(why.contains(QStringLiteral("backup"))) << why.toStdString();
            EXPECT_EQ(read("backup"), "old");
            EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
        }
    }
}

} // namespace

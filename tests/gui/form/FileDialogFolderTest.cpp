// File dialogs open in the folder the user last chose a file in, else in the user's
// home folder; never in the program's folder (the working directory). Listing a folder
// opens none of its files.
#include "OvFileDialogFolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether this process holds a POSIX lock on the file, as /proc/locks lists them.
bool HoldsLockOn(const QString &path)
{
    struct stat file {};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0)
        return false;
    std::ifstream locks("/proc/locks");
    const std::string inode = ":" + std::to_string(file.st_ino) + " ";
    const std::string owner = " " + std::to_string(::getpid()) + " ";
    for (std::string line; std::getline(locks, line);)
        if (line.find(" POSIX ") != std::string::npos && line.find(owner) != std::string::npos &&
            line.find(inode) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(FileDialogFolder, StartsAtHomeThenFollowsTheLastChoice)
{
    OvFileDialogFolder::reset();
    EXPECT_EQ(OvFileDialogFolder::start(), QDir::homePath());
    EXPECT_NE(OvFileDialogFolder::start(), QDir::currentPath());

    QTemporaryDir chosen;
    ASSERT_TRUE(chosen.isValid());
    OvFileDialogFolder::remember(chosen.filePath(QStringLiteral("contacts.txt")));
    EXPECT_EQ(OvFileDialogFolder::start(), QDir(chosen.path()).absolutePath());
    // A cancelled dialog keeps the last folder.
    OvFileDialogFolder::remember(QString());
    EXPECT_EQ(OvFileDialogFolder::start(), QDir(chosen.path()).absolutePath());

    // A folder gone since: home again.
    const QString gone = chosen.path();
    chosen.remove();
    ASSERT_FALSE(QDir(gone).exists());
    EXPECT_EQ(OvFileDialogFolder::start(), QDir::homePath());
    OvFileDialogFolder::reset();
}

// Regression: Qt's dialog read every file of the folder it showed to tell its type,
// closing its descriptors; a dialog showing the program's folder so dropped SQLite's
// locks on the database, and another program's last close then removed the
// write-ahead log the program's connections still used.
TEST(FileDialogFolder, ListingAFolderLeavesTheLocksOnItsDatabase)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("OvDb"));
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; create table t(x); insert into t values(1); select count(*) from t;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_TRUE(HoldsLockOn(path)) << "a connection in WAL mode keeps a shared lock";

    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        bool listed = false;
        bool locked = false;
        QTimer::singleShot(0, [&] {
            QFileDialog *dialog = nullptr;
            QFileSystemModel *model = nullptr;
            listed = QTest::qWaitFor([&] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *found = qobject_cast<QFileDialog *>(w); found && found->isVisible())
                        dialog = found;
                model = dialog ? dialog->findChild<QFileSystemModel *>() : nullptr;
                return model && model->rowCount(model->index(folder.path())) >= 3;  // the database, -wal, -shm
            }, 10000);
            // The types and icons of the rows shown are fetched after the listing.
            QTest::qWait(1000);
            locked = HoldsLockOn(path);
            if (dialog)
                dialog->reject();
        });
        EXPECT_EQ(OvFileDialogFolder::chooseFile(nullptr, QString(), folder.path(), QString(), save), QString());
        EXPECT_TRUE(listed);
        EXPECT_TRUE(locked) << "the database keeps its lock while its folder is shown";
    }
    sqlite3_close(db);
}

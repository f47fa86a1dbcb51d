// File dialogs open in the folder the user last chose a file in, else in the user's
// home folder; never in the program's folder (the working directory).
#include "OvFileDialogFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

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

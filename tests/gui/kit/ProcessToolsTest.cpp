#include "OvCheckPdfReader.h"
#include "OvLaunchAppTool.h"
#include "OvProcessStatus.h"
#include "TempRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Waits, without a fixed expectation of how long it takes, until a file appears.
bool waitForFile(const QString &path)
{
    for (int i = 0; i < 1000 && !QFileInfo::exists(path); ++i)
        QThread::msleep(10);
    return QFileInfo::exists(path);
}

TEST(ProcessStatusTest, ListingMatchesTheWholeCommandNameCaseSensitively)
{
    const QString listing = QStringLiteral("  PID TTY      STAT   TIME COMMAND\n"
                                           "    1 ?        Ss     0:01 systemd\n"
                                           "  640 ?        S      0:00 xpppd\n"
                                           "  812 ?        S      0:00 Kovilso  \n\n");
    EXPECT_TRUE(OvProcessStatus::listingHasProcess(listing, "Kovilso"));
    // Regression: a name used to match the end of another command ("pppd" in "xpppd").
    EXPECT_FALSE(OvProcessStatus::listingHasProcess(listing, "ilso"));
    EXPECT_FALSE(OvProcessStatus::listingHasProcess(listing, "pppd"));
    EXPECT_TRUE(OvProcessStatus::listingHasProcess(listing, "xpppd"));
    EXPECT_TRUE(OvProcessStatus::listingHasProcess(QStringLiteral("pppd"), "pppd"));
    EXPECT_FALSE(OvProcessStatus::listingHasProcess(listing, "kovilso"));
    EXPECT_FALSE(OvProcessStatus::listingHasProcess(listing, "Kovil"));
    EXPECT_FALSE(OvProcessStatus::listingHasProcess(listing, ""));
    EXPECT_FALSE(OvProcessStatus::listingHasProcess(QString(), "systemd"));
}

class RunningProcessTest : public pemtest::TempRootTest {
protected:
    void SetUp() override
    {
        // A copy of sleep under a unique name stands for the watched program.
        name = QStringLiteral("pemdum%1").arg(::getpid() % 100000);
        const QString program = QString::fromStdString(root.file(name.toStdString()));
        ASSERT_TRUE(QFile::copy("/bin/sleep", program));
        dummy.start(program, {"60"});
        ASSERT_TRUE(dummy.waitForStarted());
    }
    void TearDown() override
    {
        dummy.kill();
        dummy.waitForFinished();
    }
    QString name;
    QProcess dummy;
};

TEST_F(RunningProcessTest, FindsARunningProcessByItsWholeName)
{
    EXPECT_TRUE(OvProcessStatus::GetProssStatus(name));
    EXPECT_FALSE(OvProcessStatus::GetProssStatus(name.mid(3)));
    EXPECT_FALSE(OvProcessStatus::GetProssStatus(name.toUpper()));
    EXPECT_FALSE(OvProcessStatus::GetProssStatus(name + "x"));
    EXPECT_EQ(OvProcessStatus::GetInstance(), OvProcessStatus::GetInstance());
}

// The updater that keeps the program closed is the one of its own folder: the same
// name elsewhere (another copy of the program) is not it.
TEST_F(RunningProcessTest, FindsAProgramByItsPathOnly)
{
    const QString program = QString::fromStdString(root.file(name.toStdString()));
    EXPECT_TRUE(OvProcessStatus::runsProgram(program));
    const QString copy = QString::fromStdString(root.file("other/")) + name;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).path()));
    ASSERT_TRUE(QFile::copy(program, copy));
    EXPECT_FALSE(OvProcessStatus::runsProgram(copy));
    EXPECT_FALSE(OvProcessStatus::runsProgram(QString::fromStdString(root.file("missing"))));
}

// The listing of "ps" answers no without ps; the kernel's list needs no program.
TEST_F(RunningProcessTest, WithoutPsTheAnswerIsNo)
{
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(root.path()) + "/nothing-here");
    const bool foundByPs = OvProcessStatus::GetProssStatusMac(name);
    const bool found = OvProcessStatus::GetProssStatus(name);
    qputenv("PATH", oldPath);
    EXPECT_FALSE(foundByPs);
    EXPECT_TRUE(found);
}

class LaunchTest : public pemtest::TempRootTest {
protected:
    QString file(const char *name) const { return QString::fromStdString(root.file(name)); }
};

TEST_F(LaunchTest, StartsProgramsWithAnArgumentVectorAndNoShell)
{
    OvLaunchAppTool *tool = OvLaunchAppTool::GetInstance();
    EXPECT_FALSE(tool->launchApp(QString()));
    EXPECT_FALSE(tool->launchApp(QStringLiteral("   ")));
    EXPECT_TRUE(tool->doPreLauchAppForUninstall());

    ASSERT_TRUE(tool->launchApp("/usr/bin/touch", {file("plain")}));
    EXPECT_TRUE(waitForFile(file("plain")));

    // Quotes group words; shell syntax stays literal text.
    ASSERT_TRUE(tool->launchApp(QStringLiteral("/usr/bin/touch \"%1\" %2").arg(file("with blank"), file("$(id);x"))));
    EXPECT_TRUE(waitForFile(file("with blank")));
    EXPECT_TRUE(waitForFile(file("$(id);x")));

    EXPECT_FALSE(tool->launchApp(file("no-such-program"), {}));
}

TEST(CheckPdfReaderTest, AlwaysInstalled)
{
    EXPECT_TRUE(OvCheckPdfReader::getInstance()->isPdfReaderInstalled());
}

} // namespace

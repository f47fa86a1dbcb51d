// Where the test hook may listen and write: only in a folder of the user's own that no
// one else can enter. Anywhere else it refuses with one line in main.log and touches
// nothing; a file at its path that is not a socket stays; screenshots stay in its folder.
#include "OvCoreTestSupport.h"
#include "OvHookFolder.h"
#include "OvTestHook.h"

#include <QFileInfo>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

class TestHookPlace : public ovtest::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        startLog();
    }
    // A folder of the test's own with the mode.
    QString folder(const QString &name, mode_t mode) const
    {
        const QString dir = path(name);
        QDir().mkpath(dir);
        ::chmod(QFile::encodeName(dir).constData(), mode);
        return dir;
    }
    QStringList hookLines()
    {
        return logLines(QStringLiteral("main.log")).filter(QStringLiteral("Test hook"));
    }
};

TEST_F(TestHookPlace, APathInAFolderOthersCanWriteOrEnterOrThatIsNotOursIsRefused)
{
    // A folder of another user: one made here and given away (as root), or "/" otherwise.
    QString foreign = QStringLiteral("/");
    if (::geteuid() == 0) {
        foreign = folder(QStringLiteral("foreign"), 0700);
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    }
    const QString linked = path(QStringLiteral("linked"));
    ASSERT_EQ(::symlink(QFile::encodeName(folder(QStringLiteral("private"), 0700)).constData(),
                        QFile::encodeName(linked).constData()), 0);
    struct Case {
        QString socket;
        QString why;  // a part of the refusal
    } const cases[] = {
        {QStringLiteral("/tmp/pemdash-hook.sock"), QStringLiteral("its folder /tmp ")},
        {folder(QStringLiteral("shared"), 0770) + QStringLiteral("/hook.sock"), QStringLiteral("is open to other users")},
        {folder(QStringLiteral("readable"), 0755) + QStringLiteral("/hook.sock"), QStringLiteral("is open to other users")},
        {foreign + QStringLiteral("/hook.sock"), QStringLiteral("belongs to another user")},
        {linked + QStringLiteral("/hook.sock"), QStringLiteral("is not a folder")},
        {QStringLiteral("hook.sock"), QStringLiteral("not absolute")},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(OvHookFolder::Refusal(QDir::cleanPath(c.socket)).contains(c.why))
            << c.socket.toStdString() << ": " << OvHookFolder::Refusal(c.socket).toStdString();
    }
    EXPECT_EQ(OvHookFolder::Refusal(path(QStringLiteral("private/hook.sock"))), QString());

    // The program itself: one line, and no socket made.
    const QString open = path(QStringLiteral("readable/hook.sock"));
    EXPECT_FALSE(OvTestHook::Install(open));
    EXPECT_FALSE(QFileInfo::exists(open));
    const QStringList lines = hookLines();
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Test hook refused: ") + open)) << lines[0].toStdString();
}

// Whatever is at the path and is not a socket is left as it is: the hook does not start.
TEST_F(TestHookPlace, AFileAtThePathIsLeftAloneAndTheHookStaysOff)
{
    const QString file = folder(QStringLiteral("private"), 0700) + QStringLiteral("/hook.sock");
    root.write("private/hook.sock", "the user's own notes");
    EXPECT_FALSE(OvTestHook::Install(file));
    EXPECT_EQ(root.read("private/hook.sock"), "the user's own notes");
    EXPECT_EQ(hookLines().size(), 1);
}

// In its own folder it listens, says so once, takes the place of a stale socket, and
// writes screenshots nowhere but there.
TEST_F(TestHookPlace, ItListensInItsOwnFolderAndKeepsScreenshotsThere)
{
    const QString dir = folder(QStringLiteral("hook"), 0700);
    const QString socket = dir + QStringLiteral("/hook.sock");
    {  // a socket an earlier run left behind
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, QFile::encodeName(socket).constData(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ::close(fd);
    }
    ASSERT_TRUE(OvTestHook::Install(socket));
    EXPECT_EQ(hookLines(), QStringList() << hookLines().value(0));
    EXPECT_TRUE(hookLines().value(0).endsWith(QStringLiteral("Test hook on: it listens on ") + socket))
        << hookLines().join('\n').toStdString();
    QLocalSocket client;
    client.connectToServer(socket);
    EXPECT_TRUE(client.waitForConnected(2000));
    EXPECT_FALSE(OvTestHook::Install(socket));  // one hook per program

    ASSERT_EQ(::symlink("/tmp/pemdash-shot-elsewhere.png", QFile::encodeName(dir + "/link.png").constData()), 0);
    const QString outside = path(QStringLiteral("outside.png"));
    for (const QString &asked : {outside, dir + QStringLiteral("/../outside.png"), dir + QStringLiteral("/sub/x.png"),
                                 QStringLiteral("/tmp/pemdash-shot.png"), dir + QStringLiteral("/link.png")}) {
        EXPECT_TRUE(OvTestHook::Execute(QStringLiteral("shot ") + asked).startsWith(QStringLiteral("err ")))
            << asked.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/pemdash-shot.png")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/pemdash-shot-elsewhere.png")));
    QString why;
    EXPECT_EQ(OvHookFolder::ShotFile(dir, QStringLiteral("first.png"), &why), dir + QStringLiteral("/first.png"));
    EXPECT_EQ(OvHookFolder::ShotFile(dir, dir + QStringLiteral("/first.png"), &why), dir + QStringLiteral("/first.png"));
}

} // namespace

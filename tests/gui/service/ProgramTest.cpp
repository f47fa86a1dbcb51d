// The pemdash program itself, started from a staged folder against the simulated
// modem and the SDK libraries of this build.
#include "ProgramFixture.h"
#include "ReadOnlyFolder.h"

#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>

namespace {

using ovtest::WaitUntil;

class PemdashProgramTest : public ovtest::ProgramWithModemTest {
protected:
    void SetUp() override
    {
        ProgramWithModemTest::SetUp();
        // The program's folder is the one it lives in.
        QFile::copy(QStringLiteral(PEMDASH_PROGRAM), path("pemdash"));
        QFile::setPermissions(path("pemdash"), QFile::permissions(QStringLiteral(PEMDASH_PROGRAM)));
    }
    void startProgram(QProcess &program, const QString &hook = QString(),
                      QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!hook.isEmpty())
            env.insert("PEMDASH_TEST_HOOK", hook);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("PEM_SYSROOT", appDir());
        env.insert("PEMDASH_SDK_DIR", PEM_SDK_LIB_DIR);
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(channels);
        program.start(path("pemdash"), {});
        ASSERT_TRUE(program.waitForStarted(10000));
    }
};

TEST_F(PemdashProgramTest, SecondInstanceRefusesAndAQuitWritesTheLinesInOrder)
{
    QProcess first;
    startProgram(first);
    const qint64 firstPid = first.processId();
    // The modem's start runs on the device's worker beside the window's build: its IMEI
    // can be logged before the first program has ended its start.
    ASSERT_TRUE(WaitUntil([this] {
        return logLines("Service.log").join('\n').contains("imei=356938035643809") &&
               logMessages("main.log").contains("Program inited");
    })) << logLines("Service.log").join('\n').toStdString();

    // The second start says why it ends, in a box the user closes.
    QProcess second;
    QDir().mkpath(path("hook"));  // a folder of the user's own, closed to others
    QFile::setPermissions(path("hook"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    startProgram(second, path("hook/second.hook"));
    QLocalSocket hook;
    ASSERT_TRUE(WaitUntil([&] {
        hook.connectToServer(path("hook/second.hook"));
        return hook.waitForConnected(100);
    }));
    const auto ask = [&hook](const QByteArray &line) {
        hook.write(line + '\n');
        QByteArray answer;
        while (!answer.endsWith('\n') && (hook.bytesAvailable() > 0 || hook.waitForReadyRead(20000)))
            answer += hook.readAll();
        return QString::fromUtf8(answer).trimmed();
    };
    ASSERT_TRUE(WaitUntil([&] { return ask("visible MessageboxForm") == "ok 1"; }));
    EXPECT_EQ(ask("text labelMessage"),
              "ok The program is already running: its window or its icon in the system tray is where to find it.");
    QDir().mkpath(PEM_ARTIFACT_DIR);
    if (ask("shot second-instance-told.png") == "ok") {
        QFile::remove(PEM_ARTIFACT_DIR "/second-instance-told.png");
        QFile::copy(path("hook/second-instance-told.png"), PEM_ARTIFACT_DIR "/second-instance-told.png");
    }
    EXPECT_EQ(ask("click pushButtonOK"), "ok");
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1);

    ::kill(pid_t(firstPid), SIGTERM);  // the desktop's way to end it
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);

    QStringList messages = logMessages("main.log");
    // The folder's configuration is the base one: the shipped program mends in the
    // sections of its own edition, once, and says so.
    messages.removeIf([](const QString &m) { return m.startsWith("OvConfigFile: ") && m.contains(" taken from the defaults"); });
    for (QString &m : messages) {
        if (m.startsWith("The exe compile time is "))
            m = "build time";
    }
    const QString hookOn = "Test hook on: it listens on " + path("hook/second.hook");
    EXPECT_EQ(messages, QStringList({"Program begin", "build time", "Program inited",                   // first
                                     "Program begin", hookOn, "build time", "ServMain init failed",   // second
                                     "Program end"}))                                                  // first
        << messages.join('\n').toStdString();
    EXPECT_EQ(config("PublicConfig", "AppStartedFlag"), "0");
    EXPECT_TRUE(received("AT+CFUN=0"));
    // The second start left the running program's updater record alone.
    EXPECT_EQ(OvFunctionConfig("UpdateInfo.xml", false).ReadConfigItem("UpdatingInfo", "MainUIPid", ""),
              QString::number(firstPid));
}

// A run folder the user may not write is no other instance: the program names the
// lock file and the reason and ends at once, without a window to wait for.
TEST_F(PemdashProgramTest, ALockFileItCannotCreateIsToldWithItsPathAndReason)
{
    pemtest::ReadOnlyFolder readOnly(path("var/run").toStdString());
    if (!readOnly.ok())
        GTEST_SKIP() << readOnly.error();
    QProcess program;
    startProgram(program, QString(), QProcess::SeparateChannels);
    ASSERT_TRUE(program.waitForFinished(15000));
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1) << errors.toStdString();
    const QString told = QStringLiteral("The program cannot start: cannot create the lock file: ") +
                         path("var/run/fennoDaemon.pid") + QStringLiteral(": Read-only file system");
    EXPECT_TRUE(errors.split('\n').contains(told)) << errors.toStdString();
    EXPECT_TRUE(logMessages("main.log").contains(told)) << logMessages("main.log").join('\n').toStdString();
    EXPECT_FALSE(logMessages("main.log").join('\n').contains("already running"));
}

} // namespace

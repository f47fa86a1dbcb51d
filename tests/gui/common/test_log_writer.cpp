// The log's writer thread: lines keep their order across threads, move to a new
// file on a new day or folder, and reach their file promptly and at every quit.
#include "OvCoreTestSupport.h"
#include "OvFunctionConfig.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <atomic>
#include <memory>
#include <sys/stat.h>

namespace {

using ovtest::ProgramFolderTest;

int logWriterMode(const QString &file)
{
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

std::atomic<qint64> g_LogWriterTestNow{0};
qint64 LogWriterTestClock()
{
    return g_LogWriterTestNow.load();
}

// Each "t<k> n<i>" line appears once, every thread's numbers in order.
void ExpectEveryThreadInOrder(const QStringList &lines, int threads, int perThread)
{
    QList<int> next(threads, 0);
    for (const QString &line : lines) {
        const QStringList words = line.section(QStringLiteral(": "), 1).split(QLatin1Char(' '));
        ASSERT_EQ(words.size(), 2) << line.toStdString();
        const int t = words[0].mid(1).toInt();
        ASSERT_TRUE(t >= 0 && t < threads) << line.toStdString();
        EXPECT_EQ(words[1].mid(1).toInt(), next[t]) << line.toStdString();
        next[t] = words[1].mid(1).toInt() + 1;
    }
    for (int t = 0; t < threads; ++t)
        EXPECT_EQ(next[t], perThread) << "thread " << t;
}

class OvLogWriterTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        OvFunctionConfig(kOvConfigFileName).WriteConfigItem("LogConfig", "LogServerEnabled", "0");
        startLog();
    }
    void TearDown() override
    {
        OvLog::SetClock(nullptr);
        ProgramFolderTest::TearDown();
    }
    static void log(const QString &text) { OvWriteLog(Ov_LOG_NOTICE, text, QStringLiteral("Service.log")); }
    QStringList messages(const QString &fileInLog)
    {
        flushLog();
        QStringList out;
        for (const QString &line : readFile("Log/" + fileInLog).split('\n', Qt::SkipEmptyParts))
            out << line.section(QStringLiteral(": "), 1);
        return out;
    }
};

TEST_F(OvLogWriterTest, LinesKeepTheirOrderWithinAndAcrossThreads)
{
    log("first");
    std::vector<std::unique_ptr<QThread>> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back(QThread::create([t] {
            for (int i = 0; i < 200; ++i)
                log(QStringLiteral("t%1 n%2").arg(t).arg(i));
        }));
        workers.back()->start();
    }
    for (auto &worker : workers)
        worker->wait();
    log("last");

    QStringList lines = logLines("Service.log");
    ASSERT_EQ(lines.size(), 802);
    EXPECT_TRUE(lines.first().endsWith("NOTICE: first"));
    EXPECT_TRUE(lines.last().endsWith("NOTICE: last"));
    ExpectEveryThreadInOrder(lines.mid(1, 800), 4, 200);
}

TEST_F(OvLogWriterTest, NewDayAndNewFolderStartNewPrivateFiles)
{
    const QDate day(2026, 3, 12);
    OvLog::SetClock(LogWriterTestClock);
    g_LogWriterTestNow = QDateTime(day, QTime(23, 59, 59, 990)).toMSecsSinceEpoch();
    log("late");
    g_LogWriterTestNow = QDateTime(day.addDays(1), QTime(0, 0, 0, 10)).toMSecsSinceEpoch();
    log("early");
    EXPECT_EQ(messages("Service20260312.log"), QStringList{"late"});
    EXPECT_EQ(messages("Service20260313.log"), QStringList{"early"});

    // The folder moves (another program folder): the next line creates it, private.
    root.write("other/.keep", "");
    OvGlobalEnv::SetAppWorkingPath(path("other"));
    log("moved");
    EXPECT_EQ(messages("../other/Log/Service20260313.log"), QStringList{"moved"});
    EXPECT_EQ(logWriterMode(path("other/Log")), 0700);
    EXPECT_EQ(logWriterMode(path("other/Log/Service20260313.log")), 0600);
    EXPECT_EQ(messages("Service20260313.log"), QStringList{"early"});
}

// The child process: its lines must be in the file however it ends.
class OvLogQuitTest : public ProgramFolderTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(OvLogQuitTest, EveryLineIsInTheFileAfterTheProcessEnds)
{
    writeConfig("<OvConfiguration><LogConfig><config id=\"LogServerEnabled\" value=\"0\"/>"
                "</LogConfig></OvConfiguration>");
    const QString file = path("Log/" + OvLog::GetLogFileName("Service.log"));
    const auto lines = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)
                                           : QStringList();
    };
    QProcess child;
    child.start(OV_LOG_HELPER, {appDir(), GetParam()});
    ASSERT_TRUE(child.waitForStarted(10000));
    if (QString::fromLatin1(GetParam()) == "hold") {
        // Written while the process runs, with no flush asked for: a crash now loses none.
        while (!child.canReadLine() && child.state() == QProcess::Running)
            child.waitForReadyRead(10000);
        QDeadlineTimer deadline(10000);
        while (lines().size() < 1000 && !deadline.hasExpired())
            QThread::msleep(5);
        child.kill();
    }
    ASSERT_TRUE(child.waitForFinished(10000));
    const QStringList written = lines();
    ASSERT_EQ(written.size(), 1000) << GetParam();
    ExpectEveryThreadInOrder(written, 4, 250);
}

INSTANTIATE_TEST_SUITE_P(Ends, OvLogQuitTest, ::testing::Values("return", "exit", "hold"));

} // namespace

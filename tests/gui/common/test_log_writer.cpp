// The log's writer thread: lines keep their order across threads, move to a new
// file on a new day or folder, and reach their file promptly and at every quit. A line
// that comes alone from another thread than the GUI thread is written by its caller.
#include "OvCoreTestSupport.h"
#include "OvFunctionConfig.h"
#include "OvLogWriter.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <atomic>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <thread>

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

// The voluntary context switches of the log's writer thread so far: each is a wake-up.
long WriterWakeUps()
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "pem-log")
            continue;
        std::ifstream status(tasks.filePath(task + QStringLiteral("/status")).toStdString());
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                return std::stol(line.substr(line.find(':') + 1));
    }
    return -1;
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
        OvLogWriter::setQuietMs(1000);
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

// Every line counts as alone: the threads write their own lines whenever nothing is
// queued or being written, the writer takes the rest, and the order holds.
TEST_F(OvLogWriterTest, LinesWrittenByTheirCallersAndByTheWriterKeepTheirOrder)
{
    OvLogWriter::setQuietMs(0);
    std::vector<std::unique_ptr<QThread>> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back(QThread::create([t] {
            for (int i = 0; i < 300; ++i) {
                log(QStringLiteral("t%1 n%2").arg(t).arg(i));
                if (i % 7 == t)
                    std::this_thread::yield();
            }
        }));
        workers.back()->start();
    }
    for (auto &worker : workers)
        worker->wait();
    ExpectEveryThreadInOrder(logLines("Service.log"), 4, 300);
}

// At rest a line logged now and then from a side thread is in its file when the call
// returns, and the writer thread does not wake for it. The GUI thread's line still
// goes to the writer.
TEST_F(OvLogWriterTest, ALineAloneFromASideThreadIsWrittenByItsCallerWithoutWakingTheWriter)
{
    log("gui");
    flushLog();
    const QString file = path("Log/" + OvLog::GetLogFileName("Service.log"));
    const auto fileText = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    ASSERT_TRUE(fileText().contains("NOTICE: gui"));
    QThread::msleep(1100); // the writer asleep again, the log quiet
    const long wakeUps = WriterWakeUps();
    ASSERT_GE(wakeUps, 0) << "no writer thread";
    for (int n = 0; n < 3; ++n) {
        if (n > 0)
            QThread::msleep(1100);
        bool written = false;
        std::thread side([&] {
            log(QStringLiteral("alone %1").arg(n));
            written = fileText().contains(QStringLiteral("NOTICE: alone %1").arg(n));
        });
        side.join();
        EXPECT_TRUE(written) << "line " << n << " was not in its file when the call returned";
    }
    EXPECT_EQ(WriterWakeUps(), wakeUps) << "the writer woke for lines that came alone";
    // The GUI thread never writes itself: its line wakes the writer.
    QThread::msleep(1100);
    log("gui again");
    flushLog();
    // Counted when the writer sleeps again, just after the line is written.
    QDeadlineTimer deadline(5000);
    while (WriterWakeUps() == wakeUps && !deadline.hasExpired())
        QThread::msleep(5);
    EXPECT_GT(WriterWakeUps(), wakeUps);
    EXPECT_TRUE(fileText().endsWith("NOTICE: gui again\n"));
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

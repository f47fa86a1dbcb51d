// The log in a temporary program folder: files, lines, threshold, clean-up, the
// log-server copy, and the calling recorder that writes through it.
#include "OvCallingRecorder.h"
#include "OvCoreTestSupport.h"
#include "OvFunctionConfig.h"
#include "OvLocalClient.h"
#include "OvTraceHere.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QThread>
#include <memory>
#include <sys/stat.h>

namespace {

using ovtest::ProgramFolderTest;

// Only the nine permission bits are kept, so the result compares directly with values such as
// 0600. If stat fails the result is -1, which equals no expected mode.
int mode(const QString &file)
{
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// The groups are 1 the time with milliseconds, 2 the thread number, 3 the level and 4 the text.
// The tests below use these numbers, so a new group has to go at the end.
const QRegularExpression kLine(R"(^(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d:\d{3}) \[(\d+)\]([A-Z]+): (.*)$)");

// Base of the log tests. The helpers write settings and lines through the same configuration file
// and logger instance that the program code uses, and the tests then read the resulting files
// back.
class OvLogTest : public ProgramFolderTest {
protected:
    static void config(const QString &section, const QString &key, const QString &value)
    {
        OvFunctionConfig(kOvConfigFileName).WriteConfigItem(section, key, value);
    }
    static void useLevel(const QString &level)
    {
        // The level is written before startLog, because the tests expect a changed setting to
        // apply from the next start of the log.
        config("LogConfig", "DefaultLogLevel", level);
        startLog();
    }
    static void log(Ov_LOG_LEVEL level, const QString &text, const QString &file = "Service.log")
    {
        OvLog::GetInstance()->WriteLog(level, text, file);
    }
};

TEST_F(OvLogTest, LineFormatInDatedFilePerPurpose)
{
    useLevel("0");
    log(Ov_LOG_NOTICE, "hello");
    log(Ov_LOG_ERROR, "form line", "Form.log");

    const QStringList service = logLines("Service.log");
    ASSERT_EQ(service.size(), 1);
    const auto m = kLine.match(service.first());
    ASSERT_TRUE(m.hasMatch()) << service.first().toStdString();
    // The thread number in the line is the native thread id printed as an unsigned number, so it
    // is converted the same way here.
    EXPECT_EQ(m.captured(2).toULongLong(), quint64(reinterpret_cast<quintptr>(QThread::currentThreadId())));
    EXPECT_EQ(m.captured(3), "NOTICE");
    EXPECT_EQ(m.captured(4), "hello");
    const QStringList form = logLines("Form.log");
    ASSERT_EQ(form.size(), 1);
    EXPECT_TRUE(form.first().endsWith("]ERROR: form line"));

    EXPECT_EQ(mode(path("Log")), 0700);
    EXPECT_EQ(mode(path("Log/" + OvLog::GetLogFileName("Service.log"))), 0600);
}

TEST_F(OvLogTest, ThresholdFromConfiguration)
{
    // A message at the threshold itself is written: "2" lets WARNING through and stops NOTICE,
    // while "3" stops WARNING. A level that is no number, "abc", lets even DEBUG through, just as
    // "0" does.
    const struct { const char *level; Ov_LOG_LEVEL msg; bool written; } cases[] = {
        {"2", Ov_LOG_NOTICE, false}, {"2", Ov_LOG_WARNING, true}, {"2", Ov_LOG_ERROR, true},
        {"0", Ov_LOG_DEBUG, true},   {"abc", Ov_LOG_DEBUG, true}, {"3", Ov_LOG_WARNING, false},
    };
    for (const auto &c : cases) {
        useLevel(c.level);
        // Removes what earlier cases and the start of the log may have left, so that the count
        // below is exactly 1 or 0.
        QFile::remove(path("Log/" + OvLog::GetLogFileName("Service.log")));
        log(c.msg, "message");
        EXPECT_EQ(logLines("Service.log").size(), c.written ? 1 : 0) << c.level << " " << c.msg;
    }
    QFile::remove(path("Log/" + OvLog::GetLogFileName("Service.log")));
    // An empty message leaves no line in the file, even as an error. The log server does get such
    // a message, as BelowThresholdReachesServerOnly shows.
    log(Ov_LOG_ERROR, "");
    EXPECT_TRUE(logLines("Service.log").isEmpty());
}

TEST_F(OvLogTest, NotImplementedRecordExceptionLogAndMaskedSecrets)
{
    useLevel("0");
    OvLog::GetInstance()->WriteNotImplementLog("a", "12", "7");
    const QStringList lines = logLines("NotImplement.log");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().endsWith("]ERROR: found not implement exception, file=a  line=12  para=7"));

    // The whole argument of the command is replaced, quotes included, so not even the length of
    // the PIN stays in the file.
    log(Ov_LOG_NOTICE, "send AT+CPIN=\"4321\"");
    EXPECT_TRUE(logLines("Service.log").first().endsWith("NOTICE: send AT+CPIN=***"));

    // This log has a fixed name without a date, so it is read directly and not through logLines.
    // Its text is masked too.
    OvLog::WriteExceptionLog("boom pin=9999");
    const QString exception = readFile("Log/exception.log");
    EXPECT_TRUE(exception.endsWith("]catched exception: boom pin=***\n")) << exception.toStdString();
}

TEST_F(OvLogTest, StartRemovesLogFilesUnwrittenForMoreThanSixDays)
{
    const QDate today = QDate::currentDate();
    // The limit lies between 6 days, kept, and 7 days, removed. A 30-day-old file stays if it has
    // another suffix or lies in a subfolder: only .log files directly in Log are cleaned up.
    const struct { const char *name; int age; bool kept; } files[] = {
        {"Log/Service20260101.log", 7, false}, {"Log/main.log", 30, false}, {"Log/recent.log", 6, true},
        {"Log/today.log", 0, true},            {"Log/notes.txt", 30, true}, {"Log/sub/old.log", 30, true},
    };
    for (const auto &f : files) {
        root.write(f.name, "x\n");
        QFile file(path(f.name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The age is set through the modification time, at noon. Depending on the time of the run,
        // the 6-day file is then between 5.5 and 6.5 times 24 hours old and must be kept either
        // way, so the rule has to count calendar days.
        ASSERT_TRUE(file.setFileTime(QDateTime(today.addDays(-f.age), QTime(12, 0)),
                                     QFileDevice::FileModificationTime));
    }
    startLog();
    for (const auto &f : files)
        EXPECT_EQ(root.exists(f.name), f.kept) << f.name;
}

// A log server in a private folder, as the outside log server would run it.
class OvLogServerTest : public OvLogTest {
protected:
    void SetUp() override
    {
        OvLogTest::SetUp();
        // The folder has to be closed to others, or the logger would send it nothing; see the test
        // that opens it to others.
        ASSERT_TRUE(QDir().mkdir(path("sock"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner));
        // Only the folder is configured. The socket's name in it comes from
        // OvLocalClient::ServerName, so server and client meet without a second setting.
        ASSERT_TRUE(server.listen(path("sock/") + OvLocalClient::ServerName)) << server.errorString().toStdString();
        config("LogConfig", "LogServerDir", path("sock"));
    }
    void TearDown() override
    {
        // The socket goes first, then the copy is switched off and the log restarted, all before
        // the base class's TearDown, so that the shared logger does not carry this test's server
        // over into the next one.
        peer.reset();
        config("LogConfig", "LogServerEnabled", "0");
        startLog();  // drops the logger's connection
        OvLogTest::TearDown();
    }
    static void enableServer(const QString &level = "0")
    {
        // The switch is written before useLevel, which restarts the log, so that one restart takes
        // up both settings.
        config("LogConfig", "LogServerEnabled", "1");
        useLevel(level);
    }

    // Reads `count` frames; keeps their bytes in `raw` and returns their texts.
    QStringList frames(int count)
    {
        QStringList texts;
        QDeadlineTimer deadline(10000);
        while (texts.size() < count && !deadline.hasExpired()) {
            // The logger's client lives in this same process. Lines queued by other threads reach
            // its socket only when this thread handles its events, so merely waiting on the server
            // side could wait for nothing.
            QCoreApplication::processEvents();
            if (!peer) {
                // Waits are short, 20 ms, so that the loop keeps returning to processEvents above.
                if (server.waitForNewConnection(20))
                    peer.reset(server.nextPendingConnection());
                continue;
            }
            buffer += peer->readAll();
            // A read may end in the middle of a frame or bring several. An incomplete frame stays
            // in `buffer` for the next round or the next call, and a read with more frames than
            // asked for returns them all.
            while (buffer.size() >= 2) {
                // The length is big-endian and does not count its own two bytes: 0x00 0x08 means 8
                // more bytes. The casts matter because a plain char may be negative and would
                // spoil the sum.
                const int rest = (quint8(buffer[0]) << 8) | quint8(buffer[1]);
                if (buffer.size() < 2 + rest)
                    break;
                raw.append(buffer.left(2 + rest));
                QDataStream in(buffer.mid(2, rest));
                in.setVersion(12);
                QString text;
                in >> text;
                texts << text;
                buffer.remove(0, 2 + rest);
            }
            if (texts.size() < count)
                peer->waitForReadyRead(20);
        }
        // After 10 seconds the list may be shorter than `count`, so callers assert its size before
        // they index it.
        return texts;
    }

    QLocalServer server;
    // Qt makes the server the parent of this socket. Declared after `server`, it is destroyed
    // first and leaves the server's child list; in the opposite order it would be deleted twice.
    std::unique_ptr<QLocalSocket> peer;
    QByteArray buffer;
    QList<QByteArray> raw;
};

TEST_F(OvLogServerTest, FrameCarriesTheLineByteForByte)
{
    enableServer();
    log(Ov_LOG_WARNING, "hello server");
    ASSERT_EQ(frames(1).size(), 1);

    const auto m = kLine.match(logLines("Service.log").first());
    ASSERT_TRUE(m.hasMatch());
    // The expected text is built from the line in the file, which also shows that both copies
    // carry the same time and thread number.
    const QString expected = m.captured(1) + "@[" + m.captured(2) + "]@WARNING:@hello server@Service.log";
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out.setVersion(12);
    // A QString is streamed as a 4-byte count followed by 2 bytes for each UTF-16 unit, which
    // gives the length 4 + 2n.
    out << qint16(4 + 2 * expected.size()) << expected;
    EXPECT_EQ(raw.first(), frame);
}

TEST_F(OvLogServerTest, BelowThresholdReachesServerOnly)
{
    // With threshold "2" a NOTICE stays out of the file, yet the server gets it, and the empty
    // message as well.
    enableServer("2");
    log(Ov_LOG_NOTICE, "quiet");
    log(Ov_LOG_NOTICE, "");
    const QStringList got = frames(2);
    ASSERT_EQ(got.size(), 2);
    EXPECT_TRUE(got[0].endsWith("@NOTICE:@quiet@Service.log")) << got[0].toStdString();
    EXPECT_TRUE(got[1].endsWith("@NOTICE:@@Service.log"));
    EXPECT_TRUE(logLines("Service.log").isEmpty());
}

TEST_F(OvLogServerTest, OnByDefaultOffWhenSwitchedOffAndOnlyInPrivateFolder)
{
    config("LogConfig", "LogServerEnabled", "0");
    useLevel("0");
    log(Ov_LOG_NOTICE, "switched off");
    // Read and execute rights for others are enough to make the folder no longer private.
    QFile::setPermissions(path("sock"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadOther | QFileDevice::ExeOther);
    // Replaces the whole configuration, so the "0" written above for LogServerEnabled is gone and
    // the default applies.
    writeConfig(QStringLiteral("<OvConfiguration><LogConfig><config id=\"LogServerDir\" value=\"%1\"/>"
                               "</LogConfig></OvConfiguration>").arg(path("sock")));
    startLog();  // no LogServerEnabled item: the copy is on
    log(Ov_LOG_NOTICE, "folder open to others");
    OvLog::GetInstance()->Flush();  // the copy is offered while the folder is open
    QFile::setPermissions(path("sock"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    log(Ov_LOG_NOTICE, "private again");
    // Frames arrive in the order they were sent. If either earlier line had gone out, it would
    // come first, so one frame with the last text rules out both.
    const QStringList got = frames(1);
    ASSERT_EQ(got.size(), 1);
    EXPECT_TRUE(got[0].contains("@private again@")) << got[0].toStdString();
}

TEST_F(OvLogServerTest, LongMessageSplitAndSecretsMasked)
{
    enableServer();
    const QString longText = QString(20000, QLatin1Char('y'));
    log(Ov_LOG_NOTICE, longText + " pin=1234");
    // The text is longer than one frame's 16381 units and shorter than two, so exactly two frames
    // are due.
    const QStringList got = frames(2);
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].size(), 16381);
    // The cut may fall anywhere in the message, so the parts are joined before searching;
    // otherwise a text lying across the cut would be missed.
    const QString joined = got.join(QString());
    EXPECT_TRUE(joined.contains(longText + " pin=***@Service.log"));
    EXPECT_FALSE(joined.contains("1234"));
}

// Regression: a server that stopped reading made the client's socket buffer grow
// without bound.
TEST_F(OvLogServerTest, ServerThatDoesNotReadCannotGrowTheClientsBuffer)
{
    OvLocalClient client;
    client.setServerDirectory(path("sock"));
    client.createNewConnectToServerWhenNeeded();
    ASSERT_TRUE(client.hasConnectedToServer());
    ASSERT_TRUE(server.waitForNewConnection(5000));
    peer.reset(server.nextPendingConnection());  // accepted, never read
    // Without this limit Qt would move all incoming bytes into the peer's own memory whenever
    // events are handled, and the client would never be held up.
    peer->setReadBufferSize(1);
    QString message(8000, QLatin1Char('z'));
    for (int i = 0; i < 400; ++i) {  // about 6 MB of frames
        client.sendMessgetToServer(message);
        QCoreApplication::processEvents();
    }
    // Shows that data really piled up; without it the upper limit below would also hold for a
    // server that keeps up.
    EXPECT_GT(client.unsentBytes(), 0);
    EXPECT_LE(client.unsentBytes(), OvLocalClient::kMaxUnsentBytes);
}

TEST_F(OvLogServerTest, OtherThreadsQueueToTheSocketInOrder)
{
    enableServer();
    std::unique_ptr<QThread> worker(QThread::create([] {
        for (int i = 0; i < 3; ++i)
            OvLog::GetInstance()->WriteLog(Ov_LOG_NOTICE, "w" + QString::number(i), "Service.log");
    }));
    worker->start();
    // The worker has queued all its lines before "main" is logged, so "main" must come fourth.
    // They go out when frames() handles events.
    worker->wait();
    log(Ov_LOG_NOTICE, "main");
    const QStringList got = frames(4);
    ASSERT_EQ(got.size(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(got[i].contains("@w" + QString::number(i) + "@")) << got[i].toStdString();
    EXPECT_TRUE(got[3].contains("@main@"));
}

// Lines of other threads while no server listens wake nobody: they are dropped on the
// writer's side, where the owning thread would drop them. A server that comes gets the
// next line.
TEST_F(OvLogServerTest, NoServerListeningOtherThreadsDoNotWakeTheSocketsThread)
{
    server.close();
    OvLocalClient client;
    client.setServerDirectory(path("sock"));
    // Qt delivers a queued call to an object of another thread as a MetaCall event. Counting these
    // events on the client therefore counts how often its thread was woken.
    struct QueuedCalls : QObject {
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            count += event->type() == QEvent::MetaCall;
            // False lets the event go on to the client; true would swallow the call and the line
            // with it.
            return false;
        }
    } queued;
    client.installEventFilter(&queued);
    // Delivers from a thread that has ended when the call returns, then handles this thread's
    // events, so the count is final for the checks that follow.
    const auto fromAnotherThread = [&client](const QString &text) {
        std::unique_ptr<QThread> other(QThread::create([&client, text] { client.deliver(text); }));
        other->start();
        other->wait();
        QCoreApplication::processEvents();
    };
    fromAnotherThread("nobody listens");
    EXPECT_EQ(queued.count, 0);
    EXPECT_FALSE(client.hasConnectedToServer());

    ASSERT_TRUE(server.listen(path("sock/") + OvLocalClient::ServerName));
    fromAnotherThread("a server came");
    EXPECT_EQ(queued.count, 1);
    const QStringList got = frames(1);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0], "a server came");
}

class OvCallingRecorderTest : public OvLogTest {
protected:
    // Drops the time and thread number, which change from run to run, and keeps "LEVEL text" for
    // exact comparison.
    QStringList messages() const
    {
        QStringList out;
        for (const QString &line : logLines("CallingRecorder.log")) {
            const auto m = kLine.match(line);
            out << m.captured(3) + " " + m.captured(4);
        }
        return out;
    }
};

TEST_F(OvCallingRecorderTest, SwitchOnTracesNestedCalls)
{
    config("FeatureSwitch", "Feature_OpenCallRecordLog", "1");
    useLevel("0");
    {
        // Both recorders end with the inner block, in reverse order of construction, so G's
        // destructor line precedes F's. The block has to close before messages() is called, or
        // those two lines would be absent.
        OvCallingRecorder outer("F", 57);
        OvCallingRecorder inner("G", 9);
    }
    const QStringList got = messages();
    ASSERT_EQ(got.size(), 4);
    EXPECT_EQ(got[0], "DEBUG F 57 constructor");
    EXPECT_EQ(got[1], "DEBUG G 9 constructor");
    EXPECT_TRUE(QRegularExpression("^DEBUG G 9 destructor span=\\d+$").match(got[2]).hasMatch()) << got[2].toStdString();
    EXPECT_TRUE(QRegularExpression("^DEBUG F 57 destructor span=\\d+$").match(got[3]).hasMatch()) << got[3].toStdString();
}

TEST_F(OvCallingRecorderTest, SwitchOffOrThresholdAboveDebugWritesNothing)
{
    // Here a value that is no number counts as off, unlike the log level, where "abc" lets
    // everything through. In the last case the switch is on, but threshold "1" stops the DEBUG
    // lines.
    const struct { const char *sw, *level; } cases[] = {{"0", "0"}, {"abc", "0"}, {"1", "1"}};
    for (const auto &c : cases) {
        config("FeatureSwitch", "Feature_OpenCallRecordLog", c.sw);
        useLevel(c.level);
        { OvCallingRecorder recorder("F", 1); }
        EXPECT_TRUE(messages().isEmpty()) << c.sw << " " << c.level;
    }
}

TEST_F(OvCallingRecorderTest, AccessLogIgnoresTheSwitch)
{
    useLevel("0");
    // The flag chooses the wording: false gives "after call", true gives "before call". No switch
    // is set in this test, and both lines are still written.
    OvCallingRecorder::WriteAccessLog("OvServiceMain::DoCallback default", false);
    OvCallingRecorder::WriteAccessLog("x", true);
    EXPECT_EQ(messages(), QStringList({"DEBUG after call OvServiceMain::DoCallback default", "DEBUG before call x"}));
}

// A trace inside a member names the member as Class::function, whatever it returns or takes.
struct TracedService {
    // The macro's text is appended to the name without a separator, so the two leading spaces
    // appear in the log line.
    void DoCallback(int, const std::wstring &) { OV_TRACE_HERE(QStringLiteral("  default")); }
};

TEST_F(OvCallingRecorderTest, TraceHereNamesTheCallingFunction)
{
    // The name is what remains without return type, parameters and trailing const. The pair case
    // has a space inside the return type, so cutting at the first space would give a wrong name. A
    // signature without parentheses is returned whole.
    const struct { const char *signature, *name; } cases[] = {
        {"virtual void OvServiceNetCard::DoCallback(KIV_RAX_CALLBACK, std::wstring)", "OvServiceNetCard::DoCallback"},
        {"std::pair<int, int> A::B::f() const", "A::B::f"},
        {"int main()", "main"},
        {"f", "f"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OvTracedFunctionName(c.signature), c.name) << c.signature;
    useLevel("0");
    TracedService().DoCallback(0, L"");
    // TracedService lies in the unnamed namespace, which appears in the name as {anonymous}.
    EXPECT_EQ(messages(), QStringList({"DEBUG after call {anonymous}::TracedService::DoCallback  default"}));
}

} // namespace

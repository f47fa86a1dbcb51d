#pragma once
// The SMS service running in this process against the simulated modem and the SDK
// libraries of this build, with PDUs built and read by an independent coder
// (python3-gammu) and the rows read back from the program's database.
#include "OvContactRecord.h"
#include "OvContactsDbAccessor.h"
#include "OvGlobalEnv.h"
#include "OvServiceSms.h"
#include "ServiceSimFixture.h"
#include "modemsim/SmsState.h"
#include "modemsim/State.h"

#include <QByteArray>

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ovtest {

class SmsServiceTest : public RunningProgramTest {
protected:
    void SetUp() override
    {
        if (runPython({QStringLiteral("-c"), QStringLiteral("import gammu")}).exitCode != 0)
            GTEST_SKIP() << "python3-gammu is not installed";
        RunningProgramTest::SetUp();
    }

    static OvServiceSms *sms()
    {
        return static_cast<OvServiceSms *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceSms));
    }
    static OvServiceSmsBeanForUiRead *bean()
    {
        return static_cast<OvServiceSmsBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceSms));
    }
    // Returns once the store thread has written what it was handed (drafts saved,
    // rows deleted or moved) and the service has shown the outcome.
    static void untilStored()
    {
        for (int round = 0; round < 3; ++round) { // an outcome may hand it more
            sms()->storeWork().waitForDone();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    // Quits the program and drops the SMS service, so that the next start() makes it
    // anew as a new process would: nothing the last one held in memory is left.
    void quitAndDropTheService()
    {
        mainService()->processDoQuitProcess();
        delete OvServiceManager::GetInstance()->replaceServiceForTests(ServiceSms, nullptr);
    }
    // Starts the program and waits until the SIM's messages are in the store.
    void startSms()
    {
        start();
        ASSERT_TRUE(WaitUntil([] { return bean()->m_SimSmsLoaded; }));
    }

    struct PythonRun {
        int exitCode = -1;  // -1: it did not run or did not end normally
        QByteArray out;
    };
    // Runs python with these arguments, its errors on the test's own. A plain fork, not
    // QProcess: QProcess's child shares this process's memory until it runs the
    // program, and the libc calls it makes meanwhile go through the thread
    // sanitizer's hooks, which rewrite the parent thread's own record (the sanitizer
    // then took the log writer's locked queue for a race).
    static PythonRun runPython(const QStringList &args)
    {
        std::vector<QByteArray> texts{QByteArrayLiteral("/usr/bin/python3")};
        for (const QString &arg : args)
            texts.push_back(arg.toLocal8Bit());
        std::vector<char *> argv;
        for (QByteArray &text : texts)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0)
            return {};
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        PythonRun run;
        char buffer[4096];
        for (ssize_t got; child > 0 && (got = ::read(out[0], buffer, sizeof buffer)) != 0;) {
            if (got > 0)
                run.out.append(buffer, got);
            else if (errno != EINTR)
                break;
        }
        ::close(out[0]);
        int status = 0;
        if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
            run.exitCode = WEXITSTATUS(status);
        return run;
    }
    // The coder's output lines for these arguments.
    static QStringList coder(const QStringList &args)
    {
        const PythonRun python = runPython(QStringList{QStringLiteral(PEM_SMS_PDU_SCRIPT)} + args);
        EXPECT_EQ(python.exitCode, 0) << "the coder's errors are above";
        return QString::fromUtf8(python.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // SMS-DELIVER PDUs of the text from the number (class -1 none, 0 flash).
    static QStringList deliverPdus(const QString &number, const QString &text, int messageClass = -1)
    {
        return coder({QStringLiteral("deliver"), number, QString::fromLatin1(text.toUtf8().toHex()), QString::number(messageClass)});
    }
    struct Submit {
        QString number, text;
        int reference = 0, part = 0, parts = 0;
        bool reportRequested = false;
        int validity = -1;
    };
    // The PDUs the modem sent, read by the coder.
    std::vector<Submit> sentSubmits()
    {
        std::vector<std::string> sent;
        sim->withState([&](modemsim::ModemState &s) { sent = s.sms.sent; });
        QStringList args{QStringLiteral("decode")};
        for (const std::string &pdu : sent)
            args << QString::fromStdString(pdu);
        std::vector<Submit> out;
        if (sent.empty())
            return out;
        for (const QString &line : coder(args)) {
            const QStringList f = line.split(QLatin1Char('\t'));
            out.push_back({f.value(0), QString::fromUtf8(QByteArray::fromHex(f.value(1).toLatin1())), f.value(2).toInt(),
                           f.value(3).toInt(), f.value(4).toInt(), f.value(5) == QLatin1String("1"), f.value(6).toInt()});
        }
        return out;
    }

    // The modem receives the PDU and announces it as it is configured to.
    void arrive(const QString &pdu)
    {
        std::vector<std::string> notice;
        sim->withState([&](modemsim::ModemState &s) { notice = s.sms.receive(pdu.toStdString()); });
        ASSERT_FALSE(notice.empty());
        std::string lines;
        for (const auto &line : notice)
            lines += (lines.empty() ? "" : "\r\n") + line;
        sim->injectUnsolicited(lines);
    }

    static void addContact(const QString &name, const QString &number, int location = 1)
    {
        OvContactRecord contact;
        contact.setContactName(name);
        contact.setPhoneNumber(number);
        contact.setLocation(location);
        OvContactsDbAccessor(OvGlobalEnv::DefaultDBPath).InsertItem(contact);
    }

    // Every stored row, in ID order.
    static QList<OvSmsRecord> rows()
    {
        OvSmsDbAccessor accessor(OvGlobalEnv::DefaultDBPath);
        QMap<int, OvDbItemBase *> items = accessor.LoadAllItem();
        QList<OvSmsRecord> out;
        for (OvDbItemBase *item : items)
            if (auto *row = dynamic_cast<OvSmsRecord *>(item))
                out << *row;
        qDeleteAll(items);
        return out;
    }
    static QList<OvSmsRecord> rowsOf(const QString &number)
    {
        QList<OvSmsRecord> out;
        for (const OvSmsRecord &row : rows())
            if (row.getSmsNumber() == number)
                out << row;
        return out;
    }
    std::size_t storeSize(const char *name)
    {
        std::size_t n = 0;
        sim->withState([&](modemsim::ModemState &s) { n = s.sms.store(name)->messages.size(); });
        return n;
    }
};

} // namespace ovtest

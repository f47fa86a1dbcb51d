// The USSD service with the real main service, adapter and SDK libraries against the
// simulated network: dialogues of several steps in GSM and UCS-2, the reply state,
// cancel, a request the modem refuses (told at once, not after the answer time-out),
// the shortcuts with their default commands and duplicate names, a start while another
// program holds the database.
#include "OvServiceUssd.h"
#include "OvUssdListModel.h"
#include "ServiceSimFixture.h"

#include "HeldDatabase.h"
#include "OvStallWatch.h"
#include "ReadOnlyFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

namespace {

using ovtest::WaitUntil;

// Drives the service through its process calls and reads the outcome from its read bean, the
// simulator's journal, the configuration and the database. A send or cancel only starts the work:
// its result comes later through bean signals or fields, so tests wait for it with WaitUntil.
// Default commands follow another path: a test puts them in the configuration before the start,
// the service stores them as background work, and the NeedReadDefaultUSSD flag goes from 1 to 0
// once they are stored.
class UssdServiceTest : public ovtest::RunningProgramTest {
protected:
    static OvServiceUssd *ussd()
    {
        return static_cast<OvServiceUssd *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceUssd));
    }
    static OvServiceUssdBeanForUiRead *bean()
    {
        return static_cast<OvServiceUssdBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceUssd));
    }
    void startModem()
    {
        start();
        ASSERT_TRUE(WaitUntil([] { return started(); }));
    }
    // Sends and waits for the network's answer; false when none came.
    bool ask(const QString &text)
    {
        // The spy exists before the request goes out, so a quick answer is counted too. When the
        // send itself returns false, the wait is skipped.
        QSignalSpy answered(bean(), &OvServiceUssdBeanForUiRead::signalUssdResponceArrived);
        return ussd()->processSendUssdRequest(text) && WaitUntil([&] { return answered.count() > 0; }, 20000);
    }
    // Appends default command rows to the configuration before the program starts.
    void addDefaults(const QStringList &rows)
    {
        QFile file(path(QStringLiteral("Config/OvConfig.xml")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString xml = QString::fromUtf8(file.readAll());
        file.close();
        xml.replace(QStringLiteral("</OvConfiguration>"), rows.join(QString()) + QStringLiteral("</OvConfiguration>"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(xml.toUtf8());
    }
    static QString defaultRow(const QString &name, const QString &head, const QString &body, const QString &tail,
                              int group)
    {
        // The first call fills the four strings in one pass and leaves %5 as the lowest marker,
        // which the second call gives to the number.
        return QStringLiteral("<DefaultUSSDConfig><CodeName>%1</CodeName><CodeHead>%2</CodeHead><CodeBody>%3</CodeBody>"
                              "<CodeTail>%4</CodeTail><CodeInfo>preset</CodeInfo><GroupId>%5</GroupId>"
                              "</DefaultUSSDConfig>")
            .arg(name, head, body, tail)
            .arg(group);
    }
    static QStringList names()
    {
        QStringList out;
        for (int row = 0; row < bean()->m_UssdListModel->rowCount(); ++row)
            out << bean()->m_UssdListModel->data(bean()->m_UssdListModel->index(row)).toString();
        return out;
    }
};

TEST_F(UssdServiceTest, DialoguesInGsmAndUcs2KeepTheReplyStateOnlyWhileTheNetworkWaits)
{
    startModem();
    struct Step {
        QString sent;
        int code;
        int status;
        QString text;
    };
    // Order matters within a dialogue: the text 2 sent twice gets a submenu the first time and the
    // booking the second. Status 5 goes with a network that waits for a reply, and 2 with a
    // dialogue that is over.
    const std::vector<std::vector<Step>> dialogues = {
        {{"*123#", 1, 5, "1 Balance\n2 Bundles"}, {"2", 1, 5, "1 Day\n2 Week"}, {"2", 0, 2, "Week bundle booked"}},
        {{"*135#", 1, 5, QString::fromUtf16(u"1 \u0411\u0430\u043b\u0430\u043d\u0441")},
         {"1", 1, 5, QString::fromUtf16(u"\u041a\u043e\u0434?")},
         {"42", 0, 2, QString::fromUtf16(u"\u0413\u043e\u0442\u043e\u0432\u043e")}},
        {{"*555#", 4, 2, ""}},
    };
    for (const auto &dialogue : dialogues) {
        for (const Step &step : dialogue) {
            ASSERT_TRUE(ask(step.sent)) << step.sent.toStdString();
            EXPECT_EQ(bean()->m_ResponseStatus, step.code) << step.sent.toStdString();
            EXPECT_EQ(bean()->m_UssdStatus, step.status) << step.sent.toStdString();
            EXPECT_EQ(bean()->isWaitingForReply(), step.status == 5);
            EXPECT_EQ(bean()->m_ResponseText, step.text) << step.sent.toStdString();
        }
    }
    EXPECT_TRUE(received("AT+CUSD=1,*123#,15"));
    EXPECT_TRUE(received("AT+CUSD=1,42,15"));
}

TEST_F(UssdServiceTest, CancelEndsTheReplyStateAtOnceAndReachesTheModem)
{
    startModem();
    ASSERT_TRUE(ask("*123#"));
    ASSERT_TRUE(bean()->isWaitingForReply());
    ASSERT_TRUE(ussd()->processCancelUssdRequest());
    // Checked without a wait in between: the reply state must end in the call itself, while the
    // modem gets the command later.
    EXPECT_FALSE(bean()->isWaitingForReply()) << "a reply composed now is a new request";
    ASSERT_TRUE(WaitUntil([&] { return received("AT+CUSD=2,,0"); }));
    ASSERT_TRUE(WaitUntil([] { return !ussd()->hasPendingRequests(); }));
    EXPECT_EQ(bean()->m_UssdStatus, 2);
}

// Regression: a refused request showed "waiting" until the 20 s answer time-out.
TEST_F(UssdServiceTest, ARequestTheModemRefusesIsToldAtOnce)
{
    startModem();
    // Staged after the start, so that no command of the start can use up the single failure.
    sim->failNext("+CUSD=", 1);
    QSignalSpy notSent(bean(), &OvServiceUssdBeanForUiRead::signalUssdRequestNotSent);
    QSignalSpy answered(bean(), &OvServiceUssdBeanForUiRead::signalUssdResponceArrived);
    // True means only that the request was accepted for sending; the refusal arrives as
    // signalUssdRequestNotSent.
    ASSERT_TRUE(ussd()->processSendUssdRequest("*123#"));
    // The limit of 10 s is half the answer time-out, so a notice that came only with the time-out
    // would fail here.
    ASSERT_TRUE(WaitUntil([&] { return notSent.count() == 1; }, 10000));
    EXPECT_EQ(answered.count(), 0);
    EXPECT_NE(bean()->m_LastSendResult, 0);
    EXPECT_EQ(bean()->m_UssdStatus, 2) << "the adapter's status before the request";
    // Texts that may not reach a command line are refused the same way.
    ASSERT_TRUE(ussd()->processSendUssdRequest("*100#\r\nAT+CFUN=0"));
    ASSERT_TRUE(WaitUntil([&] { return notSent.count() == 2; }, 10000));
    EXPECT_FALSE(received("AT+CFUN=0"));
    // Shows that the staged failure is spent and that neither refusal left the service blocked.
    EXPECT_TRUE(ask("*100#")) << "the next request goes out";
}

TEST_F(UssdServiceTest, WithoutADeviceNothingIsSentAndTheWarningIsLogged)
{
    startModem();
    // Leaves a dialogue open, so that unplugging has a reply state to end.
    ASSERT_TRUE(ask("*123#"));
    sim->unplug();
    ASSERT_TRUE(WaitUntil([] { return deviceStatusIs(OvServiceMainBeanForUiRead::DeviceRemoved); }));
    EXPECT_TRUE(WaitUntil([] { return !bean()->isWaitingForReply(); }, 5000)) << "the dialogue went with the modem";
    // Without a device the call itself returns false, unlike a refusal by the modem, which is told
    // by signal after a true.
    EXPECT_FALSE(ussd()->processSendUssdRequest("*123#"));
    EXPECT_FALSE(ussd()->processCancelUssdRequest());
    EXPECT_TRUE(serviceMessages().contains("OvServiceUssd::sendUssdRequest  no device"));
    EXPECT_TRUE(serviceMessages().contains("OvServiceUssd::cancelUssdRequest  no device"));
}

TEST_F(UssdServiceTest, DefaultCommandsAreStoredOnceAndNamesStayUnique)
{
    setConfig("PublicConfig", "NeedReadDefaultUSSD", "1");
    // The two Balance rows differ in their code; the first one, *123*, is kept. Top up is in group
    // 1 and therefore missing from the list of group 0.
    addDefaults({defaultRow("Balance", "*123*", "", "#", 0), defaultRow("Balance", "*124*", "", "#", 0),
                 defaultRow("Top up", "*125*", "", "#", 1)});
    startModem();
    ussd()->storeWork().waitForDone();
    EXPECT_TRUE(WaitUntil([this] { return config("PublicConfig", "NeedReadDefaultUSSD") == "0"; }));
    ASSERT_TRUE(ussd()->processLoadRecordsByGroupId(0));
    EXPECT_EQ(names(), QStringList{"Balance"});
    // The argument is a row of the list loaded last, not a table id: Mine is stored third, after
    // Balance and Top up, yet is row 1 further down. The list must be loaded again after a change
    // before rows are used.
    ASSERT_TRUE(ussd()->processGetUssdRecord(0));
    EXPECT_EQ(bean()->m_CurrentRecord.getCodeHead(), "*123*");
    // Presets are stored with editing and deleting off, while the records built below pass true
    // for both.
    EXPECT_FALSE(bean()->m_CurrentRecord.getEditStatus());
    EXPECT_FALSE(bean()->m_CurrentRecord.getDeleteStatus());

    OvUssdRecord mine(QStringLiteral("Mine"), QString(), QStringLiteral("*100#"), QString(), QString(), true, true, 0);
    ASSERT_TRUE(ussd()->processAddUssdRecord(mine));
    OvUssdRecord clash(QStringLiteral("Top up"), QString(), QStringLiteral("*1#"), QString(), QString(), true, true, 0);
    EXPECT_FALSE(ussd()->processAddUssdRecord(clash)) << "a name of another group counts too";
    EXPECT_TRUE(bean()->m_IsRecordNameExist);
    ASSERT_TRUE(ussd()->processLoadRecordsByGroupId(0));
    ASSERT_EQ(names(), (QStringList{"Balance", "Mine"}));

    OvUssdRecord renamed = mine;
    // The name check leaves out the record being updated, and a passing check clears the flag the
    // clash had set.
    EXPECT_TRUE(ussd()->processUpdateUssdRecord(1, renamed)) << "its own name";
    EXPECT_FALSE(bean()->m_IsRecordNameExist);
    renamed.setCodeName(QStringLiteral("Balance"));
    EXPECT_FALSE(ussd()->processUpdateUssdRecord(1, renamed));
    EXPECT_TRUE(bean()->m_IsRecordNameExist);
    {
        // Regression: a delete the database refused was reported as done.
        pemtest::ReadOnlyFolder readOnly(QFileInfo(QStringLiteral("OvDb")).absolutePath().toStdString());
        // Where the folder cannot be made read-only, the delete would succeed and take away the
        // row that the later delete needs.
        if (readOnly.ok()) {
            // Drops this thread's named connection, whose name ends in the thread id in
            // hexadecimal, so that the next access opens the database under the folder's present
            // permissions.
            QSqlDatabase::removeDatabase(QStringLiteral("TagOvDb#") +
                                         QString::number(quintptr(QThread::currentThreadId()), 16));
            EXPECT_FALSE(ussd()->processDeleteUssdRecord(1));
            ASSERT_TRUE(ussd()->processLoadRecordsByGroupId(0));
            EXPECT_EQ(names(), (QStringList{"Balance", "Mine"}));
        }
    }
    // The connection made while the folder was read-only goes too, so the delete below starts with
    // a new one.
    QSqlDatabase::removeDatabase(QStringLiteral("TagOvDb#") + QString::number(quintptr(QThread::currentThreadId()), 16));
    ASSERT_TRUE(ussd()->processDeleteUssdRecord(1));
    ASSERT_TRUE(ussd()->processLoadRecordsByGroupId(0));
    EXPECT_EQ(names(), QStringList{"Balance"});

    // A second start stores nothing more.
    ussd()->Deinit();
    ussd()->Init();
    ussd()->storeWork().waitForDone();
    ASSERT_TRUE(ussd()->processLoadRecordsByGroupId(1));
    EXPECT_EQ(names(), QStringList{"Top up"});
}

// Regression: the table and the default commands were written on the GUI thread at
// start, which waited for a database another program held; the commands were then
// lost for good, the configuration no longer asking for them.
TEST_F(UssdServiceTest, DefaultCommandsOfAStartWithTheDatabaseHeldAreStoredOnceAfterTheHold)
{
    setConfig("PublicConfig", "NeedReadDefaultUSSD", "1");
    addDefaults({defaultRow("Balance", "*123*", "", "#", 0), defaultRow("Top up", "*125*", "", "#", 0)});
    startModem();
    ussd()->setStoreRetryMs(50);
    // The first start has to finish its storing before the table is dropped, or its work could mix
    // with the start under test.
    ASSERT_TRUE(WaitUntil([this] { return config("PublicConfig", "NeedReadDefaultUSSD") == "0"; }));
    ASSERT_TRUE(ussd()->Deinit());
    {
        // As at a first start: no table, the default commands asked for.
        ovtest::HeldDatabase dropped(OvGlobalEnv::DefaultDBPath);
        ASSERT_TRUE(dropped.exec(QStringLiteral("drop table Ussd")));
        ASSERT_TRUE(dropped.release());
    }
    setConfig("PublicConfig", "NeedReadDefaultUSSD", "1");
    // The stored names, read beside the program.
    const auto stored = [] {
        QStringList names;
        {
            // A connection of its own name keeps this apart from the service's. The inner block
            // ends db and query first, because Qt wants no user of a connection left when it is
            // removed. If the table is missing, the list stays empty.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("looking"));
            db.setDatabaseName(OvGlobalEnv::DefaultDBPath);
            QSqlQuery query(db);
            if (db.open() && query.exec(QStringLiteral("select CodeName from Ussd order by ID")))
                while (query.next())
                    names << query.value(0).toString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("looking"));
        return names;
    };
    {
        ovtest::HeldDatabase holder(OvGlobalEnv::DefaultDBPath);
        ASSERT_TRUE(holder.held());
        // With a retry every 50 ms, watching for 500 ms leaves room for up to about ten tries, and
        // none of them may block the GUI thread.
        const qint64 stall = ovtest::LongestStallOf(
            [] {
                ASSERT_TRUE(ussd()->Init());
                ASSERT_TRUE(ussd()->processLoadRecordsByGroupId(0)); // the page shows meanwhile
            },
            500); // several refused tries
        RecordProperty("longest_gui_block_ms", int(stall));
        EXPECT_LE(stall, ovtest::StallBoundMs(200)) << "the GUI thread waited on the database";
        EXPECT_TRUE(names().isEmpty());
        // Clearing the flag before the rows are stored would lose them if the program ended during
        // the hold.
        EXPECT_EQ(config("PublicConfig", "NeedReadDefaultUSSD"), "1") << "asked for until stored";
        ASSERT_TRUE(holder.release());
    }
    // No load is called after the release, so the service itself has to refresh the list it showed
    // empty.
    ASSERT_TRUE(WaitUntil([] { return names() == QStringList{"Balance", "Top up"}; }))
        << "the shown list follows the stored commands: " << names().join('|').toStdString();
    // Read without a wait: the flag must already be down when the list shows the commands.
    EXPECT_EQ(config("PublicConfig", "NeedReadDefaultUSSD"), "0");
    EXPECT_EQ(stored(), (QStringList{"Balance", "Top up"}));

    // The next start finds them and adds none.
    setConfig("PublicConfig", "NeedReadDefaultUSSD", "1");
    ASSERT_TRUE(ussd()->Deinit());
    ASSERT_TRUE(ussd()->Init());
    // Here the flag is 1 although the table already has the rows, so it is the names found there
    // that prevent duplicates, not the flag.
    ussd()->storeWork().waitForDone();
    EXPECT_TRUE(WaitUntil([this] { return config("PublicConfig", "NeedReadDefaultUSSD") == "0"; }));
    EXPECT_EQ(stored(), (QStringList{"Balance", "Top up"}));
}

} // namespace

// Receiving through the real SMS service, adapter, SDK and simulated modem: single
// and long messages, flash messages, broadcasts, status reports and the SIM's
// messages read at start.
#include "Core/AdapterTiming.h"
#include "HeldDatabase.h"
#include "OvStallWatch.h"
#include "SmsServiceSimFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSet>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>

namespace {

using ovtest::WaitUntil;

QString statusReport(const char *status);

class SmsReceiveTest : public ovtest::SmsServiceTest {
protected:
    // A status report with that status octet lands in the modem's report store, and
    // the modem announces it.
    void reportArrives(const char *status)
    {
        int index = 0;
        sim->withState([&](modemsim::ModemState &s) {
            modemsim::SmsStore *sr = s.sms.store("SR");
            index = *sr->freeIndex();
            sr->messages[index] = {0, statusReport(status).toStdString()};
        });
        sim->injectUnsolicited("+CDSI: \"SR\"," + std::to_string(index));
    }
};

TEST_F(SmsReceiveTest, MessagesAreStoredOnceUnreadAndAnnouncedOnce)
{
    setConfig("PublicConfig", "IsConcatSmsOneHint", "1");
    addContact("Alice Example", "+4915112345678");
    startSms();
    ASSERT_TRUE(sms()->loadSmsForOneBox(SMS_BOX_PC_DRAFT));

    struct Case {
        const char *what;
        QString number, text;
        int parts;
        QString name;
    };
    const Case cases[] = {
        {"single", "+4915112345678", "Hello Alice", 1, "Alice Example"},
        {"three parts", "+4917011112222", QString(400, QLatin1Char('x')), 3, "+4917011112222"},
    };
    int expectedNew = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QSignalSpy alerts(bean(), &OvServiceSmsBeanForUiRead::signalSmsPlayNewSMSAlert);
        QSignalSpy indicator(bean(), &OvServiceSmsBeanForUiRead::signalSmsPlayNewSMS);
        const QStringList pdus = deliverPdus(c.number, c.text);
        ASSERT_EQ(pdus.size(), c.parts);
        for (const QString &pdu : pdus) {
            const int before = indicator.count();
            arrive(pdu);
            ASSERT_TRUE(WaitUntil([&] { return indicator.count() > before; }));
        }
        const QList<OvSmsRecord> stored = rowsOf(c.number);
        ASSERT_EQ(stored.size(), 1) << "the parts of a long message make one row";
        EXPECT_EQ(stored[0].getContent(), c.text);
        EXPECT_EQ(stored[0].getConcatReceivedCount(), stored[0].getConcatTotalCount());
        EXPECT_EQ(stored[0].getExtendBoxType(), SMS_EXTEND_UNREAD);
        EXPECT_EQ(alerts.count(), 1) << "one sound per message";
        EXPECT_EQ(indicator.count(), c.parts) << "the indicator follows every part";
        EXPECT_EQ(bean()->m_NewSms.getName(), c.name);
        EXPECT_EQ(bean()->m_NewSmsId, stored[0].getID());
        expectedNew += c.parts;
        EXPECT_EQ(bean()->m_NewSmsCount, expectedNew);
    }
    EXPECT_TRUE(bean()->m_HasNewSms);
    EXPECT_EQ(bean()->m_SimUnreadCount, 2);
    EXPECT_TRUE(WaitUntil([] { return bean()->m_SimInboxCount == 4; })) << "counts are parts";
    EXPECT_EQ(bean()->m_RecordModel.data(QModelIndex(), OvSmsRecordModel::BoxRole).toInt(), SMS_BOX_PC_DRAFT)
        << "an arrival leaves the box being read on screen";
}

// Regression: of 100 messages the modem announced in one write, one line after the
// other, every second one was lost on the way and stayed unseen in the SIM.
TEST_F(SmsReceiveTest, AHundredMessagesAnnouncedAtOnceAreAllStoredAndCounted)
{
    startSms();
    QSignalSpy indicator(bean(), &OvServiceSmsBeanForUiRead::signalSmsPlayNewSMS);
    std::string lines;
    sim->withState([&](modemsim::ModemState &s) {
        s.sms.store("SM")->capacity = 255;
        for (int i = 0; i < 100; ++i)
            for (const std::string &line :
                 s.sms.receive(modemsim::pdu::deliver("+49152" + std::to_string(10000000 + i), "Burst " + std::to_string(i))))
                lines += (lines.empty() ? "" : "\r\n") + line;
    });
    sim->injectUnsolicited(lines);
    ASSERT_TRUE(WaitUntil([] { return bean()->m_SimInboxCount == 100; }, 60000)) << bean()->m_SimInboxCount;
    QSet<QString> texts;
    for (const OvSmsRecord &row : rows())
        if (row.getExtendBoxType() == SMS_EXTEND_UNREAD)
            texts.insert(row.getContent());
    EXPECT_EQ(texts.size(), 100);
    EXPECT_TRUE(texts.contains(QStringLiteral("Burst 0")) && texts.contains(QStringLiteral("Burst 99")));
    EXPECT_EQ(bean()->m_SimUnreadCount, 100);
    EXPECT_GE(indicator.count(), 1);
    QTest::qWait(300);
    EXPECT_EQ(bean()->m_SimInboxCount, 100) << "no message stored twice";
}

// Regression: with the modem's answers written a byte at a time, or noise in the
// stream, notices that came during an answer were lost and their messages stayed on
// the modem until the next start, even after another message arrived. A burst's
// handling and a slow round list the stores; nothing is stored twice. (The round runs
// while a window shows; hidden, the modem watch's looks list the stores instead.)
TEST_F(SmsReceiveTest, MessagesWhoseNoticesWereLostAreStillStoredOnce)
{
    std::atomic<int> &interval = adapter_timing::SmsRescanIntervalMs();
    const int specified = interval.load();
    interval = 700;
    const auto restore = qScopeGuard([&] { interval = specified; });
    QWidget window(nullptr, Qt::Window);
    ovtest::ShowPainted(window);
    startSms();
    struct Case {
        const char *what;
        std::size_t chunk;
        const char *noise;  // written between the notices
        bool notices;       // false: the modem stores the messages and says nothing
    };
    const Case cases[] = {
        {"answers a byte at a time", 1, "", true},
        {"noise between the notices", 0, "\r\n+CM\xff\x07TI: S\r\n", true},
        {"bytes and noise", 1, "#\x1b\r\n", true},
        {"no notice at all", 0, "", false},
    };
    int total = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        sim->setChunkSize(c.chunk);
        const std::string prefix = "+4916" + std::to_string(total);
        for (int i = 0; i < 10; ++i) {
            std::vector<std::string> notice;
            sim->withState([&](modemsim::ModemState &s) {
                s.sms.store("SM")->capacity = 255;
                notice = s.sms.receive(modemsim::pdu::deliver(prefix + std::to_string(1000000 + i), "Lost " + std::to_string(i)));
            });
            ASSERT_EQ(notice.size(), 1u);
            if (c.notices)
                sim->injectUnsolicited(notice.front());
            if (*c.noise)
                sim->injectRaw(sim->primaryPort(), c.noise);
            QTest::qWait(15);
        }
        total += 10;
        EXPECT_TRUE(WaitUntil([&] { return bean()->m_SimInboxCount >= total; }, 30000)) << bean()->m_SimInboxCount;
        sim->setChunkSize(0);
        QTest::qWait(1600); // two more rounds
        QMap<QString, int> stored;
        for (const OvSmsRecord &row : rows())
            if (row.getSmsNumber().startsWith(QString::fromStdString(prefix)))
                ++stored[row.getContent()];
        EXPECT_EQ(stored.size(), 10);
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            EXPECT_EQ(it.value(), 1) << it.key().toStdString() << " stored more than once";
        EXPECT_EQ(bean()->m_SimInboxCount, total);
    }
}

// A message whose row cannot be written (the database refuses every new message row
// for a while) is neither announced nor dropped: the user is told once, and it is
// stored and announced once the database takes it again.
TEST_F(SmsReceiveTest, AMessageTheDatabaseRefusesIsKeptAndStoredLater)
{
    startSms();
    sms()->setStoreRetryMs(50);
    OvSmsDbAccessor db(OvGlobalEnv::DefaultDBPath);
    ASSERT_TRUE(db.ExecuteDML(QStringLiteral(
        "create trigger refuse_rows before insert on Sms begin select raise(abort, 'disk full'); end")));
    QSignalSpy indicator(bean(), &OvServiceSmsBeanForUiRead::signalSmsPlayNewSMS);
    QSignalSpy told(bean(), &OvServiceSmsBeanForUiRead::signalSmsNewSmsNotStored);
    arrive(deliverPdus("+4915112345678", "kept").first());
    arrive(deliverPdus("+4915187654321", "kept too").first());
    QTest::qWait(400);
    EXPECT_EQ(indicator.count(), 0) << "announced without a row";
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(told.count(), 1) << "the user is told once, however often the rows are tried";
    EXPECT_FALSE(bean()->m_NewSmsStoreBusy) << "no other program held the database";

    ASSERT_TRUE(db.ExecuteDML(QStringLiteral("drop trigger refuse_rows")));
    ASSERT_TRUE(WaitUntil([] { return rows().size() == 2; }));
    ASSERT_TRUE(WaitUntil([&] { return indicator.count() >= 1; }));
    EXPECT_EQ(bean()->m_NewSmsCount, 2);
    EXPECT_EQ(bean()->m_SimUnreadCount, 2);
    QTest::qWait(200);
    EXPECT_EQ(rows().size(), 2) << "stored twice";
    EXPECT_EQ(told.count(), 1);
}

// A status report as the network sends it for message reference 7 to +4915112345678,
// with its status octet.
QString statusReport(const char *status)
{
    return QStringLiteral("00" "0607" "0D91945111325476F8" "62213101000000" "62213101000100") + QLatin1String(status);
}

// Regression: with another program holding the database (a shell's "begin exclusive"),
// each arriving message was stored on the GUI thread, which waited out the busy time
// (15 s for a burst). The messages are stored by the service's own thread: the window
// never waits, the messages stay on the modem meanwhile, and each is stored once when
// the lock goes, whether the thread was still waiting then or had given up (the user
// then told once). A status report that comes meanwhile is kept and told after.
TEST_F(SmsReceiveTest, ADatabaseHeldByAnotherProgramNeitherHoldsTheWindowNorLosesAMessage)
{
    setConfig("PublicConfig", "StoragePosForNewSms", "1");
    startSms();
    ASSERT_TRUE(WaitUntil([] { return bean()->m_SmsConfig.m_NewSmsStore == LOCATION_PC; }));
    sms()->setStoreRetryMs(50);
    const auto restore = qScopeGuard([] { OvDbSqliteBase::setWorkerBusyWaitMs(5000); });
    struct Case {
        const char *what;
        int storeWaitMs; // how long the store thread waits for the lock
        int told;        // notices that messages could not be saved
    };
    const Case cases[] = {
        {"held shorter than the store thread waits", 5000, 0},
        {"held longer: passes fail and are tried again", 200, 1},
    };
    const auto count = [](SMS_EXTEND_TYPE kind) {
        int n = 0;
        for (const OvSmsRecord &row : rows())
            n += row.getExtendBoxType() == kind;
        return n;
    };
    QSignalSpy reports(bean(), &OvServiceSmsBeanForUiRead::signalSmsSendStatusReport);
    QStringList arrived; // the senders in the order their messages came
    int total = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        OvDbSqliteBase::setWorkerBusyWaitMs(c.storeWaitMs);
        QSignalSpy told(bean(), &OvServiceSmsBeanForUiRead::signalSmsNewSmsNotStored);
        const QString other = QStringLiteral("another-program");
        {
            QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
            holder.setDatabaseName(OvGlobalEnv::DefaultDBPath);
            ASSERT_TRUE(holder.open());
            ASSERT_TRUE(QSqlQuery(holder).exec(QStringLiteral("begin exclusive")));
            QStringList pdus; // made beforehand: the coder is a program of its own
            for (int i = 0; i < 10; ++i) {
                arrived << QStringLiteral("+4915100%1").arg(total + i, 4, 10, QLatin1Char('0'));
                pdus << deliverPdus(arrived.last(), "held").first();
            }
            ovtest::StallWatch watch;
            for (const QString &pdu : pdus) {
                arrive(pdu);
                QTest::qWait(20);
            }
            reportArrives("00");
            QTest::qWait(1500);
            watch.stop();
            RecordProperty(c.storeWaitMs == 5000 ? "longest_gui_block_ms" : "longest_gui_block_ms_retried",
                           int(watch.longestMs()));
            EXPECT_LE(watch.longestMs(), 200) << "the GUI thread waited on the database";
            EXPECT_EQ(count(SMS_EXTEND_UNREAD), total);
            EXPECT_EQ(reports.count(), total / 10) << "a report told before its row was written";
            EXPECT_EQ(storeSize("ME"), 10u) << "the messages stay on the modem until stored";
            ASSERT_TRUE(QSqlQuery(holder).exec(QStringLiteral("commit")));
            holder.close();
        }
        QSqlDatabase::removeDatabase(other);
        total += 10;
        ASSERT_TRUE(WaitUntil([&] { return count(SMS_EXTEND_UNREAD) == total; }));
        EXPECT_TRUE(WaitUntil([&] { return storeSize("ME") == 0; }));
        EXPECT_TRUE(WaitUntil([&] { return reports.count() == total / 10; })) << "the report is told";
        QTest::qWait(200);
        EXPECT_EQ(count(SMS_EXTEND_UNREAD), total) << "stored once";
        EXPECT_EQ(count(SMS_EXTEND_STATUS_REPORT), total / 10);
        QStringList stored;
        for (const OvSmsRecord &row : rows())
            if (row.getExtendBoxType() == SMS_EXTEND_UNREAD)
                stored << row.getSmsNumber();
        EXPECT_EQ(stored, arrived) << "rows in the order the messages came";
        EXPECT_EQ(told.count(), c.told);
    }
}

// Regression: a pass of new messages waits on the store thread behind the writes asked
// before it, and with another program holding the database each of those waits out
// the lock first: the user learned that the message waits on the modem only after all
// of them (20 s and more behind a few retried writes). The notice comes once the
// pass's own wait is over; the message is stored once after the hold.
TEST_F(SmsReceiveTest, AMessageBehindOtherWritesOfAHeldDatabaseIsToldAfterItsOwnWait)
{
    setConfig("PublicConfig", "StoragePosForNewSms", "1");
    startSms();
    ASSERT_TRUE(WaitUntil([] { return bean()->m_SmsConfig.m_NewSmsStore == LOCATION_PC; }));
    sms()->setStoreRetryMs(50);
    const auto restore = qScopeGuard([] { OvDbSqliteBase::setWorkerBusyWaitMs(5000); });
    constexpr int kStoreWaitMs = 400;
    OvDbSqliteBase::setWorkerBusyWaitMs(kStoreWaitMs);
    sms()->setArrivalTellMs(kStoreWaitMs + 200);
    const QString pdu = deliverPdus("+4915112345678", "behind the drafts").first();
    const auto stored = [] {
        int n = 0;
        for (const OvSmsRecord &row : rows())
            n += row.getContent() == "behind the drafts";
        return n;
    };
    QSignalSpy told(bean(), &OvServiceSmsBeanForUiRead::signalSmsNewSmsNotStored);
    {
        ovtest::HeldDatabase holder(OvGlobalEnv::DefaultDBPath);
        ASSERT_TRUE(holder.held());
        for (int i = 0; i < 12; ++i) // 12 waits of the store thread ahead of the message
            ASSERT_TRUE(sms()->saveSms(QStringLiteral("draft %1").arg(i), {QStringLiteral("+4915199999999")}, 0));
        QElapsedTimer since;
        since.start();
        arrive(pdu);
        ASSERT_TRUE(WaitUntil([&] { return told.count() == 1; }, 15000));
        RecordProperty("told_after_ms", int(since.elapsed()));
        EXPECT_LT(since.elapsed(), 12 * kStoreWaitMs) << "told only after the writes ahead of it";
        EXPECT_TRUE(bean()->m_NewSmsStoreBusy) << "told as held by another program";
        EXPECT_EQ(stored(), 0);
        ASSERT_TRUE(holder.release());
    }
    ASSERT_TRUE(WaitUntil([&] { return stored() == 1; }, 15000));
    EXPECT_TRUE(WaitUntil([&] { return storeSize("ME") == 0; }));
    QTest::qWait(300);
    EXPECT_EQ(stored(), 1) << "once";
    EXPECT_EQ(told.count(), 1) << "told once";
}

// Regression: marking a message read wrote on the GUI thread, which waited for a
// database another program held and then lost the mark. The mark is written on the
// store thread: held shorter than its wait, the marks land once the database is free;
// held longer, they are refused, the user is told once and the rows stay unread.
TEST_F(SmsReceiveTest, MarkingReadWhileAnotherProgramHoldsTheDatabaseNeitherHoldsTheWindowNorLosesTheMark)
{
    setConfig("PublicConfig", "StoragePosForNewSms", "1");
    startSms();
    ASSERT_TRUE(WaitUntil([] { return bean()->m_SmsConfig.m_NewSmsStore == LOCATION_PC; }));
    const auto restore = qScopeGuard([] { OvDbSqliteBase::setWorkerBusyWaitMs(5000); });
    struct Case {
        const char *what;
        int storeWaitMs; // how long the store thread waits for the lock
        bool marked;     // the marks are saved
        int told;        // notices that a change could not be saved
    };
    const Case cases[] = {
        {"held shorter than the store thread waits", 5000, true, 0},
        {"held longer: the marks are refused", 200, false, 1},
    };
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // One message of a single sender, read in the box; two of another, read by
        // opening their conversation.
        const QString single = QStringLiteral("+49151007700%1").arg(round);
        const QString chat = QStringLiteral("+49151007710%1").arg(round++);
        for (const QString &number : {single, chat, chat})
            arrive(deliverPdus(number, "to read").first());
        ASSERT_TRUE(WaitUntil([&] { return rowsOf(single).size() == 1 && rowsOf(chat).size() == 2; }));
        const auto unread = [&] {
            int n = 0;
            for (const QString &number : {single, chat})
                for (const OvSmsRecord &row : rowsOf(number))
                    n += row.getExtendBoxType() == SMS_EXTEND_UNREAD;
            return n;
        };
        ASSERT_EQ(unread(), 3);
        OvDbSqliteBase::setWorkerBusyWaitMs(c.storeWaitMs);
        QSignalSpy told(bean(), &OvServiceSmsBeanForUiRead::signalSmsStoreWriteRefused);
        {
            ovtest::HeldDatabase holder(OvGlobalEnv::DefaultDBPath);
            ASSERT_TRUE(holder.held());
            const qint64 stall = ovtest::LongestStallOf(
                [&] {
                    // As the box page and the conversation page do.
                    const int id = rowsOf(single).first().getID();
                    if (sms()->readSms(id))
                        sms()->updateModelSmsStatus(id);
                    sms()->setChatSmsStatusToRead(chat);
                },
                600);
            RecordProperty(c.marked ? "longest_gui_block_ms" : "longest_gui_block_ms_refused", int(stall));
            EXPECT_LE(stall, ovtest::StallBoundMs(200)) << "the GUI thread waited on the database";
            EXPECT_EQ(unread(), 3) << "nothing written while the database is held";
            ASSERT_TRUE(holder.release());
        }
        if (c.marked) {
            EXPECT_TRUE(WaitUntil([&] { return unread() == 0; })) << "the marks land once the database is free";
        } else {
            QTest::qWait(300);
            EXPECT_EQ(unread(), 3) << "refused marks leave the rows unread";
        }
        EXPECT_EQ(told.count(), c.told);
        EXPECT_TRUE(WaitUntil([&] { return bean()->m_PcUnreadCount == unread(); })) << "the count follows the rows";
    }
    // Once the database is free, a mark is saved again.
    OvDbSqliteBase::setWorkerBusyWaitMs(5000);
    const QList<OvSmsRecord> left = rowsOf(QStringLiteral("+491510077001"));
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(sms()->readSms(left.first().getID()));
    EXPECT_TRUE(WaitUntil([] { return rowsOf(QStringLiteral("+491510077001")).first().getExtendBoxType() == SMS_EXTEND_READ; }));
}

// Regression: quitting while another program held the database waited out the store
// thread's 5 s for the pass in flight. The quit now ends within a short bound: the
// pass rolls back whole, and its messages stay on the modem for the next start.
TEST_F(SmsReceiveTest, AQuitWhileAnotherProgramHoldsTheDatabaseEndsSoonAndLeavesTheMessagesOnTheModem)
{
    setConfig("PublicConfig", "StoragePosForNewSms", "1");
    startSms();
    ASSERT_TRUE(WaitUntil([] { return bean()->m_SmsConfig.m_NewSmsStore == LOCATION_PC; }));
    QStringList pdus;
    for (int i = 0; i < 3; ++i)
        pdus << deliverPdus(QStringLiteral("+491510077%1").arg(i), "at quit").first();
    {
        ovtest::HeldDatabase holder(OvGlobalEnv::DefaultDBPath);
        ASSERT_TRUE(holder.held());
        for (const QString &pdu : pdus)
            arrive(pdu);
        const auto handedOver = [this] {
            int reads = 0;
            for (const std::string &line : sim->commands())
                reads += line.rfind("AT+CMGR=", 0) == 0;
            return reads >= 3;
        };
        ASSERT_TRUE(WaitUntil(handedOver)) << "the messages were handed over";
        QTest::qWait(300); // the pass waits on the store thread for the lock

        QElapsedTimer quit;
        quit.start();
        mainService()->processDoQuitProcess();
        RecordProperty("quit_ms", int(quit.elapsed()));
        EXPECT_LT(quit.elapsed(), 2000) << "not the store thread's 5 s";
        ASSERT_TRUE(holder.release());
    }
    EXPECT_EQ(storeSize("ME"), 3u) << "the messages stay on the modem";
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(rowsOf(QStringLiteral("+491510077%1").arg(i)).isEmpty()) << "nothing half-written";
}

// The conversation list as shown: each row's fields, its message IDs and its unread mark.
QStringList conversationRows()
{
    const OvSmsChatModel &model = static_cast<OvServiceSmsBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceSms))->m_ChatModel;
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r) {
        const QModelIndex index = model.index(r, 0);
        const QMap<QString, QVariant> info = index.data(Qt::DisplayRole).toMap();
        QStringList fields;
        for (auto it = info.cbegin(); it != info.cend(); ++it)
            fields << it.key() + QLatin1Char('=') + it.value().toString();
        QStringList ids;
        for (const QVariant &id : index.data(OvSmsChatModel::IdListRole).toList())
            ids << id.toString();
        out << fields.join(QLatin1Char(';')) + QStringLiteral(" ids=") + ids.join(QLatin1Char(',')) +
                   QStringLiteral(" unread=") + index.data(OvSmsChatModel::UnreadRole).toString();
    }
    return out;
}

// The rows shown after new messages (merged into the rows kept from the last load) are
// the rows a full read of the store gives; writes the service did not make, and long
// messages whose parts replace rows, are read whole.
// Regression: a message kept on the PC lost its copy on the modem as it was read,
// before its row was on the disk, so a crash or a power cut in between lost it.
TEST_F(SmsReceiveTest, TheModemsCopyOfAMessageKeptOnThePcGoesOnlyOnceItsRowIsOnTheDisk)
{
    setConfig("PublicConfig", "StoragePosForNewSms", "1");
    startSms();
    ASSERT_TRUE(WaitUntil([] { return bean()->m_SmsConfig.m_NewSmsStore == LOCATION_PC; }));
    const char *store = nullptr;
    sim->withState([&](modemsim::ModemState &s) { store = s.sms.mem3 == "SM" ? "SM" : "ME"; });
    ASSERT_STREQ(store, "ME") << "new messages are kept in the modem's memory on their way to the PC";
    QSemaphore gate;
    auto opened = qScopeGuard([&gate] { gate.release(); });
    sms()->sideWork().post([&gate] { gate.acquire(); }); // the sync waits behind this
    const QString number = QStringLiteral("+4917012345678");
    const QStringList pdus = deliverPdus(number, QString(300, QLatin1Char('k')));
    ASSERT_EQ(pdus.size(), 2);
    for (const QString &pdu : pdus)
        arrive(pdu);
    ASSERT_TRUE(WaitUntil([&] { return rowsOf(number).size() == 1 && rowsOf(number)[0].getConcatReceivedCount() == 2; }));
    QTest::qWait(300);
    EXPECT_EQ(storeSize(store), 2u) << "both parts stay on the modem until the row is synced";
    opened.dismiss();
    gate.release();
    EXPECT_TRUE(WaitUntil([&] { return storeSize(store) == 0; })) << "then both go";
    EXPECT_EQ(rowsOf(number).size(), 1);
}

// Regression: what the service knew of the copies a removed modem held outlived
// it. The next modem counts its copies from one again, so those of its messages
// stayed on it (its memory fills up) until it had passed the old count.
TEST_F(SmsReceiveTest, TheCopiesOfANewModemGoAsThoseOfTheFirstDid)
{
    setConfig("PublicConfig", "StoragePosForNewSms", "1");
    startSms();
    ASSERT_TRUE(WaitUntil([] { return bean()->m_SmsConfig.m_NewSmsStore == LOCATION_PC; }));
    const QString number = QStringLiteral("+4917012345678");
    for (int i = 0; i < 3; ++i) {
        arrive(deliverPdus(number, QStringLiteral("first modem %1").arg(i)).first());
        ASSERT_TRUE(WaitUntil([&] { return rowsOf(number).size() == i + 1 && storeSize("ME") == 0; })) << i;
    }
    QSignalSpy removed(bean(), &OvServiceSmsBeanForUiRead::signalSIMRemoved);
    sim->unplug();
    ASSERT_TRUE(WaitUntil([&] { return removed.count() > 0; }));
    sim->replug();
    ASSERT_TRUE(WaitUntil([] { return bean()->m_SimSmsLoaded && bean()->m_SmsConfig.m_NewSmsStore == LOCATION_PC; }, 60000));
    arrive(deliverPdus(number, QStringLiteral("second modem")).first());
    ASSERT_TRUE(WaitUntil([&] { return rowsOf(number).size() == 4; }));
    EXPECT_TRUE(WaitUntil([&] { return storeSize("ME") == 0; })) << "its copy goes once its row is on the disk";
}

TEST_F(SmsReceiveTest, ListsKeptInMemoryMatchAFullReadAfterArrivalsAndOtherWrites)
{
    addContact("Ann", "+4915100000001");
    startSms();
    OvSmsDbAccessor db(OvGlobalEnv::DefaultDBPath);
    // Stored times whose texts sort before and after the arrivals' (the store orders
    // by the text), two rows with the same time, a sent message.
    const QDateTime now = QDateTime::currentDateTime();
    const struct {
        const char *number;
        QDateTime time;
        SMS_EXTEND_TYPE kind;
    } stored[] = {
        {"+4915100000001", now.addDays(-1), SMS_EXTEND_READ}, {"+4915100000001", now.addDays(-3), SMS_EXTEND_SENT},
        {"+4915100000002", now.addDays(-2), SMS_EXTEND_READ}, {"+4915100000003", now.addDays(-2), SMS_EXTEND_READ},
        {"+4915100000004", now.addDays(2), SMS_EXTEND_UNREAD},
    };
    for (const auto &row : stored) {
        OvSmsRecord record;
        record.setSmsNumber(QString::fromLatin1(row.number));
        record.setSmsTime(row.time);
        record.setContent(QStringLiteral("stored"));
        record.setExtendBoxType(row.kind);
        record.setLocation(LOCATION_PC);
        record.setConcatTotalCount(1);
        record.setConcatReceivedCount(1);
        ASSERT_TRUE(db.InsertItem(record));
    }
    ASSERT_TRUE(sms()->switchDisplayMode(1));
    ASSERT_TRUE(WaitUntil([] { return bean()->m_SmsConfig.m_NewSmsStore == LOCATION_PC; }));
    ASSERT_TRUE(sms()->loadAllChatSms(SmsInfo_Time, true));
    ASSERT_TRUE(sms()->loadSmsForOneBox(SMS_BOX_PC_INBOX));
    ASSERT_TRUE(sms()->filtrateSms(QStringLiteral("Ann"), SMS_BOX_PC_INBOX));

    int unreadTexts = 0;
    const auto unreadInBox = [] {
        return bean()->m_RecordModel.data(QModelIndex(), OvSmsRecordModel::UnreadMapRole).toMap().size();
    };
    struct Arrival {
        const char *what, *number;
        QString text;
        bool fromAnn;
    };
    const Arrival arrivals[] = {
        {"into Ann's conversation", "+4915100000001", QStringLiteral("from Ann"), true},
        {"a new correspondent", "+4917000000009", QStringLiteral("hello"), false},
        {"a long message", "+4915100000002", QString(400, QLatin1Char('y')), false},
        // Regression: a second message kept on the PC from the same sender overwrote the
        // first (the modem gave both the same index, freed when the first left it).
        {"Ann again", "+4915100000001", QStringLiteral("Ann once more"), true},
    };
    for (const Arrival &a : arrivals) {
        SCOPED_TRACE(a.what);
        const int before = rows().size();
        for (const QString &pdu : deliverPdus(QString::fromLatin1(a.number), a.text))
            arrive(pdu);
        ASSERT_TRUE(WaitUntil([&] { return rows().size() == before + 1 && !rowsOf(a.number).isEmpty() &&
                                           rowsOf(a.number).last().getConcatReceivedCount() ==
                                               rowsOf(a.number).last().getConcatTotalCount(); }));
        QTest::qWait(100); // the list's reload follows the pass that stored the row
        const QString newId = QString::number(rowsOf(QString::fromLatin1(a.number)).last().getID());
        ASSERT_TRUE(WaitUntil([&] {
            return conversationRows().join(QLatin1Char(' ')).contains(QRegularExpression(
                QStringLiteral("ids=([0-9]+,)*%1[ ,]").arg(newId)));
        })) << conversationRows().join(QLatin1Char('\n')).toStdString();
        const QStringList merged = conversationRows();
        unreadTexts += a.fromAnn ? 1 : 0;
        ASSERT_TRUE(sms()->filtrateSms(QStringLiteral("Ann"), SMS_BOX_PC_INBOX));
        EXPECT_EQ(unreadInBox(), unreadTexts) << "the search sees the new message at the next keystroke";
        // a write from elsewhere: the next loads read every row
        ASSERT_TRUE(db.ExecuteDML(QStringLiteral("create table if not exists Touched(x)")));
        ASSERT_TRUE(db.ExecuteDML(QStringLiteral("insert into Touched values(?)"), {before}));
        ASSERT_TRUE(sms()->loadAllChatSms(SmsInfo_Time, true));
        EXPECT_EQ(merged.join(QLatin1Char('\n')).toStdString(), conversationRows().join(QLatin1Char('\n')).toStdString());
        ASSERT_TRUE(sms()->filtrateSms(QStringLiteral("Ann"), SMS_BOX_PC_INBOX));
        EXPECT_EQ(unreadInBox(), unreadTexts);
    }
    // A row written by another connection is found by the next keystroke.
    OvSmsRecord other;
    other.setSmsNumber(QStringLiteral("+4915100000001"));
    other.setContent(QStringLiteral("written elsewhere"));
    other.setExtendBoxType(SMS_EXTEND_UNREAD);
    other.setLocation(LOCATION_PC);
    other.setConcatTotalCount(1);
    other.setConcatReceivedCount(1);
    ASSERT_TRUE(db.InsertItem(other));
    ASSERT_TRUE(sms()->filtrateSms(QStringLiteral("Ann"), SMS_BOX_PC_INBOX));
    EXPECT_EQ(unreadInBox(), unreadTexts + 1);
}

TEST_F(SmsReceiveTest, ReadingClearsTheNewMessageFlagOnlyWhenNothingUnreadIsLeft)
{
    setConfig("PublicConfig", "IsUnreadSms", "1");
    startSms();
    QSignalSpy indicator(bean(), &OvServiceSmsBeanForUiRead::signalSmsPlayNewSMS);
    for (const QString &text : {QStringLiteral("one"), QStringLiteral("two")})
        arrive(deliverPdus("+4915112345678", text).first());
    ASSERT_TRUE(WaitUntil([&] { return rowsOf("+4915112345678").size() == 2; }));
    ASSERT_TRUE(WaitUntil([&] { return bean()->m_NewSmsCount == 2; }));
    const QList<OvSmsRecord> stored = rowsOf("+4915112345678");
    // Each mark, once written, tells the counts and then the window's new-message
    // indicator. Only the marks tell the indicator from here on; the reload of the views
    // that follows the arrivals may still tell a count after this point.
    QSignalSpy counted(bean(), &OvServiceSmsBeanForUiRead::signalSmsUnreadCountChanged);
    QSignalSpy told(bean(), &OvServiceSmsBeanForUiRead::signalSmsPlayNewSMS);
    EXPECT_TRUE(sms()->readSms(stored[0].getID()));
    EXPECT_FALSE(sms()->readSms(stored[0].getID())) << "being marked read";
    ASSERT_TRUE(WaitUntil([&] { return told.count() == 1; })) << "marked on the store thread";
    EXPECT_GE(counted.count(), 1);
    EXPECT_TRUE(bean()->m_HasNewSms) << "one message is still unread";
    EXPECT_FALSE(sms()->readSms(stored[0].getID())) << "already read";
    EXPECT_TRUE(sms()->readSms(stored[1].getID()));
    ASSERT_TRUE(WaitUntil([&] { return told.count() == 2; }));
    EXPECT_GE(counted.count(), 2);
    EXPECT_FALSE(bean()->m_HasNewSms);
    // the SIM is told: its message is marked read there too
    ASSERT_TRUE(WaitUntil([&] {
        int stat = -1;
        sim->withState([&](modemsim::ModemState &s) { stat = s.sms.store("SM")->messages.begin()->second.stat; });
        return stat == 1;
    }));
}

TEST_F(SmsReceiveTest, FlashMessagesAndBroadcastsAreShownNotStored)
{
    addContact("Bob Flash", "+4917099998888");
    startSms();
    const int before = int(rows().size());

    QSignalSpy flash(bean(), &OvServiceSmsBeanForUiRead::signalClass0SmsReceived);
    QSignalSpy alerts(bean(), &OvServiceSmsBeanForUiRead::signalSmsPlayNewSMSAlert);
    arrive(deliverPdus("+4917099998888", "Look now", 0).first());
    ASSERT_TRUE(WaitUntil([&] { return flash.count() == 1; }));
    EXPECT_EQ(bean()->m_Class0Content, "Look now");
    EXPECT_EQ(bean()->m_Class0Number, "+4917099998888");
    EXPECT_EQ(bean()->m_Class0Name, "Bob Flash");
    EXPECT_EQ(bean()->m_Class0Time, QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    EXPECT_EQ(alerts.count(), 1);

    QSignalSpy broadcast(bean(), &OvServiceSmsBeanForUiRead::signalSmsCellBroadcastReceived);
    std::vector<std::string> notice;
    sim->withState([&](modemsim::ModemState &s) {
        s.sms.cnmi[2] = 2;
        notice = s.sms.broadcast(modemsim::pdu::broadcastPage("Road works on the A1"));
    });
    ASSERT_EQ(notice.size(), 2u);
    sim->injectUnsolicited(notice[0] + "\r\n" + notice[1]);
    ASSERT_TRUE(WaitUntil([&] { return broadcast.count() == 1; }));
    EXPECT_TRUE(bean()->m_CellBroadcastContent.startsWith("Road works on the A1"));
    EXPECT_EQ(bean()->m_CellBroadcastNumber, "88");
    EXPECT_EQ(alerts.count(), 2) << "a broadcast sounds too";
    EXPECT_EQ(int(rows().size()), before) << "neither is stored";
}

TEST_F(SmsReceiveTest, ReportsAreKeptExceptWhileTheCentreIsStillTrying)
{
    startSms();
    struct Case {
        const char *status;
        bool announced;
    };
    const Case cases[] = {{"00", true}, {"20", false}, {"40", true}};
    QSignalSpy reports(bean(), &OvServiceSmsBeanForUiRead::signalSmsSendStatusReport);
    QList<QString> announcedNumbers;
    QObject::connect(bean(), &OvServiceSmsBeanForUiRead::signalSmsSendStatusReport,
                     [&] { announcedNumbers << bean()->m_StatusReport.getSmsNumber(); });
    int expected = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        reportArrives(c.status);
        // the report store is emptied as each report is read
        ASSERT_TRUE(WaitUntil([&] { return storeSize("SR") == 0; }));
        if (c.announced) {
            ASSERT_TRUE(WaitUntil([&] { return reports.count() == expected + 1; }));
        }
        expected += c.announced ? 1 : 0;
    }
    QTest::qWait(300);
    EXPECT_EQ(reports.count(), 2) << "the report of a centre still trying is no news";
    EXPECT_EQ(announcedNumbers, (QList<QString>{"+4915112345678", "+4915112345678"}));
    EXPECT_TRUE(bean()->m_StatusReport.getSmsNumber().isEmpty()) << "valid only while announced";
    int kept = 0;
    for (const OvSmsRecord &row : rows())
        kept += row.getExtendBoxType() == SMS_EXTEND_STATUS_REPORT;
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(bean()->m_PcReportCount, 2);
}

// Regression: a status report is deleted from the modem as it is read; taken while
// another program held the database until after the quit, it was lost. It is kept in
// the file of rows not stored and stored, once, by the next start.
TEST_F(SmsReceiveTest, AReportTheDatabaseRefusedUntilTheQuitIsStoredOnceByTheNextStart)
{
    startSms();
    sms()->setStoreRetryMs(50);
    const auto restore = qScopeGuard([] { OvDbSqliteBase::setWorkerBusyWaitMs(5000); });
    OvDbSqliteBase::setWorkerBusyWaitMs(200);
    const auto reportRows = [] {
        int kept = 0;
        for (const OvSmsRecord &row : rows())
            kept += row.getExtendBoxType() == SMS_EXTEND_STATUS_REPORT;
        return kept;
    };
    QSignalSpy notStored(bean(), &OvServiceSmsBeanForUiRead::signalSmsNewSmsNotStored);
    {
        ovtest::HeldDatabase holder(OvGlobalEnv::DefaultDBPath);
        ASSERT_TRUE(holder.held());
        reportArrives("00");
        ASSERT_TRUE(WaitUntil([&] { return storeSize("SR") == 0 && notStored.count() == 1; }))
            << "read off the modem, refused by the database";
        quitAndDropTheService();
        EXPECT_EQ(reportRows(), 0);
        ASSERT_TRUE(holder.release());
    }
    start();
    EXPECT_TRUE(WaitUntil([&] { return reportRows() == 1; })) << "stored by the next start";
    EXPECT_TRUE(WaitUntil([&] { return !QFile::exists(path("SmsUnstored.json")); }));
    untilStored();
    EXPECT_EQ(reportRows(), 1) << "once";
}

class SimFilledTest : public ovtest::SmsServiceTest {
protected:
    SimFilledTest() { profileText = "[sms]\nsm_fill = 3\n"; }
};

TEST_F(SimFilledTest, SimMessagesAreReadAtStartAndASecondReadReplacesThem)
{
    startSms();
    EXPECT_EQ(rowsOf("+4915112345678").size(), 3);
    EXPECT_EQ(bean()->m_SimInboxCount, 3);
    EXPECT_EQ(bean()->m_BoxModel.rowCount(), 2) << "PC and SIM branches";
    EXPECT_TRUE(bean()->m_SmsReady);
    EXPECT_GT(bean()->m_SmsConfig.m_SimCapacity, 0);

    // the adapter reports its collection once more
    QSignalSpy reread(bean(), &OvServiceSmsBeanForUiRead::signalSmsAllReaded);
    sms()->DoCallback(KIV_RAX_CALLBACK_DEVICE_SMS_ALL_READ_FINISHED, std::wstring());
    ASSERT_TRUE(WaitUntil([&] { return reread.count() == 1; }));
    EXPECT_EQ(rowsOf("+4915112345678").size(), 3) << "replaced, not added";
    EXPECT_EQ(bean()->m_SimInboxCount, 3);
    EXPECT_EQ(bean()->m_BoxModel.rowCount(), 2) << "the SIM branch once";

    // removal drops the mirror and the branch
    QSignalSpy removed(bean(), &OvServiceSmsBeanForUiRead::signalSIMRemoved);
    sim->unplug();
    ASSERT_TRUE(WaitUntil([&] { return removed.count() > 0; }));
    EXPECT_TRUE(WaitUntil([] { return rowsOf("+4915112345678").isEmpty(); }));
    EXPECT_EQ(bean()->m_BoxModel.rowCount(), 1);
    EXPECT_FALSE(bean()->m_SmsReady);
    EXPECT_EQ(bean()->m_SmsConfig.m_SimCapacity, 0);
}

// Regression: the rows of the SIM's messages were written on the GUI thread, which
// waited for a database another program held, and a mirror it could not write was
// lost until the next start. The store thread writes it, tries again while the
// database is held (the user told once), and the rows come once it is free.
TEST_F(SimFilledTest, TheSimsRowsWaitForADatabaseAnotherProgramHoldsWithoutHoldingTheWindow)
{
    startSms();
    ASSERT_EQ(rowsOf("+4915112345678").size(), 3);
    sms()->setStoreRetryMs(50);
    OvDbSqliteBase::setWorkerBusyWaitMs(200);
    const auto restore = qScopeGuard([] { OvDbSqliteBase::setWorkerBusyWaitMs(5000); });
    QSignalSpy told(bean(), &OvServiceSmsBeanForUiRead::signalSmsNewSmsNotStored);
    QSignalSpy counted(bean(), &OvServiceSmsBeanForUiRead::signalSmsCountChanged);
    {
        ovtest::HeldDatabase holder(OvGlobalEnv::DefaultDBPath);
        ASSERT_TRUE(holder.held());
        // The other program empties the SIM's rows; the read's rows are to come back.
        ASSERT_TRUE(holder.exec(QStringLiteral("delete from Sms where Location='0'")));
        const qint64 stall = ovtest::LongestStallOf(
            [] { sms()->DoCallback(KIV_RAX_CALLBACK_DEVICE_SMS_ALL_READ_FINISHED, std::wstring()); }, 1000);
        RecordProperty("longest_gui_block_ms", int(stall));
        EXPECT_LE(stall, ovtest::StallBoundMs(100)) << "the GUI thread waited on the database";
        EXPECT_EQ(counted.count(), 0) << "nothing written while the database is held";
        ASSERT_TRUE(holder.release());
    }
    EXPECT_TRUE(WaitUntil([] { return rowsOf("+4915112345678").size() == 3; })) << "the mirror is written once free";
    QTest::qWait(200);
    EXPECT_EQ(rowsOf("+4915112345678").size(), 3) << "once";
    EXPECT_EQ(bean()->m_SimInboxCount, 3);
    EXPECT_EQ(told.count(), 1) << "the user is told once";
}

// A message the start's read stored and the modem announces again (as happens when
// it arrives during the read) keeps its one row; a new message in the same write
// gets its own.
TEST_F(SimFilledTest, AMessageAnnouncedAgainKeepsItsOneRow)
{
    startSms();
    const auto idsOf = [](const QString &number) {
        QSet<int> ids;
        for (const OvSmsRecord &row : rowsOf(number))
            ids.insert(row.getID());
        return ids;
    };
    const QSet<int> read = idsOf(QStringLiteral("+4915112345678"));
    ASSERT_EQ(read.size(), 3);
    int index = -1;
    sim->withState([&](modemsim::ModemState &s) { index = s.sms.store("SM")->messages.begin()->first; });
    const QString fresh = QStringLiteral("+4917000000001");
    std::vector<std::string> notice;
    sim->withState([&](modemsim::ModemState &s) { notice = s.sms.receive(deliverPdus(fresh, "new").first().toStdString()); });
    ASSERT_EQ(notice.size(), 1u);
    sim->injectUnsolicited("+CMTI: \"SM\"," + std::to_string(index) + "\r\n" + notice.front());
    ASSERT_TRUE(WaitUntil([&] { return idsOf(fresh).size() == 1; }));
    QTest::qWait(200);
    EXPECT_EQ(idsOf(QStringLiteral("+4915112345678")), read) << "replaced in place, not added";
    EXPECT_EQ(bean()->m_SimInboxCount, 4);
}

// Messages that come while the program reads the stores: delivered just after the modem
// is told to announce messages, or between the choice of a store and its list by the
// start's read of the stores, or already on the SIM unread with their notice unheard
// (before the start, when the modem is plugged in again, or after the start without one).
struct StartupArrival {
    const char *what;
    enum Hook { BeforeStart, AfterIndications, StoreChosen, Replugged, WithoutNoticeAfterStart } hook;
    bool keptOnPc;  // the user keeps new messages on the PC
    bool isNew;     // handed over as a new message (announced, unread)
};

void PrintTo(const StartupArrival &c, std::ostream *out) { *out << c.what; }

class StartupArrivalTest : public ovtest::SmsServiceTest, public testing::WithParamInterface<StartupArrival> {
protected:
    static constexpr const char *kNumber = "+4917712345678";

    // The standard answer to the command, with the message delivered once on the way.
    void deliverWithin(const std::string &command, modemsim::Form form, std::function<bool(modemsim::ModemState &)> when)
    {
        modemsim::Registry standard;
        modemsim::registerFamily(standard, "standard");
        const modemsim::Handler answer = *standard.find(command, form);
        auto delivered = std::make_shared<bool>(false);
        sim->setHandler(command, form, [=, pdu = pdu_](modemsim::ModemState &state, const modemsim::Request &req) {
            modemsim::Reply reply = answer(state, req);
            if (!*delivered && when(state)) {
                *delivered = true;
                reply.after = state.sms.receive(pdu);
            }
            return reply;
        });
    }
    std::string pdu_;
};

// Regression: a message delivered while the program read the stores at its start was
// read by that read, marked read on the modem, filed with the SIM's old messages, and
// its notice then skipped as a message already handed over: no new-message signal,
// and, kept in the SIM box, never in the conversation list. A message on the SIM
// unread at the start while new messages go to the PC stayed there likewise.
TEST_P(StartupArrivalTest, IsHandedOverAsNewOnceAndStaysUnread)
{
    const StartupArrival &c = GetParam();
    const QStringList pdus = deliverPdus(QString::fromLatin1(kNumber), QStringLiteral("While you started"));
    ASSERT_EQ(pdus.size(), 1);
    pdu_ = pdus.first().toStdString();
    setConfig("PublicConfig", "StoragePosForNewSms", c.keptOnPc ? "1" : "0");
    std::atomic<int> &interval = adapter_timing::SmsRescanIntervalMs();
    const int specified = interval.load();
    interval = 150; // list passes run while the test waits: none may take it again
    const auto restore = qScopeGuard([&] { interval = specified; });
    QWidget window(nullptr, Qt::Window);
    ovtest::ShowPainted(window);
    switch (c.hook) {
    case StartupArrival::BeforeStart:
        sim->withState([&](modemsim::ModemState &s) { s.sms.store("SM")->messages[1] = {0, pdu_}; });
        break;
    case StartupArrival::AfterIndications:
        deliverWithin("+CNMI", modemsim::Form::Set, [](modemsim::ModemState &) { return true; });
        break;
    case StartupArrival::StoreChosen:
        deliverWithin("+CPMS", modemsim::Form::Set,
                      [](modemsim::ModemState &s) { return s.sms.mem1 == "ME" && s.sms.mem3 == "ME"; });
        break;
    }
    startSms();
    const auto putOnSim = [this] {
        sim->withState([&](modemsim::ModemState &s) {
            modemsim::SmsStore &sm = *s.sms.store("SM");
            sm.messages[*sm.freeIndex()] = {0, pdu_};
        });
    };
    if (c.hook == StartupArrival::Replugged) {
        QSignalSpy removed(bean(), &OvServiceSmsBeanForUiRead::signalSIMRemoved);
        sim->unplug();
        ASSERT_TRUE(WaitUntil([&] { return removed.count() > 0; }));
        sim->replug(); // a fresh modem: it comes with the message, long before the program reads it
        putOnSim();
        ASSERT_TRUE(WaitUntil(
            [] { return bean()->m_SimSmsLoaded && bean()->m_SmsConfig.m_NewSmsStore == LOCATION_PC; }, 60000));
    } else if (c.hook == StartupArrival::WithoutNoticeAfterStart) {
        putOnSim(); // found by the stores' slow list
    }
    if (c.isNew)
        EXPECT_TRUE(WaitUntil([] { return bean()->m_NewSmsCount > 0; }, 20000)) << "never announced";
    QTest::qWait(600); // list passes, and an announcement twice would come by now
    untilStored();

    const QList<OvSmsRecord> stored = rowsOf(QString::fromLatin1(kNumber));
    ASSERT_EQ(stored.size(), 1) << "stored once";
    EXPECT_EQ(stored[0].getExtendBoxType(), SMS_EXTEND_UNREAD);
    EXPECT_EQ(stored[0].getContent(), QStringLiteral("While you started"));
    EXPECT_EQ(bean()->m_NewSmsCount, c.isNew ? 1 : 0) << "announced once";
    if (c.isNew)
        EXPECT_EQ(bean()->m_NewSmsId, stored[0].getID());
    EXPECT_EQ(stored[0].getLocation(), c.keptOnPc ? LOCATION_PC : LOCATION_SIM);
    OvSmsDbAccessor db(OvGlobalEnv::DefaultDBPath);
    QList<OvDbItemBase *> chats = db.loadAllChatSms();
    const bool listed = std::any_of(chats.cbegin(), chats.cend(), [](OvDbItemBase *item) {
        const auto *row = dynamic_cast<OvSmsRecord *>(item);
        return row && row->getSmsNumber() == QLatin1String(kNumber);
    });
    qDeleteAll(chats);
    EXPECT_EQ(listed, c.keptOnPc) << "in the conversation list";
    if (c.keptOnPc) {
        EXPECT_TRUE(WaitUntil([&] { return storeSize("SM") + storeSize("ME") == 0; })) << "taken off the modem";
        return;
    }
    // Kept on the SIM, it is unread there too until the user reads it: the next start
    // reads it again.
    int status = -1;
    sim->withState([&](modemsim::ModemState &s) {
        for (const auto &[index, message] : s.sms.store("SM")->messages)
            if (message.pdu == pdu_)
                status = message.stat;
    });
    EXPECT_EQ(status, 0) << "the SIM's copy is marked read";
}

INSTANTIATE_TEST_SUITE_P(
    WhileTheProgramStarts, StartupArrivalTest,
    testing::Values(
        StartupArrival{"delivered just after the indications are set", StartupArrival::AfterIndications, true, true},
        StartupArrival{"delivered between the store's choice and its list", StartupArrival::StoreChosen, true, true},
        StartupArrival{"on the SIM unread before the start", StartupArrival::BeforeStart, true, true},
        StartupArrival{"on the SIM unread when the modem is plugged in again", StartupArrival::Replugged, true, true},
        StartupArrival{"put on the SIM without a notice after the start", StartupArrival::WithoutNoticeAfterStart, true,
                       true},
        StartupArrival{"delivered just after the indications are set, kept on the SIM",
                       StartupArrival::AfterIndications, false, true},
        StartupArrival{"on the SIM unread before the start, kept on the SIM", StartupArrival::BeforeStart, false,
                       false}),
    [](const testing::TestParamInfo<StartupArrival> &info) {
        std::string name;
        for (const char *p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p)))
                name += *p;
        return name;
    });

class FullSimTest : public ovtest::SmsServiceTest {
protected:
    FullSimTest() { profileText = "[sms]\nsm_capacity = 255\nsm_fill = 255\n"; }
};

// Regression: of a SIM holding 255 messages only 250 were read, the index list having
// room for 250; the last five were never seen.
TEST_F(FullSimTest, EveryMessageOfAFullSimIsRead)
{
    start();
    ASSERT_TRUE(WaitUntil([] { return bean()->m_SimSmsLoaded; }, 120000));
    QSet<QString> texts;
    for (const OvSmsRecord &row : rowsOf("+4915112345678"))
        texts.insert(row.getContent());
    EXPECT_EQ(texts.size(), 255);
    EXPECT_TRUE(texts.contains("Message 251") && texts.contains("Message 255"));
    EXPECT_EQ(bean()->m_SimInboxCount, 255);
}

} // namespace

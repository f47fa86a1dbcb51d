// Sending through the real SMS service, adapter, SDK and simulated modem: one group
// send to three numbers read back by an independent coder, a refused recipient, a
// busy adapter, and a modem removed in the middle of a send.
#include "SmsServiceSimFixture.h"

#include "HeldDatabase.h"
#include "OvCallbackEvent.h"
#include "OvEvent.h"
#include "OvStallWatch.h"

#include "Interface/IAbstractDevice.h"
#include "Interface/IFunctorManager.h"
#include "Interface/ITeleFunctors.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <map>
#include <utility>

namespace {

using ovtest::WaitUntil;

const QStringList kNumbers = {"+4915111111111", "+4915122222222", "+4915133333333"};

class SmsSendTest : public ovtest::SmsServiceTest {
protected:
    void TearDown() override
    {
        OvDbSqliteBase::setWorkerBusyWaitMs(5000);
        ovtest::SmsServiceTest::TearDown();
    }
    // The service started, its store thread waiting 200 ms for the lock (shorter than
    // the holds of the tests) and trying again every 50 ms.
    void startWithAShortStoreWait()
    {
        startSms();
        sms()->setStoreRetryMs(50);
        OvDbSqliteBase::setWorkerBusyWaitMs(200);
    }
    static QList<OvSmsRecord> rowsWithText(const QString &text)
    {
        QList<OvSmsRecord> out;
        for (const OvSmsRecord &row : rows())
            if (row.getContent() == text)
                out << row;
        return out;
    }
    static QList<int> statusesOf(const QList<OvSmsRecord> &rows)
    {
        QList<int> out;
        for (const OvSmsRecord &row : rows)
            out << int(row.getSmsSendStatus());
        return out;
    }
    // The open conversation's rows with this text, oldest first: (send status, ID).
    static QList<std::pair<int, int>> shownRows(const QString &text)
    {
        const OvSmsChatSessionModel &chat = bean()->m_ChatSessionModel;
        QList<std::pair<int, int>> out;
        for (int row = 0; row < chat.rowCount(); ++row) {
            const QModelIndex at = chat.index(row, 0);
            const QVariantMap info = chat.data(at).toMap();
            if (info.value(smsInfoKey(SmsInfo_Content)).toString() == text)
                out.append({info.value(smsInfoKey(SmsInfo_SendStatus)).toInt(),
                            chat.data(at, OvSmsChatSessionModel::SmsIdRole).toInt()});
        }
        return out;
    }
    static QList<int> shownStatuses(const QString &text)
    {
        QList<int> out;
        for (const auto &[status, id] : shownRows(text))
            out << status;
        return out;
    }
    // The conversation list's rows whose newest message has this text: their message IDs.
    static QList<QVariantList> conversationsWith(const QString &text)
    {
        const OvSmsChatModel &list = bean()->m_ChatModel;
        QList<QVariantList> out;
        for (int row = 0; row < list.rowCount(); ++row) {
            const QModelIndex at = list.index(row, 0);
            if (at.data().toMap().value(smsInfoKey(SmsInfo_Content)).toString() == text)
                out << at.data(OvSmsChatModel::IdListRole).toList();
        }
        return out;
    }
    // The IDs of the shown box's rows with this text.
    static QList<int> boxRowsWith(const QString &text)
    {
        QList<int> out;
        for (const OvSmsEntity &row : bean()->m_RecordModel.entities())
            if (row.getContent() == text)
                out << row.getID();
        return out;
    }
};

TEST_F(SmsSendTest, ALongTextToThreeNumbersIsOneGroupSendWithARowForEach)
{
    startSms();
    // a group draft already holds group id 1: the send takes the next one
    ASSERT_TRUE(sms()->saveSms("draft", {"+491", "+492"}, 0));
    untilStored();
    const QString text = QString(400, QLatin1Char('y'));
    QSignalSpy finished(bean(), &OvServiceSmsBeanForUiRead::signalSmsSendFinished);
    QSignalSpy recipient(bean(), &OvServiceSmsBeanForUiRead::signalSmsSendingNumber);
    QSignalSpy delivered(bean(), &OvServiceSmsBeanForUiRead::signalSmsSendStatusReport);
    ASSERT_TRUE(sms()->sendSms(text, kNumbers, 0));
    EXPECT_TRUE(sms()->isBusy()) << "the network polling pauses";
    EXPECT_EQ(bean()->m_SendTotalCount, 9);
    untilStored();
    QList<OvSmsRecord> sending = rowsWithText(text);
    ASSERT_EQ(sending.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sending[i].getSmsNumber(), kNumbers[i]);
        EXPECT_EQ(sending[i].getSmsGroupSmsIdentification(), 2u);
        EXPECT_EQ(sending[i].getConcatTotalCount(), 3);
    }
    EXPECT_FALSE(sms()->sendSms("second", {"+4915144444444"}, 0)) << "one send at a time";
    EXPECT_TRUE(rowsWithText("second").isEmpty());

    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1; }, 60000));
    untilStored();
    EXPECT_FALSE(sms()->isBusy());
    EXPECT_TRUE(bean()->m_SendingIds.isEmpty());
    EXPECT_EQ(bean()->m_SendSuccessCount, 9);
    EXPECT_EQ(recipient.count(), 3);
    for (const OvSmsRecord &row : rowsWithText(text)) {
        EXPECT_EQ(row.getSmsSendStatus(), SMS_SEND_SENT);
        EXPECT_EQ(row.getExtendBoxType(), SMS_EXTEND_SENT);
    }

    // what went out, as another coder reads it
    std::map<QString, std::vector<Submit>> byNumber;
    for (const Submit &s : sentSubmits())
        byNumber[s.number].push_back(s);
    ASSERT_EQ(byNumber.size(), 3u);
    for (const QString &number : kNumbers) {
        SCOPED_TRACE(number.toStdString());
        const std::vector<Submit> &parts = byNumber[number];
        ASSERT_EQ(parts.size(), 3u);
        QString joined;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(parts[i].part, i + 1);
            EXPECT_EQ(parts[i].parts, 3);
            EXPECT_EQ(parts[i].reference, parts[0].reference) << "one reference per message";
            EXPECT_TRUE(parts[i].reportRequested) << "status reports are on";
            EXPECT_EQ(parts[i].validity, 255) << "the longest validity by default";
            joined += parts[i].text;
        }
        EXPECT_EQ(joined, text);
    }
    // the network reports every part; a message is told delivered once, with its last
    ASSERT_TRUE(WaitUntil([&] { return delivered.count() >= 3 && storeSize("SR") == 0; }))
        << delivered.count() << " told, " << storeSize("SR") << " reports on the modem";
    QTest::qWait(300);
    EXPECT_EQ(delivered.count(), 3);
}

class RefusingNetworkTest : public SmsSendTest {
protected:
    RefusingNetworkTest() { profileText = "[sms]\nrefuse_to = +4915122222222\n"; }
};

TEST_F(RefusingNetworkTest, ARefusedRecipientFailsAloneAndCanBeSentAgain)
{
    startSms();
    QSignalSpy finished(bean(), &OvServiceSmsBeanForUiRead::signalSmsSendFinished);
    ASSERT_TRUE(sms()->sendSms("Meeting at ten", kNumbers, 0));
    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1; }, 60000));
    untilStored();
    const QList<OvSmsRecord> sent = rowsWithText("Meeting at ten");
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0].getSmsSendStatus(), SMS_SEND_SENT);
    EXPECT_EQ(sent[1].getSmsSendStatus(), SMS_SEND_FAILED);
    EXPECT_EQ(sent[1].getExtendBoxType(), SMS_EXTEND_SENT);
    EXPECT_EQ(sent[2].getSmsSendStatus(), SMS_SEND_SENT);
    EXPECT_EQ(bean()->m_SendSuccessCount, 2);
    ASSERT_EQ(bean()->m_SendFailedList.size(), 1);
    EXPECT_EQ(bean()->m_SendFailedList[0].getSmsNumber(), kNumbers[1]);

    // a batch of differing texts is refused before any row changes
    OvSmsEntity other = bean()->m_SendFailedList[0];
    other.setContent("another text");
    bean()->m_SendFailedList << other;
    EXPECT_FALSE(sms()->resendSms());
    EXPECT_TRUE(bean()->m_SendingIds.isEmpty());
    EXPECT_EQ(rowsWithText("Meeting at ten")[1].getSmsSendStatus(), SMS_SEND_FAILED) << "not marked sending";

    // the network takes it now
    sim->withState([](modemsim::ModemState &s) { s.sms.refuseTo.clear(); });
    bean()->m_SendFailedList.removeLast();
    ASSERT_TRUE(sms()->resendSms());
    EXPECT_EQ(shownStatuses("Meeting at ten"), (QList<int>{SMS_SEND_SENT, SMS_SEND_SENT, SMS_SEND_SENDING}))
        << "sending again, as the newest";
    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 2; }, 60000));
    untilStored();
    EXPECT_EQ(rowsWithText("Meeting at ten")[1].getSmsSendStatus(), SMS_SEND_SENT);
}

// Regression: the rows of a send were written on the GUI thread, which waited for a
// database another program held, and then refused the send. The modem sends at once
// and the open conversation shows the rows at once, sending, then sent or not sent
// (with its resend); the store thread writes them: held shorter than its wait, they
// land once the database is free; held longer, they are tried again until written and
// the user is told once. Each row is stored once, with how its send went.
TEST_F(RefusingNetworkTest, SendingWhileAnotherProgramHoldsTheDatabaseNeitherHoldsTheWindowNorLosesARow)
{
    startSms();
    sms()->setStoreRetryMs(50);
    const auto restore = qScopeGuard([] { OvDbSqliteBase::setWorkerBusyWaitMs(5000); });
    const struct {
        const char *what;
        QString text;
        QStringList numbers;
        QList<int> statuses; // per number, as it went
        int storeWaitMs;     // how long the store thread waits for the lock
        int told;            // notices that a change could not be saved
    } cases[] = {
        {"one part, held shorter than the store thread waits", "held", {kNumbers[0]}, {SMS_SEND_SENT}, 5000, 0},
        {"four parts to two numbers, one refused, held longer: tried again", QString(600, QLatin1Char('w')),
         {kNumbers[0], kNumbers[1]}, {SMS_SEND_SENT, SMS_SEND_FAILED}, 200, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        OvDbSqliteBase::setWorkerBusyWaitMs(c.storeWaitMs);
        QSignalSpy told(bean(), &OvServiceSmsBeanForUiRead::signalSmsStoreWriteRefused);
        QSignalSpy finished(bean(), &OvServiceSmsBeanForUiRead::signalSmsSendFinished);
        {
            ovtest::HeldDatabase holder(OvGlobalEnv::DefaultDBPath);
            ASSERT_TRUE(holder.held());
            ovtest::StallWatch watch;
            ASSERT_TRUE(sms()->sendSms(c.text, c.numbers, 0));
            EXPECT_EQ(shownStatuses(c.text), QList<int>(c.numbers.size(), SMS_SEND_SENDING)) << "shown at once";
            ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1; }, 60000));
            EXPECT_EQ(shownStatuses(c.text), c.statuses) << "how it went, at once";
            EXPECT_EQ(bean()->m_SendFailedList.size(), c.statuses.count(SMS_SEND_FAILED)) << "ready to be sent again";
            QTest::qWait(600); // the refused batch is tried again meanwhile
            watch.stop();
            RecordProperty(c.storeWaitMs == 5000 ? "longest_gui_block_ms" : "longest_gui_block_ms_retried",
                           int(watch.longestMs()));
            EXPECT_LE(watch.longestMs(), ovtest::StallBoundMs(200)) << "the GUI thread waited on the database";
            EXPECT_TRUE(rowsWithText(c.text).isEmpty()) << "nothing written while the database is held";
            ASSERT_TRUE(holder.release());
        }
        EXPECT_TRUE(WaitUntil([&] { return statusesOf(rowsWithText(c.text)) == c.statuses; }))
            << "stored once each, as it went";
        untilStored();
        QTest::qWait(200);
        const QList<OvSmsRecord> stored = rowsWithText(c.text);
        EXPECT_EQ(statusesOf(stored), c.statuses) << "and no more";
        QList<std::pair<int, int>> named;
        for (const OvSmsRecord &row : stored)
            named.append({row.getSmsSendStatus(), row.getID()});
        EXPECT_EQ(shownRows(c.text), named) << "the conversation names the stored rows";
        EXPECT_EQ(told.count(), c.told);
    }
}

// Regression: the SMS service's start marked the sends a run cut off as failed on the
// GUI thread, which waited for a database another program held, and then left them
// "sending" for good. They are shown failed at once and marked so once the database
// is free. (The service starts again in the running program: the whole program's
// first start also makes its tables.)
TEST_F(SmsSendTest, SendsTheLastRunCutOffAreShownFailedAtOnceAndStoredSoOnceTheDatabaseIsFree)
{
    startSms();
    ASSERT_TRUE(sms()->Deinit());
    OvSmsRecord cut;
    cut.setSmsNumber(kNumbers[0]);
    cut.setContent(QStringLiteral("cut off"));
    cut.setSmsTime(QDateTime::currentDateTime());
    cut.setLocation(LOCATION_PC);
    cut.setExtendBoxType(SMS_EXTEND_SENT);
    cut.setSmsSendStatus(SMS_SEND_SENDING);
    ASSERT_TRUE(OvSmsDbAccessor(OvGlobalEnv::DefaultDBPath).InsertItem(cut));
    {
        ovtest::HeldDatabase holder(OvGlobalEnv::DefaultDBPath);
        ASSERT_TRUE(holder.held());
        const qint64 stall = ovtest::LongestStallOf([&] { EXPECT_TRUE(sms()->Init()); }, 300);
        RecordProperty("longest_gui_block_ms", int(stall));
        EXPECT_LE(stall, ovtest::StallBoundMs(200)) << "the GUI thread waited on the database";
        ASSERT_TRUE(sms()->loadChatSessionData(kNumbers[0], true));
        EXPECT_EQ(shownStatuses("cut off"), QList<int>{SMS_SEND_FAILED}) << "shown failed at once";
        EXPECT_EQ(statusesOf(rowsWithText("cut off")), QList<int>{SMS_SEND_SENDING}) << "nothing written while held";
        ASSERT_TRUE(holder.release());
    }
    EXPECT_TRUE(WaitUntil([] { return statusesOf(rowsWithText("cut off")) == QList<int>{SMS_SEND_FAILED}; }));
}

// The rows of a send the database refused get one more try as the program quits: the
// database free by then, the message is stored, as sent, by the quit.
TEST_F(SmsSendTest, AQuitGivesTheRefusedRowsOfASendOneMoreTry)
{
    startSms();
    sms()->setStoreRetryMs(60000); // no try of the service's own before the quit
    const auto restore = qScopeGuard([] { OvDbSqliteBase::setWorkerBusyWaitMs(5000); });
    OvDbSqliteBase::setWorkerBusyWaitMs(200);
    QSignalSpy finished(bean(), &OvServiceSmsBeanForUiRead::signalSmsSendFinished);
    QSignalSpy told(bean(), &OvServiceSmsBeanForUiRead::signalSmsStoreWriteRefused);
    {
        ovtest::HeldDatabase holder(OvGlobalEnv::DefaultDBPath);
        ASSERT_TRUE(holder.held());
        ASSERT_TRUE(sms()->sendSms("sent before the quit", {kNumbers[0]}, 0));
        ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1 && told.count() == 1; }, 60000));
        untilStored();
        EXPECT_TRUE(rowsWithText("sent before the quit").isEmpty());
        ASSERT_TRUE(holder.release());
    }
    QElapsedTimer quit;
    quit.start();
    mainService()->processDoQuitProcess();
    EXPECT_LT(quit.elapsed(), 2000);
    EXPECT_EQ(statusesOf(rowsWithText("sent before the quit")), QList<int>{SMS_SEND_SENT});
}

// Regression: a message sent while another program held the database until after the
// quit was sent by the modem, but its row was lost (the quit's bound won). The rows
// still refused at the quit are kept in a file beside the database and stored by the
// next start, once: a start that finds the file again (the program ended between
// storing them and removing it) stores nothing twice.
TEST_F(SmsSendTest, ASendTheDatabaseRefusedUntilTheQuitIsStoredOnceByTheNextStart)
{
    startWithAShortStoreWait();
    const QString text = QStringLiteral("sent while held to the quit");
    const QString number = QStringLiteral("+4915155555555");
    const QString kept = path("SmsUnstored.json");
    QSignalSpy finished(bean(), &OvServiceSmsBeanForUiRead::signalSmsSendFinished);
    {
        ovtest::HeldDatabase holder(OvGlobalEnv::DefaultDBPath);
        ASSERT_TRUE(holder.held());
        ASSERT_TRUE(sms()->sendSms(text, {number}, 0));
        ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1; }, 60000));
        QElapsedTimer quit;
        quit.start();
        quitAndDropTheService();
        EXPECT_LT(quit.elapsed(), 2000) << "the quit keeps its bound";
        EXPECT_TRUE(rowsWithText(text).isEmpty()) << "held to the end";
        ASSERT_TRUE(holder.release());
    }
    ASSERT_TRUE(QFile::exists(kept)) << "kept for the next start";
    EXPECT_EQ(QFile(kept).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions())
        << "messages are the user's alone";
    ASSERT_TRUE(QFile::copy(kept, path("again.json")));

    const auto restartAndCheck = [&](const char *what) {
        SCOPED_TRACE(what);
        start();
        ASSERT_TRUE(WaitUntil([&] { return !QFile::exists(kept); })) << "gone once stored";
        untilStored();
        const QList<OvSmsRecord> stored = rowsWithText(text);
        ASSERT_EQ(statusesOf(stored), QList<int>{SMS_SEND_SENT}) << "stored once, as sent";
        ASSERT_TRUE(sms()->loadChatSessionData(number, true));
        EXPECT_EQ(shownRows(text), (QList<std::pair<int, int>>{{SMS_SEND_SENT, stored.first().getID()}}))
            << "shown once, by its stored ID";
        ASSERT_TRUE(sms()->loadAllChatSms(SmsInfo_Time, true));
        EXPECT_EQ(conversationsWith(text), QList<QVariantList>{QVariantList{stored.first().getID()}});
        quitAndDropTheService();
    };
    restartAndCheck("the next start");
    EXPECT_FALSE(QFile::exists(kept)) << "a quit with nothing owed leaves no file";
    ASSERT_TRUE(QFile::copy(path("again.json"), kept));
    restartAndCheck("a start that finds the file of rows stored already");
}

// Regression: the rows a held database refused were written to their file only at the
// quit, so a crash during the hold (a kill, a power loss) lost the message the modem
// had sent. The file holds them, as they are shown, while they are owed, and goes once
// they are stored; a send the database takes at once leaves no file.
TEST_F(SmsSendTest, ASendTheDatabaseRefusesIsKeptInItsFileWhileOwedNotOnlyAtTheQuit)
{
    startWithAShortStoreWait();
    const QString kept = path("SmsUnstored.json");
    // The send statuses of the kept rows with this text (its status report is kept too).
    const auto keptStatuses = [&](const QString &text) {
        QFile file(kept);
        QList<OvSmsUnstoredRows::Row> rows;
        if (file.open(QIODevice::ReadOnly))
            OvSmsUnstoredRows::Parse(file.readAll(), rows);
        QList<int> out;
        for (const OvSmsUnstoredRows::Row &row : rows)
            if (row.row.getContent() == text)
                out << int(row.row.getSmsSendStatus());
        return out;
    };
    QSignalSpy finished(bean(), &OvServiceSmsBeanForUiRead::signalSmsSendFinished);
    ASSERT_TRUE(sms()->sendSms("stored at once", {kNumbers[0]}, 0));
    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1; }, 60000));
    untilStored();
    QTest::qWait(400); // past the file's grace
    EXPECT_FALSE(QFile::exists(kept)) << "nothing owed, nothing written";

    const QString text = QStringLiteral("owed during the hold");
    {
        ovtest::HeldDatabase holder(OvGlobalEnv::DefaultDBPath);
        ASSERT_TRUE(holder.held());
        ASSERT_TRUE(sms()->sendSms(text, {kNumbers[1]}, 0));
        ASSERT_TRUE(WaitUntil([&] { return finished.count() == 2; }, 60000));
        EXPECT_TRUE(WaitUntil([&] { return keptStatuses(text) == QList<int>{SMS_SEND_SENT}; }))
            << "kept as sent, with no quit";
        EXPECT_EQ(QFile(kept).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        EXPECT_TRUE(rowsWithText(text).isEmpty());
        ASSERT_TRUE(holder.release());
    }
    ASSERT_TRUE(WaitUntil([&] { return rowsWithText(text).size() == 1; }));
    EXPECT_TRUE(WaitUntil([&] { return !QFile::exists(kept); })) << "gone once stored";
}

// Regression: while another program held the database past the store thread's wait,
// only the open conversation showed a message just sent; the conversation list and
// the Sent box showed the rows stored before it until the write landed. They show it
// at once, once, and once again (by its stored ID) after the write.
TEST_F(SmsSendTest, TheListsShowASendTheDatabaseRefusedOnceDuringTheHoldAndOnceAfter)
{
    startWithAShortStoreWait();
    const QString text = QStringLiteral("listed while held");
    const QString number = QStringLiteral("+4915144444444");
    const auto showLists = [] {
        ASSERT_TRUE(sms()->loadAllChatSms(SmsInfo_Time, true));
        ASSERT_TRUE(sms()->loadSmsForOneBox(SMS_BOX_PC_OUTBOX));
    };
    // Read once before, so the lists later are brought up to date, not read afresh.
    showLists();
    QSignalSpy finished(bean(), &OvServiceSmsBeanForUiRead::signalSmsSendFinished);
    QSignalSpy told(bean(), &OvServiceSmsBeanForUiRead::signalSmsStoreWriteRefused);
    {
        ovtest::HeldDatabase holder(OvGlobalEnv::DefaultDBPath);
        ASSERT_TRUE(holder.held());
        ASSERT_TRUE(sms()->sendSms(text, {number}, 0));
        showLists();
        EXPECT_EQ(conversationsWith(text).size(), 1) << "listed as it is sent";
        EXPECT_EQ(boxRowsWith(text).size(), 1);
        ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1 && told.count() == 1; }, 60000));
        QTest::qWait(300); // tried again and refused again meanwhile
        showLists();
        const QList<QVariantList> during = conversationsWith(text);
        ASSERT_EQ(during.size(), 1) << "still listed, once, after the write was refused";
        EXPECT_EQ(during.first().size(), 1);
        ASSERT_EQ(boxRowsWith(text).size(), 1);
        EXPECT_LT(boxRowsWith(text).first(), 0) << "not stored yet";
        EXPECT_TRUE(rowsWithText(text).isEmpty());
        ASSERT_TRUE(holder.release());
    }
    ASSERT_TRUE(WaitUntil([&] { return rowsWithText(text).size() == 1; }));
    untilStored();
    showLists();
    const int id = rowsWithText(text).first().getID();
    EXPECT_EQ(conversationsWith(text), QList<QVariantList>{QVariantList{id}}) << "once, by its stored ID";
    EXPECT_EQ(boxRowsWith(text), QList<int>{id});
}

// Regression: while another program held the database, the box counts of the tree
// ("Sent (n)") came from the database alone and missed the sends the lists showed.
// They count the rows not written yet where the lists show them: a new row once, a
// stored row changed in its place once (not once stored and once held), and once
// again after the write.
TEST_F(SmsSendTest, TheBoxCountsShowTheRowsTheDatabaseRefusesOnceDuringTheHoldAndOnceAfter)
{
    startWithAShortStoreWait();
    const QString text = QStringLiteral("counted while held");
    QSignalSpy finished(bean(), &OvServiceSmsBeanForUiRead::signalSmsSendFinished);
    {
        ovtest::HeldDatabase holder(OvGlobalEnv::DefaultDBPath);
        ASSERT_TRUE(holder.held());
        ASSERT_TRUE(sms()->sendSms(text, {kNumbers[1]}, 0));
        EXPECT_EQ(bean()->m_PcOutboxCount, 1) << "counted as it is sent";
        ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1; }, 60000));
        QTest::qWait(300); // refused again meanwhile
        EXPECT_EQ(bean()->m_PcOutboxCount, 1) << "still counted, once, after the write was refused";
        EXPECT_TRUE(rowsWithText(text).isEmpty());
        ASSERT_TRUE(holder.release());
    }
    ASSERT_TRUE(WaitUntil([&] { return rowsWithText(text).size() == 1; }));
    untilStored();
    EXPECT_EQ(bean()->m_PcOutboxCount, 1) << "once after the write";

    // A send the last run cut off: stored, and shown failed in the same box until written.
    ASSERT_TRUE(sms()->Deinit());
    OvSmsRecord cut;
    cut.setSmsNumber(kNumbers[0]);
    cut.setContent(QStringLiteral("cut off"));
    cut.setSmsTime(QDateTime::currentDateTime());
    cut.setLocation(LOCATION_PC);
    cut.setExtendBoxType(SMS_EXTEND_SENT);
    cut.setSmsSendStatus(SMS_SEND_SENDING);
    ASSERT_TRUE(OvSmsDbAccessor(OvGlobalEnv::DefaultDBPath).InsertItem(cut));
    {
        ovtest::HeldDatabase holder(OvGlobalEnv::DefaultDBPath);
        ASSERT_TRUE(holder.held());
        ASSERT_TRUE(sms()->Init());
        EXPECT_TRUE(WaitUntil([] { return bean()->m_PcOutboxCount == 2; })) << "a stored row held changed counts once";
        ASSERT_TRUE(holder.release());
    }
    ASSERT_TRUE(WaitUntil([] { return statusesOf(rowsWithText("cut off")) == QList<int>{SMS_SEND_FAILED}; }));
    untilStored();
    EXPECT_EQ(bean()->m_PcOutboxCount, 2);
}

TEST_F(SmsSendTest, ASendTheAdapterDoesNotStartLeavesNothingBehind)
{
    startSms();
    // another user of the adapter is sending: the adapter answers "busy"
    sim->setDelay("+CMGS", std::chrono::milliseconds(3000));
    const DevicePtr device = sms()->GetPreferedDevice();
    ASSERT_TRUE(device);
    ASSERT_EQ(device->GetFunctorMgr()->GetSmsFunctor()->SendSmsMesaage(L"+4915100000000", L"first", 0),
              KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY);
    EXPECT_FALSE(sms()->sendSms("not started", kNumbers, 0));
    EXPECT_TRUE(rowsWithText("not started").isEmpty()) << "its rows go";
    EXPECT_TRUE(bean()->m_SendingIds.isEmpty());
    EXPECT_FALSE(sms()->isBusy());
    EXPECT_EQ(bean()->m_SendTotalCount, 0);
    // once the adapter is free the same text goes
    QSignalSpy finished(bean(), &OvServiceSmsBeanForUiRead::signalSmsSendFinished);
    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1; }, 30000)); // the other send's end
    sim->clearFaults();
    ASSERT_TRUE(sms()->sendSms("not started", {kNumbers[0]}, 0));
    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 2; }, 30000));
    untilStored();
    EXPECT_EQ(rowsWithText("not started").value(0).getSmsSendStatus(), SMS_SEND_SENT);
}

TEST_F(SmsSendTest, ARemovalInTheMiddleFailsTheSendAndAReplugSendsAgain)
{
    startSms();
    sim->setDelay("+CMGS", std::chrono::milliseconds(5000));
    ASSERT_TRUE(sms()->sendSms("cut short", {kNumbers[0]}, 0));
    ASSERT_TRUE(WaitUntil([&] {
        for (const std::string &line : sim->commands())
            if (line.rfind("AT+CMGS=", 0) == 0)
                return true;
        return false;
    })) << "the modem is being sent to";
    QSignalSpy removed(bean(), &OvServiceSmsBeanForUiRead::signalSIMRemoved);
    sim->unplug();
    ASSERT_TRUE(WaitUntil([&] { return removed.count() > 0; }));
    untilStored();
    EXPECT_TRUE(bean()->m_SendingIds.isEmpty());
    EXPECT_FALSE(sms()->isBusy());
    EXPECT_EQ(rowsWithText("cut short").value(0).getSmsSendStatus(), SMS_SEND_FAILED);
    EXPECT_FALSE(sms()->sendSms("no modem", {kNumbers[0]}, 0));
    EXPECT_TRUE(rowsWithText("no modem").isEmpty());

    sim->clearFaults();
    sim->replug();
    ASSERT_TRUE(WaitUntil([] { return bean()->m_SimSmsLoaded; }, 60000));
    QSignalSpy finished(bean(), &OvServiceSmsBeanForUiRead::signalSmsSendFinished);
    ASSERT_TRUE(sms()->sendSms("after replug", {kNumbers[0]}, 0));
    ASSERT_TRUE(WaitUntil([&] { return finished.count() >= 1 && bean()->m_SendingIds.isEmpty(); }, 60000));
    untilStored();
    EXPECT_EQ(rowsWithText("after replug").value(0).getSmsSendStatus(), SMS_SEND_SENT);
}

// Regression: with the modem pulled after part 1 of 4 the rows failed, but the open
// conversation kept "please wait.", nothing was told, and part 1's status report was
// told as the message delivered.
TEST_F(SmsSendTest, AnUnplugAfterTheFirstOfFourPartsShowsTheMessageNotSentAndTellsItOnce)
{
    startSms();
    sim->setDelay("+CMGS", std::chrono::milliseconds(3000));
    QSignalSpy finished(bean(), &OvServiceSmsBeanForUiRead::signalSmsSendFinished);
    QSignalSpy delivered(bean(), &OvServiceSmsBeanForUiRead::signalSmsSendStatusReport);
    const QString text = QString(600, QLatin1Char('z'));
    ASSERT_TRUE(sms()->sendSms(text, {kNumbers[0]}, 0));
    ASSERT_EQ(bean()->m_SendTotalCount, 4);
    // part 1 is out (its report waits in the modem's report store); part 2 waits for
    // its prompt
    const auto sentParts = [&] {
        std::size_t sent = 0;
        sim->withState([&](modemsim::ModemState &s) { sent = s.sms.sent.size(); });
        return sent;
    };
    ASSERT_TRUE(WaitUntil([&] { return sentParts() == 1; }));
    // part 1's report is filed: still in the store, or already being read by the program
    const auto reportFiled = [&] {
        if (storeSize("SR") == 1u)
            return true;
        for (const std::string &line : sim->commands())
            if (line.rfind("AT+CMGR=", 0) == 0)
                return true;
        return false;
    };
    EXPECT_TRUE(WaitUntil(reportFiled));
    sim->unplug();
    ASSERT_TRUE(WaitUntil([&] { return finished.count() > 0; }));
    EXPECT_EQ(shownStatuses(text), QList<int>{SMS_SEND_FAILED}) << "the open conversation shows it not sent";
    untilStored();
    const int id = rowsWithText(text).value(0).getID();
    EXPECT_EQ(rowsWithText(text).value(0).getSmsSendStatus(), SMS_SEND_FAILED);
    EXPECT_EQ(shownRows(text), (QList<std::pair<int, int>>{{SMS_SEND_FAILED, id}})) << "the conversation names the stored row";
    ASSERT_EQ(bean()->m_SendFailedList.size(), 1) << "ready to be sent again";
    EXPECT_EQ(bean()->m_SendFailedList[0].getID(), id);
    EXPECT_LT(bean()->m_SendSuccessCount, bean()->m_SendTotalCount);
    QTest::qWait(500);
    EXPECT_EQ(finished.count(), 1) << "told once";

    // back again, the modem hands over part 1's report: no news of a message not sent
    sim->clearFaults();
    sim->replug();
    ASSERT_TRUE(WaitUntil([] { return bean()->m_SimSmsLoaded; }, 60000));
    ASSERT_TRUE(WaitUntil([&] { return storeSize("SR") == 0; }));
    QTest::qWait(300);
    EXPECT_EQ(delivered.count(), 0) << "one part delivered is not the message";
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(rowsWithText(text).value(0).getSmsSendStatus(), SMS_SEND_FAILED);
}

// Regression: the end of a send on a removed modem, arriving after the port came back
// under the same name, was taken for the end of the send running there now: its rows
// were marked failed while the modem still sent them, and the service was free again.
TEST_F(SmsSendTest, ALateEndOfAnEarlierSendLeavesTheRunningSendAlone)
{
    startSms();
    sim->setDelay("+CMGS", std::chrono::milliseconds(1500));
    QSignalSpy finished(bean(), &OvServiceSmsBeanForUiRead::signalSmsSendFinished);
    ASSERT_TRUE(sms()->sendSms("still going", {kNumbers[0]}, 0));
    ASSERT_TRUE(WaitUntil([&] {
        for (const std::string &line : sim->commands())
            if (line.rfind("AT+CMGS=", 0) == 0)
                return true;
        return false;
    })) << "the modem is being sent to";
    // What the removed device's send thread posts as it ends, same event and port name.
    QCoreApplication::postEvent(sms(), new OvCallbackEvent(QEvent::Type(OvEventType::ServiceCallback),
                                                           KIV_RAX_CALLBACK_DEVICE_SMS_SEND_SMS_FINISHED,
                                                           L"/dev/atttyUSB0"));
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(bean()->m_SendingIds.size(), 1);
    EXPECT_TRUE(sms()->isBusy());
    untilStored();
    EXPECT_EQ(rowsWithText("still going").value(0).getSmsSendStatus(), SMS_SEND_SENDING);
    EXPECT_FALSE(sms()->sendSms("refused meanwhile", {kNumbers[1]}, 0));

    ASSERT_TRUE(WaitUntil([&] { return finished.count() >= 1; }, 60000));
    untilStored();
    EXPECT_TRUE(bean()->m_SendingIds.isEmpty());
    EXPECT_EQ(rowsWithText("still going").value(0).getSmsSendStatus(), SMS_SEND_SENT);
}

} // namespace

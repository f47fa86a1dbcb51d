// Store operations through the real SMS service against the simulated modem's SM
// store: delete, copy and move between the SIM and the PC, a full SIM; and the
// settings, templates, signature, export and import.
#include "SmsServiceSimFixture.h"

#include "OvSmsTemplateDbAccessor.h"
#include "OvBackupRestoreTool.h"
#include "OvSmsTemplateRecord.h"
#include "OvSmsTool.h"

#include "HeldDatabase.h"
#include "OvStallWatch.h"
#include "ReadOnlyFolder.h"
#include "RowCopies.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QThread>
#include <optional>

#include <sys/stat.h>

namespace {

using ovtest::WaitUntil;

// The test thread's connections are opened again, so they see the folder as it is now.
void reopenDatabase()
{
    const QString thread = QLatin1Char('#') + QString::number(quintptr(QThread::currentThreadId()), 16);
    for (const QString &name : QSqlDatabase::connectionNames())
        if (name.endsWith(thread))
            QSqlDatabase::removeDatabase(name);
}

class SmallSimTest : public ovtest::SmsServiceTest {
protected:
    SmallSimTest() { profileText = "[sms]\nsm_capacity = 4\nsm_fill = 2\n"; }

    // Runs a bulk operation and waits for its end; its result.
    bool untilFinished(const std::function<bool()> &operation, int timeoutMs = 30000)
    {
        QSignalSpy finished(bean(), &OvServiceSmsBeanForUiRead::signalSmsProgressFinished);
        const bool result = operation();
        EXPECT_TRUE(WaitUntil([&] { return finished.count() == 1; }, timeoutMs));
        return result;
    }
    // What an export's file came to (written or not), told after the call; nullopt when
    // the export did not start or was never told.
    std::optional<bool> exported(const std::function<bool()> &operation)
    {
        QSignalSpy told(bean(), &OvServiceSmsBeanForUiRead::signalSmsExportFinished);
        if (!operation() || !WaitUntil([&] { return told.count() > 0; }, 60000))
            return std::nullopt;
        return told.first().first().toBool();
    }
    // The texts the SIM list and the shown box show, in their order.
    static QStringList simListContents()
    {
        const OvSmsRecordListModel &list = bean()->m_SimListModel;
        QStringList out;
        for (int row = 0; row < list.rowCount(); ++row)
            out << list.index(row, 0).data().toMap().value(smsInfoKey(SmsInfo_Content)).toString();
        return out;
    }
    static QStringList shownBoxContents()
    {
        QStringList out;
        for (const OvSmsEntity &row : bean()->m_RecordModel.entities())
            out << row.getContent();
        return out;
    }
    static QList<OvSmsRecord> rowsIn(LOCATION_TYPE location)
    {
        QList<OvSmsRecord> out;
        for (const OvSmsRecord &row : rows())
            if (row.getLocation() == location)
                out << row;
        return out;
    }
    int draft(const QString &text)
    {
        EXPECT_TRUE(sms()->saveSms(text, {"+4915155555555"}, 0));
        untilStored();
        for (const OvSmsRecord &row : rows())
            if (row.getContent() == text)
                return row.getID();
        return -1;
    }
};

// Each case starts with the simulated SIM holding two of its four messages.
TEST_F(SmallSimTest, CopyFromTheSimKeepsItOnBoth)
{
    startSms();
    const QList<OvSmsRecord> onSim = rowsIn(LOCATION_SIM);
    ASSERT_EQ(onSim.size(), 2);
    ASSERT_EQ(bean()->m_SmsConfig.m_SimCapacity, 4);
    EXPECT_TRUE(untilFinished([&] { return sms()->copySmsBetweenPcSim({onSim[0].getID()}, false); }));
    EXPECT_EQ(bean()->m_CopySuccessCount, 1);
    EXPECT_EQ(rowsIn(LOCATION_PC).size(), 1);
    EXPECT_EQ(storeSize("SM"), 2u);
}

TEST_F(SmallSimTest, MoveFromTheSimTakesItOffTheSim)
{
    startSms();
    const QList<OvSmsRecord> onSim = rowsIn(LOCATION_SIM);
    ASSERT_EQ(onSim.size(), 2);
    EXPECT_TRUE(untilFinished([&] { return sms()->copySmsBetweenPcSim({onSim[1].getID()}, true); }));
    EXPECT_EQ(bean()->m_CopySuccessCount, 1);
    EXPECT_EQ(rowsIn(LOCATION_SIM).size(), 1);
    EXPECT_EQ(storeSize("SM"), 1u);
    EXPECT_EQ(rowsIn(LOCATION_PC).size(), 1);
}

TEST_F(SmallSimTest, MoveFromThePcWritesItToTheSimWithItsIndex)
{
    startSms();
    ASSERT_EQ(rowsIn(LOCATION_SIM).size(), 2);
    const int first = draft("to the SIM");
    EXPECT_TRUE(untilFinished([&] { return sms()->copySmsBetweenPcSim({first}, true); }));
    EXPECT_EQ(bean()->m_CopySuccessCount, 1);
    EXPECT_EQ(storeSize("SM"), 3u);
    EXPECT_FALSE(rows().isEmpty());
    EXPECT_TRUE(rowsIn(LOCATION_PC).isEmpty()) << "the PC row goes";
    bool onSimNow = false;
    for (const OvSmsRecord &row : rowsIn(LOCATION_SIM))
        onSimNow = onSimNow || (row.getContent() == "to the SIM" && !row.getComplexIndex().isEmpty());
    EXPECT_TRUE(onSimNow);
    EXPECT_EQ(bean()->m_SimDraftCount, 1);
}

TEST_F(SmallSimTest, AFullSimRefusesTheRestOnceAndTheyStayOnThePc)
{
    startSms();
    ASSERT_EQ(rowsIn(LOCATION_SIM).size(), 2);
    // Two fit, the third is refused once with a warning.
    const QVector<int> three = {draft("a"), draft("b"), draft("c")};
    QSignalSpy full(bean(), &OvServiceSmsBeanForUiRead::signalSmsSimMemoryFull);
    EXPECT_TRUE(untilFinished([&] { return sms()->copySmsBetweenPcSim(three, true); }));
    EXPECT_EQ(bean()->m_CopySuccessCount, 2);
    EXPECT_EQ(bean()->m_CopyFailedCount, 1);
    EXPECT_EQ(full.count(), 1);
    EXPECT_EQ(storeSize("SM"), 4u);
    EXPECT_EQ(rowsIn(LOCATION_PC).size(), 1) << "the refused draft keeps its row";
}

TEST_F(SmallSimTest, AMissingIdStopsTheCopyBeforeAnythingHappens)
{
    startSms();
    EXPECT_FALSE(sms()->copySmsBetweenPcSim({draft("c"), 9999}, false));
}

TEST_F(SmallSimTest, DeletingASimMessageTakesItFromTheSimAtOnce)
{
    startSms();
    const QList<OvSmsRecord> onSim = rowsIn(LOCATION_SIM);
    ASSERT_EQ(onSim.size(), 2);
    EXPECT_TRUE(untilFinished([&] { return sms()->deleteSms({onSim.first().getID()}, false); }));
    EXPECT_EQ(bean()->m_DeleteSuccessCount, 1);
    EXPECT_EQ(storeSize("SM"), 1u);
    EXPECT_EQ(rowsIn(LOCATION_SIM).size(), 1);
}

TEST_F(SmallSimTest, APcMessageGoesToTheDustbinFirstThenForGood)
{
    startSms();
    const QList<OvSmsRecord> onSim = rowsIn(LOCATION_SIM);
    ASSERT_EQ(onSim.size(), 2);
    ASSERT_TRUE(untilFinished([&] { return sms()->copySmsBetweenPcSim({onSim[0].getID()}, false); }));
    ASSERT_EQ(rowsIn(LOCATION_PC).size(), 1);
    const int pcId = rowsIn(LOCATION_PC).first().getID();
    const int kind = rowsIn(LOCATION_PC).first().getExtendBoxType();
    EXPECT_TRUE(untilFinished([&] { return sms()->deleteSms({pcId}, false); }));
    EXPECT_EQ(rowsIn(LOCATION_PC).first().getExtendBoxType(), kind + SMS_EXTEND_FLAG_DUSTBIN);
    EXPECT_TRUE(untilFinished([&] { return sms()->deleteSms({pcId}, false); }));
    EXPECT_TRUE(rowsIn(LOCATION_PC).isEmpty());
    EXPECT_EQ(storeSize("SM"), 2u) << "the SIM keeps its own";
}

// Regression: deleting and moving PC messages and replacing a conversation's draft
// wrote on the GUI thread, which waited for a database another program held and then
// dropped the change. They are written on the store thread, in the order asked: held
// shorter than its wait, they land once the database is free; held longer, they are
// refused, the user is told once and the rows stay.
TEST_F(SmallSimTest, DeletesAndMovesWhileAnotherProgramHoldsTheDatabaseNeitherHoldTheWindowNorGetLost)
{
    startSms();
    const auto restore = qScopeGuard([] { OvDbSqliteBase::setWorkerBusyWaitMs(5000); });
    const auto kindOf = [](int id) {
        for (const OvSmsRecord &row : rows())
            if (row.getID() == id)
                return int(row.getExtendBoxType());
        return -1; // gone
    };
    const struct {
        const char *what;
        int storeWaitMs; // how long the store thread waits for the lock
        bool written;
        int told;        // notices that a change could not be saved
    } cases[] = {
        {"held shorter than the store thread waits", 5000, true, 0},
        {"held longer: the changes are refused", 200, false, 1},
    };
    const auto draftsTo = [](const QString &number) {
        QStringList texts;
        for (const OvSmsRecord &row : rows())
            if (row.getSmsNumber() == number && row.getExtendBoxType() == SMS_EXTEND_UNSENT)
                texts << row.getContent();
        return texts;
    };
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A conversation's draft, replaced as its page does: the old one dropped, the new saved.
        const QString talk = QStringLiteral("+49170990%1").arg(round++);
        ASSERT_TRUE(sms()->saveSms(QStringLiteral("old draft"), {talk}, 0));
        untilStored();
        const int binned = draft(QStringLiteral("to the dustbin ") + c.what);
        const int gone = draft(QStringLiteral("for good ") + c.what);
        const int important = draft(QStringLiteral("important ") + c.what);
        OvDbSqliteBase::setWorkerBusyWaitMs(c.storeWaitMs);
        QSignalSpy told(bean(), &OvServiceSmsBeanForUiRead::signalSmsStoreWriteRefused);
        QSignalSpy finished(bean(), &OvServiceSmsBeanForUiRead::signalSmsProgressFinished);
        {
            ovtest::HeldDatabase holder(OvGlobalEnv::DefaultDBPath);
            ASSERT_TRUE(holder.held());
            const qint64 stall = ovtest::LongestStallOf(
                [&] {
                    EXPECT_TRUE(sms()->deleteSms({binned}, false));
                    EXPECT_TRUE(sms()->deleteSms({gone}, true));
                    EXPECT_TRUE(sms()->moveSmsToMydoc({important}));
                    EXPECT_TRUE(sms()->deleteChatSessionDraft(talk));
                    EXPECT_TRUE(sms()->saveSms(QStringLiteral("new draft"), {talk}, 0));
                },
                1500); // longer than the refusals one after the other
            RecordProperty(c.written ? "longest_gui_block_ms" : "longest_gui_block_ms_refused", int(stall));
            EXPECT_LE(stall, ovtest::StallBoundMs(200)) << "the GUI thread waited on the database";
            EXPECT_EQ(kindOf(gone), int(SMS_EXTEND_UNSENT)) << "nothing written while the database is held";
            ASSERT_TRUE(holder.release());
        }
        ASSERT_TRUE(WaitUntil([&] { return finished.count() == 3; })) << "each change is told finished";
        if (c.written) {
            EXPECT_EQ(kindOf(binned), SMS_EXTEND_UNSENT + SMS_EXTEND_FLAG_DUSTBIN);
            EXPECT_EQ(kindOf(gone), -1);
            EXPECT_EQ(kindOf(important), int(OvSmsTool::getDestExtendTypeForMoveSmsBetweenBox(SMS_EXTEND_UNSENT, MOVE_INTO_IMPORTANT)));
            EXPECT_EQ(bean()->m_ImportantMovedCount, 1);
            EXPECT_TRUE(WaitUntil([&] { return draftsTo(talk) == QStringList{"new draft"}; })) << draftsTo(talk).join(QLatin1Char('|')).toStdString();
        } else {
            for (int id : {binned, gone, important})
                EXPECT_EQ(kindOf(id), int(SMS_EXTEND_UNSENT)) << "refused changes leave the rows as they were";
            EXPECT_EQ(bean()->m_ImportantMovedCount, 0);
            EXPECT_EQ(bean()->m_DeleteFailedCount, 1);
            QTest::qWait(300);
            EXPECT_EQ(draftsTo(talk), QStringList{"old draft"}) << "the draft as it was";
        }
        EXPECT_EQ(told.count(), c.told);
    }
}

// Regression: once the modem had deleted or written a SIM message, its rows followed
// on the GUI thread, which waited for a database another program held and then lost
// them: a deleted message kept its row until the next SIM read, a message moved to
// the SIM was taken off it again. The rows follow on the store thread, tried again
// until the database is free (the user told once), and each operation is told ended.
TEST_F(SmallSimTest, SimJobsEndingWhileAnotherProgramHoldsTheDatabaseNeitherHoldTheWindowNorLoseTheirRows)
{
    startSms();
    sms()->setStoreRetryMs(50);
    const auto restore = qScopeGuard([] { OvDbSqliteBase::setWorkerBusyWaitMs(5000); });
    const QList<OvSmsRecord> onSim = rowsIn(LOCATION_SIM);
    ASSERT_EQ(onSim.size(), 2);
    const int toSim = draft(QStringLiteral("to the SIM"));
    // The modem takes its time, so the database is held before it answers.
    for (const char *command : {"+CMGD", "+CMGW"})
        sim->setDelay(command, std::chrono::milliseconds(300));
    OvDbSqliteBase::setWorkerBusyWaitMs(200);
    QSignalSpy finished(bean(), &OvServiceSmsBeanForUiRead::signalSmsProgressFinished);
    QSignalSpy told(bean(), &OvServiceSmsBeanForUiRead::signalSmsStoreWriteRefused);
    // Moved off the SIM: its PC row is written before the modem deletes it.
    ASSERT_TRUE(sms()->copySmsBetweenPcSim({onSim[1].getID()}, true));
    untilStored();
    {
        ovtest::HeldDatabase holder(OvGlobalEnv::DefaultDBPath);
        ASSERT_TRUE(holder.held());
        ovtest::StallWatch watch;
        ASSERT_TRUE(sms()->deleteSms({onSim[0].getID()}, false));
        ASSERT_TRUE(sms()->copySmsBetweenPcSim({toSim}, true));
        EXPECT_TRUE(WaitUntil([&] { return finished.count() == 3; })) << "each operation is told ended";
        QTest::qWait(300); // the refused rows are tried again meanwhile
        watch.stop();
        RecordProperty("longest_gui_block_ms", int(watch.longestMs()));
        EXPECT_LE(watch.longestMs(), ovtest::StallBoundMs(200)) << "the GUI thread waited on the database";
        EXPECT_EQ(storeSize("SM"), 1u) << "the modem did its part";
        EXPECT_EQ(rowsIn(LOCATION_SIM).size(), 2) << "nothing written while the database is held";
        EXPECT_EQ(told.count(), 1);
        // The lists show the rows as the modem left them, not the rows stored before.
        ASSERT_TRUE(sms()->loadAllSmsSimList());
        EXPECT_EQ(simListContents(), QStringList{"to the SIM"});
        ASSERT_TRUE(sms()->loadSmsForOneBox(SMS_BOX_PC_DRAFT));
        EXPECT_EQ(shownBoxContents(), QStringList()) << "the draft moved to the SIM is no PC draft";
        ASSERT_TRUE(holder.release());
    }
    const auto contents = [](LOCATION_TYPE location) {
        QStringList out;
        for (const OvSmsRecord &row : rowsIn(location))
            out << row.getContent();
        return out;
    };
    EXPECT_TRUE(WaitUntil([&] { return contents(LOCATION_SIM) == QStringList{"to the SIM"}; }))
        << contents(LOCATION_SIM).join(QLatin1Char('|')).toStdString();
    untilStored();
    QTest::qWait(200);
    EXPECT_EQ(contents(LOCATION_SIM), QStringList{"to the SIM"}) << "the SIM's rows as the SIM holds them";
    EXPECT_FALSE(rowsIn(LOCATION_SIM).value(0).getComplexIndex().isEmpty());
    EXPECT_EQ(contents(LOCATION_PC), QStringList{onSim[1].getContent()}) << "the PC's: the message moved off the SIM";
    EXPECT_EQ(storeSize("SM"), 1u) << "nothing taken back";
    EXPECT_EQ(told.count(), 1);
    ASSERT_TRUE(sms()->loadAllSmsSimList());
    EXPECT_EQ(simListContents(), QStringList{"to the SIM"}) << "once, when stored";
    EXPECT_GT(bean()->m_SimListModel.index(0, 0).data().toMap().value(smsInfoKey(SmsInfo_ID)).toInt(), 0);
    ASSERT_TRUE(sms()->loadSmsForOneBox(SMS_BOX_PC_DRAFT));
    EXPECT_EQ(shownBoxContents(), QStringList());
}

TEST_F(SmallSimTest, ASimReadThatDoesNotStartIsNoted)
{
    sim->failNext("+CMGD=?", 20);
    start();
    EXPECT_TRUE(WaitUntil([] { return bean()->m_SimSmsReadFailed; }));
    EXPECT_FALSE(bean()->m_SimSmsLoaded);
}

TEST_F(SmallSimTest, SettingsTemplatesAndSignature)
{
    startSms();
    ASSERT_TRUE(sms()->saveSmsCenterAddress("+491710000000"));
    ASSERT_TRUE(WaitUntil([] { return bean()->m_SmsConfig.m_ServiceCenter == L"+491710000000"; }));
    std::string centre;
    sim->withState([&](modemsim::ModemState &s) { centre = s.sms.centre; });
    EXPECT_EQ(centre, "+491710000000");
    ASSERT_TRUE(sms()->enableStatusReport(false));
    ASSERT_TRUE(WaitUntil([] { return !bean()->m_SmsConfig.m_StatusReport; }));
    ASSERT_TRUE(sms()->saveSmsStoreTimeSpan(1));
    ASSERT_TRUE(WaitUntil([] { return bean()->m_SmsConfig.m_StoreTimeSpan == 1; }));
    EXPECT_TRUE(sms()->switchDisplayMode(1));
    EXPECT_EQ(config("PublicConfig", "SmsChatMode"), "1");
    ASSERT_TRUE(WaitUntil([] { return bean()->m_SmsConfig.m_NewSmsStore == LOCATION_PC; }));

    // templates (written on the store thread)
    EXPECT_TRUE(sms()->addSmsTemplate("On my way"));
    EXPECT_TRUE(sms()->addSmsTemplate("Call me"));
    untilStored();
    EXPECT_TRUE(sms()->loadAllSmsTemplate());
    EXPECT_EQ(bean()->m_TemplateModel.rowCount(), 2);
    EXPECT_TRUE(sms()->editSmsTemplate(1, "Call me later"));
    untilStored();
    EXPECT_TRUE(sms()->readSmsTemplate(1));
    EXPECT_EQ(bean()->m_TemplateContent, "Call me later");
    EXPECT_FALSE(sms()->readSmsTemplate(42));
    EXPECT_TRUE(sms()->deleteSmsTemplate({1, 42}));
    untilStored();
    EXPECT_TRUE(sms()->loadAllSmsTemplate());
    EXPECT_EQ(bean()->m_TemplateModel.rowCount(), 1);

    // the signature: none yet, then stored in row 1
    EXPECT_FALSE(sms()->readSignContent());
    EXPECT_TRUE(bean()->m_SignContent.isEmpty());
    EXPECT_TRUE(sms()->saveSignContent("Regards", true));
    untilStored();
    EXPECT_EQ(bean()->m_SignContent, "Regards") << "shown once written";
    bean()->m_SignContent.clear();
    EXPECT_TRUE(sms()->readSignContent());
    EXPECT_EQ(bean()->m_SignContent, "Regards");
    EXPECT_EQ(bean()->m_SignEnable, "1");
}

// Regression: templates and the signature were written on the GUI thread, which waited
// for a database another program held. They are written on the store thread: the
// window answers throughout; a hold shorter than the store thread's wait has each
// change stored once and shown after it; a longer one leaves the tables as they were,
// the change told once as not saved.
TEST_F(SmallSimTest, TemplatesAndTheSignatureWhileAnotherProgramHoldsTheDatabase)
{
    startSms();
    const auto restore = qScopeGuard([] { OvDbSqliteBase::setWorkerBusyWaitMs(5000); });
    ASSERT_TRUE(sms()->addSmsTemplate(QStringLiteral("kept")));
    ASSERT_TRUE(sms()->addSmsTemplate(QStringLiteral("to go")));
    untilStored();
    ASSERT_TRUE(sms()->loadAllSmsTemplate());
    ASSERT_EQ(bean()->m_TemplateModel.rowCount(), 2);
    const auto templates = [] {
        QStringList out;
        OvSmsTemplateDbAccessor db(OvGlobalEnv::DefaultDBPath);
        QMap<int, OvDbItemBase *> rows = db.LoadAllItem();
        for (OvDbItemBase *row : std::as_const(rows))
            out << QString::number(row->getID()) + QLatin1Char('=') + static_cast<OvSmsTemplateRecord *>(row)->getContent();
        qDeleteAll(rows);
        return out.join(QLatin1Char(' '));
    };
    const auto shown = [] {
        QStringList out;
        for (int row = 0; row < bean()->m_TemplateModel.rowCount(); ++row)
            out << bean()->m_TemplateModel.index(row, 1).data().toString();
        return out.join(QLatin1Char(' '));
    };
    const struct {
        const char *what;
        int storeWaitMs;
        bool written;
    } cases[] = {
        {"held shorter than the store thread waits", 5000, true},
        {"held longer: the changes are refused", 200, false},
    };
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = templates();
        const QString sign = QStringLiteral("-- Ann %1").arg(++round);
        OvDbSqliteBase::setWorkerBusyWaitMs(c.storeWaitMs);
        QSignalSpy told(bean(), &OvServiceSmsBeanForUiRead::signalSmsStoreWriteRefused);
        QSignalSpy templatesSaved(bean(), &OvServiceSmsBeanForUiRead::signalSmsTemplatesSaved);
        QSignalSpy signSaved(bean(), &OvServiceSmsBeanForUiRead::signalSmsSignSaved);
        {
            ovtest::HeldDatabase holder(OvGlobalEnv::DefaultDBPath);
            ASSERT_TRUE(holder.held());
            const qint64 stall = ovtest::LongestStallOf(
                [&] {
                    EXPECT_TRUE(sms()->addSmsTemplate(QStringLiteral("new ") + c.what));
                    EXPECT_TRUE(sms()->editSmsTemplate(1, QStringLiteral("kept, edited ") + c.what));
                    EXPECT_TRUE(sms()->deleteSmsTemplate({2}));
                    EXPECT_TRUE(sms()->saveSignContent(sign, true));
                },
                c.written ? 300 : 1200); // longer than the refusals one after the other
            RecordProperty(c.written ? "longest_gui_block_ms" : "longest_gui_block_ms_refused", int(stall));
            EXPECT_LE(stall, ovtest::StallBoundMs(200)) << "the GUI thread waited on the database";
            EXPECT_EQ(templates(), before) << "nothing written while the database is held";
            EXPECT_NE(bean()->m_SignContent, sign) << "not shown before it is stored";
            ASSERT_TRUE(holder.release());
        }
        ASSERT_TRUE(WaitUntil([&] { return templatesSaved.count() == 3 && signSaved.count() == 1; }));
        for (const auto &saved : {templatesSaved.first(), templatesSaved.last(), signSaved.first()})
            EXPECT_EQ(saved.first().toBool(), c.written);
        EXPECT_EQ(told.count(), c.written ? 0 : 1) << "told once";
        if (c.written) {
            EXPECT_EQ(templates(), QStringLiteral("1=kept, edited %1 3=new %1").arg(QLatin1String(c.what)));
            EXPECT_EQ(shown(), QStringLiteral("kept, edited %1 new %1").arg(QLatin1String(c.what))) << "shown once written";
            EXPECT_EQ(bean()->m_SignContent, sign);
            bean()->m_SignContent.clear();
            EXPECT_TRUE(sms()->readSignContent());
            EXPECT_EQ(bean()->m_SignContent, sign) << "stored";
            EXPECT_EQ(bean()->m_SignEnable, "1");
            // The next case starts from two templates again.
            ASSERT_TRUE(sms()->addSmsTemplate(QStringLiteral("to go")));
            untilStored();
            EXPECT_EQ(templates(), QStringLiteral("1=kept, edited %1 3=new %1 4=to go").arg(QLatin1String(c.what)));
        } else {
            QTest::qWait(300);
            EXPECT_EQ(templates(), before) << "refused changes leave the templates as they were";
            EXPECT_NE(bean()->m_SignContent, sign);
            ASSERT_TRUE(sms()->readSignContent());
            EXPECT_NE(bean()->m_SignContent, sign) << "the signature as it was";
        }
    }
}

TEST_F(SmallSimTest, ExportAndImportAndAnImportStoppedByAFullSim)
{
    startSms();
    const int first = draft("first line\nsecond line");
    const int second = draft("plain");
    const QString file = path("messages.txt");
    ASSERT_EQ(exported([&] { return sms()->exportBoxSms(file, SMS_BOX_PC_DRAFT); }), true);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = written.readAll().split('\n');
    ASSERT_EQ(lines.size(), 4) << "header, two messages, the last line end";
    EXPECT_TRUE(lines[1].contains("first line\\nnsecond line") || lines[2].contains("first line\\nnsecond line"));

    // Regression: restoring a backup twice added every message twice.
    EXPECT_TRUE(untilFinished([&] { return sms()->importSmsFromTxtFile(file); }));
    EXPECT_EQ(bean()->m_PcDraftCount, 2) << "the messages are there already";
    EXPECT_EQ(bean()->m_Restore.taken, 0);
    EXPECT_EQ(bean()->m_Restore.present, 2);

    QSignalSpy progress(bean(), &OvServiceSmsBeanForUiRead::signalProgressChanged);
    ASSERT_TRUE(untilFinished([&] { return sms()->deleteSms({first, second}, true); }));
    progress.clear();
    sms()->setRestoreBatch(1); // the progress follows each committed batch
    EXPECT_TRUE(untilFinished([&] { return sms()->importSmsFromTxtFile(file); }));
    EXPECT_EQ(bean()->m_PcDraftCount, 2) << "restored rows are added";
    EXPECT_EQ(bean()->m_Restore.taken, 2);
    EXPECT_TRUE(bean()->m_Restore.problemId.isEmpty());
    EXPECT_EQ(progress.count(), 2);
    int multiline = 0;
    for (const OvSmsRecord &row : rows())
        multiline += row.getContent() == "first line\nsecond line";
    EXPECT_EQ(multiline, 1);

    // a SIM line while the SIM is full: the lines before stay, the views reload,
    // the progress ends
    sim->withState([](modemsim::ModemState &s) {
        auto &sm = *s.sms.store("SM");
        for (int i = 1; i <= sm.capacity; ++i)
            sm.messages[i] = sm.messages.begin()->second;
    });
    OvSmsRecord onPc = rowsIn(LOCATION_PC).first();
    onPc.setContent(QStringLiteral("a message not stored yet"));
    OvSmsRecord onSim = rowsIn(LOCATION_SIM).first();
    onSim.setContent(QStringLiteral("another message not stored yet"));
    QList<QStringList> records{OvSmsRecord::getColumnNameList(), onPc.toStringList(), onSim.toStringList()};
    const QString mixed = path("mixed.txt");
    ASSERT_TRUE(OvBackupRestoreTool(mixed).ExportRecordToFile(records));
    EXPECT_TRUE(untilFinished([&] { return sms()->importSmsFromTxtFile(mixed); }));
    EXPECT_EQ(bean()->m_PcDraftCount, 3) << "the PC line before the refused SIM line stays";
    EXPECT_EQ(bean()->m_Restore.simRefused, 1);
}

// Regression: a damaged, empty or cut backup failed without a word, unreadable lines
// went unnoticed, and a named pipe held the window until something wrote to it. Each
// restore ends and says what it did.
TEST_F(SmallSimTest, ARestoreTellsWhatItTookSkippedAndWhyItFailed)
{
    startSms();
    draft("kept");
    const QString good = path("good.txt");
    ASSERT_EQ(exported([&] { return sms()->exportBoxSms(good, SMS_BOX_PC_DRAFT); }), true);
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray backup = goodFile.readAll();
    const QByteArray header = backup.left(backup.indexOf('\n') + 1);
    const QByteArray line = backup.mid(header.size());
    QByteArray otherLine = line;
    otherLine.replace("kept", "restored");
    const QByteArray thirdLine = QByteArray(otherLine).replace("restored", "third");
    ASSERT_NE(otherLine, line);

    const QString fifo = path("pipe.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    struct Case {
        const char *name;
        QString file;       // a file of these bytes, unless set
        QByteArray bytes;
        const char *problemId;
        int taken;
        QList<int> skipped;
    } const cases[] = {
        {"empty file", {}, "", "Warning_SmsRestore_NotBackup_Str", 0, {}},
        {"header only", {}, header, "Warning_SmsRestore_NotBackup_Str", 0, {}},
        {"not a backup", {}, "\x01\x02garbage\nmore\n", "Warning_SmsRestore_NotBackup_Str", 0, {}},
        {"only damaged lines", {}, header + "1\t2\n", "Warning_SmsRestore_NotBackup_Str", 0, {2}},
        {"cut in the last line", {}, header + otherLine + thirdLine.left(thirdLine.size() / 2), "", 1, {3}},
        {"missing", path("missing.txt"), {}, "Warning_File_Unreadable_Str", 0, {}},
        {"a folder", path("."), {}, "Warning_File_NotRegular_Str", 0, {}},
        {"a named pipe", fifo, {}, "Warning_File_NotRegular_Str", 0, {}},
    };
    for (const Case &c : cases) {
        QString file = c.file;
        if (file.isEmpty()) {
            file = path(QStringLiteral("case.txt"));
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(c.bytes);
        }
        EXPECT_TRUE(untilFinished([&] { return sms()->importSmsFromTxtFile(file); })) << c.name;
        const OvSmsRestoreOutcome &outcome = bean()->m_Restore;
        EXPECT_EQ(outcome.problemId, QString::fromLatin1(c.problemId)) << c.name;
        EXPECT_EQ(outcome.taken, c.taken) << c.name;
        EXPECT_EQ(outcome.skippedLines, c.skipped) << c.name;
    }
    EXPECT_EQ(bean()->m_PcDraftCount, 2) << "only the whole line of the cut file was added";
}

// Regression: the PC lines of a restore that the database refused were reported as
// restored. Nothing is kept and the user is told.
TEST_F(SmallSimTest, ARestoreTheDatabaseRefusesKeepsNothingAndSaysSo)
{
    startSms();
    draft("kept");
    const QString file = path("backup.txt");
    // Written here, not by the service's export: the read-only view below reaches only
    // the threads started after it, the side work's among them.
    QList<QStringList> backup{OvSmsRecord::getColumnNameList()};
    for (const OvSmsRecord &row : rows())
        backup << row.toStringList();
    ASSERT_TRUE(OvBackupRestoreTool(file).ExportRecordToFile(backup));
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    in.close();
    const QByteArray line = bytes.mid(bytes.indexOf('\n') + 1);
    bytes += QByteArray(line).replace("kept", "new one") + QByteArray(line).replace("kept", "new two");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
    out.close();

    pemtest::ReadOnlyFolder readOnly(QFileInfo(OvGlobalEnv::GetDBAbsolutePath()).absolutePath().toStdString());
    if (!readOnly.ok())
        GTEST_SKIP() << readOnly.error();
    reopenDatabase();
    EXPECT_TRUE(untilFinished([&] { return sms()->importSmsFromTxtFile(file); }));
    EXPECT_EQ(bean()->m_Restore.problemId, QStringLiteral("Warning_SmsRestore_NotStored_Str"));
    EXPECT_EQ(bean()->m_Restore.taken, 0);
    EXPECT_EQ(bean()->m_PcDraftCount, 1);
}

// Regression: a 100,000-line backup was parsed and stored on the GUI thread, which stood
// still for 38 s with no progress shown. The lines go in on the side thread, committed
// in batches, with the progress counting rows; a cancel keeps the batches committed
// before it and says how many.
TEST_F(SmallSimTest, AHundredThousandLineRestoreCountsItsRowsAndCanBeCancelled)
{
    startSms();
    draft("template");
    // Each line its own time, as a real backup has.
    OvSmsRecord model = rowsIn(LOCATION_PC).first();
    const QDateTime start = model.getSmsTime();
    const auto backup = [&](const QString &name, const QString &word) {
        QList<QStringList> records{OvSmsRecord::getColumnNameList()};
        for (int i = 0; i < 100000; ++i) {
            model.setContent(word + QString::number(i));
            model.setSmsTime(start.addSecs(-i));
            records << model.toStringList();
        }
        const QString file = path(name);
        EXPECT_TRUE(OvBackupRestoreTool(file).ExportRecordToFile(records));
        return file;
    };
    const QString whole = backup("whole.txt", "whole ");
    const QString cut = backup("cut.txt", "cut ");
    // Regression: a message marked read while a batch of the restore held the write lock
    // was refused after the GUI thread's short wait. The batch makes way for it.
    OvSmsRecord unread = model;
    unread.setID(-1);
    unread.setContent(QStringLiteral("read while restoring"));
    unread.setExtendBoxType(SMS_EXTEND_UNREAD);
    OvSmsDbAccessor store(OvGlobalEnv::DefaultDBPath);
    ASSERT_TRUE(store.InsertItem(unread));
    std::optional<bool> readMidway;
    QSignalSpy progress(bean(), &OvServiceSmsBeanForUiRead::signalProgressChanged);
    QObject::connect(bean(), &OvServiceSmsBeanForUiRead::signalProgressChanged, bean(), [&] {
        if (!readMidway && bean()->m_SmsProgressDone > 0)
            readMidway = sms()->readSms(unread.getID());
    });

    // The open box page shows the drafts, where the restored rows go, and loads them
    // again whenever the counts change.
    ASSERT_TRUE(sms()->loadSmsForOneBox(SMS_BOX_PC_DRAFT));
    QObject::connect(bean(), &OvServiceSmsBeanForUiRead::signalSmsCountChanged, bean(),
                     [] { sms()->loadSmsForOneBox(SMS_BOX_PC_DRAFT); });

    ovtest::StallWatch watch;
    // A whole restore of this size takes a minute or more under the thread sanitizer.
    EXPECT_TRUE(untilFinished([&] { return sms()->importSmsFromTxtFile(whole); }, 240000));
    watch.stop();
    RecordProperty("longest_gui_block_ms", int(watch.longestMs()));
    // Regression: the conversations were read again on the GUI thread at the end (0.9 s still).
    EXPECT_LE(watch.longestMs(), ovtest::StallBoundMs(200));
    EXPECT_EQ(readMidway, std::optional<bool>(true));
    const auto kindOfMarked = [&] {
        std::unique_ptr<OvDbItemBase> marked(store.GetItem(unread.getID()));
        const auto *row = dynamic_cast<OvSmsRecord *>(marked.get());
        return row ? int(row->getExtendBoxType()) : -1;
    };
    EXPECT_TRUE(WaitUntil([&] { return kindOfMarked() == SMS_EXTEND_READ; }));
    EXPECT_EQ(bean()->m_Restore.taken, 100000);
    EXPECT_EQ(bean()->m_RecordModel.rowCount(), 100001) << "the open box shows the restored drafts";
    EXPECT_TRUE(bean()->m_Restore.problemId.isEmpty());
    EXPECT_GE(progress.count(), 100000 / 500) << "a step per committed batch";
    EXPECT_EQ(bean()->m_SmsProgressDone, 100000);
    EXPECT_EQ(bean()->m_SmsProgressTotal, 0) << "no restore runs any more";

    // Regression: a backup of every message was read and written on the GUI thread.
    ovtest::StallWatch exportWatch;
    ASSERT_EQ(exported([&] { return sms()->exportAllSms(path("all.txt")); }), true);
    exportWatch.stop();
    RecordProperty("longest_gui_block_ms_export", int(exportWatch.longestMs()));
    EXPECT_LE(exportWatch.longestMs(), 200);
    QFile all(path("all.txt"));
    ASSERT_TRUE(all.open(QIODevice::ReadOnly));
    EXPECT_EQ(all.readAll().count("whole "), 100000) << "every restored row";

    progress.clear();
    QSignalSpy finished(bean(), &OvServiceSmsBeanForUiRead::signalSmsProgressFinished);
    ASSERT_TRUE(sms()->importSmsFromTxtFile(cut));
    ASSERT_TRUE(WaitUntil([&] { return bean()->m_SmsProgressDone >= 2000; }, 60000));
    sms()->cancelSmsRestore();
    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1; }, 60000));
    const OvSmsRestoreOutcome &outcome = bean()->m_Restore;
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_GE(outcome.taken, 2000);
    EXPECT_LT(outcome.taken, 100000);
    EXPECT_EQ(outcome.taken % 500, 0) << "whole batches only";
    int kept = 0;
    for (const OvSmsRecord &row : rows())
        kept += row.getContent().startsWith(QLatin1String("cut "));
    EXPECT_EQ(kept, outcome.taken) << "the batches committed before the cancel stay, and are counted";
}

// Regression: opening a box of 100,000 messages read them on the GUI thread (about a
// second). A large box is read on a thread of the service and shown when it is there;
// meanwhile the page answers and shows no rows of the box it left, and a read of a box
// the user has left again is dropped.
TEST_F(SmallSimTest, OpeningABoxOfAHundredThousandMessagesLeavesThePageAnswering)
{
    startSms();
    const int model = draft("model");
    // The inbox filled by another connection, with rows as the service writes them.
    ASSERT_TRUE(ovtest::CopyRow(OvGlobalEnv::DefaultDBPath, QStringLiteral("Sms"), model, 100000,
                                {{QStringLiteral("Content"), QStringLiteral("'inbox ' || i")},
                                 {QStringLiteral("ExtendBoxType"), QString::number(int(SMS_EXTEND_READ))}}));
    // The page as it is built: it shows the box the user picked again whenever the
    // service says so.
    SMS_BOX_TYPE shown = SMS_BOX_PC_INBOX;
    QObject::connect(bean(), &OvServiceSmsBeanForUiRead::signalSmsRefreshCurrentBox, bean(),
                     [&shown] { sms()->loadSmsForOneBox(shown); });
    const auto open = [&shown](SMS_BOX_TYPE box) {
        shown = box;
        ASSERT_TRUE(sms()->loadSmsForOneBox(box));
    };
    const OvSmsRecordModel &page = bean()->m_RecordModel;
    open(SMS_BOX_PC_INBOX); // a first look counts the box (its count comes with its first read)
    ASSERT_EQ(page.rowCount(), 100000);
    open(SMS_BOX_PC_DRAFT);
    ASSERT_EQ(page.rowCount(), 1);

    // The inbox, then the drafts again before its rows are there: the drafts stay.
    open(SMS_BOX_PC_INBOX);
    EXPECT_EQ(page.rowCount(), 0) << "no rows of the box left";
    open(SMS_BOX_PC_DRAFT);
    QTest::qWait(2000);
    EXPECT_EQ(page.box(), SMS_BOX_PC_DRAFT);
    EXPECT_EQ(page.rowCount(), 1) << "the inbox's late rows are dropped";

    ovtest::StallWatch watch;
    open(SMS_BOX_PC_INBOX);
    EXPECT_TRUE(WaitUntil([&] { return page.rowCount() == 100000; }, 60000));
    QTest::qWait(50);
    watch.stop();
    RecordProperty("longest_gui_block_ms", int(watch.longestMs()));
    EXPECT_LE(watch.longestMs(), ovtest::StallBoundMs(200));
    EXPECT_EQ(page.box(), SMS_BOX_PC_INBOX);
    EXPECT_EQ(bean()->m_PcInboxCount, 100000);
    // A search in the box filters the rows read.
    ASSERT_TRUE(sms()->filtrateSms(QStringLiteral("inbox 99999"), SMS_BOX_PC_INBOX));
    EXPECT_EQ(page.rowCount(), 1);
}

// A quit during a large restore stops it after its batch instead of waiting for the
// rest of the file: the batches committed stay, nothing half of one.
TEST_F(SmallSimTest, AQuitDuringALargeRestoreEndsSoonAndKeepsWholeBatches)
{
    startSms();
    draft("template");
    OvSmsRecord model = rowsIn(LOCATION_PC).first();
    QList<QStringList> records{OvSmsRecord::getColumnNameList()};
    for (int i = 0; i < 100000; ++i) {
        model.setContent(QStringLiteral("quit ") + QString::number(i));
        model.setSmsTime(model.getSmsTime().addSecs(-1));
        records << model.toStringList();
    }
    ASSERT_TRUE(OvBackupRestoreTool(path("quit.txt")).ExportRecordToFile(records));
    ASSERT_TRUE(sms()->importSmsFromTxtFile(path("quit.txt")));
    ASSERT_TRUE(WaitUntil([] { return bean()->m_SmsProgressDone >= 1000; }, 60000));
    QElapsedTimer quit;
    quit.start();
    mainService()->processDoQuitProcess();
    RecordProperty("quit_ms", int(quit.elapsed()));
    EXPECT_LT(quit.elapsed(), 2000) << "not the rest of the restore";
    int kept = 0;
    for (const OvSmsRecord &row : rows())
        kept += row.getContent().startsWith(QLatin1String("quit "));
    EXPECT_GE(kept, 1000);
    EXPECT_LT(kept, 100000);
    EXPECT_EQ(kept % 500, 0) << "whole batches only";
}

} // namespace

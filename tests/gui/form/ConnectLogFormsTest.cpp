// The connection log page over a date range (rows, cells, totals, deleting), the
// connect container switching between the connect page and the log, and the
// dual-stack dialog's choices.
#include "ConnectAreaFixture.h"

#include "FormConnect/OvFormConnect.h"
#include "FormConnect/OvFormConnectIPV4V6.h"
#include "FormConnect/OvFormConnectLog.h"
#include "FormConnect/OvFormConnectModule.h"
#include "OvConnectLogModel.h"
#include "OvConnectRecord.h"
#include "OvConnectRecordDbAccessor.h"

#include <QAbstractItemModelTester>
#include <QDateEdit>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

using namespace ovtest;

namespace {

// The log page with its questions answered.
class RecordingLog : public OvFormConnectLog {
public:
    // What the next question returns. The deletion test uses 1 as consent and 2 as refusal; the
    // initial 0 is neither, so a test sets it before the click it wants answered.
    int answer = 0;
    QStringList questions;

protected:
    // Stands in for the page's question, so click() comes back with the answer already acted on.
    // The wording ids pile up in order, which lets a test check how often and what was asked.
    int askUser(const QString &wordingId) override
    {
        questions << wordingId;
        return answer;
    }
};

// Finds a child by object name and type together, at any depth. It gives null when either does not
// match, so a renamed widget in the form breaks the tests here.
template <class W>
W *logWidget(QWidget *form, const char *name)
{
    return form->findChild<W *>(QLatin1String(name));
}

// Rows go straight into the database through storeRecord, the page is then opened by newLog, and
// profiles reads back what the page loaded into the shared read bean. A test stores its rows
// first, because newLog is what makes the page read them.
class ConnectLogTest : public ConnectAreaTest {
protected:
    void SetUp() override
    {
        ConnectAreaTest::SetUp();
        // The timeout is static and outlives a test. The last dialog test lowers it to 50 ms,
        // which would end another test's redial early, so it is put back both here and in
        // TearDown.
        OvFormConnectIPV4V6::SetRedialTimeoutMs(30000);
    }
    void TearDown() override
    {
        // The page goes first, while the base fixture it was built on is still in place.
        m_Log.reset();
        OvFormConnectIPV4V6::SetRedialTimeoutMs(30000);
        ConnectAreaTest::TearDown();
    }
    // Stores one finished connection.
    static void storeRecord(const QString &profile, const QDateTime &at, quint64 rx, quint64 tx, quint64 ms)
    {
        OvConnectRecordDbAccessor accessor(QStringLiteral("OvDb"));
        OvConnectRecord row(0, profile, QStringLiteral("apn"), QStringLiteral("*99#"), QString(), rx, tx, at,
                            QStringLiteral("10.0.0.2"), ms);
        // A fatal failure leaves this helper alone and not the calling test, which then goes on
        // with a row missing.
        ASSERT_TRUE(accessor.InsertItem(row));
    }
    RecordingLog *newLog()
    {
        m_Log = std::make_unique<RecordingLog>();
        m_Log->initFormUi();
        m_Log->resize(640, 470);
        m_Log->show();
        return m_Log.get();
    }
    // Reads the model held by the bean instead of the table's cells, so the names come in model
    // order and show what the last range or deletion left loaded.
    static QStringList profiles()
    {
        QStringList names;
        const OvConnectLogModel *model = bean()->m_ConnectLogModel;
        for (int r = 0; r < model->rowCount(); ++r)
            names << model->record(r)->getProfileName();
        return names;
    }
    // Expects from to be no later than to. The page ties the two edits together: with 10 to 11
    // March set, the from edit ends at 11 March, and a direct move to 12 March would be clipped.
    static void setRange(RecordingLog *log, QDate from, QDate to)
    {
        // Widen first, so neither edit's limit clips the other's new date.
        logWidget<QDateEdit>(log, "dateEditToDate")->setMaximumDate(QDate(7999, 12, 31));
        logWidget<QDateEdit>(log, "dateEditFromDate")->setMinimumDate(QDate(1752, 9, 14));
        logWidget<QDateEdit>(log, "dateEditToDate")->setDate(QDate(7999, 12, 31));
        // The to edit is at its far end now, so any from date fits. The to date follows last, when
        // its lower limit is already the new from date.
        logWidget<QDateEdit>(log, "dateEditFromDate")->setDate(from);
        logWidget<QDateEdit>(log, "dateEditToDate")->setDate(to);
    }
    std::unique_ptr<RecordingLog> m_Log;
};

TEST_F(ConnectLogTest, VolumeCellsCountIn1024StepsWithTheUnitsOfTheOtherPages)
{
    struct Case {
        QVariant value;
        QString text;
    };
    // Below 1024 the count stays whole with no decimals; from 1024 on it is divided and gets two,
    // as in 1536 / 1024 = 1.50 KB. The cast before the shift matters, since 3 << 30 does not fit
    // an int. A negative number or a text gives ERROR.
    const Case volumes[] = {
        {QVariant(quint64(0)), QStringLiteral("0 Bytes")},
        {QVariant(quint64(1023)), QStringLiteral("1023 Bytes")},
        {QVariant(quint64(1024)), QStringLiteral("1.00 KB")},
        {QVariant(quint64(1536)), QStringLiteral("1.50 KB")},
        {QVariant(quint64(1048576)), QStringLiteral("1.00 MB")},
        {QVariant(quint64(3) << 30), QStringLiteral("3.00 GB")},
        {QVariant(-5.0), QStringLiteral("ERROR")},
        {QVariant(QStringLiteral("x")), QStringLiteral("ERROR")},
    };
    for (const Case &c : volumes)
        EXPECT_EQ(OvConnectLogDelegate::volumeText(c.value), c.text) << c.value.toString().toStdString();
}

TEST_F(ConnectLogTest, TheRangeListsItsDaysAndTheTotalsCoverEveryRow)
{
    // The five rows sit on the edges of a two-day range: one second before it, its first instant,
    // its middle, its last second, and the first instant after it. Both end days must count in
    // full.
    const QDate day(2026, 3, 10);
    storeRecord(QStringLiteral("before"), QDateTime(day.addDays(-1), QTime(23, 59, 59)), 1, 1, 1000);
    storeRecord(QStringLiteral("midnight"), QDateTime(day, QTime(0, 0, 0)), 1024, 512, 3725000);
    storeRecord(QStringLiteral("noon"), QDateTime(day.addDays(1), QTime(12, 0, 0)), 1048576, 0, 60000);
    storeRecord(QStringLiteral("last second"), QDateTime(day.addDays(1), QTime(23, 59, 59)), 0, 0, 5000);
    storeRecord(QStringLiteral("after"), QDateTime(day.addDays(2), QTime(0, 0, 0)), 2, 2, 1000);
    RecordingLog *log = newLog();
    auto *table = logWidget<QTableView>(log, "tableViewRecord");
    // Checks the model's signals and indexes each time the range reloads it; in Fatal mode an
    // inconsistency aborts the run at once.
    QAbstractItemModelTester tester(table->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    setRange(log, day, day.addDays(1));
    EXPECT_EQ(profiles(), (QStringList{QStringLiteral("midnight"), QStringLiteral("noon"), QStringLiteral("last second")}));
    EXPECT_TRUE(table->isColumnHidden(OvConnectLogModel::ColumnId));
    EXPECT_EQ(table->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Duration"));

    const QAbstractItemModel *model = table->model();
    // Row 0 began at midnight and lasted 3725000 ms, which is 3725 s or 1 h 2 min 5 s. Column 2 is
    // therefore the start plus the duration, and column 3 the duration alone.
    EXPECT_EQ(OvConnectLogDelegate::cellText(model->index(0, 1)), QStringLiteral("2026-03-10 00:00:00"));
    EXPECT_EQ(OvConnectLogDelegate::cellText(model->index(0, 2)), QStringLiteral("2026-03-10 01:02:05"));
    EXPECT_EQ(OvConnectLogDelegate::cellText(model->index(0, 3)), QStringLiteral("01:02:05"));
    EXPECT_EQ(OvConnectLogDelegate::cellText(model->index(0, 4)), QStringLiteral("1.00 KB"));
    EXPECT_EQ(OvConnectLogDelegate::cellText(model->index(0, 5)), QStringLiteral("512 Bytes"));
    EXPECT_EQ(OvConnectLogDelegate::cellText(model->index(1, 4)), QStringLiteral("1.00 MB"));
    // With this mode durations are rounded up to quarter hours: 3725 s is a little over four
    // quarters and becomes five, 01:15:00, and 60 s becomes one. The same index gives the new
    // text, so the setting is read when the cell text is made.
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("TimeMode"), QStringLiteral("1"));
    EXPECT_EQ(OvConnectLogDelegate::cellText(model->index(0, 3)), QStringLiteral("01:15:00"));
    EXPECT_EQ(OvConnectLogDelegate::cellText(model->index(1, 3)), QStringLiteral("00:15:00"));

    // The totals are those of every stored row, whatever the range.
    const QString data = logWidget<QLabel>(log, "labelDataValue")->text();
    const QString time = logWidget<QLabel>(log, "labelTimeValue")->text();
    // 1 + 3725 + 60 + 5 + 1 = 3792 s, with the rows outside the range included and no rounding to
    // quarters. The data total adds both directions: 1049603 + 515 = 1050118 bytes, just over 1
    // MB.
    EXPECT_EQ(time, QStringLiteral("01:03:12"));
    EXPECT_EQ(data, QStringLiteral("1.00 MB"));
    setRange(log, day.addDays(2), day.addDays(2));
    EXPECT_EQ(profiles(), QStringList{QStringLiteral("after")});
    EXPECT_EQ(logWidget<QLabel>(log, "labelTimeValue")->text(), time);

    // The edits keep the range the right way round.
    EXPECT_EQ(logWidget<QDateEdit>(log, "dateEditToDate")->minimumDate(), day.addDays(2));
    EXPECT_EQ(logWidget<QDateEdit>(log, "dateEditFromDate")->maximumDate(), day.addDays(2));
}

TEST_F(ConnectLogTest, DeletingSelectedOrAllRowsAsksFirstAndRefreshesTotals)
{
    // No range is set in this test: a freshly opened page already lists today's rows, so they are
    // dated today.
    const QDate today = QDate::currentDate();
    // The durations of 10, 20 and 40 s give a different sum for each set of rows left over, so the
    // total tells which row went.
    storeRecord(QStringLiteral("a"), QDateTime(today, QTime(8, 0)), 1000, 0, 10000);
    storeRecord(QStringLiteral("b"), QDateTime(today, QTime(9, 0)), 2000, 0, 20000);
    storeRecord(QStringLiteral("c"), QDateTime(today, QTime(10, 0)), 4000, 0, 40000);
    RecordingLog *log = newLog();
    auto *table = logWidget<QTableView>(log, "tableViewRecord");
    auto *del = logWidget<QPushButton>(log, "pushButtonDelete");
    auto *clear = logWidget<QPushButton>(log, "pushButtonClear");
    ASSERT_EQ(profiles().size(), 3);
    // Delete needs a selected row, while Clear needs just a row in the list.
    EXPECT_FALSE(del->isEnabled());
    EXPECT_TRUE(clear->isEnabled());

    table->selectRow(1);
    EXPECT_TRUE(del->isEnabled());
    // A refusal leaves the rows and the selection alone, so the second click can ask about the
    // same row again.
    log->answer = 2;
    del->click();
    EXPECT_EQ(profiles().size(), 3);
    log->answer = 1;
    del->click();
    EXPECT_EQ(log->questions, (QStringList{QStringLiteral("Warning_DeleteCR_str"), QStringLiteral("Warning_DeleteCR_str")}));
    EXPECT_EQ(profiles(), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    // Row b took its 20 s along: 10 + 40 = 50. The selection went with the row, which switches
    // Delete off again.
    EXPECT_EQ(logWidget<QLabel>(log, "labelTimeValue")->text(), QStringLiteral("00:00:50"));
    EXPECT_FALSE(del->isEnabled());

    // The Delete key does the same while a row is selected.
    table->selectRow(0);
    QTest::keyClick(table, Qt::Key_Delete);
    // The answer is still 1 from above, so the key's question is confirmed and row a goes.
    EXPECT_EQ(profiles(), QStringList{QStringLiteral("c")});

    clear->click();
    EXPECT_EQ(log->questions.last(), QStringLiteral("Warning_ClearCR_str"));
    EXPECT_TRUE(profiles().isEmpty());
    EXPECT_FALSE(clear->isEnabled());
    EXPECT_FALSE(del->isEnabled());
    EXPECT_EQ(logWidget<QLabel>(log, "labelTimeValue")->text(), QStringLiteral("00:00:00"));
    // The empty total reads 0.00 KB, unlike a cell, where volumeText turns zero into 0 Bytes.
    EXPECT_EQ(logWidget<QLabel>(log, "labelDataValue")->text(), QStringLiteral("0.00 KB"));
}

TEST_F(ConnectLogTest, TheContainerSwitchesBetweenTheConnectPageAndTheLog)
{
    auto *module = built<OvFormConnectModule>(OvForms::ConnectModule);
    ASSERT_NE(module, nullptr);
    QStackedWidget *stack = module->stack();
    // The registry hands out the same page objects that the container put on its stack, so plain
    // pointer comparison works below.
    OvFormBase *connectPage = registry().GetOvForm(OvForms::Connect);
    OvFormBase *logPage = registry().GetOvForm(OvForms::ConnectLog);
    ASSERT_EQ(stack->count(), 2);
    EXPECT_EQ(stack->widget(0), connectPage);
    EXPECT_EQ(stack->widget(1), logPage);
    EXPECT_EQ(stack->currentWidget(), connectPage);
    EXPECT_EQ(module->currentSubFormId(), OvForms::Connect);

    // The connect page's records button and the log's return button switch.
    logWidget<QPushButton>(connectPage, "pushButtonRecords")->click();
    // The stack and the sub-form id are checked in pairs, since both must change on the click
    // itself, with no event loop run in between.
    EXPECT_EQ(stack->currentWidget(), logPage);
    EXPECT_EQ(module->currentSubFormId(), OvForms::ConnectLog);
    logWidget<QPushButton>(logPage, "pushButtonReturn")->click();
    EXPECT_EQ(stack->currentWidget(), connectPage);
    EXPECT_EQ(module->currentSubFormId(), OvForms::Connect);
}

TEST_F(ConnectLogTest, TheDualStackDialogRedialsTheFailedFamilyOrKeepsTheConnection)
{
    auto *dialog = built<OvFormConnectIPV4V6>(OvForms::ConnectIPV4V6);
    ASSERT_NE(dialog, nullptr);
    auto *ok = logWidget<QPushButton>(dialog, "pushButtonOK");
    auto *cancel = logWidget<QPushButton>(dialog, "pushButtonCancel");
    auto *info = logWidget<QLabel>(dialog, "labelConnectInfo");
    ASSERT_TRUE(ok && cancel && info);

    // A report while hidden only remembers the family.
    bean()->EmitConnectedSuccessWhenV4orV6Failed(CONNECT_STATE_IPV4V6_V6_ONLY);
    EXPECT_FALSE(dialog->isVisible());
    // isIpv4 names the family that failed, not the one that is up: with IPv6 only, IPv4 is
    // missing.
    EXPECT_TRUE(dialog->isIpv4());

    // The main window opens it for IPv4; continue redials and shows progress.
    dialog->initIPV4V6Status(IPV4V6_STEP_FAILED, true);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(info->text(), dialog->GetWording(QStringLiteral("Internet_ConnectV4Failed_Str")));
    ok->click();
    EXPECT_TRUE(dialog->isRetrying());
    EXPECT_FALSE(ok->isVisible());
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_EQ(info->text(), dialog->GetWording(QStringLiteral("Internet_ConnectV4Info_Str")));
    auto *progress = logWidget<QLabel>(dialog, "labelConnectProcess");
    // The frame checks below go through the movie, so the test stops here without one. A valid
    // movie with 8 frames shows that the animation was found and could be read.
    ASSERT_TRUE(progress && progress->movie());
    EXPECT_TRUE(progress->isVisible());
    EXPECT_TRUE(progress->movie()->isValid());
    EXPECT_EQ(progress->movie()->frameCount(), 8);
    EXPECT_EQ(progress->movie()->state(), QMovie::Running);

    // Still only IPv6: back to the question with both buttons.
    bean()->EmitConnectedSuccessWhenV4orV6Failed(CONNECT_STATE_IPV4V6_V6_ONLY);
    // A report of the same single family during a redial counts as its failure and ends the
    // progress step.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(ok->isVisible());
    EXPECT_EQ(info->text(), dialog->GetWording(QStringLiteral("Internet_ConnectV4Failed_Str")));

    // Both up: gone, and a later drop of one family does not bring it back by itself.
    ok->click();
    bean()->EmitConnectedSuccessWhenV4orV6Failed(CONNECT_STATE_IPV4V6_BOTH);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->isRetrying());
    bean()->EmitConnectedSuccessWhenV4orV6Failed(CONNECT_STATE_IPV4V6_V4_ONLY);
    EXPECT_FALSE(dialog->isVisible());
    // With IPv4 alone up the failed family is now IPv6, and it is remembered although the dialog
    // stays hidden.
    EXPECT_FALSE(dialog->isIpv4());

    // Cancel keeps the connection as it is.
    dialog->initIPV4V6Status(IPV4V6_STEP_FAILED, false);
    cancel->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->isRetrying());

    // The whole connection going down hides it in either step.
    dialog->initIPV4V6Status(IPV4V6_STEP_REDIAL, false);
    setState(CONNECT_STATE_DISCONNECTED);
    EXPECT_FALSE(dialog->isVisible());

    // A redial that brings nothing ends with the wait.
    OvFormConnectIPV4V6::SetRedialTimeoutMs(50);
    // The short wait is set before the click that starts the redial. The dialog is first seen
    // open, so its closing within 2 s comes from the timeout and not from the click.
    dialog->initIPV4V6Status(IPV4V6_STEP_FAILED, false);
    ok->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(waitUntil([&] { return !dialog->isVisible(); }, 2000));
    EXPECT_FALSE(dialog->isRetrying());
}

} // namespace

// The progress window of bulk phonebook operations and the capacity page: the bar's
// steps of a three-contact paste and its hiding, the capacity texts and bars, and a
// capacity page that, once shown, paints nothing while nothing changes.
#include "FormPhoneBook/OvFormContactCapacity.h"
#include "FormPhoneBook/OvFormPhoneBook.h"
#include "FormPhoneBook/OvFormPhonebookModule.h"
#include "FormPhoneBook/OvFormProgress.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "PhonebookFormsFixture.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace {

// Drives the progress window and the capacity page through bean signals and phonebook operations,
// then reads back bar values, visibility, label texts and single pixels. The fixture stores three
// PC contacts before each test, and the expected steps and fill ratios rest on that count. Tests
// build their forms first, so that the forms can react to what follows, and wait for savesEnded()
// after a paste or a delete before they judge the result. The idle test counts paint events
// through an event filter.
class ProgressCapacityTest : public ovtest::PhonebookFormTest {
protected:
    void SetUp() override
    {
        PhonebookFormTest::SetUp();
        addPcContacts({{"Anna", "+4917100001"}, {"Bert", "+4917100002"}, {"Carl", "+4917100003"}});
    }
    // Reads the ids from the bean's contact model, so the result holds just what that model has at
    // the moment of the call.
    static QVector<int> pcIds()
    {
        QVector<int> ids;
        for (const OvContactRecord &r : pbBean()->m_ContactsModel.getContactRecordData())
            ids << r.getID();
        return ids;
    }
};

// Counts the paint events of a widget and its children.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *root)
    {
        // The filter goes on the root and on the children that exist now, at any depth; widgets
        // created later are not counted.
        root->installEventFilter(this);
        for (QWidget *child : root->findChildren<QWidget *>())
            child->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False lets the event travel on, so the watched widgets still paint normally.
        return false;
    }
};

TEST_F(ProgressCapacityTest, ThreeContactPasteStepsTheBarAndHidesAtTheEnd)
{
    auto *page = built<OvFormPhoneBook>(OvForms::PhoneBook);
    auto *progress = built<OvFormProgress>(OvForms::Progress);
    ASSERT_TRUE(page && progress);
    QList<QPair<int, bool>> steps;
    // Qt runs directly connected slots in the order they were connected. Connecting after the form
    // is built lets the lambda read the bar after any slot the form connected while being built.
    QObject::connect(pbBean(), &OvServicePhoneBookBeanForUiRead::signalProgressValuedChanged, progress,
                     [&] { steps << qMakePair(progress->progressValue(), progress->isVisible()); });
    // Loaded first because pcIds() on the next line reads the model.
    book()->loadPbRecordModel(1);
    ASSERT_TRUE(book()->copyPbRecords(pcIds()));
    book()->pastePbRecords(1, 2, QString()); // into the Colleagues group
    ASSERT_TRUE(savesEnded());
    // One of three gives 33 and two of three 66, both rounded down; the last step is seen as 0 on
    // a hidden window, not as 100.
    EXPECT_EQ(steps, (QList<QPair<int, bool>>{{33, true}, {66, true}, {0, false}}));
    EXPECT_FALSE(progress->isVisible()) << "the paste-finished signal leaves it hidden";

    // Shown again, it starts from 0; a full store hides it at once.
    emit pbBean()->signalProgressStart();
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->progressValue(), 0);
    // Arranged before the emit, because the box text is compared right after it without any
    // waiting.
    answerNextBox(1); // the page's store-full warning
    emit pbBean()->signalPCMemoryFull();
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(m_BoxTexts, QStringList{word("Warning_PCFull_str")});
}

TEST_F(ProgressCapacityTest, SmsProgressFillsTheBarWithoutHiding)
{
    auto *progress = built<OvFormProgress>(OvForms::Progress);
    progress->show();
    auto *sms = ovtest::bean<OvServiceSmsBeanForUiRead>(ServiceSms);
    // The signal carries no value, so the bean's field must be set before it is emitted.
    sms->m_SmsProgressValue = 100;
    emit sms->signalProgressChanged();
    EXPECT_EQ(progress->progressValue(), 100);
    EXPECT_TRUE(progress->isVisible());
    QDir().mkpath(QStringLiteral(PEM_ARTIFACT_DIR));
    EXPECT_TRUE(progress->grab().save(QStringLiteral(PEM_ARTIFACT_DIR "/phonebook-progress.png")));
    emit sms->signalSmsProgressFinished();
    EXPECT_FALSE(progress->isVisible());
}

TEST_F(ProgressCapacityTest, BarColumnsFollowTheFillRatio)
{
    // The bar may use the background less head and tail: 200 - 10 - 10 = 180 columns. A ratio of
    // 0.75 gives 135, and 0.001 gives 0.18, which still shows as 1 column.
    const struct {
        int background, head, tail;
        double ratio;
        int columns;
    } cases[] = {{200, 10, 10, 0.75, 135}, {200, 10, 10, 0.0, 0}, {200, 10, 10, 1.0, 180}, {200, 10, 10, 0.001, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(OvFormContactCapacity::barColumns(c.background, c.head, c.tail, c.ratio), c.columns) << c.ratio;
}

TEST_F(ProgressCapacityTest, CapacityPageShowsTextsAndBars)
{
    // Three stored contacts against a capacity of 4 give the 0.75 fill checked below.
    setConfig("PublicConfig", "PhonebookPCCapacity", "4");
    restartService();
    auto *module = built<OvFormPhonebookModule>(OvForms::PhonebookModule);
    auto *capacity = built<OvFormContactCapacity>(OvForms::ContactCapacity);
    ASSERT_TRUE(module && capacity);
    module->slotToPbCapacity();
    module->resize(760, 480);
    module->show();
    QTest::qWait(50);
    auto *pcText = capacity->findChild<QLabel *>("labelPCCapacity");
    EXPECT_EQ(pcText->text(), word("FormPbCapacity_labelPCCapacity_Str").arg(3).arg(4));
    EXPECT_FALSE(capacity->findChild<QLabel *>("labelSimCapacityGraph")->isVisible()) << "no SIM book";

    // 3 of 4 on the 200-pixel background: head 0-9, 135 bar columns, tail from 145.
    const QImage bar = capacity->findChild<QLabel *>("labelPCCapacityGraph")->pixmap().toImage();
    // The pixel positions below hold only for this width, so a different one ends the test here.
    ASSERT_EQ(bar.width(), 200);
    const QColor accent(0x0b, 0x6b, 0xcb);
    EXPECT_EQ(bar.pixelColor(100, 7).rgb(), accent.rgb());
    EXPECT_EQ(bar.pixelColor(150, 7).rgb(), accent.rgb()) << "the tail";
    EXPECT_NE(bar.pixelColor(160, 7).rgb(), accent.rgb()) << "the free part";

    // A deleted contact redraws the bar once it is gone.
    book()->deletePbRecord({pcIds().value(0)});
    ASSERT_TRUE(savesEnded());
    const QImage less = capacity->findChild<QLabel *>("labelPCCapacityGraph")->pixmap().toImage();
    // Two of four leaves 90 columns, so the tail covers 100 to 109 and pixel 130, filled before,
    // is now free.
    EXPECT_NE(less.pixelColor(130, 7).rgb(), accent.rgb());
    QDir().mkpath(QStringLiteral(PEM_ARTIFACT_DIR));
    EXPECT_TRUE(module->grab().save(QStringLiteral(PEM_ARTIFACT_DIR "/phonebook-capacity.png")));

    capacity->findChild<QPushButton *>("pushButtonBack")->click();
    EXPECT_EQ(module->currentFormId(), OvForms::PhoneBookListMode);
}

TEST_F(ProgressCapacityTest, IdleCapacityPagePaintsNothing)
{
    auto *module = built<OvFormPhonebookModule>(OvForms::PhonebookModule);
    auto *capacity = built<OvFormBase>(OvForms::ContactCapacity);
    module->slotToPbCapacity();
    module->show();
    QTest::qWait(200);
    // Created after the first wait, so the paints caused by showing the page are not counted.
    PaintCounter counter(capacity);
    QTest::qWait(2000);
    EXPECT_EQ(counter.paints, 0);
}

} // namespace

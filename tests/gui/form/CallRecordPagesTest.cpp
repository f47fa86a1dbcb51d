// The call history and call detail pages and their row painters, offscreen, against a
// voice service and a phonebook service of their own on the test's database: rows per
// number with names and counts, the four filters, the check boxes' click area, the
// select-all box, the menus' states, the hover toolbar, deleting by filter, the detail
// page of one number, and what a row paints.
#include "PhonebookFormsFixture.h"

#include "FormCall/OvFormCallRecord.h"
#include "FormCall/OvFormCallRecordDelegate.h"
#include "FormCall/OvFormCallRecordView.h"
#include "OvFormSlotByName.h"
#include "OvGlobalEnv.h"
#include "OvServiceVoice.h"
#include "OvServiceVoiceBeanForUiRead.h"
#include "OvTestHook.h"
#include "OvVoiceDbAccessor.h"
#include "OvVoiceRecordNumberModel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Only Ann and Bob become contacts in SetUp(). The third number stays without one, so the pages
// have to fall back to "Unknown" for its name.
const QString kAnn = QStringLiteral("+4930111222333");
const QString kBob = QStringLiteral("030444555666");
const QString kStranger = QStringLiteral("5550100");

// The tests drive a page mostly by calling its slots or emitting its table's signals, then read
// the result back from the table's model, the widgets' states and the voice read bean. Calls go
// straight into the database, so a page shows them only after it has loaded or reloaded. A test
// therefore adds its calls before shown(), or triggers a reload afterwards.
class CallRecordPagesTest : public ovtest::PhonebookFormTest {
protected:
    void SetUp() override
    {
        PhonebookFormTest::SetUp();
        // The service that was registered before is kept, not deleted, because TearDown() has to
        // put it back. The new one belongs to this fixture until then.
        m_PreviousVoice = OvServiceManager::GetInstance()->replaceServiceForTests(ServiceVoice, new OvServiceVoice);
        addPcContacts({{QStringLiteral("Ann"), kAnn}, {QStringLiteral("Bob"), kBob}});
    }
    void TearDown() override
    {
        // The form manager is reset while the test's voice service still exists, because pages
        // read that service's bean and must not outlive it. The second swap hands back the service
        // made in SetUp(), which is deleted here, and reinstates the earlier one before the base
        // class tears down.
        OvTopFormManager::GetInstance()->resetForTests();
        delete OvServiceManager::GetInstance()->replaceServiceForTests(ServiceVoice, m_PreviousVoice);
        PhonebookFormTest::TearDown();
    }

    static OvServiceVoiceBeanForUiRead *voiceBean()
    {
        // The cast is unchecked, so it holds only while the service registered under ServiceVoice
        // is the voice service, as SetUp() arranges.
        return static_cast<OvServiceVoiceBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceVoice));
    }
    // One stored call; later calls of the list are older (alert time minutes back).
    void addCall(const QString &number, CALL_RECORD_TYPE type, quint64 seconds = 0)
    {
        // The counter is raised after use: the first call of a test alerts at 18:30, the second at
        // 18:29, the fifth at 18:26. The order of the addCall() lines is thus the newest-first
        // order that the tests expect in the lists.
        const QDateTime alert = QDateTime(QDate(2026, 3, 9), QTime(18, 30)).addSecs(-60 * m_Calls++);
        OvVoiceDbAccessor calls(OvGlobalEnv::GetDBAbsolutePath());
        // A duration of zero stands for a call that was never answered and stores an invalid date
        // as its second time. Any other duration puts that time four seconds after the alert.
        OvVoiceRecord record(0, number, alert, seconds ? alert.addSecs(4) : QDateTime(), seconds, type);
        calls.InsertItem(record);
    }
    // Ann: dialled twice and received once; Bob: missed; a stranger: received.
    void addUsualCalls()
    {
        // The calls land at 18:30, 18:29, 18:28, 18:27 and 18:26. Ann's newest is the first and
        // her oldest the last, so grouping by number has to gather rows that are not neighbours.
        addCall(kAnn, CALL_RECORD_DIALLED, 75);
        addCall(kBob, CALL_RECORD_MISSED);
        addCall(kAnn, CALL_RECORD_RECEIVED, 3725);
        addCall(kStranger, CALL_RECORD_RECEIVED, 12);
        addCall(kAnn, CALL_RECORD_DIALLED, 9);
    }
    template <class Page>
    Page *shown(FormId id)
    {
        // The fixed size gives the columns and rows a known space, and the events are processed so
        // that showing and layout are done before a test reads cell positions.
        auto *page = built<Page>(id);
        page->resize(640, 420);
        page->show();
        QCoreApplication::processEvents();
        return page;
    }
    // Each row's data is one map in column 0, so a row becomes a short text such as "Ann 3", name
    // and then count. A missing key would leave its half empty and make the comparison fail.
    static QStringList rows(const QTableView *table)
    {
        QStringList out;
        for (int r = 0; r < table->model()->rowCount(); ++r) {
            const QVariantMap map = table->model()->index(r, 0).data().toMap();
            out << QStringLiteral("%1 %2").arg(map.value(OvVoiceKey::Name).toString(),
                                              map.value(OvVoiceKey::Count).toString());
        }
        return out;
    }
    // A click where the cursor is: the page reads the cursor for the box's area.
    static void clickAt(QTableView *table, int row, QPoint inCell)
    {
        // The cell's corner plus the offset inside the cell gives the point for the cursor. The
        // cursor must be moved before the signal goes out, since the signal carries only the index
        // and not where in the cell the click fell.
        const QPoint cell(table->columnViewportPosition(0), table->rowViewportPosition(row));
        QCursor::setPos(table->mapToGlobal(cell + inCell));
        emit table->clicked(table->model()->index(row, 0));
    }
    static void clickBox(QTableView *table, int row)
    {
        // Twenty pixels from the right edge and ten from the bottom is the middle of the area that
        // toggles a row, which reaches from 30 to 10 pixels off the right edge and over the lowest
        // 20 pixels.
        clickAt(table, row, QPoint(table->columnWidth(0) - 20, table->rowHeight(row) - 10));
    }
    void saveShot(QWidget *page, const QString &name)
    {
        // Pending layout and paint events run first so that the picture shows the state just set.
        // The result of save() is not checked, so a picture that can't be written does not fail a
        // test.
        QCoreApplication::processEvents();
        QDir().mkpath(QStringLiteral(PEM_ARTIFACT_DIR));
        page->grab().save(QStringLiteral(PEM_ARTIFACT_DIR "/") + name);
    }

    // Holds the replaced service from SetUp() to TearDown().
    OvServiceBase *m_PreviousVoice = nullptr;
    // Number of calls stored so far, used as the age in minutes of the next one. GoogleTest makes
    // a new fixture object for each test, so each test starts again at 18:30.
    int m_Calls = 0;
};

TEST_F(CallRecordPagesTest, HistoryShowsOneRowPerNumberUnderEachFilter)
{
    addUsualCalls();
    auto *page = shown<OvFormCallRecord>(OvForms::CallRecord);
    auto *table = page->findChild<QTableView *>(QStringLiteral("tableViewCallHistory"));
    ASSERT_TRUE(table && table->model());
    // Ann's newest call is from 18:30, Bob's from 18:29 and the stranger's from 18:27, which gives
    // this order. Ann's count of 3 joins her dialled and received calls.
    EXPECT_EQ(rows(table), (QStringList{"Ann 3", "Bob 1", "Unknown 1"})) << "newest call of each number first";
    saveShot(page, QStringLiteral("CallRecordForm.png"));

    // Each case names the slot of one tab and what must follow from it: the filter number, the
    // rows, the marked button's picture, the strip's picture and the unread count. All calls comes
    // last, so that switching back from a narrower filter is tested too.
    struct Case {
        void (OvFormCallRecord::*slot)();
        int filter;
        QStringList rows;
        const char *onPicture;
        const char *strip;
        int unreadAfter;  // the unread missed-call count was 2 before
    } cases[] = {
        {&OvFormCallRecord::slotDisplayReceiveCall, 1, {"Ann 1", "Unknown 1"}, "CallRecordReceived_on.png", "settab_4_02.png", 2},
        {&OvFormCallRecord::slotDisplayDialedCall, 2, {"Ann 2"}, "callRecordDialed_on.png", "settab_4_03.png", 2},
        {&OvFormCallRecord::slotDisplayMissCall, 3, {"Bob 1"}, "callRecordMissed_on.png", "settab_4_04.png", 0},
        {&OvFormCallRecord::slotDisplayAllCall, 0, {"Ann 3", "Bob 1", "Unknown 1"}, "callRecordAll_on.png", "settab_4_01.png", 2},
    };
    for (const Case &c : cases) {
        // Set again before each slot, because the missed-calls slot brings it to 0 and the next
        // case would otherwise start from there. The all-calls slot leaves the 2 alone, unlike the
        // reload tested further down.
        voiceBean()->m_UnreadMissedCallCount = 2;
        (page->*c.slot)();
        EXPECT_EQ(page->currentFilter(), c.filter);
        EXPECT_EQ(rows(table), c.rows) << c.filter;
        EXPECT_EQ(voiceBean()->m_UnreadMissedCallCount, c.unreadAfter) << c.filter;
        // The style sheets of the buttons that carry an "_on.png" picture are joined into one
        // text. Finding the expected name in it shows that the right tab is marked, and counting
        // "_on.png" once shows that the former tab was unmarked. The comparison is case-sensitive,
        // so the mixed capitals of the picture names matter.
        QString sheets;
        for (auto *button : page->findChildren<QPushButton *>())
            if (button->styleSheet().contains(QLatin1String("_on.png")))
                sheets += button->styleSheet();
        EXPECT_TRUE(sheets.contains(QLatin1String(c.onPicture))) << c.filter;
        EXPECT_EQ(sheets.count(QLatin1String("_on.png")), 1) << "one tab marked";
        EXPECT_TRUE(page->findChild<QWidget *>(QStringLiteral("widgetLeftSide"))->styleSheet().contains(QLatin1String(c.strip)));
    }

    // The container's reload clears the unread count under all calls and missed calls only.
    for (auto [slot, clears] : {std::pair{&OvFormCallRecord::slotDisplayAllCall, true},
                                {&OvFormCallRecord::slotDisplayReceiveCall, false},
                                {&OvFormCallRecord::slotDisplayMissCall, true}}) {
        (page->*slot)();
        // The count is set after the slot, because the missed-calls slot clears it by itself. A 0
        // at the end can then come only from the reload.
        voiceBean()->m_UnreadMissedCallCount = 4;
        page->loadRecordInfoByCurRecordType();
        EXPECT_EQ(voiceBean()->m_UnreadMissedCallCount, clears ? 0 : 4) << page->currentFilter();
    }
}

TEST_F(CallRecordPagesTest, OnlyTheBoxAreaOfARowChecksIt)
{
    addUsualCalls();
    auto *page = shown<OvFormCallRecord>(OvForms::CallRecord);
    auto *table = page->findChild<QTableView *>(QStringLiteral("tableViewCallHistory"));
    const int w = table->columnWidth(0), h = table->rowHeight(0);
    // The case at h - 21 needs a row of at least 21 pixels, or its point would lie above the row.
    ASSERT_GT(h, 20);
    // The points sit on both sides of each edge. From the right, 30 and 10 pixels are still inside
    // while 31 and 9 are outside; from the bottom, 20 and 0 are inside while 21 is outside. The
    // last point is the row's middle, where an ordinary click lands.
    struct Case {
        QPoint point;
        bool toggles;
    } cases[] = {
        {{w - 30, h - 20}, true}, {{w - 10, h}, true}, {{w - 20, h - 10}, true},
        {{w - 31, h - 10}, false}, {{w - 9, h - 10}, false}, {{w - 20, h - 21}, false}, {{w / 2, h / 2}, false},
    };
    for (const Case &c : cases) {
        // The state carries over from case to case, so each is judged against the state just
        // before its click. With toggles set, the state has to differ from before; without it, it
        // has to be the same.
        const bool before = table->model()->index(0, 0).data(Qt::CheckStateRole).toBool();
        clickAt(table, 0, c.point);
        EXPECT_EQ(table->model()->index(0, 0).data(Qt::CheckStateRole).toBool(), before != c.toggles)
            << c.point.x() << "," << c.point.y();
    }
}

TEST_F(CallRecordPagesTest, CheckedRowsDriveSelectAllDeleteMenusAndToolbar)
{
    addUsualCalls();
    auto *page = shown<OvFormCallRecord>(OvForms::CallRecord);
    auto *table = page->findChild<QTableView *>(QStringLiteral("tableViewCallHistory"));
    auto *all = page->findChild<QCheckBox *>(QStringLiteral("checkBoxSelected"));
    auto *del = page->findChild<QPushButton *>(QStringLiteral("pushButtonDelSelected"));
    auto action = [page](const char *name) { return page->findChild<QAction *>(QLatin1String(name)); };
    // These actions work on one number, so they are enabled only while exactly one row is checked.
    // The two delete actions and the delete button need at least one checked row.
    const char *single[] = {"callRecordRightView", "callRecordRightDial", "callRecordRightSms", "callRecordRightSave",
                            "callRecordMenuDial", "callRecordMenuSms", "callRecordMenuSave"};
    // Both menus and the button are checked together, so a state that reaches only one of them
    // shows up. One checked row gives (true, true), two or three give (false, true), none gives
    // (false, false).
    auto expectMenus = [&](bool singleOn, bool deleteOn) {
        for (const char *name : single)
            EXPECT_EQ(action(name)->isEnabled(), singleOn) << name;
        EXPECT_EQ(action("callRecordRightDelete")->isEnabled(), deleteOn);
        EXPECT_EQ(action("callRecordMenuDelete")->isEnabled(), deleteOn);
        EXPECT_EQ(del->isEnabled(), deleteOn);
    };
    expectMenus(false, false);

    // No row checked: hovering a row shows the toolbar at the row's end, left of its
    // check box, clear of the row's middle where a click aims.
    page->slotTableViewEntered(table->model()->index(1, 0));
    OvFormToolbar *toolbar = page->hoverToolbar();
    EXPECT_TRUE(toolbar->isVisible());
    // A child's pos() is relative to its parent, and the toolbar's parent need not be the table's
    // viewport. Both points are therefore taken to screen coordinates before they are compared.
    const QPoint onScreen = toolbar->parentWidget()->mapToGlobal(toolbar->pos());
    const QPoint rowTop = table->viewport()->mapToGlobal(QPoint(0, table->rowViewportPosition(1)));
    EXPECT_EQ(onScreen.y(), rowTop.y() + 3);
    // The toolbar's right edge stays 34 pixels off the viewport's, which leaves it 4 pixels clear
    // of the area where a click toggles the row, as that begins at 30.
    EXPECT_EQ(onScreen.x() + toolbar->width(), rowTop.x() + table->viewport()->width() - 34);
    EXPECT_GT(onScreen.x(), rowTop.x() + table->viewport()->width() / 2);

    clickBox(table, 0);
    EXPECT_FALSE(page->hoverToolbar()->isVisible()) << "a checked row hides the toolbar";
    page->slotTableViewEntered(table->model()->index(2, 0));
    EXPECT_FALSE(page->hoverToolbar()->isVisible()) << "and keeps it hidden while a row is checked";
    expectMenus(true, true);
    EXPECT_EQ(all->checkState(), Qt::Unchecked);

    // A second checked row turns off the actions for a single number but keeps delete enabled.
    clickBox(table, 1);
    expectMenus(false, true);
    clickBox(table, 2);
    EXPECT_EQ(all->checkState(), Qt::Checked) << "the last unchecked row checked";
    // Unchecking one row has to clear the select-all box without passing that on to the other
    // rows, hence the count of 2 afterwards.
    clickBox(table, 1);
    EXPECT_EQ(all->checkState(), Qt::Unchecked);
    EXPECT_EQ(page->getSelectedModelIndexList().size(), 2) << "the others stay checked";

    // Clearing the rows also lifts the block on the toolbar, so hovering row 2 shows it again,
    // where the same hover did nothing while a row was checked.
    page->slotSelectAllAction(false);
    expectMenus(false, false);
    page->slotTableViewEntered(table->model()->index(2, 0));
    EXPECT_TRUE(page->hoverToolbar()->isVisible());
    saveShot(page, QStringLiteral("CallRecordForm-toolbar.png"));
    page->slotSelectAllAction(true);
    EXPECT_FALSE(page->hoverToolbar()->isVisible());
    EXPECT_EQ(page->getSelectedModelIndexList().size(), 3);
    saveShot(page, QStringLiteral("CallRecordForm-checked.png"));

    // A filter switch reloads, which clears every flag: the box and buttons follow.
    all->setChecked(true);
    // The select-all box is checked by hand just before, so that the switch has something to undo.
    // Its state and the buttons have to be worked out again from the freshly loaded rows.
    page->slotDisplayDialedCall();
    EXPECT_EQ(all->checkState(), Qt::Unchecked);
    expectMenus(false, false);
}

TEST_F(CallRecordPagesTest, SelectAllOnAnEmptyListEnablesNothing)
{
    auto *page = shown<OvFormCallRecord>(OvForms::CallRecord);
    auto *all = page->findChild<QCheckBox *>(QStringLiteral("checkBoxSelected"));
    // Clicking the box with no rows leaves it checked but gives nothing to delete. Once the page
    // works the box out from its rows, it is unchecked again: an empty list does not count as all
    // rows checked.
    all->click();
    EXPECT_TRUE(all->isChecked());
    EXPECT_FALSE(page->findChild<QPushButton *>(QStringLiteral("pushButtonDelSelected"))->isEnabled());
    page->setCheckBoxSelectedState();
    EXPECT_EQ(all->checkState(), Qt::Unchecked);
}

TEST_F(CallRecordPagesTest, DeletingARowRemovesItsNumberWithinTheFilter)
{
    addUsualCalls();
    auto *page = shown<OvFormCallRecord>(OvForms::CallRecord);
    auto *table = page->findChild<QTableView *>(QStringLiteral("tableViewCallHistory"));

    page->slotDisplayReceiveCall();
    ASSERT_EQ(rows(table), (QStringList{"Ann 1", "Unknown 1"}));
    // The answer has to be queued before the slot that asks the question. In this test 2 declines
    // and 1 accepts.
    answerNextBox(2);
    // Action 3 of the toolbar is delete. It takes the index of the row it was used on, so no row
    // has to be checked.
    page->slotCallRecordToolbarAction(3, table->model()->index(0, 0));
    EXPECT_EQ(rows(table), (QStringList{"Ann 1", "Unknown 1"})) << "declined: nothing deleted";

    answerNextBox(1);
    page->slotCallRecordToolbarAction(3, table->model()->index(0, 0));
    EXPECT_EQ(m_BoxTexts.last(), QStringLiteral("Do you want to delete selected Record?"));
    // Under the received filter only Ann's received call is deleted. Her two dialled calls remain,
    // which is why all calls then shows her with a count of 2 instead of 3.
    EXPECT_EQ(rows(table), (QStringList{"Unknown 1"}));
    page->slotDisplayAllCall();
    EXPECT_EQ(rows(table), (QStringList{"Ann 2", "Bob 1", "Unknown 1"})) << "Ann's dialled calls stay";

    // The checked rows go together under all calls.
    clickBox(table, 0);
    // Rows 0 and 2 are Ann and the stranger. Leaving Bob between them shows that the delete goes
    // by the checked flags and not by a run of rows.
    clickBox(table, 2);
    answerNextBox(2);
    page->slotRightMenuDeleteRecord();
    EXPECT_EQ(page->getSelectedModelIndexList().size(), 2) << "declined: flags kept, no reload";
    answerNextBox(1);
    page->slotRightMenuDeleteRecord();
    EXPECT_EQ(rows(table), (QStringList{"Bob 1"}));
    EXPECT_FALSE(page->findChild<QPushButton *>(QStringLiteral("pushButtonDelSelected"))->isEnabled());
}

TEST_F(CallRecordPagesTest, DetailPageListsEveryCallOfTheNumber)
{
    addUsualCalls();
    // This is Ann's number in its national form, with "+49" replaced by "0". As the sixth call it
    // alerts at 18:25 and so has to come last in the detail list.
    addCall(QStringLiteral("0") + kAnn.right(11), CALL_RECORD_MISSED);  // same last eight digits
    auto *history = shown<OvFormCallRecord>(OvForms::CallRecord);
    // The history page is left on received calls to show that its filter does not carry over to
    // the detail page, which has to list dialled and missed calls too.
    history->slotDisplayReceiveCall();
    auto *page = shown<OvFormCallRecordView>(OvForms::CallRecordView);
    auto *table = page->findChild<QTableView *>(QStringLiteral("tableRecordView"));
    auto *all = page->findChild<QCheckBox *>(QStringLiteral("checkBoxSelected"));
    auto *del = page->findChild<QPushButton *>(QStringLiteral("pushButtonDelSelected"));

    page->initRecordViewListData(QStringLiteral("Ann"), kAnn);
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("labelPhoneName"))->text(), QStringLiteral("Ann"));
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("labelPhoneNumber"))->text(), kAnn);
    // The delegate is used here only for its wording, so the kinds can be read without painting a
    // row.
    OvFormCallRecordViewDelegate words;
    QStringList kinds;
    for (int r = 0; r < table->model()->rowCount(); ++r)
        kinds << words.getCallTypeWording(table->model()->index(r, 0).data().toMap());
    EXPECT_EQ(kinds, (QStringList{"Dialed", "Received", "Dialed", "Missed"})) << "all types, newest first";
    EXPECT_EQ(page->findChild<QPushButton *>(QStringLiteral("pushButtonCall"))->text(), QStringLiteral("Call"));
    EXPECT_FALSE(del->isEnabled());
    saveShot(page, QStringLiteral("CallRecordViewForm.png"));

    // The placeholder "Unknown" is not shown as a name: the label stays empty.
    page->initRecordViewListData(QStringLiteral("Unknown"), kStranger);
    EXPECT_TRUE(page->findChild<QLabel *>(QStringLiteral("labelPhoneName"))->text().isEmpty());
    page->initRecordViewListData(QStringLiteral("Bob"), kBob);
    // Bob's page is already loaded when this call is stored. Loading the same number again has to
    // read the database again and show two rows instead of one.
    addCall(kBob, CALL_RECORD_DIALLED, 30);
    page->initRecordViewListData(QStringLiteral("Bob"), kBob);
    ASSERT_EQ(table->model()->rowCount(), 2);

    clickAt(table, 0, QPoint(10, 10));
    EXPECT_TRUE(page->getSelectedModelIndexList().isEmpty()) << "outside the box";
    all->click();
    EXPECT_EQ(page->getSelectedModelIndexList().size(), 2);
    EXPECT_TRUE(del->isEnabled());
    // One row less clears the select-all box, and checking that row again completes the set and
    // brings the box back.
    clickBox(table, 1);
    EXPECT_EQ(page->getSelectedModelIndexList().size(), 1);
    EXPECT_EQ(all->checkState(), Qt::Unchecked);
    clickBox(table, 1);
    EXPECT_EQ(all->checkState(), Qt::Checked);

    answerNextBox(1);
    page->slotDeleteSelectedRecord();
    EXPECT_EQ(table->model()->rowCount(), 0);
    EXPECT_FALSE(del->isEnabled());
    EXPECT_EQ(all->checkState(), Qt::Checked) << "the box keeps the state it had before the delete";
}

TEST_F(CallRecordPagesTest, TheCallContainerReloadsTheHistoryAndOpensTheDetailPage)
{
    addUsualCalls();
    auto *history = shown<OvFormCallRecord>(OvForms::CallRecord);
    auto *table = history->findChild<QTableView *>(QStringLiteral("tableViewCallHistory"));
    // Stored after the page was shown, so the page still holds a count of 1 for Bob until it
    // reloads. The call is older than his missed one, so only his count changes and not his place.
    addCall(kBob, CALL_RECORD_DIALLED, 5);
    voiceBean()->m_UnreadMissedCallCount = 3;
    ASSERT_TRUE(OvCallFormSlot(OvForms::CallModule, "slotToCallLog"));
    EXPECT_EQ(rows(table), (QStringList{"Ann 3", "Bob 2", "Unknown 1"})) << "reloaded by the container";
    EXPECT_EQ(voiceBean()->m_UnreadMissedCallCount, 0);

    // A double click anywhere on a row opens that number's detail page.
    emit table->doubleClicked(table->model()->index(1, 0));
    // The cast gives null both when no page is cached under this id and when it is of another
    // class, so the assertion covers both.
    auto *detail = qobject_cast<OvFormCallRecordView *>(registry().GetCachedForm(OvForms::CallRecordView));
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->shownNumber(), kBob);
    EXPECT_EQ(detail->findChild<QTableView *>(QStringLiteral("tableRecordView"))->model()->rowCount(), 2);
}

TEST_F(CallRecordPagesTest, TheTestHookReadsOneKeyOfARow)
{
    addUsualCalls();
    shown<OvFormCallRecord>(OvForms::CallRecord);
    // The command takes the table's object name, a row and a key number. The answers show key 1 as
    // the number, 9 as the count and 6 as the name. The last three lines cover an unknown key, a
    // row past the three that exist and a missing argument, each with its own error text.
    struct Case {
        const char *line;
        QString answer;
    } cases[] = {
        {"key tableViewCallHistory 0 1", QStringLiteral("ok ") + kAnn},
        {"key tableViewCallHistory 0 9", QStringLiteral("ok 3")},
        {"key tableViewCallHistory 2 6", QStringLiteral("ok Unknown")},
        {"key tableViewCallHistory 0 42", QStringLiteral("err no key 42")},
        {"key tableViewCallHistory 9 1", QStringLiteral("err no such row")},
        {"key tableViewCallHistory 0", QStringLiteral("err key needs an item view, a row and a key")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OvTestHook::Execute(QLatin1String(c.line)), c.answer) << c.line;
}

// One row painted into a picture of its own.
QImage paintRow(const QItemDelegate &painter, const QVariantMap &map, bool checked, int width = 600, int height = 40,
                const QFont &font = QFont())
{
    // Deriving from the model gives access to its item list, so one row with a chosen map and
    // check state can be set up without a database.
    struct OneRow : OvVoiceRecordMapModel {
        OneRow(const QVariantMap &map, bool checked) { m_Items.append({map, checked}); }
    } row(map, checked);
    QImage image(width, height, QImage::Format_ARGB32);
    // A new QImage has undefined content. White paper lets the tests take any other colour as
    // something the painter drew.
    image.fill(Qt::white);
    QPainter p(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, width, height);
    option.font = font;
    // The font and its metrics are separate fields of the option, so both are set. Otherwise a
    // painter could draw in one font and measure in another.
    option.fontMetrics = QFontMetrics(font);
    option.state = QStyle::State_Enabled | QStyle::State_Active;
    // An unusual highlight colour makes the band of a checked row recognisable by its exact value.
    option.palette.setColor(QPalette::Highlight, QColor(0x11, 0x22, 0x33));
    painter.paint(&p, option, row.index(0, 0));
    return image;
}

TEST_F(CallRecordPagesTest, PaintersDrawTheBandBoxAndTexts)
{
    QVariantMap map = OvVoiceEntity().toVoiceCallInfoMap();
    map.insert(OvVoiceKey::Name, QStringLiteral("Ann"));
    map.insert(OvVoiceKey::Number, kAnn);
    map.insert(OvVoiceKey::AlertTime, QDateTime(QDate(2026, 3, 9), QTime(18, 30, 5)));
    map.insert(OvVoiceKey::Portrait, QStringLiteral("/nowhere/portrait.png"));
    OvFormCallRecordDelegate history;
    OvFormCallRecordViewDelegate detail;
    const QColor band(0x11, 0x22, 0x33);
    // The number is the band's width in pixels. For 401, pixel 400 must have the band's colour and
    // pixel 401 must not. Two row widths show that the band keeps its width while the check box
    // moves with the right edge.
    for (auto [painter, width] : {std::pair<const QItemDelegate *, int>{&history, 401}, {&detail, 441}}) {
        for (int rowWidth : {500, 700}) {
            const QImage checked = paintRow(*painter, map, true, rowWidth);
            EXPECT_EQ(checked.pixelColor(width - 1, 35), band) << width;
            EXPECT_NE(checked.pixelColor(width, 35), band) << width;
            const QImage plain = paintRow(*painter, map, false, rowWidth);
            EXPECT_NE(plain.pixelColor(5, 35), band);
            // The box picture sits in the last 36 × 21 pixels.
            bool boxInked = false;
            for (int x = rowWidth - 36; x < rowWidth; ++x)
                for (int y = 19; y < 40; ++y)
                    boxInked |= plain.pixelColor(x, y) != QColor(Qt::white);
            EXPECT_TRUE(boxInked) << rowWidth;
        }
    }

    // Values outside 0 to 2 read "UnKnown". The last entry has no type at all and reads "Missed",
    // like type 0.
    struct Type {
        QVariant type;
        QString wording;
    } types[] = {{0, "Missed"}, {1, "Received"}, {2, "Dialed"}, {3, "UnKnown"}, {-1, "UnKnown"}, {QVariant(), "Missed"}};
    for (const Type &t : types) {
        QVariantMap m;
        // An invalid type leaves the key out of the map, which tests a missing entry and not an
        // empty one.
        if (t.type.isValid())
            m.insert(OvVoiceKey::Type, t.type);
        EXPECT_EQ(detail.getCallTypeWording(m), t.wording) << t.type.toInt();
    }
    map.insert(OvVoiceKey::Count, 4);
    map.insert(OvVoiceKey::Type, 0);
    map.insert(OvVoiceKey::Duration, QStringLiteral("01:02:05"));
    // The expected date is formatted with the system's locale, so the test holds whatever date
    // format the machine uses.
    const QString when = QLocale::system().toString(map.value(OvVoiceKey::AlertTime).toDateTime(), QLocale::ShortFormat);
    EXPECT_EQ(history.getCallRecordContent(map), QStringLiteral("Ann") + kAnn + when + QStringLiteral(" (4)"));
    EXPECT_EQ(detail.getCallRecordViewContent(map), QStringLiteral("Missed") + when + QStringLiteral("01:02:05"));
    // With an empty map only the fixed characters around the count are left.
    EXPECT_EQ(history.getCallRecordContent({}), QStringLiteral(" ()"));

    // Rows are as tall as the measuring text laid out at the row's width, plus 18 pixels.
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 600, 10);
    const QString text = QStringLiteral("Ann +4930111222333 09/03/2026 18:30 (4)");
    const QSize wide = OvCallRecordRowPainter::measuredSize(option, text);
    EXPECT_GE(wide.height(), QFontMetrics(option.font).height() + 18);
    // At 60 pixels the text no longer fits on one line, so the height has to grow with the wrapped
    // lines.
    option.rect.setWidth(60);
    EXPECT_GT(OvCallRecordRowPainter::measuredSize(option, text).height(), wide.height()) << "wrapped";
}

// Regression: the count sat at a fixed place that the date's last digit reached, so
// "2026-03-09(3)" read as one word.
TEST_F(CallRecordPagesTest, HistoryRowKeepsItsCountApartFromTheDate)
{
    QVariantMap map = OvVoiceEntity().toVoiceCallInfoMap();
    map.insert(OvVoiceKey::Number, kAnn);
    map.insert(OvVoiceKey::AlertTime, QDateTime(QDate(2026, 3, 9), QTime(18, 30, 5)));
    map.insert(OvVoiceKey::Count, 12);
    OvFormCallRecordDelegate history;
    // The wider the font, the further right the date ends, so a count at a fixed place would pass
    // at a small size and touch the date at a larger one.
    for (int pointSize : {7, 9, 12, 16}) {
        SCOPED_TRACE(pointSize);
        QFont font;
        font.setPointSize(pointSize);
        const QImage row = paintRow(history, map, false, 600, 60, font);
        // Item texts start after the style's text margin.
        const int margin = QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
        // The date's text starts at 270 plus the margin. With a margin of 3 and a date 70 pixels
        // wide it ends at 343; columns 344 to 347 must then be blank, and the count is looked for
        // from 348 on.
        const int dateEnd = 270 + margin + QFontMetrics(font).horizontalAdvance(QStringLiteral("2026-03-09"));
        // A column counts as inked if one of its upper 35 pixels is clearly dark. The limit of 160
        // ignores the pale edge pixels of smoothed letters.
        auto inked = [&](int x) {
            for (int y = 0; y < 35; ++y)
                if (row.pixelColor(x, y).lightness() < 160)
                    return true;
            return false;
        };
        for (int x = dateEnd + 1; x < dateEnd + 5; ++x)
            EXPECT_FALSE(inked(x)) << "column " << x << " between the date and the count";
        bool countInked = false;
        // The search does not start before column 335, even when a small font ends the date
        // earlier, and it stops before 420.
        for (int x = std::max(335, dateEnd + 5); x < 420; ++x)
            countInked |= inked(x);
        EXPECT_TRUE(countInked) << "the count follows the date";
    }
}

} // namespace

// The SIM message list, offscreen against the real SMS service and the simulated
// modem: its menu and hover toolbar rules, delete and copy with their questions, the
// read dialog and the Delete key.
#include "FormSms/OvFormSmsRead.h"
#include "FormSms/OvFormSmsSimList.h"
#include "SmsFormsSimFixture.h"

#include <QAction>
#include <QKeyEvent>

namespace {

using namespace ovtest;

// Drives the SIM list form through its slots, actions and key events, then checks both what the
// view shows and what the simulated SIM store holds. The helpers look the form and its table up
// again on each call and keep no pointer. They need the pages to exist, so a test calls
// startWithPages() first and openList() second.
class SmsSimListTest : public SmsFormsTest {
protected:
    // The constructor runs before SetUp() and the test body, so the profile text is set before the
    // pages start. The fill of 3 is the row count openList() asserts.
    SmsSimListTest() { profileText = "[sms]\nsm_capacity = 5\nsm_fill = 3\n"; }

    static OvFormSmsSimList *list() { return form<OvFormSmsSimList>(OvForms::SmsSimList); }
    static QTableView *table() { return find<QTableView>(list(), "tableViewSimChat"); }
    static QAction *action(const char *name) { return list()->findChild<QAction *>(QLatin1String(name)); }
    void openList()
    {
        page()->ShowSmsBox(OvForms::SmsSimList);
        list()->initSimChat();
        ASSERT_EQ(table()->model()->rowCount(), 3);
    }
    static void select(std::initializer_list<int> rows)
    {
        table()->clearSelection();
        // The Select flag adds to the selection, so the rows of the list pile up on the cleared
        // table. The slot is then called directly, which covers the empty list too, where this
        // loop selects nothing.
        for (int r : rows)
            table()->selectionModel()->select(table()->model()->index(r, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        list()->slotSelectRows();
    }
    static QString enabledActions()
    {
        QStringList on;
        // The fixed order of the names makes the joined text comparable as one string; mid(6) cuts
        // the leading "action", so "actionDel" gives "Del".
        for (const char *name : {"actionDel", "actionView", "actionSaveNumber", "actionCopy"})
            if (action(name)->isEnabled())
                on << QString::fromLatin1(name).mid(6);
        return on.join(' ');
    }
    static bool toolbarShownOver(int row)
    {
        list()->slotTableViewSimListEntered(table()->model()->index(row, 0));
        // isVisibleTo() tells whether the toolbar would show if the table did, so the answer does
        // not depend on the window being on screen.
        return list()->toolbar()->isVisibleTo(table());
    }
};

TEST_F(SmsSimListTest, MenuAndToolbarFollowTheSelection)
{
    startWithPages();
    openList();
    // With no selection the toolbar shows over both rows tried. With row 0 selected it shows over
    // row 0 and not over row 1, and with two rows selected over neither, while View and SaveNumber
    // go off.
    struct Case {
        std::initializer_list<int> selected;
        const char *actions;
        bool toolbarOnRow0, toolbarOnRow1;
    } cases[] = {
        {{}, "", true, true},
        {{0}, "Del View SaveNumber Copy", true, false},
        {{0, 1}, "Del Copy", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(enabledActions().toStdString());
        select(c.selected);
        EXPECT_EQ(enabledActions(), c.actions);
        EXPECT_EQ(toolbarShownOver(0), c.toolbarOnRow0);
        EXPECT_EQ(toolbarShownOver(1), c.toolbarOnRow1);
    }
    // the Delete key with nothing selected reaches the table
    select({});
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // The event goes straight to the filter; false means it is not consumed and Qt passes it on to
    // the table.
    EXPECT_FALSE(list()->eventFilter(table(), &key));
}

TEST_F(SmsSimListTest, DeleteAndCopyAskThenReportWhatTheModemDid)
{
    startWithPages();
    openList();
    // the toolbar's delete: asked, deleted on the SIM, the list reloaded, the result shown
    {
        Answer answer(true);
        list()->slotToolbarActions(0, table()->model()->index(0, 0));
        EXPECT_EQ(answer.text, word("SMS_Delete_Item_Str"));
        // The result is polled for, and the counts below are read only after it: 3 messages less 1
        // leaves 2.
        EXPECT_TRUE(WaitUntil([&] {
            return shownText() == word("SMS_Delete_Result").replace("%1", "1").replace("%2", "0");
        }));
    }
    EXPECT_EQ(storeSize("SM"), 2u);
    EXPECT_EQ(table()->model()->rowCount(), 2);

    // the PC store full: the copy asks twice and copies when both are answered with OK
    bean()->m_PcSmsCapacity = sms()->getPcSmsCount();
    select({0, 1});
    {
        Answer first(true), second(true);
        action("actionCopy")->trigger();
        QStringList asked{first.text, second.text};
        // Both lists are sorted because the test does not fix which Answer meets which question.
        asked.sort();
        QStringList expected{word("SMS_Copy_To_PC_Item_Str"), word("Warning_SmsLocalMemoryFull_str")};
        expected.sort();
        EXPECT_EQ(asked, expected);
    }
    EXPECT_TRUE(WaitUntil([] { return sms()->getPcSmsCount() == 2; }));
    EXPECT_EQ(storeSize("SM"), 2u) << "a copy keeps the SIM's messages";

    // a refused question deletes nothing, even with the Delete key
    select({0});
    {
        Answer answer(false);
        // Unlike the direct filter call in the first test, this key press takes the normal event
        // path.
        QTest::keyClick(table(), Qt::Key_Delete);
        EXPECT_EQ(answer.text, word("SMS_Delete_Item_Str"));
    }
    // Gives an unwanted deletion time to reach the store before it is counted.
    QTest::qWait(50);
    EXPECT_EQ(storeSize("SM"), 2u);
}

TEST_F(SmsSimListTest, TheReadDialogShowsTheNameAndRepliesToTheNumber)
{
    addContact(QStringLiteral("Ann"), QStringLiteral("+4915112345678"));
    startWithPages();
    openList();
    const QModelIndex first = table()->model()->index(0, 0);
    // The row's data is a map with the number under "1" and the name under "4". The name may be
    // empty, and then the heading has to start with the number.
    const QString number = first.data().toMap().value("1").toString();
    list()->slotReadMessage(first);
    EXPECT_EQ(frontOfPage(), form<OvFormSmsRead>(OvForms::SmsRead));
    auto *read = form<OvFormSmsRead>(OvForms::SmsRead);
    const QString heading = find<QLabel>(read, "labelContentTime")->text();
    const QString name = first.data().toMap().value("4").toString();
    EXPECT_TRUE(heading.startsWith(word("SmsSimListForm_From_Str") + (name.isEmpty() ? number : name)))
        << heading.toStdString();
    find<QPushButton>(read, "pushButtonReply")->click();
    EXPECT_EQ(numberEdit()->text(), number) << "the number, never the name";

    // back from the list leads to the conversation list
    page()->ShowSmsBox(OvForms::SmsSimList);
    find<QPushButton>(list(), "pushButtonBack")->click();
    EXPECT_EQ(page()->getFrontFormId(), OvForms::SmsChat);
}

} // namespace

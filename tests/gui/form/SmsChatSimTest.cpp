// The conversation list and the conversation view, offscreen against the real SMS
// service and the simulated modem: check areas and Shift ranges, menu states, search,
// drafts on Back, sending, copying to a full SIM and the resend area.
#include "FormSms/OvFormSmsChat.h"
#include "FormSms/OvFormSmsChatSession.h"
#include "OvFormSlotByName.h"
#include "SmsFormsSimFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTextEdit>

namespace {

using namespace ovtest;

// Number whose conversation the draft and send tests open; startWithConversations fills it by
// copying the SIM's messages to the PC, and the simulated modem must later report the same number
// for a sent message.
const QString kPeer = QStringLiteral("+4915112345678");

// The lookups go through the form manager anew on each call instead of keeping pointers, and
// form() runs initFormUi every time, so that method has to bear repeated calls.
class SmsChatTest : public SmsFormsTest {
protected:
    // Set in the constructor because SetUp runs after it. Three messages in five places leave room
    // for a copy: SendingCopyingAndTheResendArea expects 4 in the SIM store at its end.
    SmsChatTest() { profileText = "[sms]\nsm_capacity = 5\nsm_fill = 3\n"; }

    static OvFormSmsChat *chat() { return form<OvFormSmsChat>(OvForms::SmsChat); }
    static OvFormSmsChatSession *session() { return form<OvFormSmsChatSession>(OvForms::SmsChatSession); }
    static QTableView *chatTable() { return find<QTableView>(chat(), "tableViewChatList"); }
    static QTableView *sessionTable() { return find<QTableView>(session(), "tableViewChatSession"); }
    static QTextEdit *writeBox() { return find<QTextEdit>(session(), "textEditNewSms"); }
    // Gives null for a name the form lacks; the callers use the result directly, so the name must
    // match the action's object name.
    static QAction *menu(const char *name) { return chat()->findChild<QAction *>(QLatin1String(name)); }

    // The SIM's three messages from the peer copied to the PC, drafts to two more
    // numbers: three conversations, shown in a visible SMS page.
    void startWithConversations()
    {
        startWithPages();
        QVector<int> sim;
        for (const OvSmsRecord &row : rows())
            sim << row.getID();
        // The spy is connected before the copy starts, so a finish that comes quickly is counted
        // too.
        QSignalSpy finished(bean(), &OvServiceSmsBeanForUiRead::signalSmsProgressFinished);
        sms()->copySmsBetweenPcSim(sim, false);
        ASSERT_TRUE(WaitUntil([&] { return finished.count() >= 1; }));
        ASSERT_TRUE(sms()->saveSms(QStringLiteral("later"), {QStringLiteral("+4915122")}, 0));
        // The store writes on its own thread; waiting after each draft means that both are there
        // before the list is loaded.
        untilStored();
        ASSERT_TRUE(sms()->saveSms(QStringLiteral("soon"), {QStringLiteral("+4915133")}, 0));
        untilStored();
        // The clicks below are aimed at pixels, up to 200 from a cell's right edge, so the window
        // needs a known, wide enough size and must really be shown.
        mainWindow()->resize(1000, 700);
        mainWindow()->show();
        mainWindow()->slotSmsButtonClicked();
        page()->ShowSmsBox(OvForms::SmsChat);
        sms()->loadAllChatSms(3, true);
        // Three rows are the peer's conversation and the two drafts. Visibility is waited for as
        // well, because the tests click on the laid-out cells.
        ASSERT_TRUE(WaitUntil([] { return chatTable()->model()->rowCount() == 3 && chatTable()->isVisible(); }));
    }
    // A click at a distance from the cell's bottom-right corner, the cursor there too.
    static void clickAt(QTableView *table, int row, QPoint fromBottomRight, Qt::KeyboardModifiers modifiers = {})
    {
        // visualRect answers in viewport coordinates, so the click goes to the viewport and not to
        // the table. For a 300 by 60 cell at the origin bottomRight is (299, 59), and an offset of
        // (20, 5) clicks at (279, 54).
        const QRect cell = table->visualRect(table->model()->index(row, 0));
        const QPoint at = cell.bottomRight() - fromBottomRight;
        // A simulated click does not move the cursor. Code that asks for the cursor position, such
        // as a check given just a model index, would otherwise see an old place.
        QCursor::setPos(table->viewport()->mapToGlobal(at));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, at);
    }
    static QString checkedRows(QTableView *table)
    {
        // The marks become one string, so a single comparison shows which rows are checked: rows 0
        // and 2 give "0 2", no mark gives an empty string.
        QStringList rows;
        for (int r = 0; r < table->model()->rowCount(); ++r)
            if (table->model()->index(r, 0).data(Qt::CheckStateRole).toBool())
                rows << QString::number(r);
        return rows.join(' ');
    }
    void openConversation(const QString &number)
    {
        // A single number is looked up together with 0. A group is found the other way round, with
        // an empty number and the value its message was saved with, as the group test does.
        chat()->slotViemSmsChat(chat()->getModelIndexByNumber(number, 0));
        ASSERT_EQ(page()->getFrontFormId(), OvForms::SmsChatSession);
    }
    static QString draftOf(const QString &number)
    {
        OvSmsEntity draft;
        return sms()->getDraftForChatSession(number, draft) ? draft.getContent() : QStringLiteral("<none>");
    }
};

// The marks carry over from step to step, so the order of the table matters. Row 0 is checked,
// Shift on row 2 extends that to 0 1 2, Shift on row 1 changes nothing, and a plain click on row 1
// leaves 0 2. Saving a number needs exactly one mark, deleting at least one.
TEST_F(SmsChatTest, CheckAreasShiftRangesAndTheMenuFollowTheMarks)
{
    startWithConversations();
    // Offsets from the cell's bottom-right corner, to the left and upwards: the first lands in the
    // check area, the second well to the left of it.
    const QPoint inBox(20, 5), outside(200, 10);
    struct Step {
        const char *what;
        int row;
        QPoint where;
        Qt::KeyboardModifiers modifiers;
        QString checked;
        bool saveNumber, deleteOn;
    } steps[] = {
        {"outside the check area: nothing", 1, outside, {}, "", false, false},
        {"inside: checked", 0, inBox, {}, "0", true, true},
        {"Shift: the range from the last one", 2, inBox, Qt::ShiftModifier, "0 1 2", false, true},
        {"Shift never unchecks", 1, inBox, Qt::ShiftModifier, "0 1 2", false, true},
        {"a plain click toggles", 1, inBox, {}, "0 2", false, true},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        clickAt(chatTable(), s.row, s.where, s.modifiers);
        EXPECT_EQ(checkedRows(chatTable()), s.checked);
        EXPECT_EQ(menu("actionSaveNumber")->isEnabled(), s.saveNumber);
        EXPECT_EQ(menu("actionDelete")->isEnabled(), s.deleteOn);
        EXPECT_EQ(find<QPushButton>(chat(), "pushButtonDelete")->isEnabled(), s.deleteOn);
        // no hover toolbar while anything is checked
        chat()->slotTableViewEntered(chatTable()->model()->index(0, 0));
        // isVisibleTo asks about the toolbar itself, whatever its ancestors do. Just the first
        // step, with nothing checked, expects it.
        EXPECT_EQ(chat()->toolbar()->isVisibleTo(chatTable()), s.checked.isEmpty());
    }
    // Rows 0 and 2 are still checked from the last step.
    EXPECT_EQ(chat()->getSelectedModelIndexList().size(), 2);
    menu("actionSelectAll")->trigger();
    EXPECT_TRUE(find<QCheckBox>(chat(), "checkBoxSelect")->isChecked());
    menu("actionUnselectAll")->trigger();
    EXPECT_EQ(checkedRows(chatTable()), "");
    EXPECT_FALSE(menu("actionExport")->isEnabled());
    // the Delete key does nothing without a mark
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // False means that the filter leaves the key to the table. The filter is called directly, so
    // no focus is needed.
    EXPECT_FALSE(chat()->eventFilter(chatTable(), &key));

    // deleting the checked conversations
    clickAt(chatTable(), 1, inBox);
    // Must exist before the click: the question is answered while click() is still running, by
    // this object's timer, and the text is read straight afterwards.
    Answer answer(true);
    find<QPushButton>(chat(), "pushButtonDelete")->click();
    EXPECT_EQ(answer.text, word("SMS_Delete_SelectedItem_Str"));
    // The list reloads when the service announces the new count.
    for (int i = 0; i < 100 && chatTable()->model()->rowCount() != 2; ++i)
        QTest::qWait(50);
    EXPECT_EQ(chatTable()->model()->rowCount(), 2);
}

TEST_F(SmsChatTest, SearchSwitchesToMatchingMessagesAndOpensTheirConversation)
{
    startWithConversations();
    auto *search = find<QLineEdit>(chat(), "lineEditSearch");
    auto *results = find<QTableView>(chat(), "tableViewSearch");
    // Typed key by key, as a user would, so that each refused character is dropped on its own and
    // the letters around it stay.
    QTest::keyClicks(search, QStringLiteral("la;<>ter"));
    EXPECT_EQ(search->text(), QStringLiteral("later")) << "; < > cannot be typed";
    EXPECT_TRUE(results->isVisible());
    EXPECT_FALSE(chatTable()->isVisible());
    EXPECT_FALSE(find<QCheckBox>(chat(), "checkBoxSelect")->isVisible());
    // The one match is the draft "later" from startWithConversations, saved for +4915122; the
    // opened conversation is checked against that number below.
    ASSERT_EQ(results->model()->rowCount(), 1);
    chat()->slotSearchSmsItemRead(results->model()->index(0, 0));
    EXPECT_EQ(page()->getFrontFormId(), OvForms::SmsChatSession);
    EXPECT_EQ(OvFormSmsChatSession::getSmsChatNumber(), QStringLiteral("+4915122"));

    // The list has to be in front again before visibility is checked, since isVisible is false for
    // anything on a page behind another.
    page()->ShowSmsBox(OvForms::SmsChat);
    find<QPushButton>(chat(), "pushButtonDelSearchContent")->click();
    EXPECT_TRUE(chatTable()->isVisible());
    EXPECT_TRUE(find<QPushButton>(chat(), "pushButtonDelete")->isVisible());
    QTest::keyClicks(search, QString(50, QLatin1Char('a')));
    // Fifty characters are typed and at most forty may stay.
    EXPECT_LE(search->text().size(), 40);
}

// A group's conversation was titled "+4915144;+4915155" in a field that showed the
// first member only: every member now stands side by side, cut with "…" where the
// field ends, all of them in the tooltip.
TEST_F(SmsChatTest, AGroupConversationIsTitledWithEveryMember)
{
    startWithConversations();
    // One message to two numbers. The 9 ties it to the group and is what the lookup below uses,
    // with an empty number.
    ASSERT_TRUE(sms()->saveSms(QStringLiteral("party"), {QStringLiteral("+4915144"), QStringLiteral("+4915155")}, 9));
    untilStored();
    sms()->loadAllChatSms(3, true);
    // The group adds one row to the three, not one for each member.
    ASSERT_TRUE(WaitUntil([] { return chatTable()->model()->rowCount() == 4; }));
    chat()->slotViemSmsChat(chat()->getModelIndexByNumber(QString(), 9));
    ASSERT_EQ(page()->getFrontFormId(), OvForms::SmsChatSession);
    auto *title = find<QTextEdit>(session(), "textEditChatNumber");
    // The members in the order of their messages.
    const QString members = title->toolTip();
    EXPECT_TRUE(members == QStringLiteral("+4915144, +4915155") || members == QStringLiteral("+4915155, +4915144"))
        << members.toStdString();
    EXPECT_EQ(title->toPlainText(), members);
    const int lineHeight = title->fontMetrics().height();
    // The document's height includes its margins, so it is compared with two lines. With a line of
    // 17 and margins of 4 one line needs 25, under the limit of 34, while two lines need 42.
    EXPECT_LE(title->document()->size().height(), lineHeight * 2) << "one line";

    // Wide enough for the first member and the start of the second, so the title has to be cut.
    title->setFixedWidth(title->fontMetrics().horizontalAdvance(QStringLiteral("+4915144, +49")));
    QApplication::processEvents();
    // Eight characters are the whole first member, "+4915144" or "+4915155".
    EXPECT_TRUE(title->toPlainText().startsWith(members.left(8))) << title->toPlainText().toStdString();
    EXPECT_TRUE(title->toPlainText().endsWith(QChar(0x2026))) << title->toPlainText().toStdString();
    EXPECT_EQ(title->toolTip(), members);
}

// The cases form a chain: the draft one case leaves is the draft the next one starts with, so they
// cannot be reordered or run alone.
TEST_F(SmsChatTest, DraftsAreKeptPerConversationOnBack)
{
    startWithConversations();
    struct Case {
        const char *what;
        QString stored;   // the draft before ("" none)
        QString typed;    // the text at Back (null: as loaded)
        bool answer;
        QString after;
    } cases[] = {
        {"no draft, a text: saved", "", "see you", true, "see you"},
        {"unchanged: saved again", "see you", QString(), true, "see you"},
        {"changed, Yes: replaced", "see you", "new text", true, "new text"},
        {"changed, No: kept", "new text", "other", false, "new text"},
        {"cleared, Yes: the empty text is the draft", "new text", "", true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        untilStored(); // drafts are written on the store thread
        EXPECT_EQ(draftOf(kPeer), c.stored.isEmpty() && QString(c.what).startsWith("no") ? "<none>" : c.stored);
        openConversation(kPeer);
        EXPECT_EQ(writeBox()->toPlainText(), c.stored);
        // A null text leaves the loaded draft untouched, while an empty but non-null one clears
        // the box, as in the last case.
        if (!c.typed.isNull())
            writeBox()->setPlainText(c.typed);
        Answer answer(c.answer);
        find<QPushButton>(session(), "pushButtonBack")->click();
        EXPECT_EQ(page()->getFrontFormId(), OvForms::SmsChat);
        untilStored();
        EXPECT_EQ(draftOf(kPeer), c.after);
    }
}

TEST_F(SmsChatTest, SendingCopyingAndTheResendArea)
{
    startWithConversations();
    openConversation(kPeer);
    // Taken before sending, so the new message can be recognised as one row more, whatever the
    // conversation held.
    const int before = sessionTable()->model()->rowCount();
    // an empty text asks first; No leaves everything
    {
        Answer answer(false);
        find<QPushButton>(session(), "pushButtonSend")->click();
        EXPECT_EQ(answer.text, word("SMS_WarningSendEmptySms_Str"));
    }
    EXPECT_TRUE(sentSubmits().empty());
    auto *counter = find<QLabel>(session(), "labelSmsCount");
    // The count of an empty text is remembered from the label itself, so the test does not depend
    // on how the label is worded.
    const QString emptyCount = counter->text();
    writeBox()->setPlainText(QStringLiteral("On my way"));
    EXPECT_NE(counter->text(), emptyCount);
    find<QPushButton>(session(), "pushButtonSend")->click();
    EXPECT_TRUE(writeBox()->toPlainText().isEmpty());
    // Regression: the counter kept the sent text's count.
    EXPECT_EQ(counter->text(), emptyCount);
    // The box is emptied at once, but the message reaches the modem later, so the submit is waited
    // for.
    ASSERT_TRUE(WaitUntil([&] { return !sentSubmits().empty(); }));
    EXPECT_EQ(sentSubmits().front().text, QStringLiteral("On my way"));
    EXPECT_EQ(sentSubmits().front().number, kPeer);
    // Both are needed before going on: the sending has to be over and the sent message listed, or
    // the rows could still move under the click below.
    ASSERT_TRUE(WaitUntil([&] { return !session()->isSending() && sessionTable()->model()->rowCount() == before + 1; }));

    // a click in the resend area of a received message neither resends nor checks
    sessionTable()->resizeRowsToContents();
    // Looks for the first row whose data map has no true value under "0"; a missing key counts as
    // false too. The start value -1 ends the loop at the first hit and shows when there is none.
    int received = -1;
    for (int r = 0; r < sessionTable()->model()->rowCount() && received < 0; ++r)
        if (!sessionTable()->model()->index(r, 0).data().toMap().value("0").toBool())
            received = r;
    ASSERT_GE(received, 0);
    // The row must be inside the viewport, otherwise the click computed from its rectangle would
    // miss it.
    sessionTable()->scrollTo(sessionTable()->model()->index(received, 0));
    clickAt(sessionTable(), received, QPoint(60, 10));
    // Proves that the cursor really was in the resend area; without it the two checks below would
    // also pass for a click that went astray.
    EXPECT_TRUE(session()->checkIsInResendRect(sessionTable()->model()->index(received, 0)));
    EXPECT_EQ(checkedRows(sessionTable()), "");
    EXPECT_EQ(sentSubmits().size(), 1u);

    // copy to the SIM: with the SIM full the warning shows and nothing is asked
    ASSERT_TRUE(WaitUntil([] { return shownText().isEmpty(); })) << "the send's summary has gone";
    // Makes the SIM look full without filling it: the capacity is lowered to the number of
    // messages it already holds.
    bean()->m_SmsConfig.m_SimCapacity = sms()->getSimSmsCount();
    session()->slotCopyChatSms(sessionTable()->model()->index(received, 0));
    EXPECT_EQ(shownText(), word("Warning_SimSmsFull_str"));
    // Back to the capacity of the profile, so the same call now finds room.
    bean()->m_SmsConfig.m_SimCapacity = 5;
    ASSERT_TRUE(WaitUntil([] { return shownText().isEmpty(); }));
    {
        Answer answer(true);
        session()->slotCopyChatSms(sessionTable()->model()->index(received, 0));
        EXPECT_EQ(answer.text, word("SMS_Copy_Item_Str"));
    }
    // The three messages of the profile and the copied one.
    EXPECT_TRUE(WaitUntil([&] { return storeSize("SM") == 4u; }));
    EXPECT_TRUE(WaitUntil([] { return shownText() == word("SMS_Copy_Result").replace("%1", "1").replace("%2", "0"); }));
}

TEST_F(SmsChatTest, PicturesOfTheConversationForms)
{
    startWithConversations();
    // The style sheet belongs to the application, which the tests of one run share, so it is taken
    // off again at the end.
    OvGlobalEnv::setAppStyleSheet(QStringLiteral("public.qss"));
    const QString dir = QStringLiteral(PEM_ARTIFACT_DIR "/sms-forms");
    QDir().mkpath(dir);
    QTest::qWait(50);
    // grab paints the page into a picture by itself, so no real screen is needed.
    EXPECT_TRUE(page()->grab().save(dir + "/SmsChatForm.png"));
    openConversation(kPeer);
    writeBox()->setPlainText(QStringLiteral("See you at the station"));
    QTest::qWait(50);
    EXPECT_TRUE(page()->grab().save(dir + "/SmsChatSessionForm.png"));
    page()->ShowSmsBox(OvForms::SmsSimList);
    OvCallFormSlot(OvForms::SmsChat, "slotShowSmsSimChat");
    QTest::qWait(50);
    EXPECT_TRUE(page()->grab().save(dir + "/SmsSimListForm.png"));
    qApp->setStyleSheet(QString());
}

} // namespace

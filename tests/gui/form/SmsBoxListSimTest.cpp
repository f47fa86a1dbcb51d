// The box list of the SMS page, offscreen against the real SMS service and the
// simulated modem: what each box offers for a selection, the store operations with
// their question and result, reading, composing, search, export and import.
#include "FormSms/OvFormSmsBox.h"
#include "SmsFormsSimFixture.h"

#include <QAction>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>

namespace {

using namespace ovtest;

// Picks the file of the next file dialog as a user typing its name would ("" cancels).
class FileAnswer : public QObject {
public:
    // Must exist before the dialog is opened. The dialog blocks its caller in an event loop of its
    // own, and the timer polls from inside that loop.
    explicit FileAnswer(QString path) : m_Path(std::move(path))
    {
        connect(&m_Timer, &QTimer::timeout, this, [this] {
            // The test has no pointer to the dialog, so it is looked for among the application's
            // top-level windows.
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QFileDialog *>(w);
                if (!dialog || !dialog->isVisible())
                    continue;
                shown = true;
                if (m_Path.isEmpty()) {
                    dialog->reject();
                } else {
                    dialog->selectFile(m_Path);
                    // accept() is protected in QFileDialog, so it is called by name through the
                    // meta-object.
                    QMetaObject::invokeMethod(dialog, "accept");
                }
                // One answer per object: a timer left running would also answer a later dialog.
                m_Timer.stop();
            }
        });
        m_Timer.start(5);
    }
    // Stays false when no dialog came up, which tells a cancelled dialog from one that never
    // opened.
    bool shown = false;

private:
    QString m_Path;
    QTimer m_Timer;
};

class SmsBoxListTest : public SmsFormsTest {
protected:
    // Set in the constructor, which runs before SetUp(), so the fixture can use it there. The
    // three messages filled in are what fillBoxes() and the row counts of the tests build on; a
    // capacity of 5 leaves room for two more.
    SmsBoxListTest() { profileText = "[sms]\nsm_capacity = 5\nsm_fill = 3\n"; }

    static OvFormSmsBox *list() { return form<OvFormSmsBox>(OvForms::SmsBox); }
    static QTableView *table() { return find<QTableView>(list(), "tableViewSms"); }
    static void open(SMS_BOX_TYPE box) { page()->ShowInfoSMSBoxClicked(box); }
    // Selects the first rows of the table, counted from 0. The old selection is cleared first
    // because each step only adds a row, and 0 leaves nothing selected.
    static void select(int rows)
    {
        table()->clearSelection();
        for (int i = 0; i < rows; ++i)
            table()->selectionModel()->select(table()->model()->index(i, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Null when no action has that name, which the store operations test uses to tell actions from
    // buttons.
    static QAction *action(const char *name) { return list()->findChild<QAction *>(QLatin1String(name)); }
    // The object names of the enabled buttons, or of the enabled actions, in a fixed order.
    static QString enabledButtons()
    {
        QStringList on;
        // The loop order fixes the order of the result, so it can be compared as one string. The
        // prefix pushButton has 10 letters, so mid(10) turns pushButtonNew into New.
        for (const char *name : {"pushButtonNew", "pushButtonRead", "pushButtonReply", "pushButtonForward",
                                 "pushButtonMove", "pushButtonDelete", "pushButtonSave", "pushButtonCancel"})
            if (find<QPushButton>(list(), name)->isEnabled())
                on << QString::fromLatin1(name).mid(10);
        return on.join(' ');
    }
    static QString enabledActions()
    {
        QStringList on;
        // The prefix action has 6 letters: actionMovetoImportant becomes MovetoImportant.
        for (const char *name : {"actionNew", "actionReply", "actionForward", "actionMove", "actionDelete",
                                 "actionDeleteRevert", "actionMovetoImportant", "actionImportantRevert", "actionSave",
                                 "actionExportSel", "actionExportBox", "actionExportAll", "actionImport"})
            if (action(name)->isEnabled())
                on << QString::fromLatin1(name).mid(6);
        return on.join(' ');
    }
    // Runs a store operation of the SMS service and waits until it has ended.
    static void untilFinished(const std::function<void()> &operation)
    {
        // The spy is connected before the operation starts, otherwise an operation that ends at
        // once would be missed and the wait would run out.
        QSignalSpy finished(bean(), &OvServiceSmsBeanForUiRead::signalSmsProgressFinished);
        operation();
        ASSERT_TRUE(WaitUntil([&] { return finished.count() >= 1; }));
    }
    // Picks by storage place and not by box, so for the PC it also returns drafts, important
    // messages and those in the dustbin.
    static QVector<int> idsOf(LOCATION_TYPE location)
    {
        QVector<int> ids;
        for (const OvSmsRecord &row : rows())
            if (row.getLocation() == location)
                ids << row.getID();
        return ids;
    }
    // Six messages in the PC inbox (each SIM message copied twice), two of them moved to
    // the important box and two to the dustbin; two drafts.
    void fillBoxes()
    {
        const QVector<int> sim = idsOf(LOCATION_SIM);
        // Depends on the three messages of the simulated SIM. Copying them twice gives the six PC
        // messages asserted below.
        ASSERT_EQ(sim.size(), 3);
        untilFinished([&] { sms()->copySmsBetweenPcSim(sim, false); });
        untilFinished([&] { sms()->copySmsBetweenPcSim(sim, false); });
        // Read before the drafts are saved, so the ids are those of the six copies. After two go
        // to the important box and two to the dustbin, two remain in the inbox.
        const QVector<int> pc = idsOf(LOCATION_PC);
        ASSERT_EQ(pc.size(), 6);
        ASSERT_TRUE(sms()->moveSmsToMydoc({pc[0], pc[1]}));
        // With false the messages go to the dustbin; the export test passes true to delete them
        // for good.
        untilFinished([&] { sms()->deleteSms({pc[2], pc[3]}, false); });
        ASSERT_TRUE(sms()->saveSms(QStringLiteral("draft one"), {QStringLiteral("+4915111")}, 0));
        untilStored();
        ASSERT_TRUE(sms()->saveSms(QStringLiteral("draft two"), {QStringLiteral("+4915122")}, 0));
        untilStored();
    }
    // Fills the two counts of a wording, %1 for done and %2 for not done. replace() accepts a
    // wording that lacks one of the places, where arg() would print a warning.
    static QString result(const char *id, int done, int notDone)
    {
        return word(id).replace("%1", QString::number(done)).replace("%2", QString::number(notDone));
    }
};

TEST_F(SmsBoxListTest, ButtonsAndMenuFollowTheBoxAndTheSelection)
{
    startWithPages();
    fillBoxes();
    const QString always = QStringLiteral("ExportBox ExportAll Import");
    // One message allows reading and saving, several only what works on a group. Drafts, dustbin
    // and important messages can't be answered, forwarded or moved, and only PC boxes outside the
    // dustbin and the important box offer the move to important.
    struct Case {
        SMS_BOX_TYPE box;
        int selected;
        QString buttons, actions;
    } cases[] = {
        {SMS_BOX_PC_INBOX, 0, "New", "New " + always},
        {SMS_BOX_SIM_INBOX, 1, "New Read Reply Forward Move Delete Save",
         "New Reply Forward Move Delete Save ExportSel " + always},
        {SMS_BOX_SIM_INBOX, 2, "New Move Delete", "New Move Delete ExportSel " + always},
        {SMS_BOX_PC_INBOX, 1, "New Read Reply Forward Move Delete Save",
         "New Reply Forward Move Delete MovetoImportant Save ExportSel " + always},
        {SMS_BOX_PC_INBOX, 2, "New Move Delete", "New Move Delete MovetoImportant ExportSel " + always},
        {SMS_BOX_PC_DRAFT, 1, "New Read Delete Save", "New Delete MovetoImportant Save ExportSel " + always},
        {SMS_BOX_DUSTBIN, 1, "New Read Delete Save", "New Delete DeleteRevert Save ExportSel " + always},
        {SMS_BOX_DUSTBIN, 2, "New Delete", "New Delete DeleteRevert ExportSel " + always},
        {SMS_BOX_IMPORTANT, 2, "New Delete", "New Delete ImportantRevert ExportSel " + always},
        {SMS_BOX_IMPORTANT, 0, "New", "New " + always},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "box " << int(c.box) << ", " << c.selected << " selected");
        open(c.box);
        // Selecting rows that don't exist would quietly select fewer and make the comparison
        // misleading.
        ASSERT_GE(table()->model()->rowCount(), c.selected);
        select(c.selected);
        EXPECT_EQ(enabledButtons(), c.buttons);
        EXPECT_EQ(enabledActions(), c.actions);
    }
    // the compose form's return resets both
    open(SMS_BOX_PC_INBOX);
    select(1);
    // The row stays selected, but 0 puts the controls into the state of an empty selection, so
    // only New is left.
    list()->EnablePushButton(0);
    list()->EnableMenu(0);
    EXPECT_EQ(enabledButtons(), "New");
}

TEST_F(SmsBoxListTest, StoreOperationsAskFirstAndShowWhatWasDone)
{
    startWithPages();
    fillBoxes();
    // Runs one operation from the list and returns the question it asked. The control may be an
    // action or a button; the name is tried as an action first.
    auto run = [&](SMS_BOX_TYPE box, int selected, const char *control, bool ok) {
        open(box);
        select(selected);
        // Created before the click so that it is ready when the question appears.
        Answer answer(ok);
        if (QAction *a = action(control))
            a->trigger();
        else
            find<QPushButton>(list(), control)->click();
        EXPECT_TRUE(WaitUntil([&] { return !answer.text.isEmpty(); }));
        return answer.text;
    };
    auto untilShown = [](const QString &text) { return WaitUntil([&] { return shownText() == text; }); };

    // a refused question changes nothing
    const int inbox = bean()->m_PcInboxCount;
    // result() puts 0 in for %2. The question is expected without that count, so the " 0" is taken
    // out again.
    EXPECT_EQ(run(SMS_BOX_PC_INBOX, 2, "pushButtonDelete", false), result("SMS_Delete_Selected_ms", 2, 0).remove(" 0"));
    // No signal tells that nothing happened, so a deletion started by mistake gets a moment to
    // show.
    QTest::qWait(50);
    EXPECT_EQ(bean()->m_PcInboxCount, inbox);

    // delete two into the dustbin, restore one
    run(SMS_BOX_PC_INBOX, 2, "pushButtonDelete", true);
    EXPECT_TRUE(untilShown(result("SMS_Delete_Result", 2, 0)));
    EXPECT_EQ(bean()->m_PcInboxCount, inbox - 2);
    // Two were in the dustbin from fillBoxes() and two are added, which empties the inbox;
    // restoring one leaves three.
    EXPECT_EQ(bean()->m_PcDustbinCount, 4);
    run(SMS_BOX_DUSTBIN, 1, "actionDeleteRevert", true);
    EXPECT_TRUE(untilShown(result("SMS_Revert_Result", 1, 0)));
    EXPECT_EQ(bean()->m_PcDustbinCount, 3);

    // a SIM message moves to the PC once the modem has deleted it; a PC message to the SIM
    run(SMS_BOX_SIM_INBOX, 1, "pushButtonMove", true);
    EXPECT_TRUE(untilShown(result("SMS_Move_Result", 1, 0)));
    EXPECT_EQ(storeSize("SM"), 2u);
    EXPECT_EQ(table()->model()->rowCount(), 2) << "the SIM inbox is shown again without it";
    // The inbox was emptied above, so this step lives on the messages brought back by the restore
    // and the move. The SIM goes from 3 to 2 and here back to 3.
    run(SMS_BOX_PC_INBOX, 1, "actionMove", true);
    EXPECT_TRUE(untilShown(result("SMS_Move_Result", 1, 0)));
    EXPECT_EQ(storeSize("SM"), 3u);
    EXPECT_EQ(find<QPushButton>(list(), "pushButtonDelete")->isEnabled(), false) << "reset after the operation";

    // the Delete key deletes a selection and passes on without one
    open(SMS_BOX_PC_DRAFT);
    select(0);
    QKeyEvent none(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(list(), &none);
    // A key event starts out as accepted, so false means the form passed it on.
    EXPECT_FALSE(none.isAccepted());
    select(1);
    Answer answer(true);
    // Sent to the table and not to the list form, so the key has to find its way from the table to
    // the deletion.
    QTest::keyClick(table(), Qt::Key_Delete);
    EXPECT_TRUE(WaitUntil([&] { return !answer.text.isEmpty(); }));
    EXPECT_TRUE(untilShown(result("SMS_Delete_Result", 1, 0)));
    EXPECT_EQ(bean()->m_PcDraftCount, 1);
}

TEST_F(SmsBoxListTest, RowsOpenTheComposeFormAsTheirBoxSays)
{
    startWithPages();
    fillBoxes();
    auto *composeText = textEdit();
    auto doubleClick = [&](SMS_BOX_TYPE box) {
        open(box);
        select(1);
        // Emptied before each double click, so text left by an earlier case can't satisfy the
        // check. The list is then brought to the front again, which the dustbin case relies on.
        compose()->initFormForNewSms();
        page()->ShowSmsBox(OvForms::SmsBox);
        list()->slotDoubleClicked(table()->model()->index(0, 1));
    };
    // The model object stays the same while its rows change with the open box. The checks below
    // use column 1 as the number, 4 as the text and 7 as the id.
    const QAbstractItemModel *model = &bean()->m_RecordModel;
    doubleClick(SMS_BOX_PC_DRAFT);
    EXPECT_EQ(frontOfPage(), compose());
    EXPECT_EQ(composeText->toPlainText(), model->index(0, 4).data().toString());
    // The form remembers the id of the draft it was opened from, and just that one.
    EXPECT_EQ(compose()->draftIds(), QVector<int>{model->index(0, 7).data().toInt()});
    doubleClick(SMS_BOX_PC_INBOX);
    EXPECT_EQ(numberEdit()->text(), model->index(0, 1).data().toString());
    doubleClick(SMS_BOX_DUSTBIN);
    EXPECT_EQ(frontOfPage(), list()) << "nothing to do in the dustbin";

    // forward from the button, then back
    open(SMS_BOX_PC_INBOX);
    select(1);
    find<QPushButton>(list(), "pushButtonForward")->click();
    EXPECT_EQ(frontOfPage(), compose());
    // Only the beginning is compared, which leaves room for something after the forwarded text.
    EXPECT_TRUE(composeText->toPlainText().startsWith(model->index(0, 4).data().toString()));
}

TEST_F(SmsBoxListTest, ReadingShowsLinksAndSearchFiltersAtEachKey)
{
    startWithPages();
    const QString text = QStringLiteral("See www.example.org <b>now</b>");
    // The helper can fail with an ASSERT that ends only itself; the macro stops this test as well.
    ASSERT_NO_FATAL_FAILURE(arrive(deliverPdus(QStringLiteral("+4915111"), text).first()));
    ASSERT_TRUE(WaitUntil([] { return bean()->m_SimInboxCount == 4; }));
    open(SMS_BOX_SIM_INBOX);
    int row = -1;
    // The new message is found by its text, so the test doesn't depend on the sort order.
    for (int i = 0; i < table()->model()->rowCount(); ++i)
        if (table()->model()->index(i, 4).data().toString() == text)
            row = i;
    ASSERT_GE(row, 0);
    // Taken before the row is selected, because showing a message marks it as read and lowers the
    // count by one.
    const int unread = bean()->m_SimUnreadCount;
    table()->selectRow(row);
    auto *browser = find<QTextBrowser>(list(), "textSms");
    EXPECT_EQ(browser->toPlainText(), text) << "markup shown as text";
    EXPECT_TRUE(browser->toHtml().contains("href=\"www.example.org\"") || browser->toHtml().contains("href=\"http://www.example.org\""));
    // The browser must not follow a link itself; with this off it just reports the click.
    EXPECT_FALSE(browser->openLinks());
    EXPECT_TRUE(WaitUntil([&] { return bean()->m_SimUnreadCount == unread - 1; }));

    auto *search = find<QLineEdit>(list(), "lineEditSearch");
    // The percent sign is dropped while typing. The remaining "exa" matches the address in the new
    // message, and clearing the field brings all four rows back.
    QTest::keyClicks(search, QStringLiteral("%exa"));
    EXPECT_EQ(search->text(), QStringLiteral("exa"));
    EXPECT_EQ(table()->model()->rowCount(), 1);
    search->clear();
    EXPECT_EQ(table()->model()->rowCount(), 4);
}

// Regression: an open list kept what it showed when it was opened.
TEST_F(SmsBoxListTest, TheOpenBoxShowsArrivalsAndDeletionsMadeElsewhere)
{
    startWithPages();
    open(SMS_BOX_SIM_INBOX);
    ASSERT_EQ(table()->model()->rowCount(), 3);
    ASSERT_NO_FATAL_FAILURE(arrive(deliverPdus(QStringLiteral("+4915111"), QStringLiteral("Just arrived")).first()));
    // The box isn't opened again in between, so the row can only come from the list updating
    // itself: 3 to 4 here, and back to 3 after the deletion.
    EXPECT_TRUE(WaitUntil([] { return table()->model()->rowCount() == 4; }, 3000));
    // Deleted from elsewhere (as the conversation view does).
    const QVector<int> sim = idsOf(LOCATION_SIM);
    ASSERT_FALSE(sim.isEmpty());
    untilFinished([&] { sms()->deleteSms({sim.first()}, false); });
    EXPECT_TRUE(WaitUntil([] { return table()->model()->rowCount() == 3; }, 3000));
}

TEST_F(SmsBoxListTest, ExportAndImportThroughTheFileDialog)
{
    startWithPages();
    fillBoxes();
    open(SMS_BOX_PC_INBOX);
    const QString base = QDir(appDir()).filePath(QStringLiteral("inbox"));
    {
        // Both helpers live in a block of their own, so their answers can't reach into the next
        // step.
        FileAnswer file(base);
        Answer note(true);
        action("actionExportBox")->trigger();
        // Can be checked at once, since the file dialog has already been answered when trigger()
        // returns.
        EXPECT_TRUE(file.shown);
        // The file is written after the click; the note comes when it is.
        EXPECT_TRUE(WaitUntil([&] { return !note.text.isEmpty(); }));
        EXPECT_EQ(note.text, word("Warning_SmsSuccess_str"));
    }
    ASSERT_TRUE(QFile::exists(base + ".txt")) << "the extension is added";
    {
        FileAnswer file(base + "2.TXT");
        Answer note(true);
        action("actionExportBox")->trigger();
        EXPECT_TRUE(WaitUntil([&] { return !note.text.isEmpty(); }));
        EXPECT_EQ(note.text, word("Warning_SmsSuccess_str"));
    }
    EXPECT_TRUE(QFile::exists(base + "2.TXT")) << "kept in any letter case";
    {
        // The folder doesn't exist and isn't created by the export, so writing fails and the other
        // note has to appear.
        FileAnswer file(QDir(appDir()).filePath(QStringLiteral("missing/folder/x")));
        Answer note(true);
        action("actionExportAll")->trigger();
        EXPECT_TRUE(WaitUntil([&] { return !note.text.isEmpty(); }));
        EXPECT_EQ(note.text, word("Warning_SmsFailed_str"));
    }
    {
        select(1);
        // Braces are needed here: with round brackets the line would declare a function instead of
        // an object.
        FileAnswer cancel{QString()};
        action("actionExportSel")->trigger();
        EXPECT_TRUE(cancel.shown);
        // A cancelled dialog ends the export without a note.
        EXPECT_EQ(shownText(), QString());
    }
    // deleted for good, then read back from the file. Every PC message goes: the boxes
    // hold twins of the inbox's messages, and a restore never adds a message its store
    // holds already.
    const int before = table()->model()->rowCount();
    untilFinished([&] { sms()->deleteSms(idsOf(LOCATION_PC), true); });
    open(SMS_BOX_PC_INBOX);
    ASSERT_EQ(table()->model()->rowCount(), 0);
    {
        FileAnswer file(base + ".txt");
        action("actionImport")->trigger();
        EXPECT_TRUE(file.shown);
    }
    // Opened again so that the table shows the PC inbox. The import may still be running, so the
    // row count is waited for.
    open(SMS_BOX_PC_INBOX);
    EXPECT_TRUE(WaitUntil([&] { return table()->model()->rowCount() == before; }))
        << "restored " << bean()->m_Restore.taken << ", present " << bean()->m_Restore.present << ", skipped "
        << bean()->m_Restore.skippedLines.size() << ", problem " << bean()->m_Restore.problemId.toStdString() << ", rows "
        << table()->model()->rowCount() << " of " << before;
}

TEST_F(SmsBoxListTest, PictureOfTheBoxList)
{
    startWithPages();
    fillBoxes();
    OvGlobalEnv::setAppStyleSheet(QStringLiteral("public.qss"));
    mainWindow()->slotSmsButtonClicked();
    open(SMS_BOX_PC_INBOX);
    select(1);
    const QString dir = QStringLiteral(PEM_ARTIFACT_DIR "/sms-forms");
    QDir().mkpath(dir);
    // At least 900 by 560 pixels, more if the page asks for it.
    page()->resize(page()->sizeHint().expandedTo(QSize(900, 560)));
    EXPECT_TRUE(page()->grab().save(dir + "/SmsBoxForm.png"));
    // The style sheet belongs to the whole application and would otherwise stay on for the tests
    // that follow.
    qApp->setStyleSheet(QString());
}

} // namespace

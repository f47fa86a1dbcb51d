// The R19K contact list offscreen: both locations and the location switch, marks by the
// check box's hit rectangle and Shift ranges, the select-all box, the copy commands by
// the marked rows' locations, the tool menu, the hover toolbar, row heights, new
// contacts, and the R19K registry's phonebook forms.
#include "R19KContactsFixture.h"

#include "FormPhoneBook/OvFormPhoneBook.h"
#include "OvContactsDelegate_R19K.h"
#include "OvFormPbPhotoDefault_R19K.h"
#include "OvFormPbPhoto_R19K.h"
#include "OvFormPhonebookModule_R19K.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

namespace {

using namespace ovtest;
using Tool = OvFormPhonebook_R19K::ToolAction;
using Act = OvFormPhoneBookListMode::Action;

TEST_F(R19KContactsTest, RegistryGivesTheEditionPhonebookFormsAndTheModuleStacksTheGroupPage)
{
    openList();
    // qobject_cast gives null for any class that is not the R19K one or derived from it, so each
    // of these checks fails if the registry hands out the general form.
    EXPECT_TRUE(qobject_cast<OvFormPhonebookModule_R19K *>(module));
    EXPECT_TRUE(qobject_cast<OvFormPbPhoto_R19K *>(registry().GetOvForm(OvForms::PbPhoto)));
    EXPECT_TRUE(qobject_cast<OvFormPbPhotoDefault_R19K *>(registry().GetOvForm(OvForms::PbPhotoDefault)));
    EXPECT_EQ(list->objectName(), QStringLiteral("PhonebookListModeForm"));
    EXPECT_EQ(editor->objectName(), QStringLiteral("CreateContactForm"));
    EXPECT_EQ(module->objectName(), QStringLiteral("PhonebookModule"));
    EXPECT_EQ(module->currentFormId(), OvForms::PhoneBookListMode);
    // The group page is looked up only after the list has switched to it. The stack's widget and
    // the module's form id are then checked separately, since one could change without the other.
    list->slotToContactsGroupList();
    QWidget *groups = registry().GetCachedForm(OvForms::PhonebookGroup);
    ASSERT_TRUE(groups);
    EXPECT_EQ(module->stack()->currentWidget(), groups);
    EXPECT_EQ(module->currentFormId(), OvForms::PhonebookGroup);
}

TEST_F(R19KContactsTest, ListShowsTheChosenLocationAndSetsTheImportLocation)
{
    addBothLocations();
    // The switch to the SIM is only enabled with a ready SIM book.
    pbBean()->m_SimReady = true;
    openList();
    EXPECT_EQ(names(), (QStringList{"Ann", "Bob", "Cid", "Sam", "Sue"}));
    EXPECT_EQ(list->currentLocation(), 3);
    // The search text is there for the first switch to clear. If it stayed as a filter, the PC
    // case would lose all its rows, as none of Ann, Bob and Cid contains an S.
    listChild<QLineEdit>("lineEditSearchListMode")->setText(QStringLiteral("S"));
    // Location 0 is the SIM, 1 the PC and 3 both. An import needs a single target, so with both
    // shown it goes to the PC: location 3 gives import location 1.
    const struct {
        Tool choice;
        QStringList rows;
        int location;
        int importLocation;
    } cases[] = {
        {Tool::ToolSim, {"Sam", "Sue"}, 0, 0},
        {Tool::ToolPc, {"Ann", "Bob", "Cid"}, 1, 1},
        {Tool::ToolPcAndSim, {"Ann", "Bob", "Cid", "Sam", "Sue"}, 3, 1},
    };
    for (const auto &c : cases) {
        // The slot takes the action itself and finds the location from it, so the same slot serves
        // all three entries.
        list->slotShowSwitchPositionContacts(list->toolAction(c.choice));
        EXPECT_EQ(names(), c.rows) << c.choice;
        EXPECT_EQ(list->currentLocation(), c.location);
        EXPECT_EQ(list->importLocation(), c.importLocation);
        EXPECT_TRUE(listChild<QLineEdit>("lineEditSearchListMode")->text().isEmpty()); // the switch clears the search
        // The three entries exclude one another: exactly the chosen one is checked.
        for (Tool place : {Tool::ToolPc, Tool::ToolSim, Tool::ToolPcAndSim})
            EXPECT_EQ(list->toolAction(place)->isChecked(), place == c.choice);
    }
    // An action that is no location changes nothing.
    list->slotShowSwitchPositionContacts(list->toolAction(Tool::ToolGroups));
    EXPECT_EQ(list->currentLocation(), 3);
}

TEST_F(R19KContactsTest, RowsAreMarkedOnlyOnTheirCheckBoxAndShiftMarksARangeEitherWay)
{
    addBothLocations();
    openList();
    // Off the box (on the text, and just left of its hit rectangle) nothing is marked.
    clickAt(rowOf("Bob"), QPoint(80, 10));
    // The x is measured from the right edge of the column because the box sits at the row's end; a
    // changed box size or margin moves this limit.
    clickAt(rowOf("Bob"), QPoint(table->columnWidth(0) - 32, table->rowHeight(0) - 10));
    EXPECT_TRUE(markedNames().isEmpty());
    EXPECT_FALSE(listChild<QPushButton>("pushButtonSms")->isEnabled());

    // The steps build on each other, each starting from the marks the last one left. A plain click
    // toggles its row and sets the anchor; a Shift click marks everything from the anchor to the
    // clicked row. With the anchor on Sam, Shift on Ann marks rows Ann to Sam and brings back Sam,
    // just unmarked.
    const struct {
        const char *name;
        bool shift;
        QStringList marked;
    } steps[] = {
        {"Bob", false, {"Bob"}},                          // anchor Bob
        {"Sam", true, {"Bob", "Cid", "Sam"}},             // downwards, both ends
        {"Sam", false, {"Bob", "Cid"}},                   // a plain click unmarks, anchor Sam
        {"Ann", true, {"Ann", "Bob", "Cid", "Sam"}},      // upwards from the anchor
        {"Sue", false, {"Ann", "Bob", "Cid", "Sam", "Sue"}},
        {"Cid", false, {"Ann", "Bob", "Sam", "Sue"}},     // anchor Cid
        {"Cid", true, {"Ann", "Bob", "Cid", "Sam", "Sue"}}, // a range of one marks, never unmarks
    };
    for (const auto &s : steps) {
        clickBox(QLatin1String(s.name), s.shift ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(markedNames(), s.marked) << s.name << (s.shift ? " with Shift" : "");
    }
    // The form's own count has to agree with the marks in the rows after all the toggling and the
    // ranges, since the commands are enabled by it.
    EXPECT_EQ(list->markedCount(), 5);
    EXPECT_TRUE(listChild<QPushButton>("pushButtonSms")->isEnabled());
    QDir().mkpath(QStringLiteral(PEM_ARTIFACT_DIR));
    module->grab().save(QStringLiteral(PEM_ARTIFACT_DIR "/r19k-contact-list-marked.png"));
}

// Regression: a right-click on a contact left it unmarked, so the menu that came acted on
// nothing. A right press on an unmarked row marks it alone; on a marked one, the marks stay.
TEST_F(R19KContactsTest, ARightClickMarksTheContactUnderThePointer)
{
    addBothLocations();
    openList();
    const auto rightPress = [&](const char *name) {
        const QRect row = table->visualRect(table->model()->index(rowOf(QLatin1String(name)), 0));
        // The press lands in the middle of the row, away from the check box, so the mark cannot
        // come from a hit on the box.
        QTest::mousePress(table->viewport(), Qt::RightButton, Qt::NoModifier, row.center());
        QTest::mouseRelease(table->viewport(), Qt::RightButton, Qt::NoModifier, row.center());
    };
    clickBox(QStringLiteral("Ann"));
    // Cid is unmarked, so the press marks it alone and Ann loses her mark.
    rightPress("Cid");
    EXPECT_EQ(markedNames(), (QStringList{"Cid"}));
    clickBox(QStringLiteral("Sam"));
    // Sam is marked already, together with Cid. The press must neither unmark Sam nor drop Cid, or
    // a menu command for several contacts could not be reached by a right-click.
    rightPress("Sam");
    EXPECT_EQ(markedNames(), (QStringList{"Cid", "Sam"}));
}

TEST_F(R19KContactsTest, SelectAllBoxFollowsTheMarksAndASearchClearsThem)
{
    addBothLocations();
    openList();
    // Marking the fifth and last row has to check the box without any click on it.
    for (const char *name : {"Ann", "Bob", "Cid", "Sam", "Sue"})
        clickBox(QLatin1String(name));
    EXPECT_TRUE(selectAll()->isChecked()); // every row marked by hand
    // Here the form unchecks the box itself because one mark is gone. That must not run the same
    // path as a user's unchecking further down, which clears every mark.
    clickBox(QStringLiteral("Cid"));
    EXPECT_FALSE(selectAll()->isChecked());
    EXPECT_EQ(markedNames(), (QStringList{"Ann", "Bob", "Sam", "Sue"})); // the others stay marked
    // setChecked emits toggled but not clicked, so the marks have to follow the box's state and
    // not only mouse clicks on it.
    selectAll()->setChecked(true);
    EXPECT_EQ(markedNames().size(), 5);
    selectAll()->setChecked(false);
    EXPECT_TRUE(markedNames().isEmpty());
    list->slotSelectAllContactRecord(); // the table menu's Select all
    EXPECT_TRUE(selectAll()->isChecked());
    EXPECT_EQ(markedNames().size(), 5);
    list->slotUndoSelestAllContactRecord();
    EXPECT_TRUE(markedNames().isEmpty());

    clickBox(QStringLiteral("Ann"));
    clickBox(QStringLiteral("Bob"));
    // The search ignores case and finds the letter anywhere, so Sam stays next to Ann. Ann is
    // still listed but loses her mark: a search clears all marks, not just those of the rows it
    // removes.
    listChild<QLineEdit>("lineEditSearchListMode")->setText(QStringLiteral("A"));
    EXPECT_EQ(names(), (QStringList{"Ann", "Sam"}));
    EXPECT_FALSE(selectAll()->isChecked());
    EXPECT_FALSE(listChild<QPushButton>("pushButtonSms")->isEnabled());
    EXPECT_TRUE(markedNames().isEmpty());
    EXPECT_EQ(list->markedCount(), 0);
    // An empty list never checks the box.
    listChild<QLineEdit>("lineEditSearchListMode")->setText(QStringLiteral("nobody"));
    EXPECT_EQ(table->model()->rowCount(), 0);
    EXPECT_FALSE(selectAll()->isChecked());
}

TEST_F(R19KContactsTest, CopyCommandsFollowTheMarkedRowsLocations)
{
    addBothLocations();
    openList();
    // Copying to the PC needs marks on the SIM only (source 0), copying to the SIM marks on the PC
    // only (source 1). Mixed marks, no marks or a SIM that is not ready give source -1 and disable
    // both. The simLocation column depends on the SIM being ready and not on the marks.
    const struct {
        bool simReady;
        QStringList marked;
        bool toPc, toSim, simLocation;
        int source;
    } cases[] = {
        {true, {"Sam", "Sue"}, true, false, true, 0},
        {true, {"Ann"}, false, true, true, 1},
        {true, {"Ann", "Sam"}, false, false, true, -1}, // both locations
        {true, {}, false, false, true, -1},
        {false, {"Sam"}, false, false, false, -1},       // no SIM book: nothing to copy
        {false, {"Ann", "Cid"}, false, false, false, -1},
    };
    for (const auto &c : cases) {
        // The flag is set before the marks change, so the clicks below work out the commands with
        // the new value.
        pbBean()->m_SimReady = c.simReady;
        // Removes the last case's marks; clickBox toggles, so a leftover mark on the same name
        // would be taken away instead of set.
        list->slotUndoSelestAllContactRecord();
        for (const QString &name : c.marked)
            clickBox(name);
        const std::string what = (c.marked.join(',') + (c.simReady ? " ready" : " not ready")).toStdString();
        EXPECT_EQ(list->toolAction(Tool::ToolCopyToPc)->isEnabled(), c.toPc) << what;
        EXPECT_EQ(list->toolAction(Tool::ToolCopyToSim)->isEnabled(), c.toSim) << what;
        // The table's own menu has separate actions for the same two commands, and both sets must
        // agree.
        EXPECT_EQ(list->action(Act::ActCopyToPc)->isEnabled(), c.toPc) << what;
        EXPECT_EQ(list->action(Act::ActCopyToSim)->isEnabled(), c.toSim) << what;
        EXPECT_EQ(list->toolAction(Tool::ToolSim)->isEnabled(), c.simLocation) << what;
        EXPECT_EQ(list->copySourceLocation(), c.source) << what;
    }
}

TEST_F(R19KContactsTest, CopyingMarkedSimRowsAddsThemToThePc)
{
    addBothLocations();
    pbBean()->m_SimReady = true;
    openList();
    // The answers are set up before the copy starts, because a message box waits for its answer in
    // its own event loop.
    answerEveryBoxWithOk();
    clickBox(QStringLiteral("Sam"));
    clickBox(QStringLiteral("Sue"));
    list->toolAction(Tool::ToolCopyToPc)->trigger();
    // The copy goes on after trigger returns. It shows as a second Sam in the list of both
    // locations, the SIM's contact and its new PC twin, and the wait gives up after five seconds.
    ASSERT_TRUE(QTest::qWaitFor([this] { return names().count(QStringLiteral("Sam")) == 2; }, 5000)) << names().join(',').toStdString();
    list->slotShowSwitchPositionContacts(list->toolAction(Tool::ToolPc));
    // On the PC alone there are now the three old contacts and the two copies, which shows that
    // the new records got the PC's location.
    EXPECT_EQ(names(), (QStringList{"Ann", "Bob", "Cid", "Sam", "Sue"}));
}

TEST_F(R19KContactsTest, ToolMenuHoldsThePageCommandsWithoutOutlookAndEnablesByMarks)
{
    addBothLocations();
    openList();
    QStringList texts;
    // Separators become "-" so that one comparison covers the order, the grouping and the absence
    // of further entries.
    for (QAction *a : list->toolMenu()->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(texts, (QStringList{word("FormPhonebook_SwitchShowPCOrSimMenu_Str"), word("FormPhonebook_GroupsAct_Str"), "-",
                                  word("FormPhonebook_DeleteAct_Str"), word("FormPhonebook_CopyToSimAct_Str"),
                                  word("FormPhonebook_CopyToPCAct_Str"), "-", word("FormPhonebook_SaveasAct_Str"),
                                  word("FormPhonebook_ImportRecordAct_Str"), "-", word("FormPhonebook_ShowCapacityAct_Str")}));
    // The Outlook entries keep their place in the enum but have no action in this edition, so code
    // asking for one must expect null.
    EXPECT_EQ(list->toolAction(Tool::ToolExportOutlook), nullptr);
    EXPECT_EQ(list->toolAction(Tool::ToolImportOutlook), nullptr);
    EXPECT_EQ(list->locationMenu()->actions().size(), 3);
    // Nothing is marked yet: the commands that act on contacts are off until the first mark, while
    // those for the whole page, tested below, do not depend on marks.
    for (Tool some : {Tool::ToolDelete, Tool::ToolSaveas})
        EXPECT_FALSE(list->toolAction(some)->isEnabled());
    clickBox(QStringLiteral("Ann"));
    for (Tool some : {Tool::ToolDelete, Tool::ToolSaveas})
        EXPECT_TRUE(list->toolAction(some)->isEnabled());
    for (Tool always : {Tool::ToolGroups, Tool::ToolImport, Tool::ToolCapacity, Tool::ToolPcAndSim})
        EXPECT_TRUE(list->toolAction(always)->isEnabled());
    // The menu opens below its button.
    listChild<QPushButton>("pushButtonToolMenu")->click();
    EXPECT_TRUE(list->toolMenu()->isVisible());
    // Closes the popup, which would otherwise keep taking the mouse and keyboard from the steps
    // that follow.
    list->toolMenu()->hide();
    // Delete asks, then removes the marked contact.
    answerNextBox(1);
    // The answer was set up before this line because the question opens during the trigger. Ann is
    // still marked from above, so she is the one removed.
    list->toolAction(Tool::ToolDelete)->trigger();
    ASSERT_TRUE(savesEnded());
    EXPECT_EQ(names(), (QStringList{"Bob", "Cid", "Sam", "Sue"}));
}

TEST_F(R19KContactsTest, HoverToolbarShowsAtTheRowEndOnlyWhileNothingIsMarked)
{
    addBothLocations();
    openList();
    OvFormToolbar *toolbar = list->toolbar();
    const QModelIndex bob = table->model()->index(rowOf("Bob"), 0);
    // The slot is called directly, so the test does not depend on where the real pointer is.
    list->slotRecordListTableViewEntered(bob);
    EXPECT_TRUE(toolbar->isVisible());
    // At the row's end, by the configured height, clear of the name a click selects.
    const auto placed = [&](int y) {
        // The expected place is worked out in the viewport: 34 pixels plus the toolbar's width in
        // from the right edge, and y below the row's top. It goes through global coordinates
        // because pos() counts from the toolbar's own parent.
        const QPoint at = table->viewport()->mapToGlobal(
            QPoint(table->viewport()->width() - toolbar->width() - 34, table->visualRect(bob).top() + y));
        return toolbar->parentWidget()->mapFromGlobal(at);
    };
    // Without a setting of its own the height is 5 pixels below the row's top.
    EXPECT_EQ(toolbar->pos(), placed(5));
    // The toolbar's left edge must lie right of the row's middle, so that it does not cover the
    // name.
    EXPECT_GT(toolbar->mapToGlobal(QPoint(0, 0)).x(), table->viewport()->mapToGlobal(table->visualRect(bob).center()).x());
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(toolbar->GetItemButton(i)->isHidden()) << i; // the call item too: calls are enabled
    EXPECT_EQ(toolbar->GetItemButton(2)->toolTip(), word("PhonebookForm_pushButtonDial_Str"));
    setConfig(QStringLiteral("PhonebookToolBar"), QStringLiteral("YPosition"), QStringLiteral("0"));
    // The setting is read anew at each hover, so the changed value counts without building the
    // form again.
    list->slotRecordListTableViewEntered(bob);
    EXPECT_EQ(toolbar->pos(), placed(0));
    // A toolbar item acts on its row and leaves the toolbar where it is.
    list->slotDealWithRecordListAction(0, bob);
    EXPECT_EQ(module->currentFormId(), OvForms::CreateContact);
    EXPECT_EQ(editor->getContactStatus(), OvFormCreateContact::StatusViewPc);
    module->slotToPhonebookListModeForm();

    // A mark hides a toolbar that shows, and the hover after it must not bring it back: with marks
    // set, the commands act on the marked rows and not on the hovered one.
    clickBox(QStringLiteral("Ann"));
    EXPECT_FALSE(toolbar->isVisible());
    list->slotRecordListTableViewEntered(bob);
    EXPECT_FALSE(toolbar->isVisible());
}

class R19KContactsNoCallTest : public R19KContactsTest {
protected:
    // Turns calls off for this fixture; everything else is as in the base one.
    QString callFunction() const override { return QStringLiteral("disabled"); }
};

TEST_F(R19KContactsNoCallTest, HoverToolbarHasNoCallItemWithoutCalls)
{
    addBothLocations();
    openList();
    list->slotRecordListTableViewEntered(table->model()->index(0, 0));
    // The call item is hidden and not removed, so the others keep their index: item 1 is still
    // item 1, and the numbers passed to the action slot keep their meaning.
    EXPECT_TRUE(list->toolbar()->GetItemButton(2)->isHidden());
    EXPECT_FALSE(list->toolbar()->GetItemButton(1)->isHidden());
}

TEST_F(R19KContactsTest, RowsAreAsHighAsTheirTextAndNeverLowerThanThePortrait)
{
    // Twelve times twelve characters, with spaces to break at, so the text needs several lines in
    // a row of fixed width.
    const QString longName = QString(QStringLiteral("Bartholomew ")).repeated(12);
    addPcContacts({{QStringLiteral("Ann"), QStringLiteral("111")}, {longName, QStringLiteral("222")}});
    openList();
    OvContactsDelegate_R19K painter;
    QStyleOptionViewItem option;
    // The height comes from the font's measures, so the delegate is given the table's own font to
    // match the rows checked further down.
    option.font = table->font();
    const struct {
        QString name;
        QString mobile;
        bool taller;
    } cases[] = {{"Ann", "111", false}, {"", "", false}, {longName, "222", true}};
    // Each case gets a model with a single record, so the hint depends on that text alone. The
    // empty contact shows that 48 is a lower limit and not the height of a short text.
    for (const auto &c : cases) {
        OvContactRecordListModel model;
        QMap<int, OvContactRecord> records;
        OvContactRecord record;
        record.setContactName(c.name);
        record.setPhoneNumber(c.mobile);
        records.insert(1, record);
        model.SetRecordListData(records);
        const QSize hint = painter.sizeHint(option, model.index(0, 0));
        // The width is fixed for every text; only the height grows.
        EXPECT_EQ(hint.width(), 430);
        if (c.taller)
            EXPECT_GT(hint.height(), 48) << c.name.toStdString();
        else
            EXPECT_EQ(hint.height(), 48) << c.name.toStdString();
    }
    // The same rule seen in the real table: the rows have to take their height from the delegate,
    // each its own, and not share one default height.
    EXPECT_EQ(table->rowHeight(rowOf("Ann")), 48);
    EXPECT_GT(table->rowHeight(rowOf(longName)), 48);
    // Key 1 holds the name and key 3 the mobile number, each on its own line. An empty number adds
    // no line break, since a trailing one would make the row higher for nothing.
    EXPECT_EQ(OvContactsDelegate_R19K::contactText({{"1", "Ann"}, {"3", "111"}}), QStringLiteral("Ann\n111"));
    EXPECT_EQ(OvContactsDelegate_R19K::contactText({{"1", "Bob"}, {"3", ""}}), QStringLiteral("Bob"));
    QDir().mkpath(QStringLiteral(PEM_ARTIFACT_DIR));
    module->grab().save(QStringLiteral(PEM_ARTIFACT_DIR "/r19k-contact-list.png"));
}

TEST_F(R19KContactsTest, NewContactsOpenTheEditorInGroupFourWithTheirNumber)
{
    // Groups 1..4 exist in a new store; the fourth is the one the page preselects.
    addBothLocations();
    openList();
    // The group names come from the general phonebook form, so the test compares with the name as
    // stored and not with a fixed word.
    auto *classic = built<OvFormPhoneBook>(OvForms::PhoneBook);
    ASSERT_TRUE(classic);
    const QString fourth = classic->getExitGroupRecords().value(4);
    // value gives an empty string for a missing group, and an empty group box would then pass the
    // comparison below.
    ASSERT_FALSE(fourth.isEmpty());
    listChild<QPushButton>("pushButtonNew")->click();
    EXPECT_EQ(module->currentFormId(), OvForms::CreateContact);
    EXPECT_EQ(editor->getContactStatus(), OvFormCreateContact::StatusCreate);
    EXPECT_EQ(editor->findChild<QComboBox *>(QStringLiteral("comboBoxGrouops"))->currentText(), fourth);

    module->slotToPhonebookListModeForm();
    list->createContactsFromSMS(QStringLiteral("+4917012345"));
    EXPECT_EQ(module->currentFormId(), OvForms::CreateContact);
    // The number arrives unchanged with its plus sign, and the contact is to be stored on the PC.
    EXPECT_EQ(editor->findChild<QLineEdit *>(QStringLiteral("lineEditMobilePhone"))->text(), QStringLiteral("+4917012345"));
    EXPECT_TRUE(editor->findChild<QRadioButton *>(QStringLiteral("radioButtonPC"))->isChecked());

    module->slotToPhonebookListModeForm();
    // The SIM book has to be ready before a contact can be started on the SIM.
    pbBean()->m_SimReady = true;
    list->createContactsFromSimSMS(QStringLiteral("+4917099999"));
    EXPECT_EQ(editor->findChild<QLineEdit *>(QStringLiteral("lineEditMobilePhone"))->text(), QStringLiteral("+4917099999"));
    EXPECT_TRUE(editor->findChild<QRadioButton *>(QStringLiteral("radioButtonSIMCard"))->isChecked());
    // SIM contacts have no group, so the box that preselects the fourth group for the PC must be
    // gone here.
    EXPECT_FALSE(editor->findChild<QComboBox *>(QStringLiteral("comboBoxGrouops"))->isVisible());
}

TEST_F(R19KContactsTest, SmsNumbersAreTheMarkedRowsMobileNumbers)
{
    addBothLocations();
    openList();
    clickBox(QStringLiteral("Ann"));
    clickBox(QStringLiteral("Bob")); // no mobile number: ";" alone
    clickBox(QStringLiteral("Sue"));
    // Each marked row adds its number and a semicolon: "111;" for Ann, ";" for Bob and "888;" for
    // Sue. Code that splits this text must therefore expect empty parts.
    EXPECT_EQ(list->getSelectedContactsPhoneNumber(), QStringLiteral("111;;888;"));
    // Bob counts here although he has no number, so the ids and the non-empty numbers can differ
    // in count.
    EXPECT_EQ(list->getSelectedContactsIdList().size(), 3);
}

} // namespace

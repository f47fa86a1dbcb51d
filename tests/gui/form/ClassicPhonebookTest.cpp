// The classic phonebook page against the phonebook service (the PC store): the group
// tree's menu, the table menu and the enabling rules, new contacts' group, group names
// and renames with their warnings, delete with its question, search, and saving
// contacts to a file.
#include "FormMain/OvFormMain.h"
#include "FormPhoneBook/OvFormPhoneBook.h"
#include "FormPhoneBook/OvFormPhonebookModule.h"
#include "FormPhoneBook/OvPbGroupDelegate.h"
#include "PhonebookFormsFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>

namespace {

// Drives one live phonebook page through its tree, table, buttons and slots, then checks what the
// widgets show and what the service's bean has stored. Each test starts with Anna, Bert and Carl
// in the PC store and the PC node selected, reached through the shared module, page, table and
// tree pointers. Two orders hold throughout: the answer to a message box or file dialog is queued
// before the action that opens it, and a write is waited for before its result is read. The texts
// of the boxes shown gather in m_BoxTexts.
class ClassicPhonebookTest : public ovtest::PhonebookFormTest {
protected:
    void SetUp() override
    {
        // The contacts are stored before the module is built, and the module is built before the
        // page is taken from the registry. A failed ASSERT here ends SetUp, and gtest then skips
        // the test body, so the tests use the four pointers without checking them again.
        PhonebookFormTest::SetUp();
        addPcContacts({{"Anna", "+4917100001"}, {"Bert", "+4917100002"}, {"Carl", "+4917100003"}});
        module = built<OvFormPhonebookModule>(OvForms::PhonebookModule);
        ASSERT_TRUE(module);
        page = qobject_cast<OvFormPhoneBook *>(registry().GetCachedForm(OvForms::PhoneBook));
        ASSERT_TRUE(page);
        table = page->findChild<QTableView *>("tableViewPhonebook");
        tree = page->findChild<QTreeView *>("treeViewPhonebook");
        ASSERT_TRUE(table && tree);
        module->resize(760, 480);
        module->show();
        clickNode(pcNode());
    }
    QModelIndex pcNode() const { return tree->model()->index(0, 0); }
    // Compares the displayed text of the PC node's direct children and returns the first match, or
    // an invalid index if there is none. An index holds only until the model changes, so look it
    // up again after a group is added, renamed or deleted.
    QModelIndex groupNode(const QString &name) const
    {
        for (int row = 0; row < tree->model()->rowCount(pcNode()); ++row)
            if (tree->model()->index(row, 0, pcNode()).data().toString() == name)
                return tree->model()->index(row, 0, pcNode());
        return {};
    }
    void clickNode(const QModelIndex &index)
    {
        // Made current first, because the view by default scrolls to a new current item; the
        // rectangle taken on the next line is then where the node really lies. The mouse click
        // follows so that handlers of a click run too, not just those of a changed current item.
        tree->setCurrentIndex(index);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
    }
    QStringList treeMenuTexts() const
    {
        QStringList texts;
        // Separators are not filtered out here, so one in the menu would add an empty string to
        // the list and to its size.
        for (QAction *action : page->treeMenu()->actions())
            texts << action->text();
        return texts;
    }
    QPushButton *button(const char *name) const { return page->findChild<QPushButton *>(name); }
    QStringList enabledButtons() const
    {
        QStringList on;
        // The result keeps the order of this list, which is why the expected lists end in
        // "Saveas", "Edit".
        for (const char *name : {"pushButtonNew", "pushButtonView", "pushButtonDelete", "pushButtonSMS",
                                 "pushButtonSaveas", "pushButtonEdit"})
            if (button(name)->isEnabled())
                on << QString::fromLatin1(name).mid(10);
        // "pushButton" is 10 characters long, so mid(10) turns "pushButtonSMS" into "SMS".
        return on;
    }
    // Finds the action by its translated text and returns null when no action of the table bears
    // that wording.
    QAction *tableAction(const char *wordingId) const
    {
        for (QAction *action : table->actions())
            if (action->text() == word(wordingId))
                return action;
        return nullptr;
    }
    // Renames the group through the tree's painter, as the inline editor's commit does.
    void rename(const QModelIndex &group, const QString &text)
    {
        // A loose line edit is enough: the delegate is handed the editor, the model and the index
        // directly, so no editor has to be open in the tree. Where the new name brings up a
        // warning, the caller must have queued its answer before this call.
        QLineEdit editor;
        editor.setText(text);
        tree->itemDelegate()->setModelData(&editor, tree->model(), group);
        EXPECT_TRUE(savesEnded());
    }
    // A new group through the page, stored.
    void newGroup()
    {
        page->slotNewGroup();
        EXPECT_TRUE(savesEnded());
    }
    // The records map a group's id to its name, so two groups of the same name would show up here
    // twice.
    QStringList groupNames() const { return page->getExitGroupRecords().values(); }

    OvFormPhonebookModule *module = nullptr;
    OvFormPhoneBook *page = nullptr;
    QTableView *table = nullptr;
    QTreeView *tree = nullptr;
};

TEST_F(ClassicPhonebookTest, ModuleStacksTheSubPagesAndOpensOnTheConfiguredMode)
{
    EXPECT_EQ(module->currentFormId(), OvForms::PhoneBook);
    EXPECT_EQ(module->stack()->currentWidget(), page);
    EXPECT_EQ(module->stack()->count(), 5);
    // The module's form id moves on although the page on view stays the same, so the id and the
    // visible widget are checked separately.
    module->slotToContactsGroupList(); // never stacked in this edition
    EXPECT_EQ(module->currentFormId(), OvForms::PhonebookGroup);
    EXPECT_EQ(module->stack()->currentWidget(), page);

    const struct {
        // The setting is read as a number: any of the non-zero values here means classic, while
        // "0" and the non-numeric "list" do not.
        const char *value;
        bool classic;
    } cases[] = {{"1", true}, {"7", true}, {"0", false}, {"list", false}};
    for (const auto &c : cases) {
        setConfig("PublicConfig", "DisplayClassicPBMode", c.value);
        EXPECT_EQ(OvFormPhonebookModule::classicModeConfigured(), c.classic) << c.value;
    }
}

TEST_F(ClassicPhonebookTest, PhonebookButtonShowsTheModulePage)
{
    auto *main = built<OvFormMain>(OvForms::Main);
    ASSERT_TRUE(main);
    main->findChild<QPushButton *>("pushButtonPhonebook")->click();
    EXPECT_EQ(main->getCurFormId(), OvForms::PhonebookModule);
    EXPECT_EQ(module->stack()->currentWidget(), page);
    // Two levels of navigation are at work: the main form stays on the phonebook module, and the
    // module changes its own sub-page to the contact editor.
    main->slotSmsSaveButtonClicked("+4917100009");
    EXPECT_EQ(main->getCurFormId(), OvForms::PhonebookModule);
    EXPECT_EQ(module->currentFormId(), OvForms::CreateContact) << "the contact editor for the number";
}

TEST_F(ClassicPhonebookTest, TreeMenuOffersWhatTheNodeAllows)
{
    newGroup();
    // No numbered group exists yet, so the first one gets "1". From here on this string hides the
    // newGroup() method within the test.
    const QString newGroup = word("FormPhonebook_DefaultNewGroupName_Str") + "1";
    ASSERT_TRUE(groupNode(newGroup).isValid());
    // The new group's name editor is open at once; closed as Return closes it, the name
    // offered stays.
    auto *nameEditor = tree->viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(nameEditor && nameEditor->isVisible()) << "the new group is named in place";
    EXPECT_EQ(nameEditor->text(), newGroup);
    // The two signals are sent in the order the view needs: commitData writes the editor's text to
    // the model, and closeEditor then dismisses the editor.
    emit tree->itemDelegate()->commitData(nameEditor);
    emit tree->itemDelegate()->closeEditor(nameEditor, QAbstractItemDelegate::SubmitModelCache);
    ASSERT_TRUE(groupNode(newGroup).isValid()) << "kept as offered";
    const QString add = word("FormPhonebook_newGroup_Str"), edit = word("FormPhonebook_TreeMenuEditGroup_Str"),
                  del = word("FormPhonebook_TreeMenuDeleteGroup_Str"), sms = word("FormPhonebook_TreeMenuSendSms_Str"),
                  contact = word("FormPhonebook_newContact_Str");
    const struct {
        const char *what;
        QModelIndex node;
        QStringList menu;
    } cases[] = {
        {"PC node", pcNode(), {add, sms, contact}},
        {"default group", groupNode(word("PbGroup_Family_Str")), {add, sms, contact}},
        {"own group", groupNode(newGroup), {add, edit, del, sms, contact}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.node.isValid());
        // The menu is read only after the click, as its entries depend on the current node. Own
        // groups add edit and delete between "new group" and "send SMS"; the order of the entries
        // is compared as well.
        clickNode(c.node);
        EXPECT_EQ(treeMenuTexts(), c.menu);
    }
}

// Regression: a right-click left the tree's current item, and so the contacts shown,
// as they were: "Send SMS to group" went to the people of the group shown before.
TEST_F(ClassicPhonebookTest, TheTreeMenuActsOnTheGroupRightClicked)
{
    newGroup();
    const QModelIndex empty = groupNode(word("FormPhonebook_DefaultNewGroupName_Str") + "1");
    ASSERT_TRUE(empty.isValid());
    // Puts the selection on a node with three contacts, so that a right-click that changed nothing
    // would be noticed below by the row count.
    clickNode(pcNode());
    ASSERT_EQ(table->model()->rowCount(), 3);
    // Armed before the signal is sent, since a menu that runs its own event loop would hold up the
    // test until something closes it.
    QTimer::singleShot(50, [] {
        if (QWidget *menu = QApplication::activePopupWidget())
            menu->close();
    });
    // Sent without a mouse press, so only the page's handler for this signal can move the current
    // item. The position is in viewport coordinates, as visualRect gives them.
    emit tree->customContextMenuRequested(tree->visualRect(empty).center());
    EXPECT_EQ(tree->currentIndex(), empty);
    EXPECT_EQ(table->model()->rowCount(), 0) << "the contacts shown are the right-clicked group's";
    EXPECT_EQ(treeMenuTexts().size(), 5) << "the menu of an own group";
}

TEST_F(ClassicPhonebookTest, StoreNodesShowTheirCountsInTheListMode)
{
    // Told by their place and id: the names shown are translated.
    EXPECT_EQ(OvPbGroupDelegate::storeNodeText(pcNode()), word("PhonebookForm_PcGroupToTree_str"));
    // Takes effect on the next call, with no rebuild of the tree: the same node now reads as 3
    // contacts out of a capacity of 2000, while a group below it yields an empty text.
    setConfig("PublicConfig", "DisplayClassicPBMode", "0");
    EXPECT_EQ(OvPbGroupDelegate::storeNodeText(pcNode()), "PC(3/2000)");
    EXPECT_EQ(OvPbGroupDelegate::storeNodeText(groupNode(word("PbGroup_Family_Str"))), "");
}

// The SIM's count shows only while there is a SIM phonebook: with no modem (capacity
// 0, as after an unplug) the label is hidden rather than reading "SIM: 0 of 0".
TEST_F(ClassicPhonebookTest, SimCapacityLabelOnlyWithASimBook)
{
    auto *label = page->findChild<QLabel *>("labelSIMCapacity");
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->isHidden());
    // The bean is filled in by hand in place of a modem. Both numbers are set before the signal,
    // because the label is brought up to date from them when it arrives.
    pbBean()->m_SimCapacity = 250;
    pbBean()->m_SimContactsCount = 240;
    pbBean()->EmitSignalPB(PB_RECORD_COUNT_CHANGED);
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->text(), "SIM: 240 of 250");
    pbBean()->m_SimCapacity = 0;
    pbBean()->m_SimContactsCount = 0;
    pbBean()->EmitSignalPB(PB_RECORD_COUNT_CHANGED);
    EXPECT_TRUE(label->isHidden());
}

TEST_F(ClassicPhonebookTest, NewContactOnThePcNodePreselectsNoGroup)
{
    clickNode(pcNode());
    // -1 stands for no group. The PC node and the Family group both carry id 1, so the id alone
    // cannot tell them apart.
    EXPECT_EQ(page->groupForNewContact(), -1) << "the PC node's id 1 is not group 1";
    clickNode(groupNode(word("PbGroup_Family_Str")));
    EXPECT_EQ(page->groupForNewContact(), 1);
    EXPECT_EQ(page->currentGroupId(), 1);
}

TEST_F(ClassicPhonebookTest, TableMenuHasNoAddressBookActionsOnLinux)
{
    QStringList texts;
    // Separators have no wording and are left out; the remaining actions must match in number and
    // order.
    for (QAction *action : table->actions())
        if (!action->isSeparator())
            texts << action->text();
    EXPECT_EQ(texts, (QStringList{word("FormPhonebook_TableMenuNewContact_Str"), word("FormPhonebook_TableMenuSMS_Str"),
                                  word("FormPhonebook_TableMenuCut_Str"), word("FormPhonebook_TableMenuCopy_Str"),
                                  word("FormPhonebook_TableMenuPaste_Str"), word("FormPhonebook_TableMenuSelectAll_Str"),
                                  word("FormPhonebook_TableMenuUndoSelectAll_Str"),
                                  word("FormPhonebook_TableMenuDelete_Str"), word("FormPhonebook_TableMenuSaveas_Str"),
                                  word("FormPhonebook_TableMenuImportRecord_Str")}));
}

TEST_F(ClassicPhonebookTest, ButtonsFollowTheSelection)
{
    const struct {
        QList<int> rows;
        QStringList enabled;
    } cases[] = {
        {{}, {"New"}},
        {{0}, {"New", "View", "Delete", "SMS", "Saveas", "Edit"}},
        {{0, 2}, {"New", "Delete", "SMS", "Saveas"}},
    };
    for (const auto &c : cases) {
        selectRows(table, c.rows);
        // Called directly because selectRows sets the selection without the click that makes the
        // page update its buttons.
        page->slotSelectRows(); // the click that made the selection
        EXPECT_EQ(enabledButtons(), c.enabled) << c.rows.size() << " rows";
    }
    EXPECT_TRUE(tableAction("FormPhonebook_TableMenuSelectAll_Str")->isEnabled());
    clickNode(groupNode(word("PbGroup_Friend_Str"))); // an empty group
    EXPECT_EQ(table->model()->rowCount(), 0);
    EXPECT_FALSE(tableAction("FormPhonebook_TableMenuSelectAll_Str")->isEnabled());
}

TEST_F(ClassicPhonebookTest, NewGroupTakesTheSmallestFreeNumber)
{
    const QString base = word("FormPhonebook_DefaultNewGroupName_Str");
    newGroup();
    newGroup();
    EXPECT_TRUE(groupNames().contains(base + "1") && groupNames().contains(base + "2"));
    EXPECT_EQ(page->getNewGroupName(), base + "3");
    // The delete slot works on the current group, so the group is clicked first. With 1 deleted
    // and 2 left, the next name offered is 1 again, not 3.
    clickNode(groupNode(base + "1"));
    answerNextBox(1);
    page->slotDeleteGroupAction();
    ASSERT_TRUE(savesEnded());
    EXPECT_FALSE(groupNames().contains(base + "1"));
    EXPECT_EQ(page->getNewGroupName(), base + "1");
}

TEST_F(ClassicPhonebookTest, RenameRulesWithTheirWarnings)
{
    newGroup();
    newGroup();
    const QString base = word("FormPhonebook_DefaultNewGroupName_Str");
    // 40 characters against a limit of 32: the rename warns, yet stores the first 32 rather than
    // keeping the old name.
    const QString longName = QString(40, QLatin1Char('x'));
    const struct {
        const char *what;
        QString text;
        const char *warning; // "" for none
        QString stored;      // the group's name afterwards
    } cases[] = {
        {"its own name", base + "1", "", base + "1"},
        {"another group's name", base + "2", "Warning_PhonebookSameGroup_str", base + "1"},
        {"empty", "", "Warning_PhonebookEmptyGroup_str", base + "1"},
        {"leading blank", " Club", "Warning_PhonebookEmptyGroup_str", base + "1"},
        {"trailing blank", "Club ", "", "Club "},
        {"too long", longName, "Warning_PhonebookExceedMaxLengthGroup_str", QString(32, QLatin1Char('x'))},
    };
    // The id stays the same through the renames, so it is the fixed point from which each case
    // finds the group's present name and node.
    int id = page->getExitGroupRecords().key(base + "1");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that the comparison below sees only the boxes this rename
        // raised.
        m_BoxTexts.clear();
        if (*c.warning)
            answerNextBox(1);
        rename(groupNode(page->getExitGroupRecords().value(id)), c.text);
        EXPECT_EQ(m_BoxTexts, *c.warning ? QStringList{word(c.warning)} : QStringList{});
        EXPECT_EQ(page->getExitGroupRecords().value(id), c.stored);
        // EXPECT does not stop the loop. If the stored name is not the expected one, the lookup
        // for the way back would find no node, and the later cases would start from a wrong name.
        if (c.stored != page->getExitGroupRecords().value(id))
            break;
        // Back to the first name for the next case.
        if (c.stored != base + "1")
            rename(groupNode(c.stored), base + "1");
    }
}

TEST_F(ClassicPhonebookTest, ADismissedWarningStoresNoTakenName)
{
    newGroup();
    newGroup();
    const QString base = word("FormPhonebook_DefaultNewGroupName_Str");
    // Here 2 turns the box down, where 1 accepts it. The count must then be exactly 1, the second
    // group itself; a rename that went through would make it 2.
    answerNextBox(2);
    rename(groupNode(base + "1"), base + "2");
    EXPECT_EQ(groupNames().count(base + "2"), 1);
}

TEST_F(ClassicPhonebookTest, DeleteAsksFirst)
{
    selectRows(table, {0, 1});
    answerNextBox(2);
    page->slotDeleteClicked();
    ASSERT_TRUE(savesEnded());
    EXPECT_EQ(table->model()->rowCount(), 3);
    // Selected anew, so the second round does not depend on what the declined question did to the
    // selection.
    selectRows(table, {0, 1});
    answerNextBox(1);
    page->slotDeleteClicked();
    ASSERT_TRUE(savesEnded());
    // Column 2 holds the names. Rows 0 and 1 were Anna and Bert, which leaves Carl.
    EXPECT_EQ(column(table->model(), 2), QStringList{"Carl"});
    // The same question twice: once for the delete declined and once for the one confirmed.
    EXPECT_EQ(m_BoxTexts, QStringList(2, word("Warning_PhonebookCheckDeleteContacts_str")));
    EXPECT_EQ(pbBean()->m_PcContactsCount, 1);
}

TEST_F(ClassicPhonebookTest, SearchNarrowsAsTheUserTypes)
{
    auto *search = page->findChild<QLineEdit *>("lineEditSearch");
    // Typed key by key with no button pressed afterwards, so the table must narrow from the typing
    // alone.
    QTest::keyClicks(search, "Be");
    EXPECT_EQ(column(table->model(), 2), QStringList{"Bert"});
    search->clear();
    EXPECT_EQ(table->model()->rowCount(), 3);

    // A delete among the rows found leaves the search applied.
    QTest::keyClicks(search, "r");
    ASSERT_EQ(column(table->model(), 2), (QStringList{"Bert", "Carl"}));
    // Rows count within the rows found: row 0 is Bert here, not Anna. Had the delete dropped the
    // search, Anna would be listed again beside Carl.
    selectRows(table, {0});
    answerNextBox(1);
    page->slotDeleteClicked();
    ASSERT_TRUE(savesEnded());
    EXPECT_EQ(column(table->model(), 2), QStringList{"Carl"});
}

TEST_F(ClassicPhonebookTest, SaveAsWritesTheSelectedRowsOrTellsTheFailure)
{
    selectRows(table, {0, 2});
    // The name is given without an extension; the file read back below is "contacts.txt".
    answerFileDialog(path("contacts"));
    answerNextBox(1);
    page->slotSaveasButtonClicked();
    // The file is written after the click; the notice comes when it is.
    ASSERT_TRUE(waitUntil([&] { return m_BoxTexts.size() == 1; }));
    // The empty piece after the last line break is skipped, so the two selected contacts give
    // exactly two lines.
    const QStringList lines = readFile("contacts.txt").split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << "\".txt\" is appended";
    EXPECT_EQ(lines[0].split('\t').size(), 19);
    EXPECT_EQ(m_BoxTexts.value(0), word("Warning_PhonebookSuccess_str"));

    // The folder does not exist, so the file cannot be created and the failure notice is due. It
    // is the second text in the list, as m_BoxTexts was not cleared.
    answerFileDialog(path("missing/folder/contacts.TXT"));
    answerNextBox(1);
    page->slotSaveasButtonClicked();
    ASSERT_TRUE(waitUntil([&] { return m_BoxTexts.size() == 2; }));
    EXPECT_EQ(m_BoxTexts.value(1), word("Warning_PhonebookFailed_str"));
    EXPECT_FALSE(QFile::exists(path("missing/folder/contacts.TXT.txt")));
}

TEST_F(ClassicPhonebookTest, ImportFromFileAddsTheContactsAndTellsTheOutcome)
{
    QString text;
    for (int n = 1; n <= 2000; ++n)
        text += QStringLiteral("Person %1\t+4930%2\t\t\t\t-1\t1\t0\t\t\t\t\t\t\t\t\t\t\t0\n").arg(n).arg(n, 7, 10, QLatin1Char('0'));
    writeFile("import.txt", text);
    answerFileDialog(path("import.txt"));
    // 2,000 more than the 3 there: the store is full at the 1,998th; the warning shows once.
    answerEveryBoxWithOk(); // the full-store warning, then the notice of the outcome
    page->slotImportFromFileClicked();
    // The import runs aside, in batches: a build with the thread sanitizer on a loaded
    // machine takes seconds for 2,000 rows.
    EXPECT_TRUE(waitUntil([&] { return m_BoxTexts.size() == 2; }, 30000));
    EXPECT_EQ(m_BoxTexts, (QStringList{word("Warning_PCFull_str"), word("Warning_PhonebookSuccess_str")}));
    // The full-store warning does not cut the import short: 3 contacts plus 2,000 rows make 2,003.
    EXPECT_EQ(pbBean()->m_PcContactsCount, 2003);
    // Three fields instead of 19, so the import must report failure. No answer is queued for this
    // box, as the standing OK set above still serves.
    writeFile("bad.txt", "only\tthree\tfields\n");
    answerFileDialog(path("bad.txt"));
    page->slotImportFromFileClicked();
    EXPECT_TRUE(waitUntil([&] { return m_BoxTexts.size() == 3; }, 30000));
    EXPECT_EQ(m_BoxTexts.value(2), word("Warning_PhonebookFailed_str"));
}

TEST_F(ClassicPhonebookTest, Screenshot)
{
    newGroup();
    clickNode(pcNode());
    selectRows(table, {1});
    page->slotSelectRows();
    // Gives the event loop time to paint the selection and button states before the window is
    // grabbed.
    QTest::qWait(50);
    // Saving an image does not create missing folders, so the path is made first. The picture is
    // not compared with anything; the test fails only if it cannot be written.
    QDir().mkpath(QStringLiteral(PEM_ARTIFACT_DIR));
    ASSERT_TRUE(module->grab().save(QStringLiteral(PEM_ARTIFACT_DIR "/phonebook-classic.png")));
}

} // namespace

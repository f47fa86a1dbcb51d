// The list-mode phonebook page against the phonebook service (the PC store): its table
// menu and the states that drive it, the hover toolbar's row actions, search, files,
// the copy menu and the switches to the other pages.
#include "FormPhoneBook/OvFormCreateContact.h"
#include "FormPhoneBook/OvFormPhoneBookListMode.h"
#include "FormPhoneBook/OvFormPhonebookModule.h"
#include "PhonebookFormsFixture.h"

#include "OvContactsDbAccessor.h"
#include "OvGlobalEnv.h"
#include "OvStallWatch.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace {

using Page = OvFormPhoneBookListMode;

// Each test gets the phonebook module opened on its list page over a PC store holding Anna, Bert
// and Carl. The helpers read the rows back through the view's own model, so an expectation is
// about what the table shows and not about what the store holds.
class ListModePageTest : public ovtest::PhonebookFormTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, and settings and contacts go in before the module is
        // built, so the page comes up with them in place. A failed ASSERT in here keeps the test
        // body from running, which is why the tests use both pointers unchecked.
        PhonebookFormTest::SetUp();
        // With classic mode at "0" the module opens on the list page; the first test checks this.
        setConfig(QStringLiteral("PublicConfig"), QStringLiteral("DisplayClassicPBMode"), QStringLiteral("0"));
        setConfig(QStringLiteral("MainFunction"), QStringLiteral("MainFunc_Sms"), QStringLiteral("enabled"));
        addPcContacts({{"Anna", "+4917100001"}, {"Bert", "+4917100002"}, {"Carl", "+4917100003"}});
        module = built<OvFormPhonebookModule>(OvForms::PhonebookModule);
        ASSERT_TRUE(module);
        page = qobject_cast<Page *>(registry().GetCachedForm(OvForms::PhoneBookListMode));
        ASSERT_TRUE(page && page->listView());
        module->resize(760, 480);
        // A child widget reports isVisible() only while its window is shown, so the toolbar checks
        // depend on this call.
        module->show();
        QTest::qWait(20);
    }
    QModelIndex row(int r) const { return page->listView()->model()->index(r, 0); }
    // Column 0 hands out a map for the whole contact: key "1" is the name and key "0" the record
    // id. The result is in display order, so comparing it checks sorting and filtering together.
    QStringList names() const
    {
        QStringList out;
        for (int r = 0; r < page->listView()->model()->rowCount(); ++r)
            out << row(r).data().toMap().value("1").toString();
        return out;
    }
    // Gives -1 for a name that is not listed, so pass only names known to be on show.
    int rowOf(const QString &name) const { return int(names().indexOf(name)); }
    // Returns the texts in the order of the argument, not of the menu, so an expected list has to
    // follow the order the caller passes.
    QStringList enabled(std::initializer_list<Page::Action> actions) const
    {
        QStringList out;
        for (Page::Action a : actions)
            if (page->action(a)->isEnabled())
                out << page->action(a)->text();
        return out;
    }

    OvFormPhonebookModule *module = nullptr;
    Page *page = nullptr;
};

TEST_F(ListModePageTest, ShowsEveryContactAndTheMenuInItsOrder)
{
    EXPECT_EQ(module->currentFormId(), OvForms::PhoneBookListMode);
    EXPECT_EQ(names(), (QStringList{"Anna", "Bert", "Carl"}));
    QStringList texts;
    // Separators become "|", so one comparison covers the entries, their order and their grouping.
    for (QAction *a : page->listView()->actions())
        texts << (a->isSeparator() ? QStringLiteral("|") : a->text());
    const auto w = [this](const char *id) { return word(id); };
    EXPECT_EQ(texts, (QStringList{w("FormPhonebook_TableMenuEditContact_Str"), "|", w("FormPhonebook_TableMenuNewContact_Str"),
                                  w("FormPhonebook_TableMenuSMS_Str"), "|", w("FormPhonebook_TableMenuSelectAll_Str"),
                                  w("FormPhonebook_TableMenuUndoSelectAll_Str"), w("FormPhonebook_TableMenuDelete_Str"),
                                  w("FormPhonebook_TableMenuCopyToPC_Str"), w("FormPhonebook_TableMenuCopyToSIM_Str"), "|",
                                  w("FormPhonebook_TableMenuSaveas_Str"), w("FormPhonebook_TableMenuImportRecord_Str"), "|",
                                  w("FormPhonebook_ShowCapacityAct_Str")}))
        << "no address-book entries on Linux";
    EXPECT_EQ(page->listView()->selectionMode(), QAbstractItemView::NoSelection);
}

TEST_F(ListModePageTest, MenuStatesFollowTheSelection)
{
    // The two copy entries are left out because they follow the location, checked further down,
    // and not the selection status.
    const auto all = {Page::ActEdit, Page::ActNew, Page::ActSms, Page::ActSelectAll, Page::ActUndoSelectAll,
                      Page::ActDelete, Page::ActSaveas, Page::ActImport, Page::ActCapacity};
    const QString edit = page->action(Page::ActEdit)->text(), create = page->action(Page::ActNew)->text(),
                  sms = page->action(Page::ActSms)->text(), selectAll = page->action(Page::ActSelectAll)->text(),
                  undo = page->action(Page::ActUndoSelectAll)->text(), del = page->action(Page::ActDelete)->text(),
                  saveas = page->action(Page::ActSaveas)->text(), import = page->action(Page::ActImport)->text(),
                  capacity = page->action(Page::ActCapacity)->text();
    // Edit needs exactly one contact. Delete, its key, SMS, save as and undo need at least one;
    // the other entries stay enabled in all three states.
    const struct {
        TableMenuStatus status;
        QStringList enabled;
        bool deleteKey;
    } cases[] = {
        {TableMenuNoneSelected, {create, selectAll, import, capacity}, false},
        {TableMenuOneSelected, {edit, create, sms, selectAll, undo, del, saveas, import, capacity}, true},
        {TableMenuSeveralSelected, {create, sms, selectAll, undo, del, saveas, import, capacity}, true},
    };
    for (const auto &c : cases) {
        page->setTableMenuStatus(c.status);
        EXPECT_EQ(enabled(all), c.enabled) << c.status;
        EXPECT_EQ(page->deleteKeyEnabled(), c.deleteKey);
    }

    // Its own view selects nothing: Select all leaves the status at none.
    page->setTableMenuStatus(TableMenuSeveralSelected);
    // Delete is enabled at this point, so the empty list below shows that the two calls worked the
    // status out afresh from a view without a selection.
    page->slotSelectAllContactRecord();
    page->slotSelectRows();
    EXPECT_EQ(enabled({Page::ActEdit, Page::ActDelete}), QStringList{});

    // The copy entries follow only the location they are given.
    const struct {
        int location;
        bool toPc, toSim;
        // The location a copy would read from. Location 0 can go to the PC and 1 to the SIM; 3 and
        // -1 switch both entries off and give -1.
        int source;
    } copies[] = {{0, true, false, 0}, {1, false, true, 1}, {3, false, false, -1}, {-1, false, false, -1}};
    for (const auto &c : copies) {
        page->setCopyToMenuStatusByLocation(c.location);
        EXPECT_EQ(page->action(Page::ActCopyToPc)->isEnabled(), c.toPc) << c.location;
        EXPECT_EQ(page->action(Page::ActCopyToSim)->isEnabled(), c.toSim) << c.location;
        EXPECT_EQ(page->copySourceLocation(), c.source) << c.location;
    }
    // This relies on the last row of the table having left the source at -1; a valid location in
    // that place would give the call something to copy.
    page->slotCopyContactsToPc(); // source -1: nothing to copy
    EXPECT_EQ(page->copyTarget(), -1);
}

TEST_F(ListModePageTest, HoverToolbarEditsViewsAndDeletesTheRow)
{
    QTableView *view = page->listView();
    const QModelIndex bert = row(rowOf("Bert"));
    page->slotRecordListTableViewEntered(bert);
    OvFormToolbar *bar = page->toolbar();
    ASSERT_TRUE(bar->isVisible());
    // The bar lies over the hovered row, 500 pixels right of the first column's left edge and 5
    // below the row's top.
    EXPECT_EQ(bar->pos(), QPoint(view->columnViewportPosition(0) + 500, view->rowViewportPosition(bert.row()) + 5));
    EXPECT_EQ(bar->itemNumber(), 3);

    // Button 1 edits and button 0, used further down, deletes.
    bar->GetItemButton(1)->click();
    auto *editor = qobject_cast<OvFormCreateContact *>(registry().GetCachedForm(OvForms::CreateContact));
    ASSERT_TRUE(editor);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(module->currentFormId(), OvForms::CreateContact);
    EXPECT_EQ(editor->getContactStatus(), OvFormCreateContact::StatusEditPc);
    EXPECT_EQ(editor->findChild<QLineEdit *>("lineEditName")->text(), "Bert");
    EXPECT_EQ(editor->recordMode(), OvFormCreateContact::ListMode) << "back to this page";
    editor->findChild<QPushButton *>("pushButtonCancel")->click();
    EXPECT_EQ(module->currentFormId(), OvForms::PhoneBookListMode);

    // A double click opens the contact for viewing in the same cached editor, so the pointer from
    // above still serves.
    page->slotDbClickedToView(row(rowOf("Carl")));
    EXPECT_EQ(editor->getContactStatus(), OvFormCreateContact::StatusViewPc);
    // The viewer is still open, so the list page is brought back before its rows are hovered
    // again.
    module->slotToPhonebookListModeForm();

    // Delete asks first: Cancel keeps the contact, OK deletes it.
    for (int answer : {2, 1}) {
        // Cancel (2) has to be tried before OK (1), since after OK there is no Anna left to hover.
        page->slotRecordListTableViewEntered(row(rowOf("Anna")));
        // The answer is arranged before the click that raises the question.
        answerNextBox(answer);
        bar->GetItemButton(0)->click();
        ASSERT_TRUE(savesEnded());
        EXPECT_EQ(names().contains("Anna"), answer == 2);
    }
    // value(0) yields an empty string if no box came up, so the check fails instead of crashing.
    EXPECT_EQ(m_BoxTexts.value(0), word("Warning_PhonebookCheckDeleteContacts_str"));
}

TEST_F(ListModePageTest, SearchNarrowsAtEveryKeystroke)
{
    auto *search = page->findChild<QLineEdit *>("lineEditSearchListMode");
    ASSERT_TRUE(search);
    // The letters sit in the middle of "Bert", so a match may start anywhere in the field.
    QTest::keyClicks(search, "er");
    EXPECT_EQ(names(), QStringList{"Bert"});
    search->clear();
    EXPECT_EQ(names(), (QStringList{"Anna", "Bert", "Carl"}));
}

// A keystroke filters the rows already loaded, by every searched field, in either
// case, the text taken as typed; a contact stored since (not through the page) is read
// again before the next keystroke is matched.
TEST_F(ListModePageTest, SearchMatchesEveryFieldAndSeesLaterChanges)
{
    // Dora carries what the others lack: an e-mail address in mixed case, and notes with "%" and
    // "_", which as SQL LIKE wildcards would match every contact instead of her alone.
    OvContactRecord dora;
    dora.setContactName("Dora");
    dora.setPhoneNumber("+4917100004");
    dora.setEmail("dora@Example.org");
    dora.setNotes("50% off_site");
    dora.setLocation(1);
    dora.setGroupId(1);
    ASSERT_TRUE(addedContact(dora));
    auto *search = page->findChild<QLineEdit *>("lineEditSearchListMode");
    // "100002" is found inside Bert's +4917100002, while "+49171" begins all four numbers and so
    // keeps everyone.
    const struct {
        const char *text;
        QStringList names;
    } cases[] = {
        {"ANNA", {"Anna"}}, {"100002", {"Bert"}}, {"EXAMPLE", {"Dora"}}, {"50%", {"Dora"}},
        {"_", {"Dora"}},    {"%", {"Dora"}},      {"zz", {}},            {"+49171", {"Anna", "Bert", "Carl", "Dora"}},
    };
    for (const auto &c : cases) {
        search->setText(c.text);
        EXPECT_EQ(names(), c.names) << c.text;
    }

    search->setText("Ann");
    OvContactRecord annabel;
    annabel.setContactName("Annabel");
    annabel.setLocation(1);
    annabel.setGroupId(1);
    // Written straight to the database, past the phonebook service, while the filter "Ann" is
    // already in place.
    OvContactsDbAccessor(OvGlobalEnv::GetDBAbsolutePath()).InsertItem(annabel);
    // setText leaves the cursor at the end, so this makes "Anna", which "Annabel" contains too.
    // Filtering only the rows loaded earlier would miss her.
    QTest::keyClick(search, 'a');
    EXPECT_EQ(names(), (QStringList{"Anna", "Annabel"}));
    search->clear();
    EXPECT_EQ(names(), (QStringList{"Anna", "Annabel", "Bert", "Carl", "Dora"}));
}

TEST_F(ListModePageTest, ImportAddsToThePcStoreAndSaveAsAddsTheExtension)
{
    QFile file(path("more.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One contact is one line of 19 tab-separated fields, name first and number second; the empty
    // ones still need their tabs.
    QStringList fields(19);
    fields[0] = "Dora";
    fields[1] = "+4917100004";
    file.write((fields.join('\t') + '\n').toUtf8());
    file.close();
    answerEveryBoxWithOk();
    answerFileDialog(file.fileName());
    page->slotImportFromFileClicked();
    // The import goes on after the slot returns, so both the row and the success notice are waited
    // for.
    EXPECT_TRUE(waitUntil([&] { return names().contains("Dora"); }));
    EXPECT_TRUE(waitUntil([&] { return m_BoxTexts.contains(word("Warning_PhonebookSuccess_str")); }));

    answerFileDialog(path("saved"));
    page->slotSaveasButtonClicked();
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(path("saved.txt")); })) << "the extension is added";
}

// Regression: after an import of 100,000 contacts the list page read both stores,
// the newest messages and every row's sort key on the GUI thread (2 s still). They are
// made ready on the side work; the page then shows them without reading.
TEST_F(ListModePageTest, AHundredThousandContactImportLeavesThePageAnswering)
{
    QByteArray lines;
    // The longest line, for "Big 99999", has 41 bytes: 9 for the name, 1 tab, 13 for the number,
    // 17 tabs and the line end. 48 for each line therefore avoids regrowing.
    lines.reserve(100000 * 48);
    for (int i = 0; i < 100000; ++i)
        lines += "Big " + QByteArray::number(i) + "\t+49170" + QByteArray::number(1000000 + i) + QByteArray(17, '\t') +
                 "\n";
    QFile file(path("big.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lines);
    file.close();
    answerEveryBoxWithOk();
    answerFileDialog(file.fileName());
    // Started only after the file is written, so that generating the data does not count as a
    // stall.
    ovtest::StallWatch watch;
    page->slotImportFromFileClicked();
    // A whole import of this size takes a minute or more under the thread sanitizer.
    EXPECT_TRUE(waitUntil([&] { return m_BoxTexts.contains(word("Warning_PhonebookSuccess_str")); }, 240000));
    QTest::qWait(50); // the page's own reload after the notice
    watch.stop();
    RecordProperty("longest_gui_block_ms", int(watch.longestMs()));
    EXPECT_LE(watch.longestMs(), ovtest::StallBoundMs(200));
    // The 100,000 imported contacts and the three from SetUp.
    EXPECT_EQ(page->listView()->model()->rowCount(), 100003);
    EXPECT_EQ(row(0).data().toMap().value("1").toString(), "Anna");

    // Regression: a single save, add or delete had the page read every contact again
    // on the GUI thread (1 s with these). The rows it changed are put into the list.
    const auto nameAt = [&](int r) { return row(r).data().toMap().value("1").toString(); };
    // Loads the one record by its id into the bean's m_CurrentRecord. The copy taken next keeps
    // that id, so the save and the later delete both hit this contact.
    ASSERT_TRUE(book()->getPbRecordItem(row(0).data().toMap().value("0").toInt()));
    OvContactRecord anna = pbBean()->m_CurrentRecord;
    anna.setContactName("Zed");
    OvContactRecord aaron;
    aaron.setContactName("Aaron");
    aaron.setPhoneNumber("+4917100009");
    aaron.setLocation(1);
    aaron.setGroupId(1);
    // Taken after the import has settled, so the comparison at the end covers the three single
    // changes alone.
    const int reads = book()->listReads();
    // Each change, the first and last rows shown after it, and the count.
    const std::tuple<const char *, std::function<bool()>, QStringList, int> steps[] = {
        {"save", [&] { return updatedContact(anna); }, {"Bert", "Zed"}, 100003},
        {"add", [&] { return addedContact(aaron); }, {"Aaron", "Zed"}, 100004},
        {"delete", [&] { return book()->deletePbRecord({anna.getID()}); }, {"Aaron", "Carl"}, 100003},
    };
    // The steps build on each other, so their order matters. Renaming Anna to Zed leaves Bert
    // first and Zed last at 100,003 rows; Aaron then goes to the top, making 100,004; deleting Zed
    // leaves Carl last, after all the "Big" names, at 100,003 again.
    for (const auto &[what, act, ends, count] : steps) {
        const qint64 longest = ovtest::LongestStallOf([&] { EXPECT_TRUE(act()) << what; });
        RecordProperty(std::string("longest_gui_block_ms_") + what, int(longest));
        EXPECT_LE(longest, ovtest::StallBoundMs(200)) << what;
        // The change is written on the store thread: on a loaded machine it can land
        // after the settle above.
        waitUntil([&] { return page->listView()->model()->rowCount() == count && nameAt(count - 1) == ends.last(); },
                  10000);
        // The wait's result is not checked; if it ran out, the expectations below report the count
        // and names actually shown.
        const int shown = page->listView()->model()->rowCount();
        EXPECT_EQ(shown, count) << what;
        EXPECT_EQ(QStringList({nameAt(0), nameAt(shown - 1)}), ends) << what;
    }
    EXPECT_EQ(book()->listReads(), reads) << "no read of every contact";
}

TEST_F(ListModePageTest, ModeButtonLeadsToTheClassicPage)
{
    auto *search = page->findChild<QLineEdit *>("lineEditSearchListMode");
    // A filter is set first, so that the empty field after the click shows that leaving the page
    // clears it.
    search->setText("An");
    page->findChild<QPushButton *>("pushButtonChangeListMode")->click();
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_EQ(module->currentFormId(), OvForms::PhoneBook);
    // The editor's record mode has to change with the page, because it decides which page the
    // editor goes back to.
    auto *editor = qobject_cast<OvFormCreateContact *>(registry().GetCachedForm(OvForms::CreateContact));
    EXPECT_EQ(editor->recordMode(), OvFormCreateContact::ClassicMode);
    page->slotToContactCapacity();
    EXPECT_EQ(module->currentFormId(), OvForms::ContactCapacity);
}

TEST_F(ListModePageTest, Screenshot)
{
    // Hovering a row puts the toolbar in the picture as well.
    page->slotRecordListTableViewEntered(row(1));
    QTest::qWait(50);
    // save() does not create directories, so the target has to exist first. The picture is
    // compared with nothing; the test fails only if it cannot be written.
    QDir().mkpath(QStringLiteral(PEM_ARTIFACT_DIR));
    ASSERT_TRUE(module->grab().save(QStringLiteral(PEM_ARTIFACT_DIR "/phonebook-list.png")));
}

} // namespace

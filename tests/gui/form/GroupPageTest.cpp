// The contact group page and its row delegate against the phonebook service (the PC
// store): row geometry, new groups and renames with their notices, ticks and the
// states they drive, the hover toolbar, deleting to Others and drops.
#include "FormPhoneBook/OvFormPhonebookGroup.h"
#include "FormPhoneBook/OvGroupListDelegate.h"
#include "HeldDatabase.h"
#include "OvGlobalEnv.h"
#include "OvGroupRecord.h"
#include "OvStallWatch.h"
#include "PhonebookFormsFixture.h"
#include "RowCopies.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMimeData>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTreeView>

#include <optional>

namespace {

using Model = OvContactGroupListModel;

// The geometry is worked out from the row's rectangle alone, so no page or service is needed here.
// QRect counts its right edge in: the check box from 376 to 399 is 24 pixels wide, and the number
// at 179 starts one past the name's end at 178.
TEST(GroupListDelegate, RowGeometryOfA400PixelRow)
{
    const OvGroupListDelegate::Geometry g = OvGroupListDelegate::geometry(QRect(0, 0, 400, 26));
    const struct {
        const char *what;
        QRect rect;
        int left, right;
    } cases[] = {
        {"check box", g.checkBox, 376, 399}, {"portrait", g.portrait, 0, 23},    {"contact name", g.name, 31, 178},
        {"number", g.number, 179, 378},      {"group name", g.groupName, 26, 321}, {"editor", g.editor, 26, 225},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.rect.left(), c.left) << c.what;
        EXPECT_EQ(c.rect.right(), c.right) << c.what;
    }
    // One pixel stays free above the box and one below: 1 + 24 + 1 makes the row's 26.
    EXPECT_EQ(g.checkBox.top(), 1);
    EXPECT_EQ(g.checkBox.height(), 24);
    OvGroupListDelegate delegate;
    QStyleOptionViewItem option;
    // The rectangle is 80 high on purpose: a hint that copied the option's height would fail,
    // while the width of 400 is taken over.
    option.rect = QRect(0, 0, 400, 80);
    EXPECT_EQ(delegate.sizeHint(option, {}), QSize(400, 26)) << "26 high whatever the row holds";
    // The page's tick area is a rectangle of its own, 21 by 21 pixels with both corners counted
    // in, and differs from the delegate's check box at 376.
    EXPECT_EQ(OvFormPhonebookGroup::checkArea(QRect(0, 0, 400, 26)), QRect(QPoint(374, 2), QPoint(394, 22)));
}

// Puts three contacts into the store, Anna and Bert in group 1 and Carl in group 2, and shows the
// page over them. The tests call the page's slots or write to the tree's model, wait for
// savesEnded() and read the model again. The helpers search by id or name at each call, since an
// index kept across a reload would no longer be valid.
class GroupPageTest : public ovtest::PhonebookFormTest {
protected:
    void SetUp() override
    {
        PhonebookFormTest::SetUp();
        // The contacts go in before loadGroupListModel(), so that the first load already finds
        // them.
        addPcContacts({{"Anna", "+4917100001"}, {"Bert", "+4917100002"}}, 1);
        addPcContacts({{"Carl", "+4917100003"}}, 2);
        page = built<OvFormPhonebookGroup>(OvForms::PhonebookGroup);
        ASSERT_TRUE(page && page->tree());
        book()->loadGroupListModel();
        page->resize(640, 480);
        page->show();
        // Expanding works on rows that exist, so it follows the load. The short wait lets the
        // events of showing and laying out run before a test looks at the page.
        tree()->expandAll();
        QTest::qWait(20);
    }
    QTreeView *tree() const { return page->tree(); }
    QAbstractItemModel *model() const { return tree()->model(); }
    // An id that no top row has gives an invalid index, which the delete test reads as "the group
    // is gone".
    QModelIndex group(int id) const
    {
        for (int r = 0; r < model()->rowCount(); ++r)
            if (model()->index(r, 0).data(Model::IdRole).toInt() == id)
                return model()->index(r, 0);
        return {};
    }
    // Contacts are the children of the group rows, and the name is under key "1" of the row's
    // display map. The first match in row order is returned, so a name looked up here should occur
    // once.
    QModelIndex contact(const QString &name) const
    {
        for (int r = 0; r < model()->rowCount(); ++r) {
            const QModelIndex g = model()->index(r, 0);
            for (int c = 0; c < model()->rowCount(g); ++c)
                if (model()->index(c, 0, g).data().toMap().value("1").toString() == name)
                    return model()->index(c, 0, g);
        }
        return {};
    }
    // The names come in row order, so a test can check a group's place as well as its name.
    QStringList groupNames() const
    {
        QStringList names;
        for (int r = 0; r < model()->rowCount(); ++r)
            names << model()->index(r, 0).data().toMap().value("1").toString();
        return names;
    }
    // The same role holds the contact's id on a contact row and the group's id on a group row. A
    // name that is not found ends in 0 in this helper and the next, because an invalid index
    // yields no data.
    int pcIdOf(const QString &name) const { return contact(name).data(Model::IdRole).toInt(); }
    int groupOf(const QString &name) const { return contact(name).parent().data(Model::IdRole).toInt(); }
    int newGroup()
    {
        page->slotNewGroup();
        // An EXPECT, because the fatal ASSERT macros can't be used in a function that returns a
        // value.
        EXPECT_TRUE(savesEnded());
        QApplication::processEvents();
        // Others keeps the last row, so the new group is the one before it: with five rows it is
        // row 3.
        return model()->index(model()->rowCount() - 2, 0).data(Model::IdRole).toInt();
    }
    // No message box shows any more (a notice closes after its answer).
    static bool noBoxShown()
    {
        // The list also holds hidden top-level windows, so a box that is closed but still exists
        // must be told from one on screen by isVisible().
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::none_of(windows.cbegin(), windows.cend(),
                            [](QWidget *w) { return qobject_cast<OvFormMessageBox *>(w) && w->isVisible(); });
    }
    void rename(const QModelIndex &index, const QString &name)
    {
        // A notice from an earlier rename may still be closing, and waiting for it keeps two
        // notices apart. If this ASSERT fails it leaves only this helper, and the calling test
        // goes on.
        ASSERT_TRUE(waitUntil(noBoxShown));
        model()->setData(index, name, Qt::EditRole); // what the delegate writes on commit
    }

    OvFormPhonebookGroup *page = nullptr;
};

TEST_F(GroupPageTest, NewGroupsTakeTheFirstFreeNumberBeforeOthers)
{
    const QString prefix = word("PbGroup_NewGroupItem_Str");
    page->slotNewGroup();
    ASSERT_TRUE(savesEnded());
    // value() gives an empty string for a position outside the list, so a missing group fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(groupNames().value(groupNames().size() - 2), prefix + "1");
    EXPECT_EQ(model()->index(model()->rowCount() - 1, 0).data(Model::IdRole).toInt(), 4) << "Others stays last";
    EXPECT_TRUE(tree()->findChild<QLineEdit *>()) << "its name is open for typing";
    // Number 1 is taken by now, so the second group gets 2.
    page->slotNewGroup();
    ASSERT_TRUE(savesEnded());
    EXPECT_EQ(groupNames().value(groupNames().size() - 2), prefix + "2");
}

TEST_F(GroupPageTest, RenameRulesWithTheirNotices)
{
    answerEveryBoxWithOk();
    const int id = newGroup();
    const QModelIndex mine = group(id);
    const QString before = mine.data().toMap().value("1").toString();
    // A name that begins with a space gets the notice for an empty one, although letters follow.
    // The other two are names of default groups, taken from the word table so that they match the
    // language in use.
    const struct {
        QString name;
        const char *notice;
    } refused[] = {
        {" Club", "Warning_PhonebookEmptyGroup_str"},
        {word("GroupName_Family"), "Warning_PhonebookSameGroup_str"},
        {word("GroupName_Others"), "Warning_PhonebookSameGroup_str"},
    };
    for (const auto &c : refused) {
        // Cleared for each case, so that the first text found below belongs to this rename and not
        // to the one before.
        m_BoxTexts.clear();
        rename(group(id), c.name);
        EXPECT_TRUE(waitUntil([&] { return !m_BoxTexts.isEmpty(); })) << c.name.toStdString();
        EXPECT_EQ(m_BoxTexts.value(0), word(c.notice));
        // A refused name must leave the old one in the model, so each case starts from the same
        // name.
        EXPECT_EQ(group(id).data().toMap().value("1").toString(), before);
    }
    rename(group(id), "Club");
    EXPECT_EQ(group(id).data().toMap().value("1").toString(), "Club");
    ASSERT_TRUE(savesEnded());
    // The reload fills the model from the store again; without it the check would only see what
    // setData() left in the model.
    book()->loadGroupListModel();
    EXPECT_TRUE(groupNames().contains("Club")) << "stored by the service";
    const int second = newGroup();
    m_BoxTexts.clear();
    rename(group(second), "Club");
    EXPECT_TRUE(waitUntil([&] { return !m_BoxTexts.isEmpty(); }));
    EXPECT_EQ(m_BoxTexts.value(0), word("Warning_PhonebookSameGroup_str")) << "another group's name";
}

TEST_F(GroupPageTest, TicksDriveTheActionsAndTheSelectAllBox)
{
    const int custom = newGroup();
    auto *selectAll = page->findChild<QCheckBox *>("checkBoxSelectAll");
    // One letter for each action, in the order text message, edit, delete, move: E is usable, d is
    // shown but disabled, a dash is hidden. "E--E" thus means that only messaging and moving are
    // offered.
    const auto state = [this] {
        QString s;
        for (QAction *a : {page->smsAction(), page->editAction(), page->deleteAction(), page->moveAction()})
            s += a->isVisible() ? (a->isEnabled() ? "E" : "d") : "-";
        return s;
    };
    EXPECT_EQ(state(), "ddd-") << "at the start";
    // The new group is empty, so ticking it alone leaves messaging disabled, while group 1 brings
    // the numbers of Anna and Bert. Edit and delete are enabled for one custom group and disabled
    // for a default group or for two groups.
    const struct {
        const char *what;
        QList<int> groups;
        QStringList contacts;
        QString actions;
    } cases[] = {
        {"one contact", {}, {"Anna"}, "E--E"},
        {"one custom group", {custom}, {}, "dEE-"},
        {"a default group with contacts", {1}, {}, "Edd-"},
        {"two groups", {custom, 2}, {}, "Edd-"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        book()->loadGroupListModel(); // a rebuilt tree clears every tick
        tree()->expandAll();
        // The rows are looked up by id after the reload, as the tree they were in before has been
        // replaced.
        for (int id : c.groups)
            model()->setData(group(id), true, Model::TickRole);
        for (const QString &name : c.contacts)
            model()->setData(contact(name), true, Model::TickRole);
        EXPECT_EQ(state(), c.actions);
    }

    book()->loadGroupListModel();
    EXPECT_EQ(state(), "ddd-");
    // The slot sets the ticks of the rows, and setCheckBoxAllState() then brings the box above the
    // tree in line with them. The same call is made again after Carl is unticked.
    page->slotSelectAllGroup(true);
    page->setCheckBoxAllState();
    EXPECT_TRUE(selectAll->isChecked());
    EXPECT_TRUE(contact("Carl").data(Model::TickRole).toBool()) << "a group's tick ticks its contacts";
    model()->setData(contact("Carl"), false, Model::TickRole);
    page->setCheckBoxAllState();
    EXPECT_FALSE(group(2).data(Model::TickRole).toBool()) << "unticking a contact unticks its group";
    EXPECT_FALSE(selectAll->isChecked());
}

TEST_F(GroupPageTest, HoverToolbarOnlyOverAnUntickedTreeAndItsGroups)
{
    const int custom = newGroup();
    OvFormToolbar *bar = page->toolbar();
    // The indexes are taken once, after the new group is in, and stay usable because nothing in
    // the loop reloads the model.
    const struct {
        const char *what;
        QModelIndex row;
        bool shown, sms, edit, remove;
    } cases[] = {
        {"default group with numbers", group(1), true, true, false, false},
        {"custom group without numbers", group(custom), true, false, true, true},
        {"contact row", contact("Anna"), false, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        page->slotTreeViewMouseEnterd(c.row);
        EXPECT_EQ(bar->isVisible(), c.shown);
        if (!c.shown)
            continue;
        // The buttons are addressed by position: 0 sends a message, 1 edits, 2 deletes.
        EXPECT_EQ(bar->GetItemButton(0)->isEnabled(), c.sms);
        EXPECT_EQ(bar->GetItemButton(1)->isEnabled(), c.edit);
        EXPECT_EQ(bar->GetItemButton(2)->isEnabled(), c.remove);
    }
    page->slotTreeViewMouseEnterd(group(1));
    ASSERT_TRUE(bar->isVisible());
    model()->setData(group(1), true, Model::TickRole);
    EXPECT_FALSE(bar->isVisible()) << "a tick made under the shown toolbar takes it away";
    // Group 1 is unticked first, so that Anna's is the only tick left. The hovered group row
    // itself has no tick then, and the toolbar still stays away.
    model()->setData(group(1), false, Model::TickRole);
    model()->setData(contact("Anna"), true, Model::TickRole);
    page->slotTreeViewMouseEnterd(group(1));
    EXPECT_FALSE(bar->isVisible()) << "never while anything is ticked";
}

// A rename the database refuses (another program holds it past the store thread's wait)
// leaves the window answering, is told once, shows the stored name again and opens the
// name editor again with what the user typed.
TEST_F(GroupPageTest, ARefusedRenameIsToldOnceAndOffersTheTypedNameAgain)
{
    answerEveryBoxWithOk();
    const int id = newGroup();
    const QString before = group(id).data().toMap().value("1").toString();
    ASSERT_TRUE(waitUntil(noBoxShown));
    // The new group's name editor is left as the user would, by Escape.
    if (QLineEdit *open = tree()->viewport()->findChild<QLineEdit *>())
        QTest::keyClick(open, Qt::Key_Escape);
    // Lets the closed editor go, so that the search further down does not take it for the one
    // opened again.
    QTest::qWait(20);
    // With 200 ms instead of 5000 the refusal comes soon. The setting is static and would reach
    // later tests, so the guard puts it back on every way out, a failed ASSERT included.
    OvDbSqliteBase::setWorkerBusyWaitMs(200);
    const auto restore = qScopeGuard([] { OvDbSqliteBase::setWorkerBusyWaitMs(5000); });
    QSignalSpy told(pbBean(), &OvServicePhoneBookBeanForUiRead::signalPcChangeNotStored);
    {
        // The hold ends with this block, which lets the last rename of the test through.
        ovtest::HeldDatabase holder(OvGlobalEnv::DefaultDBPath);
        ASSERT_TRUE(holder.held());
        ovtest::StallWatch watch;
        rename(group(id), "Club");
        ASSERT_TRUE(waitUntil([&] { return told.count() > 0; }));
        // Longer than the 200 ms busy wait, so that a second attempt or a second notice would
        // still be counted below.
        QTest::qWait(300);
        watch.stop();
        RecordProperty("longest_gui_block_ms", int(watch.longestMs()));
        EXPECT_LE(watch.longestMs(), ovtest::StallBoundMs(200)) << "the GUI thread waited on the database";
    }
    EXPECT_EQ(told.count(), 1) << "told once";
    EXPECT_TRUE(pbBean()->m_PcChangeStoreBusy);
    EXPECT_EQ(group(id).data().toMap().value("1").toString(), before) << "the stored name is shown";
    QLineEdit *editor = nullptr;
    // An editor that was closed can remain as a hidden child for a while, so hidden ones are
    // passed over.
    for (QLineEdit *edit : tree()->viewport()->findChildren<QLineEdit *>())
        if (!edit->isHidden())
            editor = edit;
    ASSERT_NE(editor, nullptr) << "the name editor is open again";
    EXPECT_EQ(editor->text(), "Club") << "with what the user typed";
    // Confirmed once the other program let go, the name is stored.
    rename(group(id), editor->text());
    ASSERT_TRUE(savesEnded());
    book()->loadGroupListModel();
    EXPECT_EQ(group(id).data().toMap().value("1").toString(), "Club");
    // The successful save must not add another signal.
    EXPECT_EQ(told.count(), 1);
}

// Regression: refilling the list read every PC contact and built the tree on the GUI
// thread (over a second with 100,000, another program having added them). A large store,
// or one whose count another program's write made stale, is read and built on the side
// work, and shown once there; a database another program holds meanwhile does not hold
// the window either.
TEST_F(GroupPageTest, ARefillWithAHundredThousandContactsLeavesThePageAnswering)
{
    // Anna is in group 1, so her copies are too: 100000 copies with Anna and Bert give the 100002
    // members expected below.
    ASSERT_TRUE(ovtest::CopyRow(OvGlobalEnv::DefaultDBPath, QStringLiteral("PhoneBook"), pcIdOf("Anna"), 100000,
                                {{QStringLiteral("Name"), QStringLiteral("'Copy ' || i")}}));
    // A missing group gives -1, so that it can't pass for an empty one.
    const auto members = [&](int id) { return group(id).isValid() ? model()->rowCount(group(id)) : -1; };
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "database held" : "database free");
        // Made anew in each pass, so the hold is released at the end of the pass that took it.
        std::optional<ovtest::HeldDatabase> holder;
        if (held) {
            holder.emplace(OvGlobalEnv::DefaultDBPath);
            ASSERT_TRUE(holder->held());
        }
        // In the second pass the tree already has the expected counts, so only this signal shows
        // that it was filled again. The spy must exist before the load starts.
        QSignalSpy reset(model(), &QAbstractItemModel::modelReset);
        ovtest::StallWatch watch;
        book()->loadGroupListModel();
        // The load itself may take up to a minute; what is bounded tightly is the longest time the
        // window does not answer.
        EXPECT_TRUE(waitUntil([&] { return reset.count() > 0; }, 60000));
        QTest::qWait(50);
        watch.stop();
        RecordProperty(held ? "longest_gui_block_ms_held" : "longest_gui_block_ms", int(watch.longestMs()));
        EXPECT_LE(watch.longestMs(), ovtest::StallBoundMs(200)) << "the GUI thread read the store";
        EXPECT_EQ(members(1), 100002);
        EXPECT_EQ(members(2), 1);
        EXPECT_TRUE(contact("Carl").isValid());
        EXPECT_EQ(groupOf("Bert"), 1);
    }
}

TEST_F(GroupPageTest, DeletingAGroupMovesItsContactsToOthers)
{
    const int custom = newGroup();
    page->slotDropItemFinished({pcIdOf("Anna")}, group(custom));
    ASSERT_TRUE(savesEnded());
    ASSERT_EQ(groupOf("Anna"), custom);
    // Answer 2 declines and keeps the group, answer 1 confirms. Declining comes first because the
    // second pass needs the group to be there still.
    for (int answer : {2, 1}) {
        answerNextBox(answer);
        page->slotDriftGroupDelete(group(custom));
        ASSERT_TRUE(savesEnded());
        EXPECT_EQ(group(custom).isValid(), answer == 2);
    }
    // Anna goes to Others, group 4, and not back to group 1 where she started.
    EXPECT_EQ(groupOf("Anna"), 4);
    answerNextBox(1);
    page->slotDriftGroupDelete(group(1));
    EXPECT_TRUE(group(1).isValid()) << "a default group stays";
}

TEST_F(GroupPageTest, DropsMoveOnlyKnownPcContacts)
{
    const int custom = newGroup();
    // Onto a contact row: into that contact's group; unknown ids are passed over.
    page->slotDropItemFinished({pcIdOf("Anna"), 987654, pcIdOf("Bert")}, contact("Carl").parent());
    ASSERT_TRUE(savesEnded());
    EXPECT_EQ(groupOf("Anna"), 2);
    EXPECT_EQ(groupOf("Bert"), 2);
    EXPECT_EQ(groupOf("Carl"), 2);
    // The model's own drop, with a payload as any program could offer it.
    auto *data = new QMimeData;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The payload is the bare ids one after the other, with no count in front. The unknown id
    // comes last, after a contact that was found.
    out << pcIdOf("Carl") << 424242;
    data->setData(Model::MimeType, bytes);
    // Row -1 with a valid parent is Qt's way to say that the drop landed on the parent item
    // itself, here the custom group.
    EXPECT_TRUE(model()->dropMimeData(data, Qt::MoveAction, -1, 0, group(custom)));
    ASSERT_TRUE(savesEnded());
    // dropMimeData() does not take the data over, so the test frees it.
    delete data;
    EXPECT_EQ(groupOf("Carl"), custom);
    EXPECT_EQ(groupOf("Anna"), 2) << "the last current record is not moved for the unknown id";
}

TEST_F(GroupPageTest, MoveActionSendsTickedContactsToOthers)
{
    model()->setData(contact("Anna"), true, Model::TickRole);
    page->slotMoveSelected2OtherGroup();
    ASSERT_TRUE(savesEnded());
    EXPECT_EQ(groupOf("Anna"), 4);
    // Bert shares Anna's group but has no tick, so he stays.
    EXPECT_EQ(groupOf("Bert"), 1);
}

TEST_F(GroupPageTest, Screenshot)
{
    newGroup();
    tree()->expandAll();
    model()->setData(contact("Bert"), true, Model::TickRole);
    page->slotTreeViewMouseEnterd(group(2));
    QTest::qWait(50);
    // Saving does not create folders, so the path is made first; mkpath() also succeeds when it
    // exists already.
    QDir().mkpath(QStringLiteral(PEM_ARTIFACT_DIR));
    ASSERT_TRUE(page->grab().save(QStringLiteral(PEM_ARTIFACT_DIR "/phonebook-groups.png")));
}

} // namespace

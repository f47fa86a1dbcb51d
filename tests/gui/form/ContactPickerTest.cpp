// The contact picker against the phonebook service's picker lists: the single-pick
// rules of the move buttons and OK, the multi-pick result text, a store switch that
// keeps the picks, the search box, and the check column following the selection.
#include "FormPhoneBook/OvFormSelectContact.h"
#include "PhonebookFormsFixture.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Each test starts with four PC contacts and a newly fetched picker. Carl has no number, which the
// tests for joined numbers and for the number search rely on.
class ContactPickerTest : public ovtest::PhonebookFormTest {
protected:
    void SetUp() override
    {
        // The base class sets up first, since adding contacts and building the form need what it
        // prepares.
        PhonebookFormTest::SetUp();
        addPcContacts({{"Anna", "+4917100001"}, {"Bert", "+4917100002"}, {"Carl", ""}, {"Dora", "+4917100004"}});
        picker = built<OvFormSelectContact>(OvForms::SelectContact);
        ASSERT_TRUE(picker);
        all = picker->findChild<QTableView *>("tableViewAllContact");
        picked = picker->findChild<QTableView *>("tableViewSelectedContact");
        right = picker->findChild<QPushButton *>("pushButtonRightMove");
        left = picker->findChild<QPushButton *>("pushButtonLeftMove");
        // A fatal failure in SetUp() keeps the test body from running, so the tests use these
        // pointers without checking them again.
        ASSERT_TRUE(all && picked && right && left);
    }
    // Opens the picker as its callers do; the dialog is shown, not run modally.
    void open(bool single)
    {
        // Clears what an earlier round picked, so one test can open the same picker several times.
        picker->resetModel();
        picker->SetLimitSelectedCount(single);
        picker->setContactSelectionMode(single);
        picker->show();
    }
    // Picks the contacts of these names from the left list.
    void pick(const QStringList &names)
    {
        QList<int> rows;
        // Column 2 holds the names. Rows are looked up in the list as it is shown now, so after a
        // search the row is that of the narrowed list.
        const QStringList shown = column(all->model(), 2);
        for (const QString &name : names)
            rows << int(shown.indexOf(name));
        all->setSelectionMode(QAbstractItemView::MultiSelection); // as hovering the check column allows
        selectRows(all, rows);
        // Does nothing while the button is disabled, as in single pick once one contact has been
        // moved.
        right->click();
    }

    OvFormSelectContact *picker = nullptr;
    QTableView *all = nullptr;
    QTableView *picked = nullptr;
    QPushButton *right = nullptr;
    QPushButton *left = nullptr;
};

// Move-right closes only when exactly one contact has been picked. Three moved at once leave it
// open, and OK then hands over the number of the first alone, here Anna's.
TEST_F(ContactPickerTest, SinglePickDisablesMoveRightAtOneContactAndOkHandsTheFirstNumber)
{
    struct Case {
        const char *what;
        QStringList names;
        bool rightEnabledAfter;
        QString result;
    };
    const Case cases[] = {
        {"one contact", {"Bert"}, false, "+4917100002"},
        {"three at once", {"Anna", "Bert", "Dora"}, true, "+4917100001"},
        {"nothing picked", {}, true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open(true);
        // For the empty case move-right is not pressed at all; OK then gives an empty result.
        if (!c.names.isEmpty())
            pick(c.names);
        EXPECT_EQ(right->isEnabled(), c.rightEnabledAfter);
        EXPECT_EQ(column(picked->model(), 2).size(), c.names.size());
        picker->findChild<QPushButton *>("pushButtonOK")->click();
        EXPECT_EQ(picker->resultText(), c.result);
        EXPECT_TRUE(right->isEnabled()) << "OK enables move-right again";
        EXPECT_FALSE(picker->isVisible());
    }
}

TEST_F(ContactPickerTest, SinglePickMovingTheContactBackEnablesMoveRight)
{
    open(true);
    pick({"Anna"});
    ASSERT_FALSE(right->isEnabled());
    // Row 0 is the only row on the right, the contact just moved.
    selectRows(picked, {0});
    left->click();
    EXPECT_TRUE(right->isEnabled());
    EXPECT_EQ(picked->model()->rowCount(), 0);
    EXPECT_EQ(all->model()->rowCount(), 4);
}

// Every number is followed by its own semicolon. Anna gives "+4917100001;" and Carl, who has no
// number, gives just ";", so the text ends in two.
TEST_F(ContactPickerTest, MultiPickJoinsEveryNumberEvenAnEmptyOne)
{
    open(false);
    pick({"Anna", "Carl"});
    ASSERT_EQ(column(picked->model(), 2), (QStringList{"Anna", "Carl"}));
    EXPECT_TRUE(right->isEnabled());
    picker->findChild<QPushButton *>("pushButtonOK")->click();
    EXPECT_EQ(picker->resultText(), "+4917100001;;");
}

// The search is filled and a contact moved first, so Cancel has both a pick and a search text to
// drop.
TEST_F(ContactPickerTest, CancelForgetsTheResultAndClearsTheSearch)
{
    open(false);
    auto *search = picker->findChild<QLineEdit *>("lineEditSearch");
    search->setText("Bert");
    pick({"Bert"});
    picker->findChild<QPushButton *>("pushButtonCancel")->click();
    EXPECT_EQ(picker->resultText(), "");
    EXPECT_EQ(search->text(), "");
    EXPECT_EQ(picker->result(), QDialog::Rejected);
}

// Index 0 is the PC store and index 1 the SIM store. The left list is loaded anew on each switch,
// while the right one keeps its contact.
TEST_F(ContactPickerTest, StoreSwitchKeepsThePicksAndTheBoxFollowsTheSim)
{
    open(false);
    auto *location = picker->findChild<QComboBox *>("comboBoxLocation");
    EXPECT_FALSE(location->isEnabled()) << "no SIM book is ready";
    EXPECT_EQ(location->currentText(), word("PhoneBook_PC_Str"));
    pick({"Dora"});
    location->setCurrentIndex(1); // the SIM store: empty without a modem
    EXPECT_EQ(all->model()->rowCount(), 0);
    EXPECT_EQ(column(picked->model(), 2), QStringList{"Dora"});
    location->setCurrentIndex(0);
    // Dora is listed on the left again although she is still picked, hence four and not three.
    EXPECT_EQ(column(all->model(), 2).size(), 4) << "the whole store again";
    EXPECT_EQ(column(picked->model(), 2), QStringList{"Dora"});

    // The signals are emitted by hand in place of a SIM being found and taken out.
    emit pbBean()->signalSimStatusReady();
    EXPECT_TRUE(location->isEnabled());
    // The SIM store is selected before the removal, so that the jump back to index 0 can be seen.
    location->setCurrentIndex(1);
    emit pbBean()->signalSimStatusRemoved();
    EXPECT_FALSE(location->isEnabled());
    EXPECT_EQ(location->currentIndex(), 0) << "back on the PC store";
}

TEST_F(ContactPickerTest, SearchNarrowsAndAnEmptyTextKeepsTheLastResult)
{
    open(false);
    auto *search = picker->findChild<QLineEdit *>("lineEditSearch");
    search->setText("Do");
    EXPECT_EQ(column(all->model(), 2), QStringList{"Dora"});
    // The beginning shared by the numbers of Anna, Bert and Dora. Carl has none and drops out.
    search->setText("+49171000");
    EXPECT_EQ(column(all->model(), 2).size(), 3) << "numbers are searched too";
    search->setText("");
    // Emptying the box does not bring the fourth contact back; the result of the last search
    // stays.
    EXPECT_EQ(column(all->model(), 2).size(), 3);
}

// The check mark is no state of its own: the model reports it from the selection, through a role
// on column 0.
TEST_F(ContactPickerTest, CheckColumnFollowsTheSelectionAndHoverSwitchesTheMode)
{
    open(false);
    selectRows(all, {1});
    EXPECT_TRUE(all->model()->index(1, 0).data(OvContactsModel::CheckMarkRole).toBool());
    all->clearSelection();
    EXPECT_FALSE(all->model()->index(1, 0).data(OvContactsModel::CheckMarkRole).toBool());

    // The slot is called directly, so no mouse is needed. Over the check column a click adds to
    // the selection; over the other columns the usual extended selection applies.
    picker->slotMouseEntered(all->model()->index(0, 0));
    EXPECT_EQ(all->selectionMode(), QAbstractItemView::MultiSelection);
    picker->slotMouseEntered(all->model()->index(0, 2));
    EXPECT_EQ(all->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(ContactPickerTest, Screenshot)
{
    open(false);
    pick({"Anna", "Dora"});
    // A fixed size keeps the pictures of different runs comparable.
    picker->resize(760, 460);
    QTest::qWait(50);
    QDir().mkpath(QStringLiteral(PEM_ARTIFACT_DIR));
    ASSERT_TRUE(picker->grab().save(QStringLiteral(PEM_ARTIFACT_DIR "/contact-picker.png")));
}

} // namespace

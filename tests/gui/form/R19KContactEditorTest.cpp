// The R19K contact editor and portrait choosers offscreen: the rows shown per status,
// optional rows added to and removed from the layout, the add menu and the SIM's fields,
// OK reading Edit while viewing, the group list without an empty entry, and the man and
// woman buttons of the default portraits.
#include "EditionTestFixture.h"
#include "R19KContactsFixture.h"

#include "OvFormPbPhotoDefault_R19K.h"
#include "OvFormPbPhoto_R19K.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <functional>

namespace {

using namespace ovtest;

// Every test starts with two contacts, Eve stored on the PC with a mobile number and an e-mail
// address, and Sam on the SIM with a number alone. That difference is what the expected rows rest
// on: Eve opens with the e-mail row, Sam with no optional row.
class R19KContactEditorTest : public R19KContactsTest {
protected:
    void SetUp() override
    {
        R19KContactsTest::SetUp();
        OvContactRecord eve;
        eve.setContactName(QStringLiteral("Eve"));
        eve.setPhoneNumber(QStringLiteral("555"));
        eve.setEmail(QStringLiteral("eve@example.org"));
        // Location 1 is the PC, so Eve opens with the PC statuses. Her group 1 is what later gives
        // the group box a text to show.
        eve.setLocation(1);
        eve.setGroupId(1);
        ASSERT_TRUE(addedContact(eve));
        addSimContact(QStringLiteral("Sam"), QStringLiteral("777"));
    }
    // The SIM book of these field lengths, ready.
    static void simReady(int home, int office, int email)
    {
        // The limits are written straight into the read bean. A length of 0 means the SIM has no
        // such field, so simReady(20, 20, 0) leaves home and office number to offer but no e-mail.
        OvServicePhoneBookBeanForUiRead *bean = pbBean();
        bean->m_SimNameMaxLength = 14;
        bean->m_SimNumberMaxLength = 20;
        bean->m_SimHomeNumberMaxLength = home;
        bean->m_SimOfficeNumberMaxLength = office;
        bean->m_SimEmailMaxLength = email;
        bean->m_SimReady = true;
    }
    // These call the list's slots directly with the row's index, so no test has to bring up the
    // hover toolbar first.
    QModelIndex indexOf(const char *name) const { return table->model()->index(rowOf(QLatin1String(name)), 0); }
    void view(const char *name) { list->slotDriftViewButtonClicked(indexOf(name)); }
    void edit(const char *name) { list->slotDriftEditButtonClicked(indexOf(name)); }

    template <class W>
    W *at(const char *name) const
    {
        // The name must match the form's object name exactly, odd spellings included: findChild
        // gives null for an unknown name, and the callers use the result at once.
        return editor->findChild<W *>(QLatin1String(name));
    }
    // The shown optional rows (home, office, e-mail, notes), each checked against its
    // place in the layout.
    QStringList shownRows() const
    {
        // The order here is the editor's own index of the optional rows, 0 for home to 3 for
        // notes. The add actions use the same index, so both lists must change together.
        static const char *const rowNames[] = {"home", "office", "email", "notes"};
        QStringList out;
        for (int r = 0; r < 4; ++r) {
            QWidget *row = editor->optionalRow(r);
            // indexOf gives -1 for a widget outside the layout, so a row that is merely hidden but
            // still laid out fails here, as does one shown without a place. isVisible also needs
            // the editor page itself to be showing.
            EXPECT_EQ(row->isVisible(), editor->contactLayout()->indexOf(row) >= 0) << rowNames[r];
            if (row->isVisible())
                out << QLatin1String(rowNames[r]);
        }
        return out;
    }
    QStringList offered() const
    {
        static const char *const rowNames[] = {"home", "office", "email", "notes"};
        QStringList out;
        // An action's visibility is its own property, so the add menu need not be open for this to
        // be read.
        for (int r = 0; r < 4; ++r)
            if (editor->addAction(r)->isVisible())
                out << QLatin1String(rowNames[r]);
        return out;
    }
    // True only when the widget and all its parents show. Where a button's own state matters while
    // its row may be absent, the tests ask isHidden instead.
    bool shown(const char *name) const { return at<QWidget>(name)->isVisible(); }
    // The contact of that name as the service reads it back from the store.
    OvContactRecord stored(const QString &name)
    {
        list->slotResetRecordListMode();
        const int row = rowOf(name);
        EXPECT_GE(row, 0) << name.toStdString();
        // The row is tested first, so a missing name never reaches the index lookup. A failure
        // returns an empty record, and the caller's comparisons then fail instead of the test
        // crashing.
        if (row < 0 || !book()->getPbRecordItem(table->model()->index(row, 0).data(OvContactRecordListModel::RecordIdRole).toInt()))
            return {};
        // A successful getPbRecordItem leaves its result in the bean's current record, so it is
        // copied out here before another read can replace it.
        return pbBean()->m_CurrentRecord;
    }
};

TEST_F(R19KContactEditorTest, EachStatusShowsItsRowsButtonsAndOkText)
{
    // With an e-mail length of 0, editing Sam must offer home and office only. Notes are not
    // offered for the SIM either.
    simReady(20, 20, 0);
    openList();
    // The statuses are 0 create, 1 PC edit, 2 SIM edit, 3 PC view and 4 SIM view. The offered
    // column is compared only where addArea is true, so for the two viewing cases it has no
    // effect.
    const struct {
        const char *what;
        std::function<void()> open;
        int status;
        QStringList rows;
        bool addArea;
        QStringList offered;
        bool viewTools, deleteButtons, groups, radios;
        const char *ok;
    } cases[] = {
        {"create", [this] { listChild<QPushButton>("pushButtonNew")->click(); }, 0, {}, true,
         {"home", "office", "email", "notes"}, false, true, true, true, "FormPhonebook_pushButtonOK_Str"},
        {"PC view", [this] { view("Eve"); }, 3, {"email"}, false, {"home", "office", "notes"},
         true, false, true, true, "PhonebookForm_pushButtonEdit_Str"},
        {"PC edit", [this] { edit("Eve"); }, 1, {"email"}, true, {"home", "office", "notes"},
         false, true, true, false, "FormPhonebook_pushButtonOK_Str"},
        {"SIM view", [this] { view("Sam"); }, 4, {}, false, {"home", "office", "email", "notes"},
         true, false, false, true, "PhonebookForm_pushButtonEdit_Str"},
        {"SIM edit", [this] { edit("Sam"); }, 2, {}, true, {"home", "office"}, false, true,
         false, false, "FormPhonebook_pushButtonOK_Str"},
    };
    for (const auto &c : cases) {
        // Each case sets out from the list page, so the check of the current form below proves
        // that this case's own action opened the editor.
        module->slotToPhonebookListModeForm();
        c.open();
        // Lets queued layout and show events run before visibility is read.
        QCoreApplication::processEvents();
        ASSERT_EQ(module->currentFormId(), OvForms::CreateContact) << c.what;
        EXPECT_EQ(editor->getContactStatus(), c.status) << c.what;
        EXPECT_EQ(shownRows(), c.rows) << c.what;
        EXPECT_EQ(shown("widgetAddBack"), c.addArea) << c.what;
        if (c.addArea) {
            EXPECT_EQ(offered(), c.offered) << c.what;
        }
        EXPECT_EQ(shown("pushButtonMobilePhoneSms"), c.viewTools) << c.what;
        EXPECT_EQ(shown("pushButtonMobilePhoneCall"), c.viewTools) << c.what;
        // This reads the button's own flag, because its row may be absent: creating a contact
        // shows no e-mail row, yet the delete button inside it must be ready for when the row is
        // added.
        EXPECT_EQ(!at<QWidget>("pushButtonDelEmail")->isHidden(), c.deleteButtons) << c.what;
        EXPECT_EQ(shown("comboBoxGrouops"), c.groups) << c.what;
        EXPECT_EQ(shown("labelGroup"), c.groups) << c.what;
        EXPECT_EQ(shown("radioButtonPC"), c.radios) << c.what;
        EXPECT_EQ(at<QPushButton>("pushButtonOK")->text(), word(c.ok)) << c.what;
        // The picture is only for looking at; nothing is compared with it.
        if (c.status == 3) {
            QDir().mkpath(QStringLiteral(PEM_ARTIFACT_DIR));
            module->grab().save(QStringLiteral(PEM_ARTIFACT_DIR "/r19k-contact-view.png"));
        }
    }
}

TEST_F(R19KContactEditorTest, RowsAreAddedInMenuOrderAndADeletedRowIsClearedAndNotSaved)
{
    openList();
    edit("Eve");
    // Notes are added before the home number on purpose: the rows must follow the menu's order and
    // not the order of the clicks.
    editor->addAction(3)->trigger(); // notes
    editor->addAction(0)->trigger(); // home number
    EXPECT_EQ(shownRows(), (QStringList{"home", "email", "notes"}));
    QVBoxLayout *layout = editor->contactLayout();
    // shownRows walks the rows by index and would report the same list for a wrong arrangement, so
    // the positions in the layout are compared here: home above e-mail, e-mail above notes.
    EXPECT_LT(layout->indexOf(editor->optionalRow(0)), layout->indexOf(editor->optionalRow(2)));
    EXPECT_LT(layout->indexOf(editor->optionalRow(2)), layout->indexOf(editor->optionalRow(3)));
    EXPECT_EQ(offered(), (QStringList{"office"}));
    // Office is the fourth and last optional row.
    editor->addAction(1)->trigger();
    EXPECT_FALSE(shown("widgetAddBack")); // nothing left to add
    QCoreApplication::processEvents();
    QDir().mkpath(QStringLiteral(PEM_ARTIFACT_DIR));
    module->grab().save(QStringLiteral(PEM_ARTIFACT_DIR "/r19k-contact-edit.png"));
    // Both rows get a text, but only the home number's row survives to the save. The notes typed
    // here must be lost with their row.
    at<QLineEdit>("lineEditHomePhone")->setText(QStringLiteral("0301234"));
    at<QTextEdit>("textEditNotes")->setPlainText(QStringLiteral("notes"));

    // Eve's stored address is in this field. Removing the row has to empty it, or the old address
    // would be saved again from a row no longer shown.
    at<QPushButton>("pushButtonDelEmail")->click();
    EXPECT_TRUE(at<QLineEdit>("lineEditEmail")->text().isEmpty());
    EXPECT_EQ(offered(), (QStringList{"email"}));
    EXPECT_TRUE(shown("widgetAddBack"));
    at<QPushButton>("pushButtonDelNote")->click();
    EXPECT_TRUE(at<QTextEdit>("textEditNotes")->toPlainText().isEmpty());
    at<QPushButton>("pushButtonOK")->click();
    // The record is read back only after the save has ended; otherwise the store could still hold
    // the old Eve.
    ASSERT_TRUE(savesEnded());
    EXPECT_EQ(module->currentFormId(), OvForms::PhoneBookListMode);
    const OvContactRecord eve = stored(QStringLiteral("Eve"));
    EXPECT_EQ(eve.getHomeNumber(), QStringLiteral("0301234"));
    EXPECT_TRUE(eve.getEmail().isEmpty());
    EXPECT_TRUE(eve.getNotes().isEmpty());
}

TEST_F(R19KContactEditorTest, ASimWithoutExtraFieldsOffersNoRows)
{
    // All three lengths are 0, so there is nothing to add and the whole add area must go, not just
    // the entries of its menu.
    simReady(0, 0, 0);
    openList();
    edit("Sam");
    EXPECT_FALSE(shown("widgetAddBack"));
    EXPECT_TRUE(offered().isEmpty());
    // A new contact switched to the SIM the same way.
    module->slotToPhonebookListModeForm();
    // A new contact starts on the PC with all four rows on offer, so the click on the SIM button
    // below has to take them away.
    listChild<QPushButton>("pushButtonNew")->click();
    at<QRadioButton>("radioButtonSIMCard")->click();
    EXPECT_FALSE(shown("widgetAddBack"));
    EXPECT_TRUE(shownRows().isEmpty());
    EXPECT_FALSE(shown("comboBoxGrouops"));
    EXPECT_TRUE(shown("labelName")); // the SIM layout labels its fields
    // Back on the PC, all four rows must be on offer again: the SIM's zero lengths must not stick
    // to the PC layout.
    at<QRadioButton>("radioButtonPC")->click();
    EXPECT_TRUE(shown("widgetAddBack"));
    EXPECT_EQ(offered(), (QStringList{"home", "office", "email", "notes"}));
    // Regression: the PC layout's name field had no label once its hint went.
    EXPECT_TRUE(shown("labelName"));
    EXPECT_TRUE(shown("labelMobilePhone"));
}

TEST_F(R19KContactEditorTest, OkWhileViewingSwitchesToEditingAndTheSecondPressSaves)
{
    openList();
    view("Eve");
    // The first press only turns status 3 into status 1. The button has one slot for both
    // meanings, so the status decides whether a press edits or saves.
    at<QPushButton>("pushButtonOK")->click();
    EXPECT_EQ(module->currentFormId(), OvForms::CreateContact); // nothing saved, still here
    EXPECT_EQ(editor->getContactStatus(), OvFormCreateContact::StatusEditPc);
    EXPECT_EQ(at<QPushButton>("pushButtonOK")->text(), word("FormPhonebook_pushButtonOK_Str"));
    EXPECT_FALSE(at<QLineEdit>("lineEditName")->isReadOnly());
    EXPECT_FALSE(shown("radioButtonPC"));
    EXPECT_FALSE(shown("radioButtonSIMCard"));
    EXPECT_FALSE(shown("pushButtonMobilePhoneSms"));
    // The switch keeps the rows the view had, so the e-mail row stays without being added again.
    EXPECT_EQ(shownRows(), (QStringList{"email"}));
    at<QLineEdit>("lineEditName")->setText(QStringLiteral("Eva"));
    at<QPushButton>("pushButtonOK")->click();
    ASSERT_TRUE(savesEnded());
    EXPECT_EQ(module->currentFormId(), OvForms::PhoneBookListMode);
    // The contact is looked up by its new name, and the untouched e-mail address shows that the
    // save carried over the fields that were not edited.
    EXPECT_EQ(stored(QStringLiteral("Eva")).getEmail(), QStringLiteral("eve@example.org"));
}

TEST_F(R19KContactEditorTest, GroupListOffersNoEmptyGroup)
{
    openList();
    listChild<QPushButton>("pushButtonNew")->click();
    const QStringList groups = comboItems(at<QComboBox>("comboBoxGrouops"));
    // Without this check an empty box would pass the next one, having no empty entry either.
    EXPECT_FALSE(groups.isEmpty());
    EXPECT_FALSE(groups.contains(QString()));
    edit("Eve");
    EXPECT_FALSE(comboItems(at<QComboBox>("comboBoxGrouops")).contains(QString()));
    // Leaving out the empty entry must not cost an existing contact its selection: Eve is in group
    // 1, so a name has to show.
    EXPECT_FALSE(at<QComboBox>("comboBoxGrouops")->currentText().isEmpty());
}

class R19KContactEditorNoCallTest : public R19KContactEditorTest {
protected:
    // The only difference from the base fixture is this setting; Eve and Sam are there as before.
    QString callFunction() const override { return QStringLiteral("disabled"); }
};

TEST_F(R19KContactEditorNoCallTest, ViewingShowsSmsButtonsButNoCallButtons)
{
    openList();
    view("Eve");
    EXPECT_TRUE(shown("pushButtonMobilePhoneSms"));
    // Eve has no home or office number, so those two rows are not shown and isVisible would be
    // false in any case. isHidden tells whether the buttons themselves were switched off.
    for (const char *call : {"pushButtonMobilePhoneCall", "pushButtonHomePhoneCall", "pushButtonOfficePhoneCall"})
        EXPECT_TRUE(at<QWidget>(call)->isHidden()) << call;
}

TEST_F(R19KContactEditorTest, DefaultPortraitsAreChosenByTheManAndWomanButtons)
{
    auto *portraits = built<OvFormPbPhotoDefault_R19K>(OvForms::PbPhotoDefault);
    ASSERT_TRUE(portraits);
    portraits->resize(600, 360);
    portraits->show();
    auto *man = portraits->findChild<QRadioButton *>(QStringLiteral("radioButtonMan"));
    auto *woman = portraits->findChild<QRadioButton *>(QStringLiteral("radioButtonWoman"));
    auto *stack = portraits->findChild<QStackedWidget *>(QStringLiteral("stackedWidgetPbPhotoDefault"));
    // The radio buttons are out of sight but still hold the choice; the two push buttons stand in
    // for them, so both sets must agree after each click.
    EXPECT_TRUE(man->isHidden() && woman->isHidden());
    EXPECT_TRUE(man->isChecked());
    EXPECT_TRUE(portraits->manButton()->styleSheet().isEmpty()); // no highlight before the first click
    EXPECT_EQ(portraits->manButton()->text(), word("FormPhonebook_PhotoMan_Str"));
    EXPECT_EQ(portraits->manButton()->focusPolicy(), Qt::NoFocus);
    // Woman comes first because man is already chosen at the start: a first click on man would not
    // show that a click changes anything.
    const struct {
        QPushButton *button;
        bool man;
    } clicks[] = {{portraits->womanButton(), false}, {portraits->manButton(), true}};
    for (const auto &c : clicks) {
        c.button->click();
        EXPECT_EQ(man->isChecked(), c.man);
        EXPECT_EQ(stack->currentIndex(), c.man ? 0 : 1);
        EXPECT_EQ(portraits->getImageListType(), c.man ? QStringLiteral("boy") : QStringLiteral("girl"));
        // Exactly one button may carry the highlight. The text is compared as written, so even a
        // changed space in the style sheet breaks this check.
        const QString chosen = QStringLiteral("background:rgb(114,159,220)");
        EXPECT_EQ(portraits->manButton()->styleSheet().contains(chosen), c.man);
        EXPECT_EQ(portraits->womanButton()->styleSheet().contains(chosen), !c.man);
    }
    auto *chooser = built<OvFormPbPhoto_R19K>(OvForms::PbPhoto);
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->findChild<QLabel *>(QStringLiteral("labelPhotoSetting"))->text(), word("FormPhonebook_PhotoSetting_Str"));
}

} // namespace

// The APN profile editor and the profile list: what the editor lets into a profile,
// the defaults of a new profile, the name checks, read-only viewing; the list's
// default marking, set default, delete, and add and edit through the editor.
#include "ConnectAreaFixture.h"
#include "ApnWrites.h"

#include "FormConnect/OvApnInputRules.h"
#include "FormConnect/OvFormApnSetting.h"
#include "FormConnect/OvFormConnectSetting.h"
#include "HeldDatabase.h"
#include "OvStallWatch.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QScopeGuard>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

using namespace ovtest;

namespace {

// The editor with its warnings recorded instead of shown.
class RecordingEditor : public OvFormApnSetting {
public:
    // Wording ids in the order they were raised, so tests do not depend on translated text.
    QStringList warnings;

protected:
    // A modal box would hold the test until someone closed it, so the id is noted and the call
    // returns at once.
    void warnUser(const QString &wordingId) override { warnings << wordingId; }
};

// The list with its question answered and the editor driven by a script.
class RecordingList : public OvFormConnectSetting {
public:
    // What askUser() returns. In the delete tests 1 confirms and 2 declines.
    int answer = 0;
    QStringList questions;
    // Plays the user while the editor is open. With no script set, the editor closes again as
    // rejected.
    std::function<void(OvFormApnSetting &)> script;
    // Read before the script runs, so it tells how the list opened the editor and not what the
    // script did to it.
    bool editorWasEditable = false;
    // Running totals over a whole test; nothing sets them back between steps.
    int toldNotSaved = 0;
    int toldNotDeleted = 0;

protected:
    int askUser(const QString &wordingId) override
    {
        questions << wordingId;
        return answer;
    }
    // Stands in for the modal run of the dialog: show it, let the script act, hide it and hand
    // back the result.
    int runEditor(OvFormApnSetting &editor) override
    {
        // The same editor serves several openings, so an Accepted from the last round must not be
        // taken for the answer of this one.
        editor.setResult(QDialog::Rejected);
        editor.show();
        editorWasEditable = editor.editState();
        if (script)
            script(editor);
        editor.hide();
        return editor.result();
    }
    void tellNotSaved() override { ++toldNotSaved; }
    void tellNotDeleted() override { ++toldNotDeleted; }
};

// Finds a field by its object name at any depth in the form. The result is null when no such field
// exists, and most callers use it without checking, so a renamed field has to be renamed here too.
QLineEdit *edit(QWidget *form, const char *name)
{
    return form->findChild<QLineEdit *>(QLatin1String(name));
}

template <class W>
W *widget(QWidget *form, const char *name)
{
    return form->findChild<W *>(QLatin1String(name));
}

// The text fields that the tests walk through as a group: once to type forbidden characters into
// them, once to see that they are locked.
const char *const kEditorFields[] = {"lineEditConfigName", "lineEditDialUpNumber", "lineEditUsername",
                                     "lineEditPassword", "lineEditApnAddress", "lineEditPreferredDns",
                                     "lineEditAlternateDns", "lineEditPdpaddress"};

class ApnFormsTest : public ConnectAreaTest {
protected:
    // Builds the widgets but fills nothing in. The tests follow it with InitPageForCreateApn() or
    // InitPageForEditApn(), then SetEditApnState(), then show().
    std::unique_ptr<RecordingEditor> newEditor()
    {
        auto editor = std::make_unique<RecordingEditor>();
        editor->initFormUi();
        return editor;
    }
    // The list page outside the registry; the registry's own editor serves it.
    RecordingList *newList()
    {
        // The fixture keeps ownership and the test gets a plain pointer, valid until the next
        // newList() or TearDown().
        m_List = std::make_unique<RecordingList>();
        m_List->initFormUi();
        m_List->resize(640, 420);
        return m_List.get();
    }
    void TearDown() override
    {
        // The list goes first, while everything the base class set up for it still stands.
        m_List.reset();
        ConnectAreaTest::TearDown();
    }
    std::unique_ptr<RecordingList> m_List;
    // Tests look a row up afresh for each use, since filling the list again may replace its items.
    // Gives null when no row has exactly this name, which is also how tests see that a profile has
    // gone.
    static QListWidgetItem *row(RecordingList *list, const QString &name)
    {
        const auto found = widget<QListWidget>(list, "ApnListBox")->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
};

// Runs the validator without any form. Each kind has its own pattern, and quotes, commas,
// semicolons and control characters are refused on top of it, wherever they stand in the text.
TEST(ApnInputRulesTest, FieldsRefuseQuotesSeparatorsAndControlCharactersAnywhere)
{
    struct Case {
        Input_Check_Type kind;
        QString text;
        QValidator::State expected;
    };
    const Case cases[] = {
        {INPUT_CHECK_APN, QStringLiteral("internet.example"), QValidator::Acceptable},
        {INPUT_CHECK_APN, QStringLiteral(".internet"), QValidator::Invalid},
        // The APN pattern takes any first character but a dot: these were let through.
        {INPUT_CHECK_APN, QStringLiteral("\"internet"), QValidator::Invalid},
        {INPUT_CHECK_APN, QStringLiteral(",internet"), QValidator::Invalid},
        {INPUT_CHECK_APN, QStringLiteral(";internet"), QValidator::Invalid},
        {INPUT_CHECK_APN, QStringLiteral("\rinternet"), QValidator::Invalid},
        {INPUT_CHECK_APN_PROFILE_NAME, QStringLiteral("Home profile"), QValidator::Acceptable},
        {INPUT_CHECK_APN_PROFILE_NAME, QStringLiteral("Home/Work"), QValidator::Invalid},
        {INPUT_CHECK_APN_PROFILE_NAME, QStringLiteral("Home\"1"), QValidator::Invalid},
        {INPUT_CHECK_APN_PROFILE_NAME, QStringLiteral("Home,1"), QValidator::Invalid},
        {INPUT_CHECK_APN_PROFILE_NAME, QStringLiteral("Home") + QChar(0x1B), QValidator::Invalid},
        {INPUT_CHECK_DIAL_NUMBER, QStringLiteral("*99#"), QValidator::Acceptable},
        {INPUT_CHECK_DIAL_NUMBER, QStringLiteral("*99#;"), QValidator::Invalid},
        {INPUT_CHECK_NONE, QStringLiteral("user@example.net"), QValidator::Acceptable},
        {INPUT_CHECK_NONE, QStringLiteral("pa;ss"), QValidator::Invalid},
        {INPUT_CHECK_NONE, QStringLiteral("pa\nss"), QValidator::Invalid},
        {INPUT_CHECK_NONE, QStringLiteral("pa") + QChar(0x7F), QValidator::Invalid},
        {INPUT_CHECK_NONE, QStringLiteral("pa") + QChar(0x2028), QValidator::Invalid},
        {INPUT_CHECK_NONE, QString(), QValidator::Acceptable},
    };
    for (const Case &c : cases) {
        OvApnFieldValidator validator(c.kind, nullptr);
        // validate() takes the text and the cursor by reference and may change them, so it gets a
        // copy, with the cursor at the end as after typing.
        QString text = c.text;
        int pos = int(text.size());
        EXPECT_EQ(validator.validate(text, pos), c.expected) << c.kind << " " << c.text.toStdString();
    }
}

TEST_F(ApnFormsTest, EveryEditorFieldRefusesTypedQuotesAndSeparators)
{
    auto editor = newEditor();
    editor->InitPageForCreateApn();
    // The page has to be filled before its edit state is set; both come before show() in these
    // tests.
    editor->SetEditApnState(true);
    editor->show();
    // Each of the four clicks opens a group of fields that would otherwise be disabled. Simulated
    // keys do not reach a disabled field, so without them the text would stay empty.
    widget<QRadioButton>(editor.get(), "radioButtonManulApn")->click();
    widget<QCheckBox>(editor.get(), "checkBoxSaveUsernameAndPassword")->click();
    widget<QRadioButton>(editor.get(), "radioButtonManualDns")->click();
    widget<QRadioButton>(editor.get(), "radioButtonManualPdp")->click();
    for (const char *name : kEditorFields) {
        QLineEdit *field = edit(editor.get(), name);
        ASSERT_NE(field, nullptr) << name;
        field->clear();
        // Typed key by key, so the validator judges every step. The quote, comma and semicolon are
        // dropped one at a time and the digits stay, which leaves "123".
        QTest::keyClicks(field, QStringLiteral("\"1,2;3"));
        EXPECT_EQ(field->text(), QStringLiteral("123")) << name;
    }
    EXPECT_EQ(edit(editor.get(), "lineEditPassword")->echoMode(), QLineEdit::Password);
}

// The validator covers typing only. This test puts a quote into the password another way and
// expects the OK button's own check to catch it, with the dialog left open for correction.
TEST_F(ApnFormsTest, OkRefusesAForbiddenCharacterThatBypassedTheValidatorAndLogsNoPassword)
{
    auto editor = newEditor();
    editor->InitPageForCreateApn();
    editor->SetEditApnState(true);
    editor->show();
    widget<QCheckBox>(editor.get(), "checkBoxSaveUsernameAndPassword")->click();
    edit(editor.get(), "lineEditUsername")->setText(QStringLiteral("user"));
    // Set as a stored profile or a paste would set it: past the validator.
    edit(editor.get(), "lineEditPassword")->setText(QStringLiteral("se\"cret99"));
    editor->slotOkButtonClicked();
    EXPECT_EQ(editor->warnings, QStringList{QStringLiteral("Warning_ApnInvalidChar_str")});
    EXPECT_TRUE(editor->isVisible());
    EXPECT_NE(editor->result(), QDialog::Accepted);
    // Looks for the part after the quote, so a password that was cut or escaped at the quote would
    // still be noticed in the log.
    for (const QString &line : formLog())
        EXPECT_FALSE(line.contains(QStringLiteral("cret99"))) << line.toStdString();

    // The same entry without the quote goes through, which shows that the one character was the
    // reason for the refusal.
    edit(editor.get(), "lineEditPassword")->setText(QStringLiteral("secret99"));
    editor->slotOkButtonClicked();
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_EQ(editor->GetApn().getPassword(), QStringLiteral("secret99"));
}

TEST_F(ApnFormsTest, ANewProfileStartsFromTheFirstFreeNameAndThePresets)
{
    // The presets and the taken names are in place before the page is filled, because filling the
    // page is what reads them.
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("PreSetDialNumber"), QStringLiteral("*99***1#"));
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("PreSetAutoApn"), QStringLiteral("0"));
    // With "myconfig" and "myconfig2" taken, the first free name is "myconfig1": numbering fills
    // the gap and does not continue at 3.
    addProfile(QStringLiteral("myconfig"));
    addProfile(QStringLiteral("myconfig2"));
    auto editor = newEditor();
    editor->InitPageForCreateApn();
    editor->SetEditApnState(true);
    editor->show();
    // The name field starts empty, the free name its hint; no authentication is ticked.
    EXPECT_EQ(edit(editor.get(), "lineEditConfigName")->text(), QString());
    EXPECT_EQ(edit(editor.get(), "lineEditConfigName")->placeholderText(), QStringLiteral("myconfig1"));
    EXPECT_EQ(edit(editor.get(), "lineEditDialUpNumber")->text(), QStringLiteral("*99***1#"));
    // Follows from the preset "0" for automatic APN, set above.
    EXPECT_TRUE(widget<QRadioButton>(editor.get(), "radioButtonManulApn")->isChecked());
    EXPECT_FALSE(widget<QCheckBox>(editor.get(), "checkBoxPap")->isChecked());
    EXPECT_FALSE(widget<QCheckBox>(editor.get(), "checkBoxChap")->isChecked());
    EXPECT_TRUE(widget<QRadioButton>(editor.get(), "radioButtonAutoDns")->isChecked());
    EXPECT_TRUE(widget<QRadioButton>(editor.get(), "radioButtonAutoPdp")->isChecked());
    EXPECT_TRUE(widget<QRadioButton>(editor.get(), "radioButtonIP")->isChecked());
    EXPECT_TRUE(widget<QRadioButton>(editor.get(), "radioButtonRas")->isChecked());
    // The user name field stays disabled until the box for saving user name and password is
    // ticked.
    EXPECT_FALSE(edit(editor.get(), "lineEditUsername")->isEnabled());

    // Left empty, the name is the hint; typed, it is the typed one.
    edit(editor.get(), "lineEditApnAddress")->setText(QStringLiteral("internet"));
    editor->slotOkButtonClicked();
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_EQ(editor->GetApn().getConfigName(), QStringLiteral("myconfig1"));
    EXPECT_EQ(editor->GetApn().getAuticationMode(), AuthType_NONE);
}

TEST_F(ApnFormsTest, NamesMustBeGivenAndUniqueExceptTheProfilesOwn)
{
    addProfile(QStringLiteral("Home"));
    const int work = addProfile(QStringLiteral("Work"));
    auto editor = newEditor();
    // Edits "Work" itself, so its own name must not count as a duplicate while "Home" does.
    editor->InitPageForEditApn(bean()->m_ApnMap.value(work));
    editor->SetEditApnState(true);
    editor->show();
    QLineEdit *name = edit(editor.get(), "lineEditConfigName");

    struct Step {
        QString name;
        QString warning;  // empty: accepted
    };
    // Unlike in a new profile, an empty name is refused here: there is no hint to fall back on
    // when an existing profile is edited.
    const Step steps[] = {
        {QString(), QStringLiteral("Warning_EmptyAPN_str")},
        {QStringLiteral("Home"), QStringLiteral("Warning_SameAPN_str")},
        {QStringLiteral("Work"), QString()},
        {QStringLiteral("home"), QString()},  // letter case makes a different name
    };
    for (const Step &step : steps) {
        // An accepted OK closes the dialog and leaves its result behind, so warnings, result and
        // visibility are set up again for every step.
        editor->warnings.clear();
        editor->setResult(QDialog::Rejected);
        editor->show();
        name->setText(step.name);
        editor->slotOkButtonClicked();
        if (step.warning.isEmpty()) {
            EXPECT_TRUE(editor->warnings.isEmpty()) << step.name.toStdString();
            EXPECT_EQ(editor->result(), QDialog::Accepted) << step.name.toStdString();
        } else {
            EXPECT_EQ(editor->warnings, QStringList{step.warning}) << step.name.toStdString();
            EXPECT_TRUE(editor->isVisible());
        }
    }
}

TEST_F(ApnFormsTest, EditorFieldsFollowTheirSwitchesAndKeepHiddenValues)
{
    OvApnRecord stored;
    stored.Clear();
    stored.setConfigName(QStringLiteral("Office"));
    // False stands for manual DNS, so the two addresses below are in force when the page opens.
    stored.setDnsMode(false);
    stored.setPreferDns(QStringLiteral("10.0.0.1"));
    stored.setAlterDns(QStringLiteral("10.0.0.2"));
    stored.setPdpType(PDP_Type_IPV4V6);
    stored.setAuthenticationMode(AuthType_PAP);
    auto editor = newEditor();
    editor->InitPageForEditApn(&stored);
    editor->SetEditApnState(true);
    editor->show();
    QLineEdit *preferred = edit(editor.get(), "lineEditPreferredDns");
    EXPECT_TRUE(preferred->isEnabled());
    EXPECT_EQ(preferred->text(), QStringLiteral("10.0.0.1"));

    // Automatic DNS disables the fields without clearing them, and OK keeps the
    // profile's own addresses: they are read back in manual mode only.
    widget<QRadioButton>(editor.get(), "radioButtonAutoDns")->click();
    EXPECT_FALSE(preferred->isEnabled());
    EXPECT_EQ(preferred->text(), QStringLiteral("10.0.0.1"));
    preferred->setText(QStringLiteral("10.9.9.9"));
    // PAP was the one method ticked, so clearing it leaves neither box set.
    widget<QCheckBox>(editor.get(), "checkBoxPap")->setChecked(false);
    editor->slotOkButtonClicked();
    ASSERT_EQ(editor->result(), QDialog::Accepted);
    const OvApnRecord result = editor->GetApn();
    EXPECT_TRUE(result.getDnsMode());
    EXPECT_EQ(result.gePreferDns(), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(result.getAuticationMode(), AuthType(3));  // neither PAP nor CHAP
    EXPECT_EQ(result.getPdpType(), PDP_Type_IPV4V6);    // the hidden row keeps the profile's own
}

TEST_F(ApnFormsTest, LongTextsShrinkTo99CharactersAndReadOnlyOpeningLocksEverything)
{
    auto editor = newEditor();
    editor->InitPageForCreateApn();
    editor->SetEditApnState(true);
    editor->show();
    QLineEdit *name = edit(editor.get(), "lineEditConfigName");
    name->clear();
    // insert() obeys the length limit of the field as typing does: of 150 characters, 99 remain.
    name->insert(QString(150, QLatin1Char('a')));
    EXPECT_EQ(name->text(), QString(99, QLatin1Char('a')));

    OvApnRecord stored;
    stored.Clear();
    stored.setConfigName(QStringLiteral("Operator"));
    // The same editor is opened a second time, which also shows that the read-only state takes
    // over from the editable one before it.
    editor->hide();
    editor->InitPageForEditApn(&stored);
    editor->SetEditApnState(false);
    editor->show();
    for (const char *field : kEditorFields)
        EXPECT_TRUE(edit(editor.get(), field)->isReadOnly()) << field;
    EXPECT_FALSE(widget<QPushButton>(editor.get(), "pushButtonOk")->isEnabled());
    EXPECT_FALSE(widget<QCheckBox>(editor.get(), "checkBoxPap")->isEnabled());
    // Cancel has to stay usable, or a profile opened for viewing could not be closed by its
    // buttons.
    EXPECT_TRUE(widget<QPushButton>(editor.get(), "pushButtonCancel")->isEnabled());
}

// Walks through the three sorts of row: the default, an ordinary profile and a protected one. For
// each it checks the font, the label of the edit button and which buttons can be used.
TEST_F(ApnFormsTest, TheDefaultRowIsMarkedAndOnlyViewable)
{
    const int home = addProfile(QStringLiteral("Home"));
    const int work = addProfile(QStringLiteral("Work"));
    // The two false flags make this a protected profile: it can be viewed but neither edited nor
    // deleted.
    addProfile(QStringLiteral("Operator"), false, false);
    // Set before the list is built, so the very first filling already has to mark and pick the
    // right row.
    ras()->processSetDefaultApn(work);
    RecordingList *list = newList();
    auto *listBox = widget<QListWidget>(list, "ApnListBox");
    auto *del = widget<QPushButton>(list, "pushButtonDelete");
    auto *setDefault = widget<QPushButton>(list, "pushButtonSetdefault");
    auto *editButton = widget<QPushButton>(list, "pushButtonEdit");
    ASSERT_EQ(listBox->count(), 3);

    struct Row {
        const char *name;
        bool marked;
    };
    for (const Row r : {Row{"Home", false}, Row{"Work", true}, Row{"Operator", false}}) {
        const QFont font = row(list, QLatin1String(r.name))->font();
        EXPECT_EQ(font.bold(), r.marked) << r.name;
        EXPECT_EQ(font.italic(), r.marked) << r.name;
    }
    // The list opens on the default row, so the buttons below are judged for "Work" before
    // anything is picked.
    EXPECT_EQ(listBox->currentItem(), row(list, QStringLiteral("Work")));
    EXPECT_EQ(list->editWordingId(), QStringLiteral("SettingConnectionfrom_ViewPushButton_Str"));
    EXPECT_EQ(editButton->text(), QStringLiteral("View"));
    EXPECT_FALSE(del->isEnabled());
    EXPECT_FALSE(setDefault->isEnabled());

    listBox->setCurrentItem(row(list, QStringLiteral("Home")));
    EXPECT_TRUE(del->isEnabled());
    EXPECT_TRUE(setDefault->isEnabled());
    EXPECT_EQ(editButton->text(), QStringLiteral("Edit"));
    // While a connection is up no other profile becomes the default.
    setState(CONNECT_STATE_CONNECTED);
    EXPECT_FALSE(setDefault->isEnabled());
    EXPECT_TRUE(del->isEnabled());
    // Back to disconnected, otherwise the click on Set default further down would meet a disabled
    // button.
    setState(CONNECT_STATE_DISCONNECTED);

    listBox->setCurrentItem(row(list, QStringLiteral("Operator")));
    EXPECT_FALSE(del->isEnabled());
    EXPECT_EQ(editButton->text(), QStringLiteral("View"));

    listBox->setCurrentItem(row(list, QStringLiteral("Home")));
    // One click moves everything: the service's current profile, the bold mark, and the buttons,
    // which go off because the picked row is now the default.
    setDefault->click();
    EXPECT_EQ(bean()->m_CurrentApn.getID(), home);
    EXPECT_TRUE(row(list, QStringLiteral("Home"))->font().bold());
    EXPECT_FALSE(row(list, QStringLiteral("Work"))->font().bold());
    EXPECT_FALSE(del->isEnabled());
    EXPECT_FALSE(setDefault->isEnabled());
}

// Regression: a write landing just after the user picked a row filled the list again on
// the default row, so Set default, enabled a moment before, was off under the click.
TEST_F(ApnFormsTest, ARowPickedStaysPickedWhenTheListIsFilledAgainAfterAWrite)
{
    const int home = addProfile(QStringLiteral("Home"));
    addProfile(QStringLiteral("Work"));
    ras()->processSetDefaultApn(home);
    RecordingList *list = newList();
    auto *listBox = widget<QListWidget>(list, "ApnListBox");
    auto *setDefault = widget<QPushButton>(list, "pushButtonSetdefault");

    listBox->setCurrentItem(row(list, QStringLiteral("Work")));
    ASSERT_TRUE(setDefault->isEnabled());
    addProfile(QStringLiteral("Spare")); // lands while Work is picked
    // Makes sure that the list really was filled again. Without that, the row would stay picked
    // for no interesting reason and the checks below would prove nothing.
    ASSERT_NE(row(list, QStringLiteral("Spare")), nullptr) << "the list was filled again";
    EXPECT_EQ(listBox->currentItem(), row(list, QStringLiteral("Work")));
    EXPECT_TRUE(setDefault->isEnabled());
    // The wording is the one for editing, so the button label went by the picked row and not by
    // the default.
    EXPECT_EQ(list->editWordingId(), QStringLiteral("SettingConnectionfrom_pushButtonEdit_Str"));

    // A picked profile deleted meanwhile leaves the default picked.
    const int work = profileNamed(QStringLiteral("Work"))->getID();
    ASSERT_TRUE(ras()->processDelApn(work));
    // processDelApn() returns before the profile is gone from the database, so the list is looked
    // at after the write has finished.
    ASSERT_TRUE(ovtest::UntilApnsWritten(ras()));
    EXPECT_EQ(listBox->currentItem(), row(list, QStringLiteral("Home")));
    EXPECT_FALSE(setDefault->isEnabled());
}

TEST_F(ApnFormsTest, DeleteAsksAndOnlyTakesDeletableProfilesThatAreNotTheDefault)
{
    const int home = addProfile(QStringLiteral("Home"));
    addProfile(QStringLiteral("Work"));
    addProfile(QStringLiteral("Operator"), false, false);
    ras()->processSetDefaultApn(home);
    RecordingList *list = newList();
    auto *listBox = widget<QListWidget>(list, "ApnListBox");

    listBox->setCurrentItem(row(list, QStringLiteral("Work")));
    list->answer = 2;
    // Calls the slot directly, so the checks inside it are tested and not just the state of the
    // button.
    list->slotDelApn();
    EXPECT_EQ(list->questions, QStringList{QStringLiteral("Warning_DeleteAPN_str")});
    EXPECT_NE(profileNamed(QStringLiteral("Work")), nullptr);
    EXPECT_EQ(listBox->currentItem(), row(list, QStringLiteral("Home")));  // back on the default

    listBox->setCurrentItem(row(list, QStringLiteral("Work")));
    list->answer = 1;
    list->slotDelApn();
    ASSERT_TRUE(ovtest::UntilApnsWritten(ras()));
    EXPECT_EQ(profileNamed(QStringLiteral("Work")), nullptr);
    EXPECT_EQ(row(list, QStringLiteral("Work")), nullptr);
    EXPECT_EQ(listBox->currentItem(), row(list, QStringLiteral("Home")));

    // Neither a protected profile nor the default goes, whatever called the slot.
    list->questions.clear();
    // "Operator" is kept by its protection and "Home" by being the default. The answer is still
    // set to 1, so it is not the question that saves them; no question is even asked.
    for (const QString &name : {QStringLiteral("Operator"), QStringLiteral("Home")}) {
        listBox->setCurrentItem(row(list, name));
        list->slotDelApn();
        EXPECT_NE(profileNamed(name), nullptr) << name.toStdString();
    }
    EXPECT_TRUE(list->questions.isEmpty());
}

TEST_F(ApnFormsTest, AddAndEditGoThroughTheEditorToTheService)
{
    const int home = addProfile(QStringLiteral("Home"));
    ras()->processSetDefaultApn(home);
    RecordingList *list = newList();
    auto *listBox = widget<QListWidget>(list, "ApnListBox");

    // Fills in a manual APN with saved credentials and presses the real OK button. The two option
    // clicks come before their fields are filled, as a user would have to do it.
    list->script = [](OvFormApnSetting &editor) {
        edit(&editor, "lineEditConfigName")->setText(QStringLiteral("Work"));
        widget<QRadioButton>(&editor, "radioButtonManulApn")->click();
        edit(&editor, "lineEditApnAddress")->setText(QStringLiteral("work.example"));
        widget<QCheckBox>(&editor, "checkBoxSaveUsernameAndPassword")->click();
        edit(&editor, "lineEditUsername")->setText(QStringLiteral("anna"));
        edit(&editor, "lineEditPassword")->setText(QStringLiteral("pw-4711"));
        widget<QPushButton>(&editor, "pushButtonOk")->click();
    };
    // The click runs the whole path: the list opens the editor through runEditor(), the script
    // fills it in, and the accepted profile goes to the service to be written.
    widget<QPushButton>(list, "pushButtonAdd")->click();
    ASSERT_TRUE(ovtest::UntilApnsWritten(ras())); // written off the GUI thread
    const OvApnRecord *work = profileNamed(QStringLiteral("Work"));
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->getApnAddress(), QStringLiteral("work.example"));
    EXPECT_FALSE(work->getAutoAPn());
    EXPECT_EQ(work->getUserName(), QStringLiteral("anna"));
    // The long-lived list holds no password; the service reads it on demand.
    EXPECT_TRUE(work->getPassword().isEmpty());
    QString stored;
    EXPECT_TRUE(ras()->processReadApnPassword(work->getID(), stored));
    EXPECT_EQ(stored, QStringLiteral("pw-4711"));
    EXPECT_NE(row(list, QStringLiteral("Work")), nullptr);
    // Follows the password through the form, service and database logs, since the profile passes
    // through all three on its way to the table.
    for (const QString &file : {QStringLiteral("Form.log"), QStringLiteral("Service.log"), QStringLiteral("Database.log")})
        for (const QString &line : logLines(file))
            EXPECT_FALSE(line.contains(QStringLiteral("pw-4711"))) << file.toStdString() << ": " << line.toStdString();

    // Editing a user profile changes it in place.
    listBox->setCurrentItem(row(list, QStringLiteral("Work")));
    list->script = [](OvFormApnSetting &editor) {
        edit(&editor, "lineEditApnAddress")->setText(QStringLiteral("work2.example"));
        widget<QPushButton>(&editor, "pushButtonOk")->click();
    };
    // The script types no name, so "Work" keeps the one it has, and the look-up below finds the
    // same profile with the new address.
    widget<QPushButton>(list, "pushButtonEdit")->click();
    ASSERT_TRUE(ovtest::UntilApnsWritten(ras()));
    EXPECT_TRUE(list->editorWasEditable);
    EXPECT_EQ(profileNamed(QStringLiteral("Work"))->getApnAddress(), QStringLiteral("work2.example"));
    // After the edit has been written the default row is picked again, and the next click on the
    // edit button relies on that.
    EXPECT_EQ(listBox->currentItem(), row(list, QStringLiteral("Home")));

    // The default profile opens read-only; cancelling changes nothing.
    list->script = [](OvFormApnSetting &editor) { widget<QPushButton>(&editor, "pushButtonCancel")->click(); };
    widget<QPushButton>(list, "pushButtonEdit")->click();
    EXPECT_FALSE(list->editorWasEditable);
    EXPECT_EQ(profileNamed(QStringLiteral("Home"))->getApnAddress(), QStringLiteral("home"));
}

TEST_F(ApnFormsTest, OnlyANameInTheListBecomesTheDefault)
{
    const int home = addProfile(QStringLiteral("Home"));
    const int work = addProfile(QStringLiteral("Work"));
    ras()->processSetDefaultApn(home);
    RecordingList *list = newList();
    // With "Work" picked, a version of setDefaultApn() that fell back on the current row would
    // change the default and be noticed.
    widget<QListWidget>(list, "ApnListBox")->setCurrentItem(row(list, QStringLiteral("Work")));

    // The connect page's placeholder and unknown names leave the default alone, even
    // with another profile as the current row.
    for (const QString &name : {QStringLiteral("NULL"), QString(), QStringLiteral("Elsewhere")}) {
        list->setDefaultApn(name);
        EXPECT_EQ(bean()->m_CurrentApn.getID(), home) << name.toStdString();
    }
    // A name from the list is enough; no click on a button is needed.
    list->setDefaultApn(QStringLiteral("Work"));
    EXPECT_EQ(bean()->m_CurrentApn.getID(), work);
    EXPECT_TRUE(row(list, QStringLiteral("Work"))->font().bold());
}

// Regression: a new or edited profile the database refused was dropped without a word,
// and the window waited on a database another program held. Profiles are written off
// the GUI thread: the window answers, the user is told, the editor opens again with
// what was typed, and the list shows what the database holds.
TEST_F(ApnFormsTest, AProfileTheDatabaseRefusesIsToldNotDropped)
{
    const int home = addProfile(QStringLiteral("Home"));
    const int spare = addProfile(QStringLiteral("Spare"));
    RecordingList *list = newList();
    // Another program holds the database longer than the profile writes wait.
    OvDbSqliteBase::setWorkerBusyWaitMs(200);
    // The wait is a static setting, so it has to go back to 5000 even when a failed ASSERT leaves
    // the test early.
    const auto restore = qScopeGuard([] { OvDbSqliteBase::setWorkerBusyWaitMs(5000); });
    ovtest::HeldDatabase holder(QStringLiteral("OvDb"));
    ASSERT_TRUE(holder.held());
    // Runs from here until stop() and measures the longest time the GUI thread was held up, across
    // two refused saves and two refused deletes.
    ovtest::StallWatch watch;

    // Typed and refused; the editor comes back with it, and the user cancels then.
    QStringList reopenedWith;
    list->script = [&reopenedWith](OvFormApnSetting &editor) {
        // The first opening finds no "Work" in the name field and types it. After the refusal the
        // editor returns with that text, and this branch notes it and cancels, which ends the
        // round instead of trying again.
        if (!reopenedWith.isEmpty() || edit(&editor, "lineEditConfigName")->text() == QStringLiteral("Work")) {
            reopenedWith << edit(&editor, "lineEditConfigName")->text();
            widget<QPushButton>(&editor, "pushButtonCancel")->click();
            return;
        }
        edit(&editor, "lineEditConfigName")->setText(QStringLiteral("Work"));
        widget<QPushButton>(&editor, "pushButtonOk")->click();
    };
    widget<QPushButton>(list, "pushButtonAdd")->click();
    // The refusal arrives after the click has returned, so the message and the second opening are
    // checked after this wait.
    ASSERT_TRUE(ovtest::UntilApnsWritten(ras()));
    EXPECT_EQ(list->toldNotSaved, 1);
    EXPECT_EQ(reopenedWith, QStringList{QStringLiteral("Work")}) << "what the user typed is kept";
    EXPECT_EQ(profileNamed(QStringLiteral("Work")), nullptr);
    EXPECT_EQ(row(list, QStringLiteral("Work")), nullptr);

    widget<QListWidget>(list, "ApnListBox")->setCurrentItem(row(list, QStringLiteral("Home")));
    // Emptied for the second round, where the address plays the part that the name played in the
    // first.
    reopenedWith.clear();
    list->script = [&reopenedWith](OvFormApnSetting &editor) {
        if (edit(&editor, "lineEditApnAddress")->text() == QStringLiteral("elsewhere.example")) {
            reopenedWith << edit(&editor, "lineEditApnAddress")->text();
            widget<QPushButton>(&editor, "pushButtonCancel")->click();
            return;
        }
        edit(&editor, "lineEditApnAddress")->setText(QStringLiteral("elsewhere.example"));
        widget<QPushButton>(&editor, "pushButtonOk")->click();
    };
    widget<QPushButton>(list, "pushButtonEdit")->click();
    ASSERT_TRUE(ovtest::UntilApnsWritten(ras()));
    // A running total: one refusal for the new profile and one for the edit.
    EXPECT_EQ(list->toldNotSaved, 2);
    EXPECT_EQ(reopenedWith, QStringList{QStringLiteral("elsewhere.example")});
    ASSERT_NE(profileNamed(QStringLiteral("Home")), nullptr);
    EXPECT_EQ(profileNamed(QStringLiteral("Home"))->getID(), home);
    // The refused edit has not changed the profile held in memory either.
    EXPECT_EQ(profileNamed(QStringLiteral("Home"))->getApnAddress(), QStringLiteral("home"));

    // Regression: a delete the database refused was reported as done.
    widget<QListWidget>(list, "ApnListBox")->setCurrentItem(row(list, QStringLiteral("Spare")));
    list->answer = 1;
    list->slotDelApn();
    ASSERT_TRUE(ovtest::UntilApnsWritten(ras()));
    EXPECT_EQ(list->toldNotDeleted, 1);
    EXPECT_NE(profileNamed(QStringLiteral("Spare")), nullptr);
    EXPECT_NE(row(list, QStringLiteral("Spare")), nullptr);
    // The request itself is accepted; the database refuses it later, on the worker. That is why
    // the result is read from the profiles after the wait.
    ASSERT_TRUE(ras()->processDelMoreApn({home, spare}));
    ASSERT_TRUE(ovtest::UntilApnsWritten(ras()));
    EXPECT_NE(profileNamed(QStringLiteral("Home")), nullptr) << "all or none";
    watch.stop();
    RecordProperty("longest_gui_block_ms", int(watch.longestMs()));
    // The limit is worked out from the 200 ms wait set above, so the two values have to change
    // together.
    EXPECT_LE(watch.longestMs(), ovtest::StallBoundMs(200)) << "the GUI thread waited on the database";

    // Once the other program lets go, the editor's next OK stores the profile, once.
    ASSERT_TRUE(holder.release());
    // The script is replaced because the old one would cancel or type an address. This one simply
    // enters the name and accepts.
    list->script = [](OvFormApnSetting &editor) {
        edit(&editor, "lineEditConfigName")->setText(QStringLiteral("Work"));
        widget<QPushButton>(&editor, "pushButtonOk")->click();
    };
    widget<QPushButton>(list, "pushButtonAdd")->click();
    ASSERT_TRUE(ovtest::UntilApnsWritten(ras()));
    EXPECT_NE(profileNamed(QStringLiteral("Work")), nullptr);
    // "Home", "Spare" and one "Work": neither of the refused attempts was stored late alongside
    // the new one.
    EXPECT_EQ(bean()->m_ApnMap.size(), 3);
    EXPECT_EQ(list->toldNotSaved, 2) << "nothing more told";
}

} // namespace

// The contact editor against the phonebook service (the PC store; the SIM book's
// limits set as the SIM reported them): field limits of both stores, the switch
// between them, saving with its warnings, and where the page goes back to.
#include "FormMain/OvFormMain.h"
#include "FormPhoneBook/OvContactEditRules.h"
#include "FormPhoneBook/OvFormCreateContact.h"
#include "FormPhoneBook/OvFormPbPhotoDefault.h"
#include "FormPhoneBook/OvFormPhonebookModule.h"
#include "FormSms/OvFormSms.h"
#include "ContactEditorFixture.h"
#include "OvGlobalEnv.h"
#include "OvStallWatch.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QLabel>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace {

using ContactEditorTest = ovtest::ContactEditorFormTest;

// The lengths compared are QString sizes, so they count UTF-16 units, while the limit counts UTF-8
// bytes. With 255 bytes, two-byte letters give 255 / 2 = 127 kept and three-byte signs give 255 /
// 3 = 85. A character that would cross the limit is dropped whole.
TEST(ContactEditRules, Utf8PrefixKeepsWholeCharacters)
{
    const struct {
        QString text;
        int bytes;
        // Counted as QString::size() counts, so a character outside the basic plane is two. The
        // text of "a" and such a character takes 1 + 4 bytes: a limit of 4 keeps only the "a", a
        // limit of 5 keeps all three units.
        int keptChars;
    } cases[] = {
        {QString(256, 'a'), 255, 255},
        {QString(200, QChar(0xe9)), 255, 127},             // two bytes each
        {QString(100, QChar(0x20ac)), 255, 85},            // three bytes each
        {QString::fromUtf8("a\xF0\x9F\x98\x80"), 4, 1},     // a pair is never split
        {QString::fromUtf8("a\xF0\x9F\x98\x80"), 5, 3},
        {QString(), 255, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OvContactEditRules::utf8Prefix(c.text, c.bytes).size(), c.keptChars) << c.text.left(4).toStdString();
    // The first argument is the configured limit and the second the one the SIM reported. A
    // setting of 0 means none is configured; otherwise the smaller of the two applies.
    EXPECT_EQ(OvContactEditRules::simLimit(0, 14), 14);
    EXPECT_EQ(OvContactEditRules::simLimit(20, 14), 14) << "a looser setting than the SIM's own has no effect";
    EXPECT_EQ(OvContactEditRules::simLimit(6, 14), 6);
    // For the PC store the second argument is the built-in limit, used when the setting is 0.
    EXPECT_EQ(OvContactEditRules::pcLimit(0, 40), 40);
    EXPECT_EQ(OvContactEditRules::pcLimit(12, 40), 12);
}

// One table runs both stores through the same steps: write the settings, open a new contact for
// that store, type too much and read back what the field kept. A case without a config key shows
// the limit that applies by itself.
TEST_F(ContactEditorTest, FieldsStayWithinTheirStoresLimits)
{
    simReady(14, 20, 0, 20, 10);
    // The coded length and not the number of letters is held against the limit. With a limit of 10
    // only 7 umlauts fit, as 7 + 3 = 10.
    const QString umlauts(10, QChar(0xc4)); // coded on the SIM as n + 3
    const struct {
        const char *what;
        bool sim;
        const char *configKey;
        const char *configValue;
        const char *edit;
        QString typed;
        // The expected text after the cut. The SIM home number keeps all 30 digits: a SIM without
        // home numbers has no length to cut to, and the field is closed to typing instead.
        QString kept;
    } cases[] = {
        {"PC name, built-in 40", false, nullptr, nullptr, "lineEditName", QString(45, 'a'), QString(40, 'a')},
        {"PC name by coded length", false, "PhoneNameLimitLengthInPC", "10", "lineEditName", umlauts, umlauts.left(7)},
        {"SIM name", true, nullptr, nullptr, "lineEditName", QString(17, 'b'), QString(14, 'b')},
        {"looser SIM setting", true, "PhoneNameLimitLengthInSimCard", "20", "lineEditName", QString(17, 'b'),
         QString(14, 'b')},
        {"tighter SIM setting", true, "PhoneNameLimitLengthInSimCard", "6", "lineEditName", QString(17, 'b'),
         QString(6, 'b')},
        {"PC number", false, nullptr, nullptr, "lineEditMobilePhone", QString(45, '1'), QString(40, '1')},
        {"SIM number", true, nullptr, nullptr, "lineEditMobilePhone", QString(24, '2'), QString(20, '2')},
        {"SIM without home numbers", true, nullptr, nullptr, "lineEditHomePhone", QString(30, '3'), QString(30, '3')},
        {"PC e-mail", false, nullptr, nullptr, "lineEditEmail", QString(290, 'e') + "@example.com",
         QString(255, 'e')},
        {"SIM e-mail", true, nullptr, nullptr, "lineEditEmail", "someone@example.com", "someone@ex"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Both settings go back to 0 before each case, otherwise the limit of 10 or 6 from an
        // earlier row would still apply to the rows after it.
        for (const char *key : {"PhoneNameLimitLengthInPC", "PhoneNameLimitLengthInSimCard"})
            setPhonebookConfig(key, QStringLiteral("0"));
        if (c.configKey)
            setPhonebookConfig(c.configKey, QLatin1String(c.configValue));
        // The page is opened anew after the settings are written, so that each case starts with
        // empty fields and the limits of its own store.
        openOnModule([&] { c.sim ? editor->initFormForCreatSimContact() : editor->initFormForCreatPcContact(-1, {}); });
        edit(c.edit)->setText(c.typed);
        // Length and content are checked apart. The text is compared with only as much of the
        // expected one as the field holds, so a wrong length fails here and wrong characters fail
        // on the next check.
        EXPECT_EQ(edit(c.edit)->text().size(), c.kept.size());
        EXPECT_EQ(edit(c.edit)->text(), c.kept.left(edit(c.edit)->text().size()));
    }

    // The page is still the one the last case opened. The notes are limited by bytes: 256 plain
    // letters lose one, and of 200 two-byte letters 127 stay, which is 254 bytes, because the
    // 128th would need byte 256.
    auto *notes = field<QTextEdit>("textEditNotes");
    notes->setPlainText(QString(256, 'n'));
    EXPECT_EQ(notes->toPlainText().size(), 255);
    notes->setPlainText(QString(200, QChar(0xe9)));
    EXPECT_EQ(notes->toPlainText(), QString(127, QChar(0xe9))) << "cut to the last whole character in 255 bytes";
}

// What the SIM cannot hold is emptied and closed on the way there. On the way back the group list
// is filled again and the earlier choice restored, which the editor has to remember itself because
// the emptied list no longer holds it.
TEST_F(ContactEditorTest, SwitchingToTheSimAndBackKeepsWhatEachStoreHolds)
{
    // A name limit of 6 is shorter than "Johannes", so the switch has something to cut.
    simReady(6, 20, 0, 0, 0);
    openNewPcContact();
    auto *groups = field<QComboBox>("comboBoxGrouops");
    ASSERT_GE(groups->count(), 5) << "the blank item and the four default groups";
    // Neither the first item nor the last, so a list that merely falls back to a default after the
    // switch would not pass.
    groups->setCurrentIndex(2);
    edit("lineEditName")->setText("Johannes");
    edit("lineEditHomePhone")->setText("0301234");
    edit("lineEditEmail")->setText("jo@example.com");
    edit("lineEditSound")->setText("/tmp/ring.wav");

    // click() goes through the button's clicked signal as a user's click does; setChecked() would
    // emit only toggled.
    field<QRadioButton>("radioButtonSIMCard")->click();
    EXPECT_EQ(edit("lineEditName")->text(), "Johann") << "cut to the SIM's six";
    for (const char *name : {"lineEditHomePhone", "lineEditEmail", "lineEditSound"})
        EXPECT_TRUE(edit(name)->text().isEmpty()) << name;
    EXPECT_TRUE(edit("lineEditHomePhone")->isReadOnly()) << "this SIM has no home numbers";
    EXPECT_TRUE(edit("lineEditEmail")->isReadOnly());
    EXPECT_FALSE(edit("lineEditMobilePhone")->isReadOnly());
    EXPECT_EQ(groups->count(), 0);
    // isHidden() reads the button's own flag, so the check does not depend on whether the window
    // around it is shown.
    EXPECT_TRUE(field<QPushButton>("pushButtonPhoto")->isHidden());

    field<QRadioButton>("radioButtonPC")->click();
    EXPECT_EQ(groups->currentIndex(), 2) << "the group chosen before the switch";
    EXPECT_FALSE(field<QPushButton>("pushButtonPhoto")->isHidden());
    // The PC store has a portrait again after the switch back, and with none chosen it is the
    // default picture.
    EXPECT_TRUE(editor->recordPhotoPath().endsWith("photo_0.png")) << editor->recordPhotoPath().toStdString();
    EXPECT_EQ(editor->getContactStatus(), OvFormCreateContact::StatusCreate);
}

// The contact is followed through its whole life on the page: created, read back from the store,
// opened again for editing and moved to another group.
TEST_F(ContactEditorTest, OkStoresANewPcContactWithTheDefaultPortraitAndGoesBack)
{
    openNewPcContact();
    field<QComboBox>("comboBoxGrouops")->setCurrentIndex(1);
    edit("lineEditName")->setText("Dora");
    edit("lineEditMobilePhone")->setText("+4917100004");
    field<QPushButton>("pushButtonOK")->click();
    // The store works on its own thread, so click() may return before anything is written. The
    // contacts may be read only after the wait.
    ASSERT_TRUE(savesEnded());

    const auto stored = pcContacts();
    // Stops the test here, since first() must not be called on an empty list.
    ASSERT_EQ(stored.size(), 1);
    const OvContactRecord dora = stored.first();
    EXPECT_EQ(dora.getContactName(), "Dora");
    EXPECT_EQ(dora.getGroupId(), field<QComboBox>("comboBoxGrouops")->itemData(1).toInt());
    EXPECT_TRUE(QFile::exists(dora.getHeadPortraitPath())) << "the default portrait, copied for the contact";
    EXPECT_EQ(module->currentFormId(), OvForms::PhoneBook) << "return mode 1 at the start: the classic page";

    // Edited into another group: stored once, in the new group, portrait kept.
    ASSERT_TRUE(book()->getPbRecordItem(dora.getID()));
    openOnModule([this] { editor->initFormForEditContact(); });
    EXPECT_EQ(editor->getContactStatus(), OvFormCreateContact::StatusEditPc);
    EXPECT_EQ(edit("lineEditName")->text(), "Dora");
    field<QComboBox>("comboBoxGrouops")->setCurrentIndex(3);
    // Read before the save, while the page still shows the group list the choice was made from.
    const int newGroup = field<QComboBox>("comboBoxGrouops")->itemData(3).toInt();
    field<QPushButton>("pushButtonOK")->click();
    ASSERT_TRUE(savesEnded());
    const auto after = pcContacts();
    // One record and not two: the edit changed the stored contact instead of adding a copy in the
    // new group.
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after.first().getGroupId(), newGroup);
    EXPECT_TRUE(QFile::exists(after.first().getHeadPortraitPath()));
}

// The required cases leave the name empty although a number is given. The e-mail case fills in the
// name, so that the check for required fields passes and the address is what gets refused.
TEST_F(ContactEditorTest, AnyAnswerToAWarningStoresNothing)
{
    const struct {
        const char *what;
        const char *name;
        const char *email;
        // Handed to answerNextBox(): 1 presses OK and 2 stands for Esc.
        int answer;
        const char *warning;
    } cases[] = {
        {"required, OK", "", "", 1, "Warning_PhonebookCheckRequire_str"},
        {"required, Esc", "", "", 2, "Warning_PhonebookCheckRequire_str"},
        {"e-mail, Esc", "Eve", "not an address", 2, "Warning_PhonebookCheckEmail_str"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The texts add up over the cases, and the check below expects exactly one.
        m_BoxTexts.clear();
        openNewPcContact();
        edit("lineEditName")->setText(QLatin1String(c.name));
        edit("lineEditMobilePhone")->setText("+4917100005");
        edit("lineEditEmail")->setText(QLatin1String(c.email));
        // Set up before the click, because the warning can open while click() is still running and
        // would then wait for an answer.
        answerNextBox(c.answer);
        field<QPushButton>("pushButtonOK")->click();
        ASSERT_TRUE(savesEnded());
        EXPECT_EQ(m_BoxTexts, QStringList{word(c.warning)});
        EXPECT_TRUE(pcNames().isEmpty());
        EXPECT_EQ(module->currentFormId(), OvForms::CreateContact) << "the page stays with the input";
        EXPECT_EQ(edit("lineEditMobilePhone")->text(), "+4917100005");
    }
}

// The editor holds a contact that no longer exists when OK is pressed. The refusal shows the
// general failure text, and the changed name stays in the field.
TEST_F(ContactEditorTest, ARefusedSaveKeepsThePageAndSaysSo)
{
    addPcContacts({{"Finn", "+4917100006"}});
    const int id = pcContacts().value(0).getID();
    ASSERT_TRUE(book()->getPbRecordItem(id));
    openOnModule([this] { editor->initFormForEditContact(); });
    // The contact went away meanwhile (another page deleted it): the service refuses.
    book()->deletePbRecord({id});
    edit("lineEditName")->setText("Finn Two");
    answerNextBox(1);
    field<QPushButton>("pushButtonOK")->click();
    ASSERT_TRUE(savesEnded());
    EXPECT_EQ(m_BoxTexts, QStringList{word("Warning_PhonebookFailed_str")});
    EXPECT_EQ(module->currentFormId(), OvForms::CreateContact);
    EXPECT_EQ(edit("lineEditName")->text(), "Finn Two");
}

// Regression: with another program holding the contacts file, a save held the window
// for 5 s and then said only that the operation failed. It fails after a short wait
// and names the reason; the page keeps the input.
TEST_F(ContactEditorTest, ASaveRefusedForAHeldDatabaseSaysWhy)
{
    addPcContacts({{"Gus", "+4917100007"}});
    const QString other = QStringLiteral("another-program");
    {
        // A connection name of its own keeps this one apart from the service's connection to the
        // same file.
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        holder.setDatabaseName(OvGlobalEnv::GetDBAbsolutePath());
        ASSERT_TRUE(holder.open());
        // An exclusive SQLite transaction keeps other connections from writing until it ends, so
        // the save cannot get its lock.
        ASSERT_TRUE(QSqlQuery(holder).exec(QStringLiteral("begin exclusive")));
        m_BoxTexts.clear();
        openNewPcContact();
        edit("lineEditName")->setText("Hal");
        edit("lineEditMobilePhone")->setText("+4917100008");
        // The store thread waits for the lock longer than the box poller lasts.
        answerEveryBoxWithOk();
        QElapsedTimer clock;
        clock.start();
        // Started before the click, so that a wait inside the click handler is measured as well.
        ovtest::StallWatch watch;
        field<QPushButton>("pushButtonOK")->click();
        EXPECT_LE(clock.elapsed(), 1000);
        // Regression: the save waited for the lock on the GUI thread. The page waits in
        // its saving state while the window goes on answering.
        EXPECT_FALSE(field<QPushButton>("pushButtonOK")->isEnabled());
        EXPECT_EQ(editor->cursor().shape(), Qt::BusyCursor);
        ASSERT_TRUE(savesEnded());
        watch.stop();
        EXPECT_LE(watch.longestMs(), ovtest::StallBoundMs(200));
        EXPECT_TRUE(field<QPushButton>("pushButtonOK")->isEnabled());
        EXPECT_EQ(m_BoxTexts, QStringList{word("Warning_PhonebookBusy_str")});
        EXPECT_EQ(module->currentFormId(), OvForms::CreateContact);
        EXPECT_EQ(edit("lineEditName")->text(), "Hal");
        // Gives the lock back before the connection closes.
        ASSERT_TRUE(QSqlQuery(holder).exec(QStringLiteral("rollback")));
        holder.close();
    }
    // Stands outside the block because Qt wants every QSqlDatabase and QSqlQuery of a connection
    // gone before its name is removed.
    QSqlDatabase::removeDatabase(other);
}

TEST_F(ContactEditorTest, ReturnsByItsModeOrToTheSmsBox)
{
    // The main window is needed because a Cancel can leave the phonebook altogether and show the
    // SMS page.
    auto *main = built<OvFormMain>(OvForms::Main);
    ASSERT_TRUE(main);
    const struct {
        const char *what;
        int mode;
        // 24 is the value used where no SMS box is involved, and the one a Cancel leaves behind.
        int smsBox;
        bool ok;
        // After a Cancel back to the SMS box the module stands on its classic page, although the
        // case sets list mode.
        int modulePage;
        bool smsPage;
    } cases[] = {
        {"OK, list mode", 0, 24, true, OvForms::PhoneBookListMode, false},
        {"OK, classic", 1, 24, true, OvForms::PhoneBook, false},
        {"Cancel, list mode", 0, 24, false, OvForms::PhoneBookListMode, false},
        {"Cancel, classic", 1, 24, false, OvForms::PhoneBook, false},
        {"OK after a number from an SMS box", 0, 1, true, OvForms::PhoneBookListMode, false},
        {"Cancel from an SMS box", 0, 1, false, OvForms::PhoneBook, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The last case ends on the SMS page, so each one first brings the phonebook to the front.
        main->findChild<QPushButton *>("pushButtonPhonebook")->click();
        // Mode and SMS box are set before the page opens, as a calling page would do.
        editor->setNewContactPrivousMode(c.mode);
        editor->setNewContactPrivousState(SMS_BOX_TYPE(c.smsBox));
        openOnModule([this] { editor->initFormForCreatPcContact(-1, QStringLiteral("+4917100007")); });
        edit("lineEditName")->setText("Gus");
        field<QPushButton>(c.ok ? "pushButtonOK" : "pushButtonCancel")->click();
        ASSERT_TRUE(savesEnded());
        EXPECT_EQ(module->currentFormId(), c.modulePage);
        EXPECT_EQ(main->getCurFormId(), c.smsPage ? OvForms::Sms : OvForms::PhonebookModule);
        // With box 1, OK still reports box 1 afterwards, while Cancel uses it up and goes back to
        // 24.
        EXPECT_EQ(editor->previousSmsBox(), c.ok ? SMS_BOX_TYPE(c.smsBox) : SMS_BOX_TYPE(24))
            << "OK leaves the SMS box for a later Cancel";
    }
}

// OK on a page opened for viewing only leaves it. The fields are closed, the mark of a required
// name is hidden, and the store still holds the one contact.
TEST_F(ContactEditorTest, ViewShowsWithoutStoring)
{
    addPcContacts({{"Hanna", "+4917100008"}});
    const int id = pcContacts().value(0).getID();
    ASSERT_TRUE(book()->getPbRecordItem(id));
    openOnModule([this] { editor->initFormForViewContact(); });
    EXPECT_EQ(editor->getContactStatus(), OvFormCreateContact::StatusViewPc);
    EXPECT_TRUE(edit("lineEditName")->isReadOnly());
    EXPECT_TRUE(field<QLabel>("labelNameStar")->isHidden());
    EXPECT_FALSE(field<QPushButton>("pushButtonSoundScan")->isEnabled());
    field<QPushButton>("pushButtonOK")->click();
    ASSERT_TRUE(savesEnded());
    EXPECT_EQ(pcNames(), QStringList{"Hanna"});
    EXPECT_EQ(module->currentFormId(), OvForms::PhoneBook);
}

TEST_F(ContactEditorTest, Screenshot)
{
    simReady(14, 20, 0, 0, 0);
    openNewPcContact();
    edit("lineEditName")->setText("Ida Example");
    edit("lineEditMobilePhone")->setText("+4917100009");
    edit("lineEditEmail")->setText("ida@example.com");
    // Lets pending layout and paint events run before the page is grabbed.
    QTest::qWait(50);
    // save() does not create folders, so the path is made first; mkpath() also succeeds when it
    // exists already.
    QDir().mkpath(QStringLiteral(PEM_ARTIFACT_DIR));
    ASSERT_TRUE(module->grab().save(QStringLiteral(PEM_ARTIFACT_DIR "/phonebook-editor.png")));
}

} // namespace

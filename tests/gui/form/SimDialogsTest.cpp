// The SIM code dialogs: what can be typed, when OK is possible, what the caller reads
// after OK or Cancel, and the modem's removal while a dialog is open.
#include "FormTestFixture.h"

#include "FormConnect/OvFormChangePin.h"
#include "FormConnect/OvFormInputLockNetCode.h"
#include "FormConnect/OvFormInputPin.h"
#include "FormConnect/OvFormInputPuk.h"
#include "FormConnect/OvSimCodeRules.h"
#include "OvServiceMainBeanForUiRead.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace ovtest;

namespace {

// Runs the dialog modally and acts once it shows; returns the result of the run.
int runWith(QDialog &dialog, const std::function<void()> &act)
{
    // The zero timer is queued before exec() and can fire only once exec() runs its event loop, so
    // act finds the dialog already open. exec() returns only when the dialog is closed, so act has
    // to end it through OK, Cancel, a key or a status change; otherwise the test hangs here.
    QTimer::singleShot(0, act);
    return dialog.exec();
}

// Plays the part of the modem going away: the status is written first and the signal sent second,
// so a slot that reads the bean during the signal already finds DeviceRemoved. The status stays
// set afterwards until ClearStatus() is called.
void reportModemRemoved()
{
    OvServiceMainBeanForUiRead *bean = OvFormBase::getMainReadBean();
    bean->m_DeviceStatus = OvServiceMainBeanForUiRead::DeviceRemoved;
    bean->EmitSignalStatusChanged();
}

// The bean is reached through a static getter and outlives a single test, so a removal reported in
// one test would still be there for the next.
class SimDialogsTest : public FormTest {
protected:
    void TearDown() override
    {
        // Clear the shared status before the base class takes down its own set-up.
        OvFormBase::getMainReadBean()->ClearStatus();
        FormTest::TearDown();
    }
};

// Checks the entry rules as plain functions, without a form. The dialog tests below rely on the
// same limits to predict when OK is enabled.
TEST(SimCodeRules, LengthsAndRepetition)
{
    struct Case {
        QString puk, pin, repeat;
        bool valid;
    };
    // Each rejected row breaks one rule while the rest of the entry is good: a PUK of 7 digits, a
    // repeat that differs from the PIN (12345 against 1234), and a PIN of 3 digits. The accepted
    // rows cover both ends of the PIN range, 4 and 8 digits.
    const Case pukCases[] = {
        {QStringLiteral("12345678"), QStringLiteral("1234"), QStringLiteral("1234"), true},
        {QStringLiteral("1234567"), QStringLiteral("1234"), QStringLiteral("1234"), false},
        {QStringLiteral("12345678"), QStringLiteral("12345"), QStringLiteral("1234"), false},
        {QStringLiteral("12345678"), QStringLiteral("123"), QStringLiteral("123"), false},
        {QStringLiteral("12345678"), QStringLiteral("12345678"), QStringLiteral("12345678"), true},
    };
    for (const Case &c : pukCases)
        EXPECT_EQ(OvSimCodeRules::isPukEntryValid(c.puk, c.pin, c.repeat), c.valid) << c.puk.toStdString() << " " << c.pin.toStdString();
    // A new PIN equal to the old one is accepted. The two refusals that follow come from an old
    // PIN of 3 digits and from a repeat with one digit too many.
    EXPECT_TRUE(OvSimCodeRules::isChangePinEntryValid(QStringLiteral("1234"), QStringLiteral("1234"), QStringLiteral("1234")));
    EXPECT_FALSE(OvSimCodeRules::isChangePinEntryValid(QStringLiteral("123"), QStringLiteral("5678"), QStringLiteral("5678")));
    EXPECT_FALSE(OvSimCodeRules::isChangePinEntryValid(QStringLiteral("1234"), QStringLiteral("5678"), QStringLiteral("56789")));
}

TEST_F(SimDialogsTest, PinFieldTakesUpToEightDigitsOnly)
{
    auto *pin = built<OvFormInputPin>(OvForms::InputPin);
    ASSERT_NE(pin, nullptr);
    auto *field = pin->child<QLineEdit>("lineEditPin");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    pin->show();
    // Eleven keys are sent. Dropping '+' and 'a' leaves 123456789, and the limit of eight then
    // cuts the 9.
    QTest::keyClicks(field, QStringLiteral("12+a3456789"));
    // '+' and letters are no PIN digits; the ninth digit does not fit.
    EXPECT_EQ(field->text(), QStringLiteral("12345678"));
    // Cut is refused so the hidden PIN never reaches the clipboard.
    field->selectAll();
    // The text is selected beforehand because a cut without a selection would change nothing and
    // prove nothing.
    QTest::keySequence(field, QKeySequence::Cut);
    EXPECT_EQ(field->text(), QStringLiteral("12345678"));
    pin->slotInputPinCancel();
}

TEST_F(SimDialogsTest, PinOkKeepsTheTextCancelEmptiesItAndKeypadEnterDoesNothing)
{
    auto *pin = built<OvFormInputPin>(OvForms::InputPin);
    auto *field = pin->child<QLineEdit>("lineEditPin");
    // Qt::Key_Enter is the keypad key and Qt::Key_Return the main one. The first must leave the
    // dialog open, the second accepts it, so the two can't be swapped here.
    EXPECT_EQ(runWith(*pin, [&] {
                  QTest::keyClicks(field, QStringLiteral("4321"));
                  QTest::keyClick(pin, Qt::Key_Enter);
                  EXPECT_TRUE(pin->isVisible());
                  QTest::keyClick(field, Qt::Key_Return);
              }),
              QDialog::Accepted);
    EXPECT_EQ(pin->getInputPinCode(), QStringLiteral("4321"));
    EXPECT_EQ(field->text(), QStringLiteral("4321"));
    // OK leaves 4321 in the field, so it has to be cleared by hand; otherwise the next run would
    // accept 4321 instead of an empty PIN.
    pin->clearPinLine();
    EXPECT_TRUE(field->text().isEmpty());

    // OK on an empty field yields an empty PIN (the caller's length rule decides).
    EXPECT_EQ(runWith(*pin, [&] { pin->child<QPushButton>("pushButtonOk")->click(); }), QDialog::Accepted);
    EXPECT_TRUE(pin->getInputPinCode().isEmpty());

    // Cancel must drop what was typed from the getter as well as from the field, so a caller that
    // ignores the result still reads no PIN.
    EXPECT_EQ(runWith(*pin, [&] {
                  QTest::keyClicks(field, QStringLiteral("9999"));
                  QTest::keyClick(pin, Qt::Key_Escape);
              }),
              QDialog::Rejected);
    EXPECT_TRUE(pin->getInputPinCode().isEmpty());
    EXPECT_TRUE(field->text().isEmpty());
}

TEST_F(SimDialogsTest, PinTriesLeftTexts)
{
    auto *pin = built<OvFormInputPin>(OvForms::InputPin);
    auto *label = pin->child<QLabel>("labelLeftTime");
    pin->setPinTimesLeft(3);
    EXPECT_EQ(label->text(), QStringLiteral("Tries left: 3"));
    // With one try left the setter still writes the plain count. The last-try warning appears only
    // after translateFormCtrl() has rebuilt the text from the stored count.
    pin->setPinTimesLeft(1);
    EXPECT_EQ(label->text(), QStringLiteral("Tries left: 1"));
    pin->translateFormCtrl();
    EXPECT_EQ(label->text(), QStringLiteral("Last try: another wrong PIN blocks the SIM card."));
    EXPECT_FALSE(pin->child<QLabel>("labelInputPinWinTitle")->text().isEmpty());
}

TEST_F(SimDialogsTest, RemovingTheModemCancelsTheOpenDialog)
{
    auto *pin = built<OvFormInputPin>(OvForms::InputPin);
    // Hidden: a status change does nothing.
    reportModemRemoved();
    EXPECT_EQ(runWith(*pin, [&] {
                  QTest::keyClicks(pin->child<QLineEdit>("lineEditPin"), QStringLiteral("1234"));
                  reportModemRemoved();
              }),
              QDialog::Rejected);
    // The typed 1234 is dropped just as with a cancel by the user.
    EXPECT_TRUE(pin->getInputPinCode().isEmpty());

    // Reset between the dialogs so that each one opens with a cleared status and meets the removal
    // only while it is open.
    OvFormBase::getMainReadBean()->ClearStatus();
    auto *puk = built<OvFormInputPuk>(OvForms::InputPuk);
    EXPECT_EQ(runWith(*puk, [] { reportModemRemoved(); }), QDialog::Rejected);
    OvFormBase::getMainReadBean()->ClearStatus();
    auto *change = built<OvFormChangePin>(OvForms::ChangePin);
    EXPECT_EQ(runWith(*change, [] { reportModemRemoved(); }), QDialog::Rejected);

    // The unlock-code dialog watches nothing and stays.
    auto *lockNet = built<OvFormInputLockNetCode>(OvForms::InputLockNetCode);
    // Opened with show() rather than runWith(): this dialog is expected to survive the removal, so
    // a modal run would not return.
    lockNet->show();
    reportModemRemoved();
    EXPECT_TRUE(lockNet->isVisible());
    lockNet->slotInputCancel();
}

TEST_F(SimDialogsTest, PukOkOnlyForAValidEntry)
{
    auto *puk = built<OvFormInputPuk>(OvForms::InputPuk);
    auto *pukField = puk->child<QLineEdit>("lineEditPuk");
    auto *pinField = puk->child<QLineEdit>("lineEditPin");
    auto *repeatField = puk->child<QLineEdit>("lineEditRepeatPin");
    auto *ok = puk->child<QPushButton>("pushButtonOK");
    ASSERT_TRUE(pukField && pinField && repeatField && ok);
    EXPECT_FALSE(ok->isEnabled());

    const int result = runWith(*puk, [&] {
        // The PIN and its repeat already match, so the PUK of 7 digits is the only thing keeping
        // OK disabled.
        QTest::keyClicks(pukField, QStringLiteral("1234567"));
        QTest::keyClicks(pinField, QStringLiteral("1111"));
        QTest::keyClicks(repeatField, QStringLiteral("1111"));
        EXPECT_FALSE(ok->isEnabled());
        // The 8 completes the PUK and enables OK; the 9 is a ninth digit and is dropped.
        QTest::keyClicks(pukField, QStringLiteral("89"));
        EXPECT_EQ(pukField->text(), QStringLiteral("12345678"));
        EXPECT_TRUE(ok->isEnabled());
        // The repeat is now 111 against 1111. Return must obey the same rule as the disabled
        // button and leave the dialog open.
        QTest::keyClick(repeatField, Qt::Key_Backspace);
        EXPECT_FALSE(ok->isEnabled());
        QTest::keyClick(puk, Qt::Key_Return);
        EXPECT_TRUE(puk->isVisible());
        QTest::keyClicks(repeatField, QStringLiteral("1"));
        QString pin, code;
        // The entry can be read while the dialog is still open. The PIN comes out in the first
        // argument and the PUK in the second, the reverse of the order on the form.
        EXPECT_TRUE(puk->getInputPinPukCode(pin, code));
        EXPECT_EQ(pin, QStringLiteral("1111"));
        ok->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // Unlike the PIN dialog, accepting empties the fields, so the caller gets the codes from the
    // getters alone. The emptied fields also disable OK for the next run.
    EXPECT_EQ(puk->getInputPukCode(), QStringLiteral("12345678"));
    EXPECT_EQ(puk->getInputPinCode(), QStringLiteral("1111"));
    EXPECT_TRUE(pukField->text().isEmpty());
    EXPECT_FALSE(ok->isEnabled());

    // A cancel empties the fields but keeps the last accepted entry.
    EXPECT_EQ(runWith(*puk, [&] {
                  QTest::keyClicks(pukField, QStringLiteral("87654321"));
                  puk->child<QPushButton>("pushButtonCancel")->click();
              }),
              QDialog::Rejected);
    EXPECT_TRUE(pukField->text().isEmpty());
    // The getter returns 12345678 and not the cancelled 87654321, so a caller must look at the
    // dialog's result before using the code.
    EXPECT_EQ(puk->getInputPukCode(), QStringLiteral("12345678"));

    puk->setPukTimesLeft(10, puk->GetWording(QStringLiteral("InputPukForm_labelLeftTimes_Str")));
    EXPECT_EQ(puk->child<QLabel>("labelLeftTimes")->text(), QStringLiteral("PUK tries left: 10"));
}

TEST_F(SimDialogsTest, UnlockCodeMustHaveTheConfiguredLength)
{
    auto *lockNet = built<OvFormInputLockNetCode>(OvForms::InputLockNetCode);
    auto *field = lockNet->child<QLineEdit>("lineEditUnlockCode");
    auto *ok = lockNet->child<QPushButton>("pushButtonOK");
    ASSERT_TRUE(field && ok);
    lockNet->setIMEI(QStringLiteral("356938035643809"));
    EXPECT_EQ(lockNet->child<QLabel>("labelIMEICode")->text(), QStringLiteral("356938035643809"));
    lockNet->setUnlockLeftTimes(5);
    EXPECT_EQ(lockNet->child<QLabel>("labelLeftTimes")->text(), QStringLiteral("Tries left: 5"));

    QString warning;
    const int result = runWith(*lockNet, [&] {
        QTest::keyClicks(field, QStringLiteral("ABCD-efgh_1234567"));
        // '-' is no word character; the 17th character does not fit.
        EXPECT_EQ(field->text(), QStringLiteral("ABCDefgh_1234567"));
        field->backspace();
        // OK is enabled with 15 characters: here the length is checked on the click, not while
        // typing.
        EXPECT_TRUE(ok->isEnabled());
        // Too short: the warning names the length and the dialog stays.
        QTimer::singleShot(0, [&] {
            // This runs while the click below is still waiting on the message box, which is why
            // the timer is started before the click. Accepting the box lets the click return. If
            // no box is found, warning stays empty and the comparison after the run fails.
            auto *box = qobject_cast<OvFormMessageBox *>(registry().GetCachedForm(OvForms::MessageBox));
            warning = box ? box->messageText() : QString();
            if (box)
                box->slotAccept();
        });
        ok->click();
        EXPECT_TRUE(lockNet->isVisible());
        EXPECT_EQ(field->text().size(), 15);
        // The seventh digit brings the code back to 16 characters, so Return now passes the length
        // check.
        QTest::keyClicks(field, QStringLiteral("7"));
        QTest::keyClick(lockNet, Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(warning, QStringLiteral("The unlock code has exactly 16 characters."));
    EXPECT_EQ(lockNet->getUnlockCode(), QStringLiteral("ABCDefgh_1234567"));
    EXPECT_TRUE(field->text().isEmpty());

    EXPECT_EQ(runWith(*lockNet, [&] { QTest::keyClick(lockNet, Qt::Key_Escape); }), QDialog::Rejected);
    // Here a cancel also wipes the code accepted earlier, whereas the PUK dialog keeps it.
    EXPECT_TRUE(lockNet->getUnlockCode().isEmpty());

    // No tries left: the field is disabled for good.
    lockNet->setUnlockLeftTimes(0);
    EXPECT_FALSE(field->isEnabled());
    lockNet->setUnlockLeftTimes(2);
    EXPECT_FALSE(field->isEnabled());
}

TEST_F(SimDialogsTest, ChangePinReactsToUserEditsOnly)
{
    auto *change = built<OvFormChangePin>(OvForms::ChangePin);
    auto *oldField = change->child<QLineEdit>("lineEditOldPin");
    auto *newField = change->child<QLineEdit>("lineEditNewPin");
    auto *repeatField = change->child<QLineEdit>("lineEditRepeatPin");
    auto *ok = change->child<QPushButton>("pushButtonOK");
    ASSERT_TRUE(oldField && newField && repeatField && ok);

    const int result = runWith(*change, [&] {
        QTest::keyClicks(oldField, QStringLiteral("123"));
        QTest::keyClicks(newField, QStringLiteral("5678"));
        QTest::keyClicks(repeatField, QStringLiteral("5678"));
        // The new PIN and its repeat agree; the old PIN of 3 digits alone blocks OK.
        EXPECT_FALSE(ok->isEnabled());
        QTest::keyClick(change, Qt::Key_Return);
        EXPECT_TRUE(change->isVisible());
        // Text set by code is not re-checked.
        oldField->setText(QStringLiteral("1234"));
        // The three fields now hold a valid entry, yet OK keeps the state from the last user edit.
        EXPECT_FALSE(ok->isEnabled());
        // Typing 9 and deleting it leaves the repeat at 5678, but both keys count as user edits.
        // The check then looks at all three fields, finds the old PIN 1234 and enables OK.
        QTest::keyClicks(repeatField, QStringLiteral("9"));
        QTest::keyClick(repeatField, Qt::Key_Backspace);
        EXPECT_TRUE(ok->isEnabled());
        QTest::keyClick(change, Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(change->getPinCode(), QStringLiteral("1234"));
    EXPECT_EQ(change->getNewPinCode(), QStringLiteral("5678"));
    EXPECT_EQ(change->getRepeatNewPinCode(), QStringLiteral("5678"));
    EXPECT_TRUE(oldField->text().isEmpty());
    EXPECT_FALSE(ok->isEnabled());

    change->setPinTimesLeft(2);
    EXPECT_EQ(change->child<QLabel>("labelLeftTime")->text(), QStringLiteral("Tries left: 2"));
    // Without a modem the SIM service answers "not available".
    EXPECT_FALSE(change->getPinTimesLeft());
}

} // namespace

// The main window's SIM start-up walk as the SIM read-bean reports it: the PIN, PUK
// and network-unlock dialogs with their notes, the invalid-SIM and no-SIM messages,
// the modem taken away while a dialog is open, and a second SIM report while a dialog
// is open, which must never stack a second dialog. What reaches the SIM service is
// read from its log: without a modem every code it is handed ends in one "no device"
// line naming the operation (the codes themselves are never logged).
#include "FormMain/OvFormMain.h"
#include "FormTestFixture.h"

#include "FormConnect/OvFormInputLockNetCode.h"
#include "FormConnect/OvFormInputPin.h"
#include "FormConnect/OvFormInputPuk.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceNetCardBeanForUiRead.h"
#include "OvServiceSimCardBeanForUiRead.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace ovtest;

namespace {

template <class Form>
Form *shown()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<Form *>(widget); form && form->isVisible())
            return form;
    return nullptr;
}

int shownSimDialogs()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && (qobject_cast<OvFormInputPin *>(widget) || qobject_cast<OvFormInputPuk *>(widget) ||
                                    qobject_cast<OvFormInputLockNetCode *>(widget)))
            ++count;
    return count;
}

void type(QWidget *form, const char *field, const QString &text)
{
    auto *edit = form->findChild<QLineEdit *>(QString::fromLatin1(field));
    ASSERT_NE(edit, nullptr) << field;
    edit->clear();
    QTest::keyClicks(edit, text);
}

void click(QWidget *form, const char *button)
{
    auto *push = form->findChild<QPushButton *>(QString::fromLatin1(button));
    ASSERT_NE(push, nullptr) << button;
    push->click();
}

// Plays the user while the walk runs its nested event loops: every few milliseconds
// the first script step whose window shows acts on it and is used up. Whatever showed
// is written down in order ("pin", "puk", "locknet", "warning:<text>").
class User : public QObject {
public:
    using Step = std::function<bool()>;  // true when it acted

    explicit User(std::vector<Step> steps) : m_Steps(std::move(steps))
    {
        connect(&m_Timer, &QTimer::timeout, this, [this] { tick(); });
        m_Timer.start(5);
    }

    QStringList seen;
    int maxSimDialogs = 0;
    bool done() const { return m_Next >= m_Steps.size(); }

private:
    void tick()
    {
        maxSimDialogs = std::max(maxSimDialogs, shownSimDialogs());
        if (!done() && m_Steps[m_Next]())
            ++m_Next;
    }

    std::vector<Step> m_Steps;
    size_t m_Next = 0;
    QTimer m_Timer;
};

// Script steps.
User::Step answerWarning(QStringList *seen)
{
    return [seen] {
        OvFormMessageBox *box = shown<OvFormMessageBox>();
        if (!box || !box->findChild<QPushButton *>(QStringLiteral("pushButtonOK"))->isVisible())
            return false;
        seen->append(QStringLiteral("warning:") + labelText(box, "labelMessage"));
        click(box, "pushButtonOK");
        return true;
    };
}

User::Step enterPin(QStringList *seen, const QString &pin)
{
    return [seen, pin] {
        auto *dialog = shown<OvFormInputPin>();
        if (!dialog)
            return false;
        seen->append(QStringLiteral("pin:") + labelText(dialog, "labelLeftTime"));
        type(dialog, "lineEditPin", pin);
        click(dialog, "pushButtonOk");
        return true;
    };
}

User::Step enterPuk(QStringList *seen, const QString &puk, const QString &pin)
{
    return [seen, puk, pin] {
        auto *dialog = shown<OvFormInputPuk>();
        if (!dialog)
            return false;
        seen->append(QStringLiteral("puk:") + labelText(dialog, "labelLeftTimes"));
        type(dialog, "lineEditPuk", puk);
        type(dialog, "lineEditPin", pin);
        type(dialog, "lineEditRepeatPin", pin);
        click(dialog, "pushButtonOK");
        return true;
    };
}

User::Step enterUnlockCode(QStringList *seen, const QString &code)
{
    return [seen, code] {
        auto *dialog = shown<OvFormInputLockNetCode>();
        if (!dialog)
            return false;
        seen->append(QStringLiteral("locknet:") + labelText(dialog, "labelIMEICode"));
        type(dialog, "lineEditUnlockCode", code);
        click(dialog, "pushButtonOK");
        return true;
    };
}

// Does something once the dialog of the type shows.
template <class Dialog>
User::Step whileShown(QStringList *seen, const char *name, std::function<void()> act)
{
    return [seen, name, act] {
        if (!shown<Dialog>())
            return false;
        seen->append(QString::fromLatin1(name));
        act();
        return true;
    };
}

void reportSim(int step, int pinLeft = 3, int pukLeft = 10, int lockNetLeft = 5)
{
    OvServiceSimCardBeanForUiRead *sim = OvFormBase::getSimCardReadBean();
    sim->m_SimStartState = step;
    sim->m_PinLeftTimes = pinLeft;
    sim->m_PukLeftTimes = pukLeft;
    sim->m_LockNetLeftTimes = lockNetLeft;
    sim->EmitSignalStatusChanged();
}

void reportDevice(int status, int simStatus = OvServiceMainBeanForUiRead::SimOk)
{
    OvServiceMainBeanForUiRead *main = OvFormBase::getMainReadBean();
    main->m_DeviceStatus = status;
    main->m_SimStatus = simStatus;
    main->EmitSignalStatusChanged();
}

// The modem goes: the main service and then the SIM service clear their beans.
void removeModemAndSim()
{
    reportDevice(OvServiceMainBeanForUiRead::DeviceRemoved);
    OvFormBase::getSimCardReadBean()->ClearStatus();
    reportSim(0, 0, 0, 0);
}

class UnlockWalkTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        reportDevice(OvServiceMainBeanForUiRead::DeviceStarted);
        main = built<OvFormMain>(OvForms::Main);
        ASSERT_NE(main, nullptr);
        main->show();
        // The queued first look at the SIM at the build finds nothing to do.
        QTest::qWait(1);
    }
    void TearDown() override
    {
        OvFormBase::getSimCardReadBean()->ClearStatus();
        OvFormBase::getSimCardReadBean()->m_SimStartStep = 0;
        OvFormBase::getMainReadBean()->ClearStatus();
        OvFormBase::getNetCardReadBean()->ClearStatus();
        FormTest::TearDown();
    }

    // Runs one SIM report through the walk with the user's script; the walk returns
    // when its dialogs are done.
    void walk(User &user, int step, int pinLeft = 3, int pukLeft = 10, int lockNetLeft = 5)
    {
        reportSim(step, pinLeft, pukLeft, lockNetLeft);
        EXPECT_TRUE(waitUntil([&] { return user.done(); }, 3000)) << user.seen.join(QLatin1Char('|')).toStdString();
        QTest::qWait(20);
    }

    // How often the SIM service was handed a code of the operation.
    int sent(const char *operation) const
    {
        return logLines(QStringLiteral("Service.log"))
            .filter(QStringLiteral("OvServiceSimCard::%1   no device").arg(QLatin1String(operation)))
            .size();
    }

    OvFormMain *main = nullptr;
};

TEST_F(UnlockWalkTest, PinOfWrongLengthIsAskedAgainAndOnlyAValidPinIsSent)
{
    QStringList seen;
    User user({enterPin(&seen, QStringLiteral("123")), answerWarning(&seen), enterPin(&seen, QStringLiteral("1234"))});
    walk(user, OvFormMain::SimStepPin, 3);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("pin:Tries left: 3"), QStringLiteral("warning:") +
                                     main->GetWording(QStringLiteral("Warning_PINLessEnter_str")),
                                 QStringLiteral("pin:Tries left: 3")}));
    EXPECT_EQ(sent("UnlockPin"), 1);
    EXPECT_EQ(user.maxSimDialogs, 1);
    // The PIN does not stay in the dialog once handed on.
    auto *pin = qobject_cast<OvFormInputPin *>(registry().GetCachedForm(OvForms::InputPin));
    ASSERT_NE(pin, nullptr);
    EXPECT_TRUE(pin->getInputPinCode().isEmpty());
    EXPECT_EQ(main->simStatusTipIdShown(), QStringLiteral("Status_Sim_Not_Insert"));
}

TEST_F(UnlockWalkTest, RejectedPinWarnsBeforeTheDialogAndCancelSendsAnEmptyPin)
{
    OvFormBase::getSimCardReadBean()->m_IsPinWrong = true;
    QStringList seen;
    User user({answerWarning(&seen), answerWarning(&seen),
               whileShown<OvFormInputPin>(&seen, "pin", [] { click(shown<OvFormInputPin>(), "pushButtonCancel"); })});
    walk(user, OvFormMain::SimStepPin, 1);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("warning:") + main->GetWording(QStringLiteral("Warning_PIN_Failed_Str")),
                                 QStringLiteral("warning:") + main->GetWording(QStringLiteral("Main_PIN_LeftWarning_str")),
                                 QStringLiteral("pin")}));
    EXPECT_EQ(sent("UnlockPin"), 1);
}

TEST_F(UnlockWalkTest, PukDialogCarriesTheTriesAndSendsPukAndNewPin)
{
    QStringList seen;
    User user({enterPuk(&seen, QStringLiteral("12345678"), QStringLiteral("4321"))});
    walk(user, OvFormMain::SimStepPuk, 0, 9);
    EXPECT_EQ(seen, QStringList{QStringLiteral("puk:") +
                                main->GetWording(QStringLiteral("InputPukForm_labelLeftTimes_Str")).replace(QStringLiteral("%1"), QStringLiteral("9"))});
    EXPECT_EQ(sent("UnlockPuk"), 1);
    auto *puk = qobject_cast<OvFormInputPuk *>(registry().GetCachedForm(OvForms::InputPuk));
    ASSERT_NE(puk, nullptr);
    EXPECT_TRUE(puk->getInputPukCode().isEmpty());
    EXPECT_TRUE(puk->getInputPinCode().isEmpty());
}

// Regression: a count of tries the modem cannot tell (-1) was shown as "-1" or read
// as none left. The PIN and PUK dialogs open without a count and take the codes.
TEST_F(UnlockWalkTest, UnknownTriesOpenTheCodeDialogsWithoutACount)
{
    {
        QStringList seen;
        User user({enterPin(&seen, QStringLiteral("1234"))});
        walk(user, OvFormMain::SimStepPin, -1, -1);
        EXPECT_EQ(seen, QStringList{QStringLiteral("pin:")});
        EXPECT_EQ(sent("UnlockPin"), 1);
    }
    {
        QStringList seen;
        User user({enterPuk(&seen, QStringLiteral("12345678"), QStringLiteral("4321"))});
        walk(user, OvFormMain::SimStepPuk, -1, -1);
        EXPECT_EQ(seen, QStringList{QStringLiteral("puk:")});
        EXPECT_EQ(sent("UnlockPuk"), 1);
    }
}

TEST_F(UnlockWalkTest, NetworkLockFollowsTheLockMode)
{
    OvFormBase::getNetCardReadBean()->m_Imei = QStringLiteral("356938035643809");
    const QString invalid = QStringLiteral("warning:") + main->GetWording(QStringLiteral("Warning_SIM_Invalid_Str"));
    {
        // Mode 0 (the default without the setting): the SIM cannot be used; the tray
        // is told, no dialog.
        setConfig(QStringLiteral("PublicConfig"), QStringLiteral("LockNetMode"), QStringLiteral("0"));
        QSignalSpy tip(main, &OvFormMain::signalSimFailedTip);
        QStringList seen;
        User user({answerWarning(&seen)});
        walk(user, OvFormMain::SimStepLockNet);
        EXPECT_EQ(seen, QStringList{invalid});
        EXPECT_EQ(tip.count(), 1);
        EXPECT_EQ(main->simDialogRuns(), 0);
    }
    {
        // Mode 3: the unlock dialog with the IMEI, without the invalid-SIM warning.
        setConfig(QStringLiteral("PublicConfig"), QStringLiteral("LockNetMode"), QStringLiteral("3"));
        reportSim(0);
        QStringList seen;
        User user({enterUnlockCode(&seen, QStringLiteral("ABCDEFGH12345678"))});
        walk(user, OvFormMain::SimStepLockNet);
        EXPECT_EQ(seen, QStringList{QStringLiteral("locknet:356938035643809")});
        EXPECT_EQ(sent("UnlockNet"), 1);
    }
    {
        // Regression: a count of tries the modem cannot tell read as 0, and the unlock
        // dialog never opened. Mode 2 with the count unknown (-1): told, then asked.
        setConfig(QStringLiteral("PublicConfig"), QStringLiteral("LockNetMode"), QStringLiteral("2"));
        reportSim(0);
        QStringList seen;
        User user({answerWarning(&seen), enterUnlockCode(&seen, QStringLiteral("ABCDEFGH12345678"))});
        walk(user, OvFormMain::SimStepLockNet, 3, 10, -1);
        EXPECT_EQ(seen, (QStringList{invalid, QStringLiteral("locknet:356938035643809")}));
        EXPECT_EQ(sent("UnlockNet"), 2);
    }
    {
        // Mode 2 without tries left: nothing at all.
        setConfig(QStringLiteral("PublicConfig"), QStringLiteral("LockNetMode"), QStringLiteral("2"));
        reportSim(0);
        const int runs = main->simDialogRuns();
        reportSim(OvFormMain::SimStepLockNet, 3, 10, 0);
        QTest::qWait(30);
        EXPECT_EQ(main->simDialogRuns(), runs);
        EXPECT_EQ(shown<OvFormMessageBox>(), nullptr);
    }
}

TEST_F(UnlockWalkTest, InvalidSimAndNoSimAreToldWithoutADialog)
{
    QStringList seen;
    User user({answerWarning(&seen)});
    walk(user, OvFormMain::SimStepInvalid);
    EXPECT_EQ(seen, QStringList{QStringLiteral("warning:") + main->GetWording(QStringLiteral("Warning_SIM_Invalid_Str"))});
    EXPECT_EQ(main->simDialogRuns(), 0);
    auto *simLabel = main->findChild<QLabel *>(QStringLiteral("labelSimStatus"));
    ASSERT_NE(simLabel, nullptr);
    EXPECT_TRUE(simLabel->pixmap().isNull());

    // No SIM in the modem: one notice, not again for the same report.
    reportDevice(OvServiceMainBeanForUiRead::DeviceStarted, OvServiceMainBeanForUiRead::SimNotInserted);
    OvFormMessageBox *notice = shown<OvFormMessageBox>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(labelText(notice, "labelMessage"), QStringLiteral("No SIM card"));
    EXPECT_TRUE(waitUntil([] { return !shown<OvFormMessageBox>(); }));
    reportDevice(OvServiceMainBeanForUiRead::DeviceStarted, OvServiceMainBeanForUiRead::SimNotInserted);
    EXPECT_EQ(shown<OvFormMessageBox>(), nullptr);
}

// The modem taken away while a code dialog is open closes it and sends nothing, for
// the PIN dialog (which also watches the device itself) and for the unlock dialog
// (which does not).
TEST_F(UnlockWalkTest, ModemRemovedWhileADialogIsOpenClosesItAndSendsNothing)
{
    {
        QStringList seen;
        User user({whileShown<OvFormInputPin>(&seen, "pin", [] { removeModemAndSim(); })});
        walk(user, OvFormMain::SimStepPin);
        EXPECT_EQ(seen, QStringList{QStringLiteral("pin")});
        EXPECT_EQ(shownSimDialogs(), 0);
        EXPECT_EQ(sent("UnlockPin"), 0);
        EXPECT_EQ(main->activeSimDialog(), nullptr);
        EXPECT_EQ(main->deviceStatusTipIdShown(), QStringLiteral("Status_Device_Off"));
    }
    {
        setConfig(QStringLiteral("PublicConfig"), QStringLiteral("LockNetMode"), QStringLiteral("3"));
        reportDevice(OvServiceMainBeanForUiRead::DeviceStarted);
        QStringList seen;
        User user({whileShown<OvFormInputLockNetCode>(&seen, "locknet", [] {
            type(shown<OvFormInputLockNetCode>(), "lineEditUnlockCode", QStringLiteral("ABCDEFGH12345678"));
            removeModemAndSim();
        })});
        walk(user, OvFormMain::SimStepLockNet);
        EXPECT_EQ(seen, QStringList{QStringLiteral("locknet")});
        EXPECT_EQ(shownSimDialogs(), 0);
        EXPECT_EQ(sent("UnlockNet"), 0);
        auto *lockNet = qobject_cast<OvFormInputLockNetCode *>(registry().GetCachedForm(OvForms::InputLockNetCode));
        ASSERT_NE(lockNet, nullptr);
        EXPECT_TRUE(lockNet->findChild<QLineEdit *>(QStringLiteral("lineEditUnlockCode"))->text().isEmpty());
    }
}

// A second SIM report while a dialog is open: the same step updates the open dialog
// (one dialog, new count); another step closes it and opens the next one, never two
// at once, and the closed dialog sends nothing.
TEST_F(UnlockWalkTest, SecondReportWhileADialogIsOpenNeverStacksDialogs)
{
    QStringList seen;
    User user({whileShown<OvFormInputPin>(&seen, "pin", [] { reportSim(OvFormMain::SimStepPin, 2); }),
               [&seen] {
                   auto *dialog = shown<OvFormInputPin>();
                   if (!dialog)
                       return false;
                   seen.append(QStringLiteral("updated:") + labelText(dialog, "labelLeftTime"));
                   reportSim(OvFormMain::SimStepPuk, 0, 10);
                   return true;
               },
               enterPuk(&seen, QStringLiteral("12345678"), QStringLiteral("1111"))});
    walk(user, OvFormMain::SimStepPin, 3);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("pin"), QStringLiteral("updated:Tries left: 2"),
                                 QStringLiteral("puk:") + main->GetWording(QStringLiteral("InputPukForm_labelLeftTimes_Str"))
                                                              .replace(QStringLiteral("%1"), QStringLiteral("10"))}));
    EXPECT_EQ(user.maxSimDialogs, 1);
    EXPECT_EQ(main->simDialogRuns(), 2);
    EXPECT_EQ(sent("UnlockPin"), 0);
    EXPECT_EQ(sent("UnlockPuk"), 1);
    EXPECT_EQ(main->activeSimDialog(), nullptr);
}

TEST_F(UnlockWalkTest, SimReadyShowsTheReadyPictureAndNoDialog)
{
    QSignalSpy steps(main, &OvFormMain::signalSimStepShown);
    reportSim(OvFormMain::SimStepReady);
    EXPECT_EQ(steps.count(), 1);
    EXPECT_EQ(main->simDialogRuns(), 0);
    // A SIM that asks for no code costs the start-up no code dialog.
    EXPECT_EQ(registry().GetCachedForm(OvForms::InputPin), nullptr);
    EXPECT_EQ(registry().GetCachedForm(OvForms::InputPuk), nullptr);
    EXPECT_EQ(main->simStatusTipIdShown(), QStringLiteral("Status_Sim_Insert"));
    auto *simLabel = main->findChild<QLabel *>(QStringLiteral("labelSimStatus"));
    ASSERT_NE(simLabel, nullptr);
    EXPECT_FALSE(simLabel->pixmap().isNull());
    EXPECT_EQ(simLabel->toolTip(), QStringLiteral("SIM card ready"));
}

} // namespace

// The call settings page against the real voice service, the SDK libraries of this
// build and the simulated modem: divert and call waiting are set on the modem and read
// back, the page stays usable while the modem takes its time, and every answer still
// reaches the page; the emergency-number check needs no modem exchange.
#include "Core/AdapterTiming.h"
#include "FormSetting/OvFormCallSetting.h"
#include "OvFunctionConfig.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceVoice.h"
#include "OvTopFormManager.h"
#include "ServiceSimFixture.h"
#include "modemsim/CallState.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <chrono>

namespace {

using ovtest::WaitUntil;

// Stands in for the page and collects its notices in the order they come, so a test can wait for
// one, compare its text and see that no further one arrived.
class RecordingCallSettingPage : public OvFormCallSetting {
public:
    QStringList notices;

protected:
    void notifyUser(const QString &text) override { notices << text; }
};

// Each test works on a page built after the program has started and the simulated SIM is ready. A
// change goes from the widgets through an apply button to the voice service and the simulated
// modem; the answer comes back later as a notice. Tests therefore wait for the notice before they
// look at the widgets, the modem's state or the stored settings.
class CallSettingsSimTest : public ovtest::RunningProgramTest {
protected:
    void SetUp() override
    {
        profileText = "[ports]\nat = 0\nmodem = 1\ndiag = 2\nvoice = 3\n[calls]\nanswer = off\n";
        RunningProgramTest::SetUp();
        // Calls need the voice path: sound through ALSA's file plugin.
        root.write("vousb-capture.raw", std::string(16000, '\x11'));
        // The settings read waits a second between its commands.
        adapter_timing::SetScalePerMille(20);
        OvTopFormManager::GetInstance()->resetForTests();
        OvTopFormManager::InitFormName();
        // The page is built only after the voice ability and the SIM have reached their final
        // state, because initFormUi() already decides from such states which widgets are enabled.
        start();
        ASSERT_TRUE(WaitUntil(started));
        ASSERT_TRUE(WaitUntil([] { return voiceBean()->m_VoiceAbility == CallAbilityAny; }));
        ASSERT_TRUE(WaitUntil([] { return simCardBean()->m_SimStartStep == 5; }));
        page = std::make_unique<RecordingCallSettingPage>();
        page->initFormUi();
        // The widgets are found by object name, so the odd spellings below have to match the
        // form's names exactly.
        busyBox = find<QCheckBox>("checkBoxDivertWhenBusy");
        busyEdit = find<QLineEdit>("lineEditWhenBusy");
        alwaysBox = find<QCheckBox>("checkBoxDivertWhthoutRinging");
        alwaysEdit = find<QLineEdit>("lineEditWhthoutRinging");
        noReplyBox = find<QCheckBox>("checkBoxDivertWhenNotAnswered");
        unreachableBox = find<QCheckBox>("checkBoxDivertWhenNotReachalbe");
        waiting = find<QCheckBox>("checkBoxCallWaiting");
        divertApply = find<QPushButton>("pushButtonCallDivertApply");
        waitingApply = find<QPushButton>("pushButtonCallWaitingApply");
        getStatus = find<QPushButton>("pushButtonGetStatus");
        // A name that finds nothing ends the setup here. GoogleTest then skips the test body,
        // which would otherwise use a null pointer.
        ASSERT_TRUE(busyBox && busyEdit && alwaysBox && alwaysEdit && noReplyBox && unreachableBox && waiting &&
                    divertApply && waitingApply && getStatus);
    }
    void TearDown() override
    {
        // The page goes first, while the services it talks to still exist.
        page.reset();
        OvTopFormManager::GetInstance()->resetForTests();
        RunningProgramTest::TearDown();
        // The time scale is shared by the whole process, so it is put back to normal for the tests
        // that follow. At 20 per mille, a wait of one second took 20 milliseconds.
        adapter_timing::SetScalePerMille(1000);
    }

    static OvServiceVoice *voice()
    {
        return static_cast<OvServiceVoice *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceVoice));
    }
    static OvServiceVoiceBeanForUiRead *voiceBean() { return OvFormBase::getVoiceReadBean(); }
    template <class W>
    W *find(const char *name) const
    {
        return page->findChild<W *>(QString::fromLatin1(name));
    }
    // Expected texts are looked up by id through the page itself, so the tests do not depend on
    // the language in use.
    QString wording(const char *id) const { return page->GetWording(QString::fromLatin1(id)); }
    // Waits for the page's next notice and takes it.
    QString nextNotice()
    {
        // If no notice comes within 15 seconds, a text that matches no wording is returned, so the
        // failed comparison says what happened.
        if (!WaitUntil([&] { return !page->notices.isEmpty(); }, 15000))
            return QStringLiteral("(no notice)");
        // The notice is removed from the list, so a later check for an empty list sees only
        // notices that came after it.
        return page->notices.takeFirst();
    }
    void readStatus()
    {
        // The spy has to exist before the click, or a signal sent before the notice is taken would
        // be missed. Both the notice and the signal are awaited, so the page has its new settings
        // when this returns.
        QSignalSpy read(voiceBean(), &OvServiceVoiceBeanForUiRead::signalCallSettingAbilityChanged);
        getStatus->click();
        ASSERT_EQ(nextNotice(), wording("CallSetting_GetStatusSuccess_str"));
        ASSERT_TRUE(WaitUntil([&] { return read.count() > 0; }, 15000));
    }
    bool sent(const std::string &prefix) const
    {
        // Matches the start of a command, so a test can ask for a whole family such as "AT+CCFC="
        // or for one exact form. The list reaches back to the last clearTranscript().
        for (const std::string &line : sim->commands())
            if (line.rfind(prefix, 0) == 0)
                return true;
        return false;
    }
    modemsim::CallState callState()
    {
        modemsim::CallState copy;
        // The state is copied inside withState(), so a test compares a fixed snapshot and not the
        // state the modem goes on changing.
        sim->withState([&](modemsim::ModemState &state) { copy = state.calls; });
        return copy;
    }
    QString storedWaiting() const
    {
        // The default is empty, so a "0" read here shows that the value was really written.
        return OvFunctionConfig(kOvConfigFileName, false)
            .ReadConfigItem(QStringLiteral("FeatureSwitch"), QStringLiteral("Feature_Voice_CallWait_ON"), {});
    }

    std::unique_ptr<RecordingCallSettingPage> page;
    // These point to children of the page and are valid only as long as it exists.
    QCheckBox *busyBox = nullptr, *alwaysBox = nullptr, *noReplyBox = nullptr, *unreachableBox = nullptr;
    QLineEdit *busyEdit = nullptr, *alwaysEdit = nullptr;
    QCheckBox *waiting = nullptr;
    QPushButton *divertApply = nullptr, *waitingApply = nullptr, *getStatus = nullptr;
};

TEST_F(CallSettingsSimTest, OnlyGetStatusWorksUntilTheSettingsWereRead)
{
    EXPECT_TRUE(getStatus->isEnabled());
    EXPECT_FALSE(busyBox->isEnabled());
    EXPECT_FALSE(divertApply->isEnabled());
    EXPECT_FALSE(waiting->isEnabled());
    readStatus();
    EXPECT_TRUE(busyBox->isEnabled());
    // The number field follows its own check box, and that is unchecked when the modem reports no
    // divert.
    EXPECT_FALSE(busyEdit->isEnabled()) << "no divert active on a fresh modem";
    EXPECT_TRUE(waiting->isChecked()) << "the modem starts with call waiting on";
    EXPECT_TRUE(divertApply->isEnabled());
}

TEST_F(CallSettingsSimTest, DivertIsRegisteredOnTheModemAndReadBack)
{
    readStatus();
    // Drops the commands of the first read, so that the check after the click sees only what the
    // apply sent.
    sim->clearTranscript();
    divertApply->click();
    EXPECT_EQ(nextNotice(), wording("CallSetting_SettingSuccess_str"));
    EXPECT_FALSE(sent("AT+CCFC=")) << "nothing changed, nothing sent";

    busyBox->setChecked(true);
    EXPECT_TRUE(busyEdit->isEnabled());
    busyEdit->setText(QStringLiteral("+447700900555"));
    divertApply->click();
    EXPECT_EQ(nextNotice(), wording("CallSetting_SettingSuccess_str"));
    // The fields are the reason (1 is busy), the mode (3 registers), the number, its type (145 for
    // a number with a leading plus) and the class (1 is voice). In the same place, mode 2 asks for
    // the state and mode 4 erases.
    EXPECT_TRUE(sent("AT+CCFC=1,3,\"+447700900555\",145,1"));
    EXPECT_TRUE(sent("AT+CCFC=1,2")) << "read back after setting";
    EXPECT_TRUE(callState().forwarding[1].active);
    EXPECT_EQ(callState().forwarding[1].number, "+447700900555");
    EXPECT_TRUE(page->divertEntry(OvFormCallSetting::ReasonBusy).m_On);
    EXPECT_EQ(page->divertEntry(OvFormCallSetting::ReasonBusy).m_Number, QStringLiteral("+447700900555"));

    // A fresh read from the network shows it.
    busyBox->setChecked(false);
    // The box was unchecked just before, so it can be checked again only by what the modem
    // reports.
    readStatus();
    EXPECT_TRUE(busyBox->isChecked());
    EXPECT_EQ(busyEdit->text(), QStringLiteral("+447700900555"));

    // Unchecking sends an erasure with the number still in the field.
    busyBox->setChecked(false);
    divertApply->click();
    EXPECT_EQ(nextNotice(), wording("CallSetting_SettingSuccess_str"));
    EXPECT_TRUE(sent("AT+CCFC=1,4,\"+447700900555\",145,1"));
    EXPECT_FALSE(callState().forwarding[1].active);
    EXPECT_FALSE(page->divertEntry(OvFormCallSetting::ReasonBusy).m_On);
}

// Regression: the apply waited for the modem on the GUI thread, so a slow network froze
// the whole program for as long as the divert commands took.
TEST_F(CallSettingsSimTest, PageStaysUsableWhileTheModemTakesItsTimeAndShowsTheAnswers)
{
    readStatus();
    sim->clearTranscript();
    // Set after the first read, which would otherwise be slowed too. The apply needs four such
    // commands, two for each reason, so it takes about 2.4 seconds, while the click must return in
    // less than 300 milliseconds, half of one answer.
    sim->setDelay("+CCFC", std::chrono::milliseconds(600));
    busyBox->setChecked(true);
    busyEdit->setText(QStringLiteral("+447700900556"));
    unreachableBox->setChecked(true);
    find<QLineEdit>("lineEditWhenNotReachalbe")->setText(QStringLiteral("+447700900557"));
    QElapsedTimer clock;
    clock.start();
    divertApply->click();
    EXPECT_LT(clock.elapsed(), 300) << "the click waited for the modem";
    EXPECT_TRUE(page->isCallSettingBusy());
    for (QWidget *widget : std::initializer_list<QWidget *>{divertApply, waitingApply, getStatus, busyBox, busyEdit})
        EXPECT_FALSE(widget->isEnabled()) << widget->objectName().toStdString() << " while the apply runs";
    divertApply->click();  // ignored while one runs

    EXPECT_EQ(nextNotice(), wording("CallSetting_SettingSuccess_str"));
    EXPECT_TRUE(page->notices.isEmpty()) << "one apply, one notice";
    EXPECT_FALSE(page->isCallSettingBusy());
    EXPECT_TRUE(divertApply->isEnabled());
    EXPECT_TRUE(busyEdit->isEnabled());
    EXPECT_EQ(page->divertEntry(OvFormCallSetting::ReasonBusy).m_Number, QStringLiteral("+447700900556"));
    EXPECT_EQ(page->divertEntry(OvFormCallSetting::ReasonNotReachable).m_Number, QStringLiteral("+447700900557"));
    // busy (1) before not reachable (3), each set then read back
    std::vector<std::string> ccfc;
    // Only reasons 1 and 3 are kept, cut to eleven characters such as "AT+CCFC=1,3". That leaves
    // reason and mode, which is enough to compare the order.
    for (const std::string &line : sim->commands())
        if (line.rfind("AT+CCFC=1,", 0) == 0 || line.rfind("AT+CCFC=3,", 0) == 0)
            ccfc.push_back(line.substr(0, 11));
    EXPECT_EQ(ccfc, (std::vector<std::string>{"AT+CCFC=1,3", "AT+CCFC=1,2", "AT+CCFC=3,3", "AT+CCFC=3,2"}));

    // Call waiting likewise.
    sim->setDelay("+CCWA", std::chrono::milliseconds(600));
    waiting->setChecked(false);
    clock.restart();
    waitingApply->click();
    EXPECT_LT(clock.elapsed(), 300);
    EXPECT_FALSE(waiting->isEnabled());
    EXPECT_EQ(nextNotice(), wording("CallSetting_SettingSuccess_str"));
    EXPECT_FALSE(waiting->isChecked());
    EXPECT_TRUE(waiting->isEnabled());
    EXPECT_EQ(storedWaiting(), QStringLiteral("0"));
}

// A refused divert stops the apply there; the page shows what the network keeps.
TEST_F(CallSettingsSimTest, RefusedDivertStopsTheApplyWithAFailureNotice)
{
    readStatus();
    // Set after the read, because the read could otherwise use up the one failure meant for the
    // apply.
    sim->failNext("+CCFC=", 1);
    busyBox->setChecked(true);
    busyEdit->setText(QStringLiteral("+447700900558"));
    divertApply->click();
    EXPECT_EQ(nextNotice(), wording("CallSetting_SettingFailed_str"));
    EXPECT_FALSE(callState().forwarding[1].active);
    EXPECT_FALSE(busyBox->isChecked()) << "the last known settings again";
    EXPECT_TRUE(divertApply->isEnabled());
}

// A divert number reaches the modem only as a dial string; anything else stops the
// apply at that reason with its own message.
TEST_F(CallSettingsSimTest, DivertNumberThatIsNoDialStringNeverReachesTheModem)
{
    readStatus();
    // A letter, a quote, a semicolon, a space and an empty text each have to be refused. A quote
    // would close the quoted number inside the AT command early, and a semicolon separates
    // commands on one line.
    const QString refused[] = {QStringLiteral("12a4"), QStringLiteral("+44\"7700"), QStringLiteral("0;ATH"),
                               QStringLiteral("0800 123"), QString()};
    for (const QString &number : refused) {
        SCOPED_TRACE(number.toStdString());
        sim->clearTranscript();
        // Each refusal puts the box back to unchecked, so it has to be checked again for the next
        // number.
        busyBox->setChecked(true);
        busyEdit->setText(number);
        divertApply->click();
        EXPECT_EQ(nextNotice(), wording("CallSetting_InvalidDivertNumber_str"));
        EXPECT_FALSE(sent("AT+CCFC="));
        EXPECT_FALSE(busyBox->isChecked()) << "the page shows the last known settings again";
    }
    busyBox->setChecked(true);
    // Besides digits, a dial string may hold signs such as *, #, a comma, p and W, and the modem
    // has to receive them unchanged.
    busyEdit->setText(QStringLiteral("*31#0800,p123W"));
    divertApply->click();
    EXPECT_EQ(nextNotice(), wording("CallSetting_SettingSuccess_str"));
    EXPECT_EQ(callState().forwarding[1].number, "*31#0800,p123W");
}

TEST_F(CallSettingsSimTest, UnconditionalDivertLocksTheOtherConditions)
{
    readStatus();
    // Checked before the unconditional divert, so that unlocking can be seen to bring its number
    // field back too. The no-reply field stays disabled because its box was never checked.
    busyBox->setChecked(true);
    alwaysBox->setChecked(true);
    for (QWidget *widget : std::initializer_list<QWidget *>{busyBox, busyEdit, noReplyBox, unreachableBox})
        EXPECT_FALSE(widget->isEnabled()) << widget->objectName().toStdString();
    EXPECT_TRUE(alwaysEdit->isEnabled());
    alwaysBox->setChecked(false);
    EXPECT_TRUE(busyBox->isEnabled());
    EXPECT_TRUE(busyEdit->isEnabled()) << "follows its own check box";
    EXPECT_FALSE(find<QLineEdit>("lineEditWhenNotAnswered")->isEnabled());
}

TEST_F(CallSettingsSimTest, CallWaitingIsSwitchedOnTheModemAndRemembered)
{
    readStatus();
    waiting->setChecked(false);
    waitingApply->click();
    EXPECT_EQ(nextNotice(), wording("CallSetting_SettingSuccess_str"));
    EXPECT_FALSE(callState().waitingEnabled);
    EXPECT_EQ(storedWaiting(), QStringLiteral("0"));
    // The second read shows that the modem kept the change, not just the page.
    readStatus();
    EXPECT_FALSE(waiting->isChecked()) << "read back from the modem";

    // A refused change puts the box back and writes nothing.
    sim->failNext("+CCWA=", 1);
    waiting->setChecked(true);
    waitingApply->click();
    EXPECT_EQ(nextNotice(), wording("CallSetting_SettingFailed_str"));
    EXPECT_FALSE(waiting->isChecked());
    EXPECT_EQ(storedWaiting(), QStringLiteral("0"));

    // The remembered state is put on the modem again when asked.
    EXPECT_TRUE(page->onGetCallWaitInfoAll());
    // The call returns before the modem has answered, so the test waits until the page is no
    // longer busy before it looks at the modem.
    EXPECT_TRUE(WaitUntil([&] { return !page->isCallSettingBusy(); }));
    EXPECT_FALSE(callState().waitingEnabled);
    EXPECT_TRUE(page->notices.isEmpty()) << "no notice for the restore";
}

TEST_F(CallSettingsSimTest, LeavingDiscardsUnsentEdits)
{
    readStatus();
    busyBox->setChecked(true);
    busyEdit->setText(QStringLiteral("+447700900777"));
    // Going back without an apply returns the fields to the last known settings, here no divert
    // and an empty number.
    find<QPushButton>("pushButtonBackToSetting")->click();
    EXPECT_FALSE(busyBox->isChecked());
    EXPECT_TRUE(busyEdit->text().isEmpty());
    // The transcript was not cleared after the read, so the check looks for a registration and not
    // for any divert command.
    EXPECT_FALSE(sent("AT+CCFC=1,3"));
}

TEST_F(CallSettingsSimTest, PageIsBlockedDuringADataConnectionOrWithoutAReadySim)
{
    OvServiceConnectBeanForUiRead *connection = OvFormBase::getConnectReadBean();
    const auto wasConnected = connection->m_ConnectState;
    // The state is changed only while this second page is set up. No signal is sent when it is put
    // back, so the page keeps what it decided in initFormUi().
    connection->m_ConnectState = CONNECT_STATE_CONNECTED;
    RecordingCallSettingPage other;
    other.initFormUi();
    connection->m_ConnectState = wasConnected;
    EXPECT_FALSE(other.findChild<QPushButton *>(QStringLiteral("pushButtonGetStatus"))->isEnabled());
    EXPECT_FALSE(other.findChild<QCheckBox *>(QStringLiteral("checkBoxCallWaiting"))->isEnabled());
    EXPECT_TRUE(other.findChild<QPushButton *>(QStringLiteral("pushButtonBackToSetting"))->isEnabled());

    readStatus();
    // The SIM goes while an apply waits for the modem: its late answer leaves the page blocked.
    sim->setDelay("+CCFC", std::chrono::milliseconds(400));
    busyBox->setChecked(true);
    busyEdit->setText(QStringLiteral("+447700900559"));
    divertApply->click();
    const int step = simCardBean()->m_SimStartStep;
    simCardBean()->m_SimStartStep = 1;
    // Changing the field alone tells the page nothing; the signal makes it look at the SIM again
    // while the apply is still waiting.
    emit simCardBean()->signalStatusChanged();
    EXPECT_FALSE(nextNotice().isEmpty());
    for (QWidget *widget : std::initializer_list<QWidget *>{busyBox, waiting, divertApply, waitingApply, getStatus})
        EXPECT_FALSE(widget->isEnabled()) << widget->objectName().toStdString();
    EXPECT_TRUE(find<QPushButton>("pushButtonBackToSetting")->isEnabled());
    EXPECT_EQ(getStatus->focusPolicy(), Qt::NoFocus);
    // The bean belongs to the running program, so its value is put back before TearDown() stops
    // using it.
    simCardBean()->m_SimStartStep = step;
}

TEST_F(CallSettingsSimTest, EmergencyNumbersAreKnownWithoutAskingTheModem)
{
    // Forgets what was sent during the start, including a query for the list, so only a query made
    // by the checks below would be found.
    sim->clearTranscript();
    struct Case {
        const char *number;
        bool emergency;
    };
    // The whole number has to match: "1120" starts with 112 but is an ordinary number, and so is
    // "030111". An empty number is no emergency call either.
    for (const Case &c : {Case{"112", true}, Case{"911", true}, Case{"110", true}, Case{"1120", false},
                          Case{"030111", false}, Case{"", false}}) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(voice()->processIsEmergencyCallOrNormal(QString::fromLatin1(c.number)), c.emergency);
    }
    EXPECT_FALSE(sent("AT+ZECC")) << "answered from the list read when calls became possible";
}

} // namespace

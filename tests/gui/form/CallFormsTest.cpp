// The dial pad, the call page and the old call-log page, offscreen without a modem: the
// states the pad shows for each call state and ability, the star key, the number
// field's characters, the Return key, and the call page's stack and slots.
#include "FormCall/OvFormCall.h"
#include "FormLookups.h"
#include "FormCall/OvFormCallLog.h"
#include "FormCall/OvFormCallModule.h"
#include "FormMain/OvFormMain.h"
#include "FormTestFixture.h"
#include "OvConfigKeys.h"
#include "OvConfigValue.h"
#include "OvLanguageTool.h"
#include "OvServiceVoiceBeanForUiRead.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

namespace {

using ovtest::word;

class CallFormsTest : public ovtest::FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        bean()->clearStatus();
        bean()->m_VoiceAbility = CallAbilityNone;
    }
    void TearDown() override
    {
        bean()->clearStatus();
        bean()->m_VoiceAbility = CallAbilityNone;
        FormTest::TearDown();
    }
    static OvServiceVoiceBeanForUiRead *bean() { return OvFormBase::getVoiceReadBean(); }
    static void announce(int state)
    {
        bean()->m_CallState = state;
        bean()->EmitSignalStatusChanged();
    }
    template <class W>
    static W *find(QWidget *form, const char *name)
    {
        return form->findChild<W *>(QString::fromLatin1(name));
    }
    OvFormCall *pad()
    {
        auto *form = built<OvFormCall>(OvForms::Call);
        EXPECT_NE(form, nullptr);
        return form;
    }
};

TEST_F(CallFormsTest, ThePadFollowsTheCallStateAndTheAbility)
{
    OvFormCall *form = pad();
    ASSERT_NE(form, nullptr);
    auto *field = find<QLineEdit>(form, "lineEditInput");
    auto *call = find<QPushButton>(form, "pushButtonCall");
    auto *hangup = find<QPushButton>(form, "pushButtonHangup");
    auto *ear = find<QSlider>(form, "horizontalSliderEar");
    auto *state = find<QLabel>(form, "labelCallState");
    auto *time = find<QLabel>(form, "labelCallTime");
    ASSERT_TRUE(field && call && hangup && ear && state && time);
    EXPECT_EQ(ear->maximum(), 100);
    EXPECT_FALSE(call->isEnabled()) << "no call is possible before the modem says so";

    struct Case {
        int ability;
        int state;
        const char *stateWording;
        bool fieldEnabled;
        bool callEnabled;
        bool hangupEnabled;
    };
    const Case cases[] = {
        {CallAbilityAny, 0, "CallForm_Idle_str", true, true, true},
        {CallAbilityAny, 1, "CallForm_Dialing_str", false, false, true},
        {CallAbilityAny, 3, "CallForm_Connecting_str", false, false, true},
        {CallAbilityAny, 5, "CallForm_Connecting_str", false, false, true},  // held: unchanged
        {CallAbilityAny, 0, "CallForm_Idle_str", true, true, true},
        {CallAbilityAny, 2, "CallForm_Coming_str", false, true, true},
        {CallAbilityEmergency, 0, "CallForm_Idle_str", true, true, true},
        {CallAbilityNone, 0, "CallForm_Idle_str", true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "ability " << c.ability << " state " << c.state);
        bean()->m_VoiceAbility = CallServiceAbility(c.ability);
        announce(c.state);
        EXPECT_EQ(state->text(), word(c.stateWording));
        EXPECT_EQ(field->isEnabled(), c.fieldEnabled);
        EXPECT_EQ(call->isEnabled(), c.callEnabled);
        EXPECT_EQ(hangup->isEnabled(), c.hangupEnabled);
        if (c.state == 0) {
            EXPECT_EQ(time->text(), QStringLiteral("00:00:00"));
        }
    }
    EXPECT_EQ(ear->value(), 0);
    EXPECT_FALSE(ear->isEnabled());

    bean()->m_CallData.m_Duration = QStringLiteral("00:01:07");
    emit bean()->signalCallDurationChanged();
    EXPECT_EQ(time->text(), QStringLiteral("00:01:07"));
}

TEST_F(CallFormsTest, AnIncomingCallShowsTheCallerAndAPageOpenedWhileRingingStartsThere)
{
    bean()->m_VoiceAbility = CallAbilityAny;
    bean()->m_CallState = 2;
    bean()->m_CallData.m_Number = QStringLiteral("+4917012345");
    bean()->m_CallData.m_Name = QStringLiteral("Ann Caller");
    OvFormCall *form = pad();
    ASSERT_NE(form, nullptr);
    auto *field = find<QLineEdit>(form, "lineEditInput");
    EXPECT_EQ(find<QLabel>(form, "labelCallState")->text(), word("CallForm_Coming_str"));
    EXPECT_EQ(find<QPushButton>(form, "pushButtonCall")->text(), word("CallForm_Answer_str"));
    EXPECT_EQ(field->text(), QStringLiteral("Ann Caller"));
    EXPECT_FALSE(field->isEnabled());
    EXPECT_TRUE(find<QLabel>(form, "labelCaller")->text().contains(QStringLiteral("+4917012345")));

    // A caller the phonebook does not know keeps the number readable.
    bean()->m_CallData.m_Number = QStringLiteral("0301234");
    bean()->m_CallData.m_Name = word("Call_NameUnknown_str");
    emit bean()->signalIncomingCall();
    EXPECT_EQ(field->text(), QStringLiteral("0301234"));
    EXPECT_EQ(find<QLabel>(form, "labelCaller")->text(), word("Call_NameUnknown_str"));

    // Regression: after the call the field kept the caller's name, which Call then
    // tried to dial; it gets the number back, ready to call back.
    bean()->m_CallData.m_Number = QStringLiteral("+4917012345");
    bean()->m_CallData.m_Name = QStringLiteral("Ann Caller");
    emit bean()->signalIncomingCall();
    EXPECT_EQ(field->text(), QStringLiteral("Ann Caller"));
    announce(0);
    EXPECT_EQ(field->text(), QStringLiteral("+4917012345"));
    EXPECT_TRUE(find<QLabel>(form, "labelCaller")->text().isEmpty());
}

TEST_F(CallFormsTest, TheStarKeyCountsPressesInItsInterval)
{
    OvFormCall *form = pad();
    ASSERT_NE(form, nullptr);
    form->setStarKeyIntervalMs(20);
    auto *field = find<QLineEdit>(form, "lineEditInput");
    auto *star = find<QPushButton>(form, "pushButtonStar");
    const struct {
        int presses;
        const char *inserted;
    } cases[] = {{1, "*"}, {2, "+"}, {3, "*"}, {4, "*"}};
    for (const auto &c : cases) {
        field->clear();
        for (int i = 0; i < c.presses; ++i)
            star->click();
        EXPECT_TRUE(field->text().isEmpty()) << "nothing before the interval ends";
        EXPECT_TRUE(QTest::qWaitFor([&] { return !field->text().isEmpty(); }, 2000));
        QTest::qWait(40);
        EXPECT_EQ(field->text(), QLatin1String(c.inserted)) << c.presses << " presses";
    }
}

TEST_F(CallFormsTest, TheNumberFieldTakesDialCharactersOnly)
{
    OvFormCall *form = pad();
    ASSERT_NE(form, nullptr);
    auto *field = find<QLineEdit>(form, "lineEditInput");
    const struct {
        const char *typed;
        const char *kept;
    } cases[] = {
        {"+49*31#0", "+49*31#0"}, {"030P12W3", "030P12W3"}, {"12a3", "123"}, {"p", ""},
        {"w1", "1"},              {"1-2 3", "123"},        {"PW#*+", "PW#*+"},
    };
    for (const auto &c : cases) {
        field->clear();
        QTest::keyClicks(field, QLatin1String(c.typed));
        EXPECT_EQ(field->text(), QLatin1String(c.kept)) << c.typed;
    }
    // Keys, delete and clear work on the field.
    field->clear();
    for (const char *name : {"pushButton_1", "pushButton_0", "pushButtonHash", "pushButton_9"})
        find<QPushButton>(form, name)->click();
    EXPECT_EQ(field->text(), QStringLiteral("10#9"));
    find<QPushButton>(form, "pushButtonDelete")->click();
    EXPECT_EQ(field->text(), QStringLiteral("10#"));
    find<QPushButton>(form, "pushButtonClear")->click();
    EXPECT_TRUE(field->text().isEmpty());

    // A picked contact's number replaces the text; an empty pick changes nothing.
    form->addContactsToNewCallNumber(QStringLiteral("0309876"));
    form->addContactsToNewCallNumber(QString());
    EXPECT_EQ(field->text(), QStringLiteral("0309876"));
}

TEST_F(CallFormsTest, CallWithoutANumberOrBeforeTheVoicePathIsReadyDialsNothing)
{
    bean()->m_VoiceAbility = CallAbilityAny;
    OvFormCall *form = pad();
    ASSERT_NE(form, nullptr);
    auto *call = find<QPushButton>(form, "pushButtonCall");
    auto *field = find<QLineEdit>(form, "lineEditInput");
    announce(0);
    ASSERT_TRUE(call->isEnabled());
    call->click();
    EXPECT_FALSE(call->isEnabled()) << "the button waits for the next state";
    EXPECT_EQ(bean()->m_CallRecordType, CALL_RECORD_NONE);
    // Regression: the button stayed off until a call state came, so nothing typed
    // afterwards could be called.
    find<QPushButton>(form, "pushButton_7")->click();
    EXPECT_TRUE(call->isEnabled());
    field->clear();
    QTest::keyClicks(field, QStringLiteral("8"));
    EXPECT_TRUE(call->isEnabled());
    // A dial the modem refused leaves the pad ready to try again.
    call->setEnabled(false);
    emit bean()->signalCallRequestFinished(CallRequestDial, false);
    EXPECT_TRUE(call->isEnabled());

    // Return presses the call button only while it can be pressed.
    announce(0);
    field->setText(QStringLiteral("030111"));
    bean()->m_Ready = false;
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier);
    QApplication::sendEvent(form, &enter);
    EXPECT_TRUE(call->isEnabled()) << "the keypad's Enter is not Return";
    QTest::keyClick(form, Qt::Key_Return);
    EXPECT_FALSE(call->isEnabled());
    EXPECT_EQ(bean()->m_CallData.m_Number, QString()) << "not ready: nothing dialled";
    QTest::keyClick(form, Qt::Key_Return);
    EXPECT_FALSE(call->isEnabled());

    // While a call is up a number handed over fills the field without dialling.
    announce(3);
    form->initVoiceCallPhoneNumber(QStringLiteral("0309999"));
    EXPECT_EQ(field->text(), QStringLiteral("0309999"));
    EXPECT_FALSE(form->formShouldClose());
    announce(0);
    EXPECT_TRUE(form->formShouldClose());
}

TEST_F(CallFormsTest, TheCallPageStacksWhatTheRegistryGivesAndSwitchesBetweenThem)
{
    OvConfig::write(OvConfigKey::UnreadMissedCallCount, QStringLiteral("0"));
    auto *main = built<OvFormMain>(OvForms::Main);
    ASSERT_NE(main, nullptr);
    auto *module = built<OvFormCallModule>(OvForms::CallModule);
    ASSERT_NE(module, nullptr);
    QStackedWidget *stack = module->stack();
    ASSERT_NE(stack, nullptr);
    // Only the dial pad is built with the page; the others come when first shown.
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->currentWidget(), registry().GetOvForm(OvForms::Call));
    EXPECT_EQ(module->currentFormId(), OvForms::Call);

    module->slotToCallLog();
    EXPECT_EQ(stack->currentWidget(), registry().GetOvForm(OvForms::CallRecord));
    EXPECT_EQ(module->currentFormId(), OvForms::CallRecord);
    // The base registry has no number picker for calls: the page goes without it.
    module->slotToSelectNumber();
    EXPECT_EQ(module->currentFormId(), OvForms::CallRecord) << "a page that is not there is not selected";
    module->slotToRecordDetailView(QStringLiteral("Ann"), QStringLiteral("0301"));
    EXPECT_EQ(stack->currentWidget(), registry().GetOvForm(OvForms::CallRecordView));
    EXPECT_EQ(stack->count(), 3);
    module->slotToCallLog();
    EXPECT_EQ(stack->count(), 3) << "a page is stacked once";

    // Each time the history shows, the missed calls count as seen and the main
    // window's sign follows.
    auto *sign = find<QPushButton>(main, "pushButtonUnreadCallCount");
    bean()->m_UnreadMissedCallCount = 2;
    main->setMissCallButtonStatus();
    ASSERT_TRUE(sign->isVisibleTo(main));
    module->slotToCallLog();
    EXPECT_EQ(bean()->m_UnreadMissedCallCount, 0);
    EXPECT_FALSE(sign->isVisibleTo(main));

    // A number for a call while one is up: the dial pad shows it, nothing is dialled.
    announce(3);
    module->slotCreateVoiceCallButtonClicked(QStringLiteral("0307777"));
    EXPECT_EQ(stack->currentWidget(), registry().GetOvForm(OvForms::Call));
    EXPECT_EQ(find<QLineEdit>(stack->currentWidget(), "lineEditInput")->text(), QStringLiteral("0307777"));

    // The main window's call button opens the page on its dial pad.
    module->slotToCallLog();
    main->slotVoiceButtonClicked();
    EXPECT_EQ(module->currentFormId(), OvForms::Call);
}

TEST_F(CallFormsTest, TheOldCallLogPageShowsItsButtonsAndDoesNothing)
{
    auto *page = built<OvFormCallLog>(OvForms::CallLog);
    ASSERT_NE(page, nullptr);
    const char *buttons[] = {"pushButtonMissedcalls", "pushButtonReceivedcalls", "pushButtonDialedcalls",
                             "pushButtonDial",        "pushButtonSms",           "pushButtonSave",
                             "pushButtonDelete",      "pushButtonClear"};
    for (const char *name : buttons) {
        auto *button = find<QPushButton>(page, name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->text().isEmpty()) << name;
        button->click();
    }
    auto *table = find<QTableView>(page, "tableViewCallHistory");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->model(), nullptr);
    EXPECT_TRUE(formLogWith(QStringLiteral("load ui file failed")).isEmpty());
}

} // namespace

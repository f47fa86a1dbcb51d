// The R19K dial pad of the edition windows against the real voice service, the SDK
// libraries of this build and the simulated modem with a voice port: "*" and "+" go in
// at the cursor and out as tones only while connected, the call panel shows the other
// party (or the emergency text), the mute buttons' pictures follow the voice read-bean,
// and the number picker fills the number field.
#include "FormCall/OvFormCallModule.h"
#include "OvFormCall_R19K.h"
#include "OvFormSelectContactCall_R19K.h"
#include "OvLanguageTool.h"
#include "OvServiceVoice.h"
#include "OvTopFormManager.h"
#include "RegistryFormsSimFixture.h"
#include "modemsim/CallState.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVariantMap>

namespace {

using ovtest::WaitUntil;

// Drives the dial pad from button click to simulated modem and back. startPad() must run first,
// because pad is null until then and find(), press() and dialAndConnect() all go through it.
// Clicks act on the pad's child widgets; the results are read from the voice read-bean, from the
// tones the simulator recorded, or from the widgets themselves. Since the service answers with a
// delay, call states are waited for rather than checked straight after a click.
class EditionCallSimTest : public ovtest::RegistryFormsSimTest {
protected:
    void SetUp() override
    {
        // The profile text is assigned ahead of the base SetUp, while the file under root and the
        // config override follow it. Keep this order when adding settings.
        profileText = "[ports]\nat = 0\nmodem = 1\ndiag = 2\nvoice = 3\n[voice]\nframe_ms = 5\n[calls]\nanswer = off\n";
        RegistryFormsSimTest::SetUp();
        root.write("vousb-capture.raw", std::string(16000, '\x11'));
        setConfig("UiFileConfig", "CallForm", "CallForm_R19K.ui");
    }
    static OvServiceVoiceBeanForUiRead *bean() { return OvFormBase::getVoiceReadBean(); }
    // The pad built before the program starts, so it sees the voice ability arrive.
    void startPad()
    {
        // The ASSERT macros return from the function they stand in, so this helper and
        // dialAndConnect() have to return void.
        pad = form<OvFormCall_R19K>(OvForms::Call);
        ASSERT_NE(pad, nullptr);
        pad->show();
        start();
        ASSERT_TRUE(WaitUntil(started));
        ASSERT_TRUE(WaitUntil([] { return bean()->m_VoiceAbility == CallAbilityAny; }));
    }
    template <class W>
    W *find(const char *name) const
    {
        // findChild searches the whole tree below the pad and matches type and object name
        // together; a wrong type gives null just as a wrong name does.
        return pad->findChild<W *>(QString::fromLatin1(name));
    }
    // click() does nothing on a disabled button, so a press counts only while the pad has that
    // button enabled.
    void press(const char *name) const { find<QPushButton>(name)->click(); }
    std::string tones()
    {
        std::string out;
        // The tones are copied out inside the callback, so the caller compares its own string and
        // holds no reference into the simulator's state.
        sim->withState([&](modemsim::ModemState &state) { out = state.calls.tones; });
        return out;
    }
    QString styleOf(const char *button) const { return find<QPushButton>(button)->styleSheet(); }
    // The expected style sheet comes from the form's own muteButtonStyle(), so the tests pin which
    // picture is shown and not how the style text is written.
    static QString style(const char *picture) { return OvFormCall_R19K::muteButtonStyle(QLatin1String(picture)); }
    void dialAndConnect(const char *number)
    {
        auto *field = find<QLineEdit>("lineEditInput");
        field->setText(QLatin1String(number));
        press("pushButtonCall");
        // The simulated party answers only after the bean has reported state 1; state 3 is then
        // the connected call the callers rely on. Answering earlier would race with the dialling.
        ASSERT_TRUE(WaitUntil([] { return bean()->m_CallState == 1; }, 10000));
        modemsim::calls::answered(*sim);
        ASSERT_TRUE(WaitUntil([] { return bean()->m_CallState == 3; }, 10000));
    }

    // Null until startPad() has run; the fixture only borrows the pointer and does not delete it.
    OvFormCall_R19K *pad = nullptr;
};

TEST_F(EditionCallSimTest, StarAndPlusGoInAtTheCursorAndAreTonesOnlyWhileConnected)
{
    startPad();
    auto *field = find<QLineEdit>("lineEditInput");
    EXPECT_FALSE(find<QWidget>("widgetCallInfo")->isVisible()) << "no call, no panel";
    field->setText(QStringLiteral("4930123"));
    // Cursor 0 turns "4930123" into "+4930123"; cursor 3 then stands behind "+49", so the star
    // gives "+49*30123". Keys that were merely appended would give "4930123+*".
    field->setCursorPosition(0);
    press("pushButtonPlus");
    field->setCursorPosition(3);
    press("pushButtonStar");
    EXPECT_EQ(field->text(), QStringLiteral("+49*30123"));
    // Absence can't be waited for, so the event loop runs for 100 ms to let a wrongly sent tone
    // reach the simulator before the check.
    QTest::qWait(100);
    EXPECT_TRUE(tones().empty()) << "keys are tones only during a call";

    // The dialled number replaces the edited text, so the modem should see exactly "ATD0301234;"
    // with nothing left of the earlier keys.
    dialAndConnect("0301234");
    EXPECT_TRUE(received("ATD0301234;"));
    EXPECT_TRUE(find<QWidget>("widgetCallInfo")->isVisible());
    EXPECT_EQ(find<QLabel>("labelCallNumber")->text(), QStringLiteral("0301234"));
    press("pushButtonStar");
    EXPECT_TRUE(WaitUntil([&] { return tones() == "*"; })) << tones();
    // "+" is offered as a tone too; it is no key tone, so nothing reaches the modem.
    press("pushButtonPlus");
    // The 5 also serves as a marker: a tone sent for the plus would stand between the two, so
    // waiting for exactly "*5" shows that none was, without a fixed delay.
    press("pushButton_5");
    EXPECT_TRUE(WaitUntil([&] { return tones() == "*5"; })) << tones();

    press("pushButtonHangup");
    ASSERT_TRUE(WaitUntil([] { return bean()->m_CallState == 0; }, 10000));
    EXPECT_FALSE(find<QWidget>("widgetCallInfo")->isVisible());
    EXPECT_TRUE(find<QLabel>("labelCallNumber")->text().isEmpty());
}

TEST_F(EditionCallSimTest, MuteButtonsToggleAndTheirPicturesFollowTheReadBean)
{
    startPad();
    dialAndConnect("0301234");
    // The rows build on each other, starting with both unmuted: mic gives (true, false), ear
    // (true, true), mic again (false, true), ear again (false, false). Reordering or dropping a
    // row breaks those after it.
    struct Click {
        const char *button;
        bool micMuted, earMuted;
        const char *micPicture, *earPicture;
    } clicks[] = {
        {"pushButtonMic", true, false, "mic_voice_silent.png", "ear_voice.png"},
        {"pushButtonEar", true, true, "mic_voice_silent.png", "ear_voice_silent.png"},
        {"pushButtonMic", false, true, "mic_voice.png", "ear_voice_silent.png"},
        {"pushButtonEar", false, false, "mic_voice.png", "ear_voice.png"},
    };
    for (const Click &c : clicks) {
        SCOPED_TRACE(c.button);
        press(c.button);
        // There is no wait here, so the click itself must have changed the bean and both pictures
        // by the time it returns. Both buttons are compared each time, to catch one click
        // repainting the other wrongly.
        EXPECT_EQ(bean()->m_MicMuted, c.micMuted);
        EXPECT_EQ(bean()->m_EarMuted, c.earMuted);
        EXPECT_EQ(styleOf("pushButtonMic"), style(c.micPicture));
        EXPECT_EQ(styleOf("pushButtonEar"), style(c.earPicture));
    }
    // A change the read-bean reports (from elsewhere) repaints the pictures.
    bean()->m_EarMuted = true;
    // Writing the field notifies nobody; the signal makes the pad read the bean again. The ear
    // stays muted from here on, which the disabled pictures below depend on.
    emit bean()->signalStatusChanged();
    EXPECT_EQ(styleOf("pushButtonEar"), style("ear_voice_silent.png"));

    // Without voice both buttons are off, with the disabled pictures of their state.
    pad->slotOnVoiceAbilityChanged(CallAbilityNone);
    EXPECT_FALSE(find<QPushButton>("pushButtonMic")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("pushButtonEar")->isEnabled());
    // The mic ended the table unmuted and the ear was muted through the bean, so the two disabled
    // pictures differ: plain for the mic, silent for the ear.
    EXPECT_EQ(styleOf("pushButtonMic"), style("mic_voice_disabled.png"));
    EXPECT_EQ(styleOf("pushButtonEar"), style("ear_voice_silent_disabled.png"));
    pad->slotOnVoiceAbilityChanged(CallAbilityAny);
    EXPECT_EQ(styleOf("pushButtonMic"), style("mic_voice.png"));
    press("pushButtonHangup");
}

TEST_F(EditionCallSimTest, AnEmergencyCallShowsTheEmergencyTextInPlaceOfTheName)
{
    startPad();
    // dialAndConnect() is not used here: the text has to appear although the simulated party never
    // answers.
    find<QLineEdit>("lineEditInput")->setText(QStringLiteral("112"));
    press("pushButtonCall");
    const QString text = OvLanguageTool::GetInstance()->GetWording(QStringLiteral("Emergency_Call_str"));
    // An empty wording would equal an empty label, and the wait below would then succeed without
    // any text being shown.
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(WaitUntil([&] { return find<QLabel>("labelCallName")->text() == text; }, 10000))
        << find<QLabel>("labelCallName")->text().toStdString();
    EXPECT_TRUE(find<QWidget>("widgetCallInfo")->isVisible());
    press("pushButtonHangup");
}

TEST_F(EditionCallSimTest, ThePickerOpensInTheCallPageAndItsLastNumberFillsTheField)
{
    startPad();
    auto *module = qobject_cast<OvFormCallModule *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::CallModule));
    ASSERT_NE(module, nullptr);
    // The module's page is set up before the click, since the click is expected to change the
    // module's current page and not only the pad.
    module->initFormUi();
    press("pushButtonSelectNumber");
    EXPECT_EQ(module->currentFormId(), OvForms::SelectContactForCall);

    // The picker is fetched after the button has opened it; the cast gives null if another
    // edition's form is registered under this id.
    auto *picker = qobject_cast<OvFormSelectContactCall_R19K *>(
        OvTopFormManager::GetInstance()->GetOvForm(OvForms::SelectContactForCall));
    ASSERT_NE(picker, nullptr);
    // Builds one picked contact as a map with the name under key "0" and the number under key "1".
    auto item = [](const char *name, const char *number) {
        return QVariant(QVariantMap{{QStringLiteral("0"), QLatin1String(name)}, {QStringLiteral("1"), QLatin1String(number)}});
    };
    auto *field = find<QLineEdit>("lineEditInput");
    // A text that is in none of the picked items, so the checks can tell a replaced field from an
    // untouched or appended one.
    field->setText(QStringLiteral("999"));
    emit picker->signalSelectCotactFinished({item("Ann", "+111"), item("Bob", "+222"), item("Cid", "+333")});
    EXPECT_EQ(field->text(), QStringLiteral("+333")) << "only the last number";
    // An empty selection clears the field; it does not keep the number from the previous pick.
    emit picker->signalSelectCotactFinished({});
    EXPECT_TRUE(field->text().isEmpty());

    press("pushButtonCallRecords");
    EXPECT_EQ(module->currentFormId(), OvForms::CallRecord);
}

} // namespace

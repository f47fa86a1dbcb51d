// The dial pad driven by its buttons against the real voice service, the SDK libraries
// of this build and the simulated modem with a voice port: a typed number is dialled,
// connects, counts, sends key tones and hangs up; a ring from a saved contact shows
// the contact and is answered with the call button.
#include "ContactSaves.h"
#include "FormCall/OvFormCall.h"
#include "FormLookups.h"
#include "OvContactRecord.h"
#include "OvFormMessageBox.h"
#include "OvLanguageTool.h"
#include "OvServicePhonebookInterface.h"
#include "OvServiceVoice.h"
#include "OvTopFormManager.h"
#include "ServiceSimFixture.h"
#include "modemsim/CallState.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using ovtest::WaitUntil;

using ovtest::word;

class CallFormsSimTest : public ovtest::RunningProgramTest {
protected:
    void SetUp() override
    {
        profileText = "[ports]\nat = 0\nmodem = 1\ndiag = 2\nvoice = 3\n[voice]\nframe_ms = 5\n[calls]\nanswer = off\n";
        RunningProgramTest::SetUp();
        root.write("vousb-capture.raw", std::string(16000, '\x11'));
        OvTopFormManager::GetInstance()->resetForTests();
        OvTopFormManager::InitFormName();
    }
    void TearDown() override
    {
        OvTopFormManager::GetInstance()->resetForTests();
        RunningProgramTest::TearDown();
    }
    static OvServiceVoice *voice()
    {
        return static_cast<OvServiceVoice *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceVoice));
    }
    static OvServiceVoiceBeanForUiRead *bean() { return OvFormBase::getVoiceReadBean(); }
    // The program started and any call possible; the dial pad built.
    void startPad()
    {
        start();
        ASSERT_TRUE(WaitUntil(started));
        ASSERT_TRUE(WaitUntil([] { return bean()->m_VoiceAbility == CallAbilityAny; }));
        voice()->setDurationTickMs(20);
        pad = qobject_cast<OvFormCall *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::Call));
        ASSERT_NE(pad, nullptr);
        pad->initFormUi();
        pad->show();
    }
    template <class W>
    W *find(const char *name) const
    {
        return pad->findChild<W *>(QString::fromLatin1(name));
    }
    void press(const char *name) const { find<QPushButton>(name)->click(); }
    QString stateText() const { return find<QLabel>("labelCallState")->text(); }
    bool shows(const char *wordingId) const
    {
        return WaitUntil([&] { return stateText() == word(wordingId); }, 10000);
    }
    std::string tones()
    {
        std::string out;
        sim->withState([&](modemsim::ModemState &state) { out = state.calls.tones; });
        return out;
    }

    OvFormCall *pad = nullptr;
};

TEST_F(CallFormsSimTest, ATypedNumberIsDialledConnectsSendsTonesAndHangsUp)
{
    startPad();
    auto *field = find<QLineEdit>("lineEditInput");
    for (const char *key : {"pushButton_0", "pushButton_3", "pushButton_0", "pushButton_1", "pushButton_1", "pushButton_1"})
        press(key);
    EXPECT_EQ(field->text(), QStringLiteral("030111"));
    EXPECT_TRUE(tones().empty()) << "keys are tones only during a call";

    press("pushButtonCall");
    ASSERT_TRUE(shows("CallForm_Dialing_str"));
    EXPECT_TRUE(received("ATD030111;"));
    EXPECT_FALSE(field->isEnabled());
    EXPECT_FALSE(find<QPushButton>("pushButtonCall")->isEnabled());

    modemsim::calls::answered(*sim);
    ASSERT_TRUE(shows("CallForm_Connecting_str"));
    auto *time = find<QLabel>("labelCallTime");
    EXPECT_TRUE(WaitUntil([&] { return time->text() >= QStringLiteral("00:00:02"); }));

    press("pushButton_5");
    press("pushButtonHash");
    EXPECT_TRUE(WaitUntil([&] { return tones() == "5#"; })) << tones();
    EXPECT_EQ(field->text(), QStringLiteral("0301115#"));

    press("pushButtonHangup");
    ASSERT_TRUE(shows("CallForm_Idle_str"));
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(field->isEnabled());
    EXPECT_EQ(time->text(), QStringLiteral("00:00:00"));
    EXPECT_TRUE(find<QPushButton>("pushButtonCall")->isEnabled());
}

TEST_F(CallFormsSimTest, ARingFromASavedContactShowsTheContactAndTheCallButtonAnswers)
{
    startPad();
    // Saved as a user saves a contact: the phonebook keeps its own copy of the picture.
    OvContactRecord contact;
    contact.setContactName(QStringLiteral("Ann Caller"));
    contact.setPhoneNumber(QStringLiteral("+4917012345"));
    contact.setLocation(1);
    contact.setHeadPortraitPath(appDir() + QStringLiteral("/Skin/hero.png"));
    auto *phonebook = qobject_cast<OvServicePhonebookInterface *>(
        OvServiceManager::GetInstance()->GetServiceModule(ServicePhoneBook));
    // Stored on the phonebook's store thread: the ring comes once it is there.
    ASSERT_TRUE(ovtest::SavedContact(
        static_cast<OvServicePhoneBookBeanForUiRead *>(OvServiceManager::GetReadBean(ServicePhoneBook)), contact,
        [&] { return phonebook->addPbRecord(contact); }));

    modemsim::calls::incoming(*sim, "+4917012345");
    ASSERT_TRUE(shows("CallForm_Coming_str"));
    // The number comes with the ring's caller notice, which may follow the ring.
    EXPECT_TRUE(WaitUntil([&] { return find<QLineEdit>("lineEditInput")->text() == QStringLiteral("Ann Caller"); }))
        << find<QLineEdit>("lineEditInput")->text().toStdString();
    EXPECT_TRUE(find<QLabel>("labelCaller")->text().contains(QStringLiteral("+4917012345")));
    auto *portrait = find<QLabel>("labelPortrait");
    EXPECT_TRUE(portrait->isVisible());
    EXPECT_FALSE(portrait->pixmap().isNull());

    press("pushButtonCall");
    ASSERT_TRUE(shows("CallForm_Connecting_str"));
    EXPECT_TRUE(received("ATA"));
    modemsim::calls::hungUp(*sim);
    ASSERT_TRUE(shows("CallForm_Idle_str"));
    EXPECT_TRUE(find<QLabel>("labelCaller")->text().isEmpty());
    EXPECT_FALSE(portrait->isVisible());
}

// While only emergency calls are possible the worker checks the number: the pad warns
// when its answer says "not an emergency number", and only then. Regression: the pad
// read the previous dial's flag before the worker had answered, so an emergency number
// was warned about and an ordinary one could pass without a word.
TEST_F(CallFormsSimTest, EmergencyOnlyDialWarnsOnceTheModemSaysTheNumberIsNotOne)
{
    startPad();
    QStringList boxes;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<OvFormMessageBox *>(w); box && box->isVisible()) {
                boxes << box->messageText();
                box->slotAccept();
            }
    });
    answerer.start(5);
    bean()->m_VoiceAbility = CallAbilityEmergency;
    pad->slotOnVoiceAbilityChanged(CallAbilityEmergency);
    auto *field = find<QLineEdit>("lineEditInput");

    field->setText(QStringLiteral("030111"));
    press("pushButtonCall");
    ASSERT_TRUE(WaitUntil([&] { return !boxes.isEmpty(); }));
    EXPECT_EQ(boxes.takeFirst(), word("Warning_CannotDial_NotEmergencyCall_str"));
    EXPECT_FALSE(received("ATD030111;"));
    EXPECT_TRUE(WaitUntil([&] { return find<QPushButton>("pushButtonCall")->isEnabled(); })) << "ready to try again";

    field->setText(QStringLiteral("112"));
    press("pushButtonCall");
    ASSERT_TRUE(shows("CallForm_Dialing_str"));
    EXPECT_TRUE(received("ATD112;"));
    EXPECT_TRUE(bean()->m_EmergencyCall);
    QTest::qWait(100);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    press("pushButtonHangup");
    ASSERT_TRUE(shows("CallForm_Idle_str"));
}

} // namespace

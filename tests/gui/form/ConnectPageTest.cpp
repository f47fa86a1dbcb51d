// The connect page against the connection service with its own database and no modem:
// the profile choice with its placeholder, the look of each connection state, and the
// checks that keep a connect from starting.
#include "FormTestFixture.h"
#include "ApnWrites.h"

#include "FormConnect/OvFormConnect.h"
#include "OvConfigKeys.h"
#include "OvConfigValue.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceRasInterface.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace ovtest;

namespace {

// The tests drive the page from two sides: through the real connection service for profiles, and
// through the read beans for connection and device states that no modem produces here. Beans and
// status delay are shared by the whole process, so TearDown puts them back.
class ConnectPageTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // Gives the test an empty set of profiles; the first test relies on finding the
        // placeholder alone.
        reopenConnectDatabase();
        // The page keeps its button off for this long after a disconnect or a failed dial. With 10
        // ms, the tests can wait it out; TearDown returns to 3000.
        OvFormConnect::SetStatusDelayMs(10);
    }
    void TearDown() override
    {
        OvFormConnect::SetStatusDelayMs(3000);
        // A page takes its first look from this field, so a state left behind would show up in the
        // next test's page.
        OvFormBase::getConnectReadBean()->m_ConnectState = CONNECT_STATE_DISCONNECTED;
        OvFormBase::getMainReadBean()->ClearStatus();
        FormTest::TearDown();
    }

    // Null when the connection service is not there or does not offer this interface, which is why
    // the first test asserts on it.
    static OvServiceRasInterface *ras()
    {
        return dynamic_cast<OvServiceRasInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceConnect));
    }
    static int addProfile(const QString &name)
    {
        OvApnRecord record;
        record.Clear();
        record.setConfigName(name);
        record.setApnAddress(name.toLower());
        ras()->processAddApn(record);
        // The write has to be finished before the new id is read from the bean; without the wait
        // the id could still be that of an earlier profile.
        ovtest::UntilApnsWritten(ras());
        return OvFormBase::getConnectReadBean()->m_LastAddedApnId;
    }
    static QStringList items(QComboBox *combo)
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }
    // Plays the service's part. The field is written before the signal goes out, so a slot that
    // reads the bean sees the same state as the signal's argument. No dialling takes place.
    static void setState(DATA_CONNECT_STATE state)
    {
        OvServiceConnectBeanForUiRead *bean = OvFormBase::getConnectReadBean();
        bean->m_ConnectState = state;
        bean->EmitSignalConnectStatusChanged(state);
    }
};

TEST_F(ConnectPageTest, ProfileListShowsThePlaceholderUntilADefaultExists)
{
    ASSERT_NE(ras(), nullptr);
    auto *page = built<OvFormConnect>(OvForms::Connect);
    ASSERT_NE(page, nullptr);
    auto *combo = page->child<QComboBox>("comboBoxAPN");
    ASSERT_NE(combo, nullptr);
    // The placeholder is an entry of its own with the literal text NULL, not an empty list.
    EXPECT_EQ(items(combo), QStringList{QStringLiteral("NULL")});
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(page->defaultApnName(), QStringLiteral("NULL"));

    const int first = addProfile(QStringLiteral("Home"));
    const int second = addProfile(QStringLiteral("Work"));
    ASSERT_LT(first, second);
    // Still no default: the placeholder stays in front of the profiles.
    EXPECT_EQ(items(combo), (QStringList{QStringLiteral("NULL"), QStringLiteral("Home"), QStringLiteral("Work")}));
    EXPECT_EQ(combo->currentIndex(), 0);

    ras()->processSetDefaultApn(second);
    // Once a default exists the placeholder leaves the list, so Work moves from index 2 to index
    // 1. The entry is therefore checked by the profile id in its item data and not by position.
    EXPECT_EQ(items(combo), (QStringList{QStringLiteral("Home"), QStringLiteral("Work")}));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Work"));
    EXPECT_EQ(combo->itemData(combo->currentIndex()).toInt(), second);
    EXPECT_EQ(page->defaultApnName(), QStringLiteral("Work"));
}

TEST_F(ConnectPageTest, ADefaultForgottenByTheConfigurationBringsThePlaceholderBack)
{
    const int id = addProfile(QStringLiteral("Home"));
    ras()->processSetDefaultApn(id);
    auto *page = built<OvFormConnect>(OvForms::Connect);
    ASSERT_NE(page, nullptr);
    auto *combo = page->child<QComboBox>("comboBoxAPN");
    // The default must be showing first; otherwise the placeholder further down would prove
    // nothing.
    ASSERT_EQ(combo->currentText(), QStringLiteral("Home"));

    // A factory reset's configuration names no default: the old one's name goes too.
    OvConfig::writeNumber(OvConfigKey::DefaultApnId, -1);
    // The test writes the configuration directly and calls the slot itself to make the page read
    // it again. The page has to drop the name it showed, and the profile held in the bean is
    // emptied too.
    page->slotRefreshDefaultApn();
    EXPECT_EQ(combo->currentText(), QStringLiteral("NULL"));
    EXPECT_EQ(page->defaultApnName(), QStringLiteral("NULL"));
    EXPECT_TRUE(OvFormBase::getConnectReadBean()->m_CurrentApn.getConfigName().isEmpty());
}

TEST_F(ConnectPageTest, ButtonAndStatusFollowTheConnectionState)
{
    // Set before the page is built. Without a started device the button would stay off even after
    // the wait, as the test with the removed device shows.
    OvFormBase::getMainReadBean()->m_DeviceStatus = OvServiceMainBeanForUiRead::DeviceStarted;
    auto *page = built<OvFormConnect>(OvForms::Connect);
    ASSERT_NE(page, nullptr);
    auto *button = page->child<QPushButton>("pushButtonConnect");
    auto *combo = page->child<QComboBox>("comboBoxAPN");
    ASSERT_TRUE(button && combo);
    EXPECT_EQ(button->text(), QStringLiteral("Connect"));

    setState(CONNECT_STATE_CONNECTING);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_EQ(page->currentStatusWordingId(), QStringLiteral("Internet_Connecting_Str"));

    setState(CONNECT_STATE_CONNECTED);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->text(), QStringLiteral("Disconnect"));
    EXPECT_EQ(page->currentStatusWordingId(), QStringLiteral("Internet_Connected_Str"));

    setState(CONNECT_STATE_DISCONNECTING);
    EXPECT_FALSE(button->isEnabled());

    // Disconnected: the button rests disabled for the status wait, then comes back.
    setState(CONNECT_STATE_DISCONNECTED);
    // Checked before any event runs, so the 10 ms timer cannot have fired yet. qWaitFor then runs
    // the event loop, which lets it fire.
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->text(), QStringLiteral("Connect"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return button->isEnabled(); }, 2000));
    EXPECT_TRUE(combo->isEnabled());

    // A failed dial: disabled, and again enabled once the wait is over.
    OvFormBase::getConnectReadBean()->EmitConnectSignal(CONNECT_SIGNAL_CONNECT_FAILED);
    // The connection state did not change here; the failure signal alone starts the same wait and
    // sets the status text.
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(page->currentStatusWordingId(), QStringLiteral("Internet_Disconnected_Str"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return button->isEnabled(); }, 2000));
}

// Regression: a page built while a connection was up (an automatic connect at start)
// showed "Connect" and "Disconnected" until the next change of the connection.
TEST_F(ConnectPageTest, PageBuiltLaterShowsTheConnectionStateTheServiceHolds)
{
    struct Case {
        DATA_CONNECT_STATE state;
        const char *button;
        const char *status;
        bool enabled;
    };
    // Wording and usability are separate: while connecting the button already rests on Connect but
    // is off, and while disconnecting it still says Disconnect, also off.
    const Case cases[] = {
        {CONNECT_STATE_CONNECTED, "Internet_Disconnect_Str", "Internet_Connected_Str", true},
        {CONNECT_STATE_CONNECTING, "Internet_Connect_Str", "Internet_Connecting_Str", false},
        {CONNECT_STATE_DISCONNECTING, "Internet_Disconnect_Str", "Internet_Disconnecting_Str", false},
        // No network service without a modem: nothing to dial on.
        {CONNECT_STATE_DISCONNECTED, "Internet_Connect_Str", "Internet_Disconnected_Str", false},
    };
    OvFormBase::getMainReadBean()->m_DeviceStatus = OvServiceMainBeanForUiRead::DeviceStarted;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        // Drops the forms built so far, so that built makes a new page for this case instead of
        // returning the last one. The form names have to be registered again after the reset.
        registry().resetForTests();
        OvTopFormManager::InitFormName();
        // No signal is sent on purpose: the new page can learn the state from the bean alone.
        OvFormBase::getConnectReadBean()->m_ConnectState = c.state;
        auto *page = built<OvFormConnect>(OvForms::Connect);
        ASSERT_NE(page, nullptr);
        auto *button = page->child<QPushButton>("pushButtonConnect");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(page->currentButtonWordingId(), QLatin1String(c.button));
        EXPECT_EQ(page->currentStatusWordingId(), QLatin1String(c.status));
        EXPECT_EQ(button->isEnabled(), c.enabled);
    }
}

TEST_F(ConnectPageTest, NoModemKeepsTheButtonDisabledAfterTheWait)
{
    OvFormBase::getMainReadBean()->m_DeviceStatus = OvServiceMainBeanForUiRead::DeviceRemoved;
    auto *page = built<OvFormConnect>(OvForms::Connect);
    ASSERT_NE(page, nullptr);
    auto *button = page->child<QPushButton>("pushButtonConnect");
    setState(CONNECT_STATE_DISCONNECTED);
    // Ten times the status delay, so the wait is over and the button is off because of the missing
    // modem.
    QTest::qWait(100);
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(ConnectPageTest, ConnectWithoutAChosenProfileWarnsAndStartsNothing)
{
    const int id = addProfile(QStringLiteral("Home"));
    ras()->processSetDefaultApn(id);
    auto *page = built<OvFormConnect>(OvForms::Connect);
    ASSERT_NE(page, nullptr);
    auto *combo = page->child<QComboBox>("comboBoxAPN");
    // An index of -1 means no entry is chosen at all, which is a different case from the
    // placeholder being chosen.
    combo->setCurrentIndex(-1);

    page->slotConnectClicked();
    // The slot logs a begin and an end line. Begin without end shows that it was entered and left
    // early at its check.
    EXPECT_EQ(formLogWith(QStringLiteral("OvFormConnect::slotConnectClicked begin")).size(), 1);
    EXPECT_TRUE(formLogWith(QStringLiteral("OvFormConnect::slotConnectClicked end")).isEmpty());
    EXPECT_EQ(OvFormBase::getConnectReadBean()->m_ConnectState, CONNECT_STATE_DISCONNECTED);
}

TEST_F(ConnectPageTest, ConnectWithOnlyThePlaceholderWarnsAndStartsNothing)
{
    // No profile at all, and profiles without a default: both show the placeholder.
    for (const bool withProfile : {false, true}) {
        SCOPED_TRACE(withProfile);
        // The profile is added but not made the default, so the placeholder stays in front and
        // remains the current entry.
        if (withProfile)
            addProfile(QStringLiteral("Home"));
        auto *page = built<OvFormConnect>(OvForms::Connect);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->child<QComboBox>("comboBoxAPN")->currentText(), QStringLiteral("NULL"));
        // The second pass sees the log lines of the first as well, so the count is compared with
        // the one before the call and not with zero.
        const qsizetype before = formLogWith(QStringLiteral("OvFormConnect::slotConnectClicked end")).size();
        page->slotConnectClicked();
        EXPECT_EQ(formLogWith(QStringLiteral("OvFormConnect::slotConnectClicked end")).size(), before);
        EXPECT_EQ(OvFormBase::getConnectReadBean()->m_ConnectState, CONNECT_STATE_DISCONNECTED);
    }
}

TEST_F(ConnectPageTest, ExitWhileDisconnectedIsAllowedAndAfterTheUpdaterAnnouncedItselfToo)
{
    auto *page = built<OvFormConnect>(OvForms::Connect);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->formShouldClose());
    // Just the field changes, with no signal, so the page is not told of a disconnect under way.
    // After the updater's notice it must agree to close even though the state is not disconnected.
    OvFormBase::getConnectReadBean()->m_ConnectState = CONNECT_STATE_DISCONNECTING;
    page->slotBeginUpdateFirmware();
    EXPECT_TRUE(page->formShouldClose());
}

TEST_F(ConnectPageTest, NoLinkReasonIsShownAndKeepsConnectOff)
{
    const QString reason = QStringLiteral("No data link in this demo: it needs a network namespace of its own.");
    // Has to be in the environment before the page is built, because the reason is expected in the
    // label right away. It is removed at the end so that later pages in this process do not show
    // it.
    qputenv("PEMDASH_NO_LINK_REASON", reason.toUtf8());
    OvFormBase::getMainReadBean()->m_DeviceStatus = OvServiceMainBeanForUiRead::DeviceStarted;
    auto *page = built<OvFormConnect>(OvForms::Connect);
    ASSERT_NE(page, nullptr);
    auto *button = page->child<QPushButton>("pushButtonConnect");
    auto *status = page->child<QLabel>("labelStatusText");
    ASSERT_TRUE(button && status);
    EXPECT_EQ(status->text(), reason);
    // Neither the status wait nor a network status makes the button usable.
    setState(CONNECT_STATE_DISCONNECTED);
    // Five times the status delay: on other pages with a started device the button would be back
    // by now.
    QTest::qWait(50);
    page->slotNetworkStatusChanged();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(status->text(), reason);
    qunsetenv("PEMDASH_NO_LINK_REASON");
}

// Regression: with a modem that stopped answering, Connect stayed usable (a dial of
// 34 s, "Disconnected", then a disabled button with no reason).
TEST_F(ConnectPageTest, ASilentModemKeepsConnectOffAndSaysWhy)
{
    OvServiceMainBeanForUiRead *main = OvFormBase::getMainReadBean();
    main->m_DeviceStatus = OvServiceMainBeanForUiRead::DeviceStarted;
    auto *page = built<OvFormConnect>(OvForms::Connect);
    ASSERT_NE(page, nullptr);
    auto *button = page->child<QPushButton>("pushButtonConnect");
    auto *status = page->child<QLabel>("labelStatusText");
    ASSERT_TRUE(button && status);
    setState(CONNECT_STATE_DISCONNECTED);
    // The button must be usable first, so that its going off below can be put down to the device
    // status.
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isEnabled(); }, 2000));
    const QString before = status->text();

    // The device status is a plain field; the page hears of it through the signal that follows, so
    // the two go together in this order.
    main->m_DeviceStatus = OvServiceMainBeanForUiRead::DeviceNotAnswering;
    main->EmitSignalStatusChanged();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(status->text(), QStringLiteral("Modem not answering"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Modem not answering"));
    setState(CONNECT_STATE_DISCONNECTED); // the status wait ends with the button still off
    QTest::qWait(50);
    EXPECT_FALSE(button->isEnabled());

    main->m_DeviceStatus = OvServiceMainBeanForUiRead::DeviceStarted;
    main->EmitSignalStatusChanged();
    // The earlier status text returns with the signal itself. The button is brought back through
    // another disconnected state and its wait, as at the start of the test.
    EXPECT_EQ(status->text(), before);
    EXPECT_NE(button->toolTip(), QStringLiteral("Modem not answering"));
    setState(CONNECT_STATE_DISCONNECTED);
    EXPECT_TRUE(QTest::qWaitFor([&] { return button->isEnabled(); }, 2000)) << "usable again";
}

} // namespace

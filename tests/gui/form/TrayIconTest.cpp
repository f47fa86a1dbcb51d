// The tray icon: status pictures and tooltips chosen by the read-beans, the rate
// tooltip in bit/s, the new-message blink, the menu by configuration and the restore
// of the main window; offscreen, so only the icon's own state is looked at.
#include "FormTestFixture.h"

#include "FormMain/OvFormMain.h"
#include "FormMain/OvSystemTrayIcon.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceSms.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvServiceSystemSettingBeanForUiRead.h"
#include "OvServiceVoiceBeanForUiRead.h"
#include "OvGlobalEnv.h"
#include "OvMainUi.h"
#include "OvSmsDbAccessor.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>
#include <QSet>

#include <memory>

using namespace ovtest;

namespace {

// The tests write these beans' fields and emit their signals themselves in place of the services;
// the tray icon reacts to the same objects.
OvServiceMainBeanForUiRead *trayMainBean() { return bean<OvServiceMainBeanForUiRead>(ServiceMain); }
OvServiceNetworkBeanForUiRead *trayNetworkBean() { return bean<OvServiceNetworkBeanForUiRead>(ServiceNetwork); }
OvServiceConnectBeanForUiRead *trayConnectBean() { return bean<OvServiceConnectBeanForUiRead>(ServiceConnect); }
OvServiceSmsBeanForUiRead *traySmsBean() { return bean<OvServiceSmsBeanForUiRead>(ServiceSms); }

// A test makes its icon with makeTray() or takes the one of the main window through
// builtMainsIcon(). The beans are reset both before and after each test, so that what one test
// wrote does not choose the status the next one starts from.
class TrayIconTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        resetBeans();
        // Far below the 500 that TearDown puts back, so that a blink test sees several ticks in a
        // short wait. The setting is static and outlives the icon, hence the restore.
        OvSystemTrayIcon::setBlinkInterval(10);
    }
    void TearDown() override
    {
        // The icon goes first: while it lives it still reacts to the beans, which are reset next,
        // and to the environment that the base class takes down last.
        tray.reset();
        OvSystemTrayIcon::setBlinkInterval(500);
        resetBeans();
        FormTest::TearDown();
    }
    // The plain assignments here raise no signal, so an icon that already exists would not follow
    // them. Call this while no tray is alive, as SetUp and TearDown do.
    static void resetBeans()
    {
        trayMainBean()->ClearStatus();
        trayNetworkBean()->ClearStatus();
        trayConnectBean()->m_ConnectState = CONNECT_STATE_DISCONNECTED;
        trayConnectBean()->m_ConnectionInfo = ConnectionDataItem();
        traySmsBean()->m_HasNewSms = false;
        traySmsBean()->m_UnreadSmsList.clear();
        bean<OvServiceVoiceBeanForUiRead>(ServiceVoice)->m_CallState = 0;
        bean<OvServiceSimCardBeanForUiRead>(ServiceSimCard)->m_SimStartStep = 0;
        // A single language is the plain case in which the menu has no language submenu; tests
        // that want one put in a second entry.
        bean<OvServiceSystemSettingBeanForUiRead>(ServiceSystemSetting)->m_LanguageList = {
            {QStringLiteral("English"), QStringLiteral("English")}};
    }
    OvSystemTrayIcon &makeTray()
    {
        // The new icon is complete before the assignment deletes the old one, so two exist for a
        // moment. References from an earlier call dangle afterwards; a test that calls this again
        // must not use them.
        tray = std::make_unique<OvSystemTrayIcon>();
        return *tray;
    }
    // Expected texts are looked up by wording id, so the comparisons do not depend on the words of
    // one language.
    static QString tip(const char *id) { return OvLanguageTool::GetInstance()->GetWording(QLatin1String(id)); }
    // The field is written before the signal goes out, so a slot that reads the bean finds the
    // same state as the one in the signal's argument.
    static void connectState(DATA_CONNECT_STATE s)
    {
        trayConnectBean()->m_ConnectState = s;
        trayConnectBean()->EmitSignalConnectStatusChanged(s);
    }
    // An entry with a submenu is listed by the submenu's object name, any other by its action's. A
    // separator has no object name and shows up as an empty string, which is the "" in the
    // expected lists.
    static QStringList menuEntries(QMenu *menu)
    {
        QStringList names;
        for (QAction *action : menu->actions())
            names << (action->menu() ? action->menu()->objectName() : action->objectName());
        return names;
    }

    // The main window, built, and the tray icon it made (null when either is missing).
    static OvSystemTrayIcon *builtMainsIcon(OvFormMain *&main)
    {
        // This icon is not put into the tray member, so the reset in TearDown does not delete it.
        // The caller must check the result before using either pointer.
        main = built<OvFormMain>(OvForms::Main);
        return main ? OvSystemTrayIcon::of(main) : nullptr;
    }

    // Empty until makeTray() is called; the tests on the main window's icon leave it so.
    std::unique_ptr<OvSystemTrayIcon> tray;
};

TEST_F(TrayIconTest, EveryStatusHasItsPictureAndTooltipAndThePicturesExist)
{
    for (int status = 0; status <= 15; ++status) {
        EXPECT_FALSE(OvSystemTrayIcon::pictureName(status).isEmpty()) << status;
        EXPECT_TRUE(QFile::exists(path(QStringLiteral("Skin/") + OvSystemTrayIcon::pictureName(status)))) << status;
        // The byte array made by toLatin1() lives until the end of the full expression, so the
        // pointer stays valid during the call to tip().
        EXPECT_FALSE(tip(OvSystemTrayIcon::tooltipWordingId(status).toLatin1().constData()).isEmpty()) << status;
    }
    // One past the last status and one below the first: both lookups answer with an empty string.
    EXPECT_TRUE(OvSystemTrayIcon::pictureName(16).isEmpty());
    EXPECT_TRUE(OvSystemTrayIcon::tooltipWordingId(-1).isEmpty());
    // Status 9 is a number of its own but shares the picture of 8.
    EXPECT_EQ(OvSystemTrayIcon::pictureName(9), OvSystemTrayIcon::pictureName(8));
}

TEST_F(TrayIconTest, RulesChooseTheStatusFromTheReadBeans)
{
    OvSystemTrayIcon &icon = makeTray();
    EXPECT_EQ(icon.currentStatus(), TrayIconStatus_NoDevice);
    EXPECT_EQ(icon.toolTip(), tip("TrayIcon_NoDevice_Tip"));
    EXPECT_FALSE(icon.icon().isNull());

    // The rows run in order on one icon, and some depend on the row before: {3, 0} expects
    // DeviceOnline because {2, 0} left it there. The last row brings the device back online after
    // {5, 0}, which the network checks below start from.
    struct Case {
        int device;
        int simError;
        TrayIconStatus expected;
    };
    // Device rule; a SIM error wins over the device status; 3 (started) changes nothing.
    for (const Case &c : {Case{2, 0, TrayIconStatus_DeviceOnline}, Case{3, 0, TrayIconStatus_DeviceOnline},
                          Case{2, 1, TrayIconStatus_NoSim}, Case{2, 2, TrayIconStatus_SimInvalid},
                          Case{2, 3, TrayIconStatus_SimFailed}, Case{4, 0, TrayIconStatus_SimFailed},
                          Case{5, 0, TrayIconStatus_NoDevice}, Case{2, 0, TrayIconStatus_DeviceOnline}}) {
        trayMainBean()->m_DeviceStatus = c.device;
        trayMainBean()->m_SimStatus = c.simError;
        // Both fields are set before the single signal, so the icon judges the pair: device 2
        // alone gives DeviceOnline, but with SIM error 1 it gives NoSim.
        trayMainBean()->EmitSignalStatusChanged();
        EXPECT_EQ(icon.currentStatus(), c.expected) << c.device << "/" << c.simError;
    }

    // Network rule: nothing before network information arrived; limited service is
    // the no-signal status 8, never 9.
    trayNetworkBean()->m_ServiceType = 1;
    // The valid flag is still false here, so service type 1 must leave the status from the device
    // rule in place.
    trayNetworkBean()->EmitSignalStatusChanged();
    EXPECT_EQ(icon.currentStatus(), TrayIconStatus_DeviceOnline);
    // The service type stays 1 and nothing but the flag changes, so the step to NoSignal is due to
    // the flag.
    trayNetworkBean()->m_IsInfoValid = true;
    trayNetworkBean()->EmitSignalStatusChanged();
    EXPECT_EQ(icon.currentStatus(), TrayIconStatus_NoSignal);
    trayNetworkBean()->m_ServiceType = 4;
    trayNetworkBean()->EmitSignalStatusChanged();
    EXPECT_EQ(icon.currentStatus(), TrayIconStatus_DeviceReady);
    EXPECT_EQ(icon.currentPictureName(), QStringLiteral("trayicon_deviceready.svg"));

    // Connection rule.
    for (auto [state, expected] : {std::pair{CONNECT_STATE_CONNECTING, TrayIconStatus_DataConnecting},
                                   std::pair{CONNECT_STATE_CONNECTED, TrayIconStatus_DataConnected},
                                   std::pair{CONNECT_STATE_DISCONNECTING, TrayIconStatus_DataDisconnecting},
                                   std::pair{CONNECT_STATE_DISCONNECTED, TrayIconStatus_DeviceReady}}) {
        // The rows follow one whole connection; DISCONNECTED at the end brings back the
        // DeviceReady that stood before the first row.
        connectState(state);
        EXPECT_EQ(icon.currentStatus(), expected) << state;
        EXPECT_EQ(icon.currentPictureName(), OvSystemTrayIcon::pictureName(expected)) << state;
    }
}

TEST_F(TrayIconTest, ConnectedTooltipCarriesTheRatesInBitsPerSecondOnlyWhenANumberSaysSo)
{
    OvSystemTrayIcon &icon = makeTray();
    // A reference into the bean, not a copy: the later write to m_TxRate reaches the icon's source
    // directly.
    ConnectionDataItem &info = trayConnectBean()->m_ConnectionInfo;
    // This is 98304 bit/s, and divided by 1024 it gives the expected 96.00 Kbps. The received
    // rate, 8388608 bit/s, is divided by 1024 twice and gives 8.00 Mbps.
    info.m_TxRate = 12 * 1024 * 8;      // 12 KB/s sent, in bit/s
    info.m_RxRate = 1024ULL * 1024 * 8; // 1 MB/s received
    // 65 seconds, shown as 00:01:05.
    info.m_DurationInMS = 65000;

    // The menu keys of this same section accept "enabled", but this key does not count it as on,
    // so the plain connected tooltip must stay.
    setConfig(QStringLiteral("TrayIconFunction"), QStringLiteral("TrayIcon_Connected_RateShow"),
              QStringLiteral("enabled"));
    connectState(CONNECT_STATE_CONNECTED);
    EXPECT_EQ(icon.toolTip(), tip("TrayIcon_DataConnected_Tip"));

    setConfig(QStringLiteral("TrayIconFunction"), QStringLiteral("TrayIcon_Connected_RateShow"), QStringLiteral("1"));
    // The state is the same as before and the icon was made before the setting changed. The
    // tooltip must still change, so the setting cannot be read just once at construction.
    connectState(CONNECT_STATE_CONNECTED);
    EXPECT_EQ(icon.toolTip(), tip("TrayIcon_UploadRate_Tip") + QStringLiteral("96.00 Kbps\n") +
                                  tip("TrayIcon_DownloadRate_Tip") + QStringLiteral("8.00 Mbps\n") +
                                  tip("TrayIcon_ConnectDuration_Tip") + QStringLiteral("00:01:05"));

    // A network refresh while connected rebuilds the block with the new figures.
    info.m_TxRate = 0;
    trayNetworkBean()->m_IsInfoValid = true;
    trayNetworkBean()->m_ServiceType = 3;
    trayNetworkBean()->EmitSignalStatusChanged();
    // A rate of zero is printed as 0.00 Kbps rather than left out. The comparison stops after the
    // first line because the upload rate is the figure that changed.
    EXPECT_TRUE(icon.toolTip().startsWith(tip("TrayIcon_UploadRate_Tip") + QStringLiteral("0.00 Kbps\n")));
}

TEST_F(TrayIconTest, NewMessageBlinksAndOnlyTheTooltipFollowsTheConnectionMeanwhile)
{
    OvSystemTrayIcon &icon = makeTray();
    connectState(CONNECT_STATE_DISCONNECTED);
    emit traySmsBean()->signalSmsPlayNewSMS();
    EXPECT_FALSE(icon.isBlinking()) << "no blink without the new-message flag";

    // The flag and the signal are both needed: the signal alone has just been shown to start
    // nothing.
    traySmsBean()->m_HasNewSms = true;
    emit traySmsBean()->signalSmsPlayNewSMS();
    ASSERT_TRUE(icon.isBlinking());
    QStringList seen;
    QSet<qint64> icons;  // the blink swaps two prepared pictures, it makes none per tick
    ASSERT_TRUE(waitUntil([&] {
        // A name is added when it differs from the last one, so six entries mean at least five
        // swaps, however often the condition is polled.
        if (seen.isEmpty() || seen.last() != icon.currentPictureName())
            seen << icon.currentPictureName();
        // The cache key tells one icon's contents from another's. An icon built anew at a tick
        // would bring a new key and push the count past two.
        icons.insert(icon.icon().cacheKey());
        return seen.size() >= 6;
    }));
    EXPECT_TRUE(seen.contains(QStringLiteral("trayicon_newsms.svg")));
    EXPECT_EQ(icons.size(), 2);
    EXPECT_EQ(icon.toolTip(), tip("TrayIcon_NewSms_Tip"));

    // Connecting while blinking: the tooltip changes, the picture keeps alternating.
    connectState(CONNECT_STATE_CONNECTING);
    EXPECT_EQ(icon.toolTip(), tip("TrayIcon_DataConnecting_Tip"));
    EXPECT_NE(icon.currentPictureName(), QStringLiteral("trayicon_connecting.svg"));

    // The message read elsewhere: the blink stops at the next tick, the picture stays.
    traySmsBean()->m_HasNewSms = false;
    ASSERT_TRUE(waitUntil([&] { return !icon.isBlinking(); }));
    const QString last = icon.currentPictureName();
    // About three blink intervals: a timer still running would have swapped the picture by then.
    QTest::qWait(30);
    EXPECT_EQ(icon.currentPictureName(), last);
}

TEST_F(TrayIconTest, UnreadInTrayStopsWhenNoUnreadSimMessageIsLeft)
{
    // With this setting the unread SIM messages keep the blink going, not the new-message flag,
    // which stays true to the end of this test.
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("isSomeSmsUnreadInTray"), QStringLiteral("1"));
    // An SMS service of this test's folder: one made by an earlier test reads the
    // store of that test's folder.
    OvServiceSms sms;
    OvServiceBase *previous = OvServiceManager::GetInstance()->replaceServiceForTests(ServiceSms, &sms);
    // Declared after the service, so it runs before the service is destroyed, also when an ASSERT
    // leaves the test early. The tray goes first because its ticks use the service; then the
    // previous service is put back, so the manager keeps no pointer to a dead local.
    const auto restore = qScopeGuard([&] {
        tray.reset();
        OvServiceManager::GetInstance()->replaceServiceForTests(ServiceSms, previous);
    });
    OvSystemTrayIcon &icon = makeTray();
    connectState(CONNECT_STATE_CONNECTED);
    // The SMS service lists the unread SIM messages from the store at every tick.
    OvSmsDbAccessor store(OvGlobalEnv::DefaultDBPath);
    OvSmsRecord unread;
    unread.setSmsNumber(QStringLiteral("+4915112345678"));
    unread.setLocation(LOCATION_SIM);
    unread.setExtendBoxType(SMS_EXTEND_UNREAD);
    ASSERT_TRUE(store.InsertItem(unread));
    traySmsBean()->m_HasNewSms = true;
    emit traySmsBean()->signalSmsPlayNewSMS();
    ASSERT_TRUE(waitUntil([&] { return icon.currentPictureName() == QStringLiteral("trayicon_newsms.svg"); }));
    // Nothing in this test fills the list, so an entry in it shows that the icon had the service
    // read the store.
    EXPECT_FALSE(traySmsBean()->m_UnreadSmsList.isEmpty());
    // Deleting by id needs the id the record carries after the insert. No signal follows, so the
    // next reading of the store has to notice the loss.
    store.DeleteItem(unread.getID()); // read elsewhere
    ASSERT_TRUE(waitUntil([&] { return !icon.isBlinking(); }));
    // Device-ready picture even with a connection up.
    EXPECT_EQ(icon.currentPictureName(), QStringLiteral("trayicon_deviceready.svg"));
}

TEST_F(TrayIconTest, MenuHoldsWhatTheConfigurationEnables)
{
    const char *const keys[] = {"TrayIcon_TrayMenu_Language", "TrayIcon_TrayMenu_Diagnose", "TrayIcon_TrayMenu_About",
                                "TrayIcon_TrayMenu_ResetFactory", "TrayIcon_TrayMenu_Update"};
    for (const char *key : keys)
        setConfig(QStringLiteral("TrayIconFunction"), QLatin1String(key), QStringLiteral("disabled"));
    {
        // The block ends the use of this reference before the next makeTray() deletes the icon.
        OvSystemTrayIcon &icon = makeTray();
        // The window's own entry heads the menu, a separator after it.
        EXPECT_EQ(menuEntries(icon.trayMenu()), (QStringList{"actionTrayOpen", "", "actionTrayHelp", "actionTrayExit"}));
        EXPECT_EQ(icon.contextMenu(), icon.trayMenu());
        EXPECT_EQ(icon.exitAction()->text(), tip("TrayIcon_Exit_Str"));
    }
    for (const char *key : keys)
        setConfig(QStringLiteral("TrayIconFunction"), QLatin1String(key), QStringLiteral("enabled"));
    // One language only: no submenu, whatever the configuration says.
    EXPECT_EQ(menuEntries(makeTray().trayMenu()),
              (QStringList{"actionTrayOpen", "", "actionTrayDiagnose", "actionTrayHelp", "actionTrayAbout",
                           "actionTrayResetFactory", "actionTrayUpdate", "actionTrayExit"}));

    bean<OvServiceSystemSettingBeanForUiRead>(ServiceSystemSetting)->m_LanguageList = {
        {QStringLiteral("English"), QStringLiteral("English")}, {QStringLiteral("Deutsch"), QStringLiteral("Deutsch")}};
    // Exit was in both lists above without this key being set here, so it is shown by default and
    // has to be switched off.
    setConfig(QStringLiteral("TrayIconFunction"), QStringLiteral("TrayIcon_TrayMenu_Exit"), QStringLiteral("disabled"));
    OvSystemTrayIcon &icon = makeTray();
    // Index 2 is the first place after the window's entry and the separator.
    EXPECT_EQ(menuEntries(icon.trayMenu()).value(2), QStringLiteral("menuTrayLanguage"));
    EXPECT_FALSE(menuEntries(icon.trayMenu()).contains(QStringLiteral("actionTrayExit")));
    const QList<QAction *> languages = icon.languageMenu()->actions();
    ASSERT_EQ(languages.size(), 2);
    EXPECT_TRUE(languages.at(0)->isChecked());
    EXPECT_FALSE(languages.at(1)->isChecked());
    EXPECT_EQ(languages.at(1)->data().toString(), QStringLiteral("Deutsch"));
}

// A tray made before the settings service read its list (a start shows the window
// first): the language entries come when the list is read, after the window's entry, and a
// list read again makes them again rather than a second submenu.
TEST_F(TrayIconTest, LanguageEntriesComeWhenTheListIsRead)
{
    setConfig(QStringLiteral("TrayIconFunction"), QStringLiteral("TrayIcon_TrayMenu_Language"), QStringLiteral("enabled"));
    auto *settings = bean<OvServiceSystemSettingBeanForUiRead>(ServiceSystemSetting);
    // An empty list stands for settings not read yet.
    settings->m_LanguageList.clear();
    OvSystemTrayIcon &icon = makeTray();
    EXPECT_FALSE(menuEntries(icon.trayMenu()).contains(QStringLiteral("menuTrayLanguage")));

    settings->m_LanguageList = {{QStringLiteral("English"), QStringLiteral("English")},
                                {QStringLiteral("Deutsch"), QStringLiteral("Deutsch")}};
    // The icon already exists, so its menu has to change in place.
    emit settings->signalLanguageInitFinished();
    EXPECT_EQ(menuEntries(icon.trayMenu()).value(2), QStringLiteral("menuTrayLanguage"));
    ASSERT_NE(icon.languageMenu(), nullptr);
    EXPECT_EQ(icon.languageMenu()->actions().size(), 2);

    emit settings->signalLanguageInitFinished();
    EXPECT_EQ(menuEntries(icon.trayMenu()).count(QStringLiteral("menuTrayLanguage")), 1);
    // Still two and not four: the second signal replaces the entries instead of adding to them.
    EXPECT_EQ(icon.languageMenu()->actions().size(), 2);
}

// Each event sets the item on or off by itself, and earlier states are not weighed against it. The
// steps below therefore depend on their order.
TEST_F(TrayIconTest, ResetFactoryItemFollowsWhicheverHappenedLast)
{
    OvSystemTrayIcon &icon = makeTray();
    QAction *reset = icon.resetFactoryAction();
    EXPECT_FALSE(reset->isEnabled());
    auto *sim = bean<OvServiceSimCardBeanForUiRead>(ServiceSimCard);
    sim->m_SimStartStep = 5;
    sim->EmitSignalStatusChanged();
    EXPECT_TRUE(reset->isEnabled());
    connectState(CONNECT_STATE_CONNECTING);
    EXPECT_FALSE(reset->isEnabled());
    // The bean's state is still CONNECTING; the failure signal alone enables the item again.
    trayConnectBean()->EmitConnectSignal(CONNECT_SIGNAL_CONNECT_FAILED);
    EXPECT_TRUE(reset->isEnabled());
    auto *voice = bean<OvServiceVoiceBeanForUiRead>(ServiceVoice);
    voice->m_CallState = 3;
    // The SIM step is still 5, yet the call disables the item because it came later.
    voice->EmitSignalStatusChanged();
    EXPECT_FALSE(reset->isEnabled());
    // The direct call wins in the same way, although the call state is still 3.
    icon.setActionStatus(true);
    EXPECT_TRUE(reset->isEnabled());
}

// The icon docks just after the window's first paint when the start awaits one (as a
// start that opens the window does), at once when none is awaited (a start minimized),
// and never once the program has begun to quit.
TEST_F(TrayIconTest, DocksAfterTheWindowsFirstPaint)
{
    // Announced before the window is built, because its icon decides about docking as it is made;
    // without this call it docks at once, as the next test shows.
    OvMainUi::ExpectFirstPaint(60000);
    OvFormMain *main = nullptr;
    OvSystemTrayIcon *icon = builtMainsIcon(main);
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->isVisible()) << "docked before the window painted";
    main->show();
    EXPECT_TRUE(waitUntil([icon] { return icon->isVisible(); }, 5000));
    main->hide();
}

TEST_F(TrayIconTest, DocksAtOnceWhenNoPaintIsAwaited)
{
    OvFormMain *main = nullptr;
    OvSystemTrayIcon *icon = builtMainsIcon(main);
    ASSERT_NE(icon, nullptr);
    // The window has not been shown at this point, so the icon cannot have waited for a paint.
    EXPECT_TRUE(icon->isVisible());
}

TEST_F(TrayIconTest, StaysOutOfTheTrayWhenTheProgramQuitsBeforeThePaint)
{
    OvMainUi::ExpectFirstPaint(60000);
    OvFormMain *main = nullptr;
    OvSystemTrayIcon *icon = builtMainsIcon(main);
    ASSERT_NE(icon, nullptr);
    // Sent after the icon was made but before the window is shown, so the quit comes while docking
    // is still pending.
    emit main->signalAboutToQuit();
    main->show();
    // That something does not happen cannot be polled for, so a fixed time has to pass before the
    // check.
    QTest::qWait(1500);  // past the paint
    EXPECT_FALSE(icon->isVisible());
    main->hide();
}

TEST_F(TrayIconTest, AClickDoubleClickOrOpenRestoresTheMainWindow)
{
    OvFormMain *main = nullptr;
    OvSystemTrayIcon *icon = builtMainsIcon(main);
    ASSERT_NE(icon, nullptr);
    main->show();
    ASSERT_TRUE(waitUntil([icon] { return icon->isVisible(); }, 5000));
    main->hide();
    // The activation signals are emitted by hand, since offscreen there is no tray to click in.
    emit icon->activated(QSystemTrayIcon::Context);
    EXPECT_FALSE(main->isVisible()) << "the right button opens the menu only";
    emit icon->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(main->isVisible());
    // A single click restores too, and so does the menu's Open.
    main->hide();
    emit icon->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(main->isVisible());
    main->hide();
    // Open is the first entry of the menu, so this goes through the action itself and not through
    // the activation signal.
    icon->trayMenu()->actions().first()->trigger();
    EXPECT_TRUE(main->isVisible());
    main->showMinimized();
    emit icon->activated(QSystemTrayIcon::DoubleClick);
    // Qt counts a minimized window as visible, so isVisible() would prove nothing here.
    EXPECT_FALSE(main->isMinimized());
    main->hide();
}

} // namespace

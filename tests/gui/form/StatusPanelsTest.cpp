// The device and connection status panels of the connect page, fed through the real
// read-beans; the alert sounds reach the player script as one argument each.
#include "FormTestFixture.h"

#include "OvAlertSound.h"
#include "FormMain/OvFormConnectStatus.h"
#include "FormMain/OvFormDeviceStatus.h"
#include "OvDataTransformTool.h"
#include "OvFunctionConfig.h"
#include "OvGlobalEnv.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServiceSimCardBeanForUiRead.h"

#include <QDir>
#include <QFile>
#include <QLabel>

using namespace ovtest;

namespace {

// The beans are the input of both panels. A test writes the bean's fields first and emits the
// signal afterwards, so a panel that reads the bean while handling the signal finds the new
// values. Fields written without a signal matter to a panel that is built later, since it takes
// its first state from the beans.
OvServiceMainBeanForUiRead *mainBean() { return bean<OvServiceMainBeanForUiRead>(ServiceMain); }
OvServiceNetworkBeanForUiRead *networkBean() { return bean<OvServiceNetworkBeanForUiRead>(ServiceNetwork); }
OvServiceSimCardBeanForUiRead *simBean() { return bean<OvServiceSimCardBeanForUiRead>(ServiceSimCard); }
OvServiceConnectBeanForUiRead *connectBean() { return bean<OvServiceConnectBeanForUiRead>(ServiceConnect); }

QLabel *label(QWidget *form, const char *name)
{
    // The search covers the whole tree below the form and gives null when no QLabel has that name,
    // which is why several tests assert the pointer before using it.
    return form->findChild<QLabel *>(QString::fromLatin1(name));
}

// Sets the beans to a known state around each test and replaces the start of the alert player with
// a recorder, so that a test can count the sounds and compare their arguments without playing
// anything. A test then writes configuration, builds a panel, emits bean signals and compares
// wording ids, label texts and launches.
class StatusPanelTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // The reset comes before a test builds its panel, because a new panel starts from the
        // state the beans hold at that moment.
        resetBeans();
        // Each launch is kept as one list with the program first and its arguments after it.
        // Returning true reports a successful start. The lambda holds this, so it must not outlive
        // the fixture.
        OvAlertSound::setLauncher([this](const QString &program, const QStringList &arguments) {
            launches << QStringList{program} + arguments;
            return true;
        });
    }
    void TearDown() override
    {
        // The empty launcher drops the lambda that points to this fixture before the fixture is
        // destroyed. With an empty launcher the real script is started, as the last test uses it.
        OvAlertSound::setLauncher({});
        resetBeans();
        FormTest::TearDown();
    }
    static void resetBeans()
    {
        // No signal is emitted here, so the reset only prepares the fields. The SIM start step and
        // the connection fields are assigned one by one beside the ClearStatus() calls.
        mainBean()->ClearStatus();
        networkBean()->ClearStatus();
        simBean()->ClearStatus();
        simBean()->m_SimStartStep = 0;
        connectBean()->m_ConnectState = CONNECT_STATE_DISCONNECTED;
        connectBean()->m_ConnectionInfo = ConnectionDataItem();
    }
    // A mute value of "1" silences its alert and "0" lets it sound; an empty file name also means
    // no sound.
    static void setAlerts(const QString &connectFile, const QString &connectMute, const QString &disconnectFile,
                          const QString &disconnectMute)
    {
        setConfig(QStringLiteral("AlertConfig"), QStringLiteral("DefaultConnectAlert"), connectFile);
        setConfig(QStringLiteral("AlertConfig"), QStringLiteral("isConnectMute"), connectMute);
        setConfig(QStringLiteral("AlertConfig"), QStringLiteral("DefaultDisonnectAlert"), disconnectFile);
        setConfig(QStringLiteral("AlertConfig"), QStringLiteral("isDisConnectMute"), disconnectMute);
    }
    static void state(DATA_CONNECT_STATE s)
    {
        // The field is set before the signal, so a receiver that looks at the bean sees the same
        // state as the signal's argument.
        connectBean()->m_ConnectState = s;
        connectBean()->EmitSignalConnectStatusChanged(s);
    }
    static QString updateInfoStatus()
    {
        return OvFunctionConfig(QStringLiteral("UpdateInfo.xml"))
            .ReadConfigItem(QStringLiteral("UpdatingInfo"), QStringLiteral("connectStatus"), QStringLiteral("<none>"));
    }
    QString scriptPath() const { return appDir() + QStringLiteral("/Data/aplay.sh"); }

    QList<QStringList> launches;
};

// ---------------------------------------------------------------- device status panel

TEST_F(StatusPanelTest, DeviceStatusFollowsTheLastSignalHandled)
{
    auto *panel = built<OvFormDeviceStatus>(OvForms::DeviceStatus);
    ASSERT_NE(panel, nullptr);
    QLabel *text = label(panel, "labelDeviceStatus");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->wordWrap());
    EXPECT_EQ(panel->statusWordingId(), QStringLiteral("Status_Device_Off"));
    EXPECT_EQ(text->text(), panel->GetWording(QStringLiteral("Status_Device_Off")));

    // The cases run in order on one panel. Each gives the wording left after both signals, so a
    // row also shows which rule wins. With simError 3 the later network signal does not replace
    // the missing-SIM text, and a device that does not answer keeps its text although the service
    // type is 2. With a started device and no SIM error, type 1 reads as not registered and type 2
    // as ready.
    struct Case {
        const char *what;
        int device;
        int simError;
        int serviceType;
        const char *expected;
    };
    // The main bean's signal reaches the device rule first, the SIM rule second; a
    // network signal follows in each case.
    const Case cases[] = {
        {"opened, no network yet", OvServiceMainBeanForUiRead::DeviceOpened, 0, 0, "Status_Not_Registered"},
        {"limited service", OvServiceMainBeanForUiRead::DeviceStarted, 0, 1, "Status_Not_Registered"},
        {"registered", OvServiceMainBeanForUiRead::DeviceStarted, 0, 2, "Status_Ready_To_Connect"},
        {"SIM failure reads as missing", OvServiceMainBeanForUiRead::DeviceStarted, 3, 0, "Status_Sim_Not_Insert"},
        {"invalid SIM", OvServiceMainBeanForUiRead::DeviceStarted, 2, 0, "Status_Sim_Invalid"},
        {"not answering, the network last seen", OvServiceMainBeanForUiRead::DeviceNotAnswering, 0, 2,
         "Main_DeviceNotAnswering_Str"},
        {"answering again", OvServiceMainBeanForUiRead::DeviceStarted, 0, 2, "Status_Ready_To_Connect"},
        {"modem removed", OvServiceMainBeanForUiRead::DeviceRemoved, 0, 0, "Status_Device_Off"},
    };
    for (const Case &c : cases) {
        mainBean()->m_DeviceStatus = c.device;
        mainBean()->m_SimStatus = c.simError;
        mainBean()->EmitSignalStatusChanged();
        networkBean()->m_ServiceType = c.serviceType;
        networkBean()->EmitSignalStatusChanged();
        EXPECT_EQ(panel->statusWordingId(), QLatin1String(c.expected)) << c.what;
        EXPECT_EQ(text->text(), panel->GetWording(QLatin1String(c.expected))) << c.what;
    }

    // The device rule alone: an opened modem reads "starting" until a network or SIM
    // rule fires.
    mainBean()->m_DeviceStatus = OvServiceMainBeanForUiRead::DeviceOpened;
    mainBean()->m_SimStatus = 0;
    // Only the main bean signals here. The first case had the same opened device, but its network
    // signal turned the text into "Status_Not_Registered".
    mainBean()->EmitSignalStatusChanged();
    EXPECT_EQ(panel->statusWordingId(), QStringLiteral("Status_Device_Starting"));
}

// The panel is built when its page is first opened, after the modem came up: it shows
// the state of that moment, not "no modem" (the fault: a ready modem read "No modem ready").
TEST_F(StatusPanelTest, DeviceStatusBuiltLateStartsFromTheCurrentState)
{
    struct Case {
        const char *what;
        int device;
        int serviceType;
        DATA_CONNECT_STATE connection;
        const char *expected;
    };
    const Case cases[] = {
        {"ready and registered", OvServiceMainBeanForUiRead::DeviceStarted, 2, CONNECT_STATE_DISCONNECTED,
         "Status_Ready_To_Connect"},
        {"ready, not registered", OvServiceMainBeanForUiRead::DeviceStarted, 0, CONNECT_STATE_DISCONNECTED,
         "Status_Not_Registered"},
        {"starting", OvServiceMainBeanForUiRead::DeviceOpened, 0, CONNECT_STATE_DISCONNECTED, "Status_Device_Starting"},
        {"connected", OvServiceMainBeanForUiRead::DeviceStarted, 2, CONNECT_STATE_CONNECTED, ""},
        {"no modem", OvServiceMainBeanForUiRead::DeviceRemoved, 0, CONNECT_STATE_DISCONNECTED, "Status_Device_Off"},
        {"not answering", OvServiceMainBeanForUiRead::DeviceNotAnswering, 2, CONNECT_STATE_DISCONNECTED,
         "Main_DeviceNotAnswering_Str"},
    };
    for (const Case &c : cases) {
        // The registry is reset and the form names set up again in each round, so that built()
        // makes a new panel after the beans have been filled rather than returning the one of the
        // round before.
        registry().resetForTests();
        OvTopFormManager::InitFormName();
        // The fields are written without a signal, so the wording checked below can come only from
        // what the panel reads while it is built.
        mainBean()->m_DeviceStatus = c.device;
        mainBean()->m_SimStatus = 0;
        networkBean()->m_ServiceType = c.serviceType;
        connectBean()->m_ConnectState = c.connection;
        auto *panel = built<OvFormDeviceStatus>(OvForms::DeviceStatus);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->statusWordingId(), QLatin1String(c.expected)) << c.what;
    }
    connectBean()->m_ConnectState = CONNECT_STATE_DISCONNECTED;
    mainBean()->m_DeviceStatus = OvServiceMainBeanForUiRead::DeviceRemoved;
}

TEST_F(StatusPanelTest, DeviceStatusIsEmptyWhileAConnectionIsDialledOrUp)
{
    auto *panel = built<OvFormDeviceStatus>(OvForms::DeviceStatus);
    // The empty id and the empty label are checked separately, as the id is the panel's own record
    // and the label is what the user sees.
    for (DATA_CONNECT_STATE s : {CONNECT_STATE_CONNECTING, CONNECT_STATE_CONNECTED, CONNECT_STATE_DISCONNECTING}) {
        state(s);
        EXPECT_TRUE(panel->statusWordingId().isEmpty()) << s;
        EXPECT_TRUE(label(panel, "labelDeviceStatus")->text().isEmpty()) << s;
    }
    // No device or network signal is sent in this test, so the disconnected signal alone brings
    // the ready text back.
    state(CONNECT_STATE_DISCONNECTED);
    EXPECT_EQ(panel->statusWordingId(), QStringLiteral("Status_Ready_To_Connect"));
}

TEST_F(StatusPanelTest, DeviceStatusShowsTheAwaitedCodeAndTheNetworkLockByMode)
{
    auto *panel = built<OvFormDeviceStatus>(OvForms::DeviceStatus);
    mainBean()->m_DeviceStatus = OvServiceMainBeanForUiRead::DeviceOpened;
    struct Case {
        int step;
        int codeState;
        const char *expected;
    };
    // With start step 0 the code state picks the text: 1 asks for the PIN, 2 for the PUK and 3
    // reads as an invalid SIM. The opened device set above matters, as the end of this test shows
    // the code state being passed over without a modem.
    for (const Case &c : {Case{0, 1, "Status_Waiting_PIN"}, Case{0, 2, "Status_Waiting_PUK"},
                          Case{0, 3, "Status_Sim_Invalid"}}) {
        simBean()->m_SimStartStep = c.step;
        simBean()->m_SimStartState = c.codeState;
        simBean()->EmitSignalStatusChanged();
        EXPECT_EQ(panel->statusWordingId(), QLatin1String(c.expected)) << c.codeState;
    }

    // A network-locked SIM: invalid with LockNetMode 0, left alone otherwise.
    simBean()->m_SimStartState = 0;
    simBean()->m_SimStartStep = 3;
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("LockNetMode"), QStringLiteral("1"));
    // Puts a known text in place first. The SIM signal that follows has to leave it alone with
    // LockNetMode "1", which could not be told apart from the invalid text left by the loop.
    state(CONNECT_STATE_DISCONNECTED);
    simBean()->EmitSignalStatusChanged();
    EXPECT_EQ(panel->statusWordingId(), QStringLiteral("Status_Ready_To_Connect"));
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("LockNetMode"), QStringLiteral("0"));
    // Nothing but the setting has changed since the last SIM signal, so the panel has to read
    // LockNetMode when the signal arrives and not only when it is built.
    simBean()->EmitSignalStatusChanged();
    EXPECT_EQ(panel->statusWordingId(), QStringLiteral("Status_Sim_Invalid"));

    // Without a modem the code state says nothing.
    mainBean()->m_DeviceStatus = OvServiceMainBeanForUiRead::DeviceRemoved;
    // Sets the ready text again as the baseline. Step 0 with code state 1 gave the PIN text above,
    // so an unchanged text shows that the removed modem blocks the rule.
    state(CONNECT_STATE_DISCONNECTED);
    simBean()->m_SimStartStep = 0;
    simBean()->m_SimStartState = 1;
    simBean()->EmitSignalStatusChanged();
    EXPECT_EQ(panel->statusWordingId(), QStringLiteral("Status_Ready_To_Connect"));
}

// ------------------------------------------------------------ connection status panel

TEST_F(StatusPanelTest, ConnectionPanelWalksTheStatesWithAlertsAndTheUpdaterMark)
{
    // The two alerts use different files, so a recorded launch shows which of them was played.
    setAlerts(path(QStringLiteral("Sound/alert.wav")), QStringLiteral("0"), path(QStringLiteral("Sound/ring.wav")),
              QStringLiteral("0"));
    auto *panel = built<OvFormConnectStatus>(OvForms::ConnectStatus);
    ASSERT_NE(panel, nullptr);
    QLabel *status = label(panel, "labelConnectStatus");
    QLabel *animation = label(panel, "labelConnectStatusAnimation");
    ASSERT_TRUE(status && animation && label(panel, "labelTransRate") && label(panel, "labelDuration"));
    // A child of a hidden window never counts as visible, so the panel has to be shown before the
    // isVisible() checks mean anything.
    panel->show();

    // Initial look: disconnected text, no statistics, no sound, nothing written.
    EXPECT_EQ(panel->statusWordingId(), QStringLiteral("Internet_Disconnected_Str"));
    EXPECT_FALSE(label(panel, "labelTrans")->isVisible());
    EXPECT_TRUE(launches.isEmpty());
    // Building the panel in the disconnected state must not count as a disconnection: no sound is
    // started and the updater mark stays unwritten.
    EXPECT_EQ(updateInfoStatus(), QStringLiteral("<none>"));

    state(CONNECT_STATE_CONNECTING);
    EXPECT_EQ(status->text(), panel->GetWording(QStringLiteral("Internet_Connecting_Str")));
    EXPECT_FALSE(animation->isVisible()) << "no animation with the defaults";
    EXPECT_TRUE(launches.isEmpty());

    state(CONNECT_STATE_CONNECTED);
    EXPECT_FALSE(status->isVisible());
    EXPECT_EQ(panel->statusWordingId(), QStringLiteral("Internet_Connected_Str"));
    for (const char *name : {"labelTrans", "labelRecv", "labelTransRate", "labelRecvRate", "labelDuration",
                             "labelTransPix", "labelRecvPix"})
        EXPECT_TRUE(label(panel, name)->isVisible()) << name;
    // The size is asserted first because at(0) on an empty list is not allowed. Comparing the
    // whole list then checks that the script gets the file as its only argument.
    ASSERT_EQ(launches.size(), 1);
    EXPECT_EQ(launches.at(0), (QStringList{scriptPath(), path(QStringLiteral("Sound/alert.wav"))}));
    EXPECT_EQ(updateInfoStatus(), QStringLiteral("1"));

    // The statistics go as soon as the disconnection begins, but the count stays at 1: the second
    // sound and the mark "0" wait for the disconnected state.
    state(CONNECT_STATE_DISCONNECTING);
    EXPECT_TRUE(status->isVisible());
    EXPECT_FALSE(label(panel, "labelTransRate")->isVisible());
    EXPECT_EQ(launches.size(), 1);

    state(CONNECT_STATE_DISCONNECTED);
    ASSERT_EQ(launches.size(), 2);
    EXPECT_EQ(launches.at(1), (QStringList{scriptPath(), path(QStringLiteral("Sound/ring.wav"))}));
    EXPECT_EQ(updateInfoStatus(), QStringLiteral("0"));
    EXPECT_EQ(status->text(), panel->GetWording(QStringLiteral("Internet_Disconnected_Str")));
}

TEST_F(StatusPanelTest, MutedOrUnsetAlertsStartNothing)
{
    auto *panel = built<OvFormConnectStatus>(OvForms::ConnectStatus);
    ASSERT_NE(panel, nullptr);
    // Covers both ways to silence: the connect alert has a file but is muted, the disconnect alert
    // is not muted but has no file.
    setAlerts(path(QStringLiteral("Sound/alert.wav")), QStringLiteral("1"), QString(), QStringLiteral("0"));
    state(CONNECT_STATE_CONNECTED);
    state(CONNECT_STATE_DISCONNECTED);
    EXPECT_TRUE(launches.isEmpty());
    // Any value other than 1, 2 and 3 is the connected alert.
    EXPECT_EQ(OvAlertSound::fileKey(7), QStringLiteral("DefaultConnectAlert"));
    // Key 1 is the disconnect alert, whereas the out-of-range 7 above falls back to the connect
    // alert.
    EXPECT_EQ(OvAlertSound::muteKey(1), QStringLiteral("isDisConnectMute"));
}

TEST_F(StatusPanelTest, RatesAreShownInBitsPerSecondLikeTheOtherPages)
{
    auto *panel = built<OvFormConnectStatus>(OvForms::ConnectStatus);
    ASSERT_NE(panel, nullptr);
    state(CONNECT_STATE_CONNECTED);
    // The read-bean holds bit/s: 12 KB/s sent is 98304 bit/s, 1 MB/s received 8 Mbit/s.
    ConnectionDataItem &info = connectBean()->m_ConnectionInfo;
    // Shown as 98304 / 1024 = 96.00 Kbps. The received rate is 8388608 / 1048576 = 8.00 Mbps.
    info.m_TxRate = 12 * 1024 * 8;
    info.m_RxRate = 1024ULL * 1024 * 8;
    // The totals are bytes and are not multiplied by 8: 1536 / 1024 gives 1.50 KB.
    info.m_TxTotalBytes = 1536;
    info.m_RxTotalBytes = 5ULL * 1024 * 1024;
    // 3723000 ms are 3723 s, that is 3600 + 120 + 3, shown as 01:02:03.
    info.m_DurationInMS = 3723000;
    connectBean()->EmitConnectSignal(CONNECT_SIGNAL_STATISTICS_CHANGED);
    connectBean()->EmitConnectSignal(CONNECT_SIGNAL_TIME_CHANGED);
    EXPECT_EQ(label(panel, "labelTransRate")->text(), QStringLiteral("96.00 Kbps"));
    EXPECT_EQ(label(panel, "labelRecvRate")->text(), QStringLiteral("8.00 Mbps"));
    EXPECT_EQ(label(panel, "labelTrans")->text(), QStringLiteral("1.50 KB"));
    EXPECT_EQ(label(panel, "labelRecv")->text(), QStringLiteral("5.00 MB"));
    EXPECT_EQ(label(panel, "labelDuration")->text(), QStringLiteral("01:02:03"));
    // The same text the traffic page's formatting gives for the same bean value.
    EXPECT_EQ(label(panel, "labelTransRate")->text(), OvDataTransformTool::getDataRateText(info.m_TxRate, 2));

    // The modem goes while connected: the statistics go at once.
    panel->show();
    // Only the main bean signals; the connection bean still says connected. The panel was shown
    // just before, so the false isVisible() below comes from the label itself and not from a
    // hidden window.
    mainBean()->m_DeviceStatus = OvServiceMainBeanForUiRead::DeviceRemoved;
    mainBean()->EmitSignalStatusChanged();
    EXPECT_FALSE(label(panel, "labelTransRate")->isVisible());
    EXPECT_TRUE(label(panel, "labelTransRate")->text().isEmpty());

    // save() does not create folders, so the folder has to exist before the picture is written.
    QDir().mkpath(QStringLiteral(PEM_ARTIFACT_DIR));
    // The removal emptied the statistics, so the connected state and both update signals are sent
    // again to fill the labels from the values still in the bean before the picture is taken.
    state(CONNECT_STATE_CONNECTED);
    connectBean()->EmitConnectSignal(CONNECT_SIGNAL_STATISTICS_CHANGED);
    connectBean()->EmitConnectSignal(CONNECT_SIGNAL_TIME_CHANGED);
    panel->resize(520, 130);
    EXPECT_TRUE(panel->grab().save(QStringLiteral(PEM_ARTIFACT_DIR "/ConnectStatusForm-connected.png")));
}

TEST_F(StatusPanelTest, FrameAnimationAndMovieFollowTheConfiguration)
{
    // The animation settings are written before the panel is built, and a short interval lets
    // frames pass during the brief wait below.
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("NeedConnectingAnimation"), QStringLiteral("1"));
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("ConnectAnimPicInterval"), QStringLiteral("5"));
    auto *panel = built<OvFormConnectStatus>(OvForms::ConnectStatus);
    ASSERT_NE(panel, nullptr);
    panel->show();
    state(CONNECT_STATE_CONNECTING);
    EXPECT_TRUE(panel->isFrameAnimationRunning());
    EXPECT_FALSE(panel->isMovieRunning());
    EXPECT_TRUE(label(panel, "labelConnectStatusAnimation")->isVisible());
    QTest::qWait(40);
    // Hidden to the tray the frames stop and come back when shown again.
    panel->hide();
    EXPECT_FALSE(panel->isFrameAnimationRunning());
    panel->show();
    EXPECT_TRUE(panel->isFrameAnimationRunning());
    panel->hide();
    // A connecting state that arrives while the panel is hidden must not start the frames, but it
    // has to be remembered so that the next show() starts them.
    state(CONNECT_STATE_CONNECTING);
    EXPECT_FALSE(panel->isFrameAnimationRunning());
    panel->show();
    EXPECT_TRUE(panel->isFrameAnimationRunning());
    state(CONNECT_STATE_CONNECTED); // no animation while connected without its switch
    EXPECT_FALSE(panel->isFrameAnimationRunning());
    EXPECT_FALSE(label(panel, "labelConnectStatusAnimation")->isVisible());

    // The failure notice stops the animation and keeps the failed text.
    state(CONNECT_STATE_CONNECTING);
    // The bean's state field still says connecting here, so it is the failure signal alone that
    // stops the frames and sets the text.
    connectBean()->EmitConnectSignal(CONNECT_SIGNAL_CONNECT_FAILED);
    EXPECT_FALSE(panel->isFrameAnimationRunning());
    EXPECT_EQ(panel->statusWordingId(), QStringLiteral("Internet_ConnectFailed_Str"));

    // GIF mode: a movie and no frame timer.
    registry().resetForTests();
    // With the registry reset and the names set up again, the next built() makes a second panel,
    // which starts with the GIF setting.
    OvTopFormManager::InitFormName();
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("ConnectGifAnimation"), QStringLiteral("1"));
    const QString skin = OvGlobalEnv::GetSkinAbsolutePath() + QStringLiteral("/");
    // The copy gives the movie a file under the name connecting.gif. QFile::copy() does not
    // overwrite, so the assertion also fails if that name is already taken.
    ASSERT_TRUE(QFile::copy(skin + QStringLiteral("IPV46_Connecting.gif"), skin + QStringLiteral("connecting.gif")));
    auto *gif = built<OvFormConnectStatus>(OvForms::ConnectStatus);
    state(CONNECT_STATE_CONNECTING);
    // isMovieRunning() says that the movie is in use, while movieState() says whether its frames
    // advance. A hidden panel therefore gives true together with Paused, and only the disconnected
    // state ends the use.
    EXPECT_TRUE(gif->isMovieRunning());
    EXPECT_FALSE(gif->isFrameAnimationRunning());
    EXPECT_EQ(gif->movieState(), QMovie::Paused);  // never shown: no frames
    gif->show();
    EXPECT_EQ(gif->movieState(), QMovie::Running);
    gif->hide();
    EXPECT_EQ(gif->movieState(), QMovie::Paused);
    state(CONNECT_STATE_DISCONNECTED);
    EXPECT_FALSE(gif->isMovieRunning());
}

// Every CONNECTED starts its own home-page timer: two connections within the delay
// open the page twice; the address reaches the browser script as one argument.
TEST_F(StatusPanelTest, HomePageOpensAfterEachConnection)
{
    const QString record = path(QStringLiteral("opened.txt"));
    writeFile(QStringLiteral("Data/launchFirefox.sh"),
              QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '") + record + QStringLiteral("'\n"));
    // The written file needs the execute permission before it can be started as a program.
    QFile(path(QStringLiteral("Data/launchFirefox.sh")))
        .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("OpenUrlWhenConnected"), QStringLiteral("1"));
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("HomePageUrl"), QStringLiteral("http://example.com/start"));
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("intervalToOpenUrlWhenConnected"), QStringLiteral("50"));
    auto *panel = built<OvFormConnectStatus>(OvForms::ConnectStatus);
    ASSERT_NE(panel, nullptr);
    state(CONNECT_STATE_CONNECTED);
    state(CONNECT_STATE_DISCONNECTED);
    state(CONNECT_STATE_CONNECTED);
    EXPECT_FALSE(QFile::exists(record)) << "not before the delay";
    // Waits for two line ends and not just for the file, which already exists after the first of
    // the two starts.
    ASSERT_TRUE(waitUntil([&] { return readFile(QStringLiteral("opened.txt")).count(QLatin1Char('\n')) == 2; }, 5000));
    EXPECT_EQ(readFile(QStringLiteral("opened.txt")), QStringLiteral("http://example.com/start\nhttp://example.com/start\n"));
}

// The real detached start: the script receives the file as one argument, blanks and
// shell characters included, and nothing of it is run by a shell.
TEST_F(StatusPanelTest, AlertScriptGetsTheFileAsOneArgument)
{
    // Removes the recorder that SetUp() installed, so that the script is really started.
    OvAlertSound::setLauncher({});
    const QString record = path(QStringLiteral("played.txt"));
    const QString marker = path(QStringLiteral("injected"));
    // The script writes the argument count and the first argument, such as "1|" and then the file
    // name. A name split at its blanks would give a higher count.
    writeFile(QStringLiteral("Data/aplay.sh"),
              QStringLiteral("#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" > '") + record + QStringLiteral("'\n"));
    QFile(path(QStringLiteral("Data/aplay.sh"))).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString file = path(QStringLiteral("Sound/my tone; touch ")) + marker + QStringLiteral(".wav");
    setAlerts(file, QStringLiteral("0"), QString(), QStringLiteral("0"));
    EXPECT_TRUE(OvAlertSound::playAlertSoundType(OvAlertSound::Connected));
    // The script runs detached, so the test has to wait for it. The shell creates the file before
    // printf fills it, so its mere existence is not enough.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(record) && !readFile(QStringLiteral("played.txt")).isEmpty(); }));
    EXPECT_EQ(readFile(QStringLiteral("played.txt")), QStringLiteral("1|") + file + QLatin1Char('\n'));
    EXPECT_FALSE(QFile::exists(marker));
    // A file name of blanks only counts as unset, and the false result reports that nothing was
    // started.
    EXPECT_FALSE(OvAlertSound::playAlertSound(QStringLiteral("  ")));
}

} // namespace

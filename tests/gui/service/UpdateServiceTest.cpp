// The update service and its link to the updater, against an updater stand-in on a
// real local socket in this test's private runtime folder: messages both ways, the
// frames on the wire, a server of another user refused, the settings and the facts
// written for the updater, and the firmware-held version check.
#include "OvConfigKeys.h"
#include "OvFunctionConfig.h"
#include "OvLocalClientUpdate.h"
#include "OvServiceManager.h"
#include "OvServiceNetCardBeanForUiRead.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServiceUpdate.h"
#include "OvSystemFacts.h"
#include "OvUpdateVersionRules.h"
#include "OvUpdaterFrame.h"
#include "OvUpdaterSocket.h"
#include "FakeUpdater.h"
#include "ProgramFixture.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QSettings>
#include <QSignalSpy>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using ovtest::FakeUpdater;
using ovtest::WaitUntil;

// Gives each test its own program folder and runtime folder, so the updater's socket, the settings
// and the logs belong to that test alone. A test starts a FakeUpdater or leaves it out, builds a
// link or a service on its own stack, and checks results through return values, bean fields, the
// updater's received list and the log. The connection wait, the pinned system facts and the net
// card bean are shared by the whole process, so TearDown resets them for the next test.
class UpdateServiceTest : public ovtest::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ovtest::StageResources(appDir());
        startLog();
        m_Runtime.enter(path(QStringLiteral("run")));
        // A static of the link class, so it must be set before a test builds a link or a service.
        // The short wait keeps the tests without an updater quick.
        OvLocalClientUpdate::ConnectWaitMs = 200;
    }
    void TearDown() override
    {
        // A fixed value goes back, not the one found in SetUp, so this number has to follow the
        // class if its normal wait changes.
        OvLocalClientUpdate::ConnectWaitMs = 500;
        OvSystemFacts::Unpin();
        // The manager's bean outlives the test. An IMEI left in it would let a later test's check
        // through where that test expects a refusal for want of one.
        netCard()->m_Imei.clear();
        // The runtime folder lies inside the test's program folder, so it is left before the base
        // class tears that folder down.
        m_Runtime.leave();
        ProgramFolderTest::TearDown();
    }
    static void setUpdate(const char *key, const QString &value)
    {
        OvConfig::write({OvConfigSection::Update, QString::fromLatin1(key)}, value);
    }
    static OvServiceNetCardBeanForUiRead *netCard()
    {
        // The cast is unchecked: it holds only while ServiceNetCard is the id of the service whose
        // bean has this type.
        return static_cast<OvServiceNetCardBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceNetCard));
    }
    static OvServiceUpdateBeanForUiRead *bean(OvServiceUpdate &service)
    {
        return static_cast<OvServiceUpdateBeanForUiRead *>(service.GetBeanForUiRead());
    }

    ovtest::PrivateRuntimeDir m_Runtime;
};

TEST_F(UpdateServiceTest, MessagesGoBothWaysAndSeveralFramesInOneReadAreAllTaken)
{
    FakeUpdater updater;
    ASSERT_TRUE(updater.listen());
    OvLocalClientUpdate link;
    QStringList heard;
    QObject::connect(&link, &OvLocalClientUpdate::signalMsgFromKovilso, [&](QString &m) { heard << m; });
    link.setupNewConnectToUpdater();
    ASSERT_TRUE(link.isConnectedToUpdater());

    QString text = QStringLiteral("switchsucceed");
    link.sendMessage(text);
    EXPECT_TRUE(updater.waitFor({QStringLiteral("switchsucceed")}));

    // Two frames at once, then one cut in two: nothing waits for data that never comes.
    const QByteArray third = OvUpdaterFrame::Encode(QStringLiteral("close"));
    // One write carries two whole frames and the first three bytes of a third. The link has to
    // deliver both messages from it and hold the three bytes until the rest arrives.
    ASSERT_TRUE(updater.send(OvUpdaterFrame::Encode(QStringLiteral("switch")) +
                             OvUpdaterFrame::Encode(QStringLiteral("userCancelUpdate")) + third.left(3)));
    // The rest of the third frame is sent only after exactly two messages are heard, which shows
    // that the cut frame is neither delivered early nor blocks the two before it.
    EXPECT_TRUE(WaitUntil([&] { return heard.size() == 2; }, 5000));
    ASSERT_TRUE(updater.send(third.mid(3)));
    EXPECT_TRUE(WaitUntil([&] { return heard.size() == 3; }, 5000));
    EXPECT_EQ(heard, (QStringList{QStringLiteral("switch"), QStringLiteral("userCancelUpdate"), QStringLiteral("close")}));
    EXPECT_EQ(link.lastMessage(), QStringLiteral("close"));
}

TEST_F(UpdateServiceTest, AMalformedFrameEndsTheConnection)
{
    FakeUpdater updater;
    ASSERT_TRUE(updater.listen());
    OvLocalClientUpdate link;
    QSignalSpy heard(&link, &OvLocalClientUpdate::signalMsgFromKovilso);
    link.setupNewConnectToUpdater();
    ASSERT_TRUE(link.isConnectedToUpdater());
    // A count that claims more than the frame holds.
    ASSERT_TRUE(updater.send(QByteArray::fromHex("000600000010") + QByteArray("\0c", 2)));
    // The link does not wait for the bytes the count promises; it drops the connection by itself,
    // and no part of the frame is passed on as a message.
    EXPECT_TRUE(WaitUntil([&] { return !link.isConnectedToUpdater(); }, 5000));
    EXPECT_EQ(heard.count(), 0);
}

// Regression: the socket was a bare name in the shared temporary folder, so any local
// user could serve it first and make the program quit. A server of another user is
// refused even where it could be reached.
TEST_F(UpdateServiceTest, AServerOfAnotherUserIsRefused)
{
    // Only root may switch the child process to another user id with setuid, so under an ordinary
    // account the test is skipped.
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to run a server as another user";
    const QByteArray path = QFile::encodeName(OvUpdaterSocket::Path());
    int ready[2];
    // The child writes one byte here once it is listening. The parent closes its own write end
    // after the fork, so if the child exits early the read returns 0 and the assertion fails
    // instead of blocking for good.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Bound as this user in the private folder, then listening as nobody: the
        // kernel records the listener's user.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The structure was zeroed, and copying one byte less than its size keeps the path
        // terminated even when it is cut.
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        // The group is changed before the user, because after setuid the process no longer has the
        // right to change its group. Any failing step ends the child before it reports ready.
        if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::setgid(65534) != 0 ||
            ::setuid(65534) != 0 || ::listen(fd, 1) != 0)
            ::_exit(1);
        (void)!::write(ready[1], "r", 1);
        const int peer = ::accept(fd, nullptr, nullptr);
        // A well-formed "close" is sent so that the silence checked below means something: a link
        // that accepted this server would pass the message on.
        const QByteArray close = OvUpdaterFrame::Encode(QStringLiteral("close"));
        (void)!::write(peer, close.constData(), size_t(close.size()));
        ::sleep(5);
        ::_exit(0);
    }
    ::close(ready[1]);
    char signal = 0;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1) << "the other user's server did not start";
    ::close(ready[0]);

    OvLocalClientUpdate link;
    QSignalSpy heard(&link, &OvLocalClientUpdate::signalMsgFromKovilso);
    link.setupNewConnectToUpdater();
    EXPECT_FALSE(link.isConnectedToUpdater());
    // Not being connected would also be the result if nobody listened, so the log line is what
    // proves that the user check made the decision.
    EXPECT_FALSE(logLines(QStringLiteral("Service.log")).filter(QStringLiteral("refused a server of another user")).isEmpty())
        << "the socket was reached and then refused";
    // Lets the event loop deliver anything that was still read from the refused socket before the
    // messages are counted.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_EQ(heard.count(), 0);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

TEST_F(UpdateServiceTest, WithTheUpdaterAbsentASendOnlyLogsTheConnectionAttempt)
{
    // The switch has to be on before Init, which creates the link only when update support is
    // enabled; otherwise link() stays null.
    OvConfig::writeSwitch(OvConfigKey::EnableUpdate, true);
    OvServiceUpdate service;
    service.Init();
    ASSERT_NE(service.link(), nullptr);
    EXPECT_FALSE(service.link()->isConnectedToUpdater());
    // The two calls report an absent updater differently: this one still returns true, while
    // closeKovilso returns false when its message cannot leave.
    EXPECT_TRUE(service.updateKovilsoWording());
    EXPECT_FALSE(service.closeKovilso()) << "unreachable";
    const QStringList lines = logLines(QStringLiteral("Service.log"));
    // Init makes the first attempt and each of the two sends tries to connect again, which gives
    // at least three lines.
    EXPECT_GE(lines.filter(QStringLiteral("setupNewConnectToUpdater connectToServer")).size(), 3);
    EXPECT_TRUE(lines.filter(QStringLiteral("sendmsg")).isEmpty());
}

TEST_F(UpdateServiceTest, ServiceSendsItsMessagesAndFollowsTheUpdatersAnswers)
{
    FakeUpdater updater;
    ASSERT_TRUE(updater.listen());
    OvConfig::writeSwitch(OvConfigKey::EnableUpdate, true);
    OvServiceUpdate service;
    service.Init();
    ASSERT_TRUE(service.link()->isConnectedToUpdater());

    // No IMEI: refused while the check is asked for, sent once it is not.
    EXPECT_FALSE(service.startUpdate(false));
    setUpdate("NeedCheckIMEI", QStringLiteral("0"));
    EXPECT_TRUE(service.startUpdate(false));
    // The blanks around the number are deliberate: an IMEI padded like this still passes the
    // check.
    netCard()->m_Imei = QStringLiteral(" 356938035643809 ");
    setUpdate("NeedCheckIMEI", QStringLiteral("1"));
    EXPECT_TRUE(service.startUpdate(true));
    service.startEnforceUpdate();
    EXPECT_TRUE(service.postDataDiconnectInfoToKovilso());
    EXPECT_TRUE(service.postSavedReportInfo()) << "not connected: nothing sent";
    // In order, the manual check gives "2", the automatic one "1", the enforced one "10" and the
    // disconnect info "8". The refused first check and the saved report add nothing to the list.
    EXPECT_TRUE(updater.waitFor({QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("8")}))
        << updater.received.join(QLatin1Char(',')).toStdString();

    QSignalSpy message(bean(service), &OvServiceUpdateBeanForUiRead::signalRecvMsgFormUpdater);
    QSignalSpy cancelled(bean(service), &OvServiceUpdateBeanForUiRead::signalUpdateUserCanelUpdate);
    ASSERT_TRUE(updater.send(OvUpdaterFrame::Encode(QStringLiteral("Close")) +
                             OvUpdaterFrame::Encode(QStringLiteral("userCancelUpdate")) +
                             OvUpdaterFrame::Encode(QStringLiteral("switch"))));
    // Of the three frames only "switch" raises this signal: "Close" with a capital is not taken as
    // "close", and "userCancelUpdate" has its own signal. Frames are handled in order, so the
    // cancel has been counted by now.
    EXPECT_TRUE(WaitUntil([&] { return message.count() == 1; }, 5000));
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(bean(service)->m_UpdaterMessage, QStringLiteral("switch"));
    EXPECT_TRUE(service.link()->isConnectedToUpdater()) << "only \"close\" ends the link";

    ASSERT_TRUE(updater.send(OvUpdaterFrame::Encode(QStringLiteral("close"))));
    // "close" is first reported through the bean like any other message, and then the link goes
    // down, so both effects are waited for separately.
    EXPECT_TRUE(WaitUntil([&] { return message.count() == 2; }, 5000));
    EXPECT_EQ(bean(service)->m_UpdaterMessage, QStringLiteral("close"));
    EXPECT_TRUE(WaitUntil([&] { return !service.link()->isConnectedToUpdater(); }, 5000));

    // Turning updates off never wakes the updater; turning them on does.
    EXPECT_TRUE(service.disableUpdate());
    EXPECT_FALSE(service.link()->isConnectedToUpdater());
    // Empties the list so that the next waits name only what is sent from here on. The "3" has to
    // arrive over a new connection, as "close" ended the last one.
    updater.received.clear();
    EXPECT_TRUE(service.enableUpdate());
    EXPECT_TRUE(updater.waitFor({QStringLiteral("3")}));

    // At quit "close" has left before closeKovilso returns.
    EXPECT_TRUE(service.closeKovilso());
    EXPECT_TRUE(updater.waitFor({QStringLiteral("3"), QStringLiteral("close")}));
    // The switch is read again at the call, not just at Init: a service that already has a link
    // still refuses once update support is off.
    OvConfig::writeSwitch(OvConfigKey::EnableUpdate, false);
    EXPECT_FALSE(service.closeKovilso()) << "update support off";
}

// A check the user asks for always ends in a standing the forms show: not set up, no
// updater, then the updater's own answer; automatic checks and stray answers change nothing.
TEST_F(UpdateServiceTest, AManualCheckEndsInAResultTheFormsCanShow)
{
    using R = OvServiceUpdateBeanForUiRead;
    // With an IMEI in place, the failures below can come only from the switch or from the absent
    // updater, not from the IMEI check.
    netCard()->m_Imei = QStringLiteral("356938035643809");
    OvConfig::writeSwitch(OvConfigKey::EnableUpdate, false);
    {
        OvServiceUpdate off;
        off.Init();
        EXPECT_FALSE(off.startUpdate(false));
        EXPECT_EQ(bean(off)->m_CheckResult, R::CheckNotConfigured);
    }
    OvConfig::writeSwitch(OvConfigKey::EnableUpdate, true);
    {
        OvServiceUpdate alone;
        alone.Init();
        EXPECT_FALSE(alone.startUpdate(false)) << "no updater: nothing was asked";
        EXPECT_EQ(bean(alone)->m_CheckResult, R::CheckNoUpdater);
    }

    FakeUpdater updater;
    ASSERT_TRUE(updater.listen());
    OvServiceUpdate service;
    service.Init();
    QSignalSpy changed(bean(service), &R::signalCheckResultChanged);
    EXPECT_TRUE(service.startUpdate(true));
    EXPECT_EQ(bean(service)->m_CheckResult, R::CheckNone) << "automatic checks are not reported";
    // An answer that follows an automatic check is a stray one here: no manual check is running,
    // so the result has to stay at CheckNone.
    ASSERT_TRUE(updater.send(OvUpdaterFrame::Encode(QStringLiteral("uptodate"))));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_EQ(bean(service)->m_CheckResult, R::CheckNone);

    const struct {
        const char *answer;
        R::CheckResult result;
    } answers[] = {{"uptodate", R::CheckUpToDate}, {"found", R::CheckFound}, {"checkfailed", R::CheckFailed}};
    for (const auto &a : answers) {
        SCOPED_TRACE(a.answer);
        EXPECT_TRUE(service.startUpdate(false));
        EXPECT_EQ(bean(service)->m_CheckResult, R::CheckRunning);
        // Counted after startUpdate, because going to CheckRunning is itself a change of result.
        // Exactly one more signal is then due to the answer. Each round also shows that a finished
        // result does not stop a new check.
        const int before = changed.count();
        ASSERT_TRUE(updater.send(OvUpdaterFrame::Encode(QString::fromLatin1(a.answer))));
        EXPECT_TRUE(WaitUntil([&] { return changed.count() == before + 1; }, 5000));
        EXPECT_EQ(bean(service)->m_CheckResult, a.result);
        EXPECT_FALSE(R::checkResultWordingId(a.result).isEmpty());
    }
}

TEST_F(UpdateServiceTest, UpdateSupportOffMakesNoLinkAndSendsNothing)
{
    FakeUpdater updater;
    ASSERT_TRUE(updater.listen());
    OvConfig::writeSwitch(OvConfigKey::EnableUpdate, false);
    OvServiceUpdate service;
    service.Init();
    EXPECT_EQ(service.link(), nullptr);
    // Without a link this still succeeds, since the return value does not say that a message was
    // sent; closeKovilso returns false in the same state.
    EXPECT_TRUE(service.enableUpdate());
    EXPECT_FALSE(service.closeKovilso());
    EXPECT_FALSE(service.setHttpDeviceDownloadMode()) << "no modem";
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    // A null peer shows that no connection was made at all, which is stronger than finding no
    // messages.
    EXPECT_EQ(updater.peer, nullptr);
}

TEST_F(UpdateServiceTest, SettingsGoToTheConfigurationAndTheUpdatersIni)
{
    // Hours map to a list index: 720 gives 1, 336 gives 2, 24 gives 3, and 0 or an unlisted value
    // such as 48 gives 0. The ini is enabled only when the automatic check is on and the hours are
    // not 0, so 720 with it off gives "0".
    const struct {
        bool automatic;
        int hours;
        int index;
        const char *iniEnabled;
    } cases[] = {{true, 0, 0, "0"}, {false, 720, 1, "0"}, {true, 336, 2, "1"}, {true, 24, 3, "1"}, {true, 48, 0, "1"}};
    OvServiceUpdate service;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hours);
        // Removes the file of the round before, so that the first call in every round meets a
        // missing ini; it must succeed without making one.
        QFile::remove(path(QStringLiteral("UpdateCfg.ini")));
        EXPECT_TRUE(service.setUpdateSettings(c.automatic, c.hours, QStringLiteral("http://127.0.0.1:8080")));
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("UpdateCfg.ini")))) << "never created";
        // Starts from an enabled ini, so the rows that expect "0" pass only if the service really
        // overwrites the value.
        root.write("UpdateCfg.ini", "[UPDATE]\nENABLE_UPDATE=1\n");
        service.setUpdateSettings(c.automatic, c.hours, QStringLiteral("http://127.0.0.1:8080"));
        EXPECT_EQ(bean(service)->m_FrequencyIndex, c.index);
        EXPECT_EQ(OvConfig::text(OvConfigKey::EnableAutoUpdate), OvConfig::switchText(c.automatic));
        EXPECT_EQ(OvConfig::text(OvConfigKey::UpdateFrequency), QString::number(c.hours));
        QSettings ini(path(QStringLiteral("UpdateCfg.ini")), QSettings::IniFormat);
        EXPECT_EQ(ini.value(QStringLiteral("UPDATE/ENABLE_UPDATE")).toString(), QLatin1String(c.iniEnabled));
        EXPECT_EQ(ini.value(QStringLiteral("UPDATE/UPDATE_FREQUENCE")).toString(), QString::number(c.hours));
        EXPECT_EQ(ini.value(QStringLiteral("Service/ServiceURL")).toString(), QStringLiteral("http://127.0.0.1:8080"));
        // Read back the way the pages see it at start.
        service.initUpdateSettings();
        EXPECT_EQ(bean(service)->m_FrequencyIndex, c.index);
        EXPECT_EQ(bean(service)->m_IsAutoUpdate, c.automatic);
    }
}

// Regression: "UpdateInfo.xml" claimed a 32-bit x86 Ubuntu 10.10 whatever the machine.
TEST_F(UpdateServiceTest, UpdateInfoHoldsThisMachinesFactsAndTheModems)
{
    const OvSystemFacts machine = OvSystemFacts::Current();
    EXPECT_EQ(machine.wordSize, QStringLiteral("%1bit").arg(QSysInfo::WordSize));
    EXPECT_EQ(machine.architecture, QSysInfo::currentCpuArchitecture());
    EXPECT_TRUE(machine.operatingSystem.startsWith(QStringLiteral("Linux-"))) << machine.operatingSystem.toStdString();

    // Unlikely values for a real machine, so a match below shows that the service took the pinned
    // facts. The real ones had to be read before Pin, which replaces them until TearDown.
    OvSystemFacts pinned{QStringLiteral("Linux-9-testos9"), QStringLiteral("16bit"), QStringLiteral("arm"),
                         QStringLiteral("Welsh")};
    OvSystemFacts::Pin(pinned);
    netCard()->m_Imei = QStringLiteral("356938035643809");
    netCard()->m_Model = QStringLiteral("E3276");
    netCard()->m_FirmwareVersion = QStringLiteral("21.180.05.00.00");
    auto *network = static_cast<OvServiceNetworkBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceNetwork));
    network->m_PlmnCode = QStringLiteral("00101");
    OvConfig::write({OvConfigSection::Public, QStringLiteral("PCSoftVersion_LINUX")}, QStringLiteral("L_V1.1"));

    OvServiceUpdate service;
    EXPECT_TRUE(service.initUpdateLocalInfo(true));
    OvFunctionConfig info(QStringLiteral("UpdateInfo.xml"), false);
    // The "?" default tells a missing item from an empty one: where an empty string is expected
    // below, the item was written without content.
    auto client = [&](const char *key) { return info.ReadConfigItem(QStringLiteral("ClientInfo"), QString::fromLatin1(key), QStringLiteral("?")); };
    EXPECT_EQ(client("whetherauto"), QStringLiteral("1"));
    EXPECT_EQ(client("operatingsystem"), pinned.operatingSystem);
    EXPECT_EQ(client("OSCalSize"), pinned.wordSize);
    EXPECT_EQ(client("Architecture"), pinned.architecture);
    EXPECT_EQ(client("language"), pinned.language);
    EXPECT_EQ(client("OSLanguage"), pinned.language);
    EXPECT_EQ(client("device"), QStringLiteral("E3276"));
    EXPECT_EQ(client("firmwareversion"), QStringLiteral("21.180.05.00.00"));
    EXPECT_EQ(client("unsignedid"), QStringLiteral("356938035643809"));
    EXPECT_EQ(client("clientgroup"), QStringLiteral("00101"));
    EXPECT_EQ(client("LinInISOVersion"), QStringLiteral("L_V1.1"));
    EXPECT_EQ(client("softwareversion"), QString()) << "no software row in this edition's table";
    EXPECT_EQ(client("extendParam"), QString());
    EXPECT_FALSE(info.ReadConfigItem(QStringLiteral("UpdatingInfo"), QStringLiteral("MainUIExecPath"), {}).isEmpty());
    // TearDown clears only the IMEI, so this test removes the network code it put in the shared
    // bean.
    network->m_PlmnCode.clear();
}

TEST(UpdateVersionRules, FirstDifferingPositionDecides)
{
    const struct {
        const char *installed;
        const char *firmware;
        bool newer;
    } cases[] = {
        {"L_V1.1", "L_V1.2", true},
        {"L_V1.0", "L_V0.9", false},  // regression: a later greater position counted as newer
        {"L_V0.9", "L_V1.0", true},
        {"L_V1.2", "L_V1.2", false},
        {"L_V1.9", "L_V1.10", false},  // lengths differ
        {"L_1.1", "L_V1.2", false},    // no "V" installed
        {"L_V1.1", "M_V1.2", false},   // prefixes differ
        {"V1.1", "V1.2", false},       // empty prefixes
        {"L_V2.0.1", "L_V1.9.9", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.installed) + " vs " + c.firmware);
        EXPECT_EQ(OvUpdateVersionRules::IsFirmwareVersionNewer(QLatin1String(c.installed), QLatin1String(c.firmware)),
                  c.newer);
    }
    // The index counts from 0 through the parts between slashes, so 2 picks the third. A part that
    // is missing or empty gives an empty string.
    EXPECT_EQ(OvUpdateVersionRules::FirmwareVersionFor(QStringLiteral("W_V1.0/M_V1.0/L_V1.2"), 2), QStringLiteral("L_V1.2"));
    EXPECT_EQ(OvUpdateVersionRules::FirmwareVersionFor(QStringLiteral("W_V1.0/M_V1.0"), 2), QString());
    EXPECT_EQ(OvUpdateVersionRules::FirmwareVersionFor(QStringLiteral("W//L"), 1), QString());
}

TEST_F(UpdateServiceTest, TheFirmwareVersionIsOfferedOnceARun)
{
    OvConfig::write({OvConfigSection::Public, QStringLiteral("PCSoftVersion_LINUX")}, QStringLiteral("L_V1.1"));
    OvServiceUpdate service;
    QSignalSpy offered(bean(service), &OvServiceUpdateBeanForUiRead::signalUpdateUIVersionByFW);
    // With no third part there is nothing to compare, and this call does not use up the single
    // offer.
    EXPECT_FALSE(service.needUPdateByCheakVersionInFirmware(QStringLiteral("W_V1.0/M_V1.0")));
    EXPECT_TRUE(service.needUPdateByCheakVersionInFirmware(QStringLiteral("W_V1.0/M_V1.0/L_V1.2")));
    // 1.3 is newer than the installed 1.1 as well, but this service has already made its offer, so
    // the call returns false and the signal count stays at one.
    EXPECT_FALSE(service.needUPdateByCheakVersionInFirmware(QStringLiteral("W_V1.0/M_V1.0/L_V1.3")));
    EXPECT_EQ(offered.count(), 1);

    // The internal version is compared when asked for.
    setUpdate("CompareInternalVersion", QStringLiteral("1"));
    OvConfig::write({OvConfigSection::Public, QStringLiteral("PCSoftInterVersion_LINUX")}, QStringLiteral("L_V1.5"));
    // A new service object can offer again, so the limit is kept in the object. It now compares
    // with 1.5: firmware 1.2 is refused although it is above the public 1.1, and 1.6 is offered.
    OvServiceUpdate internal;
    EXPECT_FALSE(internal.needUPdateByCheakVersionInFirmware(QStringLiteral("W/M/L_V1.2")));
    EXPECT_TRUE(internal.needUPdateByCheakVersionInFirmware(QStringLiteral("W/M/L_V1.6")));
}

} // namespace

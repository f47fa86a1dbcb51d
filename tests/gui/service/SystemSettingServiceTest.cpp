// The system settings service in a staged program folder, without a modem: the alert
// events through the one sound player, the alert resets, the APN export and the
// diagnostics tables built from beans the test fills.
#include "FileReplacements.h"
#include "OvAlertSound.h"
#include "OvApnDbAccessor.h"
#include "OvApnRecord.h"
#include "OvConfigLock.h"
#include "OvConnectRecordDbAccessor.h"
#include "OvContactRecord.h"
#include "OvContactsDbAccessor.h"
#include "OvGroupDbAccessor.h"
#include "OvGlobalEnv.h"
#include "OvGroupRecord.h"
#include "OvDiagnosticsSystemInfo.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceNetCardBeanForUiRead.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvServiceSystemSetting.h"
#include "OvSmsDbAccessor.h"
#include "OvStagedProgramTest.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSysInfo>

#include <sys/stat.h>

using namespace ovtest;

namespace {

// Calls the settings service directly and compares its two outputs: the configuration file, read
// through stored(), and the read bean behind settingsBean(). One fixture swaps the sound launcher
// for a recorder and also carries the export, restore and first start tests. The other fills the
// beans of the other services, runs Init(), and reads the diagnostics tables by row key after a
// rebuild or a source signal. Services and beans come from the service manager and not from the
// fixtures, so what a test changes in them has to be put back in TearDown().
OvServiceSystemSetting *settings()
{
    return static_cast<OvServiceSystemSetting *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceSystemSetting));
}

OvServiceSystemSettingBeanForUiRead *settingsBean()
{
    // The bean is taken from the service itself; the cast is unchecked and depends on the service
    // returning this type.
    return static_cast<OvServiceSystemSettingBeanForUiRead *>(settings()->GetBeanForUiRead());
}

QString stored(const QString &section, const QString &key)
{
    // The fallback "<absent>" keeps a missing key apart from a key stored with an empty value.
    return OvFunctionConfig(QStringLiteral("OvConfig.xml")).ReadConfigItem(section, key, QStringLiteral("<absent>"));
}

// Alert sounds are recorded here instead of played: the launcher set in SetUp() adds each start to
// the launches list, which the sound test reads back.
class SystemSettingServiceTest : public StagedProgramTest {
protected:
    void SetUp() override
    {
        StagedProgramTest::SetUp();
        // Returning true tells the player that the launch worked. The function holds a pointer to
        // this fixture, so it must not stay installed after the test.
        OvAlertSoundPlayer::setLauncher([this](const QString &program, const QStringList &arguments) {
            launches << QStringList{program} + arguments;
            return true;
        });
    }
    void TearDown() override
    {
        // Removed before the base class takes the staged folder down, since the recorder refers to
        // this object.
        OvAlertSoundPlayer::setLauncher({});
        StagedProgramTest::TearDown();
    }
    static void setAlert(const char *key, const QString &value)
    {
        setConfig(QStringLiteral("AlertConfig"), QLatin1String(key), value);
    }
    // The files handed to the player, in order.
    QStringList played() const
    {
        // The program name is dropped and the remaining arguments are joined with '|'. A path
        // split at its space would show as "/s/on|line.wav" and not match "/s/on line.wav".
        QStringList files;
        for (const QStringList &launch : launches)
            files << launch.mid(1).join(QLatin1Char('|'));
        return files;
    }
    QString player() const { return appDir() + QStringLiteral("/Data/aplay.sh"); }
    QString sound(const QString &name) const { return QDir::toNativeSeparators(path(QStringLiteral("Sound/") + name)); }

    // One entry for each start, the program first and its arguments after it. Nothing empties the
    // list within a test, so each case clears it before it plays.
    QList<QStringList> launches;
};

// Each event plays the file stored at that moment unless its own mute switch is a
// non-zero number; values other than 1, 2 and 3 are the connected alert. The pages'
// helper and the service reach the same player with the file as one argument.
TEST_F(SystemSettingServiceTest, EventSoundsFollowTheStoredFileAndMuteSwitch)
{
    // The space in this name checks that the path reaches the player as a single argument.
    setAlert("DefaultConnectAlert", QStringLiteral("/s/on line.wav"));
    setAlert("isConnectMute", QStringLiteral("0"));
    setAlert("DefaultDisonnectAlert", QStringLiteral("/s/off.wav"));
    setAlert("isDisConnectMute", QStringLiteral("1"));
    setAlert("DefaultSmsAlert", QStringLiteral("/s/sms.wav"));
    setAlert("isSmsMute", QStringLiteral("x"));  // not a number: not muted
    setAlert("DefaultCallAlert", QStringLiteral("/s/ring.wav"));
    // A value of 2 mutes just as 1 does; only zero or text that is not a number leaves the sound
    // on.
    setAlert("isCallMute", QStringLiteral("2"));
    const struct {
        int sound;
        QString file;  // empty: nothing played
    } cases[] = {
        {0, QStringLiteral("/s/on line.wav")}, {1, QString()}, {2, QStringLiteral("/s/sms.wav")},
        {3, QString()},                       {7, QStringLiteral("/s/on line.wav")}, {-1, QStringLiteral("/s/on line.wav")},
    };
    // Sound 0 and the unknown values 7 and -1 all lead to the connected alert. Sounds 1 and 3 are
    // muted, yet the call still returns true: playing nothing is not a failure.
    for (const auto &c : cases) {
        launches.clear();
        EXPECT_TRUE(settings()->playAlertSoundType(c.sound)) << c.sound;
        EXPECT_EQ(played(), c.file.isEmpty() ? QStringList() : QStringList{c.file}) << c.sound;
        launches.clear();
        EXPECT_TRUE(OvAlertSound::playAlertSoundType(c.sound)) << c.sound;
        EXPECT_EQ(played(), c.file.isEmpty() ? QStringList() : QStringList{c.file}) << "through the pages' helper";
    }
    // A preview plays whatever the switches say; the ring tone uses the same player.
    launches.clear();
    EXPECT_TRUE(settings()->playAlertSound(QStringLiteral("/s/ring.wav")));
    ASSERT_EQ(launches.size(), 1);
    // Compares the whole launch, so the script path is checked here too; played() leaves it out.
    EXPECT_EQ(launches.at(0), (QStringList{player(), QStringLiteral("/s/ring.wav")}));
    // A mute key without a file key: nothing reaches the player.
    launches.clear();
    // The mute value is still "x", which counts as not muted, so it is the empty file name alone
    // that keeps the player from starting.
    OvFunctionConfig(QStringLiteral("OvConfig.xml")).WriteConfigItem(QStringLiteral("AlertConfig"), QStringLiteral("DefaultSmsAlert"), QString());
    EXPECT_TRUE(settings()->playAlertSoundType(2));
    EXPECT_TRUE(launches.isEmpty());
}

// The resets put the default files back unmuted and the personal switches off, in the
// configuration and the read-bean, and announce nothing themselves.
TEST_F(SystemSettingServiceTest, AlertResetsWriteTheDefaultsAndAnnounceNothing)
{
    // All four alerts first get a foreign file and are muted, and both personal switches are
    // turned on, so the reset has to change every value checked below.
    ASSERT_TRUE(settings()->setDataConectedAlert(QStringLiteral("/a.wav"), true));
    ASSERT_TRUE(settings()->setDataDisconectedAlert(QStringLiteral("/b.wav"), true));
    ASSERT_TRUE(settings()->setSmsIncommingAlert(QStringLiteral("/c.wav"), true, true));
    ASSERT_TRUE(settings()->setCallIncommingAlert(QStringLiteral("/d.wav"), true, true));
    // Made after the setters, so that only a signal raised by the reset itself would be counted.
    QSignalSpy alertChanged(settingsBean(), &OvServiceSystemSettingBeanForUiRead::signalAlertSettingChanged);
    settings()->resetAlertSettings();
    EXPECT_EQ(alertChanged.count(), 0);

    // The bean's values are copied while this table is built, so it must stand after the reset.
    // The first two alerts have no personal switch and carry a null key.
    const struct {
        const char *fileKey;
        const char *muteKey;
        const char *personalKey;
        const char *name;
        QString beanFile;
        bool beanMute;
    } alerts[] = {
        {"DefaultConnectAlert", "isConnectMute", nullptr, "online.wav", settingsBean()->m_ConnectAlertFile,
         settingsBean()->m_IsConnectMute},
        {"DefaultDisonnectAlert", "isDisConnectMute", nullptr, "offline.wav", settingsBean()->m_DisconnectAlertFile,
         settingsBean()->m_IsDisConnectMute},
        {"DefaultSmsAlert", "isSmsMute", "isPersonalSmsAlert", "sms.wav", settingsBean()->m_SmsAlertFile,
         settingsBean()->m_IsSmsMute},
        {"DefaultCallAlert", "isCallMute", "isPersonalCallAlert", "call.wav", settingsBean()->m_CallAlertFile,
         settingsBean()->m_IsCallMute},
    };
    const QString section = QStringLiteral("AlertConfig");
    for (const auto &a : alerts) {
        SCOPED_TRACE(a.fileKey);
        EXPECT_EQ(stored(section, QLatin1String(a.fileKey)), sound(QLatin1String(a.name)));
        EXPECT_EQ(stored(section, QLatin1String(a.muteKey)), QStringLiteral("0"));
        // Skips the connect and disconnect alerts, for which there is no key to look up.
        if (a.personalKey) {
            EXPECT_EQ(stored(section, QLatin1String(a.personalKey)), QStringLiteral("0"));
        }
        EXPECT_EQ(a.beanFile, sound(QLatin1String(a.name)));
        EXPECT_FALSE(a.beanMute);
    }
    EXPECT_FALSE(settingsBean()->m_IsPersonalSmsAlert);
    EXPECT_FALSE(settingsBean()->m_IsPersonalCallAlert);
}

// ---------------------------------------------------------------- APN export and restore

int fileMode(const QString &file)
{
    // Only the permission bits are kept, so the result compares directly with 0600. A failed stat
    // gives -1, which no real mode can equal.
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

TEST_F(SystemSettingServiceTest, ApnExportIsAHeaderAndOneOwnerOnlyLinePerProfile)
{
    // Built from the record's own column names, so the header follows a renamed column. The field
    // count and the indexes used further down are fixed numbers and would need changing by hand.
    const QString header = OvApnRecord::getColumnNameList().join(QLatin1Char('\t')) + QLatin1Char('\n');
    const QString file = path(QStringLiteral("apns.txt"));
    // No profile: the header line only.
    ASSERT_TRUE(settings()->exportAllApns(file));
    EXPECT_EQ(readFile(QStringLiteral("apns.txt")), header);
    EXPECT_EQ(fileMode(file), 0600);

    OvApnDbAccessor apns(OvGlobalEnv::GetDBAbsolutePath());
    // The TAB inside the second name is the case to watch, because TAB is also the column
    // separator.
    for (const char *name : {"Home", "Work\tshift"}) {
        OvApnRecord apn;
        apn.Clear();
        apn.setConfigName(QLatin1String(name));
        apn.setApnAddress(QStringLiteral("internet.example"));
        apn.setUserName(QStringLiteral("user"));
        apn.setPassword(QStringLiteral("s3cret"));
        ASSERT_TRUE(apns.InsertItem(apn));
    }
    // An existing file is replaced whole.
    ASSERT_TRUE(settings()->exportAllApns(file));
    const QStringList lines = readFile(QStringLiteral("apns.txt")).split(QLatin1Char('\n'));
    // Three lines that each end in a newline split into four parts: the header, two profiles and
    // an empty last part.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.at(0) + QLatin1Char('\n'), header);
    for (int i = 1; i <= 2; ++i) {
        const QStringList fields = lines.at(i).split(QLatin1Char('\t'));
        // A TAB passed through from "Work\tshift" would give 17 fields instead of 16 and move
        // every later column by one.
        ASSERT_EQ(fields.size(), 16) << "a TAB in a name stays in its column";
        EXPECT_EQ(fields.at(2), QStringLiteral("internet.example"));
        EXPECT_EQ(fields.at(3), QStringLiteral("user"));
        // The password column stays in place but empty, so the columns after it keep their
        // positions.
        EXPECT_EQ(fields.at(4), QString()) << "passwords stay in the database";
    }
    EXPECT_EQ(lines.at(1).section(QLatin1Char('\t'), 0, 0), QStringLiteral("Home"));
    EXPECT_EQ(lines.at(3), QString());
    // Searches the whole file, so the password may not turn up in another column either.
    EXPECT_FALSE(readFile(QStringLiteral("apns.txt")).contains(QStringLiteral("s3cret")));
    // Checked again after the second export, because replacing an existing file must also end with
    // owner-only access.
    EXPECT_EQ(fileMode(file), 0600);

    // An empty path, a folder that does not exist and a path that is a folder: false.
    EXPECT_FALSE(settings()->exportAllApns(QString()));
    EXPECT_FALSE(settings()->exportAllApns(path(QStringLiteral("nowhere/apns.txt"))));
    // A folder now occupies the target path; the export must fail and leave it a folder.
    QDir().mkpath(path(QStringLiteral("taken")));
    EXPECT_FALSE(settings()->exportAllApns(path(QStringLiteral("taken"))));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("taken"))).isDir());
}

// Regression: the restore numbered the groups anew (and lost their preset memo) while
// the contacts kept their old group IDs, so restored contacts landed in no group or in
// the wrong one. The groups now keep their IDs, and the group tree is read again.
TEST_F(SystemSettingServiceTest, RestoredContactsLandInTheirOwnGroups)
{
    const QString live = OvGlobalEnv::GetDBAbsolutePath();
    // Opens an accessor for just the one statement, so no extra connection object stays around
    // between the steps.
    const auto run = [&](const QString &sql) {
        OvGroupDbAccessor db(live);
        return db.ExecuteDML(sql);
    };
    {
        OvGroupDbAccessor groups(live);
        for (const char *name : {"Family", "Colleague", "Friend", "Others"}) {
            // The four groups with memo "1" end up with IDs 1 to 4, and the two with an empty memo
            // with 2001 and 2002. The contacts below refer to these numbers directly.
            OvGroupRecord preset(-1, QLatin1String(name), QStringLiteral("1"));
            ASSERT_TRUE(groups.InsertItem(preset));
        }
        for (const char *name : {"Climbing", "Choir"}) {  // 2001, 2002
            OvGroupRecord mine(-1, QLatin1String(name), QString());
            ASSERT_TRUE(groups.InsertItem(mine));
        }
        OvContactsDbAccessor book(live);
        const struct {
            const char *name;
            int group;
        } contacts[] = {{"Ada", 2002}, {"Bob", 3}, {"Cy", 2001}};
        // Ada is put in 2002, Bob in 3 and Cy in 2001. With both own groups and a preset in use, a
        // restore that renumbers the groups would show up as a wrong or missing name.
        for (const auto &c : contacts) {
            OvContactRecord contact;
            contact.setContactName(QLatin1String(c.name));
            contact.setLocation(LOCATION_PC);
            contact.setGroupId(c.group);
            ASSERT_TRUE(book.InsertItem(contact));
        }
    }
    // A backup holds all four restored tables.
    OvConnectRecordDbAccessor connectLog(live);
    OvSmsDbAccessor messages(live);
    const QString backup = path(QStringLiteral("saved.db"));
    // Taken while both own groups exist; this is the state the restore has to bring back.
    ASSERT_TRUE(settings()->backupAppDatabase(backup));
    // Afterwards the user deletes the first own group and makes another.
    ASSERT_TRUE(run(QStringLiteral("delete from PhoneBook_Group where ID=2001")));
    {
        OvGroupDbAccessor groups(live);
        OvGroupRecord later(-1, QStringLiteral("Later"), QString());
        ASSERT_TRUE(groups.InsertItem(later));
    }

    ASSERT_TRUE(settings()->restoreAppDatabase(backup));
    OvGroupDbAccessor db(live);
    QVector<QSqlRecord> rows;
    // Sorted by ID so that the list can be compared as a whole.
    ASSERT_TRUE(db.ExecuteDQL(QStringLiteral("select g.ID, g.GroupName, g.Memo from PhoneBook_Group g order by g.ID"), rows));
    QStringList groups;
    for (const QSqlRecord &r : rows)
        groups << QStringLiteral("%1:%2:%3").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
    // Each entry is ID, name and memo joined by colons, so an own group ends in a bare colon.
    // "Later" is not in the list because the restore replaces the groups and does not merge them.
    EXPECT_EQ(groups, (QStringList{"1:Family:1", "2:Colleague:1", "3:Friend:1", "4:Others:1", "2001:Climbing:",
                                   "2002:Choir:"}));
    rows.clear();
    // The left join keeps a contact whose group does not exist. It would show as "Ada:" instead of
    // vanishing from the result.
    ASSERT_TRUE(db.ExecuteDQL(QStringLiteral("select c.Name, g.GroupName from PhoneBook c left join PhoneBook_Group g "
                                             "on g.ID = c.GroupId order by c.Name"),
                              rows));
    QStringList members;
    for (const QSqlRecord &r : rows)
        members << r.value(0).toString() + QLatin1Char(':') + r.value(1).toString();
    // The pairs follow from the IDs given above: 2002 is Choir, 3 is Friend and 2001 is Climbing.
    EXPECT_EQ(members, (QStringList{"Ada:Choir", "Bob:Friend", "Cy:Climbing"}));

    // The phonebook's group tree shows the restored groups.
    const auto *book = static_cast<OvServicePhoneBookBeanForUiRead *>(OvServiceManager::GetReadBean(ServicePhoneBook));
    // The first top-level node is the parent of the groups compared here; its children are read
    // row by row.
    const QModelIndex pc = book->m_GroupModel.index(0, 0);
    QList<int> ids;
    for (int row = 0; row < book->m_GroupModel.rowCount(pc); ++row)
        ids << book->m_GroupModel.GetNodeId(book->m_GroupModel.index(row, 0, pc));
    // The tree is a model in memory, so the right rows in the database are not enough: it must
    // also have been reloaded after the restore.
    EXPECT_EQ(ids, (QList<int>{1, 2, 3, 4, 2001, 2002}));
}

// Regression: a first start wrote the whole settings file, synced, once for each default
// it lacked (eleven times, on the GUI thread). The start reads them at once and one
// write on the start's worker stores them all: the start goes on while the updater
// holds the file.
// (After the restore's test: the services Init makes keep this test's folder.)
TEST_F(SystemSettingServiceTest, AStartLackingSettingsWritesTheFileOnceWithoutWaitingForIt)
{
    // Ten alert settings and the reconnect switch: the eleven defaults this start has to supply.
    const QStringList missing = {"DefaultConnectAlert", "isConnectMute",      "DefaultDisonnectAlert", "isDisConnectMute",
                                 "DefaultSmsAlert",     "isSmsMute",          "isPersonalSmsAlert",    "DefaultCallAlert",
                                 "isCallMute",          "isPersonalCallAlert", "isAutoReonnect"};
    const QString config = path(QStringLiteral("Config/OvConfig.xml"));
    const QString before = readFile(QStringLiteral("Config/OvConfig.xml"));
    // Checks the starting condition, since a key already in the staged file would make the test
    // prove less. The quotes are part of the search, so a name inside a longer one does not match.
    for (const QString &key : missing)
        ASSERT_FALSE(before.contains("\"" + key + "\"")) << key.toStdString() << " is in the staged file";
    // Starts watching before Init(), so that no replacement of the file goes uncounted.
    pemtest::FileReplacements writes(path(QStringLiteral("Config")).toStdString(), "OvConfig.xml");
    ASSERT_TRUE(writes.ok());
    // Set to 3 seconds while the test holds the lock, and to 10 seconds once the write is through.
    OvConfigLock::SetWaitLimit(std::chrono::seconds(3));
    {
        // Takes the lock under the key that belongs to this file, in the place of an updater. The
        // end of the block releases it.
        OvConfigLock updater(OvConfigFile::SemaphoreKeyFor(config));
        ASSERT_TRUE(updater.acquire());
        settings()->Init();
        // Compared with == inside EXPECT_TRUE, so a failure prints the short message and not two
        // whole files.
        EXPECT_TRUE(readFile(QStringLiteral("Config/OvConfig.xml")) == before) << "the start waited for the file";
        EXPECT_EQ(settingsBean()->m_CallAlertFile, sound(QStringLiteral("call.wav")));
        EXPECT_FALSE(settingsBean()->m_IsAutoReconnect);
        // The file on disk still lacks this key, as the comparison above has just shown, yet the
        // read already gives "0". Values waiting to be written are thus visible to readers.
        EXPECT_EQ(stored(QStringLiteral("AlertConfig"), QStringLiteral("isCallMute")), QStringLiteral("0"));
    }
    // Must come after the block that holds the lock, because the pending write can finish only
    // once the lock is free. Without this step the count below could be read too early.
    OvConfigFile::DropSharedStores(); // waits for the write handed over
    OvConfigLock::SetWaitLimit(std::chrono::seconds(10));
    // One replacement for eleven missing keys; a write for each default would count eleven.
    EXPECT_EQ(writes.count(), 1);
    const QString after = readFile(QStringLiteral("Config/OvConfig.xml"));
    for (const QString &key : missing)
        EXPECT_TRUE(after.contains("\"" + key + "\"")) << key.toStdString();
    // Read after the shared stores were dropped, so the value has to come from the file.
    EXPECT_EQ(stored(QStringLiteral("AlertConfig"), QStringLiteral("DefaultSmsAlert")), sound(QStringLiteral("sms.wav")));
    EXPECT_EQ(stored(QStringLiteral("BasicConfig"), QStringLiteral("isAutoReonnect")), QStringLiteral("0"));

    // A later start finds them all: nothing to write.
    settings()->Init();
    // Finishes any write the second Init() might have handed over, so that the unchanged count is
    // conclusive.
    OvConfigFile::DropSharedStores();
    EXPECT_EQ(writes.count(), 1);
}

// ---------------------------------------------------------------- diagnostics tables

template <class Bean>
Bean *beanOf(ServiceModuleId id)
{
    // The caller pairs type and id by hand and the cast does not check them; the named accessors
    // of the fixture below keep each pair in one place.
    return static_cast<Bean *>(OvServiceManager::GetReadBean(id));
}

// Replaces the modem with beans the test fills itself. The tables are built from these beans and
// the configuration, so a test changes either one, rebuilds and reads the rows by key.
class DiagnosticsTablesTest : public StagedProgramTest {
protected:
    void SetUp() override
    {
        StagedProgramTest::SetUp();
        // Points the system root into the staged folder, so the system row comes from a file the
        // test writes and not from the machine it runs on.
        qputenv("PEM_SYSROOT", QFile::encodeName(path(QStringLiteral("sysroot"))));
        // The beans are filled before Init(), so whatever it reads from them already belongs to
        // this test.
        fillBeans();
        settings()->Init();
    }
    void TearDown() override
    {
        // One test pins the word size, language and architecture; the pins are dropped here so
        // that the next test sees the machine's own values.
        OvDiagnosticsSystemInfo::pinForTests({}, {}, {});
        qunsetenv("PEM_SYSROOT");
        // The beans belong to the services and outlast the fixture, so values left in them would
        // leak into the next test.
        clearBeans();
        StagedProgramTest::TearDown();
    }
    static OvServiceNetworkBeanForUiRead *network() { return beanOf<OvServiceNetworkBeanForUiRead>(ServiceNetwork); }
    static OvServiceConnectBeanForUiRead *connection() { return beanOf<OvServiceConnectBeanForUiRead>(ServiceConnect); }
    static OvServiceSimCardBeanForUiRead *sim() { return beanOf<OvServiceSimCardBeanForUiRead>(ServiceSimCard); }
    static OvServiceNetCardBeanForUiRead *card() { return beanOf<OvServiceNetCardBeanForUiRead>(ServiceNetCard); }
    static OvServiceMainBeanForUiRead *mainBean() { return beanOf<OvServiceMainBeanForUiRead>(ServiceMain); }
    static OvServiceSmsBeanForUiRead *sms() { return beanOf<OvServiceSmsBeanForUiRead>(ServiceSms); }
    static OvServicePhoneBookBeanForUiRead *phonebook() { return beanOf<OvServicePhoneBookBeanForUiRead>(ServicePhoneBook); }

    // A registered 3G modem with a SIM, connected for 1 h 2 min 5 s.
    static void fillBeans()
    {
        mainBean()->m_DeviceStatus = OvServiceMainBeanForUiRead::DeviceStarted;
        network()->m_RegisterDomain = 2;
        network()->m_SignalLevel = 3;
        // Appears in the network mode row as the text key for LTE only.
        network()->m_PreferMode = 9;
        network()->m_NetworkName = QStringLiteral("Simnet");
        // The technology name steers several rows: with this 3G name the cell number goes under
        // the LAC key, and RSCP and Ec/Io can be filled.
        network()->m_ServiceName = QStringLiteral("HSPA+");
        network()->m_RoamState = QStringLiteral("ROAM_ON");
        // The two signal texts differ on purpose, so the shown value tells which source was used:
        // "-71" comes from this one and "-75dbm" from the one below.
        network()->m_RssiText = QStringLiteral("-71");
        network()->m_ZrssiText = QStringLiteral("75dbm");
        network()->m_RscpText = QStringLiteral("80");
        network()->m_EcioText = QStringLiteral("6");
        network()->m_Eci = 123456;
        network()->m_Pci = 7;
        connection()->m_ConnectState = CONNECT_STATE_CONNECTED;
        connection()->m_CurrentApn.setApnAddress(QStringLiteral("internet.example"));
        connection()->m_CurrentApn.setDialNumber(QStringLiteral("*99#"));
        // 3725000 ms are 3725 s, that is 3600 + 120 + 5, and show as "01:02:05".
        connection()->m_ConnectionInfo.m_DurationInMS = 3725000;
        connection()->m_ConnectionInfo.m_Ipv4Address = QStringLiteral("10.64.0.2");
        connection()->m_ConnectionInfo.m_PrimaryDns = QStringLiteral("10.64.0.53");
        card()->m_DeviceName = QStringLiteral("/dev/modemttyUSB1");
        card()->m_Imei = QStringLiteral("356938035643809");
        card()->m_FirmwareVersion = QStringLiteral("FW-1.0");
        card()->m_Model = QStringLiteral("SIM-1");
        sim()->m_PinStatus = 1;
        sim()->m_Imsi = QStringLiteral("001010123456789");
        sim()->m_IsPinLockEnabled = true;
        // Inbox and outbox are added for the SMS row: 2 + 1 used of 30 gives "3 / 30".
        sms()->m_SimInboxCount = 2;
        sms()->m_SimOutboxCount = 1;
        sms()->m_SmsConfig.m_SimCapacity = 30;
        sms()->m_SmsConfig.m_ServiceCenter = L"+15550000";
        phonebook()->m_SimContactsCount = 4;
        phonebook()->m_SimCapacity = 250;
    }
    static void clearBeans()
    {
        mainBean()->ClearStatus();
        network()->ClearStatus();
        sim()->ClearStatus();
        card()->ClearStatus();
        // These beans are put back member by member, so a further member set in fillBeans() needs
        // its own line here.
        connection()->m_ConnectState = CONNECT_STATE_DISCONNECTED;
        connection()->m_ConnectionInfo = ConnectionDataItem();
        connection()->m_CurrentApn = OvApnRecord();
        sms()->m_SimInboxCount = sms()->m_SimOutboxCount = 0;
        sms()->m_SmsConfig = SmsConfig();
        phonebook()->m_SimContactsCount = phonebook()->m_SimCapacity = 0;
    }
    static void rebuild()
    {
        // Builds all three tables by direct calls, without any source signal, so a changed setting
        // or bean value shows only after this has run.
        settings()->refreshNetworkTable();
        settings()->refreshHardwareTable();
        settings()->refreshSimTable();
    }
    static const QVector<KeyValueStruct> &table(DIAGNOSTICS_TABLE_TYPE type)
    {
        // Returns a reference to the bean's live table, so its rows change with the next rebuild;
        // do not hold on to it across one.
        return settingsBean()->m_DiagnosticsTables[type];
    }
    // The keys of a table, without their common prefix and suffix.
    static QStringList keys(DIAGNOSTICS_TABLE_TYPE type)
    {
        QStringList out;
        // Shortens "SettingDiagnostics_HardWare_imei_Str" to "HardWare_imei" and keeps the order
        // of the rows.
        for (const KeyValueStruct &row : table(type))
            out << QString(row.key).remove(QStringLiteral("SettingDiagnostics_")).remove(QStringLiteral("_Str"));
        return out;
    }
    // The value of the first row with that key (short form as keys() gives it).
    static QString value(DIAGNOSTICS_TABLE_TYPE type, const QString &key)
    {
        // Only the first row with the key counts. "<no row>" tells a missing row from one that is
        // present with an empty value.
        for (const KeyValueStruct &row : table(type))
            if (row.key == QStringLiteral("SettingDiagnostics_") + key + QStringLiteral("_Str"))
                return row.value;
        return QStringLiteral("<no row>");
    }
    static void setDiagnostics(const char *key, const QString &value)
    {
        setConfig(QStringLiteral("DiagnosticsConfig"), QLatin1String(key), value);
    }
};

// Which rows each edition shows with the switches at their defaults, and in which order.
TEST_F(DiagnosticsTablesTest, RowsFollowTheEdition)
{
    // A key's prefix does not decide its table: T52Q lists Sim_imsi among the hardware rows and
    // Network_networkmode among the SIM rows.
    const struct {
        const char *edition;
        QStringList network, hardware, sim;
    } cases[] = {
        {"T36W",
         {"Network_PS", "Network_CS", "Network_signal", "Network_networkmode", "Network_networkname",
          "Network_networktype", "Network_apn", "Network_dialnum", "Network_connection", "Network_rssi"},
         {"HardWare_modemstatus", "HardWare_appport", "HardWare_imei", "HardWare_firmware", "HardWare_hardware",
          "HardWare_modemmodel", "HardWare_manufacture", "HardWare_software", "HardWare_language", "HardWare_system"},
         {"Sim_simstatus", "Sim_sms", "Sim_phonebook", "Sim_pin", "Sim_roam", "Sim_phonenum", "Sim_smscenternum",
          "Sim_hplmn", "Sim_imsi"}},
        {"T52Q",
         {"Network_networkname", "Network_signal", "Network_PS", "Network_CS", "Network_apn", "Network_rssi"},
         {"HardWare_firmware", "HardWare_imei", "Sim_imsi", "HardWare_software", "HardWare_modemmodel",
          "HardWare_hardware", "HardWare_appport", "HardWare_manufacture", "HardWare_language", "HardWare_system"},
         {"Sim_pin", "Sim_smscenternum", "Network_networkmode", "Sim_sms", "Sim_phonebook"}},
        {"", {"Network_rssi"}, {"HardWare_language", "HardWare_system"}, {}},
        {"t36w", {"Network_rssi"}, {"HardWare_language", "HardWare_system"}, {}},  // the code is case-sensitive
    };
    // The edition is read at each rebuild, so setting it and rebuilding is enough, without another
    // Init(). Comparing whole lists checks the order as well as the presence of the rows.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.edition);
        setConfig(QStringLiteral("PublicConfig"), QStringLiteral("UI_Platform"), QLatin1String(c.edition));
        rebuild();
        EXPECT_EQ(keys(DIAGNOSTICS_NETWORK), c.network);
        EXPECT_EQ(keys(DIAGNOSTICS_HARDWARE), c.hardware);
        EXPECT_EQ(keys(DIAGNOSTICS_SIM), c.sim);
    }
    // "R19K" shows what "T36W" shows.
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("UI_Platform"), QStringLiteral("R19K"));
    rebuild();
    // Nine is the number of SIM rows listed for T36W above.
    EXPECT_EQ(keys(DIAGNOSTICS_SIM).size(), 9);
    EXPECT_EQ(value(DIAGNOSTICS_NETWORK, QStringLiteral("Network_networkmode")), QStringLiteral("NetworkSettings_comboBoxLTEOnly_Str"));
    EXPECT_EQ(value(DIAGNOSTICS_SIM, QStringLiteral("Sim_sms")), QStringLiteral("3 / 30"));
    EXPECT_EQ(value(DIAGNOSTICS_SIM, QStringLiteral("Sim_phonebook")), QStringLiteral("4 / 250"));
    EXPECT_EQ(value(DIAGNOSTICS_SIM, QStringLiteral("Sim_roam")), QStringLiteral("MainForm_labelRoamStatus_Tip"));
    EXPECT_EQ(value(DIAGNOSTICS_SIM, QStringLiteral("Sim_smscenternum")), QStringLiteral("+15550000"));
    EXPECT_EQ(value(DIAGNOSTICS_HARDWARE, QStringLiteral("HardWare_modemstatus")), QStringLiteral("Status_Device_On"));
}

// The switches add or drop rows and choose their sources.
TEST_F(DiagnosticsTablesTest, SwitchesAddRowsAndChooseTheirSources)
{
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("UI_Platform"), QStringLiteral("T36W"));
    // Applies a configuration, rebuilds all three tables and returns the keys of one. The call
    // below passes an empty function because the switches are already set by then; the other
    // tables it rebuilds are read afterwards.
    const auto rowsWith = [&](const std::function<void()> &configure, DIAGNOSTICS_TABLE_TYPE type) {
        configure();
        rebuild();
        return keys(type);
    };
    // Off by default, on with a non-zero number; the public switches default to on.
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("ShowSimSmsCenterNumInfo"), QStringLiteral("0"));
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("ShowLocalAddressInDiagnose"), QStringLiteral("1"));
    setDiagnostics("Diagnostics_ConnectDataInfo", QStringLiteral("1"));
    setDiagnostics("Diagnostics_InternetInfo", QStringLiteral("yes"));  // not a number: off
    setDiagnostics("Diagnostics_NetworkEciPci", QStringLiteral("1"));
    setDiagnostics("Diagnostics_DriverVersion", QStringLiteral("1"));
    const QStringList networkRows = rowsWith([] {}, DIAGNOSTICS_NETWORK);
    EXPECT_TRUE(networkRows.contains(QStringLiteral("Network_LocalAddress")));
    // The address row belongs to the switch set to "yes", which is not a number and so counts as
    // off.
    EXPECT_FALSE(networkRows.contains(QStringLiteral("Network_ip")));
    EXPECT_FALSE(keys(DIAGNOSTICS_SIM).contains(QStringLiteral("Sim_smscenternum")));
    EXPECT_TRUE(keys(DIAGNOSTICS_HARDWARE).contains(QStringLiteral("HardWare_driver")));
    EXPECT_EQ(value(DIAGNOSTICS_NETWORK, QStringLiteral("Network_connecttime")), QStringLiteral("01:02:05"));
    // On a 3G network the cell number is shown under the LAC key.
    EXPECT_EQ(value(DIAGNOSTICS_NETWORK, QStringLiteral("Network_lac")), QStringLiteral("123456"));
    EXPECT_EQ(value(DIAGNOSTICS_NETWORK, QStringLiteral("Network_pci")), QStringLiteral("7"));

    // Disconnected: the connection rows stay, empty, whatever totals the bean still holds.
    connection()->m_ConnectState = CONNECT_STATE_DISCONNECTED;
    // A leftover total is placed in the bean, so an empty upload row proves that the connection
    // state decides and not a zero count.
    connection()->m_ConnectionInfo.m_TxTotalBytes = 5000;
    rebuild();
    // An empty value also proves that the row is still there, since a missing one would read "<no
    // row>".
    EXPECT_EQ(value(DIAGNOSTICS_NETWORK, QStringLiteral("Network_upload")), QString());
    EXPECT_EQ(value(DIAGNOSTICS_NETWORK, QStringLiteral("Network_connecttime")), QString());
    EXPECT_EQ(value(DIAGNOSTICS_NETWORK, QStringLiteral("Network_connection")), QStringLiteral("Status_Data_Disconnect"));

    // The RSSI row by its source switch and the radio technology.
    const struct {
        const char *source;
        const char *service;
        QString rssi, rscp, ecio;
    } rssiCases[] = {
        {"-1", "HSPA+", QStringLiteral("<no row>"), QStringLiteral("<no row>"), QStringLiteral("<no row>")},
        {"0", "HSPA+", QStringLiteral("-71"), QStringLiteral("<no row>"), QStringLiteral("<no row>")},
        {"1", "LTE", QStringLiteral("-75dbm"), QStringLiteral("-"), QStringLiteral("-")},
        {"1", "hspa+", QStringLiteral("-75dbm"), QStringLiteral("-80"), QStringLiteral("-6")},
    };
    // Source -1 drops the row, 0 shows the plain text "-71", and 1 shows the other text with a
    // minus in front: "75dbm" becomes "-75dbm". Source 1 also adds RSCP and Ec/Io, which are a
    // bare "-" on LTE. The lower-case "hspa+" shows that the technology name is matched without
    // regard to case.
    for (const auto &c : rssiCases) {
        SCOPED_TRACE(std::string(c.source) + " " + c.service);
        setDiagnostics("Diagnostics_RssiFromZRSSI", QLatin1String(c.source));
        network()->m_ServiceName = QLatin1String(c.service);
        rebuild();
        EXPECT_EQ(value(DIAGNOSTICS_NETWORK, QStringLiteral("Network_rssi")), c.rssi);
        EXPECT_EQ(value(DIAGNOSTICS_NETWORK, QStringLiteral("Network_rscp")), c.rscp);
        EXPECT_EQ(value(DIAGNOSTICS_NETWORK, QStringLiteral("Network_ecio")), c.ecio);
    }
    // On LTE the cell number has its own key; a negative level shows 0; no service has its wording.
    network()->m_ServiceName = QStringLiteral("LTE");
    network()->m_SignalLevel = -1;
    rebuild();
    // The same number, 123456, stood under the LAC key while the service was HSPA+.
    EXPECT_EQ(value(DIAGNOSTICS_NETWORK, QStringLiteral("Network_eci")), QStringLiteral("123456"));
    EXPECT_EQ(value(DIAGNOSTICS_NETWORK, QStringLiteral("Network_signal")), QStringLiteral("0"));
    network()->m_ServiceName.clear();
    rebuild();
    EXPECT_EQ(value(DIAGNOSTICS_NETWORK, QStringLiteral("Network_networktype")), QStringLiteral("SettingDiagnostics_No_Service"));

    // T52Q shows the message centre whatever its switch says.
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("UI_Platform"), QStringLiteral("T52Q"));
    rebuild();
    // The switch for this row has been "0" since the start of the test, and under T36W it removed
    // the row.
    EXPECT_EQ(value(DIAGNOSTICS_SIM, QStringLiteral("Sim_smscenternum")), QStringLiteral("+15550000"));
}

// The system row is the first line of "/etc/issue" under the system root, at most 64
// bytes; the hardware rebuild takes this machine's word size, language and
// architecture (tests can pin them).
TEST_F(DiagnosticsTablesTest, SystemLineAndMachineFacts)
{
    const struct {
        QByteArray issue;
        QString line;
    } cases[] = {
        {QByteArray("Debian GNU/Linux 12 \\n \\l\n\n"), QStringLiteral("Debian GNU/Linux 12 \\n \\l")},
        {QByteArray(200, 'x'), QString(64, QLatin1Char('x'))},
        {QByteArray("Caf\xe9 OS\xff trailing"), QString::fromUtf8("Caf\u00e9 OS")},
        {QByteArray("Zero\0ended\n", 12), QStringLiteral("Zero")},
        {QByteArray(), QString()},
    };
    // The line ends at a newline, a zero byte or the byte 0xff, and after 64 bytes at the latest:
    // 200 x's become 64. A literal backslash followed by n is kept, and the single byte 0xe9 is
    // read as é. The row with the zero byte passes its length, because the constructor would
    // otherwise stop there.
    for (const auto &c : cases)
        EXPECT_EQ(OvDiagnosticsSystemInfo::systemLineFromIssue(c.issue), c.line) << c.issue.toStdString();

    // Nothing has been written under the staged system root yet, so a missing file gives an empty
    // text and not an error.
    EXPECT_EQ(OvDiagnosticsSystemInfo::getLinuxSystemVersion(), QString()) << "no /etc/issue";
    writeFile(QStringLiteral("sysroot/etc/issue"), QStringLiteral("Pem Linux 1.0 \\n\nsecond line\n"));
    // The file is read again at this rebuild, so no new Init() is needed for the row to change.
    settings()->refreshHardwareTable();
    EXPECT_EQ(value(DIAGNOSTICS_HARDWARE, QStringLiteral("HardWare_system")), QStringLiteral("Pem Linux 1.0 \\n"));

    // Built from the word size of the running program, for example "64bit" for 64.
    EXPECT_EQ(settingsBean()->m_SystemWordSize, QStringLiteral("%1bit").arg(QSysInfo::WordSize));
    EXPECT_EQ(settingsBean()->m_SystemArchitecture, QSysInfo::currentCpuArchitecture());
    EXPECT_EQ(settingsBean()->m_SystemLanguage, QLocale::languageToString(QLocale::system().language()));
    // The pinned values take effect at the next rebuild of the hardware table, not at this call.
    OvDiagnosticsSystemInfo::pinForTests(QStringLiteral("32bit"), QStringLiteral("French"), QStringLiteral("i386"));
    settings()->refreshHardwareTable();
    EXPECT_EQ(settingsBean()->m_SystemWordSize, QStringLiteral("32bit"));
    EXPECT_EQ(settingsBean()->m_SystemLanguage, QStringLiteral("French"));
    EXPECT_EQ(settingsBean()->m_SystemArchitecture, QStringLiteral("i386"));
}

// Each source's signal rebuilds its tables and announces them; a language change
// rebuilds the hardware table silently.
TEST_F(DiagnosticsTablesTest, SourceSignalsRebuildAndAnnounceTheirTables)
{
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("UI_Platform"), QStringLiteral("T36W"));
    settings()->Init();  // a second Init: still one rebuild per signal
    // Runs one emission under its own spy and returns the announced table types in order. There is
    // no waiting, so the rebuild and its announcement must happen inside the emit. A handler
    // connected twice would show as {1, 1} instead of {1}.
    const auto announced = [](const std::function<void()> &emitIt) {
        QSignalSpy spy(settingsBean(), &OvServiceSystemSettingBeanForUiRead::signalRefreshDiagnosticsTable);
        emitIt();
        QList<int> types;
        for (const QList<QVariant> &args : spy)
            types << args.at(0).toInt();
        return types;
    };
    // In these lists 0 stands for the network table, 1 for the hardware table and 2 for the SIM
    // table.
    EXPECT_EQ(announced([] { mainBean()->EmitSignalStatusChanged(); }), QList<int>{1});
    EXPECT_EQ(announced([] { sim()->EmitSignalStatusChanged(); }), QList<int>{2});
    // The network bean feeds two tables, because the SIM table also carries the roaming row; the
    // network table is announced first.
    EXPECT_EQ(announced([] { network()->EmitSignalStatusChanged(); }), (QList<int>{0, 2}));
    EXPECT_EQ(announced([] { emit connection()->signalConnectStatusChanged(CONNECT_STATE_CONNECTED); }), QList<int>{0});
    EXPECT_EQ(announced([] { emit phonebook()->signalRecordCountChanged(); }), QList<int>{2});
    EXPECT_EQ(announced([] { emit sms()->signalSmsCountChanged(); }), QList<int>{2});
    EXPECT_EQ(announced([] { emit sms()->signalSmsStartupReady(); }), QList<int>{2});
    EXPECT_EQ(announced([] { emit card()->signalDeviceRemoved(); }), QList<int>{1});
    EXPECT_EQ(announced([] { emit card()->signalDeviceInserted(); }), QList<int>{1});

    // The rows are the sources' values at the signal.
    network()->m_RegisterDomain = 1;
    network()->EmitSignalStatusChanged();
    // With the domain at 1 only the packet side counts as registered, so the two rows must differ.
    EXPECT_EQ(value(DIAGNOSTICS_NETWORK, QStringLiteral("Network_CS")), QStringLiteral("SettingDiagnostics_NoRegisterd"));
    EXPECT_EQ(value(DIAGNOSTICS_NETWORK, QStringLiteral("Network_PS")), QStringLiteral("SettingDiagnostics_Registerd"));
    mainBean()->m_DeviceStatus = OvServiceMainBeanForUiRead::DeviceRemoved;
    mainBean()->EmitSignalStatusChanged();
    EXPECT_EQ(value(DIAGNOSTICS_HARDWARE, QStringLiteral("HardWare_modemstatus")), QStringLiteral("Status_Device_Off"));

    // The setting is stored before the signal is sent, because the rebuild takes the language from
    // it; "French.xml" is shown without its ending.
    setConfig(QStringLiteral("LanguageConfig"), QStringLiteral("DefaultLanguage"), QStringLiteral("French.xml"));
    // The empty list shows that nothing was announced; the row checked next shows that the table
    // was rebuilt all the same.
    EXPECT_EQ(announced([] { emit settingsBean()->signalLanguageChanged(); }), QList<int>{});
    EXPECT_EQ(value(DIAGNOSTICS_HARDWARE, QStringLiteral("HardWare_language")), QStringLiteral("French"));
}

} // namespace

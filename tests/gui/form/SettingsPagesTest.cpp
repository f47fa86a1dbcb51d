// The security, system, alert and update settings pages, offscreen against the staged
// program folder and the real system-settings and update services: what a page saves
// is read back from the configuration; backup and restore work on real database files.
#include "FormTestFixture.h"
#include "FormLookups.h"

#include "FormSetting/OvFormAlertSetting.h"
#include "FormSetting/OvFormSecuritySetting.h"
#include "FormSetting/OvFormSystemSetting.h"
#include "FormSetting/OvFormUpdateSetting.h"
#include "FormSetting/OvSettingsFileDialog.h"
#include "OvAutostartEntry.h"
#include "OvConnectRecord.h"
#include "OvConnectRecordDbAccessor.h"
#include "OvContactRecord.h"
#include "OvContactsDbAccessor.h"
#include "OvGroupDbAccessor.h"
#include "OvGroupRecord.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceSystemSettingBeanForUiRead.h"
#include "OvAlertSound.h"
#include "OvServiceSystemSettingInterface.h"
#include "OvServiceUpdateBeanForUiRead.h"
#include "OvServiceUpdateInterface.h"
#include "OvSmsDbAccessor.h"
#include "OvSmsRecord.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTimer>

#include <sys/stat.h>

using namespace ovtest;

namespace {

using ovtest::settingService;

// The cast is unchecked and relies on the setting service handing out this bean type. Tests use
// the bean to put values out of step with the file before a reload.
OvServiceSystemSettingBeanForUiRead *settingBean()
{
    return static_cast<OvServiceSystemSettingBeanForUiRead *>(settingService()->GetBeanForUiRead());
}

// qobject_cast checks the type at run time and gives null for a module that is not there or is of
// another type.
OvServiceUpdateInterface *updateService()
{
    return qobject_cast<OvServiceUpdateInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceUpdate));
}

// The default "<absent>" keeps a key that was not written apart from one written as empty or "0":
// a test that expects "0" fails when the save did not happen.
QString config(const QString &section, const QString &key)
{
    return OvFunctionConfig(QStringLiteral("OvConfig.xml")).ReadConfigItem(section, key, QStringLiteral("<absent>"));
}

// Keeps the permission bits and drops the file type: a regular file with st_mode 0100600 gives
// 0600. A failed stat gives -1, which equals no real mode.
int fileMode(const QString &file)
{
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// A file that cannot be opened gives an empty array, which no SHA-256 value (32 bytes) can equal.
// A missing file thus compares equal before and after, as the refused-files test needs for
// missing.db.
QByteArray digest(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class SettingsPagesTest : public FormTest {
protected:
    // Order matters: the base prepares the program folder that path() points into, then the
    // environment is redirected, and then the services start. With XDG_CONFIG_HOME set, the
    // autostart entry lands in the test's folder and not among the user's own settings. Init()
    // also writes the first-start defaults that the alert test reads.
    void SetUp() override
    {
        FormTest::SetUp();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("xdg-config"))));
        settingService()->Init();
        updateService()->Init();
    }
    void TearDown() override
    {
        // The chooser is static and outlives the test object, so an answer left in place would
        // reach the dialogs of the next test.
        OvSettingsFileDialog::setChooser({});
        qunsetenv("XDG_CONFIG_HOME");
        FormTest::TearDown();
    }
    // Finds a child by type and object name. EXPECT is used because ASSERT needs a function
    // returning void; a wrong name is thus reported with its text before the caller uses the null
    // pointer.
    template <class W>
    static W *widget(QWidget *form, const char *name)
    {
        auto *w = form->findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The next file dialog answers with this path.
    static void answerFileDialog(const QString &answer)
    {
        // The lambda holds its own copy of the path and ignores the kind of dialog and both
        // strings. It answers each later dialog too, until another answer or TearDown() replaces
        // it. An empty path stands for a cancelled dialog.
        OvSettingsFileDialog::setChooser([answer](OvSettingsFileDialog::Kind, const QString &, const QString &) { return answer; });
    }
};

// ---------------------------------------------------------------- system settings

TEST_F(SettingsPagesTest, SystemSwitchesAreSavedAndReadBack)
{
    // Has to be set before the page is built, because the page hides the quit box without it. The
    // key is spelled this way in the configuration as well, so the spelling must be kept.
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("IsDispalyQuitAppDeviceRemoved"), QStringLiteral("1"));
    auto *page = built<OvFormSystemSetting>(OvForms::SystemSetting);
    ASSERT_NE(page, nullptr);
    auto *roam = widget<QCheckBox>(page, "checkBoxRoamPrompt");
    auto *autoConnect = widget<QCheckBox>(page, "checkBoxAutoConnect");
    auto *reconnect = widget<QCheckBox>(page, "checkBoxAutoReConnect");
    auto *inserted = widget<QCheckBox>(page, "checkBoxStartWhenDeviceReady");
    auto *withOs = widget<QCheckBox>(page, "checkBoxStartWithOS");
    auto *quit = widget<QCheckBox>(page, "checkBoxAutoQuitApp");
    // First start: the defaults.
    EXPECT_TRUE(roam->isChecked());
    EXPECT_FALSE(autoConnect->isChecked());
    EXPECT_TRUE(inserted->isChecked());
    EXPECT_FALSE(withOs->isChecked());
    EXPECT_FALSE(quit->isHidden());

    // Each box is clicked once and so ends opposite to its default: roaming goes from on to "0",
    // automatic connection from off to "1". A setting that was not saved cannot pass by luck.
    roam->click();
    autoConnect->click();
    reconnect->click();
    inserted->click();
    withOs->click();
    quit->click();
    EXPECT_EQ(config("BasicConfig", "isRoamHint"), "0");
    EXPECT_EQ(config("BasicConfig", "isAutoConnect"), "1");
    EXPECT_EQ(config("BasicConfig", "isAutoReonnect"), "1");
    EXPECT_EQ(config("BasicConfig", "isStartWhenDeviceInserted"), "0");
    EXPECT_EQ(config("BasicConfig", "isStartWithOs"), "1");
    EXPECT_EQ(config("PublicConfig", "IsQuitAppDeviceRemoved"), "1");

    // Read back: the service reads the file anew (the bean first forgets) and the page follows.
    OvConfigFile::DropSharedStores();
    // Each member gets the opposite of what the file now holds, for example true for the roaming
    // hint stored as "0". If the service did not read the file again, the checks below would see
    // these values.
    settingBean()->m_IsRoamHint = true;
    settingBean()->m_IsAutoConnect = false;
    settingBean()->m_IsAutoReconnect = false;
    settingBean()->m_IsStartWhenDeviceInserted = true;
    settingBean()->m_IsStartWithOs = false;
    settingBean()->m_IsQuitAppDeviceRemoved = false;
    // The page is not built again: the same check boxes must follow the service's reload.
    settingService()->initBasicSettings();
    EXPECT_FALSE(roam->isChecked());
    EXPECT_TRUE(autoConnect->isChecked());
    EXPECT_TRUE(reconnect->isChecked());
    EXPECT_FALSE(inserted->isChecked());
    EXPECT_TRUE(withOs->isChecked());
    EXPECT_TRUE(quit->isChecked());
}

TEST_F(SettingsPagesTest, StartWithTheSessionWritesAndRemovesTheAutostartEntry)
{
    auto *page = built<OvFormSystemSetting>(OvForms::SystemSetting);
    auto *withOs = widget<QCheckBox>(page, "checkBoxStartWithOS");
    // Lies under the XDG_CONFIG_HOME folder that SetUp() chose.
    const QString entry = path(QStringLiteral("xdg-config/autostart/pemdash.desktop"));
    EXPECT_FALSE(withOs->isHidden());

    withOs->click();
    ASSERT_TRUE(QFile::exists(entry));
    const QString text = readFile(QStringLiteral("xdg-config/autostart/pemdash.desktop"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    // The line break at the end is part of the match, so the quoted path must be the whole command
    // with no argument after it.
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"") + QCoreApplication::applicationFilePath() + QStringLiteral("\"\n")));

    withOs->click();
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_EQ(config("BasicConfig", "isStartWithOs"), "0");
}

// Works on the text alone, so it needs no fixture. Inside the quotes a double quote, a dollar sign
// and a backquote each get a backslash, and a percent sign is doubled because a single one starts
// a field code in Exec. The path a"b$c`d%e thus becomes a\"b\$c\`d%%e, and the space stays as it
// is.
TEST(AutostartEntry, ProgramPathIsOneQuotedArgument)
{
    // Reserved characters are escaped; a line break cannot be written at all.
    EXPECT_TRUE(OvAutostartEntry::entryText(QStringLiteral("/opt/my dir/a\"b$c`d%e")).contains(
        QStringLiteral("Exec=\"/opt/my dir/a\\\"b\\$c\\`d%%e\"\n")));
    // A line break would end the Exec line and begin another key, so the entry as a whole is given
    // up: the result is empty, not a shortened path.
    EXPECT_TRUE(OvAutostartEntry::entryText(QStringLiteral("/opt/x\nExec=evil")).isEmpty());
}

TEST_F(SettingsPagesTest, QuitOnRemovalIsHiddenUnlessConfigured)
{
    auto *page = built<OvFormSystemSetting>(OvForms::SystemSetting);
    auto *quit = widget<QCheckBox>(page, "checkBoxAutoQuitApp");
    // isHidden() is true when the box itself was hidden. isVisible() would also be false just
    // because the page is not on the screen, and would prove nothing.
    EXPECT_TRUE(quit->isHidden());
    EXPECT_FALSE(quit->isEnabled());
}

// ---------------------------------------------------------------- alert settings

TEST_F(SettingsPagesTest, AlertDefaultsAreWrittenOnFirstStart)
{
    // No page is built here: the values come from the service's Init() in SetUp(). The paths are
    // absolute, inside the program's sound folder.
    const QString sound = OvGlobalEnv::GetSoundAbsolutePath() + QLatin1Char('/');
    EXPECT_EQ(config("AlertConfig", "DefaultConnectAlert"), sound + "online.wav");
    EXPECT_EQ(config("AlertConfig", "DefaultDisonnectAlert"), sound + "offline.wav");
    EXPECT_EQ(config("AlertConfig", "DefaultSmsAlert"), sound + "sms.wav");
    EXPECT_EQ(config("AlertConfig", "DefaultCallAlert"), sound + "call.wav");
    // Read through config(), so a flag that was not written shows as "<absent>" and fails; "0" has
    // to be in the file.
    for (const char *key : {"isConnectMute", "isDisConnectMute", "isSmsMute", "isCallMute", "isPersonalSmsAlert", "isPersonalCallAlert"})
        EXPECT_EQ(config("AlertConfig", key), "0") << key;
    for (const char *file : {"online.wav", "offline.wav", "sms.wav", "call.wav"})
        EXPECT_TRUE(QFile::exists(sound + file)) << file;
}

TEST_F(SettingsPagesTest, AlertChoicesAreAppliedAndReadBack)
{
    auto *page = built<OvFormAlertSetting>(OvForms::AlertSetting);
    ASSERT_NE(page, nullptr);
    auto *apply = widget<QPushButton>(page, "pushButtonApply");
    auto *smsFile = widget<QLineEdit>(page, "lineEditSMSalert");
    auto *callMute = widget<QCheckBox>(page, "checkBoxCall");
    auto *callChoose = widget<QPushButton>(page, "pushButtonCallalert");
    auto *callListen = widget<QPushButton>(page, "pushButtonListenCall");
    auto *callFile = widget<QLineEdit>(page, "lineEditCallalert");
    auto *personalSms = widget<QCheckBox>(page, "checkBoxPersonalSmsAlert");
    // Apply is disabled while the page shows the stored values. Unlike the system page, this one
    // holds changes back until Apply is pressed.
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_TRUE(smsFile->isReadOnly());

    // A cancelled dialog changes nothing; a chosen file shows and enables Apply.
    answerFileDialog(QString());
    widget<QPushButton>(page, "pushButtonSMSalert")->click();
    EXPECT_FALSE(apply->isEnabled());
    const QString chosen = path(QStringLiteral("Sound/ring.wav"));
    answerFileDialog(chosen);
    widget<QPushButton>(page, "pushButtonSMSalert")->click();
    EXPECT_EQ(smsFile->text(), chosen);
    EXPECT_TRUE(apply->isEnabled());

    // Muting disables choosing and listening and makes the field editable.
    callMute->click();
    // The choose and listen buttons follow the mute box at once, before anything is saved.
    EXPECT_FALSE(callChoose->isEnabled());
    EXPECT_FALSE(callListen->isEnabled());
    EXPECT_FALSE(callFile->isReadOnly());
    personalSms->click();

    apply->click();
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_EQ(config("AlertConfig", "DefaultSmsAlert"), chosen);
    EXPECT_EQ(config("AlertConfig", "isCallMute"), "1");
    EXPECT_EQ(config("AlertConfig", "isPersonalSmsAlert"), "1");
    // Apply leaves a setting the user did not touch at its stored value.
    EXPECT_EQ(config("AlertConfig", "isConnectMute"), "0");

    // Read back from the file into a page that shows something else.
    smsFile->setText(QStringLiteral("x"));
    callMute->setChecked(false);
    settingService()->initAlertSettings();
    EXPECT_EQ(smsFile->text(), chosen);
    EXPECT_TRUE(callMute->isChecked());
    EXPECT_TRUE(personalSms->isChecked());
    // The box was unticked by hand just above, so the button can be disabled here only if the
    // reload also brings the dependent controls in line, not just the tick.
    EXPECT_FALSE(callChoose->isEnabled());
}

TEST_F(SettingsPagesTest, AlertCancelRestoresTheStoredValues)
{
    auto *page = built<OvFormAlertSetting>(OvForms::AlertSetting);
    auto *apply = widget<QPushButton>(page, "pushButtonApply");
    auto *connectFile = widget<QLineEdit>(page, "lineEditConnectalert");
    // Taken from the page and compared with the configuration at the end, so a single value shows
    // that field and file agree again after Cancel.
    const QString stored = connectFile->text();
    answerFileDialog(path(QStringLiteral("Sound/ring.wav")));
    widget<QPushButton>(page, "pushButtonConnectalert")->click();
    widget<QCheckBox>(page, "checkBoxConnectalert_2")->click();
    widget<QPushButton>(page, "pushButtonCancel")->click();
    EXPECT_EQ(connectFile->text(), stored);
    EXPECT_FALSE(widget<QCheckBox>(page, "checkBoxConnectalert_2")->isChecked());
    // With the stored values back there is no pending change, and Apply goes back to disabled.
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_EQ(config("AlertConfig", "DefaultConnectAlert"), stored);
}

TEST_F(SettingsPagesTest, ListeningHandsTheFieldTextToThePlayerAsOneArgument)
{
    // A stand-in player that records its arguments.
    const QString record = path(QStringLiteral("played.txt"));
    // The script prints the number of arguments and then each argument followed by "|", so one
    // path gives "1|path|"; a path split at its spaces would give a higher count. It writes to a
    // .tmp file and renames it, so the waiting test cannot read a half-written record.
    writeFile(QStringLiteral("Data/aplay.sh"),
              QStringLiteral("#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"") + record + QStringLiteral(".tmp\"\nmv \"") + record +
                  QStringLiteral(".tmp\" \"") + record + QStringLiteral("\"\n"));
    // The script is started as a program, so it needs the execute permission that a plain written
    // file lacks.
    QFile(path(QStringLiteral("Data/aplay.sh"))).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    auto *page = built<OvFormAlertSetting>(OvForms::AlertSetting);
    // Chosen but not applied: still what is played.
    const QString odd = path(QStringLiteral("my sounds/a;b $(touch pwned) `id`.wav"));
    answerFileDialog(odd);
    widget<QPushButton>(page, "pushButtonDisconnectalert")->click();
    widget<QPushButton>(page, "pushButtonListenDisconnect")->click();
    // The player is a process of its own and the click does not wait for it, hence the wait of up
    // to five seconds for the record.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(record); }, 5000));
    EXPECT_EQ(readFile(QStringLiteral("played.txt")), QStringLiteral("1|") + odd + QLatin1Char('|'));
    // A file of this name would mean that a shell had run part of the path instead of passing it
    // on as text.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("pwned"))));
}

// ---------------------------------------------------------------- update settings

TEST_F(SettingsPagesTest, UpdateFrequencyServerAndSwitchAreSavedAtOnce)
{
    setConfig(QStringLiteral("UpdateConfig"), QStringLiteral("isAutoUpdateDisplay"), QStringLiteral("1"));
    // Init() in SetUp() ran before the key was set, so the service has to read its settings again
    // before the page is built.
    updateService()->initUpdateSettings();
    auto *page = built<OvFormUpdateSetting>(OvForms::UpdateSetting);
    ASSERT_NE(page, nullptr);
    auto *combo = widget<QComboBox>(page, "comboBoxFrequence");
    auto *server = widget<QLineEdit>(page, "lineEditServerAddress");
    auto *autoUpdate = widget<QCheckBox>(page, "checkBoxAutoUpdate");
    // There is nothing to apply, since each change on this page is saved as it happens.
    EXPECT_TRUE(widget<QPushButton>(page, "pushButtonApplyUpdate")->isHidden());
    EXPECT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(3), QStringLiteral("Every day"));

    // The file stores hours, the combo box positions: "Every day" at index 3 is 24, index 2 is 336
    // (14 × 24), index 1 is 720 (30 × 24) and index 0 is 0. Each case picks another index than the
    // one before, because setting the current index again emits no signal and would save nothing.
    const struct {
        int index;
        const char *hours;
    } cases[] = {{3, "24"}, {2, "336"}, {1, "720"}, {0, "0"}};
    for (const auto &c : cases) {
        combo->setCurrentIndex(c.index);
        EXPECT_EQ(config("UpdateConfig", "UpdateFrequence"), c.hours) << c.index;
    }
    autoUpdate->click();
    EXPECT_EQ(config("UpdateConfig", "EnableAutoUpdate"), "1");
    // Every keystroke saves all three.
    combo->setCurrentIndex(2);
    // Two key presses, two saves. The stored address is exactly "up", which also shows that the
    // field was empty before.
    QTest::keyClicks(server, QStringLiteral("up"));
    EXPECT_EQ(config("UpdateConfig", "ServiceAddress"), "up");
    EXPECT_EQ(config("UpdateConfig", "UpdateFrequence"), "336");
    EXPECT_EQ(config("UpdateConfig", "EnableAutoUpdate"), "1");

    updateService()->initUpdateSettings();
    auto *bean = static_cast<OvServiceUpdateBeanForUiRead *>(updateService()->GetBeanForUiRead());
    EXPECT_TRUE(bean->m_IsAutoUpdate);
    // The position is worked out from the stored hours: 336 in the file comes back as index 2.
    EXPECT_EQ(bean->m_FrequencyIndex, 2);
    EXPECT_EQ(bean->m_ServerAddress, QStringLiteral("up"));
}

TEST_F(SettingsPagesTest, UnlistedIntervalIsKeptWhenOnlyTheSwitchChanges)
{
    // 48 matches none of the listed intervals (0, 720, 336 and 24 hours), so the combo box falls
    // back to index 0, which stands for "0". Were the switch to save the combo box's value along
    // with its own, 48 would be overwritten with 0.
    setConfig(QStringLiteral("UpdateConfig"), QStringLiteral("UpdateFrequence"), QStringLiteral("48"));
    updateService()->initUpdateSettings();
    auto *page = built<OvFormUpdateSetting>(OvForms::UpdateSetting);
    EXPECT_EQ(widget<QComboBox>(page, "comboBoxFrequence")->currentIndex(), 0);
    widget<QCheckBox>(page, "checkBoxAutoUpdate")->click();
    EXPECT_EQ(config("UpdateConfig", "UpdateFrequence"), "48");
}

// ---------------------------------------------------------------- security: backup and restore

class BackupRestoreTest : public SettingsPagesTest {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can use the page without
    // checking it again.
    void SetUp() override
    {
        SettingsPagesTest::SetUp();
        live = OvGlobalEnv::GetDBAbsolutePath();
        page = built<OvFormSecuritySetting>(OvForms::SecuritySetting);
        ASSERT_NE(page, nullptr);
    }
    // Location 1 is the PC and 0 the SIM. Number and group are the same for each contact because
    // the tests tell contacts apart by name and location. The accessor lives for this call alone,
    // so none is left holding the database when a restore runs. A failed ASSERT ends this helper,
    // not the test that called it.
    void addContact(const QString &name, int location)
    {
        OvContactsDbAccessor book(live);
        OvContactRecord c;
        c.setContactName(name);
        c.setPhoneNumber(QStringLiteral("+100"));
        c.setLocation(location);
        c.setGroupId(2001);
        ASSERT_TRUE(book.InsertItem(c));
    }
    void addSms(const QString &text, LOCATION_TYPE location)
    {
        OvSmsDbAccessor box(live);
        OvSmsRecord s;
        s.setSmsNumber(QStringLiteral("+200"));
        s.setContent(text);
        s.setLocation(location);
        ASSERT_TRUE(box.InsertItem(s));
    }
    void addLog(const QString &profile)
    {
        OvConnectRecordDbAccessor log(live);
        // Of this row, snapshot() reads the profile name alone. The time changes from run to run
        // and must stay out of the comparison.
        OvConnectRecord row(-1, profile, "apn", "*99#", "user", 10, 20, QDateTime::currentDateTime(), "10.0.0.1", 1000);
        ASSERT_TRUE(log.InsertItem(row));
    }
    void addGroup(const QString &name)
    {
        OvGroupDbAccessor groups(live);
        OvGroupRecord g(-1, name, QString());
        ASSERT_TRUE(groups.InsertItem(g));
    }
    // The current data as text, table by table, in a stable order.
    QStringList snapshot()
    {
        QStringList out;
        OvConnectRecordDbAccessor db(live);
        // The tests address the result by this order: 0 is the connection log, 1 the groups, 2 the
        // contacts, 3 the messages. Contacts and messages carry their location in front, which
        // keeps SIM and PC rows apart: after fill() entry 2 reads "PhoneBook=0:SimAda,1:Ada".
        const struct {
            const char *table;
            const char *column;
        } shown[] = {{"ConnectLog", "ProfileName"}, {"PhoneBook_Group", "GroupName"}, {"PhoneBook", "Location || ':' || Name"},
                     {"Sms", "Location || ':' || Content"}};
        for (const auto &t : shown) {
            QVector<QSqlRecord> rows;
            // Sorts by the one selected column, so rows that a restore puts back in another order
            // or under other row ids still compare equal.
            db.ExecuteDQL(QStringLiteral("select %1 from %2 order by 1").arg(QLatin1String(t.column), QLatin1String(t.table)), rows);
            QStringList values;
            for (const QSqlRecord &r : rows)
                values << r.value(0).toString();
            out << QLatin1String(t.table) + QLatin1Char('=') + values.join(QLatin1Char(','));
        }
        return out;
    }
    void fill()
    {
        // One row for the log and the groups, and a PC and a SIM row for contacts and messages,
        // because a restore treats the two locations differently.
        addLog(QStringLiteral("Home"));
        addGroup(QStringLiteral("Friends"));
        addContact(QStringLiteral("Ada"), 1);
        addContact(QStringLiteral("SimAda"), 0);
        addSms(QStringLiteral("hello"), LOCATION_PC);
        addSms(QStringLiteral("on the sim"), LOCATION_SIM);
    }
    void backupTo(const QString &file)
    {
        // The answer has to be in place before the click, since the file dialog is asked for while
        // click() runs.
        answerFileDialog(file);
        widget<QPushButton>(page, "pushButtonBackup")->click();
    }
    // Restores from the file, answering the question before it (Yes, or No).
    void restoreFrom(const QString &file, bool yes = true)
    {
        answerFileDialog(file);
        // The click below does not return while the question is open, so the answer has to come
        // from a timer that fires in the message box's own event loop. If the page asks nothing,
        // the timer goes away with this function and the list of questions stays as it was.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&answer, yes, this] {
            // GetCachedForm() does not create the box. It is null before the first question, and
            // later may be a box left over from an earlier one, hence the checks that it is
            // visible and modal.
            auto *box = qobject_cast<OvFormMessageBox *>(registry().GetCachedForm(OvForms::MessageBox));
            if (!box || !box->isVisible() || !box->isModal())
                return;
            asked << box->messageText();
            // Stopped before answering, so that a further tick cannot answer a second time.
            answer.stop();
            yes ? box->slotAccept() : box->slotReject();
        });
        answer.start(5);
        widget<QPushButton>(page, "pushButtonResume")->click();
    }

    // Collects the questions over the whole test and is not emptied between restores.
    QStringList asked;

    QString live;
    OvFormSecuritySetting *page = nullptr;
};

TEST_F(BackupRestoreTest, BackupIsOwnerOnlyAndRestoreBringsTheDataBack)
{
    fill();
    const QStringList before = snapshot();
    const QString backup = path(QStringLiteral("saved.db"));
    // An existing file there is replaced.
    writeFile(QStringLiteral("saved.db"), QStringLiteral("old"));
    // The old file may be read by others (mode 0604), so the 0600 expected below shows that the
    // backup does not take over the permissions of the file it replaces.
    QFile(backup).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    backupTo(backup);
    ASSERT_TRUE(QFile::exists(backup));
    EXPECT_EQ(fileMode(backup), 0600);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(appDir()).entryList({QStringLiteral(".pemdash-backup-*")}, QDir::Files | QDir::Hidden).size(), 0);

    // The user changes things; the SIM store changes too (it is the modem's mirror).
    {
        // The block closes both accessors before rows are added and the restore runs. Just the PC
        // rows are deleted; SimAda and the SIM message stay in the current data.
        OvContactsDbAccessor book(live);
        book.DeleteAllItem(LOCATION_TYPE(1));
        OvSmsDbAccessor box(live);
        box.deleteAllItemInLocation(LOCATION_PC);
    }
    addContact(QStringLiteral("Bob"), 1);
    addContact(QStringLiteral("SimBob"), 0);
    addLog(QStringLiteral("Roaming"));
    // Taken before both restores and compared at the end, so it covers the declined one as well.
    const QByteArray backupDigest = digest(backup);

    // Regression: a restore replaced all data without asking. No keeps it all.
    const QStringList changed = snapshot();
    restoreFrom(backup, false);
    // Exactly one question was asked. The wording is compared through the language tool, so the
    // test does not depend on the English text.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first(), OvLanguageTool::GetInstance()->GetWording(QStringLiteral("Warning_Restore_Replaces_Str")));
    EXPECT_EQ(snapshot(), changed);

    restoreFrom(backup);
    const QStringList after = snapshot();
    // The "Roaming" entry was logged after the backup and is gone again: the log is replaced as a
    // whole, not merged.
    EXPECT_EQ(after.at(0), before.at(0));
    EXPECT_EQ(after.at(1), before.at(1));
    // PC rows from the backup; the current SIM rows stay.
    EXPECT_EQ(after.at(2), QStringLiteral("PhoneBook=0:SimAda,0:SimBob,1:Ada"));
    // The PC message deleted above comes back from the backup, and the SIM message was not
    // touched, so the table reads as before.
    EXPECT_EQ(after.at(3), before.at(3));
    // The backup was only read.
    EXPECT_EQ(digest(backup), backupDigest);
}

TEST_F(BackupRestoreTest, ForeignAndDamagedFilesAreRefusedWithTheDataUntouched)
{
    fill();
    const QString good = path(QStringLiteral("good.db"));
    backupTo(good);
    ASSERT_TRUE(QFile::exists(good));
    const QStringList before = snapshot();

    // Another program's database: no tables of ours.
    const QString foreign = path(QStringLiteral("foreign.db"));
    {
        // A connection name of its own keeps the program's connections out of it. The block ends
        // before removeDatabase(), because Qt wants no QSqlDatabase object of that connection
        // alive at that point.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(foreign);
        ASSERT_TRUE(db.open());
        // The table has the name of one of ours but other columns, so checking table names alone
        // would not be enough to refuse this file.
        QSqlQuery(db).exec(QStringLiteral("create table ConnectLog (ID integer primary key, Something varchar)"));
        QSqlQuery(db).exec(QStringLiteral("insert into ConnectLog values (1, 'x')"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    // One of our backups with a table missing.
    const QString partial = path(QStringLiteral("partial.db"));
    // Starts from a good backup, so the dropped Sms table is the one thing that sets this file
    // apart from a restorable one.
    ASSERT_TRUE(QFile::copy(good, partial));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("partial"));
        db.setDatabaseName(partial);
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("drop table Sms")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("partial"));
    // A text file, and a backup cut short.
    writeFile(QStringLiteral("notes.txt"), QStringLiteral("just some text, not a database\n"));
    QFile source(good);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    // The damage below starts at byte 4096; a smaller file would stay whole and be restored.
    ASSERT_GT(bytes.size(), 4096);
    QByteArray damaged = bytes;
    // The first 4096 bytes stay as they were, so the file still opens with a valid SQLite header
    // and the damage shows up only in what follows.
    for (int i = 4096; i < damaged.size(); ++i)
        damaged[i] = char(0xA5);
    writeFile(QStringLiteral("damaged.db"), QString());
    {
        QFile out(path(QStringLiteral("damaged.db")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(damaged);
    }
    {
        QFile out(path(QStringLiteral("cut.db")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.left(bytes.size() / 2));
    }

    // missing.db is not created anywhere: its digest is empty both before and after, and the
    // restore must still report failure.
    const char *files[] = {"foreign.db", "partial.db", "notes.txt", "damaged.db", "cut.db", "missing.db"};
    for (const char *name : files) {
        const QString file = path(QString::fromLatin1(name));
        const QByteArray fileDigest = digest(file);
        // Calls the service directly, past the page and its question, so the refusal is shown to
        // come from the service itself.
        EXPECT_FALSE(settingService()->restoreAppDatabase(file)) << name;
        EXPECT_EQ(snapshot(), before) << name;
        EXPECT_EQ(digest(file), fileDigest) << name;
    }
    // The page asks with the file dialog and leaves the data as they are, too.
    restoreFrom(path(QStringLiteral("notes.txt")));
    EXPECT_EQ(snapshot(), before);
    // A cancelled dialog: nothing at all.
    EXPECT_FALSE(settingService()->restoreAppDatabase(QString()));
    EXPECT_FALSE(settingService()->backupAppDatabase(QString()));
}

TEST_F(BackupRestoreTest, FailedBackupLeavesWhatWasThere)
{
    fill();
    // The chosen path is a folder holding a file: the copy cannot be put in its place.
    const QString folder = path(QStringLiteral("taken"));
    // The folder must not be empty: a file cannot be renamed over a folder with something in it,
    // so the last step of the backup fails after the copy was made.
    writeFile(QStringLiteral("taken/keep.txt"), QStringLiteral("previous"));
    EXPECT_FALSE(settingService()->backupAppDatabase(folder));
    EXPECT_EQ(readFile(QStringLiteral("taken/keep.txt")), QStringLiteral("previous"));
    // The temporary copy is removed on failure too. Its name begins with a dot, so the listing
    // needs QDir::Hidden; without it the count would be 0 whatever was left behind.
    EXPECT_EQ(QDir(appDir()).entryList({QStringLiteral(".pemdash-backup-*")}, QDir::Files | QDir::Hidden).size(), 0);
    // A folder that does not exist.
    EXPECT_FALSE(settingService()->backupAppDatabase(path(QStringLiteral("nowhere/saved.db"))));
}

// ---------------------------------------------------------------- security: PIN controls

TEST_F(SettingsPagesTest, PinControlsFollowTheConfiguredStyle)
{
    auto *page = built<OvFormSecuritySetting>(OvForms::SecuritySetting);
    EXPECT_FALSE(widget<QCheckBox>(page, "checkBoxPINenable")->isHidden());
    EXPECT_TRUE(widget<QRadioButton>(page, "radioButtonPINEnable")->isHidden());
    // No SIM ready: nothing to switch, nothing to change.
    EXPECT_FALSE(widget<QCheckBox>(page, "checkBoxPINenable")->isEnabled());
    // Changing the PIN and applying need a SIM that is ready, just as the switch does.
    EXPECT_FALSE(widget<QPushButton>(page, "pushButtonChangePIN")->isEnabled());
    EXPECT_FALSE(widget<QPushButton>(page, "pushButtonApply")->isEnabled());
    // The update area only when configured.
    EXPECT_TRUE(widget<QWidget>(page, "widgetUpdate")->isHidden());
}

TEST_F(SettingsPagesTest, PinControlsFollowTheSimAndTheConnection)
{
    // Style "1" shows a check box and style "2" a pair of radio buttons; each is tried with the
    // PIN lock on and off.
    const struct {
        const char *style;
        bool lock;
    } cases[] = {{"1", true}, {"1", false}, {"2", true}, {"2", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.style) + (c.lock ? " locked" : " unlocked"));
        setConfig(QStringLiteral("PublicConfig"), QStringLiteral("TypeOfCtrlForEnablePinInOvFormSecuritySetting"), QString::fromLatin1(c.style));
        // The registry keeps one page per id, so without the reset the page built for the previous
        // style would come back. The form names are set up again before the next form is created.
        registry().resetForTests();
        OvTopFormManager::InitFormName();
        auto *sim = OvFormBase::getSimCardReadBean();
        auto *connection = OvFormBase::getConnectReadBean();
        ASSERT_NE(sim, nullptr);
        ASSERT_NE(connection, nullptr);
        // The SIM's state is set before the page is built, so the page has to pick it up while
        // being built and not from a signal. With step 5 the controls are enabled, with 0 they are
        // not.
        sim->m_SimStartStep = 5;
        sim->m_IsPinLockEnabled = c.lock;
        auto *page = built<OvFormSecuritySetting>(OvForms::SecuritySetting);
        auto *box = widget<QCheckBox>(page, "checkBoxPINenable");
        auto *on = widget<QRadioButton>(page, "radioButtonPINEnable");
        auto *off = widget<QRadioButton>(page, "radioButtonPINDisable");
        auto *change = widget<QPushButton>(page, "pushButtonChangePIN");
        // The cast gives both branches of the conditional a common type, as neither a check box
        // nor a radio button pointer converts to the other.
        QWidget *shown = std::string(c.style) == "1" ? static_cast<QWidget *>(box) : on;
        EXPECT_TRUE(shown->isEnabled());
        if (std::string(c.style) == "1") {
            EXPECT_EQ(box->isChecked(), c.lock);
            EXPECT_TRUE(on->isHidden());
        } else {
            EXPECT_EQ(on->isChecked(), c.lock);
            EXPECT_EQ(off->isChecked(), !c.lock);
            EXPECT_TRUE(box->isHidden());
        }
        // The PIN can be changed only while the lock is on, so in the unlocked cases this button
        // stays disabled although the switch is enabled.
        EXPECT_EQ(change->isEnabled(), c.lock);

        // Any state but disconnected disables every PIN control; disconnected follows the SIM again.
        connection->EmitSignalConnectStatusChanged(CONNECT_STATE_CONNECTING);
        EXPECT_FALSE(shown->isEnabled());
        EXPECT_FALSE(change->isEnabled());
        connection->EmitSignalConnectStatusChanged(CONNECT_STATE_DISCONNECTED);
        EXPECT_TRUE(shown->isEnabled());
        // Disconnecting does not simply enable everything: in the unlocked cases the change button
        // has to stay disabled.
        EXPECT_EQ(change->isEnabled(), c.lock);

        // The SIM goes away: nothing to switch.
        sim->m_SimStartStep = 0;
        // The bean's members are plain data, so setting one tells nobody; the page looks again
        // when this signal arrives.
        emit sim->signalStatusChanged();
        EXPECT_FALSE(shown->isEnabled());
        EXPECT_FALSE(change->isEnabled());
    }
}

// What the SMS page and the conversation list ask of the system settings: the switch
// of a main function, exact "enabled" only; and the sound of an alert by its number.
TEST_F(SettingsPagesTest, ModuleSwitchesAndAlertSoundsByNumber)
{
    // The two values differ in the case of one letter, and the second must count as off.
    setConfig(QStringLiteral("MainFunction"), QStringLiteral("MainFunc_Call"), QStringLiteral("enabled"));
    setConfig(QStringLiteral("MainFunction"), QStringLiteral("MainFunc_Ussd"), QStringLiteral("Enabled"));
    struct Case {
        int func;
        // 9 and -1 name no main function and must give false.
        bool supported;
    } cases[] = {{MainFunc_Call, true}, {MainFunc_Ussd, false}, {MainFunc_Stk, true} /* as shipped */, {9, false}, {-1, false}};
    for (const Case &c : cases)
        EXPECT_EQ(settingService()->isSupportModuleFunc(c.func), c.supported) << c.func;

    QList<QStringList> launches;
    // Takes the place of starting a player: it records the arguments and reports success, so no
    // sound is played.
    OvAlertSound::setLauncher([&](const QString &, const QStringList &arguments) {
        launches << arguments;
        return true;
    });
    setConfig(QStringLiteral("AlertConfig"), QStringLiteral("DefaultSmsAlert"), QStringLiteral("/sounds/new sms.wav"));
    setConfig(QStringLiteral("AlertConfig"), QStringLiteral("isSmsMute"), QStringLiteral("0"));
    setConfig(QStringLiteral("AlertConfig"), QStringLiteral("DefaultCallAlert"), QStringLiteral("/sounds/ring.wav"));
    setConfig(QStringLiteral("AlertConfig"), QStringLiteral("isCallMute"), QStringLiteral("1"));
    EXPECT_TRUE(settingService()->playAlertSoundType(2));
    // A muted alert counts as success, so the return value alone does not tell whether a sound was
    // started; the recorded launches do.
    EXPECT_TRUE(settingService()->playAlertSoundType(3)) << "muted: nothing to play";
    // The launcher is static and refers to the local list, so it has to be taken out before that
    // list goes away.
    OvAlertSound::setLauncher({});
    // One launch in all, for the message sound, with the path and its space as a single argument;
    // the muted call added none.
    EXPECT_EQ(launches, QList<QStringList>{QStringList{QStringLiteral("/sounds/new sms.wav")}});
}

} // namespace

// The R19K network tab against the network service, the real SDK libraries and the
// simulated modem: 3G only with a band reaching the modem, a manual search listed in
// the tab's own stack while the program is busy, a forbidden operator refused without
// a word to the modem, and a registration on another operator.
#include "OvFormMessageBox.h"
#include "OvFormNetworkSetting_R19K.h"
#include "OvFormSearchNetwork_R19K.h"
#include "OvFormSearchResult_R19K.h"
#include "OvConfigFile.h"
#include "OvLanguageTool.h"
#include "OvServiceNetwork.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvTopFormManager.h"
#include "ServiceSimFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>

namespace {

using ovtest::WaitUntil;

// Drives the network tab through the running program and a simulated modem, and judges it by the
// widgets, the notice box and the commands the simulator recorded. SetUp writes the configuration
// before a test calls startAndWaitForSim, and tab() is called only after that, so the page is made
// from the state the services have reached. Both tests then wait until the network service has no
// pending requests, and clear the transcript before judging what was sent. Most results arrive
// later, so WaitUntil polls bean fields, notices or the current page of the stack.
class R19KNetworkSimTest : public ovtest::RunningProgramTest {
protected:
    void SetUp() override
    {
        RunningProgramTest::SetUp();
        // The working directory belongs to the whole process, so the old one is kept for TearDown
        // to restore.
        m_PreviousDir = QDir::currentPath();
        QDir::setCurrent(appDir());
        // The R19K edition's configuration, and a modem with LTE and band selection.
        const QString configFile = appDir() + QStringLiteral("/Config/OvConfig.xml");
        // QFile::copy refuses to overwrite an existing file, so the old configuration has to go
        // first.
        QFile::remove(configFile);
        // A fatal failure here leaves SetUp at once; GoogleTest then skips the test body but still
        // runs TearDown.
        ASSERT_TRUE(QFile::copy(QStringLiteral(PEM_RESOURCES_DIR "/Editions/R19K/OvConfig.xml"), configFile));
        // QFile::copy carries the source's permissions along, so a read-only source would leave a
        // configuration that cannot be written.
        QFile(configFile).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // The file was just replaced on disk, so the shared stores are dropped before setConfig
        // below touches the configuration.
        OvConfigFile::DropSharedStores();
        setConfig("LogConfig", "LogServerEnabled", "0");
        setConfig("PublicConfig", "IsQuitAppDeviceRemoved", "0");
        QFile ini(appDir() + QStringLiteral("/config.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // Both switches are needed by the first test, which expects four modes and a visible band
        // box.
        ini.write("[FEATURE]\nIsLteModem=1\nIsSupportBandSelect=1\n");
        // Closing flushes the text to disk before a test starts the program.
        ini.close();
        networkBean()->ClearStatus();
        OvTopFormManager::GetInstance()->resetForTests();
        OvTopFormManager::InitFormName();
        // The scale is set by a static call and would carry over into later tests, so TearDown
        // puts it back to 1.0.
        OvFormMessageBox::SetTimeScale(0.01);
        networkService()->setPollingIntervalMs(100);
        // A scan of 300 ms leaves time to see the searching page before the list arrives, and
        // stays far below the 20000 limit of the wait for it.
        sim->withState([](modemsim::ModemState &state) { state.network.scanDelay = std::chrono::milliseconds(300); });
    }
    void TearDown() override
    {
        OvTopFormManager::GetInstance()->resetForTests();
        OvFormMessageBox::SetTimeScale(1.0);
        QDir::setCurrent(m_PreviousDir);
        RunningProgramTest::TearDown();
        // Cleared last, so that nothing stored in the bean during the teardown above reaches the
        // next test.
        networkBean()->ClearStatus();
    }

    static QString word(const char *id) { return OvLanguageTool::GetInstance()->GetWording(QLatin1String(id)); }
    // A message box that does not exist yet counts as no notice, so WaitUntil can poll this from
    // the start. The text must equal the whole wording of the id.
    static bool noticeShows(const char *id)
    {
        auto *box = qobject_cast<OvFormMessageBox *>(OvTopFormManager::GetInstance()->GetCachedForm(OvForms::MessageBox));
        return box && box->isVisible() && box->messageText() == word(id);
    }
    // Searching backwards from position 0 can match only at the start of a line, so this is a
    // prefix test: AT+COPS=1 matches "AT+COPS=1,..." but not "AT+COPS?". It covers the commands
    // since the last clearTranscript.
    bool sent(const std::string &prefix) const
    {
        for (const std::string &line : sim->commands())
            if (line.rfind(prefix, 0) == 0)
                return true;
        return false;
    }
    void startAndWaitForSim()
    {
        start();
        ASSERT_TRUE(WaitUntil(started));
        ASSERT_TRUE(WaitUntil([] { return simCardBean()->m_SimStartStep == 5 && networkBean()->m_IsInfoValid; }));
    }
    // The settings page (which builds the tab) and the connect page, as the program has them.
    OvFormNetworkSetting_R19K *tab()
    {
        OvTopFormManager *forms = OvTopFormManager::GetInstance();
        if (OvFormBase *settings = forms->GetOvForm(OvForms::Setting))
            settings->initFormUi();
        // Fetched so that busy() finds the connect page in the cache.
        forms->GetOvForm(OvForms::Connect);
        auto *page = qobject_cast<OvFormNetworkSetting_R19K *>(forms->GetOvForm(OvForms::NetworkSetting));
        if (page)
            page->show();
        return page;
    }
    // Busy means that the settings page and the connect page are both disabled. Neither pointer is
    // checked, so tab() has to run first.
    static bool busy()
    {
        OvTopFormManager *forms = OvTopFormManager::GetInstance();
        return !forms->GetCachedForm(OvForms::Setting)->isEnabled() && !forms->GetCachedForm(OvForms::Connect)->isEnabled();
    }

    QString m_PreviousDir;
};

TEST_F(R19KNetworkSimTest, ThreeGOnlyWithABandReachesTheModem)
{
    startAndWaitForSim();
    OvFormNetworkSetting_R19K *page = tab();
    ASSERT_NE(page, nullptr);
    auto *mode = page->child<QComboBox>("comboBoxModePreference");
    auto *band = page->child<QComboBox>("comboBoxBandSelect");
    // A command still queued from the start could otherwise be recorded after the transcript is
    // cleared and be counted with those of the test.
    ASSERT_TRUE(WaitUntil([] { return !networkService()->hasPendingRequests(); }));
    EXPECT_EQ(mode->count(), 4);
    sim->clearTranscript();

    // The index is set and the slot is then called by hand with the same item; the count of mode
    // lines below shows that both steps together send one command.
    mode->setCurrentIndex(2);
    page->slotNetworkPreferModeChanged(2);
    // The flag alone may also be down before the request has begun, so the new mode is awaited as
    // well. Item 2 of the box stands for mode 4.
    ASSERT_TRUE(WaitUntil([] { return !networkBean()->m_IsSettingPreferMode && networkBean()->m_PreferMode == 4; }));
    EXPECT_TRUE(noticeShows("Warning_Settings_Success_Str"));
    // isHidden reports the widget's own hiding, so the result does not depend on whether its
    // parents are on screen.
    EXPECT_FALSE(band->isHidden());
    EXPECT_EQ(band->count(), 4);

    band->setCurrentIndex(2);
    page->slotNetworkPreferModeBandChanged(2);
    // The modem's answer comes back as a notice either way; the tab stays live.
    ASSERT_TRUE(WaitUntil([] { return noticeShows("Warning_Settings_BandSuccess_Str") || noticeShows("Warning_Settings_BandFailed_Str"); }));
    // Each comparison adds 0 or 1. The transcript covers the mode and the band change, so a band
    // change that sent the mode again would make this 2.
    int modeLines = 0;
    for (const std::string &line : sim->commands())
        modeLines += line.rfind("AT+ZSNT=", 0) == 0;
    EXPECT_EQ(modeLines, 1);  // the mode is sent once
    // Item 2 under mode 4 is band 34 in the band table.
    EXPECT_TRUE(sent("AT+ZPREFBAND=\"34\""));
}

TEST_F(R19KNetworkSimTest, SearchListsInTheTabRefusesTheForbiddenOneAndRegistersOnAnother)
{
    startAndWaitForSim();
    OvFormNetworkSetting_R19K *page = tab();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitUntil([] { return !networkService()->hasPendingRequests(); }));
    page->child<QRadioButton>("radioButtonManual")->click();
    auto *search = page->child<QPushButton>("pushButtonSearch");
    ASSERT_FALSE(search->isHidden());
    search->click();

    auto *stack = page->child<QStackedWidget>("stackedWidgetSearchResult");
    auto *animation = qobject_cast<OvFormSearchNetwork_R19K *>(OvTopFormManager::GetInstance()->GetCachedForm(OvForms::SearchNetwork));
    auto *list = qobject_cast<OvFormSearchResult_R19K *>(OvTopFormManager::GetInstance()->GetCachedForm(OvForms::SearchResult));
    ASSERT_NE(animation, nullptr);
    ASSERT_NE(list, nullptr);
    // Checked without waiting: the switch to the animation and the disabling of the pages happen
    // inside click(), while the scan is still running.
    EXPECT_EQ(stack->currentWidget(), animation);
    EXPECT_EQ(animation->searchLabelTitle(), QStringLiteral("NetworkSettings_labelSearching_Str"));
    EXPECT_TRUE(busy());
    ASSERT_TRUE(WaitUntil([&] { return stack->currentWidget() == list; }, 20000));
    EXPECT_FALSE(busy());
    auto *table = list->child<QTableWidget>("tableWidgetSearchResult");
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->item(2, 0)->text(), word("NetworkStatus_Forbidden_Str"));

    // The forbidden operator: refused here, nothing reaches the modem.
    sim->clearTranscript();
    table->selectRow(2);
    // selectRow does not emit the table's clicked signals, so the slot is called by hand with the
    // cell's index.
    list->slotResigterBtnStatus(table->model()->index(2, 0));
    auto *select = list->child<QPushButton>("pushButtonSelect");
    EXPECT_FALSE(select->isEnabled());
    // A click on a disabled button does nothing, so the slot is called directly to show that it
    // refuses by itself.
    list->slotselectOneResult();
    EXPECT_TRUE(noticeShows("Warning_Select_Failed_Str"));
    EXPECT_FALSE(sent("AT+COPS=1"));
    EXPECT_FALSE(busy());

    // "Other Net": busy while registering, then the list again and the new operator.
    table->selectRow(1);
    list->slotResigterBtnStatus(table->model()->index(1, 0));
    ASSERT_TRUE(select->isEnabled());
    select->click();
    EXPECT_EQ(stack->currentWidget(), animation);
    EXPECT_EQ(animation->searchLabelTitle(), QStringLiteral("NetworkSettings_labelRegistering_Str"));
    EXPECT_TRUE(busy());
    ASSERT_TRUE(WaitUntil([&] { return stack->currentWidget() == list; }, 20000));
    EXPECT_FALSE(busy());
    EXPECT_TRUE(noticeShows("Warning_Select_successful_Str"));
    EXPECT_FALSE(select->isEnabled());
    bool registered = false;
    // The transcript still begins before the forbidden choice, so one line has to hold both the
    // manual selection and the code 46001 of the chosen operator.
    for (const std::string &line : sim->commands())
        registered = registered || (line.rfind("AT+COPS=1", 0) == 0 && line.find("46001") != std::string::npos);
    EXPECT_TRUE(registered);
}

} // namespace

// The network settings page, the searching pop-up and the result dialog against the
// network service, the real SDK libraries and the simulated modem: the modem's mode
// shown without being written back, Apply writing the chosen mode, a manual search
// with its result list and a registration, and a failed search.
#include "FormConnect/OvFormNetworkSetting.h"
#include "FormConnect/OvFormSearchNetwork.h"
#include "FormConnect/OvFormSearchResult.h"
#include "OvFormMessageBox.h"
#include "OvLanguageTool.h"
#include "OvServiceNetwork.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvTopFormManager.h"
#include "RunningFormsFixture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

using ovtest::WaitUntil;

class NetworkFormsSimTest : public ovtest::RunningFormsTest {
protected:
    void SetUp() override
    {
        RunningFormsTest::SetUp();
        networkService()->setPollingIntervalMs(100);
        sim->withState([](modemsim::ModemState &state) { state.network.scanDelay = std::chrono::milliseconds(300); });
    }

    template <class Form>
    static Form *form(FormId id)
    {
        auto *f = qobject_cast<Form *>(OvTopFormManager::GetInstance()->GetOvForm(id));
        if (f)
            f->initFormUi();
        return f;
    }
    static QString word(const char *id) { return OvLanguageTool::GetInstance()->GetWording(QLatin1String(id)); }
    static bool noticeShows(const char *id)
    {
        auto *box = qobject_cast<OvFormMessageBox *>(OvTopFormManager::GetInstance()->GetCachedForm(OvForms::MessageBox));
        return box && box->isVisible() && box->messageText() == word(id);
    }
    // The notice shows, or showed already (every box's text is among the recent
    // ones): a loaded machine may let its own timer close it before the test looks
    // (the popup may also not have shown yet when the test first looks for its end).
    static bool noticeTold(const char *id)
    {
        return WaitUntil([id] { return OvFormMessageBox::RecentTexts().contains(word(id)); }, 20000);
    }
    void startAndWaitForSim()
    {
        start();
        ASSERT_TRUE(WaitUntil(started));
        ASSERT_TRUE(WaitUntil([] { return simCardBean()->m_SimStartStep == 5 && networkBean()->m_IsInfoValid; }));
    }
    // Mode lines sent to the modem since the transcript was last cleared.
    std::vector<std::string> modeWrites() const
    {
        std::vector<std::string> lines;
        for (const std::string &line : sim->commands()) {
            if (line.rfind("AT+ZSNT=", 0) == 0)
                lines.push_back(line);
        }
        return lines;
    }
    OvFormNetworkSetting *shownPage()
    {
        auto *page = form<OvFormNetworkSetting>(OvForms::NetworkSetting);
        if (page)
            page->show();
        return page;
    }
};

TEST_F(NetworkFormsSimTest, RefreshShowsTheModemsModeWithoutWritingItBack)
{
    startAndWaitForSim();
    ASSERT_TRUE(networkService()->processSetPreferedMode(4));  // 3G only, set before the page exists
    ASSERT_TRUE(WaitUntil([] { return !networkBean()->m_IsSettingPreferMode; }));
    sim->clearTranscript();

    // Built while hidden: the SIM-ready refresh reads the mode and checks its button.
    auto *page = form<OvFormNetworkSetting>(OvForms::NetworkSetting);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->child<QRadioButton>("radioButtonUMTSonly")->isChecked());
    EXPECT_TRUE(page->child<QRadioButton>("radioButtonAutomatic")->isEnabled());
    // Another SIM status signal, and the modem's mode changed elsewhere: shown again.
    ASSERT_TRUE(networkService()->processSetPreferedMode(3));
    ASSERT_TRUE(WaitUntil([] { return !networkBean()->m_IsSettingPreferMode; }));
    sim->clearTranscript();
    simCardBean()->EmitSignalStatusChanged();
    EXPECT_TRUE(page->child<QRadioButton>("radioButtonGPRSonle")->isChecked());
    EXPECT_FALSE(page->child<QPushButton>("pushButtonApply")->isEnabled());
    EXPECT_TRUE(modeWrites().empty()) << modeWrites().front();
    EXPECT_EQ(networkBean()->m_PreferMode, 3);
}

// The mode is read on the device's worker: a modem changed behind the program's back
// and slow to answer leaves the page live with the mode it knew, and the page shows
// the modem's mode once the answer has come.
TEST_F(NetworkFormsSimTest, ModeReadLateIsShownWhenTheModemAnswers)
{
    startAndWaitForSim();
    ASSERT_TRUE(networkService()->processSetPreferedMode(4));
    ASSERT_TRUE(WaitUntil([] { return !networkBean()->m_IsSettingPreferMode; }));
    std::vector<int> umtsOnly;
    sim->withState([&](modemsim::ModemState &state) { umtsOnly = state.vendor.network.zsnt; });
    ASSERT_TRUE(networkService()->processSetPreferedMode(3));
    ASSERT_TRUE(WaitUntil([] { return !networkBean()->m_IsSettingPreferMode; }));
    auto *page = form<OvFormNetworkSetting>(OvForms::NetworkSetting);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return page->child<QRadioButton>("radioButtonGPRSonle")->isChecked(); }));
    ASSERT_TRUE(WaitUntil([] { return !networkService()->hasPendingRequests(); }));  // the page's own first read

    sim->withState([&](modemsim::ModemState &state) { state.vendor.network.zsnt = umtsOnly; });
    sim->setDelay("+ZSNT?", std::chrono::milliseconds(800));
    QSignalSpy answered(networkBean(), &OvServiceNetworkBeanForUiRead::signalNetworkRequestFinished);
    QElapsedTimer clock;
    clock.start();
    simCardBean()->EmitSignalStatusChanged();
    EXPECT_LT(clock.elapsed(), 500);
    EXPECT_TRUE(page->child<QRadioButton>("radioButtonGPRSonle")->isChecked());
    ASSERT_TRUE(WaitUntil([&] { return answered.count() > 0; }));
    EXPECT_TRUE(page->child<QRadioButton>("radioButtonUMTSonly")->isChecked());
    EXPECT_EQ(networkBean()->m_PreferMode, 4);
    EXPECT_FALSE(page->child<QPushButton>("pushButtonApply")->isEnabled());
}

TEST_F(NetworkFormsSimTest, ApplyWritesTheChosenModeOnce)
{
    startAndWaitForSim();
    auto *page = shownPage();
    ASSERT_NE(page, nullptr);
    sim->clearTranscript();
    auto *apply = page->child<QPushButton>("pushButtonApply");
    page->child<QRadioButton>("radioButtonUMTSonly")->click();
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_TRUE(modeWrites().empty());  // only Apply sends it

    apply->click();
    // The modem's answer comes back as an event; the page waits for it without blocking.
    ASSERT_TRUE(WaitUntil([] { return !networkBean()->m_IsSettingPreferMode; }));
    ASSERT_EQ(modeWrites().size(), 1u);
    EXPECT_EQ(networkBean()->m_PreferMode, 4);
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_TRUE(noticeShows("Warning_Settings_Success_Str"));

    // The modem refuses: the page shows the modem's mode again and says so.
    sim->setHandler("+ZSNT", modemsim::Form::Set,
                    [](modemsim::ModemState &, const modemsim::Request &) { return modemsim::Reply::error(); });
    page->child<QRadioButton>("radioButtonGPRSonle")->click();
    apply->click();
    ASSERT_TRUE(WaitUntil([] { return !networkBean()->m_IsSettingPreferMode; }));
    EXPECT_TRUE(page->child<QRadioButton>("radioButtonUMTSonly")->isChecked());
    EXPECT_TRUE(noticeShows("Warning_Settings_Failed_Str"));
}

TEST_F(NetworkFormsSimTest, ManualSearchListsTheNetworksAndRegistersTheChosenOne)
{
    startAndWaitForSim();
    auto *page = shownPage();
    ASSERT_NE(page, nullptr);
    page->child<QRadioButton>("radioButtonManual")->click();
    sim->clearTranscript();
    page->child<QPushButton>("pushButtonApply")->click();

    auto *popup = qobject_cast<OvFormSearchNetwork *>(OvTopFormManager::GetInstance()->GetCachedForm(OvForms::SearchNetwork));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->searchingLabelText(), word("NetworkSearch_Search_Str"));
    EXPECT_NE(popup->runningMovie(), nullptr);
    EXPECT_FALSE(page->formShouldClose());  // the search runs
    EXPECT_TRUE(modeWrites().empty());       // a manual search leaves the mode alone

    auto *dialog = qobject_cast<OvFormSearchResult *>(OvTopFormManager::GetInstance()->GetCachedForm(OvForms::SearchResult));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitUntil([dialog] { return dialog->isVisible(); }, 20000));
    EXPECT_TRUE(WaitUntil([popup] { return !popup->isVisible(); }, 20000));
    auto *table = dialog->child<QTableWidget>("tableWidgetSearchResult");
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->item(0, 0)->text(), word("NetworkStatus_Current_Str"));
    EXPECT_EQ(table->item(0, 3)->text(), "46000");
    EXPECT_EQ(table->item(1, 0)->text(), word("NetworkStatus_Available_Str"));
    EXPECT_EQ(table->item(2, 0)->text(), word("NetworkStatus_Forbidden_Str"));

    table->selectRow(1);
    dialog->slotSelectOneRow();
    dialog->child<QPushButton>("pushButtonSelect")->click();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->searchingLabelText(), word("NetWorkSearch_Register_Str"));
    EXPECT_FALSE(dialog->child<QPushButton>("pushButtonExit")->isEnabled());

    ASSERT_TRUE(WaitUntil([dialog] { return !dialog->isVisible(); }, 20000));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(WaitUntil([popup] { return !popup->isVisible(); }, 20000));
    EXPECT_TRUE(noticeShows("Warning_Select_successful_Str"));
    bool registered = false;
    for (const std::string &line : sim->commands())
        registered = registered || (line.rfind("AT+COPS=1", 0) == 0 && line.find("46001") != std::string::npos);
    EXPECT_TRUE(registered);
    // The next fill shows the chosen network as the current one.
    dialog->getSearchNetworkResult();
    EXPECT_EQ(table->item(0, 0)->text(), word("NetworkStatus_Available_Str"));
    EXPECT_EQ(table->item(1, 0)->text(), word("NetworkStatus_Current_Str"));

    // Regression: a registration this page did not ask for (back to Automatic in the
    // settings) was told as the chosen network's.
    emit networkBean()->signalNetworkRegisterSuccess();
    EXPECT_TRUE(noticeTold("Warning_AutoSelect_successful_Str"));
}

TEST_F(NetworkFormsSimTest, FailedSearchClosesThePopupAndSaysSo)
{
    startAndWaitForSim();
    sim->setHandler("+COPS", modemsim::Form::Test,
                    [](modemsim::ModemState &, const modemsim::Request &) { return modemsim::Reply::cme("no network service"); });
    auto *page = shownPage();
    ASSERT_NE(page, nullptr);
    page->child<QRadioButton>("radioButtonManual")->click();
    page->child<QPushButton>("pushButtonApply")->click();
    auto *popup = qobject_cast<OvFormSearchNetwork *>(OvTopFormManager::GetInstance()->GetCachedForm(OvForms::SearchNetwork));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(noticeTold("Network_SearchFailed_Str"));
    EXPECT_TRUE(WaitUntil([popup] { return !popup->isVisible(); }, 20000));
    EXPECT_TRUE(page->child<QRadioButton>("radioButtonAutomatic")->isChecked());
    EXPECT_FALSE(page->child<QPushButton>("pushButtonApply")->isEnabled());
    EXPECT_TRUE(page->formShouldClose());
    auto *dialog = OvTopFormManager::GetInstance()->GetCachedForm(OvForms::SearchResult);
    EXPECT_FALSE(dialog && dialog->isVisible());
}

} // namespace

namespace {

TEST_F(NetworkFormsSimTest, SearchFindingNoNetworkEndsAsFailed)
{
    startAndWaitForSim();
    sim->setHandler("+COPS", modemsim::Form::Test, [](modemsim::ModemState &, const modemsim::Request &) {
        return modemsim::Reply::ok({"+COPS: ,,(0-4),(0-2)"});
    });
    auto *page = shownPage();
    ASSERT_NE(page, nullptr);
    page->child<QRadioButton>("radioButtonManual")->click();
    page->child<QPushButton>("pushButtonApply")->click();
    auto *popup = OvTopFormManager::GetInstance()->GetCachedForm(OvForms::SearchNetwork);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(noticeTold("Network_SearchFailed_Str"));
    EXPECT_TRUE(WaitUntil([popup] { return !popup->isVisible(); }, 20000));
    EXPECT_FALSE(networkBean()->m_IsSearching);
    auto *dialog = OvTopFormManager::GetInstance()->GetCachedForm(OvForms::SearchResult);
    EXPECT_FALSE(dialog && dialog->isVisible());
}

} // namespace

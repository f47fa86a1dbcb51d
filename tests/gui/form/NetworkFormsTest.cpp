// The network settings page, the searching pop-up and the result dialog offscreen
// without a modem: the modem's mode shown on the buttons, the buttons following the
// connection and calls, the result table's texts, and a search or a registration that
// cannot start ending as a failed one instead of leaving the pop-up up.
#include "FormTestFixture.h"

#include "FormConnect/OvFormNetworkSetting.h"
#include "FormConnect/OvFormSearchNetwork.h"
#include "FormConnect/OvFormSearchResult.h"
#include "OvLanguageTool.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceVoiceBeanForUiRead.h"

#include <QDir>
#include <QGroupBox>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using namespace ovtest;

namespace {

// These are the object names of the five mode buttons only; the automatic and manual buttons are a
// separate pair. Both checkedModeButton and the test that unchecks every mode walk this list.
const char *const kModeButtons[] = {"radioButtonGPRSpre", "radioButtonUMTSonly", "radioButtonGPRSonle",
                                    "radioButtonUMTSOrLTEpre", "radioButtonLTEOnly"};

// Builds one search result entry. The technology is passed as text, not as a number, so a test can
// also hand in something unreadable such as "x".
OperatorInfo op(const wchar_t *code, const wchar_t *name, int status, const wchar_t *technology)
{
    OperatorInfo info;
    info.m_NumericCode = code;
    info.m_Name = name;
    info.m_Status = status;
    info.m_AccessTechnology = technology;
    return info;
}

class NetworkFormsTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        m_PreviousDir = QDir::currentPath();
        QDir::setCurrent(appDir());  // the pop-up opens its movies relative to the program folder
    }
    void TearDown() override
    {
        // The beans come from static getters and do not belong to the test object, so every field
        // the tests here write is put back to its idle value. Otherwise a leftover m_IsSearching
        // or call state could reach the next test.
        OvServiceNetworkBeanForUiRead *network = OvFormBase::getNetworkReadBean();
        network->m_IsLteModem = false;
        network->m_PreferMode = 0;
        network->m_SearchResult.clear();
        network->m_IsSearching = false;
        OvFormBase::getConnectReadBean()->m_ConnectState = CONNECT_STATE_DISCONNECTED;
        OvFormBase::getVoiceReadBean()->m_CallState = 0;
        // The working directory belongs to the whole process, so leaving it changed would alter
        // how later tests resolve relative paths.
        QDir::setCurrent(m_PreviousDir);
        FormTest::TearDown();
    }

    static OvFormMessageBox *notice()
    {
        // Gives null while no message box is cached, which is why noticeShows checks the pointer
        // before using it.
        return qobject_cast<OvFormMessageBox *>(registry().GetCachedForm(OvForms::MessageBox));
    }
    static QString word(const char *id) { return OvLanguageTool::GetInstance()->GetWording(QLatin1String(id)); }
    // The result dialog shown with a forbidden network as its one row, chosen.
    static OvFormSearchResult *forbiddenNetworkChosen()
    {
        // Status 3 is the value the table shows as forbidden. The list is replaced as a whole, so
        // row 0 is certain to be this network.
        OvFormBase::getNetworkReadBean()->m_SearchResult = {op(L"46002", L"Barred Net", 3, L"2")};
        auto *dialog = built<OvFormSearchResult>(OvForms::SearchResult);
        if (!dialog)
            return nullptr;
        // Copies the bean's list into the table, so it has to come after the list is set and
        // before a row can be selected.
        dialog->getSearchNetworkResult();
        dialog->show();
        dialog->child<QTableWidget>("tableWidgetSearchResult")->selectRow(0);
        dialog->slotSelectOneRow();
        return dialog;
    }
    static bool noticeShows(const char *id)
    {
        // The text is compared with the wording looked up by id, so the check holds in whatever
        // language is loaded. A visible box with another message counts as not shown.
        OvFormMessageBox *box = notice();
        return box && box->isVisible() && box->messageText() == word(id);
    }
    static QString checkedModeButton(OvFormBase *page)
    {
        // Collects every checked button instead of stopping at the first. None checked gives an
        // empty string and two give "a,b", so comparing with a single name fails in both cases.
        QStringList names;
        for (const char *name : kModeButtons) {
            if (page->child<QRadioButton>(name)->isChecked())
                names << QLatin1String(name);
        }
        return names.join(QLatin1Char(','));
    }

    QString m_PreviousDir;
};

TEST_F(NetworkFormsTest, ModeOfTheModemChecksItsButton)
{
    // The same mode can end differently by modem: 13 checks radioButtonUMTSOrLTEpre on an LTE
    // modem but leaves the 2G button alone on another, and 2 does the reverse. Mode 5 is the one
    // case that turns manual on.
    struct Case {
        int mode;
        bool lteModem;
        const char *modeButton;  // the mode button checked afterwards
        bool manual;
    };
    // Before each case the page shows 2G only; a mode without a button leaves it.
    const Case cases[] = {
        {0, false, "radioButtonUMTSOrLTEpre", false}, {1, false, "radioButtonGPRSpre", false},
        {2, false, "radioButtonUMTSOrLTEpre", false}, {2, true, "radioButtonGPRSonle", false},
        {3, false, "radioButtonGPRSonle", false},     {4, false, "radioButtonUMTSonly", false},
        {5, false, "radioButtonGPRSonle", true},      {9, true, "radioButtonLTEOnly", false},
        {13, true, "radioButtonUMTSOrLTEpre", false}, {13, false, "radioButtonGPRSonle", false},
        {12, false, "radioButtonGPRSonle", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.lteModem ? " on an LTE modem" : ""));
        OvServiceNetworkBeanForUiRead *network = OvFormBase::getNetworkReadBean();
        // Set before the page is made, because the presence of the 4G button is checked straight
        // after initFormUi.
        network->m_IsLteModem = c.lteModem;
        // Each case gets a page of its own outside the registry, destroyed at the end of the
        // round, so no button state carries over.
        auto page = std::make_unique<OvFormNetworkSetting>();
        page->initFormUi();
        EXPECT_EQ(page->isSupportLTENetwork(), c.lteModem);
        // The page is never shown here, so isVisible would be false for every child. isHidden
        // tells whether the button itself was hidden.
        EXPECT_EQ(page->child<QRadioButton>("radioButtonLTEOnly")->isHidden(), !c.lteModem) << "4G only on a 4G modem only";
        page->child<QRadioButton>("radioButtonGPRSonle")->setChecked(true);
        page->child<QRadioButton>("radioButtonManual")->setChecked(false);
        page->child<QRadioButton>("radioButtonAutomatic")->setChecked(true);
        // The setChecked calls above may have enabled Apply. Switching it off here makes the last
        // check of the round speak about setFormNetworkMode alone.
        page->child<QPushButton>("pushButtonApply")->setEnabled(false);

        // The mode travels through the bean: setFormNetworkMode takes no argument, so the field
        // must be written first.
        network->m_PreferMode = c.mode;
        page->setFormNetworkMode();
        EXPECT_EQ(checkedModeButton(page.get()), QLatin1String(c.modeButton));
        EXPECT_EQ(page->child<QRadioButton>("radioButtonManual")->isChecked(), c.manual);
        EXPECT_EQ(page->child<QRadioButton>("radioButtonAutomatic")->isChecked(), !c.manual);
        EXPECT_EQ(page->child<QGroupBox>("groupBoxModePreference")->isHidden(), c.manual);
        // Showing the modem's mode is no change of the user's.
        EXPECT_FALSE(page->child<QPushButton>("pushButtonApply")->isEnabled());
    }
}

TEST_F(NetworkFormsTest, ModeWrittenIsTheCheckedButtonsOrAutomatic)
{
    auto *page = built<OvFormNetworkSetting>(OvForms::NetworkSetting);
    ASSERT_NE(page, nullptr);
    // The way back is narrower than the way in: modes 0, 2 and 13 can each check
    // radioButtonUMTSOrLTEpre, yet that button is always written as 0.
    const std::pair<const char *, int> cases[] = {{"radioButtonGPRSpre", 1}, {"radioButtonUMTSonly", 4},
                                                  {"radioButtonGPRSonle", 3}, {"radioButtonUMTSOrLTEpre", 0},
                                                  {"radioButtonLTEOnly", 9}};
    for (const auto &[name, mode] : cases) {
        page->child<QRadioButton>(name)->setChecked(true);
        EXPECT_EQ(page->getNetworkPrefMode(), mode) << name;
    }
    // None checked: automatic.
    for (const char *name : kModeButtons) {
        // Qt refuses to uncheck the checked button of an auto-exclusive group, so exclusivity goes
        // first; without this the last button, radioButtonLTEOnly, would stay checked and the mode
        // would be 9.
        page->child<QRadioButton>(name)->setAutoExclusive(false);
        page->child<QRadioButton>(name)->setChecked(false);
    }
    EXPECT_EQ(page->getNetworkPrefMode(), 0);
}

TEST_F(NetworkFormsTest, ButtonsFollowTheSimTheConnectionAndCalls)
{
    auto *page = built<OvFormNetworkSetting>(OvForms::NetworkSetting);
    ASSERT_NE(page, nullptr);
    // Counts the enabled ones among the two search buttons and the five mode buttons. The expected
    // values are 0 or 7, so a single button that fails to follow the others shows up as a number
    // in between.
    const auto radiosEnabled = [page] {
        int enabled = 0;
        for (const char *name : {"radioButtonAutomatic", "radioButtonManual", "radioButtonGPRSpre", "radioButtonUMTSonly",
                                 "radioButtonGPRSonle", "radioButtonUMTSOrLTEpre", "radioButtonLTEOnly"})
            enabled += page->child<QRadioButton>(name)->isEnabled() ? 1 : 0;
        return enabled;
    };
    // No device and no SIM: all seven off.
    EXPECT_EQ(radiosEnabled(), 0);
    EXPECT_FALSE(page->child<QPushButton>("pushButtonApply")->isEnabled());

    OvServiceConnectBeanForUiRead *connection = OvFormBase::getConnectReadBean();
    // Field and signal are kept in step, with the field first, so a slot gets the same state
    // whether it uses the signal's argument or reads the bean.
    connection->m_ConnectState = CONNECT_STATE_DISCONNECTED;
    connection->EmitSignalConnectStatusChanged(CONNECT_STATE_DISCONNECTED);
    EXPECT_EQ(radiosEnabled(), 7);
    for (DATA_CONNECT_STATE state : {CONNECT_STATE_CONNECTING, CONNECT_STATE_CONNECTED, CONNECT_STATE_DISCONNECTING}) {
        connection->m_ConnectState = state;
        connection->EmitSignalConnectStatusChanged(state);
        EXPECT_EQ(radiosEnabled(), 0) << state;
    }
    // The bean still holds CONNECT_STATE_DISCONNECTING from the last round of the loop, so it is
    // the failure signal itself that has to bring the buttons back.
    emit connection->signalConnectFailed();
    EXPECT_EQ(radiosEnabled(), 7);

    // A call keeps them off even while disconnected.
    connection->m_ConnectState = CONNECT_STATE_DISCONNECTED;
    OvServiceVoiceBeanForUiRead *voice = OvFormBase::getVoiceReadBean();
    voice->m_CallState = 3;
    voice->EmitSignalStatusChanged();
    EXPECT_EQ(radiosEnabled(), 0);
    voice->m_CallState = 0;
    voice->EmitSignalStatusChanged();
    EXPECT_EQ(radiosEnabled(), 7);
    // The fields still say disconnected and no call, the very state that gave seven enabled
    // buttons a moment ago. Removal of the device overrides it.
    emit voice->signalDeviceRemoved();
    EXPECT_EQ(radiosEnabled(), 0);
}

TEST_F(NetworkFormsTest, SearchThatCannotStartClosesThePopupAndSaysSo)
{
    auto *page = built<OvFormNetworkSetting>(OvForms::NetworkSetting);
    ASSERT_NE(page, nullptr);
    // Without a device the page starts with its radio buttons off, and click() does nothing on a
    // disabled button.
    page->prefModeRadioSetEnabled(true);
    page->show();
    auto *manual = page->child<QRadioButton>("radioButtonManual");
    auto *apply = page->child<QPushButton>("pushButtonApply");
    // A click rather than setChecked, so the page also gets the clicked signal as it would from a
    // user.
    manual->click();
    EXPECT_TRUE(page->child<QGroupBox>("groupBoxModePreference")->isHidden());
    ASSERT_TRUE(apply->isEnabled());

    // No modem: the search cannot start, and nothing will ever report its end.
    apply->click();
    // A cached pop-up shows that Apply got as far as opening it; the checks below then show it was
    // closed again by the time click() returned, with no waiting.
    auto *popup = qobject_cast<OvFormSearchNetwork *>(registry().GetCachedForm(OvForms::SearchNetwork));
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(popup->runningMovie(), nullptr);
    // The failure undoes the manual choice: automatic is checked again, the mode group is back,
    // and Apply is off because nothing is left to apply.
    EXPECT_TRUE(page->child<QRadioButton>("radioButtonAutomatic")->isChecked());
    EXPECT_FALSE(page->child<QGroupBox>("groupBoxModePreference")->isHidden());
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_TRUE(noticeShows("Network_SearchFailed_Str"));
    EXPECT_TRUE(page->formShouldClose());
}

TEST_F(NetworkFormsTest, PopupShowsTextAndAnimationWhileASearchRuns)
{
    auto *page = built<OvFormNetworkSetting>(OvForms::NetworkSetting);
    ASSERT_NE(page, nullptr);
    // Called directly because a search begun with Apply ends at once without a modem, and the
    // pop-up has to stay open for these checks.
    page->startSearchAnimation();
    auto *popup = qobject_cast<OvFormSearchNetwork *>(registry().GetCachedForm(OvForms::SearchNetwork));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->isModal());
    EXPECT_EQ(popup->searchingLabelText(), word("NetworkSearch_Search_Str"));
    ASSERT_NE(popup->runningMovie(), nullptr);
    // A valid movie means its file was found, which relies on the working directory set in SetUp.
    // More than one frame rules out a still picture.
    EXPECT_TRUE(popup->runningMovie()->isValid());
    EXPECT_GT(popup->runningMovie()->frameCount(), 1);

    // Closing the program is refused while the search runs.
    OvFormBase::getNetworkReadBean()->m_IsSearching = true;
    EXPECT_FALSE(page->formShouldClose());
    EXPECT_TRUE(noticeShows("Warning_CloseUI_SearchingNetwork_str"));

    // The flag is cleared before the signal goes out, so whatever reacts to the failure already
    // finds the search ended.
    OvFormBase::getNetworkReadBean()->m_IsSearching = false;
    emit OvFormBase::getNetworkReadBean()->signalNetworkSearchFailed();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(popup->isModal());
    EXPECT_EQ(popup->runningMovie(), nullptr);
}

TEST_F(NetworkFormsTest, ResultTableShowsStatusAndTechnologyTexts)
{
    OvFormBase::getNetworkReadBean()->m_SearchResult = {
        op(L"46000", L"Home Net", 2, L"2"),     op(L"46001", L"Other Net", 1, L"7"),
        op(L"46002", L"Barred Net", 3, L"0"),   op(L"46003", L"Unknown Net", 0, L"4"),
        op(L"46004", L"Odd Net", 7, L"6"),      op(L"46005", L"Text Net", 1, L"x"),
        op(L"46006", L"Five Net", 1, L"5"),     op(L"46007", L"One Net", 1, L"1"),
    };
    auto *dialog = built<OvFormSearchResult>(OvForms::SearchResult);
    ASSERT_NE(dialog, nullptr);
    dialog->getSearchNetworkResult();
    auto *table = dialog->child<QTableWidget>("tableWidgetSearchResult");
    ASSERT_NE(table, nullptr);
    // These are assertions that stop the test, since the row helper below dereferences
    // table->item(r, c), which is null for a cell outside the table.
    ASSERT_EQ(table->rowCount(), 8);
    ASSERT_EQ(table->columnCount(), 4);
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), word("Network_Operator_Str"));
    // Reads a row in column order: status, operator name, technology, numeric code.
    const auto row = [table](int r) {
        QStringList cells;
        for (int c = 0; c < 4; ++c)
            cells << table->item(r, c)->text();
        return cells;
    };
    // Status 2 is the current network, 1 available, 3 forbidden and 0 unknown. Technology 2 and 4
    // both read as 3G, 7 as 4G and 0 as 2G.
    EXPECT_EQ(row(0), (QStringList{word("NetworkStatus_Current_Str"), "Home Net", word("NetworkType_3G_Str"), "46000"}));
    EXPECT_EQ(row(1), (QStringList{word("NetworkStatus_Available_Str"), "Other Net", word("NetworkType_4G_Str"), "46001"}));
    EXPECT_EQ(row(2), (QStringList{word("NetworkStatus_Forbidden_Str"), "Barred Net", word("NetworkType_2G_Str"), "46002"}));
    EXPECT_EQ(row(3), (QStringList{word("NetworkStatus_Unknown_Str"), "Unknown Net", word("NetworkType_3G_Str"), "46003"}));
    // Other statuses as numbers; technologies 1, 3, 6 as their own text; no number counts as 0.
    EXPECT_EQ(row(4), (QStringList{"7", "Odd Net", "6", "46004"}));
    // Row 5 carries "x", which is treated as 0 and so gets the same 2G text as row 2. Row 6
    // carries 5, which joins 2 and 4 under 3G.
    EXPECT_EQ(row(5)[2], word("NetworkType_2G_Str"));
    EXPECT_EQ(row(6)[2], word("NetworkType_3G_Str"));
    EXPECT_EQ(row(7)[2], "1");

    // Select waits for a row.
    auto *select = dialog->child<QPushButton>("pushButtonSelect");
    EXPECT_FALSE(select->isEnabled());
    table->selectRow(1);
    dialog->slotSelectOneRow();
    EXPECT_TRUE(select->isEnabled());
    // A new fill starts without a selection.
    dialog->getSearchNetworkResult();
    // The row selected before the refill must not count any more, as the new list may hold a
    // different network in that place.
    EXPECT_FALSE(select->isEnabled());
}

TEST_F(NetworkFormsTest, ForbiddenNetworkIsRefusedUnlessAllowed)
{
    auto *dialog = forbiddenNetworkChosen();
    ASSERT_NE(dialog, nullptr);
    // The refusal leaves the dialog open so another network can be picked, unlike a failed
    // registration, which closes it with the same notice.
    dialog->child<QPushButton>("pushButtonSelect")->click();
    EXPECT_TRUE(noticeShows("Warning_Select_Failed_Str"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(registry().GetCachedForm(OvForms::SearchNetwork), nullptr);  // no registration began
}

TEST_F(NetworkFormsTest, RegistrationThatCannotStartEndsAsFailed)
{
    // Set before the dialog is built, so the permission is in place whether it is read while
    // building or on the click.
    setConfig("PublicConfig", "ForbiddenNetToReg", "1");
    auto *dialog = forbiddenNetworkChosen();
    ASSERT_NE(dialog, nullptr);
    // Allowed, so the registration begins; without a modem it cannot start.
    dialog->child<QPushButton>("pushButtonSelect")->click();
    // The pop-up exists now, where the refused case left none in the registry. That difference
    // proves the registration was really begun before it failed.
    auto *popup = qobject_cast<OvFormSearchNetwork *>(registry().GetCachedForm(OvForms::SearchNetwork));
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(popup->runningMovie(), nullptr);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(noticeShows("Warning_Select_Failed_Str"));
    // The buttons have to be usable again after the failure, or a dialog shown once more would
    // offer no way to select, refresh or exit.
    for (const char *name : {"pushButtonSelect", "pushButtonExit", "pushButtonRefresh"})
        EXPECT_TRUE(dialog->child<QPushButton>(name)->isEnabled()) << name;
}

} // namespace

// The edition network tabs offscreen without a modem: the mode and band tables both
// ways for both editions, the boxes by LTE and band support, the controls by SIM,
// connection and call state, and the operator list refusing a forbidden operator.
#include "EditionTestFixture.h"

#include "OvFormNetworkSetting_Quenta.h"
#include "OvFormNetworkSetting_R19K.h"
#include "OvFormSearchResult_R19K.h"
#include "OvNetworkModeRules.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServiceSimCardBeanForUiRead.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>

using namespace ovtest;
using namespace OvNetworkModeRules;

namespace {

// Checks the network tabs in two layers: first the plain functions that map box items to modes and
// bands, then the pages that use them. The page tests play the part of the services: they write
// bean fields directly and then call the page's update methods or slots, because a plain
// assignment tells the page nothing. The LTE and band switches have to be set before a page is
// constructed. The beans outlive a test, so TearDown puts the network, SIM and connection values
// back.
TEST(R19KNetworkRules, ModesAndItemsBothWays)
{
    const int r19kModes[] = {0, 3, 4, 9};
    const int quentaModes[] = {3, 1, 4, 2};
    // Each table is indexed by the box item and checked in both directions, so its four modes have
    // to differ. Item 3, for example, is mode 9 for R19K and mode 2 for Quenta, and each leads
    // back to item 3.
    for (int item = 0; item < 4; ++item) {
        EXPECT_EQ(r19kModeOfItem(item), r19kModes[item]);
        EXPECT_EQ(quentaModeOfItem(item), quentaModes[item]);
        EXPECT_EQ(r19kItemOfMode(r19kModes[item]), item);
        EXPECT_EQ(quentaItemOfMode(quentaModes[item]), item);
    }
    // Items outside 0 to 3 give mode 0, including the -1 that a combo box reports when nothing is
    // selected.
    EXPECT_EQ(r19kModeOfItem(4), 0);
    EXPECT_EQ(r19kModeOfItem(-1), 0);
    // The mode in force need not be one the box offers. R19K shows 1, 2, 5 and 13 as item 0.
    // Quenta shows 0 as item 3, which it shares with mode 2, so reading that item back gives 2 and
    // not 0.
    const struct {
        int mode, r19kItem, quentaItem;
    } shown[] = {{0, 0, 3}, {1, 0, 1}, {2, 0, 3}, {5, 0, 0}, {9, 3, 0}, {13, 0, 0}};
    for (const auto &s : shown) {
        EXPECT_EQ(r19kItemOfMode(s.mode), s.r19kItem) << s.mode;
        EXPECT_EQ(quentaItemOfMode(s.mode), s.quentaItem) << s.mode;
    }
}

TEST(R19KNetworkRules, BandsAndItemsBothWays)
{
    // A band item has a meaning only together with its mode: item 2 is band 34 under mode 4 but
    // band 46 under mode 9. Item 0 is band 0 under both.
    const struct {
        int mode, item, band;
    } cases[] = {{4, 0, 0}, {4, 1, 31}, {4, 2, 34}, {4, 3, 27}, {9, 0, 0}, {9, 1, 48}, {9, 2, 46}, {9, 3, 52}};
    for (const auto &c : cases) {
        EXPECT_EQ(bandOfItem(c.mode, c.item), c.band) << c.mode << "/" << c.item;
        EXPECT_EQ(itemOfBand(c.mode, c.band), c.item) << c.mode << "/" << c.band;
    }
    // An item past the end of the table and a mode without bands both give band 0.
    EXPECT_EQ(bandOfItem(4, 4), 0);
    EXPECT_EQ(bandOfItem(0, 2), 0);
    EXPECT_EQ(bandOfItem(4, 2, false), 0);  // no band selection: no band is sent
    // Under a mode that has bands, an unlisted band shows as item 0. Band 46 belongs to mode 9, so
    // mode 4 does not know it.
    EXPECT_EQ(itemOfBand(9, 40), 0);
    EXPECT_EQ(itemOfBand(4, 46), 0);
    EXPECT_EQ(itemOfBand(3, 31), -1);  // the box keeps its selection
}

class R19KNetworkTest : public EditionTest {
protected:
    void TearDown() override
    {
        network()->ClearStatus();
        OvFormBase::getSimCardReadBean()->m_SimStartStep = 0;
        OvFormBase::getConnectReadBean()->m_ConnectState = CONNECT_STATE_DISCONNECTED;
        EditionTest::TearDown();
    }
    static OvServiceNetworkBeanForUiRead *network() { return OvFormBase::getNetworkReadBean(); }
    // The page copies the two switches when it is made.
    static void modem(bool lte, bool bands)
    {
        network()->m_IsLteModem = lte;
        network()->m_IsSupportBandSelect = bands;
    }
    // Only the fields change here; the page shows them after setFormNetworkMode and
    // setFormNetBand. The tests call the mode first, as the meaning of a band item depends on it.
    static void inForce(int mode, int band)
    {
        network()->m_PreferMode = mode;
        network()->m_NetBand = band;
    }
    // A missing widget is reported under its name. EXPECT is used because a fatal ASSERT cannot
    // stand in a function that returns a value.
    template <class W>
    static W *widget(const QObject *form, const char *name)
    {
        auto *found = form->findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

TEST_F(R19KNetworkTest, R19KBoxesFollowLteSupportAndTheModeAndBandInForce)
{
    modem(false, true);
    {
        // This page has a block of its own and is gone before the switches change. Without LTE the
        // box lacks its fourth mode.
        OvFormNetworkSetting_R19K page;
        page.initFormUi();
        EXPECT_EQ(comboItems(widget<QComboBox>(&page, "comboBoxModePreference")),
                  QStringList({QStringLiteral("Automatic"), QStringLiteral("2G only"), QStringLiteral("3G only")}));
    }
    modem(true, true);
    OvFormNetworkSetting_R19K page;
    page.initFormUi();
    auto *mode = widget<QComboBox>(&page, "comboBoxModePreference");
    auto *band = widget<QComboBox>(&page, "comboBoxBandSelect");
    EXPECT_EQ(mode->count(), 4);
    // Band 40 is not listed under mode 9, so the band box falls to item 0. Modes 1 and 2 are not
    // offered and show as item 0. The -1 of the rows with a hidden band box is not compared.
    const struct {
        int mode, band, item, bandItem;
        bool bandShown;
    } cases[] = {{4, 34, 2, 2, true}, {9, 46, 3, 2, true}, {9, 40, 3, 0, true}, {1, 0, 0, -1, false}, {2, 0, 0, -1, false},
                 {3, 0, 1, -1, false}};
    for (const auto &c : cases) {
        inForce(c.mode, c.band);
        page.setFormNetworkMode();
        page.setFormNetBand();
        EXPECT_EQ(mode->currentIndex(), c.item) << c.mode;
        EXPECT_EQ(!band->isHidden(), c.bandShown) << c.mode;
        if (c.bandShown) {
            EXPECT_EQ(band->currentIndex(), c.bandItem) << c.mode << "/" << c.band;
            // The band reported follows the item shown: with band 40 in force under mode 9 the box
            // stands on item 0, and the page reports 0, not 40.
            EXPECT_EQ(page.getCurrPrefBand(), OvNetworkModeRules::bandOfItem(c.mode, c.bandItem)) << c.mode;
        }
        // Modes 1 and 2 stand on item 0 and are reported as 0, while 3, 4 and 9 come back
        // unchanged.
        EXPECT_EQ(page.getNetworkPrefMode(), c.item == 0 ? 0 : c.mode) << c.mode;
    }
}

// With band selection, mode 4 and band 34 would show the band box on item 2, as in the test above.
// Without it the page reports band 0, in line with bandOfItem(4, 2, false).
TEST_F(R19KNetworkTest, WithoutBandSelectionTheBandBoxNeverShows)
{
    modem(true, false);
    OvFormNetworkSetting_R19K page;
    page.initFormUi();
    inForce(4, 34);
    page.setFormNetworkMode();
    EXPECT_TRUE(widget<QComboBox>(&page, "comboBoxBandSelect")->isHidden());
    EXPECT_EQ(page.getCurrPrefBand(), 0);
}

TEST_F(R19KNetworkTest, QuentaOffersItsFourModes)
{
    modem(false, true);
    OvFormNetworkSetting_Quenta page;
    page.initFormUi();
    auto *mode = widget<QComboBox>(&page, "comboBoxModePreference");
    EXPECT_EQ(comboItems(mode), OvFormNetworkSetting_Quenta::modeCaptions());
    // Translating again must replace the captions and not append to them, so the same list is
    // expected a second time.
    page.translateFormCtrl();
    EXPECT_EQ(comboItems(mode), OvFormNetworkSetting_Quenta::modeCaptions());
    // Pairs of the mode in force and the item expected; mode 5 is not offered and falls to item 0.
    // Only the first pair names its type, which settles the element type for the others.
    for (const auto &[inForceMode, item] : {std::pair{0, 3}, {2, 3}, {5, 0}, {1, 1}, {4, 2}}) {
        inForce(inForceMode, 0);
        page.setFormNetworkMode();
        EXPECT_EQ(mode->currentIndex(), item) << inForceMode;
    }
    // No band captions on this page: the box stays hidden even for WCDMA only.
    inForce(4, 34);
    page.setFormNetworkMode();
    EXPECT_TRUE(widget<QComboBox>(&page, "comboBoxBandSelect")->isHidden());
}

TEST_F(R19KNetworkTest, ControlsFollowSimConnectionAndCall)
{
    modem(true, true);
    // Set before the page is built, so that the controls start out enabled; step 2 further down
    // turns them off.
    OvFormBase::getSimCardReadBean()->m_SimStartStep = 5;
    auto *page = built<OvFormNetworkSetting_R19K>(OvForms::NetworkSetting);
    ASSERT_NE(page, nullptr);
    auto *mode = widget<QComboBox>(page, "comboBoxModePreference");
    auto *manual = widget<QRadioButton>(page, "radioButtonManual");
    auto *result = qobject_cast<OvFormSearchResult_R19K *>(registry().GetOvForm(OvForms::SearchResult));
    ASSERT_NE(result, nullptr);
    auto *stack = widget<QStackedWidget>(page, "stackedWidgetSearchResult");
    // The stack opens on the list. indexOf gives -1 for a widget that is not in the stack, so the
    // next check proves that the animation page is in it too.
    EXPECT_EQ(stack->currentWidget(), result);
    EXPECT_GE(stack->indexOf(registry().GetOvForm(OvForms::SearchNetwork)), 0);
    EXPECT_TRUE(mode->isEnabled());
    EXPECT_TRUE(widget<QPushButton>(page, "pushButtonSearch")->isHidden());

    // Manual selection shows the search and the list and turns the boxes off.
    manual->click();
    EXPECT_FALSE(widget<QPushButton>(page, "pushButtonSearch")->isHidden());
    EXPECT_FALSE(stack->isHidden());
    EXPECT_FALSE(mode->isEnabled());
    widget<QRadioButton>(page, "radioButtonAutomatic")->click();
    EXPECT_TRUE(mode->isEnabled());

    // The bean is written before the slot is called, so the page finds the same state in the bean
    // and in the argument.
    OvFormBase::getConnectReadBean()->m_ConnectState = CONNECT_STATE_CONNECTED;
    page->slotConnectStatusChanged(CONNECT_STATE_CONNECTED);
    EXPECT_FALSE(mode->isEnabled());
    EXPECT_FALSE(manual->isEnabled());
    EXPECT_FALSE(result->isEnabled());
    OvFormBase::getConnectReadBean()->m_ConnectState = CONNECT_STATE_DISCONNECTED;
    page->slotConnectStatusChanged(CONNECT_STATE_DISCONNECTED);
    EXPECT_TRUE(mode->isEnabled());

    // A removed SIM turns everything off and empties the list, whatever the connection.
    OperatorInfo op;
    op.m_Name = L"Home Net";
    op.m_NumericCode = L"00101";
    op.m_Status = 1;
    network()->m_SearchResult = {op};
    result->getSearchNetworkResult();
    auto *table = widget<QTableWidget>(result, "tableWidgetSearchResult");
    // One row has to be there first, or the zero rows after the SIM is removed would prove
    // nothing.
    EXPECT_EQ(table->rowCount(), 1);
    OvFormBase::getSimCardReadBean()->m_SimStartStep = 2;
    page->slotSimCardStatusChanged();
    EXPECT_FALSE(mode->isEnabled());
    EXPECT_FALSE(widget<QRadioButton>(page, "radioButtonAutomatic")->isEnabled());
    EXPECT_EQ(table->rowCount(), 0);
}

TEST_F(R19KNetworkTest, AForbiddenOperatorIsRefusedHere)
{
    OvFormBase::getSimCardReadBean()->m_SimStartStep = 5;
    auto *page = built<OvFormNetworkSetting_R19K>(OvForms::NetworkSetting);
    ASSERT_NE(page, nullptr);
    auto *result = qobject_cast<OvFormSearchResult_R19K *>(registry().GetOvForm(OvForms::SearchResult));
    OperatorInfo free, barred;
    free.m_Name = L"Other Net";
    free.m_Status = 1;
    barred.m_Name = L"Barred Net";
    barred.m_Status = 3;
    network()->m_SearchResult = {free, barred};
    result->getSearchNetworkResult();
    auto *table = widget<QTableWidget>(result, "tableWidgetSearchResult");
    auto *select = widget<QPushButton>(result, "pushButtonSelect");
    table->selectRow(1);
    // The slot gets the index by hand because selectRow does not emit clicked. Status 3 marks the
    // operator as forbidden and keeps the button off.
    result->slotResigterBtnStatus(table->model()->index(1, 0));
    EXPECT_FALSE(select->isEnabled());
    table->selectRow(0);
    // Column 1 is passed here and column 0 above: the row decides, whichever cell was clicked.
    result->slotResigterBtnStatus(table->model()->index(0, 1));
    EXPECT_TRUE(select->isEnabled());
    // An invalid index names no operator, so the button goes off although row 0 is still selected
    // in the table.
    result->slotResigterBtnStatus(QModelIndex());
    EXPECT_FALSE(select->isEnabled());

    // Chosen anyway (the button's state aside): no registration starts, the list stays.
    table->selectRow(1);
    result->slotselectOneResult();
    // A registration that started would bring up the animation page and disable the settings page,
    // so the sub form and the enabled page together show that none did.
    EXPECT_EQ(page->currentSubFormId(), int(OvForms::SearchResult));
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_TRUE(page->isEnabled());
}

} // namespace

// The R19K data pages offscreen against the real connection service: the warning
// boxes built against each other (also with a step of 0 or below, which once made the
// building endless), applying and cancelling, the graph's geometry and buttons, the
// log's columns and back button.
#include "EditionTestFixture.h"

#include "FormData/OvFormDataModule.h"
#include "OvFormConnectDataGraph_R19K.h"
#include "OvFormConnectLog_R19K.h"
#include "OvDataTransformTool.h"
#include "OvFormDataLimitSetting_R19K.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceRasInterface.h"
#include "OvWarnPercentRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

using namespace ovtest;

namespace {

// Builds the expected lists with both ends included when the step lands on the upper one:
// range(55, 95, 10) gives 55, 65, 75, 85, 95. The step must be above 0, or the loop would not end
// as intended, so the cases for a step of 0 or -5 write their expected lists with 5.
QList<int> range(int from, int to, int step)
{
    QList<int> list;
    for (int p = from; p <= to; p += step)
        list << p;
    return list;
}

// "No warning" comes first, so index 0 of a box matches a stored percentage of 0; the tests below
// choose and check it by that index.
QStringList offered(const QList<int> &percents)
{
    QStringList texts{QStringLiteral("No warning")};
    for (int p : percents)
        texts << QString::number(p);
    return texts;
}

// The cast gives null unless the object registered under ServiceConnect is of this type. The tests
// use the result directly, so they need the real service in place.
OvServiceRasInterface *ras()
{
    return qobject_cast<OvServiceRasInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceConnect));
}

// The tests write settings through the service and read them back from the connection bean that
// the pages share, so what one step stores is what the next page or check sees.
class R19KDataTest : public EditionTest {
protected:
    void SetUp() override
    {
        EditionTest::SetUp();
        reopenConnectDatabase();
    }
    // Stores a volume limit of 500 with the two warning percentages, 0 standing for no warning. A
    // failed assertion leaves only this helper, not the test that called it.
    static void storeWarnings(int first, int second, bool limitOn = true)
    {
        // This is a copy: the fields not set below keep their current values, and the shared bean
        // is not edited directly.
        ConnectDataLimitControl c = OvFormBase::getConnectReadBean()->m_DataLimitControl;
        c.m_ChooseLimitControl = limitOn;
        c.m_ChooseVolumeOrTimeControl = true;
        c.m_LimitVolume = 500;
        c.m_FirstWarnPercent = first;
        c.m_SecondWarnPercent = second;
        ASSERT_TRUE(ras()->processSetDataLimitInfo(c));
    }
    OvFormDataModule *module() { return built<OvFormDataModule>(OvForms::DataModule); }
    // Finds the page in front, to be compared by pointer with the forms the registry hands out.
    static QWidget *shownPage(OvFormDataModule *m) { return m->findChild<QStackedWidget *>()->currentWidget(); }
    static QComboBox *box(QWidget *page, const char *name) { return page->findChild<QComboBox *>(QString::fromLatin1(name)); }
};

TEST(R19KWarnPercentRules, OfferedPercentagesStayApartAndEveryStepEnds)
{
    using namespace OvWarnPercentRules;
    const Bounds defaults;
    // Each list is limited by the other box's value: with step 5, a second warning of 80 ends the
    // first list at 75, and a first warning of 60 starts the second at 65. A value of 0 sets no
    // limit. Steps of 0 and -5 count as 5. In the last case 90 and 55 leave one choice each, 95
    // and 50.
    const struct {
        int step, first, second;
        QList<int> firstOffered, secondOffered;
    } cases[] = {
        {5, 60, 80, range(50, 75, 5), range(65, 95, 5)},
        {5, 0, 0, range(50, 90, 5), range(55, 95, 5)},
        {10, 0, 0, range(50, 90, 10), range(55, 95, 10)},
        {0, 0, 0, range(50, 90, 5), range(55, 95, 5)},
        {-5, 0, 0, range(50, 90, 5), range(55, 95, 5)},
        {5, 90, 55, {50}, {95}},
    };
    for (const auto &c : cases) {
        Bounds b = defaults;
        b.step = c.step;
        // The arguments cross over: the first list is worked out from the second warning, and the
        // second list from the first.
        EXPECT_EQ(firstWarnPercents(b, c.second), c.firstOffered) << c.step << " " << c.second;
        EXPECT_EQ(secondWarnPercents(b, c.first), c.secondOffered) << c.step << " " << c.first;
    }
    // A bound at the top of the number range ends the walk too.
    Bounds top;
    // The walk starts one below the largest int, so adding a step of 5 would overflow. It has to
    // stop after one value without relying on that sum being greater than the maximum.
    top.firstMin = std::numeric_limits<int>::max() - 1;
    top.firstMax = std::numeric_limits<int>::max();
    EXPECT_EQ(firstWarnPercents(top, 0).size(), 1);
}

TEST_F(R19KDataTest, WarningBoxesByStoredValuesAndStep)
{
    // The step is text here because it comes from the configuration; "many" is not a number and
    // gives the same lists as 5.
    const struct {
        const char *step;
        int first, second;
        QList<int> firstOffered, secondOffered;
    } cases[] = {
        {"5", 60, 80, range(50, 75, 5), range(65, 95, 5)},
        {"5", 0, 0, range(50, 90, 5), range(55, 95, 5)},
        {"10", 0, 0, range(50, 90, 10), range(55, 95, 10)},
        {"0", 0, 0, range(50, 90, 5), range(55, 95, 5)},
        {"-5", 0, 0, range(50, 90, 5), range(55, 95, 5)},
        {"many", 0, 0, range(50, 90, 5), range(55, 95, 5)},
    };
    for (const auto &c : cases) {
        setConfig(QStringLiteral("DataLimitConfig"), QStringLiteral("warnDeltaPercent"), QLatin1String(c.step));
        // The values have to be stored before the page below is set up, since its boxes are filled
        // from them.
        storeWarnings(c.first, c.second);
        // The bounds are read when the page is made: a fresh registry for each case.
        OvFormDataLimitSetting_R19K page;
        // The page is made directly and not through the registry, so the test sets it up itself.
        // It is destroyed at the end of each pass, and the next case reads its own step.
        page.initFormUi();
        QComboBox *first = box(&page, "comboBoxFirstWarn");
        QComboBox *second = box(&page, "comboBoxSecondWarn");
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(comboItems(first), offered(c.firstOffered)) << c.step;
        EXPECT_EQ(comboItems(second), offered(c.secondOffered)) << c.step;
        EXPECT_EQ(OvFormDataLimitSetting_R19K::getWarnComboBoxCurrentValue(first), c.first) << c.step;
        EXPECT_EQ(OvFormDataLimitSetting_R19K::getWarnComboBoxCurrentValue(second), c.second) << c.step;
        // Filling the boxes from stored values must not count as a change by the user, so Apply
        // stays disabled.
        EXPECT_FALSE(page.findChild<QPushButton *>(QStringLiteral("pushButtonApply"))->isEnabled());
    }
}

TEST_F(R19KDataTest, ChoosingRebuildsTheOtherBoxApplyingStoresAndCancelDiscards)
{
    storeWarnings(60, 80);
    OvFormDataModule *data = module();
    ASSERT_NE(data, nullptr);
    // The limit page is built when the user first opens it.
    data->slotToDataLimitSetting();
    // The registry is asked only after the slot has run, because the page does not exist before
    // that.
    auto *page = qobject_cast<OvFormDataLimitSetting_R19K *>(registry().GetOvForm(OvForms::DataLimitSetting));
    ASSERT_NE(page, nullptr);
    QComboBox *first = box(page, "comboBoxFirstWarn");
    QComboBox *second = box(page, "comboBoxSecondWarn");

    // Entries are looked up by text because their index shifts whenever a list is rebuilt. With 70
    // chosen the second list starts at 75; 80 is still in it and must stay selected through the
    // rebuild.
    first->setCurrentIndex(first->findText(QStringLiteral("70")));
    EXPECT_EQ(comboItems(second), offered(range(75, 95, 5)));
    EXPECT_EQ(second->currentText(), QStringLiteral("80"));
    EXPECT_TRUE(page->findChild<QPushButton *>(QStringLiteral("pushButtonApply"))->isEnabled());
    // Index 0 is "No warning", which lifts the lower limit, so the second list starts at 55 again
    // and 80 is still kept.
    first->setCurrentIndex(0);
    EXPECT_EQ(comboItems(second), offered(range(55, 95, 5)));
    EXPECT_EQ(second->currentText(), QStringLiteral("80"));
    // The mirror: the first box follows the second.
    second->setCurrentIndex(second->findText(QStringLiteral("65")));
    EXPECT_EQ(comboItems(first), offered(range(50, 60, 5)));

    // Turning the limit off disables both boxes; on enables them.
    auto *limit = page->findChild<QCheckBox *>(QStringLiteral("checkBoxApplyVolumeLimit"));
    // Only the enabled state changes here; the choices stay, as the stored 0 and 65 show after
    // Apply.
    limit->setChecked(false);
    EXPECT_FALSE(first->isEnabled());
    EXPECT_FALSE(second->isEnabled());
    limit->setChecked(true);
    EXPECT_TRUE(first->isEnabled());

    // Apply stores what the boxes show ("No warning" as 0).
    page->findChild<QPushButton *>(QStringLiteral("pushButtonApply"))->click();
    // Has the service read the settings again, so the checks look at what was stored and not at
    // what the bean held before.
    ras()->processGetDataLimitInfo();
    EXPECT_EQ(OvFormBase::getConnectReadBean()->m_DataLimitControl.m_FirstWarnPercent, 0);
    EXPECT_EQ(OvFormBase::getConnectReadBean()->m_DataLimitControl.m_SecondWarnPercent, 65);

    // Cancel drops unsaved choices and goes to the traffic graph.
    data->slotToDataLimitSetting();
    // 55 is on offer because the second warning of 65 allows the first to go up to 60. It is never
    // applied, so Cancel must bring back index 0, the stored "No warning".
    first->setCurrentIndex(first->findText(QStringLiteral("55")));
    page->findChild<QPushButton *>(QStringLiteral("pushButtonCancel"))->click();
    EXPECT_EQ(first->currentIndex(), 0);
    EXPECT_EQ(second->currentText(), QStringLiteral("65"));
    EXPECT_EQ(shownPage(data), registry().GetOvForm(OvForms::ConnectDataGraph));
}

// Regression: the page hides the kind choice and shows only the allowance, yet a
// stored time limit (what a fresh configuration reads as) kept the allowance greyed.
TEST_F(R19KDataTest, TheAllowanceCanBeSetWhateverKindWasStored)
{
    // Starts from a limit that is off and of the time kind, the opposite of what storeWarnings
    // sets up.
    ConnectDataLimitControl c = OvFormBase::getConnectReadBean()->m_DataLimitControl;
    c.m_ChooseLimitControl = false;
    c.m_ChooseVolumeOrTimeControl = false;
    ASSERT_TRUE(ras()->processSetDataLimitInfo(c));
    ASSERT_NE(module(), nullptr);
    module()->slotToDataLimitSetting();
    auto *page = qobject_cast<OvFormDataLimitSetting_R19K *>(registry().GetOvForm(OvForms::DataLimitSetting));
    ASSERT_NE(page, nullptr);
    auto *allowance = page->findChild<QLineEdit *>(QStringLiteral("lineEditLimitData"));
    page->findChild<QCheckBox *>(QStringLiteral("checkBoxApplyVolumeLimit"))->setChecked(true);
    // This has to be checked before the text is set: setText also works on a disabled line edit,
    // so the steps after it would not notice a greyed field.
    ASSERT_TRUE(allowance->isEnabled());
    allowance->setText(QStringLiteral("750"));
    page->findChild<QPushButton *>(QStringLiteral("pushButtonApply"))->click();
    ras()->processGetDataLimitInfo();
    const ConnectDataLimitControl &stored = OvFormBase::getConnectReadBean()->m_DataLimitControl;
    EXPECT_TRUE(stored.m_ChooseLimitControl);
    // The page offers no choice of kind, so applying an allowance has to switch the stored kind to
    // volume by itself.
    EXPECT_TRUE(stored.m_ChooseVolumeOrTimeControl);
    EXPECT_EQ(stored.m_LimitVolume, 750u);
}

TEST_F(R19KDataTest, GraphGeometryButtonsAndTheLogsBackButton)
{
    OvFormDataModule *data = module();
    ASSERT_NE(data, nullptr);
    auto *graph = qobject_cast<OvFormConnectDataGraph_R19K *>(registry().GetOvForm(OvForms::ConnectDataGraph));
    auto *log = qobject_cast<OvFormConnectLog_R19K *>(registry().GetOvForm(OvForms::ConnectLog));
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(graph->backgroundColour().alpha(), 0);
    // The area is given by its bottom edge: 310 less the height of 152 puts the top at 158.
    EXPECT_EQ(graph->graphArea(), QRect(127, 310 - 152, 300, 152));
    EXPECT_EQ(graph->gaugeArea(), QRect(26, 32, 49, 273));
    // 31 lines enclose 30 gaps, and the last line lies on the right edge of the area, 127 + 300 =
    // 427.
    EXPECT_EQ(graph->gridXPositions().size(), 31);
    EXPECT_EQ(graph->gridXPositions().last(), 127 + 300);
    // Regression: "Current rate" stood alone, its figures hidden. The figures show and
    // follow each sample; the caption gives way to them in the narrow window, its wording
    // in their tool tips.
    for (const char *shown : {"labelUpLoad", "labelDownLoad"}) {
        auto *label = graph->findChild<QWidget *>(QString::fromLatin1(shown));
        // isHidden reads the label's own state, while isVisible would also need its parents to be
        // on screen.
        EXPECT_FALSE(label->isHidden()) << shown;
        EXPECT_FALSE(label->toolTip().isEmpty()) << shown;
    }
    EXPECT_TRUE(graph->findChild<QWidget *>(QStringLiteral("labelCurrentRate"))->isHidden());
    const auto rateText = [&](const char *name) { return graph->findChild<QLabel *>(QString::fromLatin1(name))->text(); };
    OvServiceConnectBeanForUiRead *connection = OvFormBase::getConnectReadBean();
    // The test plays the part of a live connection by writing to the shared bean. The fields must
    // be set before the signal, because the graph takes its figures from the bean when the signal
    // arrives.
    connection->m_ConnectState = CONNECT_STATE_CONNECTED;
    connection->m_ConnectionInfo.m_DialStarted = true;
    connection->m_ConnectionInfo.m_TxRate = 3 * 1024 * 1024;
    connection->m_ConnectionInfo.m_RxRate = 640 * 1024;
    connection->EmitConnectSignal(CONNECT_SIGNAL_STATISTICS_CHANGED);
    // The sent rate belongs to the upload label and the received rate to the download label. The
    // two samples differ, and the check that the texts differ too makes a mix-up of the labels
    // show.
    EXPECT_EQ(rateText("labelUpLoad"), OvDataTransformTool::getDataRateText(3 * 1024 * 1024, 2));
    EXPECT_EQ(rateText("labelDownLoad"), OvDataTransformTool::getDataRateText(640 * 1024, 2));
    EXPECT_NE(rateText("labelUpLoad"), rateText("labelDownLoad"));
    // The rates in the bean are left as they were, so the 0 on the label has to come from the
    // disconnected state.
    connection->m_ConnectState = CONNECT_STATE_DISCONNECTED;
    connection->EmitConnectSignal(CONNECT_SIGNAL_STATISTICS_CHANGED);
    EXPECT_EQ(rateText("labelUpLoad"), OvDataTransformTool::getDataRateText(0, 2));

    graph->findChild<QPushButton *>(QStringLiteral("pushButtonDataRecords"))->click();
    EXPECT_EQ(shownPage(data), log);
    EXPECT_EQ(log->findChild<QTableView *>(QStringLiteral("tableViewRecord"))->horizontalHeader()->defaultSectionSize(), 71);
    log->findChild<QPushButton *>(QStringLiteral("pushButtonReturn"))->click();
    EXPECT_EQ(shownPage(data), graph);
    // No record has been chosen in the log, so there is nothing to delete and the button is off.
    EXPECT_FALSE(log->findChild<QPushButton *>(QStringLiteral("pushButtonDelete"))->isEnabled());
    graph->findChild<QPushButton *>(QStringLiteral("pushButtonLimitSetting"))->click();
    // The limit page is looked up after the click, as the click is what first opens it in this
    // test.
    EXPECT_EQ(shownPage(data), registry().GetOvForm(OvForms::DataLimitSetting));
}

} // namespace

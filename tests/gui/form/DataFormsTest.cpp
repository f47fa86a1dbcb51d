// The traffic page: the rate scale, the curves fed through the connection read-bean,
// the gauge and the once-only data-limit warnings; offscreen against the staged
// program folder and the real connection service.
#include "FormTestFixture.h"
#include "FormLookups.h"

#include "FormData/OvDataGraphRules.h"
#include "FormData/OvFormConnectDataGraph.h"
#include "FormData/OvFormDataLimitSetting.h"
#include "FormData/OvFormDataModule.h"
#include "OvDataTransformTool.h"
#include "OvFunctionConfig.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceRasInterface.h"

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

using namespace ovtest;
using namespace OvDataGraphRules;

namespace {

// The page with its user side recorded: notices collected, questions answered.
class RecordingGraph : public OvFormConnectDataGraph {
public:
    // The texts stay in the order they came, so a test can check the count and the wording of each
    // one.
    QStringList notices;
    QStringList questions;
    // What each question is answered with. The tests here leave it at 0.
    int answer = 0;

protected:
    void notifyUser(const QString &text) override { notices << text; }
    // Stands in for a message box that would wait for a user; the test goes on at once with the
    // answer set beforehand.
    int askUser(const QString &text) override
    {
        questions << text;
        return answer;
    }
};

void writeLimit(const QString &key, const QString &value)
{
    // The settings go into the same config file that the page and the service read, so they must
    // be written before initFormUi() or a recalculation in the service.
    OvFunctionConfig(kOvConfigFileName).WriteConfigItem(QStringLiteral("DataLimitConfig"), key, value);
}

QString limitItem(const QString &key)
{
    // An item that was never written comes back as an empty string. A test uses this to show that
    // nothing was saved.
    return OvFunctionConfig(kOvConfigFileName).ReadConfigItem(QStringLiteral("DataLimitConfig"), key, QString());
}

OvServiceConnectBeanForUiRead *connectReadBean()
{
    // The cast is not checked at run time; it relies on ServiceConnect being registered with this
    // kind of bean.
    return static_cast<OvServiceConnectBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceConnect));
}

OvServiceRasInterface *getService()
{
    return qobject_cast<OvServiceRasInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceConnect));
}

// The page as painted, kept in <build>/test-artifacts/.
void saveArtifact(QWidget &form, const char *name)
{
    QDir().mkpath(QStringLiteral(PEM_ARTIFACT_DIR));
    // At least 640 by 440, and larger where the layout asks for more.
    form.resize(form.sizeHint().expandedTo(QSize(640, 440)));
    EXPECT_TRUE(form.grab().save(QStringLiteral(PEM_ARTIFACT_DIR "/") + QLatin1String(name)));
}

// One statistics report of a connected session.
void sample(quint64 upBits, quint64 downBits, quint64 sessionAmount = 0)
{
    // The fields are filled first and the signal is sent last, because the page reads the bean
    // when the signal arrives. Rates are given in bit/s and shown divided by 1024, so 4 * 1024
    // appears as 4 Kbit/s.
    OvServiceConnectBeanForUiRead *b = connectReadBean();
    // Set on every call, because a report in any other state counts as off-line and clears the
    // curves. A test that needs the off-line state sets it after its last sample.
    b->m_ConnectState = CONNECT_STATE_CONNECTED;
    b->m_ConnectionInfo.m_DialStarted = true;
    b->m_ConnectionInfo.m_TxRate = upBits;
    b->m_ConnectionInfo.m_RxRate = downBits;
    b->m_SessionAmount = sessionAmount;
    b->EmitConnectSignal(CONNECT_SIGNAL_STATISTICS_CHANGED);
}

} // namespace

// The axis has five steps, so the top is five times the step. 1023.9 Kbit/s needs more than 204
// per step, which gives 205 and a top of 1025. From 1024 on the next unit is used, and 50 Mbit/s
// gets 11 and 55.
TEST(DataGraphRules, ScaleFollowsTheLargestRate)
{
    struct Case {
        double kbps;
        const char *unit;
        int step;
        int top;
    };
    for (const Case &c : {Case{0, "Internet_UnitKbps_Str", 1, 5}, Case{1023.9, "Internet_UnitKbps_Str", 205, 1025},
                          Case{1024, "Internet_UnitMbps_Str", 1, 5}, Case{50 * 1024, "Internet_UnitMbps_Str", 11, 55},
                          Case{1048576, "Internet_UnitGbps_Str", 1, 5}}) {
        const Scale scale = ChooseScale(c.kbps);
        EXPECT_EQ(scale.unitWordingId, QLatin1String(c.unit)) << c.kbps;
        EXPECT_EQ(scale.step, c.step) << c.kbps;
        EXPECT_EQ(scale.top, c.top) << c.kbps;
        // The top lies strictly above the rate, even at a round value: 50 Mbit/s does not get a
        // step of 10, which would put the curve on the upper edge. The factor turns Kbit/s into
        // the chosen unit.
        EXPECT_GT(scale.top, c.kbps * scale.factor);
    }
}

// The helpers are tested without a form: the list of samples with its upper bound, the height and
// text of the gauge, and the decision about warnings.
TEST(DataGraphRules, SamplesKeepTheGridAndTheGaugeSurvivesAZeroLimit)
{
    QList<double> list;
    for (int i = 0; i < 40; ++i)
        PushSample(list, i, i + 1, 26);
    EXPECT_EQ(list.size(), 26);
    // The newest sample stands at the front, so the last push, with i = 39, leaves 40 there. The
    // 14 oldest of the 40 have been dropped.
    EXPECT_EQ(list.front(), 40.0);

    // The arguments are the amount used, the limit and the full height of the gauge. A limit of 0
    // gives level 0 and not a division by zero.
    EXPECT_EQ(RemainingLevel(0, 0, 182), 0);
    EXPECT_EQ(RemainingPercentText(0, 0), QStringLiteral("0%"));
    EXPECT_EQ(RemainingLevel(0, 1000, 182), 182);
    EXPECT_EQ(RemainingLevel(500, 1000, 182), 91);
    // Use beyond the limit stops at an empty gauge and does not go negative.
    EXPECT_EQ(RemainingLevel(1200, 1000, 182), 0);
    EXPECT_EQ(RemainingPercentText(0, 1000), QStringLiteral("100%"));
    // 667 of 1000 are left, which is 66.7 %; the text cuts this to 66 and does not round it up.
    EXPECT_EQ(RemainingPercentText(333, 1000), QStringLiteral("66%"));
    EXPECT_EQ(RemainingPercentText(1000, 1000), QStringLiteral("0%"));
    const WarnSettings all{true, true, 50, 80};
    // With a limit of 0 a use of 0 would already equal any percentage of it, so this case must be
    // ruled out before the comparison.
    EXPECT_EQ(DueLimitWarning(0, 0, all, {}), LimitWarning::None);
    EXPECT_FALSE(PercentWarningDue(0, 0, 50, false));
}

// The test goes through four states in order: no data, a first report, a rate that needs a larger
// unit, and small rates that push the large one out again. It ends with a report in the
// disconnected state.
TEST_F(FormTest, TheCurvesFollowTheRatesOfTheReadBeanAndAReportOffLineClearsThem)
{
    auto *graph = built<OvFormConnectDataGraph>(OvForms::ConnectDataGraph);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(formLogWith(QStringLiteral("OvFormConnectDataGraph::GenerateFormCtrl  uiFile=")).size(), 1);
    // Without samples the axis has the smallest scale, step 1 and top 5.
    EXPECT_EQ(labelText(graph, "labelOrdinate1"), QStringLiteral("1.0"));
    EXPECT_EQ(labelText(graph, "labelOrdinate5"), QStringLiteral("5.0"));
    EXPECT_EQ(labelText(graph, "labelRateUnit"), QStringLiteral("(Kbps)"));
    EXPECT_TRUE(graph->upYPositions().isEmpty());
    ASSERT_EQ(graph->gridXPositions().size(), 26);
    // Position of the first grid line in pixels.
    EXPECT_EQ(graph->gridXPositions().front(), 122);

    // 4 Kbit/s up, 2 Kbit/s down: one segment from the new rate down to 0.
    sample(4 * 1024, 2 * 1024);
    // Stops here on a wrong count, since the positions are read by index below.
    ASSERT_EQ(graph->upYPositions().size(), 2);
    EXPECT_EQ(labelText(graph, "labelOrdinate5"), QStringLiteral("5.0"));
    // Row 209 is the zero line and the axis is 105 pixels high. 4 of 5 Kbit/s is 84 pixels, so the
    // point lies at 125; the 2 Kbit/s of the other curve lie at 167.
    EXPECT_EQ(graph->upYPositions()[0], 209 - 105 * 4 / 5);
    EXPECT_EQ(graph->upYPositions()[1], 209);
    EXPECT_EQ(graph->downYPositions()[0], 209 - 105 * 2 / 5);

    // 8 Mbit/s down moves the scale to Mbit/s.
    sample(0, 8 * 1024 * 1024);
    EXPECT_EQ(labelText(graph, "labelRateUnit"), QStringLiteral("(Mbps)"));
    EXPECT_EQ(labelText(graph, "labelOrdinate1"), QStringLiteral("2.0"));
    // 8 Mbit/s takes a step of 2 and a top of 10. The point is at 0.8 of the height, again 84
    // pixels above the zero line.
    EXPECT_EQ(graph->downYPositions()[0], 209 - static_cast<int>(105 * (8.0 / 10)));

    // 40 reports are more than the 26 points kept, so the 8 Mbit/s sample leaves the list. The
    // scale follows the samples still held and goes back to Kbit/s.
    for (int i = 0; i < 40; ++i)
        sample(1024, 1024);
    EXPECT_EQ(graph->upYPositions().size(), 26);
    EXPECT_EQ(labelText(graph, "labelRateUnit"), QStringLiteral("(Kbps)"));

    // The same signal as before, now with a disconnected state: it empties the curves and brings
    // back the axis of an empty page.
    connectReadBean()->m_ConnectState = CONNECT_STATE_DISCONNECTED;
    connectReadBean()->EmitConnectSignal(CONNECT_SIGNAL_STATISTICS_CHANGED);
    EXPECT_TRUE(graph->upYPositions().isEmpty());
    EXPECT_EQ(labelText(graph, "labelOrdinate5"), QStringLiteral("5.0"));
}

// The use climbs past one threshold after another. Each step states the totals expected so far and
// not the increase, so a warning that came twice would show at once. Afterwards the test checks
// what a disconnection and a reload arm again.
TEST_F(FormTest, EachLimitWarningComesOnceAtItsThreshold)
{
    // Turns on a limit of 100 MB by volume, with notices at 50 and 80 percent, the further notice
    // before the limit and the question on reaching it.
    writeLimit(QStringLiteral("chooseLimitControl"), QStringLiteral("1"));
    writeLimit(QStringLiteral("chooseVolumeOrTimeControl"), QStringLiteral("1"));
    writeLimit(QStringLiteral("limitVolume"), QStringLiteral("100"));
    writeLimit(QStringLiteral("limitVolUnit"), QStringLiteral("MB"));
    writeLimit(QStringLiteral("warnBeforeLimit"), QStringLiteral("1"));
    writeLimit(QStringLiteral("warnReachOrExceedLimit"), QStringLiteral("1"));
    writeLimit(QStringLiteral("firstWarnPercent"), QStringLiteral("50"));
    writeLimit(QStringLiteral("secondWarnPercent"), QStringLiteral("80"));
    // Built directly and not taken from the form registry, because the notices and questions have
    // to reach the overrides.
    RecordingGraph graph;
    graph.initFormUi();
    const quint64 limit = 100ull * 1048576;
    // The service has worked out the limit in bytes, 104857600, from the number and its unit.
    ASSERT_EQ(connectReadBean()->m_LimitAmount, limit);
    EXPECT_EQ(graph.remainingLevel(), 182);
    EXPECT_EQ(labelText(&graph, "labelRemind"), QStringLiteral("100% left"));

    struct Step {
        int percentUsed;
        int notices;
        int questions;
    };
    // 50, 85 and 90 percent each add a notice and 100 adds the question. The steps at 60, 95 and
    // 120 lie past a threshold already reported and must add nothing.
    for (const Step &s : {Step{40, 0, 0}, Step{50, 1, 0}, Step{60, 1, 0}, Step{85, 2, 0}, Step{90, 3, 0},
                          Step{95, 3, 0}, Step{100, 3, 1}, Step{120, 3, 1}}) {
        // Dividing first loses nothing here, since a hundredth of 100 MB is exactly 1048576 bytes.
        sample(1024, 1024, limit / 100 * s.percentUsed);
        EXPECT_EQ(graph.notices.size(), s.notices) << s.percentUsed;
        EXPECT_EQ(graph.questions.size(), s.questions) << s.percentUsed;
    }
    EXPECT_TRUE(graph.notices[0].contains(QStringLiteral("50%")));
    saveArtifact(graph, "ConnectDataGraphForm-limit-reached.png");
    EXPECT_TRUE(graph.notices[1].contains(QStringLiteral("80%")));
    // The third notice, at 90 percent, uses a fixed wording without the configured percentage.
    EXPECT_EQ(graph.notices[2], graph.GetWording(QStringLiteral("SettingConnectDataGrap_WarnBeforeLimit_Str")));
    EXPECT_EQ(labelText(&graph, "labelRemind"), QStringLiteral("0% left"));
    EXPECT_EQ(graph.remainingLevel(), 0);
    // The percent notices are remembered across runs.
    EXPECT_EQ(limitItem(QStringLiteral("hasFirstWarned")), QStringLiteral("1"));
    EXPECT_EQ(limitItem(QStringLiteral("hasSecondWarned")), QStringLiteral("1"));

    // A disconnection allows the question again; a reload re-arms the 90 % notice but
    // keeps the stored percent flags while the period's use stays above them.
    graph.slotBreakOffConnecting();
    sample(1024, 1024, limit);
    EXPECT_EQ(graph.questions.size(), 2);
    // No use is left from earlier sessions, so the 60 percent below comes from the session amount
    // alone.
    connectReadBean()->m_UsedAmount = 0;
    graph.slotBreakOffConnecting();
    // Uneven rates, 300 to 1100 Kbit/s up and 1500 to 4200 down, give the picture curves worth
    // looking at. 30 reports fill all 26 points.
    for (int i = 0; i < 30; ++i)
        sample(quint64(300 + 200 * (i % 5)) * 1024, quint64(1500 + 900 * ((i * 7) % 4)) * 1024, limit / 100 * 60);
    saveArtifact(graph, "ConnectDataGraphForm-traffic.png");
    graph.setPercentWarnData(0.95);
    sample(1024, 1024, limit / 100 * 95);
    // One more than the three before: the notice at 90 percent came again, while those for 50 and
    // 80 stayed silent because of their stored flags.
    EXPECT_EQ(graph.notices.size(), 4);
}

// Regression: the gauge read a bare "0%" while the tooltip spoke of today's use, a
// monthly count said "Used today", and without the disconnect question nothing was
// told at 100 %.
TEST_F(FormTest, LimitFiguresAndWarningsForEveryPeriod)
{
    const struct {
        const char *name;
        bool fromDate;
        // The stored cycle number: 0 for a day, 1 for a week and 2 for a month. It has no effect
        // on the caption when the count runs from a date.
        int cycle;
        const char *caption;
    } periods[] = {
        {"daily", false, 0, "Used today: "},
        {"weekly", false, 1, "Used this week: "},
        {"monthly", false, 2, "Used this month: "},
        {"from a date", true, 0, "Used since "},
    };
    // Every period goes through the same climb, so only the caption of the tooltip may differ
    // between them. Notices are totals, and an empty last text means the step brings no new one.
    const struct {
        int percent;
        const char *left;
        int notices;
        const char *last;
    } steps[] = {
        {0, "100% left", 0, ""},
        {40, "60% left", 0, ""},
        {50, "50% left", 1, "You have used 50% of your data limit."},
        {80, "20% left", 2, "You have used 80% of your data limit."},
        {90, "10% left", 3, "You have used 90% of your data limit."},
        {99, "1% left", 3, ""},
        {100, "0% left", 4, "You have used all of your data limit."},
        {228, "0% left", 4, ""},
    };
    const quint64 limit = 5ull * 1048576;
    for (const auto &period : periods) {
        writeLimit(QStringLiteral("chooseLimitControl"), QStringLiteral("1"));
        writeLimit(QStringLiteral("chooseVolumeOrTimeControl"), QStringLiteral("1"));
        writeLimit(QStringLiteral("limitVolume"), QStringLiteral("5"));
        writeLimit(QStringLiteral("limitVolUnit"), QStringLiteral("MB"));
        writeLimit(QStringLiteral("warnBeforeLimit"), QStringLiteral("1"));
        // The question is switched off, so reaching the limit must be told by a notice. That makes
        // the fourth one at 100 percent.
        writeLimit(QStringLiteral("warnReachOrExceedLimit"), QStringLiteral("0"));
        writeLimit(QStringLiteral("firstWarnPercent"), QStringLiteral("50"));
        writeLimit(QStringLiteral("secondWarnPercent"), QStringLiteral("80"));
        // The period before this one left both flags at 1 in the config file. Without the reset
        // its successor would get no notice at 50 or 80 percent.
        writeLimit(QStringLiteral("hasFirstWarned"), QStringLiteral("0"));
        writeLimit(QStringLiteral("hasSecondWarned"), QStringLiteral("0"));
        writeLimit(QStringLiteral("chooseComOrCycControl"), period.fromDate ? QStringLiteral("1") : QStringLiteral("0"));
        writeLimit(QStringLiteral("cycleControl"), QString::number(period.cycle));
        writeLimit(QStringLiteral("markWeekDay"), QStringLiteral("1"));
        writeLimit(QStringLiteral("markMonthDay"), QStringLiteral("1"));
        // A day in the past, so that the period counted from this date has already begun.
        const QDate mark = QDate::currentDate().addDays(-3);
        writeLimit(QStringLiteral("currentMarkDayDate"), QString::number(mark.day()));
        writeLimit(QStringLiteral("currentMarkDayMonth"), QString::number(mark.month()));
        writeLimit(QStringLiteral("currentMarkDayYear"), QString::number(mark.year()));
        // The samples of the previous period left the bean connected; each page starts from a
        // disconnected state.
        connectReadBean()->m_ConnectState = CONNECT_STATE_DISCONNECTED;
        RecordingGraph graph;
        graph.initFormUi();
        ASSERT_EQ(connectReadBean()->m_LimitAmount, limit) << period.name;
        auto *tip = graph.findChild<QLabel *>(QStringLiteral("labelDataTip"));
        ASSERT_NE(tip, nullptr);
        for (const auto &step : steps) {
            // Multiplied before dividing, since 5 MB is no multiple of 100. Half of 5242880 is
            // 2621440, but limit / 100 * 50 gives 2621400, just under the threshold, and the
            // notice would not come.
            const quint64 used = limit * quint64(step.percent) / 100;
            sample(1024, 1024, used);
            const std::string at = std::string(period.name) + " at " + std::to_string(step.percent) + " %";
            EXPECT_EQ(labelText(&graph, "labelRemind"), QLatin1String(step.left)) << at;
            const QStringList lines = tip->toolTip().split(QLatin1Char('\n'));
            // The tooltip has three lines: the use with the caption of its period, what is left,
            // and the limit.
            ASSERT_EQ(lines.size(), 3) << at;
            EXPECT_TRUE(lines[0].startsWith(QLatin1String(period.caption))) << at << ": " << lines[0].toStdString();
            EXPECT_TRUE(lines[0].endsWith(OvDataTransformTool::getTotalDataText(used, 2))) << at << ": " << lines[0].toStdString();
            EXPECT_EQ(lines[2], QStringLiteral("Limit: 5 MB")) << at;
            // Fatal on a wrong count, because the text of the last notice is read next.
            ASSERT_EQ(graph.notices.size(), step.notices) << at;
            if (*step.last) {
                EXPECT_EQ(graph.notices.last(), QLatin1String(step.last)) << at;
            }
            EXPECT_TRUE(graph.questions.isEmpty()) << at;
        }
        if (period.fromDate) {
            // The starting day appears in the short format of the system's locale, so the expected
            // text is built in the same way.
            EXPECT_TRUE(tip->toolTip().contains(QLocale().toString(mark, QLocale::ShortFormat)));
        }
        // The last step used 228 percent. What is left stays at 0 and does not wrap around as an
        // unsigned difference would.
        EXPECT_TRUE(tip->toolTip().contains(QStringLiteral("Left: 0 KB")));
    }
}

// Both kinds of warning are turned on and 5000 bytes are used, so the silence can come only from
// the limit of 0.
TEST_F(FormTest, AZeroLimitShowsNoColumnAndNoWarning)
{
    writeLimit(QStringLiteral("chooseLimitControl"), QStringLiteral("1"));
    writeLimit(QStringLiteral("chooseVolumeOrTimeControl"), QStringLiteral("1"));
    writeLimit(QStringLiteral("limitVolume"), QStringLiteral("0"));
    writeLimit(QStringLiteral("warnBeforeLimit"), QStringLiteral("1"));
    writeLimit(QStringLiteral("warnReachOrExceedLimit"), QStringLiteral("1"));
    writeLimit(QStringLiteral("firstWarnPercent"), QStringLiteral("50"));
    RecordingGraph graph;
    graph.initFormUi();
    sample(1024, 1024, 5000);
    EXPECT_EQ(graph.remainingLevel(), 0);
    EXPECT_EQ(labelText(&graph, "labelRemind"), QStringLiteral("0% left"));
    EXPECT_TRUE(graph.notices.isEmpty());
    EXPECT_TRUE(graph.questions.isEmpty());
    EXPECT_FALSE(graph.grab().isNull());  // paints without dividing by zero
}

namespace {

// The settings page with its notices recorded.
class RecordingLimitPage : public OvFormDataLimitSetting {
public:
    QStringList notices;

protected:
    // Collects the text and returns at once, where a message box would hold the test.
    void notifyUser(const QString &text) override { notices << text; }
};

using ovtest::find;

} // namespace

// The helpers work the page through its widgets, as a user would, so the page's own handlers
// decide which fields open and when Apply is enabled. Both tests of saving start from the same
// weekly limit.
class LimitPageTest : public FormTest {
protected:
    // On a page of its own: a volume limit counted by week from Wednesday.
    static void chooseWeeklyVolume(RecordingLimitPage &page)
    {
        find<QCheckBox>(&page, "checkBoxApplyVolumeLimit")->setChecked(true);
        find<QRadioButton>(&page, "radioButtonCycleStatistics")->click();
        find<QRadioButton>(&page, "radioButtonCycleWeek")->click();
        // The list starts with Monday, so index 2 is Wednesday. It is stored counted from 1, as 3.
        find<QComboBox>(&page, "comboBoxWeekDay")->setCurrentIndex(2);
        // Choosing the kind opens the field for the volume, which is disabled on a new page.
        find<QRadioButton>(&page, "radioButtonTypeData")->click();
    }
    // ... of 3 GB with a warning before it, applied.
    static void applyWeeklyVolume(RecordingLimitPage &page)
    {
        chooseWeeklyVolume(page);
        find<QLineEdit>(&page, "lineEditLimitData")->setText(QStringLiteral("3"));
        find<QComboBox>(&page, "comboBoxLimitVolUnit")->setCurrentText(QStringLiteral("GB"));
        find<QCheckBox>(&page, "checkBoxWarnBeforeLimit")->setChecked(true);
        // Only Apply writes to the config file; the steps before it change nothing but the page.
        find<QPushButton>(&page, "pushButtonApply")->click();
    }
};

// A zero amount for the chosen kind is refused.
TEST_F(LimitPageTest, OnlyTheChosenKindsAmountIsOpenAndAZeroAmountIsRefused)
{
    RecordingLimitPage page;
    page.initFormUi();
    // On a new page there is nothing to save and no kind is chosen, so Apply and the amount field
    // are closed.
    EXPECT_FALSE(find<QPushButton>(&page, "pushButtonApply")->isEnabled());
    EXPECT_FALSE(find<QLineEdit>(&page, "lineEditLimitData")->isEnabled());
    chooseWeeklyVolume(page);
    EXPECT_TRUE(find<QLineEdit>(&page, "lineEditLimitData")->isEnabled());
    EXPECT_FALSE(find<QLineEdit>(&page, "lineEditLimitTime")->isEnabled());
    // An empty field counts as an amount of zero.
    find<QLineEdit>(&page, "lineEditLimitData")->setText(QString());
    find<QPushButton>(&page, "pushButtonApply")->click();
    ASSERT_EQ(page.notices.size(), 1);
    EXPECT_EQ(page.notices[0], page.GetWording(QStringLiteral("SettingDataLimit_InvalidData_Str")));
    // Apply stays enabled after the refusal, since the changes on the page are still unsaved.
    EXPECT_TRUE(find<QPushButton>(&page, "pushButtonApply")->isEnabled());
    // The refusal comes before anything is written, so the item does not exist yet.
    EXPECT_EQ(limitItem(QStringLiteral("limitVolume")), QString());

    // The page stays usable: an amount typed then is saved.
    find<QLineEdit>(&page, "lineEditLimitData")->setText(QStringLiteral("3"));
    find<QPushButton>(&page, "pushButtonApply")->click();
    ASSERT_EQ(page.notices.size(), 2);
    EXPECT_EQ(page.notices[1], page.GetWording(QStringLiteral("Warning_Settings_Success_Str")));
    EXPECT_EQ(limitItem(QStringLiteral("limitVolume")), QStringLiteral("3"));
}

// The values are checked on both ways: first in the config file after saving, then on a second
// page that knows them only from that file.
TEST_F(LimitPageTest, ALimitByCycleAndVolumeIsSavedAndReadBack)
{
    {
        // The block ends the first page's life before the file is read, so nothing it still holds
        // can help the second page.
        RecordingLimitPage page;
        page.initFormUi();
        applyWeeklyVolume(page);
        ASSERT_EQ(page.notices.size(), 1);
        EXPECT_EQ(page.notices[0], page.GetWording(QStringLiteral("Warning_Settings_Success_Str")));
        // Everything is saved, so Apply is closed again until the next change.
        EXPECT_FALSE(find<QPushButton>(&page, "pushButtonApply")->isEnabled());
    }
    EXPECT_EQ(limitItem(QStringLiteral("chooseLimitControl")), QStringLiteral("1"));
    EXPECT_EQ(limitItem(QStringLiteral("chooseComOrCycControl")), QStringLiteral("0"));
    EXPECT_EQ(limitItem(QStringLiteral("cycleControl")), QStringLiteral("1"));
    EXPECT_EQ(limitItem(QStringLiteral("markWeekDay")), QStringLiteral("3"));
    // The day of the month belongs to the cycle that was not chosen and is stored as 0.
    EXPECT_EQ(limitItem(QStringLiteral("markMonthDay")), QStringLiteral("0"));
    EXPECT_EQ(limitItem(QStringLiteral("chooseVolumeOrTimeControl")), QStringLiteral("1"));
    EXPECT_EQ(limitItem(QStringLiteral("limitVolume")), QStringLiteral("3"));
    EXPECT_EQ(limitItem(QStringLiteral("limitVolUnit")), QStringLiteral("GB"));
    EXPECT_EQ(limitItem(QStringLiteral("warnBeforeLimit")), QStringLiteral("1"));
    EXPECT_EQ(limitItem(QStringLiteral("warnReachOrExceedLimit")), QStringLiteral("0"));

    RecordingLimitPage page;
    page.initFormUi();
    EXPECT_TRUE(find<QCheckBox>(&page, "checkBoxApplyVolumeLimit")->isChecked());
    EXPECT_TRUE(find<QRadioButton>(&page, "radioButtonCycleWeek")->isChecked());
    EXPECT_EQ(find<QComboBox>(&page, "comboBoxWeekDay")->currentIndex(), 2);
    EXPECT_EQ(find<QComboBox>(&page, "comboBoxWeekDay")->currentText(), QStringLiteral("Wednesday"));
    EXPECT_EQ(find<QLineEdit>(&page, "lineEditLimitData")->text(), QStringLiteral("3"));
    EXPECT_EQ(find<QComboBox>(&page, "comboBoxLimitVolUnit")->currentText(), QStringLiteral("GB"));
    // Filling in the stored values must not count as a change by the user.
    EXPECT_FALSE(find<QPushButton>(&page, "pushButtonApply")->isEnabled());
}

// A saved cycle limit turned into one by a date and by connected time.
TEST_F(LimitPageTest, ALimitByDateAndTimeIsSavedAndReadBack)
{
    {
        // Saves a weekly limit first, so that the second page has a stored choice of the other
        // kind to replace.
        RecordingLimitPage page;
        page.initFormUi();
        applyWeeklyVolume(page);
        ASSERT_EQ(limitItem(QStringLiteral("limitVolume")), QStringLiteral("3"));
    }
    {
        RecordingLimitPage page;
        page.initFormUi();
        find<QRadioButton>(&page, "radioButtonCommonAccumulation")->click();
        EXPECT_TRUE(find<QDateEdit>(&page, "dateEditComAccum")->isEnabled());
        // The choice of a cycle has no meaning with a starting date, so its buttons are closed
        // while the date field opens.
        EXPECT_FALSE(find<QRadioButton>(&page, "radioButtonCycleWeek")->isEnabled());
        find<QDateEdit>(&page, "dateEditComAccum")->setDate(QDate(2026, 11, 5));
        find<QRadioButton>(&page, "radioButtonTypeTime")->click();
        find<QLineEdit>(&page, "lineEditLimitTime")->setText(QStringLiteral("12"));
        find<QPushButton>(&page, "pushButtonApply")->click();
        EXPECT_EQ(page.notices.size(), 1);
    }
    EXPECT_EQ(limitItem(QStringLiteral("chooseComOrCycControl")), QStringLiteral("1"));
    // The date is stored in three items, as plain numbers without leading zeros: the 5th is "5".
    EXPECT_EQ(limitItem(QStringLiteral("currentMarkDayYear")), QStringLiteral("2026"));
    EXPECT_EQ(limitItem(QStringLiteral("currentMarkDayMonth")), QStringLiteral("11"));
    EXPECT_EQ(limitItem(QStringLiteral("currentMarkDayDate")), QStringLiteral("5"));
    // The same item that is 1 for a limit by volume is 0 for one by time.
    EXPECT_EQ(limitItem(QStringLiteral("chooseVolumeOrTimeControl")), QStringLiteral("0"));
    EXPECT_EQ(limitItem(QStringLiteral("limitTime")), QStringLiteral("12"));
    // The time limit in milliseconds for the gauge.
    getService()->processGetLimitDataByLimitInfo();
    EXPECT_EQ(connectReadBean()->m_LimitAmount, 12ull * 3600000);

    RecordingLimitPage page;
    page.initFormUi();
    EXPECT_TRUE(find<QRadioButton>(&page, "radioButtonCommonAccumulation")->isChecked());
    EXPECT_EQ(find<QDateEdit>(&page, "dateEditComAccum")->date(), QDate(2026, 11, 5));
    EXPECT_TRUE(find<QRadioButton>(&page, "radioButtonTypeTime")->isChecked());
    EXPECT_EQ(find<QLineEdit>(&page, "lineEditLimitTime")->text(), QStringLiteral("12"));
}

// The pages are selected in turn, and each is looked up in the registry to see that it was built
// at that moment and that the container shows that very object.
TEST_F(FormTest, TheDataContainerBuildsEachDataPageWhenFirstSelected)
{
    auto *module = built<OvFormDataModule>(OvForms::DataModule);
    ASSERT_NE(module, nullptr);
    auto *stack = find<QStackedWidget>(module, "stackedWidgetData");
    ASSERT_NE(stack, nullptr);
    // Only the traffic page, the one shown, is built with the container.
    ASSERT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->widget(0), registry().GetOvForm(OvForms::ConnectDataGraph));
    // GetCachedForm() returns null for a page not built yet, so asking does not build it.
    EXPECT_EQ(registry().GetCachedForm(OvForms::DataLimitSetting), nullptr);
    EXPECT_EQ(registry().GetCachedForm(OvForms::ConnectLog), nullptr);
    EXPECT_EQ(module->currentPage(), OvForms::ConnectDataGraph);
    module->slotToDataLimitSetting();
    EXPECT_EQ(stack->currentWidget(), registry().GetCachedForm(OvForms::DataLimitSetting));
    EXPECT_NE(find<QPushButton>(stack->currentWidget(), "pushButtonApply"), nullptr);
    EXPECT_EQ(module->currentPage(), OvForms::DataLimitSetting);
    module->slotToConnectRecords();
    EXPECT_EQ(stack->currentWidget(), registry().GetCachedForm(OvForms::ConnectLog));
    module->slotToDataGraph();
    // The traffic page keeps index 0, since pages built later are added behind it.
    EXPECT_EQ(stack->currentIndex(), 0);
    // Selected again, a page is not stacked twice.
    module->slotToDataLimitSetting();
    // The traffic page, the limit settings and the connection records; selecting the settings
    // again only brings the existing page to the front.
    EXPECT_EQ(stack->count(), 3);
}

/*
 * Feeds the traffic page from the connection service and paints it. Each statistics signal
 * refreshes the labels and the gauge, pushes the two rates into newest-first lists, picks a scale
 * from them, turns them into y positions and asks for a repaint; the warnings follow last.
 * Painting happens in the canvas's event filter and works from the stored positions and gauge
 * level. A break in the connection empties the curves, while a refresh event reads totals, limit
 * and warning flags again. The scale has to be chosen before the positions, and the grid positions
 * also set how many samples are kept.
 */
#include "OvFormConnectDataGraph.h"

#include "OvDataTransformTool.h"
#include "OvEvent.h"
#include "OvFormMessageBox.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceRasInterface.h"
#include "OvTopFormManager.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// Object-name id of "ConnectDataGraphForm".
constexpr FormNameId kConnectDataGraphNameId = 58;
constexpr int kMessageBoxForm = 56;
constexpr int kQuestionButtons = 8;

// The look's palette: hairlines, accent and the warning and error states.
const QColor kHairline(0xdd, 0xe2, 0xe8);
const QColor kGrid(0xec, 0xef, 0xf3);
const QColor kAccent(0x0b, 0x6b, 0xcb);
const QColor kWarning(0xc7, 0x77, 0x00);
// Also the colour of the upload curve and its legend mark, besides the gauge past the second
// percentage.
const QColor kError(0xc6, 0x28, 0x28);
const QColor kSuccess(0x1e, 0x8e, 0x3e);
} // namespace

using namespace OvDataGraphRules;

OvFormConnectDataGraph::OvFormConnectDataGraph(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kConnectDataGraphNameId));
}

void OvFormConnectDataGraph::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormConnectDataGraph"),
                       QStringLiteral("OvFormConnectDataGraph::GenerateFormCtrl load ui file failed"));
}

void OvFormConnectDataGraph::bindFormCtrlToWidget()
{
    m_Canvas = child<QWidget>("widgetGraph");
    // The canvas is a plain widget that this page paints from eventFilter; without the filter no
    // curve or gauge would appear.
    if (m_Canvas)
        m_Canvas->installEventFilter(this);
    m_LabelRateUnit = child<QLabel>("labelRateUnit");
    m_Ordinates.clear();
    // Label 1 gets the lowest value. A label that is not found is kept as null, so that index i
    // still belongs to the value (i + 1) * step.
    for (int i = 1; i <= 5; ++i)
        m_Ordinates.append(findChild<QLabel *>(QStringLiteral("labelOrdinate%1").arg(i)));
    m_LabelDayUp = child<QLabel>("labelDayUp");
    m_LabelDayDown = child<QLabel>("labelDayDown");
    m_LabelDayTime = child<QLabel>("labelDayTime");
    m_LabelMonthUp = child<QLabel>("labelMonthUp");
    m_LabelMonthDown = child<QLabel>("labelMonthDown");
    m_LabelMonthTime = child<QLabel>("labelMonthTime");
    m_LabelRemind = child<QLabel>("labelRemind");
    m_LabelDataTip = child<QLabel>("labelDataTip");
}

void OvFormConnectDataGraph::bindServiceSignal()
{
    OvServiceConnectBeanForUiRead *bean = getConnectReadBean();
    if (!bean)
        return;
    connect(bean, &OvServiceConnectBeanForUiRead::signalConnectStatisticsChanged, this,
            &OvFormConnectDataGraph::slotDrawGraphOfConnectStatistics);
    connect(bean, &OvServiceConnectBeanForUiRead::signalConnectToDisconnect, this,
            &OvFormConnectDataGraph::slotBreakOffConnecting);
    // The slot does not look at the new state, so every status change signal empties the curves;
    // the next statistics signal of a running session starts them again from zero.
    connect(bean, &OvServiceConnectBeanForUiRead::signalConnectStatusChanged, this,
            &OvFormConnectDataGraph::slotBreakOffConnecting);
}

// The ordinate is set with m_MaxRate still 0, which gives labels 1.0 to 5.0 in Kbit/s. The grid
// must be filled before curves can show: its size is the capacity of the sample lists and limits
// the points that are drawn.
void OvFormConnectDataGraph::initFormCtrl()
{
    loadDataFromDBAndConfig();
    setMaxFluxOrdinate();
    initFluxGrid();
}

void OvFormConnectDataGraph::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    // The unit is a wording put inside brackets, so it has to be composed again when the language
    // changes.
    SetLabelText(m_LabelRateUnit, QStringLiteral("(%1)").arg(GetWording(m_Scale.unitWordingId)));
    // The tooltip needs all three wordings. If the language lacks one, its label stays hidden, the
    // same rule getRemindDataTipText follows.
    const bool tipTexts = !GetWording(QStringLiteral("ConnectDataGraphForm_TipCurDay_Str")).isEmpty()
        && !GetWording(QStringLiteral("ConnectDataGraphForm_TipRemind_Str")).isEmpty()
        && !GetWording(QStringLiteral("ConnectDataGraphForm_TipLimitTotal_Str")).isEmpty();
    SetCtrlVisible(m_LabelDataTip, tipTexts && isDataLimitControl());
}

OvServiceRasInterface *OvFormConnectDataGraph::ras() const
{
    return qobject_cast<OvServiceRasInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceConnect));
}

// With the default geometry this gives 26 positions, starting at 122 and 10 pixels apart. Clearing
// first keeps a repeated call from doubling them.
void OvFormConnectDataGraph::initFluxGrid()
{
    m_GridX.clear();
    for (int i = 0; i <= m_GridSteps; ++i)
        m_GridX.append(m_GraphLeft + i * m_GridStep);
}

// Asks the service for fresh figures first and reads the bean afterwards, then sets the gauge and
// decides which warnings may show again. Without the service or the bean the page stays as it is.
void OvFormConnectDataGraph::loadDataFromDBAndConfig()
{
    OvServiceRasInterface *service = ras();
    OvServiceConnectBeanForUiRead *bean = getConnectReadBean();
    if (!service || !bean)
        return;
    if (isDataLimitControl()) {
        service->processGetTotalDataByLimitInfo();
        service->processGetLimitDataByLimitInfo();
    }
    service->processGetCurCycTotalDataAndTime();
    // While a session runs, slotDrawGraphOfConnectStatistics refreshes these labels with each
    // signal, so they are set here only when none has been started.
    if (!bean->m_ConnectionInfo.m_DialStarted)
        setCycDataLabelsText();
    setFlumeHeight(bean->m_UsedAmount, bean->m_LimitAmount);
    // A zero limit counts as share 0, which avoids dividing by zero.
    const double share = bean->m_LimitAmount == 0
        ? 0.0
        : static_cast<double>(bean->m_UsedAmount) / static_cast<double>(bean->m_LimitAmount);
    setPercentWarnData(share);
}

// True implies that both the service and the bean exist. The warning methods rely on this and use
// both without a null check, so an override has to keep that promise. The service is asked on each
// call, and painting calls this too, so the request also runs with each repaint.
bool OvFormConnectDataGraph::isDataLimitControl()
{
    OvServiceRasInterface *service = ras();
    OvServiceConnectBeanForUiRead *bean = getConnectReadBean();
    if (!service || !bean)
        return false;
    service->processGetIsLimitControl();
    return bean->m_DataLimitControl.m_ChooseLimitControl;
}

// The stored amount does not contain the running session, so the two are added. The sum is in the
// limit's own unit, bytes or milliseconds, depending on the kind of limit.
quint64 OvFormConnectDataGraph::usedNow() const
{
    const OvServiceConnectBeanForUiRead *bean = getConnectReadBean();
    return bean ? bean->m_UsedAmount + bean->m_SessionAmount : 0;
}

// The order matters: the new sample must be in the lists before the maximum is taken, and the
// maximum must be known before the scale and the y positions are computed. The warnings come last
// because askUser blocks until it is answered; by then the labels, the gauge and the positions are
// up to date.
void OvFormConnectDataGraph::slotDrawGraphOfConnectStatistics()
{
    OvServiceConnectBeanForUiRead *bean = getConnectReadBean();
    if (!bean || bean->m_ConnectState != CONNECT_STATE_CONNECTED || !bean->m_ConnectionInfo.m_DialStarted) {
        slotBreakOffConnecting();
        return;
    }
    setCycDataLabelsText();
    setFlumeHeight(usedNow(), bean->m_LimitAmount);
    updateRateDataList(bean->m_ConnectionInfo.m_TxRate, bean->m_ConnectionInfo.m_RxRate);
    showCurrentRates(bean->m_ConnectionInfo.m_TxRate, bean->m_ConnectionInfo.m_RxRate);
    updateFluxMaxYData();
    setRateYPosList();
    if (m_Canvas)
        m_Canvas->update();
    showPercentWarnMsg();
    showLimitWarnMsg();
}

// Returns the curves, the scale and the current rates to their empty state. The gauge keeps its
// last level.
void OvFormConnectDataGraph::slotBreakOffConnecting()
{
    // Only this flag is cleared, so the next session is told again that the limit is reached. The
    // 90% and percentage flags last until the data is loaded again.
    m_Warned.limitReachedWarned = false;
    m_UpYPos.clear();
    m_DownYPos.clear();
    m_UpRates.clear();
    m_DownRates.clear();
    // With the previous values at zero, the first segment of the next session rises from the base
    // line.
    m_PrevUp = m_CurUp = m_PrevDown = m_CurDown = 0;
    m_MaxRate = 0;
    setMaxFluxOrdinate();
    showCurrentRates(0, 0);
    setCycDataLabelsText();
    if (m_Canvas)
        m_Canvas->update();
}

// Converts bit/s to Kbit/s, so 2097152 becomes 2048. Samples a and then b leave the list as b, a,
// a, 0: each pair is one segment, and neighbouring segments share a value. With 26 grid positions
// the lists hold 13 samples.
void OvFormConnectDataGraph::updateRateDataList(quint64 upBitsPerSecond, quint64 downBitsPerSecond)
{
    m_CurUp = static_cast<double>(upBitsPerSecond) / 1024.0;
    m_CurDown = static_cast<double>(downBitsPerSecond) / 1024.0;
    PushSample(m_UpRates, m_PrevUp, m_CurUp, static_cast<int>(m_GridX.size()));
    PushSample(m_DownRates, m_PrevDown, m_CurDown, static_cast<int>(m_GridX.size()));
    // Saved only after the push, which still needs the older values as the segments' starting
    // points.
    m_PrevUp = m_CurUp;
    m_PrevDown = m_CurDown;
}

// Only the samples still on screen count, so the scale shrinks again once a peak has left the
// lists.
void OvFormConnectDataGraph::updateFluxMaxYData()
{
    m_MaxRate = 0;
    for (double rate : m_UpRates)
        m_MaxRate = std::max(m_MaxRate, rate);
    for (double rate : m_DownRates)
        m_MaxRate = std::max(m_MaxRate, rate);
}

// With step 2 the labels read 2.0, 4.0, 6.0, 8.0 and 10.0, from the bottom upwards.
void OvFormConnectDataGraph::setMaxFluxOrdinate()
{
    m_Scale = ChooseScale(m_MaxRate);
    SetLabelText(m_LabelRateUnit, QStringLiteral("(%1)").arg(GetWording(m_Scale.unitWordingId)));
    for (int i = 0; i < m_Ordinates.size(); ++i)
        SetLabelText(m_Ordinates[i], QStringLiteral("%1.0").arg((i + 1) * m_Scale.step));
}

// Turns rates into canvas pixels, where y grows downwards. With the default geometry 5120 Kbit/s
// is 5 Mbit/s on a top of 10, half of 105 is cut to 52, and y is 209 - 52 = 157. Index 0 is the
// newest sample and falls on the leftmost grid position, so the curve moves to the right.
void OvFormConnectDataGraph::setRateYPosList()
{
    setMaxFluxOrdinate();
    m_UpYPos.clear();
    m_DownYPos.clear();
    const qsizetype count = std::min(m_UpRates.size(), m_DownRates.size());
    for (qsizetype i = 0; i < count; ++i) {
        const int up = static_cast<int>(m_GraphHeight * ((m_UpRates[i] * m_Scale.factor) / m_Scale.top));
        const int down = static_cast<int>(m_GraphHeight * ((m_DownRates[i] * m_Scale.factor) / m_Scale.top));
        m_UpYPos.append(m_GraphBase - up);
        m_DownYPos.append(m_GraphBase - down);
    }
}

void OvFormConnectDataGraph::setCycDataLabelsText()
{
    const OvServiceConnectBeanForUiRead *bean = getConnectReadBean();
    if (!bean)
        return;
    // The day and month totals are stored without the running session, so its counters are added
    // to both.
    const ConnectionDataItem &session = bean->m_ConnectionInfo;
    SetLabelText(m_LabelDayUp, OvDataTransformTool::getTotalDataText(bean->m_TodayTxBytes + session.m_TxTotalBytes, 2));
    SetLabelText(m_LabelDayDown, OvDataTransformTool::getTotalDataText(bean->m_TodayRxBytes + session.m_RxTotalBytes, 2));
    SetLabelText(m_LabelDayTime, OvDataTransformTool::getDurationText(bean->m_TodayDuration + session.m_DurationInMS, 2, QLatin1Char('0')));
    SetLabelText(m_LabelMonthUp, OvDataTransformTool::getTotalDataText(bean->m_MonthTxBytes + session.m_TxTotalBytes, 2));
    SetLabelText(m_LabelMonthDown, OvDataTransformTool::getTotalDataText(bean->m_MonthRxBytes + session.m_RxTotalBytes, 2));
    SetLabelText(m_LabelMonthTime, OvDataTransformTool::getDurationText(bean->m_MonthDuration + session.m_DurationInMS, 2, QLatin1Char('0')));
}

// ---- gauge

void OvFormConnectDataGraph::setFlumeHeight(quint64 used, quint64 limit)
{
    if (!isDataLimitControl()) {
        // Level 0 makes paintFlumeCylinder draw nothing, so no old column is left behind when the
        // limit is switched off.
        m_RemainLevel = 0;
        SetCtrlVisible(m_LabelRemind, false);
        SetCtrlVisible(m_LabelDataTip, false);
        return;
    }
    // With 30 of 100 used and a height of 182 the level is 127 and the figure reads 70%.
    m_RemainLevel = RemainingLevel(used, limit, m_FlumeHeight);
    if (OvServiceRasInterface *service = ras())
        service->processGetLimitType();
    SetCtrlVisible(m_LabelRemind, true);
    // The column shows what is left, and so does its figure.
    SetLabelText(m_LabelRemind, GetWording(QStringLiteral("ConnectDataGraphForm_RemindLeft_Str"))
                                    .replace(QStringLiteral("%1"), RemainingPercentText(used, limit)));
    if (m_LabelDataTip) {
        // Shown before the text is built, because getRemindDataTipText hides the label again when
        // a wording is missing. In the reverse order an empty tooltip label would stay visible.
        m_LabelDataTip->setVisible(true);
        m_LabelDataTip->setToolTip(getRemindDataTipText(used, limit));
    }
}

// Builds three lines: used, left and limit, each a caption followed by its amount. An empty result
// means that the bean or one of the wordings is missing.
QString OvFormConnectDataGraph::getRemindDataTipText(quint64 used, quint64 limit)
{
    const OvServiceConnectBeanForUiRead *bean = getConnectReadBean();
    const QString a = GetWording(QStringLiteral("ConnectDataGraphForm_TipCurDay_Str"));
    const QString b = GetWording(QStringLiteral("ConnectDataGraphForm_TipRemind_Str"));
    const QString c = GetWording(QStringLiteral("ConnectDataGraphForm_TipLimitTotal_Str"));
    if (!bean || a.isEmpty() || b.isEmpty() || c.isEmpty()) {
        SetCtrlVisible(m_LabelDataTip, false);
        return QString();
    }
    // The first line names the period the limit counts and what it used (U), the
    // figures the gauge shows.
    const ConnectDataLimitControl &limits = bean->m_DataLimitControl;
    QString usedCaption = GetWording(UsedWordingId(limits.m_ChooseComOrCycControl, limits.m_CycleControl));
    if (limits.m_ChooseComOrCycControl)
        usedCaption.replace(QStringLiteral("%1"), QLocale().toString(limits.m_MarkDate, QLocale::ShortFormat));
    // Falls back to the daily caption when the wording for the chosen period is missing.
    if (usedCaption.isEmpty())
        usedCaption = a;
    // Clamped because the amounts are unsigned: past the limit the subtraction would wrap to a
    // huge number.
    const quint64 left = used >= limit ? 0 : limit - used;
    QString usedText;
    QString limitText;
    QString leftText;
    if (limits.m_ChooseVolumeOrTimeControl) {
        usedText = OvDataTransformTool::getTotalDataText(used, 2);
        limitText = OvDataTransformTool::getTotalDataText(limit, 0);
        // Nothing left is written out as "0 KB". From 104857600 bytes (100 << 20) upwards the
        // second argument is 0 instead of 1.
        leftText = left == 0 ? QStringLiteral("0 KB") : OvDataTransformTool::getTotalDataText(left, left >= 100ull << 20 ? 0 : 1);
    } else {
        // Up to 99 full hours are written as a duration, anything longer as whole hours: 360000000
        // ms reads "100 h".
        const auto hoursText = [](quint64 ms) {
            return ms / 1000 / 3600 <= 99 ? OvDataTransformTool::getDurationText(ms, 2, QLatin1Char('0'))
                                          : QStringLiteral("%1 h").arg(ms / 1000 / 3600);
        };
        usedText = hoursText(used);
        // Minutes are cut off, so a limit of 5400000 ms reads "1 h".
        limitText = QStringLiteral("%1 h").arg(limit / 3600000);
        leftText = hoursText(left);
    }
    // Passing all the strings in one arg call fills the places in a single pass, so a percent sign
    // inside a wording or an amount is not taken for another place.
    return QStringLiteral("%1%2\n%3%4\n%5%6").arg(usedCaption, usedText, b, leftText, c, limitText);
}

// Passes false for "warned", so the colour follows the share alone and stays after the notice has
// been shown. The second percentage is tested last and wins when both are reached; a percentage of
// 0 never changes the colour.
void OvFormConnectDataGraph::setFlumeColor()
{
    m_FlumeEdge = kAccent.darker(115);
    m_FlumeCentre = kAccent.lighter(135);
    const OvServiceConnectBeanForUiRead *bean = getConnectReadBean();
    if (!bean || !bean->m_DataLimitControl.m_ChooseLimitControl || bean->m_LimitAmount == 0)
        return;
    const quint64 used = usedNow();
    if (PercentWarningDue(used, bean->m_LimitAmount, m_WarnCopies.firstPercent, false)) {
        m_FlumeEdge = kWarning.darker(115);
        m_FlumeCentre = kWarning.lighter(135);
    }
    if (PercentWarningDue(used, bean->m_LimitAmount, m_WarnCopies.secondPercent, false)) {
        m_FlumeEdge = kError.darker(115);
        m_FlumeCentre = kError.lighter(135);
    }
}

// ---- warnings

void OvFormConnectDataGraph::notifyUser(const QString &text)
{
    OvFormMessageBox::Information(text, kNoticeButtons, kNoticeMs);
}

int OvFormConnectDataGraph::askUser(const QString &text)
{
    return OvFormMessageBox::Warning(text, kQuestionButtons, OvMsgBoxWordingForm, kMessageBoxForm);
}

void OvFormConnectDataGraph::showLimitWarnMsg()
{
    if (!isDataLimitControl())
        return;
    OvServiceRasInterface *service = ras();
    OvServiceConnectBeanForUiRead *bean = getConnectReadBean();
    // Asked for before the warning choices are read from the bean below.
    service->processGetLimitWarnType();
    const ConnectDataLimitControl &c = bean->m_DataLimitControl;
    // The two percentages stay 0 because DueLimitWarning does not read them; showPercentWarnMsg
    // handles those.
    const WarnSettings settings{c.m_WarnBeforeLimit, c.m_WarnReachOrExceedLimit, 0, 0};
    switch (DueLimitWarning(usedNow(), bean->m_LimitAmount, settings, m_Warned)) {
    case LimitWarning::LimitReached:
        // Set first: statistics keep arriving while the question is open.
        m_Warned.limitReachedWarned = true;
        // Only the answer 1 acts on the connection; any other answer leaves it running, and the
        // flag set above keeps the question from returning with the next sample.
        if (askUser(GetWording(QStringLiteral("SettingConnectDataGrap_WarnReachOrExceedLimit_Str"))) == 1) {
            service->processRasAction();
            service->setIsUserManulDisconnect(true);
        }
        break;
    case LimitWarning::LimitNotice:
        // Shares its flag with the question, so only one of the two appears until a reload or a
        // break in the connection clears it.
        m_Warned.limitReachedWarned = true;
        notifyUser(GetWording(QStringLiteral("SettingConnectDataGrap_LimitReached_Str")));
        break;
    case LimitWarning::BeforeLimit:
        // Cleared only by setPercentWarnData, so a reconnection alone does not repeat this notice.
        m_Warned.beforeLimitWarned = true;
        notifyUser(GetWording(QStringLiteral("SettingConnectDataGrap_WarnBeforeLimit_Str")));
        break;
    case LimitWarning::None:
        break;
    }
}

// The two percentages are tested independently. With 80 and 90, a jump from 50% to 95% in one
// sample shows both notices, one after the other.
void OvFormConnectDataGraph::showPercentWarnMsg()
{
    if (!isDataLimitControl())
        return;
    const OvServiceConnectBeanForUiRead *bean = getConnectReadBean();
    const quint64 used = usedNow();
    const QString text = GetWording(QStringLiteral("ConnectDataGraphForm_PercentWarn_Str"));
    if (PercentWarningDue(used, bean->m_LimitAmount, m_WarnCopies.firstPercent, m_Warned.firstPercentWarned)) {
        m_Warned.firstPercentWarned = true;
        // Works on a copy, since replace changes the string in place and the second notice needs
        // the %1 again.
        notifyUser(QString(text).replace(QStringLiteral("%1"), QString::number(m_WarnCopies.firstPercent)));
        // Handed over right after the notice, so that a later reload finds the flag and does not
        // repeat it.
        writeHasPercentWarnedToConfig();
    }
    if (PercentWarningDue(used, bean->m_LimitAmount, m_WarnCopies.secondPercent, m_Warned.secondPercentWarned)) {
        m_Warned.secondPercentWarned = true;
        notifyUser(QString(text).replace(QStringLiteral("%1"), QString::number(m_WarnCopies.secondPercent)));
        writeHasPercentWarnedToConfig();
    }
}

// Decides which notices may still appear after a reload. With 80 and 90, a share of 0.85 takes the
// first flag from the stored one and clears the second, while 0.5 clears both, so a new period or
// a raised limit warns afresh.
void OvFormConnectDataGraph::setPercentWarnData(double usedShare)
{
    if (!isDataLimitControl())
        return;
    OvServiceRasInterface *service = ras();
    const OvServiceConnectBeanForUiRead *bean = getConnectReadBean();
    service->processGetLimitWarnType();
    service->processGetHasPercentWarned();
    const ConnectDataLimitControl &c = bean->m_DataLimitControl;
    // The notices and the gauge colour use these copies, so changed percentages take effect with
    // the next load.
    m_WarnCopies.firstPercent = c.m_FirstWarnPercent;
    m_WarnCopies.secondPercent = c.m_SecondWarnPercent;
    if (usedShare < m_WarnCopies.firstPercent / 100.0) {
        m_Warned.firstPercentWarned = false;
        m_Warned.secondPercentWarned = false;
    } else if (usedShare < m_WarnCopies.secondPercent / 100.0) {
        m_Warned.firstPercentWarned = c.m_HasFirstWarned;
        m_Warned.secondPercentWarned = false;
    } else {
        m_Warned.firstPercentWarned = c.m_HasFirstWarned;
        m_Warned.secondPercentWarned = c.m_HasSecondWarned;
    }
    // These two are not stored; each load with the limit on allows them once more.
    m_Warned.beforeLimitWarned = false;
    m_Warned.limitReachedWarned = false;
}

void OvFormConnectDataGraph::writeHasPercentWarnedToConfig()
{
    // A fresh struct in which only the two flags are set; its other members keep their defaults
    // and do not describe the current limit.
    ConnectDataLimitControl flags;
    flags.m_HasFirstWarned = m_Warned.firstPercentWarned;
    flags.m_HasSecondWarned = m_Warned.secondPercentWarned;
    if (OvServiceRasInterface *service = ras())
        service->processSetHasPercentWarned(flags);
}

// ---- events and painting

void OvFormConnectDataGraph::postRecordDeleteEvent()
{
    // The event queue takes ownership and deletes the event, so it has to come from new. The
    // reload runs later, from the event loop, not inside this call.
    QCoreApplication::postEvent(this, new OvEvent(static_cast<QEvent::Type>(OvEventType::RefreshDataGraph)));
}

void OvFormConnectDataGraph::customEvent(QEvent *event)
{
    // The limit settings page posts the same event after a successful save.
    if (event->type() == static_cast<QEvent::Type>(OvEventType::RefreshDataGraph))
        loadDataFromDBAndConfig();
    OvFormBase::customEvent(event);
}

bool OvFormConnectDataGraph::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_Canvas && event->type() == QEvent::Paint) {
        QPainter painter(m_Canvas);
        paintGraph(painter);
        // Returning true ends the paint event here, so the canvas does not paint itself over the
        // graph.
        return true;
    }
    return OvFormBase::eventFilter(watched, event);
}

// Later steps cover earlier ones: background and grid first, then the upload curve, the download
// curve over it, and the gauge's filling over its empty cylinder.
void OvFormConnectDataGraph::paintGraph(QPainter &painter)
{
    paintGraphBack(painter);
    paintRateLine(painter, m_UpYPos, kError);
    paintRateLine(painter, m_DownYPos, kSuccess);
    if (isDataLimitControl())
        paintFlumeCylinder(painter);
}

void OvFormConnectDataGraph::paintGraphBack(QPainter &painter)
{
    // A fully transparent background colour skips the fill and lets whatever lies behind the
    // canvas show through.
    if (m_Background.alpha() > 0) {
        painter.setPen(m_Background);
        painter.setBrush(m_Background);
        // One less in each direction because the pen's outline adds a pixel to the right and at
        // the bottom.
        painter.drawRect(0, 0, m_Canvas->width() - 1, m_Canvas->height() - 1);
    }
    // Grid: one hairline per ordinate label, the base line darker.
    painter.setPen(QPen(kGrid, 1));
    const int right = m_GraphLeft + m_GraphWidth;
    for (int i = 1; i <= 5; ++i) {
        // With the default geometry the lines lie at 188, 167, 146, 125 and 104, the heights of
        // the five ordinate values.
        const int y = m_GraphBase - m_GraphHeight * i / 5;
        painter.drawLine(m_GraphLeft, y, right, y);
    }
    painter.setPen(QPen(kHairline, 1));
    painter.drawLine(m_GraphLeft, m_GraphBase, right, m_GraphBase);
    painter.drawLine(m_GraphLeft, m_GraphBase, m_GraphLeft, m_GraphBase - m_GraphHeight);
    // Legend marks before the upload and download captions.
    painter.setPen(QPen(kError, 2));
    painter.drawLine(246, 68, 258, 68);
    painter.setPen(QPen(kSuccess, 2));
    painter.drawLine(316, 68, 328, 68);
    // The empty cylinder under the gauge.
    if (isDataLimitControl()) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(kHairline, 1));
        painter.setBrush(QColor(0xf6, 0xf7, 0xf9));
        // Half an ellipse taller than the column at each end, so that a full column's rounded top
        // and its bottom still fit inside.
        painter.drawRoundedRect(QRectF(m_FlumeLeft, m_FlumeTop - m_EllipseHeight / 2, m_FlumeWidth,
                                       m_FlumeHeight + m_EllipseHeight), 6, 6);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
}

void OvFormConnectDataGraph::paintFlumeCylinder(QPainter &painter)
{
    if (m_RemainLevel <= 0)
        return;
    setFlumeColor();
    // The column stands on the cylinder's floor and its top sinks with use: level 136 gives y = 20
    // + 182 - 136 = 66.
    const int y = m_FlumeTop + m_FlumeHeight - m_RemainLevel;
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Both ends have the same y, so the shading runs only from side to side, and the dark edges
    // with a light centre make the flat rectangle look round.
    QLinearGradient body(m_FlumeLeft, y, m_FlumeLeft + m_FlumeWidth, y);
    body.setColorAt(0, m_FlumeEdge);
    body.setColorAt(0.5, m_FlumeCentre);
    body.setColorAt(1, m_FlumeEdge);
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawRect(QRectF(m_FlumeLeft, y, m_FlumeWidth, m_RemainLevel));
    painter.setPen(QPen(m_FlumeEdge, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    // The gradient brush is still set, so this ellipse is filled and forms the column's upper
    // surface.
    painter.drawEllipse(QRectF(m_FlumeLeft, y - m_EllipseHeight / 2, m_FlumeWidth, m_EllipseHeight));
    painter.setPen(QPen(m_FlumeEdge, 0.5));
    painter.drawEllipse(QRectF(m_FlumeLeft, y + m_RemainLevel - m_EllipseHeight / 2, m_FlumeWidth, m_EllipseHeight));
}

void OvFormConnectDataGraph::paintRateLine(QPainter &painter, const QList<int> &ys, const QColor &colour)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    // One joined line through every point: each sample's segment meets the next one's
    // at the same height, so the curve reads as one line instead of dashes.
    const qsizetype count = std::min<qsizetype>(ys.size(), m_GridX.size());
    QPolygon points;
    for (qsizetype i = 0; i < count; ++i)
        points << QPoint(m_GridX[i], ys[i]);
    // A line needs two points, so the empty lists left by a break in the connection draw nothing.
    if (points.size() >= 2)
        painter.drawPolyline(points);
}

// Data-limit accounting: the settings in "DataLimitConfig", the limit amount, what
// the logged connections of the period used, the day, month and year totals, and
// the two has-warned flags the traffic page keeps.
#include "OvConnectRecordDbAccessor.h"
#include "OvConfigKeys.h"
#include "OvConnectRules.h"
#include "OvServiceConnect.h"

namespace {
// The entries of the data-limit settings.
OvConfigEntry limitEntry(const char *key)
{
    return {OvConfigSection::DataLimit, QLatin1String(key)};
}
// These key texts are the stored format, shared by the getters and the setters below, so a renamed
// key loses what was saved under it. The volume unit is kept apart, under
// OvConfigKey::LimitVolumeUnit.
const OvConfigEntry kChooseLimitControl = limitEntry("chooseLimitControl");
const OvConfigEntry kChooseVolumeOrTimeControl = limitEntry("chooseVolumeOrTimeControl");
const OvConfigEntry kChooseComOrCycControl = limitEntry("chooseComOrCycControl");
const OvConfigEntry kCycleControl = limitEntry("cycleControl");
const OvConfigEntry kMarkWeekDay = limitEntry("markWeekDay");
const OvConfigEntry kMarkMonthDay = limitEntry("markMonthDay");
const OvConfigEntry kCurrentMarkDayDate = limitEntry("currentMarkDayDate");
const OvConfigEntry kCurrentMarkDayMonth = limitEntry("currentMarkDayMonth");
const OvConfigEntry kCurrentMarkDayYear = limitEntry("currentMarkDayYear");
const OvConfigEntry kLimitVolume = limitEntry("limitVolume");
const OvConfigEntry kLimitTime = limitEntry("limitTime");
const OvConfigEntry kWarnBeforeLimit = limitEntry("warnBeforeLimit");
const OvConfigEntry kWarnReachOrExceedLimit = limitEntry("warnReachOrExceedLimit");
const OvConfigEntry kFirstWarnPercent = limitEntry("firstWarnPercent");
const OvConfigEntry kSecondWarnPercent = limitEntry("secondWarnPercent");
const OvConfigEntry kHasFirstWarned = limitEntry("hasFirstWarned");
const OvConfigEntry kHasSecondWarned = limitEntry("hasSecondWarned");
} // namespace

// The switch is loaded before followQuietPolls is called; updateSessionAmount and hiddenPollMs
// read the same field.
bool OvServiceConnect::processGetIsLimitControl()
{
    QMutexLocker lock(&m_Mutex);
    m_Bean.m_DataLimitControl.m_ChooseLimitControl = OvConfig::isOn(kChooseLimitControl);
    followQuietPolls();
    return true;
}

// True stands for a volume limit and false for a time limit; the used-amount methods below choose
// their log query by it.
bool OvServiceConnect::processGetLimitType()
{
    m_Bean.m_DataLimitControl.m_ChooseVolumeOrTimeControl =
        OvConfig::isOn(kChooseVolumeOrTimeControl);
    return true;
}

// When m_ChooseComOrCycControl is true the usage counts from the mark date; when false, from the
// start of the cycle given by m_CycleControl.
void OvServiceConnect::getLimitAccumulateType()
{
    ConnectDataLimitControl &c = m_Bean.m_DataLimitControl;
    c.m_ChooseComOrCycControl = OvConfig::isOn(kChooseComOrCycControl);
    c.m_CycleControl = int(OvConfig::number(kCycleControl));
    c.m_MarkWeekDay = int(OvConfig::number(kMarkWeekDay));
    c.m_MarkMonthDay = int(OvConfig::number(kMarkMonthDay));
    const int day = int(OvConfig::number(kCurrentMarkDayDate));
    const int month = int(OvConfig::number(kCurrentMarkDayMonth));
    const int year = int(OvConfig::number(kCurrentMarkDayYear));
    // The date is stored as three numbers. A zero in one of them is enough to count as no stored
    // date, and no QDate is built from it.
    if (day != 0 && month != 0 && year != 0)
        c.m_MarkDate = QDate(year, month, day);
}

// Loads both amounts whichever limit is in force, since LimitAmount takes the two together with
// the switch. The unit falls back to "MB".
void OvServiceConnect::getLimitTypeAndData()
{
    processGetLimitType();
    ConnectDataLimitControl &c = m_Bean.m_DataLimitControl;
    c.m_LimitVolume = OvConfig::amount(kLimitVolume);
    c.m_LimitTime = OvConfig::amount(kLimitTime);
    c.m_LimitVolUnit = OvConfig::text(OvConfigKey::LimitVolumeUnit, QStringLiteral("MB"));
}

// Covers the warning switches and percentages only; whether a warning was already given is read by
// processGetHasPercentWarned.
bool OvServiceConnect::processGetLimitWarnType()
{
    QMutexLocker lock(&m_Mutex);
    ConnectDataLimitControl &c = m_Bean.m_DataLimitControl;
    c.m_WarnBeforeLimit = OvConfig::isOn(kWarnBeforeLimit);
    c.m_WarnReachOrExceedLimit = OvConfig::isOn(kWarnReachOrExceedLimit);
    c.m_FirstWarnPercent = int(OvConfig::number(kFirstWarnPercent));
    c.m_SecondWarnPercent = int(OvConfig::number(kSecondWarnPercent));
    return true;
}

bool OvServiceConnect::processGetHasPercentWarned()
{
    QMutexLocker lock(&m_Mutex);
    ConnectDataLimitControl &c = m_Bean.m_DataLimitControl;
    c.m_HasFirstWarned = OvConfig::isOn(kHasFirstWarned);
    c.m_HasSecondWarned = OvConfig::isOn(kHasSecondWarned);
    return true;
}

bool OvServiceConnect::processGetDataLimitInfo()
{
    // Two of the calls below lock m_Mutex again on the same thread, so it has to be a recursive
    // mutex; a plain one would deadlock here.
    QMutexLocker lock(&m_Mutex);
    processGetIsLimitControl();
    getLimitAccumulateType();
    getLimitTypeAndData();
    processGetLimitWarnType();
    return true;
}

// Writes every setting and then reloads the bean from the configuration, so the bean shows what
// was stored and not what was passed in. The lock is held from the first write to the end of the
// reload, which keeps other holders of m_Mutex from seeing half of the change.
bool OvServiceConnect::processSetDataLimitInfo(ConnectDataLimitControl c)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    OvConfig::writeSwitch(kChooseLimitControl, c.m_ChooseLimitControl);
    OvConfig::writeSwitch(kChooseComOrCycControl, c.m_ChooseComOrCycControl);
    // The limit.
    OvConfig::writeSwitch(kChooseVolumeOrTimeControl, c.m_ChooseVolumeOrTimeControl);
    OvConfig::write(kLimitVolume, QString::number(c.m_LimitVolume));
    OvConfig::write(kLimitTime, QString::number(c.m_LimitTime));
    // Compared with the unit the bean held before the reload, so this has to stay ahead of it.
    // With "MB" in the bean, "GB" is written, while "MB" or an empty text writes nothing.
    if (!c.m_LimitVolUnit.isEmpty() && c.m_LimitVolUnit != m_Bean.m_DataLimitControl.m_LimitVolUnit)
        OvConfig::write(OvConfigKey::LimitVolumeUnit, c.m_LimitVolUnit);
    // The warnings start afresh.
    OvConfig::writeSwitch(kWarnBeforeLimit, c.m_WarnBeforeLimit);
    OvConfig::writeSwitch(kWarnReachOrExceedLimit, c.m_WarnReachOrExceedLimit);
    OvConfig::writeNumber(kFirstWarnPercent, c.m_FirstWarnPercent);
    OvConfig::writeNumber(kSecondWarnPercent, c.m_SecondWarnPercent);
    // Cleared whatever c carries in its has-warned fields; processSetHasPercentWarned is the
    // method that stores those.
    OvConfig::writeSwitch(kHasFirstWarned, false);
    OvConfig::writeSwitch(kHasSecondWarned, false);
    // The cycle and the mark date.
    OvConfig::writeNumber(kCycleControl, c.m_CycleControl);
    OvConfig::writeNumber(kMarkWeekDay, c.m_MarkWeekDay);
    OvConfig::writeNumber(kMarkMonthDay, c.m_MarkMonthDay);
    // A null date is stored as 0, 0, 0, the form getLimitAccumulateType takes for no date.
    const bool dated = !c.m_MarkDate.isNull();
    OvConfig::writeNumber(kCurrentMarkDayDate, dated ? c.m_MarkDate.day() : 0);
    OvConfig::writeNumber(kCurrentMarkDayMonth, dated ? c.m_MarkDate.month() : 0);
    OvConfig::writeNumber(kCurrentMarkDayYear, dated ? c.m_MarkDate.year() : 0);
    return processGetDataLimitInfo();
}

// Writes the configuration only; the bean's flags follow when processGetHasPercentWarned is
// called.
bool OvServiceConnect::processSetHasPercentWarned(ConnectDataLimitControl c)
{
    QMutexLocker lock(&m_Mutex);
    OvConfig::writeSwitch(kHasFirstWarned, c.m_HasFirstWarned);
    OvConfig::writeSwitch(kHasSecondWarned, c.m_HasSecondWarned);
    return true;
}

// Reads the settings again first, so the amount follows the stored limit and not an older copy in
// the bean.
bool OvServiceConnect::processGetLimitDataByLimitInfo()
{
    getLimitTypeAndData();
    const ConnectDataLimitControl &c = m_Bean.m_DataLimitControl;
    m_Bean.m_LimitAmount =
        OvConnectRules::LimitAmount(c.m_ChooseVolumeOrTimeControl, c.m_LimitVolume, c.m_LimitTime, c.m_LimitVolUnit);
    return true;
}

bool OvServiceConnect::processGetTotalDataByLimitInfo()
{
    getLimitAccumulateType();
    if (m_Bean.m_DataLimitControl.m_ChooseComOrCycControl)
        return getTotalDataFromDate(m_Bean.m_DataLimitControl.m_MarkDate);
    getTotalDataByDate();
    return true;
}

// Cycle 0 counts from today's date, 1 from the marked weekday and 2 from the marked day of the
// month.
void OvServiceConnect::getTotalDataByDate()
{
    const ConnectDataLimitControl &c = m_Bean.m_DataLimitControl;
    switch (c.m_CycleControl) {
    case 0: getTotalDataFromDate(QDate::currentDate()); break;
    case 1: getCycDataFromWeekDay(c.m_MarkWeekDay); break;
    case 2: getCycDataFromMonthDay(c.m_MarkMonthDay); break;
    default: break;  // the closed amount keeps its value
    }
}

// The volume or time switch is read again just before the query, because m_UsedAmount holds either
// kind and has to be of the same kind as the limit it is measured against.
bool OvServiceConnect::getTotalDataFromDate(QDate date)
{
    processGetLimitType();
    m_Bean.m_UsedAmount = m_Bean.m_DataLimitControl.m_ChooseVolumeOrTimeControl
                              ? m_ConnectLogDbAccessor.GetTotalDataFromDate(date)
                              : m_ConnectLogDbAccessor.GetTotalTimeFromDate(date);
    return true;
}

// Only the weekday number is passed on, so finding the date the week began is left to the
// accessor; getCycDataFromMonthDay does the same with the day of the month.
void OvServiceConnect::getCycDataFromWeekDay(int day)
{
    processGetLimitType();
    m_Bean.m_UsedAmount = m_Bean.m_DataLimitControl.m_ChooseVolumeOrTimeControl
                              ? m_ConnectLogDbAccessor.GetTotalDataFromWeekDay(day)
                              : m_ConnectLogDbAccessor.GetTotalTimeFromWeekDay(day);
}

void OvServiceConnect::getCycDataFromMonthDay(int day)
{
    processGetLimitType();
    m_Bean.m_UsedAmount = m_Bean.m_DataLimitControl.m_ChooseVolumeOrTimeControl
                              ? m_ConnectLogDbAccessor.GetTotalDataFromMonthDay(day)
                              : m_ConnectLogDbAccessor.GetTotalTimeFromMonthDay(day);
}

// These totals do not depend on the limit settings: volume and time are both filled in whichever
// limit is chosen.
bool OvServiceConnect::processGetCurCycTotalDataAndTime()
{
    getCurCycTotalData();
    getCycDurationTime();
    return true;
}

void OvServiceConnect::getCurCycTotalData()
{
    const QDate today = QDate::currentDate();
    // Month and year start on their calendar first, not on the marked day. With a mark on day 10,
    // the month figures still count from the 1st, while the limit's monthly cycle is asked for
    // from day 10.
    const QDate month(today.year(), today.month(), 1);
    const QDate year(today.year(), 1, 1);
    // The periods overlap: today's bytes are also in the month and year figures, so the three must
    // not be added up.
    m_Bean.m_TodayTxBytes = m_ConnectLogDbAccessor.GetTotalUpDataFromDate(today);
    m_Bean.m_TodayRxBytes = m_ConnectLogDbAccessor.GetTotalDownDataFromDate(today);
    m_Bean.m_MonthTxBytes = m_ConnectLogDbAccessor.GetTotalUpDataFromDate(month);
    m_Bean.m_MonthRxBytes = m_ConnectLogDbAccessor.GetTotalDownDataFromDate(month);
    m_Bean.m_YearTxBytes = m_ConnectLogDbAccessor.GetTotalUpDataFromDate(year);
    m_Bean.m_YearRxBytes = m_ConnectLogDbAccessor.GetTotalDownDataFromDate(year);
}

void OvServiceConnect::getCycDurationTime()
{
    // Read once, so the three starts agree even if midnight passes between the queries.
    const QDate today = QDate::currentDate();
    m_Bean.m_TodayDuration = m_ConnectLogDbAccessor.GetTotalTimeFromDate(today);
    m_Bean.m_MonthDuration = m_ConnectLogDbAccessor.GetTotalTimeFromDate(QDate(today.year(), today.month(), 1));
    m_Bean.m_YearDuration = m_ConnectLogDbAccessor.GetTotalTimeFromDate(QDate(today.year(), 1, 1));
}

// Data-limit accounting: the settings in "DataLimitConfig", the limit amount, what
// the logged connections of the period used, the day, month and year totals, and
// the two has-warned flags the traffic page keeps.
#include "OvConnectRecordDbAccessor.h"
#include "OvConnectRules.h"
#include "OvServiceConnect.h"

namespace {
const QString kSection = QStringLiteral("DataLimitConfig");
}

using OvConnectRules::ConfigFlag;
using OvConnectRules::ConfigInt;
using OvConnectRules::FlagText;

bool OvServiceConnect::processGetIsLimitControl()
{
    QMutexLocker lock(&m_Mutex);
    m_Bean.m_DataLimitControl.m_ChooseLimitControl = ConfigFlag(config(kSection, QStringLiteral("chooseLimitControl"), QString()));
    return true;
}

bool OvServiceConnect::processGetLimitType()
{
    m_Bean.m_DataLimitControl.m_ChooseVolumeOrTimeControl =
        ConfigFlag(config(kSection, QStringLiteral("chooseVolumeOrTimeControl"), QString()));
    return true;
}

void OvServiceConnect::getLimitAccumulateType()
{
    ConnectDataLimitControl &c = m_Bean.m_DataLimitControl;
    c.m_ChooseComOrCycControl = ConfigFlag(config(kSection, QStringLiteral("chooseComOrCycControl"), QString()));
    c.m_CycleControl = ConfigInt(config(kSection, QStringLiteral("cycleControl"), QString()));
    c.m_MarkWeekDay = ConfigInt(config(kSection, QStringLiteral("markWeekDay"), QString()));
    c.m_MarkMonthDay = ConfigInt(config(kSection, QStringLiteral("markMonthDay"), QString()));
    const int day = ConfigInt(config(kSection, QStringLiteral("currentMarkDayDate"), QString()));
    const int month = ConfigInt(config(kSection, QStringLiteral("currentMarkDayMonth"), QString()));
    const int year = ConfigInt(config(kSection, QStringLiteral("currentMarkDayYear"), QString()));
    if (day != 0 && month != 0 && year != 0)
        c.m_MarkDate = QDate(year, month, day);
}

void OvServiceConnect::getLimitTypeAndData()
{
    processGetLimitType();
    ConnectDataLimitControl &c = m_Bean.m_DataLimitControl;
    c.m_LimitVolume = OvConnectRules::ConfigUInt64(config(kSection, QStringLiteral("limitVolume"), QString()));
    c.m_LimitTime = OvConnectRules::ConfigUInt64(config(kSection, QStringLiteral("limitTime"), QString()));
    c.m_LimitVolUnit = config(kSection, QStringLiteral("limitVolUnit"), QStringLiteral("MB"));
}

bool OvServiceConnect::processGetLimitWarnType()
{
    QMutexLocker lock(&m_Mutex);
    ConnectDataLimitControl &c = m_Bean.m_DataLimitControl;
    c.m_WarnBeforeLimit = ConfigFlag(config(kSection, QStringLiteral("warnBeforeLimit"), QString()));
    c.m_WarnReachOrExceedLimit = ConfigFlag(config(kSection, QStringLiteral("warnReachOrExceedLimit"), QString()));
    c.m_FirstWarnPercent = ConfigInt(config(kSection, QStringLiteral("firstWarnPercent"), QString()));
    c.m_SecondWarnPercent = ConfigInt(config(kSection, QStringLiteral("secondWarnPercent"), QString()));
    return true;
}

bool OvServiceConnect::processGetHasPercentWarned()
{
    QMutexLocker lock(&m_Mutex);
    ConnectDataLimitControl &c = m_Bean.m_DataLimitControl;
    c.m_HasFirstWarned = ConfigFlag(config(kSection, QStringLiteral("hasFirstWarned"), QString()));
    c.m_HasSecondWarned = ConfigFlag(config(kSection, QStringLiteral("hasSecondWarned"), QString()));
    return true;
}

bool OvServiceConnect::processGetDataLimitInfo()
{
    QMutexLocker lock(&m_Mutex);
    processGetIsLimitControl();
    getLimitAccumulateType();
    getLimitTypeAndData();
    processGetLimitWarnType();
    return true;
}

bool OvServiceConnect::processSetDataLimitInfo(ConnectDataLimitControl c)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    writeConfig(kSection, QStringLiteral("chooseLimitControl"), FlagText(c.m_ChooseLimitControl));
    writeConfig(kSection, QStringLiteral("chooseComOrCycControl"), FlagText(c.m_ChooseComOrCycControl));
    // The limit.
    writeConfig(kSection, QStringLiteral("chooseVolumeOrTimeControl"), FlagText(c.m_ChooseVolumeOrTimeControl));
    writeConfig(kSection, QStringLiteral("limitVolume"), QString::number(c.m_LimitVolume));
    writeConfig(kSection, QStringLiteral("limitTime"), QString::number(c.m_LimitTime));
    if (!c.m_LimitVolUnit.isEmpty() && c.m_LimitVolUnit != m_Bean.m_DataLimitControl.m_LimitVolUnit)
        writeConfig(kSection, QStringLiteral("limitVolUnit"), c.m_LimitVolUnit);
    // The warnings start afresh.
    writeConfig(kSection, QStringLiteral("warnBeforeLimit"), FlagText(c.m_WarnBeforeLimit));
    writeConfig(kSection, QStringLiteral("warnReachOrExceedLimit"), FlagText(c.m_WarnReachOrExceedLimit));
    writeConfig(kSection, QStringLiteral("firstWarnPercent"), QString::number(c.m_FirstWarnPercent));
    writeConfig(kSection, QStringLiteral("secondWarnPercent"), QString::number(c.m_SecondWarnPercent));
    writeConfig(kSection, QStringLiteral("hasFirstWarned"), QStringLiteral("0"));
    writeConfig(kSection, QStringLiteral("hasSecondWarned"), QStringLiteral("0"));
    // The cycle and the mark date.
    writeConfig(kSection, QStringLiteral("cycleControl"), QString::number(c.m_CycleControl));
    writeConfig(kSection, QStringLiteral("markWeekDay"), QString::number(c.m_MarkWeekDay));
    writeConfig(kSection, QStringLiteral("markMonthDay"), QString::number(c.m_MarkMonthDay));
    const bool dated = !c.m_MarkDate.isNull();
    writeConfig(kSection, QStringLiteral("currentMarkDayDate"), QString::number(dated ? c.m_MarkDate.day() : 0));
    writeConfig(kSection, QStringLiteral("currentMarkDayMonth"), QString::number(dated ? c.m_MarkDate.month() : 0));
    writeConfig(kSection, QStringLiteral("currentMarkDayYear"), QString::number(dated ? c.m_MarkDate.year() : 0));
    return processGetDataLimitInfo();
}

bool OvServiceConnect::processSetHasPercentWarned(ConnectDataLimitControl c)
{
    QMutexLocker lock(&m_Mutex);
    writeConfig(kSection, QStringLiteral("hasFirstWarned"), FlagText(c.m_HasFirstWarned));
    writeConfig(kSection, QStringLiteral("hasSecondWarned"), FlagText(c.m_HasSecondWarned));
    return true;
}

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

bool OvServiceConnect::getTotalDataFromDate(QDate date)
{
    processGetLimitType();
    m_Bean.m_UsedAmount = m_Bean.m_DataLimitControl.m_ChooseVolumeOrTimeControl
                              ? m_ConnectLogDbAccessor.GetTotalDataFromDate(date)
                              : m_ConnectLogDbAccessor.GetTotalTimeFromDate(date);
    return true;
}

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

bool OvServiceConnect::processGetCurCycTotalDataAndTime()
{
    getCurCycTotalData();
    getCycDurationTime();
    return true;
}

void OvServiceConnect::getCurCycTotalData()
{
    const QDate today = QDate::currentDate();
    const QDate month(today.year(), today.month(), 1);
    const QDate year(today.year(), 1, 1);
    m_Bean.m_TodayTxBytes = m_ConnectLogDbAccessor.GetTotalUpDataFromDate(today);
    m_Bean.m_TodayRxBytes = m_ConnectLogDbAccessor.GetTotalDownDataFromDate(today);
    m_Bean.m_MonthTxBytes = m_ConnectLogDbAccessor.GetTotalUpDataFromDate(month);
    m_Bean.m_MonthRxBytes = m_ConnectLogDbAccessor.GetTotalDownDataFromDate(month);
    m_Bean.m_YearTxBytes = m_ConnectLogDbAccessor.GetTotalUpDataFromDate(year);
    m_Bean.m_YearRxBytes = m_ConnectLogDbAccessor.GetTotalDownDataFromDate(year);
}

void OvServiceConnect::getCycDurationTime()
{
    const QDate today = QDate::currentDate();
    m_Bean.m_TodayDuration = m_ConnectLogDbAccessor.GetTotalTimeFromDate(today);
    m_Bean.m_MonthDuration = m_ConnectLogDbAccessor.GetTotalTimeFromDate(QDate(today.year(), today.month(), 1));
    m_Bean.m_YearDuration = m_ConnectLogDbAccessor.GetTotalTimeFromDate(QDate(today.year(), 1, 1));
}

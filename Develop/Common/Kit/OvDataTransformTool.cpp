/*
 * Turns raw counts into display text: durations, and data rates or amounts with a unit. scaleValue
 * picks both the number and a step, and the step selects the unit's wording id, so the two cannot
 * disagree.
 */
#include "OvDataTransformTool.h"

#include "OvLanguageTool.h"

#include <array>

namespace {

// Both tables are indexed by ScaledValue::step, so their order must stay kilo, mega, giga.
const std::array<const char *, 3> kRateUnits = {"Internet_UnitKbps_Str", "Internet_UnitMbps_Str",
                                                "Internet_UnitGbps_Str"};
const std::array<const char *, 3> kAmountUnits = {"Internet_UnitKbyte_Str", "Internet_UnitMbyte_Str",
                                                  "Internet_UnitGbyte_Str"};

// Pads to two digits but never cuts: 5 gives 05 and 100 stays 100.
QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString unitText(quint64 value, int decimals, const std::array<const char *, 3> &units)
{
    const auto scaled = OvDataTransformTool::scaleValue(value, decimals);
    return QStringLiteral("%1 %2").arg(scaled.number,
                                       OvDataTransformTool::getWording(QLatin1String(units.at(scaled.step))));
}

} // namespace

// Parts of a second are dropped and hours do not roll over into days: 3725000 ms with an hour
// width of 1 gives 1:02:05.
QString OvDataTransformTool::getDurationText(quint64 milliseconds, uint hourWidth, QChar hourFill)
{
    const qint64 seconds = static_cast<qint64>(milliseconds / 1000);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, static_cast<int>(hourWidth), 10, hourFill)
        .arg(twoDigits(seconds % 3600 / 60), twoDigits(seconds % 60));
}

// Moves the time up to the next quarter of an hour, even from an exact quarter: 0 gives 00:15:00,
// and 50 minutes lies in the last quarter, so 60 carries over to 01:00:00.
QString OvDataTransformTool::translateSecondDataToMinData(quint64 milliseconds)
{
    const qint64 seconds = static_cast<qint64>(milliseconds / 1000);
    qint64 hours = seconds / 3600;
    const qint64 quarter = seconds % 3600 / 900;
    qint64 minutes = quarter == 0 ? 15 : (quarter + 1) * 15;
    if (minutes == 60) {
        ++hours;
        minutes = 0;
    }
    return QStringLiteral("%1:%2:%3").arg(twoDigits(hours), twoDigits(minutes), twoDigits(0));
}

// The smallest unit is 1024, so 512 with one decimal gives 0.5 at step 0, and 1572864 gives 1.5 at
// step 1. From 1024 cubed on the step stays 2, however large the value. Negative decimals count as
// 0.
OvDataTransformTool::ScaledValue OvDataTransformTool::scaleValue(quint64 value, int decimals)
{
    const double kilo = static_cast<double>(value) / 1024.0;
    ScaledValue result;
    double number = kilo;
    if (kilo >= 1048576.0) {
        number = kilo / 1048576.0;
        result.step = 2;
    } else if (kilo >= 1024.0) {
        number = kilo / 1024.0;
        result.step = 1;
    }
    result.number = QString::number(number, 'f', decimals < 0 ? 0 : decimals);
    return result;
}

// The step must be 0 to 2; at() throws for anything else, a negative one included.
const char *OvDataTransformTool::rateUnitId(int step)
{
    return kRateUnits.at(static_cast<std::size_t>(step));
}

const char *OvDataTransformTool::amountUnitId(int step)
{
    return kAmountUnits.at(static_cast<std::size_t>(step));
}

QString OvDataTransformTool::getDataRateText(quint64 value, int decimals)
{
    return unitText(value, decimals, kRateUnits);
}

QString OvDataTransformTool::getTotalDataText(quint64 value, int decimals)
{
    return unitText(value, decimals, kAmountUnits);
}

// With a digitCount of 7, a number of 5 characters gives the whole match and one of 11 the tail
// match. matchText receives the full number in both cases.
NumberMatchType OvDataTransformTool::getNumberMatchType(const QString &number, QString &matchText, int digitCount)
{
    // Numbers no longer than the count (short codes, sender names) must be equal; longer
    // ones are compared as phone numbers, whole. A count of zero or less compares whole
    // numbers only.
    matchText = number;
    if (digitCount <= 0 || digitCount >= number.size())
        return NUMBER_MATCH_WHOLE;
    return NUMBER_MATCH_TAIL;
}

QString OvDataTransformTool::getWording(const QString &id)
{
    return OvLanguageTool::GetInstance()->GetWording(id);
}

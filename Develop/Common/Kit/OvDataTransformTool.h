#pragma once
// Texts of connection and call counters: durations, rates, amounts, and the part of a
// phone number on which numbers are matched.
#include <QChar>
#include <QString>
#include <QtGlobal>

enum NumberMatchType {
    NUMBER_MATCH_WHOLE = 0, // compare the whole number
    NUMBER_MATCH_TAIL = 1,  // the same subscriber: same last digits, then compared as phone numbers
};

class OvDataTransformTool
{
public:
    OvDataTransformTool() = default;

    // "h:mm:ss"; hours right-aligned in at least hourWidth characters of hourFill.
    static QString getDurationText(quint64 milliseconds, uint hourWidth = 2, QChar hourFill = QLatin1Char('0'));
    // "hh:mm:00", rounded up to the quarter hour in which the duration ends.
    static QString translateSecondDataToMinData(quint64 milliseconds);
    // "<number> <rate unit>", the value scaled by 1024 per unit step.
    static QString getDataRateText(quint64 value, int decimals = 2);
    // "<number> <amount unit>".
    static QString getTotalDataText(quint64 value, int decimals = 2);
    // The text to match goes into matchText (the whole number either way).
    static NumberMatchType getNumberMatchType(const QString &number, QString &matchText, int digitCount);
    static QString getWording(const QString &id);

    // Pure parts of the rate and amount texts: the number and the unit step (0 kilo, 1 mega, 2 giga).
    struct ScaledValue {
        QString number;
        int step = 0;
    };
    static ScaledValue scaleValue(quint64 value, int decimals);
    static const char *rateUnitId(int step);
    static const char *amountUnitId(int step);
};

#pragma once
// The percentages the two data-limit warning boxes offer: every step from the lowest
// to the highest bound, kept below the second warning (first box) or above the first
// (second box) while that one is set; 0 means no warning.
#include <QList>

namespace OvWarnPercentRules {

// The step used when the configured one is not positive (0, negative, not a number).
inline constexpr int kDefaultStep = 5;

struct Bounds {
    int firstMin = 50;
    int firstMax = 90;
    int secondMin = 55;
    int secondMax = 95;
    int step = kDefaultStep;
};

// A step that ends the walk from min to max: the configured one or the default.
int usableStep(int step);
// The first box's percentages for a second warning (0: none set).
QList<int> firstWarnPercents(const Bounds &bounds, int secondWarn);
// The second box's percentages for a first warning (0: none set).
QList<int> secondWarnPercents(const Bounds &bounds, int firstWarn);

} // namespace OvWarnPercentRules

#include "OvWarnPercentRules.h"

namespace OvWarnPercentRules {

int usableStep(int step) { return step > 0 ? step : kDefaultStep; }

namespace {
template <class Keep>
QList<int> walk(int from, int to, int step, Keep keep)
{
    QList<int> percents;
    const int by = usableStep(step);
    // In 64 bits: a bound near the top of int cannot wrap the walk around.
    for (qint64 p = from; p <= to; p += by)
        if (keep(int(p)))
            percents << int(p);
    return percents;
}
} // namespace

QList<int> firstWarnPercents(const Bounds &bounds, int secondWarn)
{
    return walk(bounds.firstMin, bounds.firstMax, bounds.step, [secondWarn](int p) { return secondWarn == 0 || p < secondWarn; });
}

QList<int> secondWarnPercents(const Bounds &bounds, int firstWarn)
{
    return walk(bounds.secondMin, bounds.secondMax, bounds.step, [firstWarn](int p) { return firstWarn == 0 || p > firstWarn; });
}

} // namespace OvWarnPercentRules

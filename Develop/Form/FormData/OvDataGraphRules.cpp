/*
 * Turns raw rates and usage counts into what the traffic page shows, without keeping state:
 * callers pass in the sample list and the warned flags and store the results. Amounts and limits
 * only need to share one unit, since they are compared or divided. Shares are computed in double
 * and cut to whole numbers at the end.
 */
#include "OvDataGraphRules.h"

#include <algorithm>

namespace OvDataGraphRules {

// With the defaults the top lies above the largest rate: 5120 Kbit/s is 5 Mbit/s, (5 + 5) / 5
// gives step 2 and top 10.
Scale ChooseScale(double largestKbps, int margin, int divisions)
{
    Scale scale;
    double value = largestKbps;
    if (largestKbps < 1024.0) {
        scale.unitWordingId = QStringLiteral("Internet_UnitKbps_Str");
    } else if (largestKbps < 1048576.0) {
        scale.unitWordingId = QStringLiteral("Internet_UnitMbps_Str");
        scale.factor = 1.0 / 1024.0;
        value = largestKbps / 1024.0;
    } else {
        scale.unitWordingId = QStringLiteral("Internet_UnitGbps_Str");
        scale.factor = 1.0 / 1048576.0;
        value = largestKbps / 1048576.0;
    }
    scale.step = std::max(1, static_cast<int>((value + margin) / divisions));
    scale.top = scale.step * divisions;
    return scale;
}

// Two values leave before two enter, so a full list keeps its length and its pairs stay whole.
void PushSample(QList<double> &list, double previous, double current, int capacity)
{
    if (list.size() >= capacity && list.size() >= 2) {
        list.removeLast();
        list.removeLast();
    }
    list.prepend(previous);
    list.prepend(current);
}

int RemainingLevel(quint64 used, quint64 limit, int fullHeight)
{
    if (limit == 0 || used >= limit)
        return 0;
    const double share = static_cast<double>(used) / static_cast<double>(limit);
    return static_cast<int>(fullHeight - fullHeight * share);
}

// The first test also catches a zero limit, before the division. The figure is cut, not rounded: 1
// used of 1000 reads "99%".
QString RemainingPercentText(quint64 used, quint64 limit)
{
    if (used >= limit)
        return QStringLiteral("0%");
    if (used == 0)
        return QStringLiteral("100%");
    const double left = static_cast<double>(limit - used) / static_cast<double>(limit) * 100.0;
    return QStringLiteral("%1%").arg(static_cast<int>(left));
}

// At the limit only limitReachedWarned counts, so the 90% warning can no longer appear there.
LimitWarning DueLimitWarning(quint64 used, quint64 limit, const WarnSettings &settings, const WarnState &state)
{
    if (limit == 0)
        return LimitWarning::None;
    if (used >= limit) {
        if (state.limitReachedWarned)
            return LimitWarning::None;
        return settings.warnAtLimit ? LimitWarning::LimitReached : LimitWarning::LimitNotice;
    }
    const double share = static_cast<double>(used) / static_cast<double>(limit);
    if (settings.warnBeforeLimit && share >= 0.9 && !state.beforeLimitWarned)
        return LimitWarning::BeforeLimit;
    return LimitWarning::None;
}

bool PercentWarningDue(quint64 used, quint64 limit, int percent, bool warned)
{
    if (limit == 0 || percent <= 0 || warned)
        return false;
    return static_cast<double>(used) / static_cast<double>(limit) >= percent / 100.0;
}

// A start date overrides the cycle.
QString UsedWordingId(bool countedFromDate, int cycle)
{
    if (countedFromDate)
        return QStringLiteral("ConnectDataGraphForm_TipUsedSince_Str");
    switch (cycle) {
    case 1: return QStringLiteral("ConnectDataGraphForm_TipUsedWeek_Str");
    case 2: return QStringLiteral("ConnectDataGraphForm_TipUsedMonth_Str");
    default: return QStringLiteral("ConnectDataGraphForm_TipCurDay_Str");
    }
}

} // namespace OvDataGraphRules

#pragma once
// Pure arithmetic of the traffic page: the rate scale, the sample lists, the gauge's
// remaining level and percentage, and when each data-limit warning is due.
#include <QList>
#include <QString>

namespace OvDataGraphRules {

// The ordinate: unit wording id, factor from Kbit/s to that unit, label step and top.
struct Scale {
    QString unitWordingId;
    double factor = 1.0;
    int step = 1;
    int top = 5;
};
// largestKbps in Kbit/s (1 Kbit = 1024 bit); margin and divisions of the ordinate.
Scale ChooseScale(double largestKbps, int margin = 5, int divisions = 5);

// Newest-first sample list: drops the oldest segment once full, then pushes the
// previous and the current value so that each pair is one curve segment.
void PushSample(QList<double> &list, double previous, double current, int capacity);

// Height of the filled column: full when nothing is used, 0 at or over the limit
// and for a zero limit.
int RemainingLevel(quint64 used, quint64 limit, int fullHeight);
// "0%", "100%" or the whole percentage left; a zero limit reads "0%".
QString RemainingPercentText(quint64 used, quint64 limit);

// The once-only warnings of one sample.
struct WarnState {
    bool beforeLimitWarned = false;
    bool limitReachedWarned = false;
    bool firstPercentWarned = false;
    bool secondPercentWarned = false;
};
struct WarnSettings {
    bool warnBeforeLimit = false;
    bool warnAtLimit = false;
    int firstPercent = 0;
    int secondPercent = 0;
};
// LimitReached asks whether to disconnect (when the user chose that); LimitNotice
// only tells that the limit is used up.
enum class LimitWarning { None, BeforeLimit, LimitReached, LimitNotice };
// Which limit warning is due now; never one for a zero limit. Reaching the limit is
// always told, once between two reloads or disconnections.
LimitWarning DueLimitWarning(quint64 used, quint64 limit, const WarnSettings &settings, const WarnState &state);
// Whether a percent notice is due: percent on, share reached, not yet shown.
bool PercentWarningDue(quint64 used, quint64 limit, int percent, bool warned);

// The wording of the tooltip's first line: what the period's amount is ("Used today: "
// for a daily count, "Used this month: " for a monthly one, "Used since %1: " when
// counted from a date).
QString UsedWordingId(bool countedFromDate, int cycle);

} // namespace OvDataGraphRules

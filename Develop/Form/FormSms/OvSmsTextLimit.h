#pragma once
// How much of a message text may stay: whole code points only (a character outside the
// basic plane is never cut in half), at most the SDK's bound, and then the longest
// beginning that still fits the allowed number of parts. The fit is found by halving
// the range instead of dropping one character per measurement: a pasted text of some
// thousand characters costs a dozen measurements, not a thousand. Pure: the
// measurement is the caller's.
#include <QString>

#include <functional>

namespace OvSmsTextLimit {

// The most code points a message text may hold before its parts are counted.
inline constexpr int kMaxCodePoints = 3522;

int codePointCount(const QString &text);
// The first n code points of the text (all of it when it has fewer).
QString firstCodePoints(const QString &text, int n);
// The text without its last code point.
QString withoutLastCodePoint(const QString &text);

// The longest beginning of the text, in whole code points, for which fits answers true;
// fits must not turn true again for a longer text once it answered false for a shorter
// one (more characters never need fewer parts). The last call of fits is always with
// the result, so whatever fits records describes it. The text itself when it fits.
QString longestFittingPrefix(const QString &text, const std::function<bool(const QString &)> &fits);

} // namespace OvSmsTextLimit

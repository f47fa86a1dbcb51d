#include "OvSmsTextLimit.h"

#include <QVector>

namespace OvSmsTextLimit {

namespace {
// UTF-16 offsets at which each code point starts, plus the length at the end.
QVector<int> codePointStarts(const QString &text)
{
    QVector<int> starts;
    starts.reserve(text.size() + 1);
    for (int i = 0; i < text.size(); ++i) {
        starts << i;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    }
    starts << int(text.size());
    return starts;
}
} // namespace

int codePointCount(const QString &text)
{
    return int(codePointStarts(text).size()) - 1;
}

QString firstCodePoints(const QString &text, int n)
{
    const QVector<int> starts = codePointStarts(text);
    if (n < 0)
        n = 0;
    if (n >= starts.size() - 1)
        return text;
    return text.left(starts.at(n));
}

QString withoutLastCodePoint(const QString &text)
{
    const QVector<int> starts = codePointStarts(text);
    return starts.size() < 2 ? text : text.left(starts.at(starts.size() - 2));
}

QString longestFittingPrefix(const QString &text, const std::function<bool(const QString &)> &fits)
{
    if (fits(text))
        return text;
    const QVector<int> starts = codePointStarts(text);
    // Invariant: a prefix of `low` code points fits (0 always counts as fitting), one of
    // `high` does not.
    int low = 0;
    int high = int(starts.size()) - 1;
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        if (fits(text.left(starts.at(middle))))
            low = middle;
        else
            high = middle;
    }
    const QString result = text.left(starts.at(low));
    fits(result);
    return result;
}

} // namespace OvSmsTextLimit
